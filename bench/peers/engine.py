"""scipy doing the engine's timed work (bench/engine_bench.cpp, bench/reactor_bench.cpp):
the same models, constants, feeds, times and output grid, at rtol 1e-12 and an
absolute tolerance below anything a Single box shows, as the engine keeps
every concentration to its own digits."""
import numpy as np
from scipy.integrate import odeint, solve_ivp

RTOL = 1e-12
ATOL = 1e-40

# standard constants and feeds of the numerically integrated models
# (tests/engine/model_setup.h); order 1.5 for model 20
K = {7: (0.15, 0.05, 0), 9: (0.15, 0.1, 0), 10: (1.5, 0.01, 0.005), 13: (0.15, 0.1, 0.005),
     14: (0.15, 0.1, 0.005), 15: (0.15, 0.2, 0.15), 18: (0.15, 0.1, 0.005), 20: (0.15, 0, 0)}
FEED = {7: [2, 1, 0, 0], 9: [1, 0.8, 0, 0], 10: [0.5, 5, 0, 0], 13: [1, 0.8, 0, 0],
        14: [1, 0, 0], 15: [1, 0, 0], 18: [1, 0.8, 0, 0], 20: [1, 0]}


def rates(model):
    k1, k2, k3 = K[model]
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
    f, y0 = rates(model), FEED[model]
    return lambda: odeint(f, y0, [0.0, 1e5], rtol=RTOL, atol=ATOL, mxstep=10**7)


def course(model):
    # the course's grid: 202 points of 1000 / 200 from 0
    f, y0 = rates(model), FEED[model]
    t = np.arange(202) * 5.0
    return lambda: odeint(f, y0, t, rtol=RTOL, atol=ATOL, mxstep=10**7)


def conversion_search(U):
    # model 7, c0 2/1, k 0.15/0.05: the time at which c(A) = c(A,0)(1 - U)
    f = rates(7)
    target = 2 * (1 - U)

    def reached(t, y):
        return y[0] - target
    reached.terminal = True

    def run():
        r = solve_ivp(lambda t, y: f(y, t), (0, 2e5), FEED[7], method="LSODA", events=reached, rtol=RTOL, atol=ATOL)
        return r.t_events[0][0]
    return run


PEERS = {f"BM_LongestBatchRun/{m}": batch_run(m) for m in (7, 9, 10, 13, 14, 15, 18, 20)}
PEERS.update({f"BM_TimeCourseLong/{m}": course(m) for m in (10, 14)})
PEERS["BM_ConversionSearch/9999"] = conversion_search(0.9999)
