#pragma once
// The exact course of any model (1..20) from its feed, for the property
// tests: the independent reference that reaches the case, chosen per model
// and constants, all from the tests' own statement of the reactions.
// - model 1 (zeroth order) and model 20 (order n): their closed forms;
// - models of first-order reactions only: the exponential (linear_reference.h);
// - the others: the Taylor series (taylor_reference.h) where the constants
//   let its steps cover the time, else the implicit extrapolation
//   (implicit_reference.h), in quadruple precision for the models whose
//   Newton systems need subtraction (5, 7 and 16), and for any other where
//   the long double one's Newton iteration stops settling beside a pair
//   1e30 times faster than the course; a pair of models 15 and 18 too fast
//   for its steps at its equilibrium (fast_pair_reference.h), and model 14
//   beyond the exponential's reach in closed form (later_pair_reference.h).
// A long double reference carries the rounding of the feeds (1e-19 of them)
// in what the reactions conserve; where a value lies within that of the
// engine's but not within its own digits, Recheck() gives it in quadruple
// precision.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "fast_pair_reference.h"
#include "implicit_reference.h"
#include "later_pair_reference.h"
#include "linear_reference.h"
#include "model7_reference.h"
#include "shown_digits.h"
#include "taylor_reference.h"

namespace engine_test {

class ExactCourse {
public:
    /** tEnd: the farthest time that will be asked for. */
    ExactCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0, long double order,
                long double tEnd)
        : model_(model), k_(k), c0_(c0), order_(order) {
        for (std::size_t s = 1; s <= 5; ++s) scale_ += std::fabs(static_cast<long double>(c0[s]));
        if (model == 1 || model == 20) return;
        long double q = 0, rate = 0;  // the fastest first-order constant, the fastest rate per concentration
        for (const Reaction& x : reactionsOf(model)) {
            const long double kx = k[static_cast<std::size_t>(x.k)];
            q = std::max(q, kx);
            rate = std::max(rate, x.j == 0 ? kx : kx * 2 * scale_);
        }
        rate_ = rate;
        if (IsLinearModel(model) && q * tEnd <= 1e24L) {
            linear_.emplace(model, k, c0);
        } else if (LaterPairCourse later(model, k, c0); later.Applies()) {
            later_.emplace(later);
        } else if (rate * tEnd <= 2000) {
            taylor_ = std::make_unique<TaylorCourse>(model, k, c0, order);
        } else if (FastPairCourse pair(model, k, c0); pair.Applies(tEnd)) {
            pair_.emplace(pair);
        } else if (model == 5 || model == 7 || model == 16) {
            // no form of these without negative entries off the Jacobian's
            // diagonal: the Newton systems are eliminated with subtraction,
            // which quadruple precision carries through
            quad_ = std::make_unique<QuadImplicitCourse>(model, k, c0);
            quadFirst_ = true;
        } else {
            implicit_ = std::make_unique<ImplicitCourse>(model, k, c0);
            implicit_->GiveUpAfter(kMostUnsettled);
        }
    }

    /** The concentrations at t (ascending from call to call). */
    LongSpecies At(long double t) {
        LongSpecies c{};
        if (quadFirst_) {
            const LongSpecies c = quad_->At(t);
            change_ = quad_->Change();
            return remember(t, c);
        }
        if (model_ == 1) {
            c = zerothOrder(t);
        } else if (model_ == 20) {
            c = orderN(t);
        } else if (linear_) {
            c = linear_->At(t, &change_);
        } else if (later_ && later_->Covers(t)) {
            c = later_->At(t);
            change_ = later_->Change();
        } else if (taylor_) {
            c = taylor_->At(t);
            change_ = taylor_->Change();
        } else if (pair_ && pair_->Settled(t)) {
            c = pair_->At(t);
            change_ = pair_->Change();
        } else if (pair_ && t == 0) {
            for (std::size_t s = 1; s <= 5; ++s) c[s] = c0_[s];
            change_ = {};
        } else {
            // within the pair's start, which the draws hardly meet
            c = stepped(t);
        }
        // A loses at most its feed: a change carried through values far
        // above it (C of 5E+29 giving back A fed at 7E-10) may lose the
        // digits that say so
        if (change_[1] < -static_cast<long double>(c0_[1]) && c[1] >= 0) change_[1] = -static_cast<long double>(c0_[1]);
        return remember(t, c);
    }

