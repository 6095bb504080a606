#pragma once
// Reference for A => C <=> P (model 14) in closed form, for constants so
// large that the exponential of the linear models loses its slow mode (q t
// beyond 1e24) and a stepped course its digits: beside a pair C <=> P that
// turns over 1e28 per second, the rounding of the pair's net rate outgrows
// what A feeds into it. A falls as A0 e^(-k1 t); C + P gains what A lost,
// S = C0 + P0 + A0 (1 - e^(-k1 t)); and P follows dP/dt = k2 S - (k2 + k3) P:
//   P = P0 e^(-l t) + k2 (C0 + P0 + A0) (1 - e^(-l t)) / l
//       - k2 A0 (e^(-k1 t) - e^(-l t)) / (l - k1),   l = k2 + k3,
// taken where l is at least 1e3 k1, so that no difference there loses
// digits; C = S - P, formed as k3 S / l plus P's lag behind k2 S / l where
// the pair has settled (e^(-l t) below 1e-30), so that a C far below P
// keeps its own digits.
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

    /** The concentrations at t; Change() then gives c(t) - c(0). */
    LongSpecies At(long double t) {
        const long double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4];
        const long double left = std::exp(-k1_ * t), gone = -A0 * std::expm1(-k1_ * t);
        const long double pair = std::exp(-l_ * t), settle = -std::expm1(-l_ * t);
        // A's share still to come to the pair, lagging behind by k1 / (l - k1)
        const long double lag = k2_ * A0 * (left - pair) / (l_ - k1_);
        const long double P = P0 * pair + k2_ * (C0 + P0 + A0) * settle / l_ - lag;
        const long double S = C0 + P0 + gone;
        long double C = S - P;
        if (pair < 1e-30L) C = k3_ * S / l_ + k2_ * k1_ * A0 * left / (l_ * (l_ - k1_));
        LongSpecies c = c0_;
        c[1] = A0 * left;
        c[3] = C;
        c[4] = P;
        change_ = {};
        change_[1] = -gone;
        change_[3] = C - C0;
        change_[4] = P - P0;
        return c;
    }
    const LongSpecies& Change() const { return change_; }

private:
    long double k1_, k2_, k3_, l_ = 0;
    LongSpecies c0_{}, change_{};
    bool ok_ = false;
};

} // namespace engine_test
