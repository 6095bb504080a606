"""scipy's side of bench/fit_bench.cpp: the same data, the same objective S (per
point the sum of the absolute deviations of the ticked species, squared and
summed), the same start values. curve_fit where one species is fitted,
least_squares where the residual of a point sums several, both by MINPACK's
Levenberg-Marquardt (their fastest method). Models 2, 11 and 14 by their
closed forms in numpy (model 14, A => C <=> P, is linear: the way one fits
it in scipy), model 7 by odeint.

Each case offers the ordinary set-ups: Levenberg-Marquardt at its default
tolerances, at tolerances at the rounding of a double, started once more
from where it stopped; where several species are summed (the objective has
kinks, at which Levenberg-Marquardt stalls), Nelder and Mead's simplex,
which needs no derivative at a kink, from where Levenberg-Marquardt stopped
or from the smooth least-squares fit of every measured value by itself (a
start nearer the minimum, so the simplex needs fewer steps), once or
restarted from where it stopped until S holds. compare.py takes the fastest
that reaches our S, or the one with the least S when none does (and says
so). OBJECTIVES gives S of a peer's answer; NESTED the cases whose every
set-up does the work of the one before it and more.

    python3 fit.py   prints each peer's set-ups, parameters and S
"""
import math

import numpy as np
from scipy.integrate import odeint
from scipy.optimize import curve_fit, least_squares, minimize


# ------------------------------------------------------------ the models
# Concentrations of slots A, B, C, P, Q (columns 0..4) at the times t, from
# c(A,0) = 1 (and c(B,0) = 1 for model 7), the others 0.


def model7(k, t, rtol=1e-12, atol=1e-12):
    def f(y, _):
        a, b, c, p = y
        r1, r2 = k[0] * a * b, k[1] * a * c
        return [-r1 - r2, -r1, r1 - r2, r2]
    y = odeint(f, [1.0, 1.0, 0.0, 0.0], t, rtol=rtol, atol=atol)
    return np.column_stack([y[:, 0], y[:, 1], y[:, 2], y[:, 3], np.zeros(len(t))])


def model11(k, t):
    s = k[0] + k[1]
    e = np.exp(-s * t)
    f = -np.expm1(-s * t)
    z = np.zeros(len(t))
    return np.column_stack([e, z, z, k[0] / s * f, k[1] / s * f])


def model14(k, t):
    """A => C <=> P from c(A,0) = 1: A = exp(-k1 t), C + P = 1 - A, and
    P = k2 ((1 - exp(-s t)) / s - exp(-k1 t) (1 - exp(-(s - k1) t)) / (s - k1)),
    s = k2 + k3 (t exp(-k1 t) for the second term where s = k1)."""
    k1, k2, k3 = k
    s = k2 + k3
    a = np.exp(-k1 * t)
    d = s - k1
    second = a * (t if d == 0 else -np.expm1(-d * t) / d)
    first = t if s == 0 else -np.expm1(-s * t) / s
    p = k2 * (first - second)
    c = -np.expm1(-k1 * t) - p
    z = np.zeros(len(t))
    return np.column_stack([a, z, c, p, z])


def exact_model7(k, t):
    """The course for the data, integrated tighter than the fit does."""
    return model7(k, t, 1e-13, 1e-15)


# ------------------------------------------------------------ the data

def measure_noisy(course, truth, t=(0.0, 1.0, 2.0, 4.0, 6.0, 9.0, 13.0, 20.0)):
    """Points at t (eight, t = 0 .. 20, unless given), each species after
    t = 0 off by up to 0.005, rounded to six decimals as std::round does
    (measureNoisy of fit_bench.cpp)."""
    t = np.asarray(t, dtype=float)
    c = course(truth, t)
    for i in range(len(t)):
        for j in range(5):
            off = 0.005 * math.sin(12.9898 * (i * 5 + j + 1)) if t[i] > 0 else 0.0
            c[i, j] = math.floor(max(0.0, c[i, j] + off) * 1e6 + 0.5) / 1e6
    return t, c


T_DECAY = np.array([0, 10, 20, 30, 40, 50], dtype=float)
C_DECAY = np.array([1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831])

T2 = 2.0 * np.arange(30)
C2 = np.exp(-0.05 * T2) + np.array([0.003 * math.sin(1.7 * i + 0.3) if i > 0 else 0.0 for i in range(30)])

T11 = np.arange(30, dtype=float)
C11 = model11([0.1, 0.03], T11)

T14 = 2.0 * np.arange(30)
C14 = model14([0.15, 0.1, 0.005], T14)

T11N, C11N = measure_noisy(model11, [0.2, 0.06])
T7N, C7N = measure_noisy(exact_model7, [0.2, 0.1])
T14N, C14N = measure_noisy(model14, [0.3, 0.05, 0.02])

A, C, P, Q = 0, 2, 3, 4


