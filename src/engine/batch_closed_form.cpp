#include "engine/batch_closed_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "shared/numerics.h"
#include "platform/run_error.h"

namespace vel {

bool IsClosedFormModel(int model) {
    switch (model) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 11: case 12: case 16: case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

std::span<const int> ClosedFormSlots(int model) {
    static constexpr int kAP[] = {1, 4};
    static constexpr int kABP[] = {1, 2, 4};
    static constexpr int kAPQ[] = {1, 4, 5};
    static constexpr int kACP[] = {1, 3, 4};
    static constexpr int kABPQ[] = {1, 2, 4, 5};
    switch (model) {
    case 1: case 2: case 3: case 8: return kAP;
    case 4: case 12: case 17: return kABP;
    case 5: case 11: case 16: return kAPQ;
    case 6: return kACP;
    case 19: return kABPQ;
    default: return {};
    }
}

BatchClosedForm::BatchClosedForm(int model, const SpeciesArray& c0, const RateConstArray& k,
                                 ClosedFormUse use)
    : model_(model), use_(use), c0_(c0), k_(k) {
    switch (model) {
    case 4: case 8: case 12: case 17: case 19:
        balance_.emplace(ModelReaction(model, k[1], k[2]), c0, 0.0);
        if (balance_->Valid()) break;
        // no real equilibrium (negative concentrations), or no number at all
        if (model == 19) failed_ = true;
        else if (std::isnan(balance_->Disc())) raise(RunErrorCode::Overflow);
        else raise(RunErrorCode::InvalidCall);
        break;
    default:
        break;
    }
}

namespace {

/** ExpDifferenceQuotient in the arithmetic of T. */
template <class T>
T expDifferenceQuotient(T k1, T k2, T t) {
    // With m the smaller constant and d = |k2 - k1| t: e^-mt (1 - e^-d)/|k2 - k1|,
    // and 1 - e^-d as -expm1(-d), which keeps its digits for small d; at
    // d = 0 the quotient is its limit t e^-mt.
    const T m = std::min(k1, k2);
    const T d = std::fabs(k2 - k1) * t;
    const T em = std::exp(-m * t);
    if (d == 0) return t * em;
    return em * t * (-std::expm1(-d) / d);
}

/** SecondStepShare in the arithmetic of T. */
template <class T>
T secondStepShare(T k1, T k2, T t) {
    const T a = k1 * t, b = k2 * t;
    const T hi = std::max(a, b), lo = std::min(a, b);
    if (hi <= 1) {
        // a b sum over n >= 2 of (-1)^n S(n-2)/n!, S(m) = sum of a^j b^(m-j):
        // no term of it cancels the leading a b / 2; summed until a term
        // falls below 1E-18 of the sum, in long double as far below its last place
        constexpr T kLast = T(1e-18) * (std::numeric_limits<T>::epsilon() / std::numeric_limits<double>::epsilon());
        T sum = 0, s = 0, power = 1, factorial = 1, sign = 1;
        for (int n = 2; n < 40; ++n) {
            s = power + b * s;
            power *= a;
            factorial *= n;
            const T term = sign * s / factorial;
            sum += term;
            sign = -sign;
            if (std::fabs(term) <= kLast * std::fabs(sum)) break;
        }
        return a * b * sum;
    }
    // a b (g(a) - g(b))/(b - a) with g(u) = (1 - e^-u)/u: far apart, g(a)
    // and g(b) differ in their leading digits
    if (lo < 0.5) return a * b * (ExpFraction(a) - ExpFraction(b)) / (b - a);
    // both steps well under way: the share is not small
    return -std::expm1(-a) - k1 * expDifferenceQuotient(k1, k2, t);
}

/** What is left of A0 at t under first-order decay with the constant k. */
double LeftOf(double A0, double k, double t) { return fin(A0 * std::exp(-k * t)); }

/** A => C => P: the C formed from A by t. */
double FormedInSeries(double A0, double k1, double k2, double t) {
    return k1 * A0 * ExpDifferenceQuotient(k1, k2, t);
}

/** A => C => P: c(C) at t from the C formed and what is left of C0. */
double SeriesMiddle(double C0, double k2, double t, double formedC) {
    return fin(formedC + C0 * std::exp(-k2 * t));
}

/** A => P, A => Q: the share of A0 the constant k took by t, the other
 *  constant `other`, f = 1 - e^-(k + other) t. */
double ParallelShare(double A0, double k, double other, double f) {
    return checkedDiv(fin(k * A0 * f), k + other);
}

} // namespace

ClosedFormResult BatchClosedForm::At(double t, std::span<double> c, std::span<double> change) const {
    const double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5];
    const double k1 = k_[1], k2 = k_[2];
    std::array<double, 6> d{};  // what has reacted, slot by slot
    auto done = [&](ClosedFormResult r) {
        if (!change.empty())
            for (int s : ClosedFormSlots(model_)) change[static_cast<std::size_t>(s)] = fin(d[static_cast<std::size_t>(s)]);
        return r;
    };
    switch (model_) {
    case 1: {
        // A0 - k1 t rounded once (the product and the difference in one fma)
        const double x = k1 * t;
        double cA = std::fma(-k1, t, A0);
        if (cA < 0) {
            c[1] = 0;
            c[4] = fin(A0 + P0);
            d = {0, -A0, 0, 0, A0, 0};
            return done(ClosedFormResult::Ok);
        }
        c[1] = fin(cA);
        c[4] = fin(std::fma(k1, t, P0));
        d = {0, -x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 2: {
        const double x = -A0 * std::expm1(-k1 * t);
        c[1] = LeftOf(A0, k1, t);
        c[4] = fin(P0 + x);
        d = {0, -x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 3: {
        const double den = fin(1 + 2 * k1 * A0 * t);
        const double x = A0 * checkedDiv(k1 * A0 * t, den);  // P formed; 2x of A used
        c[1] = checkedDiv(A0, den);
        c[4] = fin(P0 + x);
        d = {0, -2 * x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 5:
    case 16: {  // Q is written for model 5 as well
        // c(A) = A0 S e / (A0 e + P0) with S = A0 + P0, e = exp(-k1 S t): what
        // is left of A, not A0 less what has reacted
        const double v = fin(k1 * t * (A0 + P0));
        double x = 0, cA = A0;
        if (P0 != 0) {
            const double e = std::exp(-v);
            const double den = fin(A0 * e + P0);
            x = checkedDiv(fin(-A0 * P0 * std::expm1(-v)), den);
            cA = checkedDiv(fin(A0 * (A0 + P0) * e), den);
        }
        c[1] = fin(cA);
        c[4] = fin(P0 + x);
        c[5] = fin(Q0 + x);
        d = {0, -x, 0, 0, x, x};
        return done(ClosedFormResult::Ok);
    }
    case 6: {
        const double decayC = C0 * std::expm1(-k2 * t);  // C0 e^-k2t - C0
        const double formedC = FormedInSeries(A0, k1, k2, t);
        const double formedP = -decayC + A0 * SecondStepShare(k1, k2, t);
        c[1] = LeftOf(A0, k1, t);
        c[3] = SeriesMiddle(C0, k2, t, formedC);
        c[4] = fin(P0 + formedP);
        d = {0, A0 * std::expm1(-k1 * t), 0, formedC + decayC, formedP, 0};
        return done(ClosedFormResult::Ok);
    }
    case 11: {
        const double s = k1 + k2;
        const double f = -std::expm1(-s * t);  // 1 - e, its digits kept at small s t
        const double toP = ParallelShare(A0, k1, k2, f), toQ = ParallelShare(A0, k2, k1, f);
        c[1] = LeftOf(A0, s, t);
        c[4] = fin(P0 + toP);
        c[5] = fin(Q0 + toQ);
        d = {0, -A0 * f, 0, 0, toP, toQ};
        return done(ClosedFormResult::Ok);
    }
    case 4: case 8: case 12: case 17: case 19: {
        if (failed_) return ClosedFormResult::Failed;
        // all concentrations 0 in model 19: nothing can move
        if (model_ == 19 && !balance_->Reacts()) return ClosedFormResult::Failed;
        double x = 0, toRest = 0;
        balance_->Course(t, x, toRest);
        for (int s : ClosedFormSlots(model_)) {
            const auto u = static_cast<std::size_t>(s);
            c[u] = fin(balance_->Conc(s, fin(x), fin(toRest)));
            d[u] = balance_->Change(s, x);
        }
        ClosedFormResult result = ClosedFormResult::Ok;
        // A near an equilibrium that holds nearly all of the feed (k2 far
        // above k1) may come out a rounding above the total: only more than
        // that says the course went wrong
        const double total = A0 + P0;
        if (model_ == 8 && use_ == ClosedFormUse::BatchKessel && c[1] - total > 8 * std::numeric_limits<double>::epsilon() * total)
            result = ClosedFormResult::AboveTotal;
        return done(result);
    }
    default:
        return ClosedFormResult::Ok;
    }
}

ClosedFormResult BatchClosedForm::AtSlots(double t, std::span<double> c, const std::array<bool, 6>& wanted) const {
    // Model 2's A alone: one exponential instead of two. Where A is a finite
    // number, so is P (A0 e^-kt bounds A0 (e^-kt - 1) from above, and
    // P0 + A0 keeps within the Double range), so At would not fail on P
    // where this succeeds; A comes from At's own expression.
    if (model_ == 2 && wanted[1] && !wanted[4]) {
        c[1] = LeftOf(c0_[1], k_[1], t);
        return ClosedFormResult::Ok;
    }
    // Models 6 and 11 skip the species not wanted only where none of the
    // terms skipped can leave the Double range (At would fail on it): every
    // number finite and not negative, feeds and k·c(A,0) far below the
    // largest Double, t from 0 on, k·t below 1e150.
    const double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5];
    const double k1 = k_[1], k2 = k_[2];
    const auto tame = [](double v, double most) { return v >= 0 && v <= most; };
    constexpr double kFar = 1e300;
    const bool safe = tame(t, kFar) && tame(A0, kFar) && tame(P0, kFar) && tame(k1, kFar) && tame(k2, kFar) &&
                      tame(k1 * A0, kFar) && tame(k2 * A0, kFar);
    if (model_ == 6 && !wanted[4] && safe && tame(C0, kFar) && tame(k1 * t, 1e150) && tame(k2 * t, 1e150)) {
        if (wanted[1]) c[1] = LeftOf(A0, k1, t);
        if (wanted[3]) c[3] = SeriesMiddle(C0, k2, t, FormedInSeries(A0, k1, k2, t));
        return ClosedFormResult::Ok;
    }
    if (model_ == 11 && safe && tame(Q0, kFar) && k1 + k2 > 0) {
        if (wanted[1]) c[1] = LeftOf(A0, k1 + k2, t);
        if (wanted[4] || wanted[5]) {
            const double f = -std::expm1(-(k1 + k2) * t);
            c[4] = fin(P0 + ParallelShare(A0, k1, k2, f));
            c[5] = fin(Q0 + ParallelShare(A0, k2, k1, f));
        }
        return ClosedFormResult::Ok;
    }
    return At(t, c);
}

void BatchClosedForm::AtSlotsEach(std::span<const double> times, std::span<SpeciesArray> c, std::span<int16_t> err,
                                  const std::array<bool, 6>& wanted) const {
    const std::size_t n = std::min(times.size(), std::min(c.size(), err.size()));
    if (model_ == 2 && wanted[1] && !wanted[4]) { // AtSlots' case of model 2's A alone
        const double A0 = c0_[1], k1 = k_[1];
        for (std::size_t i = 0; i < n; ++i) {
            try {
                c[i][1] = LeftOf(A0, k1, times[i]);
            } catch (const RunError&) {
                err[i] = -1;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        try {
            if (AtSlots(times[i], c[i], wanted) == ClosedFormResult::Failed) err[i] = -1;
        } catch (const RunError&) {
            err[i] = -1;
        }
    }
}

double BatchClosedForm::ReactedA(double t) const {
    const double A0 = c0_[1], P0 = c0_[4];
    const double k1 = k_[1], k2 = k_[2];
    switch (model_) {
    case 1: return std::min(A0, fin(k1 * t));
    case 2: case 6: return fin(-A0 * std::expm1(-k1 * t));
    case 11: return fin(-A0 * std::expm1(-(k1 + k2) * t));
    case 3: {
        const double v = fin(2 * k1 * A0 * t);
        return fin(A0 * checkedDiv(v, 1 + v));
    }
    case 5: case 16: {
        if (P0 == 0) return 0;
        const double v = fin(k1 * t * (A0 + P0));
        return checkedDiv(fin(-A0 * P0 * std::expm1(-v)), fin(A0 * std::exp(-v) + P0));
    }
    case 4: case 8: case 12: case 17: case 19: {
        if (failed_ || (model_ == 19 && !balance_->Reacts())) return std::nan("");
        double x = 0, toRest = 0;
        balance_->Course(t, x, toRest);
        return fin(-ModelReaction(model_, k1, k2).nu[1] * x);
    }
    default:
        return std::nan("");
    }
}

bool ClosedFormSlopesByK1(int model, std::span<const double> times, std::span<const SpeciesArray> c, int slot,
                          std::span<double> slope) {
    if (model != 2 || (slot != 1 && slot != 4)) return false;
    const std::size_t n = std::min(times.size(), std::min(c.size(), slope.size()));
    bool finite = true;
    for (std::size_t i = 0; i < n; ++i) {
        // A = A0 e^-kt, P = P0 + A0 (1 - e^-kt)
        const double dA = -times[i] * c[i][1];
        finite = finite && std::isfinite(dA);
        slope[i] = slot == 1 ? dA : -dA;
    }
    return finite;
}

namespace {

/** The closed form of `model` in long double, by the forms At takes, for the
 *  change of its concentrations over a derivative's step. */
class LongForm {
public:
    LongForm(int model, const SpeciesArray& c0, const RateConstArray& k) : model_(model), c0_(c0), k_(k) {
        if (IsClosedFormModel(model) && !IsOwnForm(model)) balance_.emplace(ModelReaction(model, k[1], k[2]), c0, 0.0);
    }

    /** False where the form has no number: no equilibrium, nothing that can
     *  react (model 19), no constant in model 11. */
    bool Valid() const {
        if (model_ == 11) return k_[1] + k_[2] > 0;
        if (!balance_) return IsClosedFormModel(model_);
        return balance_->Valid() && (model_ != 19 || balance_->Reacts());
    }

    /** The concentrations of the model's slots at t. */
    std::array<long double, 6> At(double t) const {
        const long double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5], k1 = k_[1], k2 = k_[2];
        std::array<long double, 6> c{};
        switch (model_) {
        case 1: {
            const long double x = k1 * t;
            c[1] = A0 - x < 0 ? 0 : A0 - x;
            c[4] = A0 - x < 0 ? A0 + P0 : P0 + x;
            return c;
        }
        case 2:
            c[1] = A0 * std::exp(-k1 * t);
            c[4] = P0 - A0 * std::expm1(-k1 * t);
            return c;
        case 3: {
            const long double den = 1 + 2 * k1 * A0 * t;
            c[1] = A0 / den;
            c[4] = P0 + A0 * (k1 * A0 * t / den);
            return c;
        }
        case 5: case 16: {
            const long double v = k1 * t * (A0 + P0);
            long double x = 0;
            c[1] = A0;
            if (P0 != 0) {
                const long double e = std::exp(-v), den = A0 * e + P0;
                x = -A0 * P0 * std::expm1(-v) / den;
                c[1] = A0 * (A0 + P0) * e / den;
            }
            c[4] = P0 + x;
            c[5] = Q0 + x;
            return c;
        }
        case 6:
            c[1] = A0 * std::exp(-k1 * t);
            c[3] = k1 * A0 * expDifferenceQuotient(k1, k2, static_cast<long double>(t)) + C0 * std::exp(-k2 * t);
            c[4] = P0 + (-C0 * std::expm1(-k2 * t) + A0 * secondStepShare(k1, k2, static_cast<long double>(t)));
            return c;
        case 11: {
            const long double s = k1 + k2, f = -std::expm1(-s * t); // 1 - e^-st
            c[1] = A0 * std::exp(-s * t);
            c[4] = P0 + k1 * A0 * f / s;
            c[5] = Q0 + k2 * A0 * f / s;
            return c;
        }
        default: {
            long double x = 0, toRest = 0;
            balance_->Course(t, x, toRest);
            for (int s : ClosedFormSlots(model_)) c[static_cast<std::size_t>(s)] = balance_->Conc(s, x, toRest);
            return c;
        }
        }
    }

private:
    /** The models whose form is written out here, not a mass-action balance's course. */
    static bool IsOwnForm(int model) {
        return model == 1 || model == 2 || model == 3 || model == 5 || model == 6 || model == 11 || model == 16;
    }

    int model_;
    SpeciesArray c0_;
    RateConstArray k_;
    std::optional<BasicMassActionBalance<long double>> balance_;
};

/** A => P of the first order, k going to `moved`: A changes by
 *  A0 e^-kt (e^-(moved - k)t - 1), P by as much the other way. The change
 *  comes as one product, not the difference of two values, so it keeps its
 *  own digits to a few units of its last place, far below the rounding of
 *  the values it changes. */
bool firstOrderChanges(double A0, double k, double moved, std::span<const double> times, std::span<SpeciesArray> change) {
    const long double step = static_cast<long double>(moved) - k; // the two constants' difference, exact
    const std::size_t n = std::min(times.size(), change.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double t = times[i], kt = k * t;
        const double d = [&] {
            // e^-kt leaves the normal doubles after k·t = 708, where the
            // change may still be one: there in long double
            if (!(kt <= 700))
                return static_cast<double>(A0 * std::exp(-static_cast<long double>(k) * t) * std::expm1(-step * t));
            // the roundings of the exponents, which the exponentials would
            // carry over as many times as the exponents are large: e^-lost = 1 - lost
            const double lost = std::fma(k, t, -kt);
            const long double by = -step * t;
            const auto x = static_cast<double>(by);
            const double em = std::expm1(x);
            return A0 * std::exp(-kt) * (1 - lost) * (em + (1 + em) * static_cast<double>(by - x));
        }();
        if (!std::isfinite(d)) return false;
        change[i][1] = d;
        change[i][4] = -d;
    }
    return true;
}

} // namespace

bool ClosedFormChanges(int model, const SpeciesArray& c0, const RateConstArray& k, const RateConstArray& moved,
                       std::span<const double> times, std::span<SpeciesArray> change) {
    if (!IsClosedFormModel(model)) return false;
    if (model == 2) return firstOrderChanges(c0[1], k[1], moved[1], times, change);
    const LongForm from(model, c0, k), to(model, c0, moved);
    if (!from.Valid() || !to.Valid()) return false;
    const std::size_t n = std::min(times.size(), change.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = from.At(times[i]), there = to.At(times[i]);
        for (int s : ClosedFormSlots(model)) {
            const auto u = static_cast<std::size_t>(s);
            const double d = static_cast<double>(there[u] - at[u]);
            if (!std::isfinite(d)) return false;
            change[i][u] = d;
        }
    }
    return true;
}

double SecondStepShare(double k1, double k2, double t) { return fin(secondStepShare(k1, k2, t)); }

double ExpDifferenceQuotient(double k1, double k2, double t) { return fin(expDifferenceQuotient(k1, k2, t)); }

} // namespace vel
