#pragma once
// An independent batch solution for every model and every constant a box
// accepts (1e-12..1e12, so stiff by up to 24 orders of magnitude): the rate
// laws as the tests state them (engine/reaction_schemes.h) in long double,
// integrated by the implicit Radau IIA method (three stages, order 5, stable
// however fast a reaction), its step chosen by step doubling against a
// relative error in every concentration. Zero order and the n-th order of
// model 20 are their own closed forms. On top of it, the time at which
// c(A) first reaches c(A,0)(1 - U), found by bisection along the course.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/reaction_schemes.h"

namespace reactor_test {

using LD = long double;
// slots 1..5 as in the workspace; slot 0 the amount of A that has reacted,
// c(A,0) - c(A), integrated as a quantity of its own so that it keeps its
// digits however little of A has reacted
using State = std::array<LD, 6>;

/** The constants of one run as the tests hand them over. */
struct Run {
    int model = 1;
    std::array<LD, 4> k{};
    State c0{};
    LD order = 1.5L;  // model 20
};

/** dc/dt of the run's reactions at c, and their Jacobian when asked. */
class Kinetics {
public:
    explicit Kinetics(const Run& r) : run_(r), reactions_(engine_test::reactionsOf(r.model)) {}

    State Rates(const State& c) const {
        State f{};
        for (const engine_test::Reaction& x : reactions_) {
            const LD rate = engine_test::rateOfReaction(x, run_.k[static_cast<std::size_t>(x.k)], c, run_.order);
            for (std::size_t s = 1; s <= 5; ++s) f[s] += x.nu[s] * rate;
            f[0] -= x.nu[1] * rate;
        }
        return f;
    }

    /** J(i, j) = d f(i) / d c(j), slots 0..5 (column 0 all 0). */
    std::array<State, 6> Jacobian(const State& c) const {
        std::array<State, 6> J{};
        for (const engine_test::Reaction& x : reactions_) {
            const LD k = run_.k[static_cast<std::size_t>(x.k)];
            State d{};  // d rate / d c(j)
            if (x.i == 0) continue;
            const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
            if (x.power) {
                if (c[i] > 0) d[i] = k * run_.order * std::pow(c[i], run_.order - 1);
            } else if (x.j == 0) {
                d[i] = k;
            } else {
                d[i] += k * c[j];
                d[j] += k * c[i];
            }
            for (std::size_t t = 1; t <= 5; ++t) {
                for (std::size_t s = 1; s <= 5; ++s) J[s][t] += x.nu[s] * d[t];
                J[0][t] -= x.nu[1] * d[t];
            }
        }
        return J;
    }

private:
    Run run_;
    std::vector<engine_test::Reaction> reactions_;
};

/** An 18 x 18 matrix factorised once (LU with partial pivoting) and solved
 *  for many right-hand sides, as the Newton iterations of a step need. */
class Factorised {
public:
    using Matrix = std::array<std::array<LD, 18>, 18>;
    explicit Factorised(const Matrix& m) : lu_(m) {
        for (int i = 0; i < 18; ++i) pivot_[static_cast<std::size_t>(i)] = i;
        for (int col = 0; col < 18; ++col) {
            int p = col;
            for (int r = col + 1; r < 18; ++r)
                if (std::fabs(lu_[r][col]) > std::fabs(lu_[p][col])) p = r;
            if (lu_[p][col] == 0) {
                ok_ = false;
                return;
            }
            std::swap(lu_[p], lu_[col]);
            std::swap(pivot_[p], pivot_[col]);
            for (int r = col + 1; r < 18; ++r) {
                lu_[r][col] /= lu_[col][col];
                for (int c = col + 1; c < 18; ++c) lu_[r][c] -= lu_[r][col] * lu_[col][c];
            }
        }
    }
    bool Ok() const { return ok_; }
    std::array<LD, 18> Solve(const std::array<LD, 18>& b) const {
        std::array<LD, 18> x{};
        for (int i = 0; i < 18; ++i) {
            LD s = b[static_cast<std::size_t>(pivot_[static_cast<std::size_t>(i)])];
            for (int j = 0; j < i; ++j) s -= lu_[i][j] * x[static_cast<std::size_t>(j)];
            x[static_cast<std::size_t>(i)] = s;
        }
        for (int i = 17; i >= 0; --i) {
            LD s = x[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < 18; ++j) s -= lu_[i][j] * x[static_cast<std::size_t>(j)];
            x[static_cast<std::size_t>(i)] = s / lu_[i][i];
        }
        return x;
    }

private:
    Matrix lu_;
    std::array<int, 18> pivot_{};
    bool ok_ = true;
};

/** The course of one run, stepped forward from t = 0. */
class StiffCourse {
public:
    explicit StiffCourse(const Run& r, LD tol = 1e-13L) : run_(r), kin_(r), tol_(tol), y_(r.c0) {
        for (std::size_t s = 1; s <= 5; ++s) scale_ += std::fabs(y_[s]);
    }

