#pragma once
// Logarithm and square root with the faults of the old runtime: an argument
// outside the domain is an invalid procedure call, not a silent NaN.
#include <cmath>

#include "shared/run_error.h"

namespace vel {

inline double checkedSqrt(double x) {
    if (!(x >= 0)) raise(RunErrorCode::InvalidCall);
    return std::sqrt(x);
}

inline double checkedLog(double x) {
    if (!(x > 0)) raise(RunErrorCode::InvalidCall);
    return fin(std::log(x));
}

} // namespace vel