    /** c(t) - c(0) at the last time asked for, with its own digits however
     *  little has reacted (in long double where the implicit extrapolation
     *  is used: there to 1e-19 of the feeds). */
    const LongSpecies& Change() const { return change_; }

    /** True when the reference in use can be asked again in quadruple
     *  precision, and the absolute uncertainty of its long double value. */
    bool CanRecheck() const { return !pair_ && (taylor_ || implicit_ || quad_); }
    long double Slack() const { return 1e-17L * scale_; }

    /** The concentrations at t in quadruple precision (ascending from call
     *  to call); Change() then gives its change. */
    LongSpecies Recheck(long double t) {
        // where the quadruple course is the first opinion already, the
        // second keeps every species as its own unknown
        const bool quadFirst = quadFirst_ || promoted_;
        std::unique_ptr<QuadImplicitCourse>& q = quadFirst ? plain_ : quad_;
        if (!q) q = std::make_unique<QuadImplicitCourse>(model_, k_, c0_, !quadFirst);
        const LongSpecies c = q->At(t);
        change_ = q->Change();
        complexGivenBack(c, kQuadEpsilon);
        return c;
    }

    /** The implicit references judge each step by the concentrations: a
     *  change far below them (1e-30 beside a feed of 1e3) is beyond them,
     *  while the Taylor series carries it with its own digits. True where
     *  that series is a second opinion at t: its steps cover a hundred
     *  times the reach it is chosen for first (asked only where the others
     *  disagree with the engine, so its longer work stays rare; a stiff
     *  species that dies away lets its steps grow again). */
    bool CanSeries(long double t) const { return !taylor_ && !linear_ && model_ != 1 && model_ != 20 && rate_ * t <= 2e5L; }

    /** The concentrations at t from the Taylor series, from the start;
     *  Change() then gives its change. */
    LongSpecies Series(long double t) {
        TaylorCourse series(model_, k_, c0_, order_);
        const LongSpecies c = series.At(t);
        change_ = series.Change();
        return c;
    }

    /** Model 7's closed form at t (model7_reference.h), where it applies and
     *  keeps its digits: a third opinion where A runs out together with B or
     *  C beyond the stepping references' absolute digits; Change() then
     *  gives its change. Models 4, 5, 9, 13 and 16 likewise. */
    std::optional<LongSpecies> Closed(long double t) {
        if (model_ == 4 || model_ == 9 || model_ == 13) return firstStepClosed(t);
        if (model_ == 5 || model_ == 16) return catalysedClosed(t);
        if (model_ != 7) return std::nullopt;
        if (const auto c = partnerHeldClosed(t)) return c;
        Model7Course closed(k_, c0_);
        const std::optional<LongSpecies> c = closed.At(t);
        if (c) change_ = closed.Change();
        return c;
    }

    /** The rates given at t (got(s) for the slots in `asked`) against those
     *  of the state y this course gave there; where one misses, against the
     *  rates of the quadruple course and then of the closed form. A rate far
     *  below its terms needs the state to more digits than long double keeps
     *  of the feeds: E and S of 1E-07 beside 306 of ES leave 6E-10 of the
     *  terms of E's rate open. */
    template <typename Got>
    testing::AssertionResult RatesRight(long double t, const LongSpecies& y, const std::array<bool, 6>& asked, Got got) {
        LongSpecies r{}, terms{};
        exactRates(model_, k_, order_, y, r, terms);
        bool rechecked = false, closed = false;
        for (std::size_t s = 1; s <= 5; ++s) {
            if (!asked[s]) continue;
            auto right = rateToItsTerms(r[s], terms[s], got(s));
            if (!right && !rechecked && CanRecheck()) {
                rechecked = true;
                exactRates(model_, k_, order_, Recheck(t), r, terms);
                right = rateToItsTerms(r[s], terms[s], got(s));
            }
            if (!right && !closed) {
                closed = true;
                if (const auto c = Closed(t)) {
                    exactRates(model_, k_, order_, *c, r, terms);
                    right = rateToItsTerms(r[s], terms[s], got(s));
                }
            }
            if (!right) return right << " (slot " << s << ")";
        }
        return testing::AssertionSuccess();
    }

private:
    /** Steps of the long double course whose Newton iteration may fail to
     *  settle before the course is taken in quadruple precision instead. */
    static constexpr long kMostUnsettled = 200;

