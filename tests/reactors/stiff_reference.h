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
#include <limits>
#include <optional>
#include <utility>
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

    /** A reaction and its back reaction as their net rate first: a slot
     *  summed from the two large terms of a fast equilibrium one by one
     *  would keep their rounding, which its partner slot does not share,
     *  and the species' total would drift by it over a long course. */
    State Rates(const State& c) const {
        State f{};
        for (const Net& n : nets_) {
            LD rate = rateOf(n.forward, c);
            if (n.back >= 0) rate -= rateOf(n.back, c);
            for (std::size_t s = 0; s <= 5; ++s) f[s] += n.nu[s] * rate;
        }
        return f;
    }

    /** A and B change alike in every reaction (A + B <=> C and the like). */
    bool PairedAB() const {
        for (const engine_test::Reaction& x : reactions_)
            if (x.nu[1] != x.nu[2]) return false;
        return true;
    }

    /** A reaction with its back reaction, if the model has one, as one net
     *  reaction: its change of every slot per unit of it (slot 0: of the
     *  amount of A reacted), and which of the run's reactions go forward and
     *  back (-1: none). */
    struct Net {
        State nu{};
        int forward = 0, back = -1;
    };
    const std::vector<Net>& Nets() const { return nets_; }

    /** d (net rate) / d c(j), slots 0..5 (slot 0 all 0). */
    State Gradient(const Net& n, const State& c) const {
        State g = gradient(reactions_[static_cast<std::size_t>(n.forward)], c);
        if (n.back >= 0) {
            const State b = gradient(reactions_[static_cast<std::size_t>(n.back)], c);
            for (std::size_t s = 1; s <= 5; ++s) g[s] -= b[s];
        }
        return g;
    }

private:
    LD rateOf(int r, const State& c) const {
        const engine_test::Reaction& x = reactions_[static_cast<std::size_t>(r)];
        return engine_test::rateOfReaction(x, run_.k[static_cast<std::size_t>(x.k)], c, run_.order);
    }
    State gradient(const engine_test::Reaction& x, const State& c) const {
        State d{};
        if (x.i == 0) return d;
        const LD k = run_.k[static_cast<std::size_t>(x.k)];
        const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
        if (x.power) {
            if (c[i] > 0) d[i] = k * run_.order * std::pow(c[i], run_.order - 1);
        } else if (x.j == 0) {
            d[i] = k;
        } else {
            d[i] += k * c[j];
            d[j] += k * c[i];
        }
        return d;
    }
    static std::vector<Net> netsOf(const std::vector<engine_test::Reaction>& rs) {
        std::vector<Net> nets;
        std::vector<bool> used(rs.size());
        for (std::size_t r = 0; r < rs.size(); ++r) {
            if (used[r]) continue;
            Net n;
            n.forward = static_cast<int>(r);
            for (std::size_t s = 1; s <= 5; ++s) n.nu[s] = rs[r].nu[s];
            n.nu[0] = -rs[r].nu[1];
            for (std::size_t b = r + 1; b < rs.size() && n.back < 0; ++b) {
                bool reverse = !used[b];
                for (std::size_t s = 1; s <= 5; ++s) reverse = reverse && rs[b].nu[s] == -rs[r].nu[s];
                if (reverse) {
                    n.back = static_cast<int>(b);
                    used[b] = true;
                }
            }
            nets.push_back(n);
        }
        return nets;
    }

    Run run_;
    std::vector<engine_test::Reaction> reactions_;
    std::vector<Net> nets_ = netsOf(reactions_);
};

/** An n x n matrix (n <= 18) factorised once (LU with partial pivoting)
 *  and solved for many right-hand sides, as the Newton iterations of a step
 *  need. */
class Factorised {
public:
    using Matrix = std::array<std::array<LD, 18>, 18>;
    using Vector = std::array<LD, 18>;
    Factorised(const Matrix& m, int n) : lu_(m), n_(n) {
        for (int i = 0; i < n_; ++i) pivot_[static_cast<std::size_t>(i)] = i;
        for (int col = 0; col < n_; ++col) {
            int p = col;
            for (int r = col + 1; r < n_; ++r)
                if (std::fabs(lu_[r][col]) > std::fabs(lu_[p][col])) p = r;
            if (lu_[p][col] == 0) {
                ok_ = false;
                return;
            }
            std::swap(lu_[p], lu_[col]);
            std::swap(pivot_[p], pivot_[col]);
            for (int r = col + 1; r < n_; ++r) {
                lu_[r][col] /= lu_[col][col];
                for (int c = col + 1; c < n_; ++c) lu_[r][c] -= lu_[r][col] * lu_[col][c];
            }
        }
    }
    bool Ok() const { return ok_; }
    Vector Solve(const Vector& b) const {
        Vector x{};
        for (int i = 0; i < n_; ++i) {
            LD s = b[static_cast<std::size_t>(pivot_[static_cast<std::size_t>(i)])];
            for (int j = 0; j < i; ++j) s -= lu_[i][j] * x[static_cast<std::size_t>(j)];
            x[static_cast<std::size_t>(i)] = s;
        }
        for (int i = n_ - 1; i >= 0; --i) {
            LD s = x[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < n_; ++j) s -= lu_[i][j] * x[static_cast<std::size_t>(j)];
            x[static_cast<std::size_t>(i)] = s / lu_[i][i];
        }
        return x;
    }

private:
    Matrix lu_;
    int n_;
    std::array<int, 18> pivot_{};
    bool ok_ = true;
};

/** The course of one run, stepped forward from t = 0. `amount`: the amount
 *  of A reacted whose digits count (slot 0 is judged against it as well as
 *  against itself: where A is formed as fast as it reacts, the amount stays
 *  a small difference of large turnovers whose own digits no step can keep). */
class StiffCourse {
public:
    explicit StiffCourse(const Run& r, LD tol = 1e-13L, LD amount = 0)
        : run_(r), kin_(r), tol_(tol), amount_(std::fabs(amount)), y_(r.c0), paired_(kin_.PairedAB()), gapAB_(r.c0[1] - r.c0[2]) {
        // the least feed: a feed of 1e25 beside one of 1e-12 leaves the
        // small one's digits to be judged far below 1e-40 of the large one
        for (std::size_t s = 1; s <= 5; ++s)
            if (y_[s] != 0 && (scale_ == 0 || std::fabs(y_[s]) < scale_)) scale_ = std::fabs(y_[s]);
        // the slots the model's reactions touch, and the amount of A reacted
        slots_.push_back(0);
        for (const engine_test::Reaction& x : engine_test::reactionsOf(r.model))
            for (std::size_t s = 1; s <= 5; ++s)
                if (x.nu[s] != 0 && std::find(slots_.begin(), slots_.end(), s) == slots_.end()) slots_.push_back(s);
    }

    LD Time() const { return t_; }
    const State& Now() const { return y_; }
    /** The largest amount of A reacted (either sign) the steps have passed. */
    LD Swing() const { return swing_; }
    State RatesAt(const State& c) const { return kin_.Rates(c); }

