"""scipy doing the engine's timed work (bench/engine_bench.cpp, bench/reactor_bench.cpp,
bench/stiff_bench.cpp): the same models, constants, feeds, times and output grid,
by odeint (LSODA through ODEPACK, the fastest of scipy's integrators on these
small systems) with an absolute tolerance below anything a Single box shows,
as the engine keeps every concentration to its own digits. Each callable
returns its answer, in the order the benchmark writes its exact answer
(bench/exact_answers.h), so that compare.py shows the error of both.

The relative tolerance: 1e-12 where the engine's answers agree with the
exact ones to about 1e-12; 1e-13 on the stiff cases, where odeint at 1e-12
misses the exact answer by ten and more times the engine's error and at
1e-13 comes nearest to it (compare.py prints both errors).

The conversion searches by the fastest way to the same time that scipy
offers: odeint on a grid of times to the first that passes the conversion
(and on a finer one between it and the one below), then brentq on odeint
from the grid point below, to the last digit of t (solve_ivp with an event
steps in Python and is four to five times slower).
Model 20's batch run by its closed form, as the engine takes it.
"""
import math

import numpy as np
from scipy.integrate import odeint
from scipy.optimize import brentq

RTOL = 1e-12
RTOL_STIFF = 1e-13
ATOL = 1e-40
MAX_TIME = 1e5  # the largest reaction time the batch window integrates to

# standard constants and feeds of the numerically integrated models
# (tests/engine/model_setup.h); order 1.5 for model 20
K = {7: (0.15, 0.05, 0), 9: (0.15, 0.1, 0), 10: (1.5, 0.01, 0.005), 13: (0.15, 0.1, 0.005),
     14: (0.15, 0.1, 0.005), 15: (0.15, 0.2, 0.15), 18: (0.15, 0.1, 0.005), 20: (0.15, 0, 0)}
FEED = {7: [2, 1, 0, 0], 9: [1, 0.8, 0, 0], 10: [0.5, 5, 0, 0], 13: [1, 0.8, 0, 0],
        14: [1, 0, 0], 15: [1, 0, 0], 18: [1, 0.8, 0, 0], 20: [1, 0]}


# the stiff cases of bench/stiff_bench.cpp (standard feeds)
STIFF_K = {9: (0.15, 1e4, 0), 18: (1e4, 1e4, 0.1)}


def rates(model, k=None):
    k1, k2, k3 = k or K[model]
    if model == 7:
        def f(y, t):
            r1, r2 = k1 * y[0] * y[1], k2 * y[0] * y[2]
            return [-r1 - r2, -r1, r1 - r2, r2]
    elif model == 9:
        def f(y, t):
            r1 = k1 * y[0] * y[1]
            return [-r1, -r1, r1 - k2 * y[2], k2 * y[2]]
    elif model == 10:
        def f(y, t):
            r1 = k1 * y[0] * y[1]
            return [-r1 + (k2 + k3) * y[2], -r1 + k2 * y[2], r1 - (k2 + k3) * y[2], k3 * y[2]]
    elif model == 13:
        def f(y, t):
            r1, net = k1 * y[0] * y[1], k2 * y[2] - k3 * y[3]
            return [-r1, -r1, r1 - net, net]
    elif model == 14:
        def f(y, t):
            net = k2 * y[1] - k3 * y[2]
            return [-k1 * y[0], k1 * y[0] - net, net]
    elif model == 15:
        def f(y, t):
            net = k1 * y[0] - k2 * y[1]
            return [-net, net - k3 * y[1], k3 * y[1]]
    elif model == 18:
        def f(y, t):
            net = k1 * y[0] * y[1] - k2 * y[2]
            return [-net, -net, net - k3 * y[2], k3 * y[2]]
    else:
        def f(y, t):
            r = k1 * max(y[0], 0.0) ** 1.5
            return [-r, r]
    return f


