#pragma once
// An independent batch solution for the conversion search tests: the rate
// laws of the 20 models as the tests state them (engine/reaction_schemes.h),
// in long double, integrated with an adaptive Dormand-Prince 5(4) method whose
// error control is relative to each concentration, so that c(A) keeps its
// digits down to 1e-12 c(A,0) and below. Slots as in the workspace: A, B, C,
// P, Q (model 10: E, S, ES, P).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/reaction_schemes.h"

namespace reactor_test {

using Conc = std::array<long double, 6>;

/** dc/dt of the reactions `rs` with constants k1..k3 and order n (model 20). */
inline Conc referenceRates(const std::vector<engine_test::Reaction>& rs, const std::array<long double, 4>& k,
                           const Conc& c, long double n) {
    Conc r{};
    for (const engine_test::Reaction& x : rs) {
        const long double rate = engine_test::rateOfReaction(x, k[static_cast<std::size_t>(x.k)], c, n);
        for (std::size_t s = 1; s <= 5; ++s) r[s] += x.nu[s] * rate;
    }
    return r;
}

/** Concentrations at time t from c0, integrated to a relative error of
 *  about `tol` in every concentration. Model 1 (zero order) is c(A,0) - k1 t
 *  exactly. */
inline Conc referenceBatch(int model, const std::array<double, 4>& kd, const std::array<double, 6>& c0d, double t,
                           double order = 1.5, long double tol = 1e-14L) {
    std::array<long double, 4> k{};
    for (int i = 1; i <= 3; ++i) k[i] = kd[i];
    Conc y{};
    long double scale = 0;
    for (int i = 1; i <= 5; ++i) {
        y[i] = c0d[i];
        scale = std::max(scale, std::fabs(y[i]));
    }
    const long double n = order;
    if (model == 1) {
        const long double x = std::min(y[1], k[1] * static_cast<long double>(t));
        y[1] -= x;
        y[4] += x;
        return y;
    }
    // Dormand-Prince 5(4)
    static constexpr long double a21 = 1.0L / 5;
    static constexpr long double a31 = 3.0L / 40, a32 = 9.0L / 40;
    static constexpr long double a41 = 44.0L / 45, a42 = -56.0L / 15, a43 = 32.0L / 9;
    static constexpr long double a51 = 19372.0L / 6561, a52 = -25360.0L / 2187, a53 = 64448.0L / 6561, a54 = -212.0L / 729;
    static constexpr long double a61 = 9017.0L / 3168, a62 = -355.0L / 33, a63 = 46732.0L / 5247, a64 = 49.0L / 176,
                                 a65 = -5103.0L / 18656;
    static constexpr long double b1 = 35.0L / 384, b3 = 500.0L / 1113, b4 = 125.0L / 192, b5 = -2187.0L / 6784, b6 = 11.0L / 84;
    static constexpr long double e1 = 71.0L / 57600, e3 = -71.0L / 16695, e4 = 71.0L / 1920, e5 = -17253.0L / 339200,
                                 e6 = 22.0L / 525, e7 = -1.0L / 40;
    const long double T = t;
    long double now = 0, h = T * 1e-8L;
    const std::vector<engine_test::Reaction> rs = engine_test::reactionsOf(model);
    auto f = [&](const Conc& c) { return referenceRates(rs, k, c, n); };
    Conc k1 = f(y);
    while (now < T) {
        const bool last = now + h >= T;
        if (last) h = T - now;
        auto stage = [&](std::initializer_list<std::pair<long double, const Conc*>> terms) {
            Conc s = y;
            for (const auto& [a, kk] : terms)
                for (int i = 1; i <= 5; ++i) s[i] += h * a * (*kk)[i];
            return s;
        };
        const Conc k2 = f(stage({{a21, &k1}}));
        const Conc k3 = f(stage({{a31, &k1}, {a32, &k2}}));
        const Conc k4 = f(stage({{a41, &k1}, {a42, &k2}, {a43, &k3}}));
        const Conc k5 = f(stage({{a51, &k1}, {a52, &k2}, {a53, &k3}, {a54, &k4}}));
        const Conc k6 = f(stage({{a61, &k1}, {a62, &k2}, {a63, &k3}, {a64, &k4}, {a65, &k5}}));
        const Conc next = stage({{b1, &k1}, {b3, &k3}, {b4, &k4}, {b5, &k5}, {b6, &k6}});
        const Conc k7 = f(next);
        long double err = 0;
        for (int i = 1; i <= 5; ++i) {
            const long double e = h * (e1 * k1[i] + e3 * k3[i] + e4 * k4[i] + e5 * k5[i] + e6 * k6[i] + e7 * k7[i]);
            const long double size = std::max(std::fabs(y[i]), std::fabs(next[i])) + 1e-40L * scale;
            err = std::max(err, std::fabs(e) / (tol * size));
        }
        if (err <= 1) {
            now = last ? T : now + h;
            y = next;
            k1 = k7;
        }
        const long double grow = err > 0 ? 0.9L * std::pow(err, -0.2L) : 5;
        h *= std::clamp(grow, 0.2L, 5.0L);
    }
    return y;
}

} // namespace reactor_test
