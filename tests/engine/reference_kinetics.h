#pragma once
// Independent reference for the engine's kinetics: a fine fixed-step
// fourth-order Runge-Kutta over the rate laws of all five species slots.
#include "engine/ratelaws.h"
#include "shared/workspace.h"

namespace engine_test {

/** Concentrations at time t from c0 under the rate laws of `model`. */
inline vel::SpeciesArray referenceAt(int model, const vel::RateConstArray& k, vel::SpeciesArray c,
                                     double t, float order = 1.5f, int steps = 20000) {
    const double h = t / steps;
    vel::SpeciesArray k1{}, k2{}, k3{}, k4{}, s{};
    auto rates = [&](const vel::SpeciesArray& x, vel::SpeciesArray& r) {
        vel::CalcReaktionsgeschw(model, r, k, x, order);
    };
    for (int i = 0; i < steps; ++i) {
        rates(c, k1);
        for (int j = 1; j <= 5; ++j) s[j] = c[j] + h / 2 * k1[j];
        rates(s, k2);
        for (int j = 1; j <= 5; ++j) s[j] = c[j] + h / 2 * k2[j];
        rates(s, k3);
        for (int j = 1; j <= 5; ++j) s[j] = c[j] + h * k3[j];
        rates(s, k4);
        for (int j = 1; j <= 5; ++j) c[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    }
    return c;
}

} // namespace engine_test
