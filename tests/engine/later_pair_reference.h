#pragma once
// Reference for A => C <=> P (model 14) in closed form, for constants so
// large that the exponential of the linear models loses its slow mode (q t
// beyond 1e24) and a stepped course its digits: beside a pair C <=> P that
// turns over 1e28 per second, the rounding of the pair's net rate outgrows
// what A feeds into it. A falls as A0 e^(-k1 t); C + P gains what A lost,
// G = A0 (1 - e^(-k1 t)); and with l = k2 + k3, h = (e^(-k1 t) - e^(-l t)) /
// (l - k1) and J = G - k1 A0 h (what A has fed, less what the pair has not
// yet passed on, not below 0):
//   P = P0 e^(-l t) + k2 (C0 + P0) (1 - e^(-l t)) / l + k2 J / l,
//   C = C0 e^(-l t) + k3 (C0 + P0) (1 - e^(-l t)) / l + k3 J / l + k1 A0 h,
// sums of terms none of them negative, taken where l is at least 1e3 k1 and
// at times where l t is 0 or at least 1e6 (J then keeps its digits: k1 A0 h
// is at most 1e-6 of G); the changes of C and P from the pair's relaxation
// (k3 P0 - k2 C0) (1 - e^(-l t)) / l and what A fed, without C0 or P0.
#include <array>
#include <cmath>

#include "reaction_schemes.h"

namespace engine_test {

class LaterPairCourse {
public:
    LaterPairCourse(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0)
        : k1_(k[1]), k2_(k[2]), k3_(k[3]) {
        for (std::size_t s = 1; s <= 5; ++s) c0_[s] = c0[s];
        l_ = k2_ + k3_;
        ok_ = model == 14 && k1_ >= 0 && k2_ >= 0 && k3_ >= 0 && l_ > 0 && l_ >= 1e3L * k1_ && std::isfinite(l_);
    }
    bool Applies() const { return ok_; }

    /** Whether At(t) keeps its digits at t. */
    bool Covers(long double t) const { return t == 0 || l_ * t >= 1e6L; }

    /** The concentrations at t; Change() then gives c(t) - c(0). */
    LongSpecies At(long double t) {
        const long double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4];
        const long double left = std::exp(-k1_ * t), gone = -A0 * std::expm1(-k1_ * t);
        const long double pair = std::exp(-l_ * t), settle = -std::expm1(-l_ * t);
        const long double h = left * -std::expm1(-(l_ - k1_) * t) / (l_ - k1_);
        const long double J = std::max(0.0L, gone - k1_ * A0 * h);
        const long double relax = (k3_ * P0 - k2_ * C0) * settle / l_;
        LongSpecies c = c0_;
        c[1] = A0 * left;
        c[3] = C0 * pair + k3_ * (C0 + P0) * settle / l_ + k3_ * J / l_ + k1_ * A0 * h;
        c[4] = P0 * pair + k2_ * (C0 + P0) * settle / l_ + k2_ * J / l_;
        change_ = {};
        change_[1] = -gone;
        change_[3] = relax + k3_ * J / l_ + k1_ * A0 * h;
        change_[4] = -relax + k2_ * J / l_;
        return c;
    }
    const LongSpecies& Change() const { return change_; }

private:
    long double k1_, k2_, k3_, l_ = 0;
    LongSpecies c0_{}, change_{};
    bool ok_ = false;
};

} // namespace engine_test
