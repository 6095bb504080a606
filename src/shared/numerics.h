#pragma once
// Numeric rules shared by the kinetics: the limited exponential and the gas
// constant of the temperature evaluations; the run-time errors that
// computations raise are in run_error.h.
#include <algorithm>
#include <cmath>

#include "platform/run_error.h"

namespace vel {

/** Largest argument of LimExp: exp(709.782) is still a finite double. */
inline constexpr double kLimExpMax = 709.782;

/** exp(z) with z limited to 709.782 first, so the closed-form kinetics never
 *  overflow; smaller arguments (and NaN) are used unchanged. */
inline double LimExp(double z) { return std::exp(z > kLimExpMax ? kLimExpMax : z); }

/** Gas constant of the Arrhenius and Eyring evaluations and fits, J/(mol K). */
inline constexpr double kGasConstant = 8.3145;

} // namespace vel