    /** More tries of a step than a course of the test may take: Step()
     *  stands still from then on. */
    bool Lost() const { return tries_ > kMostTries; }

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
            if (++tries_ > kMostTries) return;
            LD h = std::min(h_, tEnd - t_);
            const bool last = h == tEnd - t_;
            State big, half, twice;
            const bool ok = radau(y_, h, big) && radau(y_, h / 2, half) && radau(half, h / 2, twice);
            LD err = 0;
            if (ok)
                for (std::size_t s = 0; s <= 5; ++s)
                    err = std::max(err, std::fabs(big[s] - twice[s]) / 31 / (tol_ * (std::fabs(twice[s]) + floor(s))));
            if (ok && err <= 1) {
                prev_ = y_;
                prevT_ = t_;
                y_ = twice;
                swing_ = std::max(swing_, std::fabs(y_[0]));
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
    State Back(LD t) const { return ahead(prev_, t - prevT_); }
    /** The state `tau` after y, a state of the last step, by steps counted
     *  from y: tau keeps digits finer than those of the time itself. */
    State Ahead(const State& y, LD tau) const { return ahead(y, tau); }
    LD StepStart() const { return prevT_; }

private:
    /** y carried `span` on; NaN where Newton's iteration settles on no
     *  step however short. */
    State ahead(State y, LD span) const {
        LD at = 0;
        const LD most = (t_ - prevT_) / 2;
        LD h = most;
        int failed = 0;
        while (at < span) {
            const LD step = std::min(h, span - at);
            State half, twice;
            if (!radau(y, step / 2, half) || !radau(half, step / 2, twice)) {
                if (++failed > 1000) {
                    y.fill(std::numeric_limits<LD>::quiet_NaN());
                    return y;
                }
                h = step / 4;  // where Newton's iteration does not settle, shorter steps
                continue;
            }
            y = twice;
            at = step == span - at ? span : at + step;
            // and longer ones again past it: a short remainder where Newton
            // stalls on the rounding of a fast pair's turnover would
            // otherwise leave every later step as short, a million per call
            h = std::min(most, 2 * h);
        }
        return y;
    }
    LD floor() const { return 1e-40L * scale_; }
    LD floor(std::size_t slot) const { return slot == 0 ? amount_ + floor() : floor(); }

    /** One Radau IIA step of width h from y. */
    bool radau(const State& y, LD h, State& out) const { return radau(y, h, out, false) || radau(y, h, out, true); }

    /** One Radau IIA step of width h from y (simplified Newton), Newton's
     *  systems solved in one of two ways. `reactions` false: the full matrix
     *  I - h (a x J); it leaves a species died away to 0 with the rounding
     *  of its large partners' steps (1e-30 against a floor of 1e-52), so
     *  that Newton's iteration never settles there. True:
     *  with J = N G (N: the changes per net reaction, G: their rates'
     *  gradients) through the small matrix of the reactions, I - h (a x G N)
     *  (the Woodbury identity), where a back reaction and its forward one are
     *  one net reaction (G N holds -(k1 + k2), not k1 and -k2): the full
     *  matrix of a fast equilibrium (hk = 1e26) loses the slow directions'
     *  1 and is singular in long double; a species died away meets only
     *  the reactions that touch it. The full matrix is tried first: the
     *  small one leaves a species used up by one fast reaction with the
     *  rounding of g - hk g / (1 + hk). */
    bool radau(const State& y, LD h, State& out, bool reactions) const {
        static const LD s6 = std::sqrt(6.0L);
        static const LD a[3][3] = {{(88 - 7 * s6) / 360, (296 - 169 * s6) / 1800, (-2 + 3 * s6) / 225},
                                   {(296 + 169 * s6) / 1800, (88 + 7 * s6) / 360, (-2 - 3 * s6) / 225},
                                   {(16 - s6) / 36, (16 + s6) / 36, 1.0L / 9}};
        const int m = static_cast<int>(slots_.size());
        const auto& nets = kin_.Nets();
        const int r = static_cast<int>(nets.size());
        std::vector<State> G(nets.size());
        for (std::size_t q = 0; q < nets.size(); ++q) G[q] = kin_.Gradient(nets[q], y);
        Factorised::Matrix M{};
        if (reactions) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int q = 0; q < r; ++q)
                        for (int p = 0; p < r; ++p) {
                            LD gn = 0;  // (G N)(q, p)
                            for (std::size_t s = 1; s <= 5; ++s) gn += G[static_cast<std::size_t>(q)][s] * nets[static_cast<std::size_t>(p)].nu[s];
                            M[i * r + q][j * r + p] = (i == j && q == p ? 1 : 0) - h * a[i][j] * gn;
                        }
        } else {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < m; ++k)
                        for (int l = 0; l < m; ++l) {
                            const std::size_t s = slots_[static_cast<std::size_t>(k)], t = slots_[static_cast<std::size_t>(l)];
                            LD J = 0;  // d f(s) / d c(t)
                            for (std::size_t q = 0; q < nets.size(); ++q) J += nets[q].nu[s] * G[q][t];
                            M[i * m + k][j * m + l] = (i == j && k == l ? 1 : 0) - h * a[i][j] * J;
                        }
        }
        const Factorised lu(M, 3 * (reactions ? r : m));
        if (!lu.Ok()) return false;
        std::array<State, 3> Z{};
        LD last = 0;
        for (int it = 0; it < 20; ++it) {
            std::array<State, 3> F;
            for (int i = 0; i < 3; ++i) {
                State yi = y;
                for (std::size_t s : slots_) yi[s] += Z[static_cast<std::size_t>(i)][s];
                F[static_cast<std::size_t>(i)] = kin_.Rates(yi);
            }
            std::array<State, 3> g{};
            for (int i = 0; i < 3; ++i)
                for (std::size_t s : slots_) {
                    LD v = Z[static_cast<std::size_t>(i)][s];
                    for (int j = 0; j < 3; ++j) v -= h * a[i][j] * F[static_cast<std::size_t>(j)][s];
                    g[static_cast<std::size_t>(i)][s] = -v;
                }
            std::array<State, 3> d{};
            Factorised::Vector b{};
            if (reactions) {
                // z = (I - h (a x G N))^-1 (G g), then the step g + h (a x N) z
                for (int i = 0; i < 3; ++i)
                    for (int q = 0; q < r; ++q)
                        for (std::size_t s = 1; s <= 5; ++s)
                            b[static_cast<std::size_t>(i * r + q)] += G[static_cast<std::size_t>(q)][s] * g[static_cast<std::size_t>(i)][s];
                const Factorised::Vector z = lu.Solve(b);
                d = g;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        for (int q = 0; q < r; ++q)
                            for (std::size_t s : slots_)
                                d[static_cast<std::size_t>(i)][s] +=
                                    h * a[i][j] * nets[static_cast<std::size_t>(q)].nu[s] * z[static_cast<std::size_t>(j * r + q)];
            } else {
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < m; ++k) {
                        const std::size_t s = slots_[static_cast<std::size_t>(k)];
                        b[static_cast<std::size_t>(i * m + k)] = g[static_cast<std::size_t>(i)][s];
                    }
                const Factorised::Vector x = lu.Solve(b);
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < m; ++k) {
                        const std::size_t s = slots_[static_cast<std::size_t>(k)];
                        d[static_cast<std::size_t>(i)][s] = x[static_cast<std::size_t>(i * m + k)];
                    }
            }
            LD change = 0;
            for (int i = 0; i < 3; ++i)
                for (std::size_t s : slots_) {
                    const LD di = d[static_cast<std::size_t>(i)][s];
                    Z[static_cast<std::size_t>(i)][s] += di;
                    change = std::max(change, std::fabs(di) / (std::fabs(y[s]) + std::fabs(Z[static_cast<std::size_t>(i)][s]) + floor(s)));
                }
            if (!std::isfinite(change)) return false;
            // converged well below the error allowed, or as far as long double goes
            if (change <= 1e-3L * tol_ || (it > 3 && change <= 1e-2L * tol_ && change >= 0.5L * last)) {
                out = y;
                for (std::size_t s : slots_) out[s] = y[s] + Z[2][s];
                if (paired_) {
                    // the larger of A and B from the smaller and their fixed
                    // difference: both summed from a peak far above them
                    // (a large feed of C split into A + B) would keep none
                    // of the difference's digits
                    if (out[1] <= out[2]) out[2] = out[1] - gapAB_;
                    else out[1] = out[2] + gapAB_;
                }
                return true;
            }
            if (it > 3 && change > 0.8L * last) return false;  // not converging: a smaller step
            last = change;
        }
        return false;
    }

    Run run_;
    Kinetics kin_;
    std::vector<std::size_t> slots_;
    static constexpr long kMostTries = 400000;
    long tries_ = 0;
    LD tol_;
    LD amount_;
    LD scale_ = 0;
    LD t_ = 0, prevT_ = 0, h_ = 0, swing_ = 0;
    State y_, prev_{};
    bool paired_;
    LD gapAB_;
};

/** Where a prescribed conversion lies on the course. */
struct ConversionTruth {
    // NotBy: not reached up to the limit asked for; Lost: the course took
    // more steps than the test's integration allows, no verdict
    enum Kind { Reached, NotBy, Lost } kind = NotBy;
    LD t = 0;     // the time reached, or the limit
    State c{};    // the concentrations there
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
    // the largest amount reacted on the way (A formed back from C first
    // takes it far below zero): its rounding stays in the amount after
    LD swing = 0;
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
        if (form == 3) return std::fabs(c[0]) + A0 * std::fabs(U) + swing;
        LD s = A0 * std::fabs(U);
        for (std::size_t i = 2; i <= 5; ++i) s += std::fabs(r.w[i]) * (std::fabs(c[i]) + run.c0[i]);
        return s;
    }
};

/** The form with the smallest terms at the concentrations c; `reacted`:
 *  the amount of A reacted is known on its own (slot 0). */
inline Distance bestDistance(const Run& run, LD U, LD rest, const State& c, bool reacted = true, LD swing = 0) {
    Distance best{0, run.c0[1], U, rest, run};
    for (int form : {1, 2, 3}) {
        if (form == 3 && !reacted) continue;
        if (form == 2 && !reactedOf(run.model).partnerB) continue;
        Distance d{form, run.c0[1], U, rest, run, swing};
        if (d.Scale(c) < best.Scale(c)) best = d;
    }
    return best;
}

inline State stateAt(const Run& run, LD t);