    /** The implicit extrapolation at t: in long double, or in quadruple
     *  precision from the start where the long double one gave up (its
     *  steps held short by its rounding, the course would take hours). */
    LongSpecies stepped(long double t) {
        if (!promoted_) {
            if (!implicit_) {
                implicit_ = std::make_unique<ImplicitCourse>(model_, k_, c0_);
                implicit_->GiveUpAfter(kMostUnsettled);
            }
            const LongSpecies c = implicit_->At(t);
            if (!implicit_->GaveUp()) {
                change_ = implicit_->Change();
                complexGivenBack(c, std::numeric_limits<long double>::epsilon());
                // what a slow step feeds into a fast pair (1E-17 per second
                // beside a pair turning over 1E+22) is lost in the rounding
                // of the pair's net rate in long double
                if (!unbalanced()) return c;
            }
            promoted_ = true;
            implicit_.reset();
            // a second opinion asked before is the same course: it goes on
            if (!quad_) quad_ = std::make_unique<QuadImplicitCourse>(model_, k_, c0_);
        }
        const LongSpecies c = quad_->At(t);
        change_ = quad_->Change();
        complexGivenBack(c, kQuadEpsilon);
        return c;
    }

    static constexpr long double kQuadEpsilon = 1.9259299443872358531e-34L;

    /** Model 10 keeps the enzyme: E + ES stays as fed. Where the complex at
     *  c lies below the rounding of a stepped change (eps of the feeds), E
     *  has changed by what the complex gave back, from the feed and c to
     *  their own digits (and by what E or S lost, where one has lost most
     *  of its feed); the steps' sum keeps the rounding of an ES that
     *  rose to the feeds' size on the way (E and S fed alike at 3.7E+25
     *  beside ES at 1.9E-07: its sum was 0.2 % off). That is the difference
     *  of E or of ES, whichever pair of numbers is the smaller: E fed at
     *  2.3E-12 beside 17 of the complex has lost all but 1E-18 of its feed,
     *  which ES, rounded to 1E-18 of itself, does not say. */
    void complexGivenBack(const LongSpecies& c, long double eps) {
        if (model_ != 10) return;
        // E or S bound to far below its feed beside a complex fed far above
        // what it changes by: the steps' sum, and the complex less its
        // feed, keep the complex's rounding (E fed at 9.1E-12 bound by S at
        // 1.4E+36 beside ES at 13: 3.6E-08 of E's change), while that
        // species' own concentration less its feed keeps its digits once it
        // has lost much of it. E + ES stays as fed, and S + ES + P: the
        // others follow, with P's own change.
        const long double complexRounding = std::fabs(c[3]) + std::fabs(static_cast<long double>(c0_[3]));
        for (const std::size_t s : {std::size_t{1}, std::size_t{2}}) {
            const long double fed = c0_[s], lost = c[s] - fed;
            if (!(fed > 0 && -lost >= 0.5L * fed && fed < complexRounding)) continue;
            const long double made = change_[4];
            change_[1] = s == 1 ? lost : lost + made;
            change_[3] = -change_[1];
            change_[2] = s == 2 ? lost : change_[1] - made;
            return;
        }
        if (!(std::fabs(c[3]) <= eps * scale_)) return;
        // else the difference of E or of ES, whichever pair of numbers is
        // the smaller
        const long double E0 = c0_[1], ES0 = c0_[3];
        if (std::fabs(c[1]) + std::fabs(E0) < std::fabs(c[3]) + std::fabs(ES0)) {
            change_[1] = c[1] - E0;
            change_[3] = -change_[1];
        } else {
            change_[3] = c[3] - ES0;
            change_[1] = -change_[3];
        }
    }

    /** Positive weights (1..4) with which every reaction of the model
     *  conserves the weighted sum of the concentrations; zeros where there
     *  are none. */
    static std::array<int, 6> conservedWeights(int model) {
        const std::vector<Reaction> all = reactionsOf(model);
        for (int code = 0; code < 1024; ++code) {
            std::array<int, 6> w{};
            for (std::size_t s = 1, c = static_cast<std::size_t>(code); s <= 5; ++s, c /= 4) w[s] = 1 + static_cast<int>(c % 4);
            bool kept = true;
            for (const Reaction& x : all) {
                int sum = 0;
                for (std::size_t s = 1; s <= 5; ++s) sum += w[s] * x.nu[s];
                kept = kept && sum == 0;
            }
            if (kept) return w;
        }
        return {};
    }
    /** True where the change of the last time asked for breaks what the
     *  reactions conserve by far more than the rounding of the feeds. */
    bool unbalanced() const {
        const std::array<int, 6> w = conservedWeights(model_);
        long double defect = 0, size = 0;
        for (std::size_t s = 1; s <= 5; ++s) {
            defect += w[s] * change_[s];
            size += w[s] * (std::fabs(static_cast<long double>(c0_[s])) + std::fabs(change_[s]));
        }
        return std::fabs(defect) > 1e-13L * size;
    }

