#pragma once
// Numeric rules shared by the kinetics: the limited exponential, the gas
// constant of the temperature evaluations and the half unit of a shown
// value's last digit; the run-time errors that computations raise are in
// run_error.h.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/run_error.h"

namespace vel {

/** Largest argument of LimExp: exp(709.782) is still a finite double. */
inline constexpr double kLimExpMax = 709.782;

/** exp(z) with z limited to 709.782 first, so the closed-form kinetics never
 *  overflow; smaller arguments (and NaN) are used unchanged. */
inline double LimExp(double z) { return std::exp(z > kLimExpMax ? kLimExpMax : z); }

/** Half a unit of the 7th significant digit of a (> 0), the last a box
 *  shows: how far a value may move before its shown digits may change.
 *  Below the normal Singles a box holds fewer digits, never less than half
 *  the smallest Single. */
inline double HalfSeventhDigit(double a) {
    return std::max(0.5 * std::pow(10.0, std::floor(std::log10(a)) - 6),
                    static_cast<double>(std::numeric_limits<float>::denorm_min()) / 2);
}

/** How far from a typed number x the Double that holds it may lie: half
 *  the spacing of the Doubles at x, 2^(floor(log2 |x|) - 53), between 2^-54
 *  and 2^-53 of x (the least Double below the normal ones; 0 for 0). */
inline double HalfSpacing(double x) {
    const double a = std::fabs(x);
    if (a == 0 || !std::isfinite(a)) return a;
    if (a < std::numeric_limits<double>::min()) return std::numeric_limits<double>::denorm_min();
    return std::ldexp(1.0, std::ilogb(a) - 53);
}

/** Gas constant of the Arrhenius and Eyring evaluations and fits, J/(mol K). */
inline constexpr double kGasConstant = 8.3145;

} // namespace vel