    LD Time() const { return t_; }
    const State& Now() const { return y_; }
    State RatesAt(const State& c) const { return kin_.Rates(c); }

    /** One accepted step, not beyond tEnd (> Time()). */
    void Step(LD tEnd) {
        if (h_ == 0) {
            // the first step: a millionth of the fastest relative change
            const State f = kin_.Rates(y_);
            LD lambda = 0;
            for (std::size_t s = 1; s <= 5; ++s) lambda = std::max(lambda, std::fabs(f[s]) / (std::fabs(y_[s]) + floor()));
            h_ = lambda > 0 ? 1e-6L / lambda : tEnd - t_;
        }
        for (;;) {
            LD h = std::min(h_, tEnd - t_);
            const bool last = h == tEnd - t_;
            State big, half, twice;
            const bool ok = radau(y_, h, big) && radau(y_, h / 2, half) && radau(half, h / 2, twice);
            LD err = 0;
            if (ok)
                for (std::size_t s = 0; s <= 5; ++s)
                    err = std::max(err, std::fabs(big[s] - twice[s]) / 31 / (tol_ * (std::fabs(twice[s]) + floor())));
            if (ok && err <= 1) {
                prev_ = y_;
                prevT_ = t_;
                y_ = twice;
                t_ = last ? tEnd : t_ + h;
                const LD grow = err > 0 ? 0.9L * std::pow(err, -1.0L / 6) : 4;
                h_ = std::max(h_, h) * std::clamp(grow, 0.2L, 4.0L);
                return;
            }
            h_ = h * (ok ? std::clamp(0.9L * std::pow(err, -1.0L / 6), 0.1L, 0.5L) : 0.25L);
        }
    }

    /** The state at t between the start of the last step and Time(), by
     *  steps from its start no longer than the step that was accepted. */
    State Back(LD t) const {
        State y = prev_;
        LD at = prevT_;
        const LD h = (t_ - prevT_) / 2;
        while (at < t) {
            const LD step = std::min(h, t - at);
            State half, twice;
            radau(y, step / 2, half);
            radau(half, step / 2, twice);
            y = twice;
            at = step == t - at ? t : at + step;
        }
        return y;
    }
    LD StepStart() const { return prevT_; }

private:
    LD floor() const { return 1e-40L * scale_; }

    /** One Radau IIA step of width h from y (simplified Newton). */
    bool radau(const State& y, LD h, State& out) const {
        static const LD s6 = std::sqrt(6.0L);
        static const LD a[3][3] = {{(88 - 7 * s6) / 360, (296 - 169 * s6) / 1800, (-2 + 3 * s6) / 225},
                                   {(296 + 169 * s6) / 1800, (88 + 7 * s6) / 360, (-2 - 3 * s6) / 225},
                                   {(16 - s6) / 36, (16 + s6) / 36, 1.0L / 9}};
        const auto J = kin_.Jacobian(y);
        Factorised::Matrix M{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int s = 0; s < 6; ++s)
                    for (int t = 0; t < 6; ++t)
                        M[i * 6 + s][j * 6 + t] = (i == j && s == t ? 1 : 0) - h * a[i][j] * J[s][t];
        const Factorised lu(M);
        if (!lu.Ok()) return false;
        std::array<State, 3> Z{};
        LD last = 0;
        for (int it = 0; it < 20; ++it) {
            std::array<State, 3> F;
            for (int i = 0; i < 3; ++i) {
                State yi = y;
                for (std::size_t s = 0; s <= 5; ++s) yi[s] += Z[static_cast<std::size_t>(i)][s];
                F[static_cast<std::size_t>(i)] = kin_.Rates(yi);
            }
            std::array<LD, 18> g{};
            for (int i = 0; i < 3; ++i)
                for (std::size_t s = 0; s <= 5; ++s) {
                    LD v = Z[static_cast<std::size_t>(i)][s];
                    for (int j = 0; j < 3; ++j) v -= h * a[i][j] * F[static_cast<std::size_t>(j)][s];
                    g[static_cast<std::size_t>(i * 6) + s] = -v;
                }
            const std::array<LD, 18> d = lu.Solve(g);
            LD change = 0;
            for (int i = 0; i < 3; ++i)
                for (std::size_t s = 0; s <= 5; ++s) {
                    const LD di = d[static_cast<std::size_t>(i * 6) + s];
                    Z[static_cast<std::size_t>(i)][s] += di;
                    change = std::max(change, std::fabs(di) / (std::fabs(y[s]) + std::fabs(Z[static_cast<std::size_t>(i)][s]) + floor()));
                }
            if (!std::isfinite(change)) return false;
            // converged well below the error allowed, or as far as long double goes
            if (change <= 1e-3L * tol_ || (it > 3 && change <= 1e-2L * tol_ && change >= 0.5L * last)) {
                for (std::size_t s = 0; s <= 5; ++s) out[s] = y[s] + Z[2][s];
                return true;
            }
            if (it > 3 && change > 0.8L * last) return false;  // not converging: a smaller step
            last = change;
        }
        return false;
    }