def batch_run(model):
    if model == 20:
        return order_n_closed_form
    f, y0 = rates(model), FEED[model]
    return lambda: odeint(f, y0, [0.0, MAX_TIME], rtol=RTOL, atol=ATOL, mxstep=10**7)[-1]


def order_n_closed_form(k=0.15, n=1.5, A0=1.0, P0=0.0, t=MAX_TIME):
    # A = A0 (1 + (n - 1) k t A0^(n-1))^(-1/(n-1)); the converted part by
    # expm1, as the engine has it (math on floats: numpy's ufuncs on one
    # number are ten times slower)
    e = -math.log1p((n - 1) * k * t * A0 ** (n - 1)) / (n - 1)
    return [A0 * math.exp(e), P0 - A0 * math.expm1(e)]


def course_times(t_max):
    # the course's grid: 0, dt, 2 dt, ... by repeated addition up to t_max + dt (202 points)
    times, t, dt = [], 0.0, t_max / 200
    while t <= t_max + dt and len(times) <= 201:
        times.append(t)
        t += dt
    return np.array(times)


def course(model, t_max=1000.0, k=None, rtol=RTOL):
    f, y0 = rates(model, k), FEED[model]
    t = course_times(t_max)
    return lambda: odeint(f, y0, t, rtol=rtol, atol=ATOL, mxstep=10**7)


def first_time(f, y0, target, rtol, t_limit=MAX_TIME):
    """The first time c(A) reaches target: odeint on a grid to the first
    point past it, again on a finer grid between that point and the one
    below, then brentq on odeint from the finer grid's point below."""
    grid = np.concatenate(([0.0], np.geomspace(1e-3, t_limit, 31)))
    ys = odeint(f, y0, grid, rtol=rtol, atol=ATOL, mxstep=10**7)
    i = int(np.argmax(ys[:, 0] <= target))
    grid = np.linspace(grid[i - 1], grid[i], 31)
    ys = odeint(f, ys[i - 1], grid, rtol=rtol, atol=ATOL, mxstep=10**7)
    i = int(np.argmax(ys[:, 0] <= target))
    a, ya = grid[i - 1], ys[i - 1]

    def left(t):
        return odeint(f, ya, [a, t], rtol=rtol, atol=ATOL, mxstep=10**7)[-1, 0] - target
    return brentq(left, a, grid[i], xtol=1e-300, rtol=4 * np.finfo(float).eps)


def conversion_search(U):
    # model 7, c0 2/1, k 0.15/0.05: the time at which c(A) = c(A,0)(1 - U)
    f = rates(7)
    return lambda: [first_time(f, FEED[7], FEED[7][0] * (1 - U), RTOL)]


def stiff_search(model, U):
    f = rates(model, STIFF_K[model])
    return lambda: [first_time(f, FEED[model], FEED[model][0] * (1 - U), RTOL_STIFF)]


def stiff_batch_run(model):
    f, y0 = rates(model, STIFF_K[model]), FEED[model]
    return lambda: odeint(f, y0, [0.0, MAX_TIME], rtol=RTOL_STIFF, atol=ATOL, mxstep=10**7)[-1]


PEERS = {f"BM_LongestBatchRun/{m}": batch_run(m) for m in (7, 9, 10, 13, 14, 15, 18, 20)}
PEERS.update({f"BM_TimeCourseLong/{m}": course(m) for m in (7, 9, 10, 13, 14, 15, 18)})
PEERS.update({f"BM_ConversionSearch/{u}": conversion_search(u * 1e-4) for u in (5000, 9990, 9999)})
for m in (9, 18):
    for t_max in (100, 1000):
        PEERS[f"BM_StiffCourse/{m}/{t_max}"] = course(m, float(t_max), STIFF_K[m], RTOL_STIFF)
    PEERS[f"BM_StiffBatchRun/{m}"] = stiff_batch_run(m)
    for u in (5000, 7999):
        PEERS[f"BM_StiffSearch/{m}/{u}"] = stiff_search(m, u * 1e-4)
