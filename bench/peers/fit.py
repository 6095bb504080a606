"""scipy's side of bench/fit_bench.cpp: the same data, the same objective (per
point the sum of the absolute deviations of the ticked species, squared and
summed), the same start values. curve_fit where one species is fitted,
least_squares where the residual of a point sums several, both by MINPACK's
Levenberg-Marquardt (their fastest method), with tolerances at the rounding
of a double (and least_squares started once more from where it stopped), so
that they end at the minimum ours ends at: at their default tolerances they
stop some percent above it on the kinked objectives. The numerically integrated models by odeint at rtol = atol =
1e-12, as tight as the engine's 1e-12 per interval.

    python3 fit.py   prints each peer's parameters beside the benchmark name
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


def model14(k, t, rtol=1e-12, atol=1e-12):
    def f(y, _):
        a, c, p = y
        return [-k[0] * a, k[0] * a - k[1] * c + k[2] * p, k[1] * c - k[2] * p]
    y = odeint(f, [1.0, 0.0, 0.0], t, rtol=rtol, atol=atol)
    z = np.zeros(len(t))
    return np.column_stack([y[:, 0], z, y[:, 1], y[:, 2], z])


def exact_model7(k, t):
    """The course for the data, integrated tighter than the fit does."""
    return model7(k, t, 1e-13, 1e-15)


def exact_model14(k, t):
    return model14(k, t, 1e-13, 1e-15)


# ------------------------------------------------------------ the data

def measure_noisy(course, truth):
    """Eight points (t = 0 .. 20), each species after t = 0 off by up to
    0.005, rounded to six decimals (measureNoisy of fit_bench.cpp)."""
    t = np.array([0.0, 1.0, 2.0, 4.0, 6.0, 9.0, 13.0, 20.0])
    c = course(truth, t)
    for i in range(len(t)):
        for j in range(5):
            off = 0.005 * math.sin(12.9898 * (i * 5 + j + 1)) if t[i] > 0 else 0.0
            c[i, j] = round(max(0.0, c[i, j] + off) * 1e6) / 1e6
    return t, c


def kinked_residuals(model, t, c, species):
    cols = list(species)

    def residuals(k):
        return np.abs(model(k, t)[:, cols] - c[:, cols]).sum(axis=1)
    return residuals


T_DECAY = np.array([0, 10, 20, 30, 40, 50], dtype=float)
C_DECAY = np.array([1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831])

T2 = 2.0 * np.arange(30)
C2 = np.exp(-0.05 * T2) + np.array([0.003 * math.sin(1.7 * i + 0.3) if i > 0 else 0.0 for i in range(30)])

T11 = np.arange(30, dtype=float)
C11 = model11([0.1, 0.03], T11)

T14 = 2.0 * np.arange(30)
C14 = exact_model14([0.15, 0.1, 0.005], T14)

T11N, C11N = measure_noisy(model11, [0.2, 0.06])
T7N, C7N = measure_noisy(exact_model7, [0.2, 0.1])
T14N, C14N = measure_noisy(exact_model14, [0.3, 0.05, 0.02])

A, C, P, Q = 0, 2, 3, 4


def polished(residuals, start):
    """least_squares by MINPACK's Levenberg-Marquardt to the minimum: at the
    default tolerances it stops some percent above it on the kinked
    objectives (6-7 % on model 14's three species), so the tolerances go to
    the rounding of a double, and Nelder and Mead's simplex (which needs no
    derivative at a kink) goes on from where it stopped, as ours goes on
    until the last shown digits hold."""
    x = least_squares(residuals, start, method="lm", ftol=1e-15, xtol=1e-15, gtol=1e-15).x
    r = minimize(lambda k: float((residuals(k) ** 2).sum()), x, method="Nelder-Mead",
                 options={"xatol": 1e-10, "fatol": 1e-20, "maxfev": 4000})
    return r.x


def model2_points(n):
    """n points (t = 0 .. 60) of exp(-0.05 t) off by up to 0.003 (BM_FitModel2Points)."""
    t = 60.0 * np.arange(n) / (n - 1)
    c = np.exp(-0.05 * t) + np.array([0.003 * math.sin(1.7 * i + 0.3) if i > 0 else 0.0 for i in range(n)])
    return t, c


def fit_model2_points(n):
    t, c = model2_points(n)
    return lambda: curve_fit(lambda tt, k: np.exp(-k * tt), t, c, p0=[0.15], xtol=1e-15, ftol=1e-15, gtol=1e-15)[0]


def fit_plain_decay():
    return curve_fit(lambda t, k: np.exp(-k * t), T_DECAY, C_DECAY, p0=[0.15])[0]


def fit_model2():
    return curve_fit(lambda t, k: np.exp(-k * t), T2, C2, p0=[0.15])[0]


def fit_model11():
    return polished(kinked_residuals(model11, T11, C11, (A, P, Q)), [0.15, 0.05])


def fit_model14():
    return polished(kinked_residuals(model14, T14, C14, (A, C, P)), [0.2, 0.05, 0.01])


def fit_model11_three_species():
    return polished(kinked_residuals(model11, T11N, C11N, (A, P, Q)), [0.15, 0.05])


def fit_model7_three_species():
    return polished(kinked_residuals(model7, T7N, C7N, (A, C, P)), [0.15, 0.05])


def fit_model14_three_species():
    return polished(kinked_residuals(model14, T14N, C14N, (A, C, P)), [0.15, 0.1, 0.005])


PEERS = {
    "BM_FitPlainDecay": fit_plain_decay,
    "BM_FitModel2": fit_model2,
    "BM_FitModel11": fit_model11,
    "BM_FitModel14": fit_model14,
    "BM_FitModel11ThreeSpecies": fit_model11_three_species,
    "BM_FitModel7ThreeSpecies": fit_model7_three_species,
    "BM_FitModel14ThreeSpecies": fit_model14_three_species,
}
for _n in (10, 30, 100, 300, 1000):
    PEERS[f"BM_FitModel2Points/{_n}"] = fit_model2_points(_n)

if __name__ == "__main__":
    for name, fn in PEERS.items():
        print(f"{name:<28}", " ".join(f"{v:.7g}" for v in fn()))
