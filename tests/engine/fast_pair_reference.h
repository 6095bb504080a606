#pragma once
// Reference for A <=> C => P (model 15), A + B <=> C => P (model 18) and
// E + S <=> ES => E + P (model 10) where the pair is so fast beside C => P
// that it holds its equilibrium along the whole course: C = K A (B),
// K = k1 / k2, reached from the feed within a negligible start, and the
// pool A + C drained by k3 C (model 10: the substrate's pool S + ES, while
// the enzyme's E + ES stays as fed). A stepped
// reference cannot follow such a pair (turning over 1e30 times its contents
// per unit time, its net rate is the rounding of its terms, and that
// rounding would decide every step); the reduced course has no fast part.
// Its error is of the order of k3 over the pair's relaxation rate, and of
// the relaxation time over the time asked for; Applies() keeps both below
// 1e-11.
//
// What has reacted keeps its own digits: the pair's extent on the way to
// its equilibrium from the quadratic's small root, the slow way after it
// from the logarithm of the smaller partner (model 10: of the substrate's
// pool), integrated from zero, and P's gain as its own integral (model 10:
// and the complex's change along the way).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "reaction_schemes.h"

namespace engine_test {

class FastPairCourse {
public:
    FastPairCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0)
        : model_(model), k3_(k[3]) {
        for (std::size_t s = 1; s <= 5; ++s) c0_[s] = c0[s];
        const long double k1 = k[1], k2 = k[2];
        if ((model != 10 && model != 15 && model != 18) || !(k1 > 0 && k2 > 0 && k3_ > 0)) return;
        K_ = k1 / k2;
        const long double A0 = c0_[1], C0 = c0_[3];
        if (model == 10) {
            // the pair's extent from the feed as model 18's; then the
            // substrate's pool S + ES drains while the enzyme's stays
            const long double S0 = c0_[2], q = K_ * A0 * S0 - C0, b = K_ * (A0 + S0) + 1;
            x_ = 2 * q / (b + std::sqrt(b * b - 4 * K_ * q));
            enzyme_ = A0 + C0;
            pool_ = S0 + C0;
            relax_ = k2;  // k2 + k1 (E + S), whatever E and S become
            settled_ = partners(0, 0)[2];
            start_ = std::fabs(C0 - settled_);
            ok_ = enzyme_ > 0 && pool_ > 0 && std::isfinite(x_) && std::isfinite(settled_) && std::isfinite(K_ * enzyme_ * pool_);
            return;
        }
        if (model == 15) {
            x_ = (K_ * A0 - C0) / (1 + K_);
            sEq_ = (A0 + C0) / (1 + K_);
            relax_ = k1 + k2;
        } else {
            const long double B0 = c0_[2];
            // C0 + x = K (A0 - x)(B0 - x): the root that keeps A and B at or above 0
            const long double q = K_ * A0 * B0 - C0, b = K_ * (A0 + B0) + 1;
            x_ = 2 * q / (b + std::sqrt(b * b - 4 * K_ * q));
            // the smaller partner s at the equilibrium from its own quadratic,
            // K s (s + D) + s = C0 + s0, whose terms are all of one sign
            D_ = std::fabs(A0 - B0);
            const long double s0 = std::min(A0, B0), p = K_ * D_ + 1;
            sEq_ = 2 * (C0 + s0) / (p + std::sqrt(p * p + 4 * K_ * (C0 + s0)));
            relax_ = k2 + k1 * D_;  // A + B never falls below their difference
        }
        settled_ = model == 15 ? K_ * sEq_ : K_ * sEq_ * (sEq_ + D_);
        start_ = std::fabs(C0 - settled_);
        ok_ = std::isfinite(x_) && std::isfinite(sEq_) && sEq_ >= 0 && std::isfinite(relax_);
    }

    /** True where the reduced course holds to far below the 7th digit from
     *  1e-3 tEnd up to tEnd (see Settled). */
    bool Applies(long double tEnd) const { return ok_ && k3_ <= 1e-13L * relax_ && Settled(1e-3L * tEnd); }
    /** True where t lies so far past the pair's start that the start no
     *  longer shows: what C => P has made, and the slow way, lag the reduced
     *  course by about the relaxation time (1 / relax of it), as the pair
     *  filled C within it; and what C => P made of the C fed beyond the
     *  equilibrium while the pair took it back (k3 (C0 - C) / relax). */
    bool Settled(long double t) const { return t * relax_ >= 1e11L && start_ <= 1e-11L * settled_ * relax_ * t; }

