#pragma once
// Independent reference for courses with stiff constants (rate constants up
// to 1e12 beside others of 1e-12), for every model of mass-action reactions:
// the implicit Euler method, each step solved by Newton's method to the
// last digits of long double, extrapolated to step zero (Richardson) over
// ten columns, with the step chosen by the error of the extrapolation.
// It is built from the tests' own statement of the reactions
// (reaction_schemes.h) and nothing of the engine.
//
// Two things keep the digits of a slow motion beside a fast equilibrium:
// - a reaction and its reverse are taken as one net rate, so that the
//   rounding of the two large terms stays along that reaction, which the
//   fast equilibrium damps;
// - a species whose row of stoichiometric coefficients is the sum of
//   others' rows and whose feed is no less than theirs (B of model 7 fed
//   with B0 >= A0: B = A + P + B0 - A0) is that sum at every point, not an
//   unknown of its own: the difference, far below the early concentrations
//   (P of 4E-27 beside an A of 505 that falls to 5E-24), is then no
//   leftover of their roundings;
// - the Newton systems I - h J are solved without subtracting large
//   numbers: species whose rows of stoichiometric coefficients are equal
//   (or opposite) change by the same (opposite) amount and are one unknown;
//   where the Jacobian of the unknowns then has no negative entry off its
//   diagonal and a positive vector w sums every reaction to zero, the
//   elimination takes each pivot as the sum of the magnitudes below it
//   (Grassmann, Taksar and Heyman); elsewhere with partial pivoting;
// - of species that change by the same amount (A and B of A + B <=> C),
//   the one fed least is stepped and the others are it plus the surplus of
//   their feeds, a sum of terms none of them negative: their difference
//   then survives their rising far above it (A fed at 1.7E-04 beside B at
//   1.6E-11, both lifted to 1.8E+19 by C fed at 3.4E+38 and back, ends at
//   A0 - B0 once B has run out).
// Model 20 (an order that is not an integer) is not for this reference.
//
// In long double (ImplicitCourse) the rounding of the early, large
// concentrations stays in what the reactions conserve at about 1e-19 of
// them; where species run out together (model 7 fed with A = 2 B + C
// exactly, say) and fall to 1e-12 of the feeds, that is 1e-7 of them.
// QuadImplicitCourse computes the same in quadruple precision for those.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "reaction_schemes.h"

namespace engine_test {

template <typename Real>
class BasicImplicitCourse {
public:
    /** `sums` false: every species is an unknown of its own, also one that
     *  could be kept as the sum of others (a second opinion where that sum
     *  loses the species' own small change: B of model 7 barely touched
     *  while A and P swap their feed). */
    BasicImplicitCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0, bool sums = true) {
        for (std::size_t s = 1; s <= 5; ++s) y_[s] = feed_[s] = c0[s];
        newton_ = newtonTolerance();
        const std::vector<Reaction> all = reactionsOf(model);
        std::vector<bool> used(all.size());
        for (std::size_t r = 0; r < all.size(); ++r) {
            if (used[r]) continue;
            Net net{all[r], {}, false, Real(k[static_cast<std::size_t>(all[r].k)]), 0};
            for (std::size_t q = r + 1; q < all.size(); ++q) {
                bool opposite = true;
                for (std::size_t s = 1; s <= 5; ++s) opposite = opposite && all[q].nu[s] == -all[r].nu[s];
                if (opposite && !used[q]) {
                    net.back = all[q];
                    net.reversible = true;
                    net.kBack = k[static_cast<std::size_t>(all[q].k)];
                    used[q] = true;
                    break;
                }
            }
            nets_.push_back(net);
        }
        if (sums) findSum(c0);
        // the unknowns: one per group of species with equal or opposite rows
        for (std::size_t s = 1; s <= 5; ++s) {
            if (!takesPart(s) || s == sum_) continue;
            int group = -1, sign = 1;
            for (std::size_t g = 0; g < reps_.size() && group < 0; ++g)
                for (int sg : {1, -1}) {
                    bool same = true;
                    for (const Net& n : nets_) same = same && n.fwd.nu[s] == sg * n.fwd.nu[reps_[g]];
                    if (same) {
                        group = static_cast<int>(g);
                        sign = sg;
                        break;
                    }
                }
            if (group < 0) {
                group = static_cast<int>(reps_.size());
                reps_.push_back(s);
            }
            member_[s] = group;
            sign_[s] = sign;
        }
        n_ = static_cast<int>(reps_.size());
        findTies();
        findWeights();
        // the first step within the fastest rate per concentration: a step
        // far beyond a growing mode (an autocatalysis at k c(A) of 1e26)
        // drives its species below zero in every column, where it would be
        // held at zero and the course lost without any column telling
        long double fed = 0, fastest = 0;
        for (std::size_t s = 1; s <= 5; ++s) fed += std::fabs(static_cast<long double>(c0[s]));
        for (const Reaction& x : all) {
            const long double kx = k[static_cast<std::size_t>(x.k)];
            fastest = std::max(fastest, x.j == 0 ? kx : kx * 2 * fed);
        }
        if (fastest > 0 && 1e-3L / fastest < 1e-20L) h_ = Real(1e-3L / fastest);
    }