/** The time at which a single reaction (and its back reaction) has used up
 *  the amount D of A, as the integral of dD / (dD/dt). The reaction runs
 *  towards an end: the amount at which a species it uses is gone, or its
 *  equilibrium, a root of dD/dt = G(D), a polynomial of degree 2 at most. In
 *  y, the amount still to go to that end, G = y (q1 + q2 y) exactly (the
 *  factor y taken out of every term, not found as a difference), and the
 *  concentrations are c(end) - nu y: neither keeps a difference of nearly
 *  equal numbers where a species runs out or the equilibrium is near. The
 *  integral over s = ln(y) of 1 / (q1 + q2 y) by adaptive Gauss-Kronrod in
 *  long double. */
class SingleReactionTime {
public:
    explicit SingleReactionTime(const Run& run) : run_(run), reactions_(engine_test::reactionsOf(run.model)) {
        const auto& rs = reactions_;
        const LD unit = -rs.front().nu[1];
        for (std::size_t s = 1; s <= 5; ++s) nu_[s] = static_cast<LD>(rs.front().nu[s]) / unit;
        // G(D) = sum over the reactions of -nu_A k prod (c0 + nu D)
        std::array<LD, 3> p{};
        std::vector<std::array<LD, 3>> each;
        for (const engine_test::Reaction& x : rs) {
            std::array<LD, 3> e{};
            addProduct(e, -x.nu[1] * run.k[static_cast<std::size_t>(x.k)], x, [&](std::size_t f) {
                return std::array<LD, 2>{run.c0[f], nu_[f]};
            });
            for (std::size_t i = 0; i < 3; ++i) p[i] += e[i];
            each.push_back(e);
        }
        sign_ = p[0] >= 0 ? 1 : -1;
        // the first species used up on the way
        LD end = std::numeric_limits<LD>::infinity();
        for (std::size_t s = 1; s <= 5; ++s) {
            const LD n = -sign_ * nu_[s];
            if (n > 0 && run.c0[s] / n < end) {
                end = run.c0[s] / n;
                limiting_ = s;
            }
        }
        end_ = sign_ * end;
        // the equilibrium before it: the root of G between 0 and that end
        if (rs.size() == 2) {
            // p1^2 - 4 p2 p0 cancels where the two roots lie close together
            // (2P => A + B far faster than A + B => 2P: both near -P0/2,
            // 1e-13 of P0 apart); taken apart by reaction, each term is a
            // square or a product of a reaction's rates that consume and a
            // back reaction's that form, none negative
            const std::array<LD, 3>&f = each[0], &g = each[1];
            const LD disc = ownDisc(rs[0], run.k) + ownDisc(rs[1], run.k) + 2 * f[1] * g[1] - 4 * f[2] * g[0] - 4 * f[0] * g[2];
            if (disc >= 0) {
                const LD q = -(p[1] + std::copysign(std::sqrt(disc), p[1])) / 2;
                for (LD r : {p[2] != 0 ? q / p[2] : std::numeric_limits<LD>::infinity(), q != 0 ? p[0] / q : std::numeric_limits<LD>::infinity()})
                    if (r * sign_ > 0 && std::fabs(r) < std::fabs(end_)) {
                        end_ = r;
                        limiting_ = 0;
                    }
                // and A left there, a = A0 - D, as the root of G in a (the
                // same discriminant): A0 - end_ loses the digits of an
                // equilibrium that leaves 1e-6 of A0, and with them those
                // of the way still to go 1e-16 of A0 short of it; and an
                // equilibrium that leaves 3e-20 of A0 is one before A runs
                // out, which the root in D cannot tell
                std::array<LD, 3> pa{};
                for (const engine_test::Reaction& x : rs)
                    addProduct(pa, -x.nu[1] * run.k[static_cast<std::size_t>(x.k)], x, [&](std::size_t f) {
                        return std::array<LD, 2>{f == 1 ? 0 : run.c0[f] + nu_[f] * run.c0[1], -nu_[f]};
                    });
                const LD qa = -(pa[1] + std::copysign(std::sqrt(disc), pa[1])) / 2;
                const std::array<LD, 2> rootsA{pa[2] != 0 ? qa / pa[2] : std::numeric_limits<LD>::infinity(),
                                               qa != 0 ? pa[0] / qa : std::numeric_limits<LD>::infinity()};
                if (limiting_ == 1 && sign_ > 0)
                    for (LD r : rootsA)
                        if (r > 0 && r < run.c0[1] && !(r >= aEnd_)) {
                            aEnd_ = r;
                            end_ = run.c0[1] - r;
                            limiting_ = 0;
                        }
                if (limiting_ == 0 && !std::isfinite(aEnd_)) {
                    const LD guess = run.c0[1] - end_;
                    for (LD r : rootsA)
                        if (std::isfinite(r) && !(std::fabs(r - guess) >= std::fabs(aEnd_ - guess))) aEnd_ = r;
                }
            }
        }
        // G in y: every factor c0 + nu D = c(end) - nu sign y
        for (std::size_t s = 1; s <= 5; ++s) {
            cEnd_[s] = s == limiting_ ? 0 : s == 1 && std::isfinite(aEnd_) ? aEnd_ : run.c0[s] + nu_[s] * end_;
            // a species used up at the same end (A + B => P from A0 = B0)
            if (limiting_ != 0 && -sign_ * nu_[s] > 0 && run.c0[s] / (-sign_ * nu_[s]) == end) cEnd_[s] = 0;
        }
        std::array<LD, 3> g{};
        for (const engine_test::Reaction& x : rs)
            addProduct(g, -x.nu[1] * run.k[static_cast<std::size_t>(x.k)], x, [&](std::size_t f) {
                return std::array<LD, 2>{cEnd_[f], -nu_[f] * sign_};
            });
        q1_ = g[1];
        q2_ = g[2];
    }
    static bool Applies(int model) {
        const auto rs = engine_test::reactionsOf(model);
        for (const engine_test::Reaction& x : rs)
            if (x.i == 0 || x.power) return false;  // zero and n-th order have their closed forms
        if (rs.size() == 1) return true;
        if (rs.size() != 2) return false;
        for (std::size_t s = 1; s <= 5; ++s)
            if (rs[0].nu[s] != -rs[1].nu[s]) return false;
        return true;
    }
    /** The amount still to go at D = A0 U: from the side that keeps its
     *  digits; below 0 where D lies beyond the end (a conversion the course
     *  never reaches, not the one as far short of the end). */
    LD ToGo(LD U, LD rest) const {
        const LD A0 = run_.c0[1];
        if (limiting_ == 1) return A0 * rest;
        if (limiting_ != 0) return run_.c0[limiting_] / (-sign_ * nu_[limiting_]) - A0 * U * sign_;
        // from the side whose terms are smaller: what is left of A, or what has reacted
        if (std::isfinite(aEnd_) && A0 * std::fabs(rest) + std::fabs(aEnd_) < std::fabs(end_) + A0 * std::fabs(U))
            return sign_ * (A0 * rest - aEnd_);
        return sign_ * (end_ - A0 * U);
    }
    /** The concentrations with y still to go, having come D of the way
     *  (slot 0: D): what the reaction uses up from the end, what it forms
     *  from the start, so that neither is a difference of nearly equal numbers. */
    State At(LD y, LD D) const {
        State c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = factor(s, y, D);
        c[0] = D;
        return c;
    }
    /** The time to get to y still to go, having come D = A0 U of the way
     *  (both given, each from the side that keeps its digits); NaN where the
     *  rate vanishes or turns on the way. */
    LD Time(LD y, LD D) const {
        bad_ = false;
        if (const auto t = twoFactorTime(y, D)) return *t;
        // u = ln(y / y(0)) runs from 0 down to b: a short way as log1p of
        // what was gone, a long one as the log of what is left
        const LD whole = std::fabs(end_), gone = std::fabs(D);
        const LD b = gone < whole / 2 ? std::log1p(-gone / whole) : std::log(y / whole);
        const LD estimate = std::fabs(integrate(0, b, 0, std::numeric_limits<LD>::infinity()));
        const LD t = integrate(0, b, 0, 1e-16L * estimate);
        return bad_ ? std::nan("") : t;
    }

private:
    /** A reaction one way of two different factors, rate K (p + q D)(r + s D):
     *  its time in closed form, ln of the ratio of each factor to its start
     *  (the factor from `factor`, log1p where it has moved little) over
     *  K (p s - q r), where that denominator is no difference of nearly
     *  equal terms. The autocatalysis seeded with 1e-50 of its feed falls by
     *  more orders within its first steps than a quadrature resolves. */
    std::optional<LD> twoFactorTime(LD y, LD D) const {
        if (reactions_.size() != 1) return std::nullopt;
        const engine_test::Reaction& x = reactions_.front();
        if (x.j == 0 || x.power || x.i == x.j) return std::nullopt;
        const auto fi = static_cast<std::size_t>(x.i), fj = static_cast<std::size_t>(x.j);
        const LD p = run_.c0[fi], q = nu_[fi], r = run_.c0[fj], s = nu_[fj];
        const LD det = p * s - q * r;
        if (!(std::fabs(det) > 1e-3L * (std::fabs(p * s) + std::fabs(q * r)))) return std::nullopt;
        auto lnRatio = [&](std::size_t f, LD u, LD w) {
            return std::fabs(w * D) < std::fabs(u) / 2 ? std::log1p(w * D / u) : std::log(factor(f, y, D) / u);
        };
        const LD t = (lnRatio(fj, r, s) - lnRatio(fi, p, q)) / (-x.nu[1] * run_.k[static_cast<std::size_t>(x.k)] * det);
        if (!(t > 0) || !std::isfinite(t)) return std::numeric_limits<LD>::quiet_NaN();
        return t;
    }
    /** b^2 - 4 a c of reaction x's own rate k (c0_i + nu_i D)(c0_j + nu_j D)
     *  in D: k^2 (c0_i nu_j - c0_j nu_i)^2 (k^2 nu_i^2 with one factor),
     *  no difference of nearly equal squares. */
    LD ownDisc(const engine_test::Reaction& x, const std::array<LD, 4>& k) const {
        const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
        const LD kx = -x.nu[1] * k[static_cast<std::size_t>(x.k)];
        const LD d = x.j == 0 ? nu_[i] : run_.c0[i] * nu_[j] - run_.c0[j] * nu_[i];
        return kx * kx * d * d;
    }
    /** out += k (u_i + w_i y)(u_j + w_j y) of reaction x's factors. */
    template <class Factor>
    static void addProduct(std::array<LD, 3>& out, LD k, const engine_test::Reaction& x, Factor factor) {
        const auto i = factor(static_cast<std::size_t>(x.i));
        if (x.j == 0) {
            out[0] += k * i[0];
            out[1] += k * i[1];
            return;
        }
        const auto j = factor(static_cast<std::size_t>(x.j));
        out[0] += k * i[0] * j[0];
        out[1] += k * (i[0] * j[1] + i[1] * j[0]);
        out[2] += k * i[1] * j[1];
    }
    /** A concentration with y still to go and D come: one the reaction uses
     *  up from its value at the end, one it forms from its start. */
    LD factor(std::size_t f, LD y, LD D) const {
        if (f == limiting_) return -nu_[f] * sign_ * y;
        return nu_[f] * sign_ < 0 ? cEnd_[f] - nu_[f] * sign_ * y : run_.c0[f] + nu_[f] * D;
    }
    /** dt/du at u = ln(y / y(0)): y / |G|. A reaction one way is the product
     *  of its factors (see factor), so none is a difference of nearly equal
     *  numbers, even where another root of G lies near the start (an
     *  autocatalysis seeded with little P) or two meet (A + B => P from
     *  A0 = B0). With a back reaction, y (q1 + q2 y). */
    LD slope(LD u) const {
        const LD whole = std::fabs(end_), y = whole * std::exp(u);
        LD r;
        if (reactions_.size() == 1) {
            const LD D = sign_ * whole * -std::expm1(u);
            const engine_test::Reaction& x = reactions_.front();
            r = -x.nu[1] * run_.k[static_cast<std::size_t>(x.k)] * factor(static_cast<std::size_t>(x.i), y, D) *
                (x.j == 0 ? 1 : factor(static_cast<std::size_t>(x.j), y, D)) * sign_ / y;
        } else {
            r = sign_ * (q1_ + q2_ * y);
        }
        if (!(r > 0)) bad_ = true;
        return 1 / r;
    }
    /** Gauss-Kronrod 7-15 on [a, b] (a > b: the amount to go falls), halved
     *  where the two differ by more than the piece's share of `tol`, or by
     *  more than the rounding of the sum. */
    LD integrate(LD a, LD b, int depth, LD tol) const {
        static const LD xk[8] = {0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
                                 0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
                                 0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
                                 0.207784955007898467600689403773245L, 0.0L};
        static const LD wk[8] = {0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
                                 0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
                                 0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
                                 0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
        static const LD wg[4] = {0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
                                 0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};
        const LD mid = (a + b) / 2, half = (a - b) / 2;
        LD kron = wk[7] * slope(mid), gauss = wg[3] * slope(mid);
        for (int i = 0; i < 7; ++i) {
            const LD f = slope(mid - half * xk[i]) + slope(mid + half * xk[i]);
            kron += wk[i] * f;
            if (i % 2 == 1) gauss += wg[i / 2] * f;
        }
        kron *= half;
        gauss *= half;
        const LD miss = std::fabs(kron - gauss);
        // deep enough for the autocatalysis, whose rate falls by orders of
        // magnitude within the first P(0)/A(0) (down to 1e-14) of the way
        if (bad_ || depth > 120 || miss <= tol || miss <= 1e-17L * std::fabs(kron) || half <= 1e-17L * std::fabs(mid)) return kron;
        return integrate(a, mid, depth + 1, tol / 2) + integrate(mid, b, depth + 1, tol / 2);
    }

    Run run_;
    std::vector<engine_test::Reaction> reactions_;
    State nu_{}, cEnd_{};
    LD sign_ = 1, end_ = 0, q1_ = 0, q2_ = 0;
    LD aEnd_ = std::numeric_limits<LD>::infinity();  // A left at the equilibrium
    std::size_t limiting_ = 0;
    mutable bool bad_ = false;
};

/** A time the course reaches in closed form where its law applies, with
 *  the concentrations and slow rates there. */
class ClosedTime {
public:
    bool Applies() const { return applies_; }
    /** Where the law holds only to `slack` of t: true when t lies beyond
     *  tLimit by more than that. */
    bool Beyond(LD tLimit) const { return slack_ >= 0 && t_ * (1 - slack_) > tLimit; }
    LD Time() const { return t_; }
    const State& At() const { return c_; }
    const State& Rates() const { return r_; }
    /** The truth of a course up to tLimit by this law. */
    ConversionTruth Truth(LD tLimit) const {
        ConversionTruth truth;
        truth.t = tLimit;  // beyond the limit, with no state there: a course
        // that has come to rest is no conclusion drawn from it
        if (t_ > tLimit) {
            truth.c.fill(std::numeric_limits<LD>::quiet_NaN());
            truth.rate = truth.c;
            return truth;
        }
        truth.kind = ConversionTruth::Reached;
        truth.t = t_;
        truth.c = c_;
        truth.rate = r_;
        return truth;
    }

protected:
    LD t_ = 0;
    State c_{}, r_{};
    bool applies_ = false;
    LD slack_ = -1;
};

/** Models 13 and 14 (A + B => C <=> P, A => C <=> P) where C <=> P
 *  settles 1e12 times faster than the conversion takes: A (and B) follow
 *  their own reaction whatever C and P do (model 4's or 2's course), and C
 *  and P share what has formed, S = C0 + P0 + A0 U, at the pair's
 *  equilibrium, P lagging behind it by k2 S' / (k2 + k3)^2 as S grows. A
 *  stepped course loses itself in a pair of 1e38 per second beside 1e-5. */
class FastLaterPairTime : public ClosedTime {
public:
    FastLaterPairTime(const Run& run, LD U, LD rest) {
        const LD k1 = run.k[1], k2 = run.k[2], k3 = run.k[3], A0 = run.c0[1];
        if ((run.model != 13 && run.model != 14) || !(k1 > 0) || !(k2 >= 0 && k3 >= 0 && k2 + k3 > 0) || !(U > 0) || !(A0 > 0))
            return;
        Run first = run;
        first.model = run.model == 13 ? 4 : 2;
        first.c0 = {0, A0, run.model == 13 ? run.c0[2] : 0, 0, 0, 0};
        const SingleReactionTime single(first);
        const LD D = A0 * U, y = single.ToGo(U, rest);
        t_ = single.Time(y, D);
        const State f = single.At(y, D);
        const LD lambda = k2 + k3, S = run.c0[3] + run.c0[4] + D;
        const LD dS = k1 * f[1] * (run.model == 13 ? f[2] : 1);  // what forms C, per unit time
        if (!(t_ > 0) || !std::isfinite(t_) || !(lambda * t_ >= 1e12L) || !(S > 0) || !(dS <= 1e-9L * lambda * S)) return;
        applies_ = true;
        c_[0] = D;
        c_[1] = A0 * rest;
        c_[2] = run.model == 13 ? f[2] : 0;
        c_[3] = (k3 * S + k2 * dS / lambda) / lambda;
        c_[4] = k2 * (S - dS / lambda) / lambda;
        c_[5] = run.c0[5];
        r_[0] = dS;
        r_[1] = -dS;
        if (run.model == 13) r_[2] = -dS;
        r_[3] = k3 * dS / lambda;
        r_[4] = k2 * dS / lambda;
    }
};

/** Models 15 and 18 (A (+ B) <=> C => P) where the equilibrium is so fast
 *  beside C => P that it holds along the whole slow course: the pair at its
 *  equilibrium, C = K A (B), K = k1 / k2, after a start of negligible
 *  length, and the pool A + C drained by k3 C, integrated in closed form. A
 *  stepped course cannot follow it where the pair turns over 1e30 times its
 *  contents per unit time: the rounding of the net rate of the pair leaks
 *  into the slowly fed P. Model 15 where k3 lies below 1e-12 of the pair's
 *  relaxation rate. Model 18 where it lies below 1e-5: C lags behind the
 *  equilibrium by its rate of change over k2, C = K s l (1 - k3 / (k2
 *  sigma)) with s and l the smaller and the larger of A and B and sigma = 1
 *  + K (s + l), which moves t by (1 / k2) (the integral of ds / (sigma K s
 *  l) from the target up to the equilibrium + 1 / sigma at the target); what
 *  is left is of the order (k3 / relaxation)^2, below 1e-10 of t and C (a
 *  stepped course loses itself where such a pair, relaxing 1.6e5 times
 *  faster than C => P, turns over 1e48 per unit time). Every difference is
 *  taken from the typed digits: the smaller of A and B at the pair's equilibrium
 *  as the quadratic's root without cancellation, the larger from it and
 *  their fixed difference; the way from there to the target, that root less
 *  the target value of the same species (never c(A,0) U less the pair's
 *  extent: two amounts of 0.01 whose difference is 1e-15). */
class FastPairTime {
public:
    FastPairTime(const Run& run, LD U, LD rest) : run_(run), U_(U) {
        const State& c = run.c0;
        const LD k1 = run.k[1], k2 = run.k[2], k3 = run.k[3];
        if ((run.model != 15 && run.model != 18) || !(k1 > 0 && k2 > 0 && k3 > 0) || !(U > 0) || !(c[1] > 0)) return;
        K_ = k1 / k2;
        const LD A0 = c[1], C0 = c[3];
        At_ = A0 * rest;
        LD relax = k2 + k1;  // the pair's slowest relaxation: at the target, where A (+ B) is least
        LD start = relax;    // and on the way to its equilibrium at the start
        LD jump = 1;         // C's change there over C at the equilibrium
        if (run.model == 15) {
            sEq_ = (A0 + C0) / (1 + K_);
            lEq_ = sEq_;
            sT_ = lT_ = At_;
        } else {
            aSmaller_ = A0 <= c[2];
            // D from the feeds: beside a feed of C that splits into 1e14 of A
            // and B, their difference at the equilibrium keeps none of the
            // digits of a D of 6e-3
            D_ = std::fabs(A0 - c[2]);
            // C0 + (s0 - s) = K s (s + D), the root at or above 0
            const LD q = C0 + std::min(A0, c[2]), b = K_ * D_ + 1;
            sEq_ = 2 * q / (b + std::sqrt(b * b + 4 * K_ * q));
            lEq_ = sEq_ + D_;
            Bt_ = c[2] - A0 * U;
            sT_ = aSmaller_ ? At_ : Bt_;
            lT_ = aSmaller_ ? Bt_ : At_;
            relax = k2 + k1 * (sT_ + lT_);
            start = k2 + k1 * std::min(A0 + c[2], sEq_ + lEq_);
            const LD Ceq = K_ * sEq_ * lEq_;
            jump = std::fabs(C0 - Ceq) / Ceq;
        }
        // the pair's extent, as what the smaller has lost (A and B lose
        // alike): c(A,0) less A at the equilibrium keeps no digit of it
        // beside a feed of A of 1e29, nor s0 - sEq where the pair hardly
        // moves; from the quadratic g(s) = K s (s + D) + s - C0 - s0 at the
        // smaller feed s0 instead: g(s0) = K s0 l0 - C0, g(a) - g(b) = (a -
        // b)(1 + K (a + b + D))
        const LD s0 = std::min(A0, c[2]), l0 = std::max(A0, c[2]);
        x_ = run.model == 15 ? (K_ * A0 - C0) / (1 + K_) : (K_ * s0 * l0 - C0) / (1 + K_ * (s0 + sEq_ + D_));
        // the slow way from the equilibrium to the target; model 15's as
        // (A0 U + C0 - K A0 (1 - U)) / (1 + K) from the typed digits: the
        // difference of the two near c(A,0) keeps none of a U of 1e-12.
        // Model 18's as the smaller's fall to the target, A0 U, less the
        // pair's extent, or as sEq - sT, whichever has the smaller terms:
        // beside a pair that hardly moves, sEq and sT lie within 1e-12 of
        // s0, and their difference keeps only their rounding
        if (run.model == 15) delta_ = (A0 * U + C0 - K_ * At_) / (1 + K_);
        else delta_ = A0 * U + std::fabs(x_) < sEq_ + sT_ ? A0 * U - x_ : sEq_ - sT_;
        if (!(delta_ > 0) || !(At_ > 0) || (run.model == 18 && !(Bt_ > 0))) return;
        if (!(k3 <= (run.model == 18 ? 1e-5L : 1e-12L) * relax)) return;
        applies_ = true;
        t_ = timeTo(delta_);
        // its start must be negligible: while C moves to the pair's
        // equilibrium, relaxing at `start` at least, the pool loses k3 (C -
        // Ceq) more than at the equilibrium, k3 (C0 - Ceq) / start in all,
        // which moves t by jump / start (model 15: 300 relaxation times,
        // the time itself). Within 1e-10 of t, far below its shown digits
        // (a pair relaxing at 1.7E+12 beside a course of 3.4E-04, C split by
        // 3 % at once, moves t by 5E-11 of itself)
        if (!(jump / start <= 1e-10L * t_) || !(300 / relax <= 1e-12L * t_ || run.model == 18) || !std::isfinite(t_))
            applies_ = false;
    }
    bool Applies() const { return applies_; }
    LD Time() const { return t_; }
    /** The slow way to the target. */
    LD Way() const { return delta_; }
    /** The concentrations where A has come `way` of the slow way (slot 0:
     *  the amount of A reacted), and their slow rates. */
    State At(LD way) const { return state(way).first; }
    State RatesAt(LD way) const { return state(way).second; }
    /** How far along the slow way the course is at time t (< Time()). */
    LD WayAt(LD t) const {
        LD lo = 0, hi = delta_;
        for (int i = 0; i < 200 && hi - lo > 1e-19L * hi; ++i) {
            const LD m = lo + (hi - lo) / 2;
            (timeTo(m) < t ? lo : hi) = m;
        }
        return lo;
    }

private:
    /** The smaller and the larger of A and B `way` along the slow way (at
     *  the target from the typed digits: the difference sEq - way would
     *  keep nothing of a B nearly used up). */
    std::pair<LD, LD> pairAt(LD way) const {
        if (way == delta_) return {sT_, lT_};
        return {sEq_ - way, lEq_ - way};
    }
    LD sigma(LD s) const { return 1 + K_ * (2 * s + D_); }
    /** The integral of ds / (sigma K s (s + D)) from s up to the
     *  equilibrium, over ln s (smooth there) by 5-point Gauss-Legendre on
     *  panels of at most 1/2. */
    LD lagIntegral(LD s) const {
        static const LD x[3] = {0, 0.538469310105683091036314420700208805L, 0.906179845938663992797626878299392965L};
        static const LD w[3] = {0.568888888888888888888888888888888889L, 0.478628670499366468041291514835638193L,
                                0.236926885056189087514264040719917363L};
        const LD lo = std::log(s), hi = std::log(sEq_);
        if (!(hi > lo)) return 0;
        const int panels = static_cast<int>(std::min<LD>(4000, std::ceil(2 * (hi - lo))));
        const LD width = (hi - lo) / panels;
        auto f = [&](LD u) {
            const LD v = std::exp(u);
            return 1 / (sigma(v) * K_ * (v + D_));
        };
        LD sum = 0;
        for (int p = 0; p < panels; ++p) {
            const LD mid = lo + (p + 0.5L) * width, half = width / 2;
            LD panel = w[0] * f(mid);
            for (int i = 1; i < 3; ++i) panel += w[i] * (f(mid - half * x[i]) + f(mid + half * x[i]));
            sum += panel * half;
        }
        return sum;
    }
    /** The time to come `way` of the slow way. */
    LD timeTo(LD way) const {
        const LD k3 = run_.k[3];
        if (run_.model == 15) return (1 + K_) / (k3 * K_) * std::log1p(way / (way == delta_ ? At_ : sEq_ - way));
        const auto [s, l] = pairAt(way);
        // the integral of (1 + K (s + l)) / (k3 K s l) over the way
        const LD z = D_ * way / (s * lEq_);
        const LD first = (z == 0 ? 1 : std::log1p(z) / z) * way / (s * lEq_);
        const LD slow = first / (k3 * K_) + (std::log1p(way / s) + std::log1p(way / l)) / k3;
        // C's lag behind the equilibrium, from the start on the lagging
        // manifold that holds the same pool
        return slow + (lagIntegral(s) + 1 / sigma(s)) / run_.k[2];
    }
    std::pair<State, State> state(LD way) const {
        const State& c0 = run_.c0;
        const LD k3 = run_.k[3];
        State c{}, r{};
        const bool target = way == delta_;
        if (run_.model == 15) {
            c[1] = target ? At_ : sEq_ - way;
            c[3] = K_ * c[1];
        } else {
            const auto [s, l] = pairAt(way);
            c[1] = aSmaller_ ? s : l;
            c[2] = aSmaller_ ? l : s;
            c[3] = K_ * s * l * (1 - k3 / (run_.k[2] * sigma(s)));
        }
        c[0] = target ? run_.c0[1] * U_ : x_ + way;  // at the target A0 U from the typed digits
        c[4] = c0[4] + c[0] + (c0[3] - c[3]);
        c[5] = c0[5];
        // dA/dt on the slow course: the pool's loss k3 C shared by A and C
        const LD share = run_.model == 18 ? 1 + K_ * (c[1] + c[2]) : 1 + K_;
        r[1] = -k3 * c[3] / share;
        if (run_.model == 18) r[2] = r[1];
        r[4] = k3 * c[3];
        r[3] = -r[1] - r[4];
        r[0] = -r[1];
        return {c, r};
    }