    LongSpecies remember(long double t, const LongSpecies& c) {
        lastT_ = t;
        last_ = c;
        lastChange_ = change_;
        return c;
    }

    /** Models 4, 9 and 13, whose A and B react only in A + B => P or C: A
     *  and B at the time At was last asked, in closed form (a stepped course
     *  keeps the 150 e-folds of A behind a B a trillion times larger only to
     *  1e-8 of each, and B as far down behind A only to 0.2 % of it): with
     *  D = c(B,0) - c(A,0) and e = e^(k1 D t) - 1, A = A0 D / (D + B0 e),
     *  B = B0 D e^(k1 D t) / (D + B0 e), what reacted A0 B0 e / (D + B0 e),
     *  each a quotient of terms of one sign (A0 / (1 + k1 A0 t) where D = 0;
     *  B's factor its own exponential, not 1 + e, which keeps nothing of a
     *  B far down its tail); the other species as the reference gave them. */
    std::optional<LongSpecies> firstStepClosed(long double t) {
        if (!(t == lastT_) || !(k_[1] > 0)) return std::nullopt;
        const long double A0 = c0_[1], B0 = c0_[2], k = k_[1], D = static_cast<long double>(c0_[2]) - c0_[1];
        long double A, B, x;
        if (D == 0) {
            const long double z = k * A0 * t;
            A = B = A0 / (1 + z);
            x = A0 * z / (1 + z);
        } else {
            const long double e = std::expm1(k * D * t);
            if (!std::isfinite(e)) {
                A = 0;
                B = D;
                x = A0;
            } else {
                const long double den = D + B0 * e;
                A = A0 * D / den;
                B = B0 * D * std::exp(k * D * t) / den;
                x = A0 * B0 * e / den;
            }
        }
        if (!std::isfinite(A) || !std::isfinite(B) || !std::isfinite(x)) return std::nullopt;
        LongSpecies c = last_;
        c[1] = A;
        c[2] = B;
        change_ = lastChange_;
        change_[1] = change_[2] = -x;
        return c;
    }

    /** Models 5 (A => P) and 16 (A => P + Q), both catalysed by P, at t:
     *  with S = A0 + P0 and e = e^(-k1 S t), A = A0 S e / (A0 e + P0) and
     *  what reacted A0 P0 (1 - e) / (A0 e + P0), each a quotient of terms
     *  of one sign, so that A keeps its digits far down its tail (e^-135 of
     *  its feed, where the stepped course kept it to 1e-6 of itself; e^-165
     *  behind P at 5.7E+33, 6.5E-08 of itself). */
    std::optional<LongSpecies> catalysedClosed(long double t) {
        const long double A0 = c0_[1], P0 = c0_[4];
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = c0_[s];
        change_ = {};
        if (!(A0 > 0 && P0 > 0 && t > 0)) return c;
        const long double x = k_[1] * (A0 + P0) * t, e = std::exp(-x), den = A0 * e + P0;
        const long double reacted = -A0 * P0 * std::expm1(-x) / den;
        c[1] = A0 * (A0 + P0) * e / den;
        const long double q = model_ == 16 ? reacted : 0;
        c[4] = P0 + reacted;
        c[5] += q;
        change_ = {0, -reacted, 0, 0, reacted, q};
        return c;
    }