def model2_points(n):
    """n points (t = 0 .. 60) of exp(-0.05 t) off by up to 0.003 (BM_FitModel2Points)."""
    t = 60.0 * np.arange(n) / (n - 1)
    c = np.exp(-0.05 * t) + np.array([0.003 * math.sin(1.7 * i + 0.3) if i > 0 else 0.0 for i in range(n)])
    return t, c


def model14_points(n):
    """n noisy points, t = 0 .. 20 evenly (BM_FitModel14ThreeSpeciesPoints)."""
    return measure_noisy(model14, [0.3, 0.05, 0.02], [20.0 * i / (n - 1) for i in range(n)])


# ------------------------------------------------------------ the set-ups

OBJECTIVES = {}
NESTED = set()


def decay_case(name, t, c, start):
    """One species of a first-order decay: curve_fit."""
    def model(tt, k):
        return np.exp(-k * tt)

    def jac(tt, k):
        return (-tt * np.exp(-k * tt))[:, None]
    OBJECTIVES[name] = lambda k: float(((np.exp(-k[0] * t) - c) ** 2).sum())
    return {
        "curve_fit LM": lambda: curve_fit(model, t, c, p0=[start])[0],
        "curve_fit LM+Jacobian": lambda: curve_fit(model, t, c, p0=[start], jac=jac)[0],
        "curve_fit LM tight": lambda: curve_fit(model, t, c, p0=[start], xtol=1e-15, ftol=1e-15, gtol=1e-15)[0],
    }


def kinked_case(name, model, t, c, species, start):
    """Several species: the residual of a point sums their absolute
    deviations, which least_squares takes as it is."""
    cols = list(species)
    data = c[:, cols]

    def residuals(k):
        return np.abs(model(k, t)[:, cols] - data).sum(axis=1)

    def every_value(k):
        return (model(k, t)[:, cols] - data).ravel()

    def objective(k):
        return float((residuals(k) ** 2).sum())
    OBJECTIVES[name] = objective

    def lm():
        return least_squares(residuals, start, method="lm").x

    def lm_tight(x0=start):
        return least_squares(residuals, x0, method="lm", ftol=1e-15, xtol=1e-15, gtol=1e-15).x

    def lm_restarted():
        return lm_tight(lm_tight())

    def nelder_mead(x):
        return minimize(objective, x, method="Nelder-Mead",
                        options={"xatol": 1e-10, "fatol": 1e-20, "maxfev": 4000}).x

    def restarted(x):
        # the simplex started again from where it stopped until S holds:
        # on a kinked objective a simplex stalls short of the minimum
        x = nelder_mead(x)
        s = objective(x)
        for _ in range(10):
            x = nelder_mead(x)
            s, last = objective(x), s
            if s >= last * (1 - 1e-12):
                break
        return x

    def smooth_start():
        return least_squares(every_value, start, method="lm").x

    return {"least_squares LM": lm, "least_squares LM tight": lm_tight,
            "least_squares LM tight, restarted": lm_restarted,
            "LM of every value + Nelder-Mead": lambda: nelder_mead(smooth_start()),
            "LM tight + Nelder-Mead": lambda: nelder_mead(lm_tight()),
            "LM of every value + Nelder-Mead restarted": lambda: restarted(smooth_start()),
            "LM tight + Nelder-Mead restarted": lambda: restarted(lm_tight())}


PEERS = {
    "BM_FitPlainDecay": decay_case("BM_FitPlainDecay", T_DECAY, C_DECAY, 0.15),
    "BM_FitModel2": decay_case("BM_FitModel2", T2, C2, 0.15),
    "BM_FitModel11": kinked_case("BM_FitModel11", model11, T11, C11, (A, P, Q), [0.15, 0.05]),
    "BM_FitModel14": kinked_case("BM_FitModel14", model14, T14, C14, (A, C, P), [0.2, 0.05, 0.01]),
    "BM_FitModel11ThreeSpecies": kinked_case("BM_FitModel11ThreeSpecies", model11, T11N, C11N, (A, P, Q),
                                             [0.15, 0.05]),
    "BM_FitModel7ThreeSpecies": kinked_case("BM_FitModel7ThreeSpecies", model7, T7N, C7N, (A, C, P), [0.15, 0.05]),
    "BM_FitModel14ThreeSpecies": kinked_case("BM_FitModel14ThreeSpecies", model14, T14N, C14N, (A, C, P),
                                             [0.15, 0.1, 0.005]),
}
for _n in (10, 30, 100, 300, 1000, 10000):
    _name = f"BM_FitModel2Points/{_n}"
    PEERS[_name] = decay_case(_name, *model2_points(_n), 0.15)
for _n in (10, 100, 1000, 10000):
    _name = f"BM_FitModel14ThreeSpeciesPoints/{_n}"
    PEERS[_name] = kinked_case(_name, model14, *model14_points(_n), (A, C, P), [0.15, 0.1, 0.005])

if __name__ == "__main__":
    for name, setups in PEERS.items():
        for label, fn in setups.items():
            k = fn()
            print(f"{name:<36} {label:<38}", " ".join(f"{v:.7g}" for v in k), f"S {OBJECTIVES[name](k):.9g}")
