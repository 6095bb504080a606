#pragma once
// The rest of the single equilibria A <=> P and A + B <=> P in quadruple
// precision, for the tests of the windows that search a conversion close
// to it: where it lies, and how far the rounding of the typed inputs moves it.
#include "reactors/shown_digits.h"

#include <cmath>

namespace reactor_test {

/** The rest of A <=> P or A + B <=> P (models 8 and 17) fed A0, B0 (17
 *  only) and no product, in quadruple precision: U at the rest, and how far
 *  the rounding of each stored input moves it (half the spacing of its
 *  Double times U's derivative in it), summed with that of U itself (of 1 -
 *  U, the smaller, near the rest). What is left of A there, a, is the root
 *  of k1 a + k2 a - k2 A0 = 0 (model 8) or k1 a (B0 - A0 + a) - k2 (A0 - a)
 *  = 0 (model 17), f(a) = alpha a^2 + beta a - gamma with every term of
 *  one sign, refined by Newton's steps from the root in long double. */
struct RestOfOneReaction {
    __float128 U = 0, reach = 0, a = 0, a2 = 0;  // a2: the other root (model 17: below 0)
    RestOfOneReaction(int model, double A0d, double B0d, double k1d, double k2d) {
        const __float128 A0 = A0d, B0 = model == 17 ? __float128(B0d) : __float128(0), k1 = k1d, k2 = k2d;
        const __float128 alpha = model == 17 ? k1 : __float128(0), beta = model == 17 ? k1 * (B0 - A0) + k2 : k1 + k2, gamma = k2 * A0;
        const long double al = static_cast<long double>(alpha), be = static_cast<long double>(beta), ga = static_cast<long double>(gamma);
        a = static_cast<__float128>(2 * ga / (be + std::sqrt(be * be + 4 * al * ga)));
        for (int i = 0; i < 4; ++i) a -= (alpha * a * a + beta * a - gamma) / (2 * alpha * a + beta);
        a2 = alpha != 0 ? -gamma / (alpha * a) : __float128(0);
        U = 1 - a / A0;
        // da/dp = -(df/dp) / (df/da)
        const __float128 fa = 2 * alpha * a + beta;
        const __float128 byK1 = model == 17 ? a * a + (B0 - A0) * a : a, byK2 = a - A0;
        const __float128 byA0 = model == 17 ? -k1 * a - k2 : -k2, byB0 = model == 17 ? k1 * a : __float128(0);
        auto effect = [&](__float128 dfdp, double p) {
            const __float128 dU = dfdp / fa / A0;  // dU/dp = -(da/dp) / A0
            return (dU < 0 ? -dU : dU) * static_cast<__float128>(reactor_test::typedRounding(p) * std::fabs(p));
        };
        const long double least = static_cast<long double>(U < __float128(0.5) ? U : 1 - U);
        reach = effect(byK1, k1d) + effect(byK2, k2d) + effect(byA0, A0d) + effect(byB0, B0d) + a / (A0 * A0) *
                static_cast<__float128>(reactor_test::typedRounding(A0d) * A0d) + static_cast<__float128>(reactor_test::typedRounding(least) * least);
    }
};

} // namespace reactor_test