    Run run_;
    Kinetics kin_;
    LD tol_;
    LD scale_ = 0;
    LD t_ = 0, prevT_ = 0, h_ = 0;
    State y_, prev_{};
};

/** Where a prescribed conversion lies on the course. */
struct ConversionTruth {
    enum Kind { Reached, NotBy } kind = NotBy;  // NotBy: not reached up to the limit asked for
    LD t = 0;
    State c{};
    State rate{};
};

/** The test's statement of how far A has reacted in the other species (the
 *  products' gain with its weights, and B's loss where A and B react one to
 *  one): checked against the reaction schemes by the tests that use it. */
struct Reacted {
    std::array<LD, 6> w{};
    bool partnerB = false;
};
inline Reacted reactedOf(int model) {
    Reacted r;
    switch (model) {
    case 1: case 2: case 5: case 8: case 16: case 20: r.w[4] = 1; break;
    case 3: r.w[4] = 2; break;
    case 4: case 17: case 19: r.w[4] = 1; r.partnerB = true; break;
    case 12: r.w[4] = 0.5L; r.partnerB = true; break;
    case 11: r.w[4] = r.w[5] = 1; break;
    case 6: case 14: case 15: r.w[3] = r.w[4] = 1; break;
    case 9: case 13: case 18: r.w[3] = r.w[4] = 1; r.partnerB = true; break;
    case 7: r.w[2] = -1; r.w[4] = 1; break;
    case 10: r.w[3] = 1; break;
    default: break;
    }
    return r;
}

/** c(A) - c(A,0)(1 - U) in the form that keeps its digits: its value at c,
 *  and the magnitude of its terms (what its rounding is relative to). */
struct Distance {
    int form = 0;  // 0: c(A) itself, 1: the products, 2: B, 3: the amount of A reacted
    LD A0 = 0, U = 0, rest = 0;
    Run run;
    LD Value(const State& c) const {
        const Reacted r = reactedOf(run.model);
        if (form == 0) return c[1] - A0 * rest;
        if (form == 2) return c[2] - (run.c0[2] - A0 * U);
        if (form == 3) return A0 * U - c[0];
        LD gain = 0;
        for (std::size_t s = 2; s <= 5; ++s) gain += r.w[s] * (c[s] - run.c0[s]);
        return A0 * U - gain;
    }
    LD Scale(const State& c) const {
        const Reacted r = reactedOf(run.model);
        if (form == 0) return std::fabs(c[1]) + A0 * rest;
        if (form == 2) return std::fabs(c[2]) + run.c0[2] + A0 * std::fabs(U);
        if (form == 3) return std::fabs(c[0]) + A0 * std::fabs(U);
        LD s = A0 * std::fabs(U);
        for (std::size_t i = 2; i <= 5; ++i) s += std::fabs(r.w[i]) * (std::fabs(c[i]) + run.c0[i]);
        return s;
    }
};

/** The form with the smallest terms at the concentrations c; `reacted`:
 *  the amount of A reacted is known on its own (slot 0). */
inline Distance bestDistance(const Run& run, LD U, LD rest, const State& c, bool reacted = true) {
    Distance best{0, run.c0[1], U, rest, run};
    for (int form : {1, 2, 3}) {
        if (form == 3 && !reacted) continue;
        if (form == 2 && !reactedOf(run.model).partnerB) continue;
        Distance d{form, run.c0[1], U, rest, run};
        if (d.Scale(c) < best.Scale(c)) best = d;
    }
    return best;
}

/** The first time (up to tLimit) at which c(A) reaches c(A,0)(1 - U), with
 *  the concentrations and rates there; `rest` is 1 - U exactly. */
inline ConversionTruth conversionTime(const Run& run, LD U, LD rest, LD tLimit) {
    ConversionTruth truth;
    const LD A0 = run.c0[1], target = A0 * rest;
    const Kinetics kin(run);
    auto finish = [&](LD t, const State& c) {
        truth.kind = ConversionTruth::Reached;
        truth.t = t;
        truth.c = c;
        truth.rate = kin.Rates(c);
        return truth;
    };
    if (run.model == 1 || run.model == 20) {
        // closed forms: c(A) falls as A0 - k t, or as A^(1-n) = A0^(1-n) - (1-n) k t
        const LD k = run.k[1], n = run.model == 1 ? 0 : run.order;
        const LD lnRest = U < 0.5L ? std::log1p(-U) : std::log(rest);
        const LD t = n == 0   ? A0 * U / k
                     : n == 1 ? -lnRest / k
                              : -std::pow(A0, 1 - n) * std::expm1((1 - n) * lnRest) / ((1 - n) * k);
        if (!(t <= tLimit)) return truth;
        State c = run.c0;
        c[1] = target;
        c[4] = run.c0[4] + A0 * U;
        c[0] = A0 * U;
        return finish(t, c);
    }
    StiffCourse course(run);
    const State start = course.Now();
    const bool startSide = bestDistance(run, U, rest, start).Value(start) > 0;
    auto sideAt = [&](const State& c) { return bestDistance(run, U, rest, c).Value(c) > 0; };
    State before = start;
    State rateBefore = kin.Rates(start);
    while (course.Time() < tLimit) {
        course.Step(tLimit);
        const State& now = course.Now();
        const State rateNow = kin.Rates(now);
        LD lo = course.StepStart(), hi = course.Time();
        bool crossedHere = sideAt(now) != startSide;
        if (!crossedHere && (rateBefore[1] > 0) != (rateNow[1] > 0) && rateBefore[1] != 0 && rateNow[1] != 0) {
            // c(A) turns inside the step: does it reach past the target there?
            LD a = lo, b = hi;
            const bool rising = rateBefore[1] > 0;
            for (int i = 0; i < 80 && b - a > 1e-15L * b; ++i) {
                const LD m = a + (b - a) / 2;
                const State c = course.Back(m);
                if (sideAt(c) != startSide) {
                    hi = m;
                    crossedHere = true;
                    break;
                }
                ((kin.Rates(c)[1] > 0) == rising ? a : b) = m;
            }
        }
        if (crossedHere) {
            // bisection for the first crossing inside [lo, hi]
            for (int i = 0; i < 200 && hi - lo > 1e-17L * hi; ++i) {
                const LD m = lo + (hi - lo) / 2;
                (sideAt(course.Back(m)) != startSide ? hi : lo) = m;
            }
            return finish(hi, course.Back(hi));
        }
        before = now;
        rateBefore = rateNow;
    }
    return truth;
}

/** The concentrations at time t. */
inline State stateAt(const Run& run, LD t) {
    if (run.model == 1 || run.model == 20) {
        const LD A0 = run.c0[1], k = run.k[1], n = run.model == 1 ? 0 : run.order;
        LD left;  // c(A) / A0
        if (n == 1) {
            left = std::exp(-k * t);
        } else {
            const LD base = 1 - (1 - n) * k * t * std::pow(A0, n - 1);
            left = base > 0 ? std::pow(base, 1 / (1 - n)) : 0;
        }
        State c = run.c0;
        c[1] = A0 * left;
        // the gain of P from 1 - left, without its cancellation where little reacted
        const LD gone = n == 1 ? -std::expm1(-k * t)
                        : 1 - (1 - n) * k * t * std::pow(A0, n - 1) > 0
                            ? -std::expm1(std::log1p(-(1 - n) * k * t * std::pow(A0, n - 1)) / (1 - n))
                            : 1;
        c[4] = run.c0[4] + A0 * gone;
        c[0] = A0 * gone;
        return c;
    }
    StiffCourse course(run);
    while (course.Time() < t) course.Step(t);
    return course.Now();
}

} // namespace reactor_test
