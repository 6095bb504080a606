#include "engine/batch_closed_form.h"

#include <algorithm>
#include <cmath>

#include "engine/checked_math.h"
#include "shared/numerics.h"
#include "shared/run_error.h"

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
    const double A0 = c0[1], B0 = c0[2], P0 = c0[4], Q0 = c0[5];
    const double k1 = k[1], k2 = k[2];
    switch (model) {
    case 12: {  // dx/dt = a x^2 + b x + g
        double a = k1 - 4 * k2;
        if (a == 0) a = 1e-8;
        const double b = -k1 * A0 - k1 * B0 - 4 * k2 * P0;
        const double g = k1 * A0 * B0 - k2 * P0 * P0;
        const double s = checkedSqrt(fin(b * b / (4 * a * a) - g / a));
        x1_ = -b / (2 * a) + s;
        x2_ = -b / (2 * a) - s;
        rate_ = a;
        break;
    }
    case 17: {
        const double p = checkedDiv(-k1 * A0 - k1 * B0 - k2, k1);
        const double q = checkedDiv(k1 * A0 * B0 - k2 * P0, k1);
        const double s = checkedSqrt(fin(p * p / 4 - q));
        x1_ = -p / 2 + s;
        x2_ = -p / 2 - s;
        rate_ = k1;
        break;
    }
    case 19: {
        const double K = checkedDiv(k2, k1);
        const double a = 1 - K;
        b_ = -((A0 + B0) + K * (P0 + Q0));
        g_ = A0 * B0 - K * P0 * Q0;
        const double D = fin(b_ * b_ - 4 * a * g_);
        if (D < 0) {
            failed_ = true;
            break;
        }
        w_ = std::sqrt(D);
        break;
    }
    default:
        break;
    }
}

ClosedFormResult BatchClosedForm::At(double t, std::span<double> c) const {
    const double A0 = c0_[1], B0 = c0_[2], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5];
    const double k1 = k_[1], k2 = k_[2];
    ClosedFormResult result = ClosedFormResult::Ok;
    double cA = 0, cB = 0, cC = 0, cP = 0;
    switch (model_) {
    case 1: {
        const double x = k1 * t;
        cA = A0 - x;
        cP = P0 + x;
        if (cA < 0) {
            cA = 0;
            cP = A0 + P0;
        }
        c[1] = fin(cA);
        c[4] = fin(cP);
        return result;
    }
    case 2: {
        const double x = A0 * (1 - std::exp(-k1 * t));
        c[1] = fin(A0 - x);
        c[4] = fin(P0 + x);
        return result;
    }
    case 3: {
        const double x = A0 / 2 * (1 - checkedDiv(1, 1 + 2 * k1 * A0 * t));
        c[1] = fin(A0 - 2 * x);
        c[4] = fin(P0 + x);
        return result;
    }
    case 4: {
        double x;
        if (A0 == B0) {
            x = A0 * (1 - checkedDiv(1, 1 + k1 * A0 * t));
            cA = fin(A0 - x);
            cB = cA;
        } else {
            const double e = LimExp(k1 * t * (A0 - B0));
            // A growing exponential is divided out: the same value, without
            // A0 e leaving the Double range once the exponent is limited.
            x = e > 1 ? checkedDiv(fin(A0 * B0 * (1 / e - 1)), fin(B0 / e - A0))
                      : checkedDiv(fin(A0 * B0 * (1 - e)), fin(B0 - A0 * e));
            cA = fin(A0 - x);
            cB = fin(B0 - x);
        }
        c[1] = cA;
        c[2] = cB;
        c[4] = fin(P0 + x);
        return result;
    }
    case 5:
    case 16: {  // Q is written for model 5 as well
        const double e = LimExp(k1 * t * (A0 + P0));
        const double x = e > 1 ? checkedDiv(fin(A0 * P0 * (1 - 1 / e)), fin(A0 / e + P0))
                               : checkedDiv(fin(A0 * P0 * (e - 1)), fin(A0 + P0 * e));
        c[1] = fin(A0 - x);
        c[4] = fin(P0 + x);
        c[5] = fin(Q0 + x);
        return result;
    }
    case 6: {
        const double eA = std::exp(-k1 * t), eC = std::exp(-k2 * t);
        cA = fin(A0 * eA);
        cC = fin(k1 * A0 * ExpDifferenceQuotient(k1, k2, t) + C0 * eC);
        cP = fin(A0 - cA - cC + C0 + P0);
        c[1] = cA;
        c[3] = cC;
        c[4] = cP;
        return result;
    }
    case 8: {
        double x;
        if (use_ == ClosedFormUse::TimeCourse) {
            const double e = LimExp(-(k1 + k2) * t);
            x = checkedDiv(fin((k1 * A0 - k2 * P0) * (1 - e)), k1 + k2);
        } else {
            const double K = checkedDiv(k1, k2);
            const double xe = checkedDiv(K * A0 - P0, K + 1);
            x = fin(xe - xe * LimExp(-(k1 + k2) * t));
        }
        cA = fin(A0 - x);
        c[1] = cA;
        if (use_ == ClosedFormUse::BatchKessel && A0 + P0 < cA) result = ClosedFormResult::AboveTotal;
        c[4] = fin(P0 + x);
        return result;
    }
    case 11: {
        const double s = k1 + k2;
        const double e = use_ == ClosedFormUse::TimeCourse ? LimExp(-s * t) : std::exp(-s * t);
        c[1] = fin(A0 * e);
        c[4] = fin(P0 + checkedDiv(fin(k1 * A0 * (1 - e)), s));
        c[5] = fin(Q0 + checkedDiv(fin(k2 * A0 * (1 - e)), s));
        return result;
    }
    case 12:
    case 17: {
        const double x = ReversibleExtent(t);
        c[1] = fin(A0 - x);
        c[2] = fin(B0 - x);
        c[4] = fin(model_ == 12 ? P0 + 2 * x : P0 + x);
        return result;
    }
    case 19: {
        if (failed_) return ClosedFormResult::Failed;
        const double e = LimExp(-k1 * w_ * t);
        const double numerator = fin(2 * g_ * (1 - e));
        const double denominator = fin((w_ - b_) + (w_ + b_) * e);
        if (denominator == 0) return ClosedFormResult::Failed;
        const double x = fin(numerator / denominator);
        c[1] = fin(A0 - x);
        c[2] = fin(B0 - x);
        c[4] = fin(P0 + x);
        c[5] = fin(Q0 + x);
        return result;
    }
    default:
        return result;
    }
}

double BatchClosedForm::ReversibleExtent(double t) const {
    if (model_ != 12 && model_ != 17) return 0;
    const double e = LimExp(-(x1_ - x2_) * rate_ * t);
    if (e > 1) return checkedDiv(fin(x1_ * x2_ * (1 / e - 1)), fin(x1_ / e - x2_));
    return checkedDiv(fin(x1_ * x2_ * (1 - e)), fin(x1_ - x2_ * e));
}

double ExpDifferenceQuotient(double k1, double k2, double t) {
    // With m the smaller constant and d = |k2 - k1| t: e^-mt (1 - e^-d)/|k2 - k1|,
    // and 1 - e^-d as -expm1(-d), which keeps its digits for small d; at
    // d = 0 the quotient is its limit t e^-mt.
    const double m = std::min(k1, k2);
    const double d = std::fabs(k2 - k1) * t;
    const double em = std::exp(-m * t);
    if (d == 0) return fin(t * em);
    return fin(em * t * (-std::expm1(-d) / d));
}

} // namespace vel
