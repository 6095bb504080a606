"""scipy doing the engine's timed work (bench/engine_bench.cpp, bench/reactor_bench.cpp,
bench/stiff_bench.cpp): the same models, constants, feeds, times and output grid,
by odeint (LSODA through ODEPACK, the fastest of scipy's integrators on these
small systems) with an absolute tolerance below anything a Single box shows,
as the engine keeps every concentration to its own digits, and with the
model's Jacobian, as one hands it to a stiff integrator. Each callable returns
its answer, in the order the benchmark writes its exact answer
(bench/exact_answers.h), so that compare.py shows the error of both.

Each case offers odeint's ordinary set-ups: relative tolerances 1e-11 to 1e-13,
absolute ones 1e-40 and 1e-20, with and without the Jacobian. compare.py
takes the fastest that reaches our accuracy, or, when none does, the fastest
that reaches the best of them (and says so): at 1e-12 odeint is slower on the
long courses and no more accurate than at 1e-11.

The conversion searches integrate over A: A falls steadily, so t and the
other species are functions of it, dt/dA = 1 / (dA/dt), and one integration
from c(A,0) to the target gives the time (the way one finds such a time by
hand); the older way, odeint on a grid to the first time past the target and
brentq between, is offered beside it. Model 9's A reacts only in A + B => C,
so its time has the closed form t = ln(A0 B / (B0 A)) / (k1 (B0 - A0)), and
odeint gives C and P there. A search's answer is the time and the
concentrations there, as the window shows them.
Model 20's batch run and course by its closed form, as the engine takes them.
"""
import math

import numpy as np
from scipy.integrate import odeint
from scipy.optimize import brentq

ATOL = 1e-40
# absolute tolerances offered beside ATOL: 1e-20 lets odeint leave species
# that have nearly run out to their rounding, which compare.py's error
# (values of at least 1e-30) judges
ATOLS = (ATOL, 1e-20)
MAX_TIME = 1e5  # the largest reaction time the batch window integrates to
RTOLS = (1e-11, 1e-12, 1e-13)

# standard constants and feeds of the numerically integrated models
# (tests/engine/model_setup.h); order 1.5 for model 20
K = {7: (0.15, 0.05, 0), 9: (0.15, 0.1, 0), 10: (1.5, 0.01, 0.005), 13: (0.15, 0.1, 0.005),
     14: (0.15, 0.1, 0.005), 15: (0.15, 0.2, 0.15), 18: (0.15, 0.1, 0.005), 20: (0.15, 0, 0)}
FEED = {7: [2, 1, 0, 0], 9: [1, 0.8, 0, 0], 10: [0.5, 5, 0, 0], 13: [1, 0.8, 0, 0],
        14: [1, 0, 0], 15: [1, 0, 0], 18: [1, 0.8, 0, 0], 20: [1, 0]}

# the stiff cases of bench/stiff_bench.cpp (standard feeds)
STIFF_K = {9: (0.15, 1e4, 0), 18: (1e4, 1e4, 0.1)}