    /** Model 7 with B far above A and the second reaction too slow to
     *  tell within t: A at the time At was last asked as A0 e^(-k1 B0 t).
     *  ln(A / A0) = -k1 (integral of B) - k2 (integral of C), with B within
     *  A0 of B0 and C between 0 and C0 + A0: the form holds to the bound (1e-10)
     *  of the terms left out (B at 4.2E+30 beside A at 184 takes A down
     *  188 e-folds within 3E-32, which the stepped course kept to a factor
     *  of 11); the other species as the reference gave them. */
    std::optional<LongSpecies> partnerHeldClosed(long double t) {
        if (!(t == lastT_) || !(k_[1] > 0)) return std::nullopt;
        const long double A0 = c0_[1], B0 = c0_[2], C0 = c0_[3], k1 = k_[1], k2 = k_[2];
        if (!(A0 > 0 && B0 > 0 && C0 >= 0 && A0 <= 1e-15L * B0)) return std::nullopt;
        if (!(k1 * A0 * t + k2 * (C0 + A0) * t <= 1e-10L)) return std::nullopt;
        const long double x = -k1 * B0 * t;
        LongSpecies c = last_;
        c[1] = A0 * std::exp(x);
        change_ = lastChange_;
        change_[1] = A0 * std::expm1(x);
        return c;
    }

    LongSpecies zerothOrder(long double t) {
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = c0_[s];
        // k t with what its long double leaves out (a product of two
        // doubles is exact in twice their digits): c(A,0) - k t keeps
        // its digits where A is nearly used up (1000 - 999.99999999999998)
        const long double k = k_[1], kt = k * t, low = std::fma(k, t, -kt);
        const long double A0 = c0_[1];
        const bool left = kt < A0 || (kt == A0 && low < 0);
        const long double x = left ? kt + low : A0;
        c[1] = left ? (A0 - kt) - low : 0;
        c[4] += x;
        change_ = {0, -x, 0, 0, x, 0};
        return c;
    }

    /** A => P of order n: the converted part from ln(A / A0), so that it
     *  keeps its digits when little has reacted; below the first order A
     *  is gone at a finite time. */
    LongSpecies orderN(long double t) {
        LongSpecies c{};
        for (std::size_t s = 1; s <= 5; ++s) c[s] = c0_[s];
        const long double A0 = c0_[1], n = order_, k = k_[1];
        change_ = {};
        if (!(A0 > 0) || !(t > 0)) return c;
        long double lnRatio;
        if (n == 1) {
            lnRatio = -k * t;
        } else {
            const long double z = (n - 1) * k * t * std::pow(A0, n - 1);
            lnRatio = n < 1 && z <= -1 ? -INFINITY : -std::log1p(z) / (n - 1);
        }
        c[1] = A0 * std::exp(lnRatio);
        c[4] += -A0 * std::expm1(lnRatio);
        change_ = {0, A0 * std::expm1(lnRatio), 0, 0, -A0 * std::expm1(lnRatio), 0};
        return c;
    }

    int model_;
    std::array<double, 4> k_;
    std::array<double, 6> c0_;
    long double order_;
    long double scale_ = 0;
    long double rate_ = 0;  // the fastest rate per concentration
    LongSpecies change_{};
    long double lastT_ = -1;  // the time At was last asked, and what it gave
    LongSpecies last_{}, lastChange_{};
    std::optional<LinearCourse> linear_;
    std::optional<FastPairCourse> pair_;
    std::optional<LaterPairCourse> later_;
    std::unique_ptr<TaylorCourse> taylor_;
    std::unique_ptr<ImplicitCourse> implicit_;
    std::unique_ptr<QuadImplicitCourse> quad_;
    std::unique_ptr<QuadImplicitCourse> plain_;  // without sums, the second opinion beside a first quad_
    bool quadFirst_ = false;
    bool promoted_ = false;  // the long double course gave up or lost a balance: quad_ is the first opinion
};

/** True where the concentration or the rate of a species in `shown`
 *  (slots 1..5) lies beyond the Single range (or at its edge) at one of the
 *  201 rows of the course to tMax: the value table keeps its values as
 *  Singles, and such a course has none to show (Q of A => P + Q fed at
 *  2E+30 beside A at the largest Single ends 6E-09 beyond it). */
inline bool BeyondSingleOnRows(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0,
                               long double order, long double tMax, const std::array<bool, 6>& shown) {
    ExactCourse exact(model, k, c0, order, tMax);
    const long double most = (1 - 1e-6L) * std::numeric_limits<float>::max();
    for (int i = 0; i <= 200; ++i) {
        const LongSpecies c = exact.At(tMax * i / 200);
        LongSpecies r{}, terms{};
        exactRates(model, k, order, c, r, terms);
        for (std::size_t s = 1; s <= 5; ++s)
            if (shown[s] && (std::fabs(r[s]) > most || std::fabs(c[s]) > most)) return true;
    }
    return false;
}

} // namespace engine_test