    /** The state at time t (not before the last time asked for). */
    LongSpecies At(long double time) {
        const Real t = time;
        while (t_ < t && !GaveUp()) {
            const Real rest = t - t_;
            const bool toEnd = h_ >= rest;
            const Real h = toEnd ? rest : h_;
            State next{}, moved{};
            long double err = 0;
            const bool settled = step(h, next, moved, err);
            if (settled && err <= 1) {
                for (std::size_t s = 1; s <= 5; ++s) {
                    change_[s] += moved[s];
                    travel_[s] += mag(moved[s]);
                }
                y_ = next;
                t_ = toEnd ? t : t_ + h;
                if (!toEnd || err > 0) h_ = h * Real(std::clamp(0.9L * std::pow(err, -1.0L / kColumns), 0.2L, 4.0L));
            } else {
                if (!settled) ++unsettled_;
                h_ = h * Real(err > 1 ? std::clamp(0.9L * std::pow(err, -1.0L / kColumns), 0.05L, 0.5L) : 0.25L);
            }
        }
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = static_cast<long double>(y_[s]);
        return c;
    }

    /** c(t) - c(0) of the last time asked for: the sum of the steps'
     *  increments, each carried as its own quantity (never the difference
     *  of two states), so that a change far below a concentration (P formed
     *  at 1e-29 beside a feed of 8 of it) keeps its digits. A species that
     *  rose far above both its feed and where it ends, and fell back, keeps
     *  in that sum the steps' errors at its peak (A fed at 3E-10 lifted to
     *  1E+23 by C at 3E+37 and back to 5E-06 lost its feed in it): its
     *  change is then the difference of the two states. */
    LongSpecies Change() const {
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) {
            const bool returned = travel_[s] > Real(1e3L) * (mag(y_[s]) + mag(feed_[s]));
            c[s] = static_cast<long double>(returned ? y_[s] - feed_[s] : change_[s]);
        }
        return c;
    }

    /** Steps taken so far (a measure of the reference's own work). */
    long Steps() const { return steps_; }

    /** Stop At() once Newton's iteration has failed to settle in `most`
     *  steps: there the rounding of the fast reactions' large terms, mixed
     *  into the slow directions by the elimination, lies above Newton's
     *  bound at every step long enough to follow the slow course (an
     *  enzyme fed at 1e20 beside its substrate at 1e-9), and the steps stay
     *  short for ever. Quadruple precision then has the digits. */
    void GiveUpAfter(long most) { mostUnsettled_ = most; }
    bool GaveUp() const { return mostUnsettled_ >= 0 && unsettled_ > mostUnsettled_; }