def rates(model, k=None):
    """dc/dt and its Jacobian (rows: the species' rates, columns: the species)."""
    k1, k2, k3 = k or K[model]
    if model == 7:
        def f(y, t):
            r1, r2 = k1 * y[0] * y[1], k2 * y[0] * y[2]
            return [-r1 - r2, -r1, r1 - r2, r2]

        def jac(y, t):
            a1, b1, a2, c2 = k1 * y[1], k1 * y[0], k2 * y[2], k2 * y[0]
            return [[-a1 - a2, -b1, -c2, 0], [-a1, -b1, 0, 0], [a1 - a2, b1, -c2, 0], [a2, 0, c2, 0]]
    elif model == 9:
        def f(y, t):
            r1 = k1 * y[0] * y[1]
            return [-r1, -r1, r1 - k2 * y[2], k2 * y[2]]

        def jac(y, t):
            a1, b1 = k1 * y[1], k1 * y[0]
            return [[-a1, -b1, 0, 0], [-a1, -b1, 0, 0], [a1, b1, -k2, 0], [0, 0, k2, 0]]
    elif model == 10:
        def f(y, t):
            r1 = k1 * y[0] * y[1]
            return [-r1 + (k2 + k3) * y[2], -r1 + k2 * y[2], r1 - (k2 + k3) * y[2], k3 * y[2]]

        def jac(y, t):
            a1, b1 = k1 * y[1], k1 * y[0]
            return [[-a1, -b1, k2 + k3, 0], [-a1, -b1, k2, 0], [a1, b1, -k2 - k3, 0], [0, 0, k3, 0]]
    elif model == 13:
        def f(y, t):
            r1, net = k1 * y[0] * y[1], k2 * y[2] - k3 * y[3]
            return [-r1, -r1, r1 - net, net]

        def jac(y, t):
            a1, b1 = k1 * y[1], k1 * y[0]
            return [[-a1, -b1, 0, 0], [-a1, -b1, 0, 0], [a1, b1, -k2, k3], [0, 0, k2, -k3]]
    elif model == 14:
        def f(y, t):
            net = k2 * y[1] - k3 * y[2]
            return [-k1 * y[0], k1 * y[0] - net, net]

        J = [[-k1, 0, 0], [k1, -k2, k3], [0, k2, -k3]]

        def jac(y, t):
            return J
    elif model == 15:
        def f(y, t):
            net = k1 * y[0] - k2 * y[1]
            return [-net, net - k3 * y[1], k3 * y[1]]

        J = [[-k1, k2, 0], [k1, -k2 - k3, 0], [0, k3, 0]]

        def jac(y, t):
            return J
    elif model == 18:
        def f(y, t):
            net = k1 * y[0] * y[1] - k2 * y[2]
            return [-net, -net, net - k3 * y[2], k3 * y[2]]

        def jac(y, t):
            a1, b1 = k1 * y[1], k1 * y[0]
            return [[-a1, -b1, k2, 0], [-a1, -b1, k2, 0], [a1, b1, -k2 - k3, 0], [0, 0, k3, 0]]
    else:
        raise ValueError(model)
    return f, jac


def integrator_setups(run):
    """run(rtol, atol, with_jac) -> the answer; odeint's ordinary set-ups."""
    setups = {}
    for atol in ATOLS:
        for rtol in RTOLS:
            setups[f"odeint rtol {rtol:.0e} atol {atol:.0e}"] = (lambda r=rtol, a=atol: run(r, a, False))
            setups[f"odeint+Jacobian rtol {rtol:.0e} atol {atol:.0e}"] = (lambda r=rtol, a=atol: run(r, a, True))
    return setups


def batch_run(model, k=None, t_end=MAX_TIME):
    if model == 20:
        return {"closed form": lambda: order_n_closed_form(t=t_end)}
    f, jac = rates(model, k)
    y0 = FEED[model]

    def run(rtol, atol, with_jac):
        return odeint(f, y0, [0.0, t_end], Dfun=jac if with_jac else None,
                      rtol=rtol, atol=atol, mxstep=10**7)[-1]
    return integrator_setups(run)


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


def course(model, t_max, k=None):
    t = course_times(t_max)
    if model == 20:
        def closed(kk=0.15, n=1.5, A0=1.0):
            # the same closed form on the whole grid, in numpy, with the rate
            # curve the course shows beside the concentrations (k A^n)
            e = -np.log1p((n - 1) * kk * t * A0 ** (n - 1)) / (n - 1)
            A = A0 * np.exp(e)
            rate = kk * A ** n
            return np.column_stack([A, -A0 * np.expm1(e)]), rate
        return {"closed form (numpy)": lambda: closed()[0]}
    f, jac = rates(model, k)
    y0 = FEED[model]

    def run(rtol, atol, with_jac):
        return odeint(f, y0, t, Dfun=jac if with_jac else None, rtol=rtol, atol=atol, mxstep=10**7)
    return integrator_setups(run)


def first_time_on_grid(f, jac, y0, target, rtol, t_limit=MAX_TIME):
    """The first time c(A) reaches target: odeint on a grid to the first
    point past it, again on a finer grid between that point and the one
    below, then brentq on odeint from the finer grid's point below."""
    def ode(y, times):
        return odeint(f, y, times, Dfun=jac, rtol=rtol, atol=ATOL, mxstep=10**7)
    grid = np.concatenate(([0.0], np.geomspace(1e-3, t_limit, 31)))
    ys = ode(y0, grid)
    i = int(np.argmax(ys[:, 0] <= target))
    grid = np.linspace(grid[i - 1], grid[i], 31)
    ys = ode(ys[i - 1], grid)
    i = int(np.argmax(ys[:, 0] <= target))
    a, ya = grid[i - 1], ys[i - 1]

    def left(t):
        return ode(ya, [a, t])[-1, 0] - target
    t = brentq(left, a, grid[i], xtol=1e-300, rtol=4 * np.finfo(float).eps)
    return [t] + list(ode(ya, [a, t])[-1])