    /** The state at t (ascending from call to call, each past Settled). */
    LongSpecies At(long double t) {
        if (model_ == 10) return enzymeAt(t);
        if (model_ == 15) {
            u_ = -k3_ * K_ / (1 + K_) * t;
            gain_ = (c0_[1] + c0_[3]) * -std::expm1(u_);
            t_ = t;
        } else {
            advance(t);
        }
        const long double s = sEq_ * std::exp(u_), way = sEq_ * -std::expm1(u_);
        // A's loss: the pair's extent and the slow way, each its own
        // quantity; or the smaller partner's feed less what is left of it,
        // where that has the smaller error (B fed at 7.6E-12 run out after
        // C fed at 13 gave back 3 of it: the extent's rounding beside the
        // way back is 1e-8 of what B lost)
        const long double s0 = model_ == 15 ? c0_[1] : std::min(c0_[1], c0_[2]);
        const long double eps = std::numeric_limits<long double>::epsilon();
        const long double sumErr = eps * (std::fabs(x_) + way), directErr = eps * s0 + 1e-16L * (1 + std::fabs(u_)) * s;
        const long double lost = directErr < sumErr ? s0 - s : x_ + way;
        LongSpecies c = c0_;
        change_ = {};
        if (model_ == 15) {
            c[1] = s;
            c[3] = K_ * s;
        } else {
            const long double l = s + D_;
            const bool aSmaller = c0_[1] <= c0_[2];
            c[1] = aSmaller ? s : l;
            c[2] = aSmaller ? l : s;
            c[3] = K_ * s * l;
            change_[2] = -lost;
        }
        c[4] = c0_[4] + gain_;
        change_[1] = -lost;
        change_[3] = lost - gain_;
        change_[4] = gain_;
        return c;
    }
    const LongSpecies& Change() const { return change_; }

private:
    /** Model 10: E, S, ES and ES / (S + ES) at the equilibrium where the
     *  substrate's pool is e^u of its feed and P has gained g. The smaller
     *  of E and S from its own quadratic, K s (s + D) + s = its pool, whose
     *  terms are all of one sign, the larger as s + D and ES = K E S: none
     *  of them the difference of a pool and a nearly equal part of it, and
     *  none divided by a pool run out. D = |S - E| as the difference of
     *  the pools or as S0 - E0 - g, which the pair keeps, whichever has
     *  the smaller error: a complex fed at 4E+34 beside E and S leaves the
     *  pools' difference the rounding of the complex, while g, once S fed
     *  at 9E+15 has run out beside E at 2E+05, leaves the other the
     *  tolerance of g; a slope carrying either would hold the steps short. */
    std::array<long double, 4> partners(long double u, long double g) const {
        constexpr long double eps = std::numeric_limits<long double>::epsilon();
        const long double pool = pool_ * std::exp(u), S0 = c0_[2], E0 = c0_[1];
        const long double viaPools = pool - enzyme_, poolsErr = 1e-16L * (1 + std::fabs(u)) * pool + eps * enzyme_;
        const long double viaGain = (S0 - E0) - g, gainErr = 1e-16L * std::fabs(g) + eps * (S0 + E0);
        const long double excessOfS = poolsErr < gainErr ? viaPools : viaGain, D = std::fabs(excessOfS);
        const bool substrateLess = excessOfS < 0;
        const long double least = substrateLess ? pool : enzyme_, p = K_ * D + 1;
        const long double part = 2 / (p + std::sqrt(p * p + 4 * K_ * least));  // the smaller partner / its pool
        const long double small = part * least, large = small + D;
        const long double E = substrateLess ? large : small, S = substrateLess ? small : large;
        const long double es = K_ * small * large;
        return {E, S, es, substrateLess ? K_ * part * large : es / pool};
    }
    LongSpecies enzymeAt(long double t) {
        advance(t);
        const auto [E, S, es, share] = partners(u_, gain_);
        LongSpecies c = c0_;
        c[1] = E;
        c[2] = S;
        c[3] = es;
        c[4] = c0_[4] + gain_;
        // the complex's change: the pair's extent from the feed and what
        // the drain of the pool took off it since, each its own quantity;
        // or the complex now less its feed, where that has the smaller
        // error (the complex drained far below the extent it rose by, whose
        // sum with the drain keeps the extent's rounding)
        const long double extentErr = 1e-16L * (std::fabs(x_) + std::fabs(bound_));
        const long double directErr = 1e-16L * (1 + std::fabs(u_)) * es + std::numeric_limits<long double>::epsilon() * c0_[3];
        const long double bound = directErr < extentErr ? es - c0_[3] : x_ + bound_;
        change_ = {0, -bound, -bound - gain_, bound, gain_, 0};
        return c;
    }
    /** d/dt of u = ln(s / sEq) and of P's gain, model 18; model 10: of u =
     *  ln of the substrate's pool / its feed, P's gain and the complex's
     *  change (dES / dpool = K E / (1 + K (E + S)) along the equilibrium). */
    std::array<long double, 3> slope(long double u, long double g) const {
        if (model_ == 10) {
            const auto [E, S, es, share] = partners(u, g);
            return {-k3_ * share, k3_ * es, -k3_ * es * K_ * E / (1 + K_ * (E + S))};
        }
        const long double s = sEq_ * std::exp(u), l = s + D_;
        return {-k3_ * K_ * l / (1 + K_ * (s + l)), k3_ * K_ * s * l, 0};
    }
    void advance(long double t) {
        static constexpr long double a[7][6] = {
            {},
            {1.0L / 5},
            {3.0L / 40, 9.0L / 40},
            {44.0L / 45, -56.0L / 15, 32.0L / 9},
            {19372.0L / 6561, -25360.0L / 2187, 64448.0L / 6561, -212.0L / 729},
            {9017.0L / 3168, -355.0L / 33, 46732.0L / 5247, 49.0L / 176, -5103.0L / 18656},
            {35.0L / 384, 0, 500.0L / 1113, 125.0L / 192, -2187.0L / 6784, 11.0L / 84}};
        static constexpr long double e[7] = {71.0L / 57600, 0, -71.0L / 16695, 71.0L / 1920, -17253.0L / 339200,
                                             22.0L / 525, -1.0L / 40};
        if (h_ == 0) h_ = 1e-3L / k3_;  // u moves at most at k3
        while (t_ < t) {
            if (!(h_ > 0) || ++steps_ > kMostSteps) {
                // a course whose steps never grow ends without digits, which
                // no check passes, instead of going on without end
                u_ = gain_ = bound_ = std::numeric_limits<long double>::quiet_NaN();
                t_ = t;
                break;
            }
            const bool last = t_ + h_ >= t;
            const long double h = last ? t - t_ : h_;
            std::array<std::array<long double, 3>, 7> r{};
            for (int i = 0; i < 7; ++i) {
                long double u = u_, g = gain_;
                for (int j = 0; j < i; ++j) {
                    u += h * a[i][j] * r[static_cast<std::size_t>(j)][0];
                    g += h * a[i][j] * r[static_cast<std::size_t>(j)][1];
                }
                r[static_cast<std::size_t>(i)] = slope(u, g);
            }
            long double du = 0, dg = 0, db = 0, eu = 0, eg = 0, eb = 0;
            for (std::size_t i = 0; i < 7; ++i) {
                const long double b = i < 6 ? a[6][i] : 0;
                du += h * b * r[i][0];
                dg += h * b * r[i][1];
                db += h * b * r[i][2];
                eu += h * e[i] * r[i][0];
                eg += h * e[i] * r[i][1];
                eb += h * e[i] * r[i][2];
            }
            // u by its size beside 1 (s then has the digits of exp), P's gain
            // and the complex's change each by itself
            const long double err = std::max({std::fabs(eu) / (1e-16L * (1 + std::fabs(u_ + du))),
                                              std::fabs(eg) / (1e-16L * std::fabs(gain_ + dg) + 1e-300L),
                                              std::fabs(eb) / (1e-16L * std::fabs(bound_ + db) + 1e-300L)});
            if (err <= 1) {
                u_ += du;
                gain_ += dg;
                bound_ += db;
                t_ = last ? t : t_ + h;
            }
            h_ = h * std::clamp(err > 0 ? 0.9L * std::pow(err, -0.2L) : 5.0L, 0.2L, 5.0L);
        }
    }

    static constexpr long kMostSteps = 1000000;

    int model_;
    long double k3_, K_ = 0, x_ = 0, sEq_ = 0, D_ = 0, relax_ = 0;
    long double enzyme_ = 0, pool_ = 0;  // model 10: E + ES and S + ES as fed
    long double settled_ = 0, start_ = 0;  // C at the equilibrium of the feed, and C0's distance from it
    bool ok_ = false;
    LongSpecies c0_{}, change_{};
    long double t_ = 0, h_ = 0, u_ = 0, gain_ = 0, bound_ = 0;
    long steps_ = 0;
};

} // namespace engine_test