    Run run_;
    LD U_, K_ = 0, x_ = 0, delta_ = 0, At_ = 0, Bt_ = 0, t_ = 0;
    LD sEq_ = 0, lEq_ = 0, sT_ = 0, lT_ = 0, D_ = 0;
    bool aSmaller_ = true;
    bool applies_ = false;
};

/** Model 10 (E + S <=> ES => E + P) where the binding is so fast beside
 *  ES => E + P that it holds at its equilibrium along the whole course, E S
 *  = Kd ES (Kd = k2 / k1), after a start of negligible length. E + ES = T
 *  and the substrate not yet turned over, y = S + ES, falls as dy/dt = -k3
 *  ES; with y = x + Kd x / (T - x) for ES = x, the time is the integral of
 *  (1 / x + Kd T / (x (T - x)^2)) dx / k3 in closed form: ((1 + Kd / T)
 *  ln(x0 / xt) + (Kd / T) ln(Et / Es) + Kd (1 / Es - 1 / Et)) / k3, Es the
 *  free E once bound at the start, Et = c(E,0)(1 - U). Taken for a
 *  conversion below zero (E above its feed) that the start does not pass:
 *  E falls there at once, or rises short of the target. A stepped course
 *  cannot follow a binding 1e36 times faster than its contents turn over,
 *  nor a course of 1e29 time units. S at the target takes its lag behind
 *  the equilibrium to first order.
 *  The same law with Km = (k2 + k3) / k1 in place of Kd where ES => E + P
 *  outruns the binding's own turnover (a feed of S of 1e38 turned over by
 *  k3 of 1e37): on the slow course k1 E S - (k2 + k3) x = dx/dt = -k3 x
 *  dx/dy, dx/dy = E^2 / (E^2 + Km T), so E S = x (Km - (k3 / k1) dx/dy),
 *  Km to within k3 dx/dy / (k2 + k3) of itself, which also bounds the
 *  slow rate over the relaxation k1 (E + S) + k2 + k3: taken where that
 *  stays below 1e-12 along the way. */
class FastEnzymeTime : public ClosedTime {
public:
    FastEnzymeTime(const Run& run, LD U) {
        build(run, U, false);
        if (!applies_) build(run, U, true);
    }

private:
    void build(const Run& run, LD U, bool saturated) {
        const State& c = run.c0;
        const LD E0 = c[1], k1 = run.k[1], k2 = run.k[2], k3 = run.k[3];
        if (run.model != 10 || !(k1 > 0 && k2 > 0 && k3 > 0) || !(U < 0) || !(E0 > 0)) return;
        const LD T = E0 + c[3], Kd = saturated ? (k2 + k3) / k1 : k2 / k1;
        // E at the binding's equilibrium with y0: the positive root of E^2 +
        // q E - Kd T, q = y0 - T + Kd = c(S,0) - c(E,0) + Kd, without
        // cancellation (y0 and T each hold c(ES,0), beside which S may have
        // no digits left)
        const LD q = c[2] - E0 + Kd, w = std::sqrt(q * q + 4 * Kd * T);
        const LD Es = q > 0 ? 2 * Kd * T / (q + w) : (w - q) / 2;
        c_[1] = E0 * (1 - U);
        // ES => E + P sets E free too: E first relaxes towards (k2 + k3)
        // c(ES) / (k1 c(S)), and where it meets the target on that way (k3
        // far above k2), the binding's equilibrium never holds before it
        if (c[2] > 0 && c_[1] <= (k2 + k3) * c[3] / (k1 * c[2])) return;
        c_[3] = c[3] + E0 * U;  // ES at the target, from the typed digits
        if (!(c_[3] > 0) || !(Es > 0)) return;
        const LD xt = c_[3], Et = c_[1];
        LD lag = 0;
        if (saturated) {
            // S from E S = x (Km - (k3 / k1) dx/dy) at the target
            const LD slope = Et * Et / (Et * Et + Kd * T);
            c_[2] = xt * (k2 + k3 * (1 - slope)) / (k1 * Et);
        } else {
            // S lags behind the balance Kd ES / E: the binding's net rate g =
            // k1 E S - k2 ES relaxes at lambda = k1 (E + S) + k2 towards k3
            // ES (k1 S + k2) / lambda (dg/dt from the rate laws), a lag of
            // some k3 ES / (k1 E^2) of S where E, freed as S runs out, rises
            // many times itself per unit time. S from g at that level: the
            // positive root of k1^2 E S^2 + b S + c, each term below of one
            // sign or stable
            const LD balance = Kd * c_[3] / c_[1];
            const LD E = c_[1], x = c_[3];
            const LD a = k1 * k1 * E, b = k1 * E * (k1 * E + k2) - k1 * x * (k2 + k3), cc = k2 * x * (k1 * E + k2 + k3);
            const LD d = std::sqrt(b * b + 4 * a * cc);
            c_[2] = b > 0 ? 2 * cc / (b + d) : (d - b) / (2 * a);
            // the lag's own change over a relaxation time, some lag^2 of S, left out
            lag = c_[2] / balance - 1;
        }
        // the way from the start to the target, Et - Es = x0 - xt, as c(E,0)
        // - Es from the quadratic f at c(E,0) (f(c(E,0)) = c(E,0) c(S,0) -
        // Kd c(ES,0), f(a) - f(b) = (a - b)(a + b + q)) less c(E,0) U: the
        // difference x0 - xt of two amounts near c(ES,0) keeps none of an S
        // of 1e-16 of them
        const LD way = (E0 * c[2] - Kd * c[3]) / (Es + c[2] + Kd) - E0 * U;
        if (!(way > 0)) return;
        t_ = ((1 + Kd / T) * std::log1p(way / xt) + (Kd / T) * std::log1p(way / Es) + Kd * way / (Es * Et)) / k3;
        // P gains what S and ES lost: c(S,0) - c(E,0) U - S at the target
        c_[4] = c[4] + ((c[2] - E0 * U) - c_[2]);
        c_[0] = E0 * U;
        if (saturated) {
            // dx/dy grows with E, largest at the target (E rises from Es);
            // the start lasts a few hundred relaxation times, over which y
            // falls by at most k3 T each, a time of that over k3 x at the
            // least x on the way, xt. The binding relaxes at k1 (E + S) + k2
            // + k3: E + S lies between its feed and its value once bound
            // while the binding sets in, and above the least E, Es, and the
            // least S, that at the target, on the way (a substrate of 4.7E+33
            // beside an E of 9E-36 keeps it fast)
            const LD slope = Et * Et / (Et * Et + Kd * T);
            const LD least = k1 * std::min(E0 + c[2], Es + c_[2]) + k2 + k3;
            const LD off = k3 * slope / (k2 + k3);  // of Km, and of the slow rate over the relaxation
            const bool start = 300 * T / (least * xt) <= 1e-12L * t_ && std::isfinite(t_);
            applies_ = off <= 1e-12L && start;
            // a law off by up to 1e-6 still places t on one side of a limit
            // far from it (a course of 1e12 time units beside a limit of 1e5)
            if (start && off <= 1e-6L) slack_ = 1e3L * off;
        } else {
            // the binding relaxes at k1 (E + S) + k2, least at one end of the
            // way; the slow course holds to k3 over it, and the start lasts a
            // few hundred relaxation times
            const LD least = k1 * std::min(Et + c_[2], Es + (c[2] - E0 + Es)) + k2;
            applies_ = k3 <= 1e-12L * least && 300 / least <= 1e-12L * t_ && std::isfinite(t_) && std::fabs(lag) <= 1e-5L;
        }
        const LD slope = Et / (Et + Kd + c_[2]);  // dES / dy at the target
        r_[4] = k3 * xt;
        r_[3] = -r_[4] * slope;
        r_[1] = -r_[3];
        r_[2] = -r_[4] - r_[3];
        r_[0] = -r_[1];
    }
};

/** Model 7 (A + B => C, A + C => P) where A + B => C uses B up at once
 *  beside A + C => P: B dies away at k1 A, A staying above A1 = A0 - B0
 *  less what the second reaction took meanwhile, so that it is down to
 *  1e-16 of what is left of A at the target within a start of tau = ln(B0
 *  / (1e-16 At)) / (k1 A1), and far below the least Single at the target.
 *  From there C - A holds d = C0 - A0 + 2 B0 (the second reaction takes A
 *  and C alike) and A falls as -k2 A (A + d): t = (ln(1 + d / At) - ln(1
 *  + d / A1)) / (k2 d), whose limit d -> 0 is (1 / At - 1 / A1) / k2, both
 *  as one log1p. Taken where the start moves t by no more than 1e-13 of
 *  itself: its length, and the most the second reaction takes of A in it,
 *  k2 A0 (C0 + B0) tau, over A's rate at A1. A stepped course loses itself
 *  in the first reaction's stiffness (k1 A of 1e34 per second beside a
 *  course of 1e+01 time units). */
class FirstStepDoneTime : public ClosedTime {
public:
    FirstStepDoneTime(const Run& run, LD U, LD rest) {
        const State& c = run.c0;
        const LD k1 = run.k[1], k2 = run.k[2], A0 = c[1], B0 = c[2], C0 = c[3];
        if (run.model != 7 || !(k1 > 0 && k2 > 0) || !(A0 > 0 && B0 > 0 && C0 >= 0) || !(U > 0)) return;
        const LD A1 = A0 - B0, At = A0 * rest;
        // the target lies beyond the start, and C is not used up before it
        const LD d = (C0 - A0) + 2 * B0;
        if (!(A1 > 0) || !(At < A1 * (1 - 1e-9L)) || !(At + d > 0) || !(A1 + d > 0)) return;
        const LD tau = std::max<LD>(0, std::log(B0 / (1e-16L * At))) / (k1 * A1);
        // ln((1 + d / At) / (1 + d / A1)) = ln(1 + y), y = d way / (At (A1 +
        // d)), the way A1 - At taken from the side of U that keeps its digits
        const LD way = U > 0.5L ? A1 - At : A0 * U - B0;
        const LD y = d * way / (At * (A1 + d));
        const LD lnOver = y == 0 ? 1 : std::log1p(y) / y;
        t_ = lnOver * way / (At * (A1 + d) * k2);
        const LD taken = k2 * A0 * (C0 + B0) * tau, moved = tau + taken / (k2 * A1 * (A1 + d));
        if (!(t_ > 0) || !std::isfinite(t_) || !(moved <= 1e-13L * t_)) return;
        // B at the target lies below B0 e^(-k1 At t) (A stays above At on
        // the way): taken as 0 where that is far below the least Single
        if (!(k1 * At * t_ >= std::log(B0 / 1e-50L))) return;
        applies_ = true;
        c_[0] = A0 * U;
        c_[1] = At;
        c_[2] = 0;
        c_[3] = At + d;
        // P gains what the second reaction took of A: A1 - At
        c_[4] = c[4] + way;
        c_[5] = c[5];
        r_ = Kinetics(run).Rates(c_);
    }
};

/** Whether the course keeps c(A) off the target up to tLimit, without
 *  following it (a feed of C of 1e38 splitting into 1e14 of A and B, turned
 *  over 1e34 times per unit time). A (+ B) <=> C => P (models 15, 18), U >
 *  0: C => P drains the pool A + C no faster than k3 (A + C), so that C
 *  stays above (A0 + C0) e^(-k3 tLimit) less A at the target; while that
 *  lies above the C the pair balances there (K A B, K = k1 / k2, B at the
 *  target as B0 - A0 U, since A and B react alike; model 15: K A), A at the
 *  target would rise and cannot fall through it. The enzyme (model 10), U <
 *  0: S loses no more than E0 at once and what ES => E + P turns over, at
 *  most k3 (E0 + ES0) per unit time; while S stays above (k2 + k3) ES / (k1
 *  E) with E at the target, E there would fall and cannot rise through it. */
inline bool heldOffTarget(const Run& run, LD U, LD rest, LD tLimit) {
    const LD k1 = run.k[1], k2 = run.k[2], k3 = run.k[3], A0 = run.c0[1], At = A0 * rest;
    if (!(k1 > 0 && k2 >= 0 && k3 >= 0)) return false;
    if (run.model == 10 && U < 0) {
        const LD total = A0 + run.c0[3], least = run.c0[2] - A0 - k3 * total * tLimit;
        return least > 0 && k1 * At * least * (1 - 1e-12L) > (k2 + k3) * (total - At) * (1 + 1e-12L);
    }
    if ((run.model != 15 && run.model != 18) || !(U > 0) || !(k2 > 0)) return false;
    const LD partner = run.model == 18 ? run.c0[2] - A0 * U : 1;
    const LD pool = (A0 + run.c0[3]) * std::exp(-k3 * tLimit);
    return partner > 0 && pool * (1 - 1e-12L) - At > k1 / k2 * At * partner * (1 + 1e-12L);
}

inline ConversionTruth conversionTime(const Run& run, LD U, LD rest, LD tLimit);

/** Model 10 (E + S <=> ES => E + P) fed far more substrate than the
 *  enzyme and Km = (k2 + k3) / k1 hold, U < 0, where the stepped course
 *  from the start loses itself (it keeps c(S) to 1e-11 where it does not,
 *  this way to 1e-10 of it), or where S0 exceeds S1 below by 1e12 (the
 *  steps would lose themselves after a long way): the enzyme is saturated
 *  within an instant and turns the substrate over at about k3 (E0 + ES0)
 *  until it runs out, then E is set free and meets the target within a
 *  few 1 / k3 (1E-26 after 2.5E-08 time units, below the last bit of the
 *  time). A stepped course from the start cannot follow that: the binding
 *  relaxes at k1 c(S), 1E+55 per unit time. Up to S1 = 1000 max(T, Km,
 *  k3 / k1), T = E0 + ES0, the saturated course in closed form: E + ES =
 *  T, and the substrate not yet turned over, y = S + ES, falls as dy/dt =
 *  -k3 ES, with E S between Kd ES (the binding's equilibrium, Kd = k2 /
 *  k1) and Km ES (ES at its steady state): with E S = K ES the time is the
 *  integral of dy / (k3 ES), (F(E(y0)) - F(E(y1))) / k3, F(E) = ln(T - E) +
 *  (K / T) ln((T - E) / E) + K / E. Taken where Km's and Kd's time agree
 *  to 1e-12 of it (the true one lies between), and E there stays below
 *  half the target. From there on the stepped course, on a clock of its
 *  own, started on the Km law (the binding keeps y and settles E within
 *  1 / (k1 S1), a time below 1e-3 / k3). nullopt where it does not apply. */
/** The substrate's start value over its end scale S1 (saturatedEnzymeTime). */
inline LD saturationOf(const Run& run) {
    const LD k1 = run.k[1], k2 = run.k[2], k3 = run.k[3], T = run.c0[1] + run.c0[3];
    if (!(k1 > 0)) return 0;
    return (run.c0[2] + run.c0[3]) / (1000 * std::max({T, (k2 + k3) / k1, k3 / k1}));
}
inline bool saturatedFarBeyond(const Run& run) { return run.model == 10 && saturationOf(run) > 1e12L; }

inline std::optional<ConversionTruth> saturatedEnzymeTime(const Run& run, LD U, LD tLimit) {
    const State& c = run.c0;
    const LD E0 = c[1], k1 = run.k[1], k2 = run.k[2], k3 = run.k[3];
    if (run.model != 10 || !(U < 0) || !(E0 > 0) || !(k1 > 0 && k2 >= 0 && k3 > 0)) return std::nullopt;
    const LD T = E0 + c[3], y0 = c[2] + c[3], Km = (k2 + k3) / k1, Kd = k2 / k1;
    const LD S1 = 1000 * std::max({T, Km, k3 / k1}), y1 = S1;
    if (!(y0 > 1000 * y1) || !std::isfinite(y0)) return std::nullopt;
    // E on the law E S = K ES at y: the positive root of E^2 + q E - K T,
    // q = y - T + K (> 0 here), and K / E = (q + w) / (2 T) without a
    // quotient of two small numbers
    struct OnLaw {
        LD E, KoverE;
    };
    auto onLaw = [&](LD K, LD y) {
        const LD q = y - T + K, w = std::sqrt(q * q + 4 * K * T);
        return OnLaw{2 * K * T / (q + w), (q + w) / (2 * T)};
    };
    auto time = [&](LD K) {
        const OnLaw a = onLaw(K, y0), b = onLaw(K, y1);
        // F(a) - F(b): ln((T - Ea) / (T - Eb)) (1 + K / T) + (K / T) ln(Eb / Ea) + K / Ea - K / Eb
        const LD xa = T - a.E, xb = T - b.E;
        if (K == 0) return (y0 - y1) / (k3 * T);  // E = 0 all along
        return ((1 + K / T) * std::log(xa / xb) + (K / T) * std::log(b.E / a.E) + (a.KoverE - b.KoverE)) / k3;
    };
    const LD t1 = time(Km), tKd = time(Kd);
    const LD Et = E0 * (1 - U);
    const OnLaw hand = onLaw(Km, y1);
    // the start: E0 relaxes at k1 (E0 + S0) to the law, a few hundred of
    // its times, over which y falls by no more than k3 T each
    if (!(t1 > 0) || !std::isfinite(t1) || !(std::fabs(t1 - tKd) <= 1e-12L * t1) || !(300 / (k1 * c[2]) <= 1e-12L * t1) ||
        !(hand.E < Et / 2))
        return std::nullopt;
    ConversionTruth truth;
    if (t1 > tLimit) {
        truth.t = tLimit;
        truth.c.fill(std::numeric_limits<LD>::quiet_NaN());
        truth.rate = truth.c;
        return truth;
    }
    Run late = run;
    late.c0[1] = hand.E;
    late.c0[3] = T - hand.E;
    late.c0[2] = y1 - late.c0[3];
    late.c0[4] = c[4] + (y0 - y1);  // P gains what y lost
    // the target as late's conversion: E from hand.E up to Et
    const LD lateRest = Et / hand.E, lateU = -(Et - hand.E) / hand.E;
    truth = conversionTime(late, lateU, lateRest, tLimit - t1);
    truth.t += t1;
    if (truth.kind == ConversionTruth::Reached) truth.c[0] = E0 * U;
    return truth;
}

/** conversionTime by the closed forms and the stepped course alone. */
inline ConversionTruth steppedConversionTime(const Run& run, LD U, LD rest, LD tLimit) {
    ConversionTruth truth;
    const LD A0 = run.c0[1], target = A0 * rest;
    const Kinetics kin(run);
    auto finish = [&](LD t, const State& c) {
        truth.kind = ConversionTruth::Reached;
        truth.t = t;
        truth.c = c;
        // at the conversion A0 U has reacted, by definition: the integrated
        // amount may carry the rounding of a swing far below zero before
        truth.c[0] = A0 * U;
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
        if (!(t <= tLimit)) {
            truth.t = tLimit;
            truth.c = stateAt(run, tLimit);
            truth.rate = kin.Rates(truth.c);
            return truth;
        }
        State c = run.c0;
        c[1] = target;
        c[4] = run.c0[4] + A0 * U;
        c[0] = A0 * U;
        return finish(t, c);
    }
    if (SingleReactionTime::Applies(run.model)) {
        const SingleReactionTime single(run);
        const LD y = single.ToGo(U, rest);
        const LD t = y > 0 ? single.Time(y, A0 * U) : std::numeric_limits<LD>::quiet_NaN();
        if (t <= tLimit) {
            State c = single.At(y, A0 * U);
            c[1] = target;
            return finish(t, c);
        }
        truth.t = tLimit;  // beyond the limit (the quadrature's own failure counts as not reached)
        return truth;
    }
    if (const FastPairTime pair(run, U, rest); pair.Applies()) {
        const LD way = pair.Time() <= tLimit ? pair.Way() : pair.WayAt(tLimit);
        truth.kind = pair.Time() <= tLimit ? ConversionTruth::Reached : ConversionTruth::NotBy;
        truth.t = std::min(pair.Time(), tLimit);
        truth.c = pair.At(way);
        truth.rate = pair.RatesAt(way);
        return truth;
    }
    if (const FastLaterPairTime pair(run, U, rest); pair.Applies()) return pair.Truth(tLimit);
    if (const FastEnzymeTime enzyme(run, U); enzyme.Applies() || enzyme.Beyond(tLimit)) return enzyme.Truth(tLimit);
    if (const FirstStepDoneTime first(run, U, rest); first.Applies()) return first.Truth(tLimit);
    if (heldOffTarget(run, U, rest, tLimit)) {
        // not by tLimit, at a state the bound leaves unknown (no sign that
        // the course has settled)
        truth.t = tLimit;
        truth.c.fill(std::numeric_limits<LD>::quiet_NaN());
        truth.rate.fill(std::numeric_limits<LD>::quiet_NaN());
        return truth;
    }
    StiffCourse course(run, 1e-13L, A0 * U);
    const State start = course.Now();
    const bool startSide = bestDistance(run, U, rest, start).Value(start) > 0;
    auto sideAt = [&](const State& c) { return bestDistance(run, U, rest, c, true, course.Swing()).Value(c) > 0; };
    State before = start;
    State rateBefore = kin.Rates(start);
    while (course.Time() < tLimit) {
        course.Step(tLimit);
        if (course.Lost()) {
            truth.kind = ConversionTruth::Lost;
            return truth;
        }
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
            // the first crossing inside [lo, hi]: regula falsi with the
            // Illinois halving, bisection where c(A) turned inside
            const Distance d = bestDistance(run, U, rest, course.Back(hi), true, course.Swing());
            // the crossing between the states at(lo) and at(hi); true where
            // it is met exactly (at m, in `exact`)
            State exact{};
            auto hunt = [&](auto at, LD& lo, LD& hi) {
                LD flo = d.Value(at(lo)), fhi = d.Value(at(hi));
                int side = 0;
                for (int i = 0; i < 200 && hi - lo > 1e-17L * hi; ++i) {
                    const bool secant = (flo > 0) != (fhi > 0) && i % 4 != 3;
                    LD m = secant ? lo + (hi - lo) * flo / (flo - fhi) : lo + (hi - lo) / 2;
                    if (!(m > lo && m < hi)) m = lo + (hi - lo) / 2;
                    const State c = at(m);
                    const LD fm = d.Value(c);
                    if (fm == 0) {
                        exact = c;
                        hi = m;
                        return true;
                    }
                    if (sideAt(c) != startSide) {
                        hi = m;
                        fhi = fm;
                        if (side == 1) flo /= 2;
                        side = 1;
                    } else {
                        lo = m;
                        flo = fm;
                        if (side == -1) fhi /= 2;
                        side = -1;
                    }
                }
                return false;
            };
            if (hunt([&](LD t) { return course.Back(t); }, lo, hi)) return finish(hi, exact);
            // at the target within 1e-9 of the distance's terms, far below
            // the digits judged
            auto there = [&](const State& c) { return std::fabs(d.Value(c)) <= 1e-9L * d.Scale(c); };
            const State end = course.Back(hi);
            if (there(end)) return finish(hi, end);
            // where c(A) moves faster than the time's last digit can follow
            // (the enzyme freed at 4E+13 per second at t = 44307: 0.2 of E
            // per unit of that digit), on in the time from the bracket's
            // start, whose digits go on
            const State base = course.Back(lo);
            LD from = 0, to = hi - lo;
            auto ahead = [&](LD tau) { return tau == 0 ? base : course.Ahead(base, tau); };
            const bool met = hunt(ahead, from, to);
            const State c = met ? exact : ahead(to);
            if (!there(c)) {
                truth.kind = ConversionTruth::Lost;  // not even so
                return truth;
            }
            return finish(lo + to, c);
        }
        before = now;
        rateBefore = rateNow;
    }
    truth.t = course.Time();
    truth.c = course.Now();
    truth.rate = kin.Rates(truth.c);
    return truth;
}

/** The first time (up to tLimit) at which c(A) reaches c(A,0)(1 - U), with
 *  the concentrations and rates there; `rest` is 1 - U exactly. Where the
 *  stepped course loses itself in an enzyme saturated far beyond what it
 *  holds, the saturated course in closed form and the steps from where S
 *  runs out. */
inline ConversionTruth conversionTime(const Run& run, LD U, LD rest, LD tLimit) {
    // saturated 1e12 times beyond the end's scale, the steps would lose
    // themselves after a long way: not tried
    if (saturatedFarBeyond(run))
        if (const auto saturated = saturatedEnzymeTime(run, U, tLimit)) return *saturated;
    const ConversionTruth truth = steppedConversionTime(run, U, rest, tLimit);
    if (truth.kind == ConversionTruth::Lost)
        if (const auto saturated = saturatedEnzymeTime(run, U, tLimit)) return *saturated;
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
    while (course.Time() < t && !course.Lost()) course.Step(t);
    return course.Now();
}

} // namespace reactor_test