def time_over_a(f, y0, target, rtol):
    """The time c(A) reaches target, integrating t and the other species
    over A from c(A,0) down to target: d/dA = (d/dt) / (dA/dt). The
    absolute tolerance of t: rtol of the first time scale c(A,0) / |dA/dt|
    (t starts at 0, and A at c(A,0) cannot take steps below its rounding);
    of the species 1e-30, what compare.py's error still counts."""
    def g(y, a):
        d = f([a] + list(y[1:]), 0.0)
        inv = 1.0 / d[0]
        return [inv] + [v * inv for v in d[1:]]
    scale = abs(y0[0] / f(y0, 0.0)[0])
    atol = [rtol * scale] + [1e-30] * (len(y0) - 1)
    y = odeint(g, [0.0] + list(y0[1:]), [y0[0], target], rtol=rtol, atol=atol, mxstep=10**7)
    return [y[-1, 0], target] + list(y[-1, 1:])


def search_setups(model, U, k=None):
    """U in units of 1e-4, the rest 1 - U as the benchmark passes it; each
    set-up returns the time and the concentrations there, as the window
    shows them."""
    f, jac = rates(model, k)
    y0 = FEED[model]
    target = y0[0] * (10000 - U) * 1e-4
    setups = {}
    for rtol in RTOLS:
        setups[f"over A, odeint rtol {rtol:.0e}"] = (lambda r=rtol: time_over_a(f, y0, target, r))
    for rtol in RTOLS[1:]:
        setups[f"grid+brentq, odeint+Jacobian rtol {rtol:.0e}"] = (
            lambda r=rtol: first_time_on_grid(f, jac, y0, target, r))
    return setups


def model9_closed_time(U, k1=STIFF_K[9][0], A0=FEED[9][0], B0=FEED[9][1]):
    """The time in closed form, the state there by odeint to it."""
    # A + B => C alone decides A: B - A = B0 - A0, and
    # t = ln(A0 B / (B0 A)) / (k1 (B0 - A0)); A and B from the integer U
    # without a difference of nearly equal numbers
    A = A0 * (10000 - U) * 1e-4
    B = (B0 * 1e4 - A0 * U) * 1e-4
    f, jac = rates(9, STIFF_K[9])
    setups = {}
    for atol in ATOLS:
        for rtol in RTOLS:
            def run(r=rtol, a=atol):
                t = math.log(A0 * B / (B0 * A)) / (k1 * (B0 - A0))
                y = odeint(f, FEED[9], [0.0, t], Dfun=jac, rtol=r, atol=a, mxstep=10**7)[-1]
                return [t, A, B, y[2], y[3]]
            setups[f"closed-form t, odeint+Jacobian rtol {rtol:.0e} atol {atol:.0e}"] = run
    return setups


PEERS = {f"BM_LongestBatchRun/{m}": batch_run(m) for m in (7, 9, 10, 13, 14, 15, 18, 20)}
# the batch window's default reaction time
PEERS.update({f"BM_BatchRun/{m}": batch_run(m, t_end=60.0) for m in (7, 9, 10, 13, 14, 15, 18, 20)})
PEERS.update({f"BM_TimeCourse/{m}": course(m, 100.0) for m in (7, 9, 10, 13, 14, 15, 18, 20)})
PEERS.update({f"BM_TimeCourseLong/{m}": course(m, 1000.0) for m in (7, 9, 10, 13, 14, 15, 18, 20)})
# A => C <=> P with k1 / k2 = 1e4 (BM_TimeCourseStiff)
PEERS["BM_TimeCourseStiff"] = course(14, 100.0, (1000, 0.1, 0.005))
PEERS.update({f"BM_ConversionSearch/{u}": search_setups(7, u) for u in (5000, 9990, 9999)})
for m in (9, 18):
    for t_max in (100, 1000):
        PEERS[f"BM_StiffCourse/{m}/{t_max}"] = course(m, float(t_max), STIFF_K[m])
    PEERS[f"BM_StiffBatchRun/{m}"] = batch_run(m, STIFF_K[m])
for u in (5000, 7999):
    PEERS[f"BM_StiffSearch/9/{u}"] = {**model9_closed_time(u), **search_setups(9, u, STIFF_K[9])}
    PEERS[f"BM_StiffSearch/18/{u}"] = search_setups(18, u, STIFF_K[18])