private:
    static constexpr int kColumns = 10;
    static constexpr std::array<int, kColumns> kSeq{1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    using State = std::array<Real, 6>;
    static constexpr long double kTolerance = 1e-13L;
    static constexpr long double kFloor = 1e-72L;
    /** Eight units of the last place of Real: where Newton stops (its
     *  leftover, magnified by the extrapolation, stays well below the
     *  tolerance, which it would otherwise keep the steps from growing past). */
    static Real newtonTolerance() {
        Real e = 1;
        while (Real(1) + e / 2 != Real(1)) e /= 2;
        return 8 * e;
    }
    static Real mag(Real v) { return v < 0 ? -v : v; }

    bool takesPart(std::size_t s) const {
        for (const Net& n : nets_)
            if (n.fwd.nu[s] != 0) return true;
        return false;
    }
    /** The species (if any) whose row is the sum of two or more others'
     *  rows, fed at least with their feeds together: it is kept as
     *  that sum plus the surplus of its feed, a sum of terms none of them
     *  negative. Not one that moves with another (equal or opposite rows:
     *  E of the enzyme beside ES), whose group keeps that pair exact. */
    void findSum(const std::array<double, 6>& c0) {
        auto paired = [&](std::size_t s) {
            for (std::size_t o = 1; o <= 5; ++o) {
                if (o == s || !takesPart(o)) continue;
                bool same = true, opposite = true;
                for (const Net& n : nets_) {
                    same = same && n.fwd.nu[o] == n.fwd.nu[s];
                    opposite = opposite && n.fwd.nu[o] == -n.fwd.nu[s];
                }
                if (same || opposite) return true;
            }
            return false;
        };
        for (std::size_t s = 1; s <= 5 && !sum_; ++s) {
            if (!takesPart(s) || !(c0[s] >= 0) || paired(s)) continue;
            for (int mask = 0; mask < 32 && !sum_; ++mask) {
                std::vector<std::size_t> parts;
                for (std::size_t m = 1; m <= 5; ++m)
                    if (mask >> (m - 1) & 1) parts.push_back(m);
                if (parts.size() < 2 || mask >> (s - 1) & 1) continue;
                bool rows = true;
                Real surplus = c0[s];
                for (std::size_t m : parts) {
                    rows = rows && takesPart(m);
                    surplus -= c0[m];
                }
                for (const Net& n : nets_) {
                    int total = 0;
                    for (std::size_t m : parts) total += n.fwd.nu[m];
                    rows = rows && total == n.fwd.nu[s];
                }
                if (rows && surplus >= 0) {
                    sum_ = s;
                    parts_ = parts;
                    surplus_ = surplus;
                }
            }
        }
    }
    /** The summed species of c (and of its increment inc) from its parts. */
    void resum(State& c) const {
        if (!sum_) return;
        Real v = surplus_;
        for (std::size_t m : parts_) v += c[m];
        c[sum_] = v;
    }
    void resumIncrement(State& inc) const {
        if (!sum_) return;
        Real v = 0;
        for (std::size_t m : parts_) v += inc[m];
        inc[sum_] = v;
    }
    /** Within each group, of the members moving alike (sign +1 against
     *  the representative) the one fed least, and each other's surplus. */
    void findTies() {
        for (std::size_t s = 1; s <= 5; ++s) {
            if (member_[s] < 0 || !(feed_[s] >= 0)) continue;
            for (std::size_t o = 1; o <= 5; ++o) {
                if (o == s || member_[o] != member_[s] || sign_[o] != sign_[s] || !(feed_[o] >= 0)) continue;
                if (feed_[o] < feed_[s] || (feed_[o] == feed_[s] && o < s)) {
                    if (!tie_[s] || feed_[o] < feed_[tie_[s]]) tie_[s] = o;
                }
            }
            if (tie_[s]) surplusOf_[s] = feed_[s] - feed_[tie_[s]];
        }
    }
    /** The members tied to another: that one plus their surplus. */
    void retie(State& c) const {
        for (std::size_t s = 1; s <= 5; ++s)
            if (tie_[s]) c[s] = c[tie_[s]] + surplusOf_[s];
    }
    static bool finite(Real v) { return v == v && mag(v) < Real(1e300L); }

    struct Net {
        Reaction fwd, back;
        bool reversible = false;
        Real k = 0, kBack = 0;
    };
    using Matrix = std::array<std::array<Real, 6>, 6>;
    /** A sign per unknown and weights with which the reactions conserve their sum. */
    struct Orientation {
        std::array<Real, 6> d{}, w{};
    };

    static Real rateOf(const Reaction& x, Real k, const State& c) {
        if (x.i == 0) return k;
        const Real ci = c[static_cast<std::size_t>(x.i)];
        return x.j == 0 ? k * ci : k * ci * c[static_cast<std::size_t>(x.j)];
    }
    /** d rate / d c(s) of one reaction. */
    static Real slopeOf(const Reaction& x, Real k, const State& c, std::size_t s) {
        const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
        if (x.i == 0) return 0;
        if (x.j == 0) return i == s ? k : 0;
        Real d = 0;
        if (i == s) d += k * c[j];
        if (j == s) d += k * c[i];
        return d;
    }

    void rates(const State& c, State& f) const {
        f = {};
        for (std::size_t s = 1; s <= 5; ++s) {
            if (member_[s] < 0) continue;
            const std::size_t rep = reps_[static_cast<std::size_t>(member_[s])];
            if (rep != s) continue;
            for (const Net& n : nets_) {
                if (n.fwd.nu[s] == 0) continue;
                Real net = rateOf(n.fwd, n.k, c);
                if (n.reversible) net -= rateOf(n.back, n.kBack, c);
                f[s] += n.fwd.nu[s] * net;
            }
        }
        // members of a group move with their representative, to the bit
        for (std::size_t s = 1; s <= 5; ++s)
            if (member_[s] >= 0) f[s] = sign_[s] * f[reps_[static_cast<std::size_t>(member_[s])]];
        resumIncrement(f);
    }

    /** The Jacobian of the unknowns: d f(rep a) / d unknown b. */
    void jacobian(const State& c, Matrix& J) const {
        J = {};
        for (int a = 0; a < n_; ++a)
            for (const Net& n : nets_) {
                const std::size_t ra = reps_[static_cast<std::size_t>(a)];
                if (n.fwd.nu[ra] == 0) continue;
                for (std::size_t s = 1; s <= 5; ++s) {
                    if (member_[s] < 0) continue;
                    Real d = slopeOf(n.fwd, n.k, c, s);
                    if (n.reversible) d -= slopeOf(n.back, n.kBack, c, s);
                    J[static_cast<std::size_t>(a)][static_cast<std::size_t>(member_[s])] += n.fwd.nu[ra] * d * sign_[s];
                }
                if (sum_) {  // the summed species moves with each of its parts
                    Real d = slopeOf(n.fwd, n.k, c, sum_);
                    if (n.reversible) d -= slopeOf(n.back, n.kBack, c, sum_);
                    for (std::size_t m : parts_)
                        J[static_cast<std::size_t>(a)][static_cast<std::size_t>(member_[m])] += n.fwd.nu[ra] * d * sign_[m];
                }
            }
    }

    /** For each orientation of the unknowns (a sign per unknown), positive
     *  integer weights (1..4) with which every net reaction conserves their
     *  sum, where there are such. */
    void findWeights() {
        for (int flips = 0; flips < (1 << n_); ++flips) {
            Orientation o;
            for (int a = 0; a < n_; ++a) o.d[static_cast<std::size_t>(a)] = (flips >> a) & 1 ? -1 : 1;
            const int combos = static_cast<int>(std::pow(4, n_));
            for (int code = 0; code < combos; ++code) {
                int c = code;
                for (int a = 0; a < n_; ++a) {
                    o.w[static_cast<std::size_t>(a)] = 1 + c % 4;
                    c /= 4;
                }
                bool all = true;
                for (const Net& n : nets_) {
                    Real sum = 0;
                    for (int a = 0; a < n_; ++a) {
                        const auto ua = static_cast<std::size_t>(a);
                        sum += o.w[ua] * o.d[ua] * n.fwd.nu[reps_[ua]];
                    }
                    all = all && sum == 0;
                }
                if (all) {
                    orientations_.push_back(o);
                    break;
                }
            }
        }
    }

    /** I - h J over the unknowns, factored. */
    struct Factored {
        const Orientation* balanced = nullptr;  // the pivots as sums, or partial pivoting
        Matrix l{}, u{};
        std::array<Real, 6> d{};
        std::array<std::size_t, 6> perm{0, 1, 2, 3, 4, 5};
    };

    Factored factor(const Matrix& J, Real h) const {
        const auto N = static_cast<std::size_t>(n_);
        Factored F;
        for (const Orientation& r : orientations_) {
            // D J D with no negative entry off the diagonal
            bool metzler = true;
            for (std::size_t i = 0; i < N; ++i)
                for (std::size_t j = 0; j < N; ++j)
                    if (i != j && r.d[i] * r.d[j] * J[i][j] < 0) metzler = false;
            if (metzler) {
                F.balanced = &r;
                break;
            }
        }
        Matrix& o = F.u;
        if (const Orientation* r = F.balanced) {
            // with v = W D x and the rows scaled by W D, every column sums to 1
            std::array<Real, 6> e{};
            for (std::size_t i = 0; i < N; ++i) {
                e[i] = 1;
                for (std::size_t j = 0; j < N; ++j)
                    if (i != j) o[i][j] = -h * r->w[i] * r->d[i] * r->d[j] * J[i][j] / r->w[j];
            }
            for (std::size_t k = 0; k < N; ++k) {
                F.d[k] = e[k];
                for (std::size_t i = k + 1; i < N; ++i) F.d[k] -= o[i][k];
                for (std::size_t i = k + 1; i < N; ++i) F.l[i][k] = o[i][k] / F.d[k];
                for (std::size_t j = k + 1; j < N; ++j) {
                    e[j] -= e[k] * o[k][j] / F.d[k];
                    for (std::size_t i = k + 1; i < N; ++i)
                        if (i != j) o[i][j] -= F.l[i][k] * o[k][j];
                }
            }
            return F;
        }
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = 0; j < N; ++j) o[i][j] = (i == j ? 1 : 0) - h * J[i][j];
        for (std::size_t k = 0; k < N; ++k) {
            std::size_t p = k;
            for (std::size_t i = k + 1; i < N; ++i)
                if (mag(o[i][k]) > mag(o[p][k])) p = i;
            std::swap(o[k], o[p]);
            std::swap(F.l[k], F.l[p]);
            std::swap(F.perm[k], F.perm[p]);
            F.d[k] = o[k][k];
            for (std::size_t i = k + 1; i < N; ++i) {
                F.l[i][k] = o[i][k] / o[k][k];
                for (std::size_t j = k; j < N; ++j) o[i][j] -= F.l[i][k] * o[k][j];
            }
        }
        return F;
    }

    /** Solves (I - h J) x = b over the unknowns (b overwritten by x). */
    void solve(const Factored& F, std::array<Real, 6>& b) const {
        const auto N = static_cast<std::size_t>(n_);
        std::array<Real, 6> x{};
        for (std::size_t i = 0; i < N; ++i)
            x[i] = F.balanced ? F.balanced->w[i] * F.balanced->d[i] * b[i] : b[F.perm[i]];
        for (std::size_t i = 1; i < N; ++i)
            for (std::size_t k = 0; k < i; ++k) x[i] -= F.l[i][k] * x[k];
        for (std::size_t k = N; k-- > 0;) {
            for (std::size_t j = k + 1; j < N; ++j) x[k] -= F.u[k][j] * x[j];
            x[k] /= F.d[k];
        }
        for (std::size_t i = 0; i < N; ++i)
            b[i] = F.balanced ? x[i] / (F.balanced->w[i] * F.balanced->d[i]) : x[i];
    }

    /** One implicit Euler step of length h from y: its increment d (the
     *  new state is y + d), by Newton's method with the Jacobian of the
     *  extrapolated step's start (F its I - h J); false when it does not
     *  converge. The increment is the unknown, so that it keeps its own
     *  digits however far below y it lies. */
    bool implicitEuler(const State& y, Real h, const Factored& start, State& inc) const {
        inc = {};
        State z = y, f{};
        Factored current;
        Matrix J{};
        for (int it = 0; it < 60; ++it) {
            rates(z, f);
            // where the pivots are differences (partial pivoting), the
            // Jacobian of the step's start may lie far from that of its end:
            // Newton's method in full, with the Jacobian where it stands
            if (!start.balanced && it > 0) {
                jacobian(z, J);
                current = factor(J, h);
            }
            const Factored& F = start.balanced || it == 0 ? start : current;
            // a group's increment so far, read off its smallest member (one
            // held at zero may have moved less than the others)
            std::array<Real, 6> r{}, least{};
            for (std::size_t s = 1; s <= 5; ++s) {
                if (member_[s] < 0) continue;
                const auto a = static_cast<std::size_t>(member_[s]);
                if (reps_[a] == s || mag(z[s]) < least[a]) {
                    least[a] = mag(z[s]);
                    r[a] = -(sign_[s] * inc[s] - h * f[reps_[a]]);
                }
            }
            solve(F, r);
            // no concentration below zero: a shorter Newton step
            Real lambda = 1;
            for (std::size_t s = 1; s <= 5; ++s) {
                if (member_[s] < 0) continue;
                const Real d = sign_[s] * r[static_cast<std::size_t>(member_[s])];
                // (a species at its floor is held at zero below, not by the step)
                if (z[s] > Real(kFloor) && z[s] + lambda * d < 0) lambda = std::min(lambda, Real(0.9L) * z[s] / -d);
            }
            bool converged = true;
            for (std::size_t s = 1; s <= 5; ++s) {
                if (member_[s] < 0) continue;
                Real d = lambda * sign_[s] * r[static_cast<std::size_t>(member_[s])];
                if (z[s] + d < 0) d = -z[s];
                inc[s] += d;
                z[s] = y[s] + inc[s];
                if (z[s] < 0) {  // held at zero
                    inc[s] = -y[s];
                    z[s] = 0;
                }
                converged = converged && mag(d) <= newton_ * mag(z[s]) + Real(kFloor);
            }
            resumIncrement(inc);
            resum(z);
            retie(z);
            if (!finite(z[1] + z[2] + z[3] + z[4] + z[5])) return false;
            if (converged && lambda == 1) return true;
        }
        return false;
    }

    /** The extrapolated step of length h: the new state, its increment
     *  over the step and err, its error estimate relative to the tolerance. */
    bool step(Real h, State& out, State& moved, long double& err) {
        ++steps_;
        // the columns extrapolate the increment over the step, not the state
        std::array<State, kColumns> row{}, previous{};
        Matrix J{};
        jacobian(y_, J);
        for (int j = 0; j < kColumns; ++j) {
            const int n = kSeq[static_cast<std::size_t>(j)];
            const Factored F = factor(J, h / n);
            State z = y_, total{};
            for (int s = 0; s < n; ++s) {
                State inc{};
                if (!implicitEuler(z, h / n, F, inc)) {
                    err = 2;
                    return false;
                }
                for (std::size_t x = 1; x <= 5; ++x) {
                    total[x] += inc[x];
                    z[x] += inc[x];
                }
                resum(z);
                retie(z);
            }
            row[0] = total;
            for (int l = 1; l <= j; ++l) {
                const Real ratio = Real(n) / Real(kSeq[static_cast<std::size_t>(j - l)]) - 1;
                for (std::size_t s = 1; s <= 5; ++s)
                    row[static_cast<std::size_t>(l)][s] = row[static_cast<std::size_t>(l - 1)][s] +
                        (row[static_cast<std::size_t>(l - 1)][s] - previous[static_cast<std::size_t>(l - 1)][s]) / ratio;
            }
            previous = row;
        }
        err = 0;
        for (std::size_t s = 1; s <= 5; ++s) {
            // each species by its own size; one that collapses by more than
            // 1e8 within the step (a fast reaction's damped start, whose
            // columns extrapolate no smooth course) by 1e-8 of its start
            const Real d = row[kColumns - 1][s], v = y_[s] + d, e = mag(d - row[kColumns - 2][s]);
            const Real size = std::max(mag(v), Real(1e-8L) * mag(y_[s]));
            err = std::max(err, static_cast<long double>(e / (Real(kTolerance) * size + Real(kFloor))));
            out[s] = v < 0 ? Real(0) : v;
            moved[s] = v < 0 ? -y_[s] : d;
        }
        resum(out);
        retie(out);
        resumIncrement(moved);
        return std::isfinite(err);
    }

    std::vector<Net> nets_;
    std::size_t sum_ = 0;  // the summed species, 0: none
    std::vector<std::size_t> parts_;
    Real surplus_ = 0;
    std::vector<std::size_t> reps_;
    std::array<int, 6> member_{-1, -1, -1, -1, -1, -1};
    std::array<int, 6> sign_{};
    std::array<std::size_t, 6> tie_{};  // the member each is tied to, 0: none
    State surplusOf_{};
    std::vector<Orientation> orientations_;
    int n_ = 0;
    State y_{}, change_{};
    State feed_{}, travel_{};  // the feed, and the sum of the magnitudes of the steps' increments
    Real t_ = 0, h_ = 1e-20L, newton_ = 0;
    long steps_ = 0;
    long unsettled_ = 0, mostUnsettled_ = -1;  // steps whose Newton iteration did not settle, and the most allowed
};

using ImplicitCourse = BasicImplicitCourse<long double>;
using QuadImplicitCourse = BasicImplicitCourse<__float128>;

} // namespace engine_test
