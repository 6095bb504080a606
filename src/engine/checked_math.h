#pragma once
// Logarithm and square root that report an argument outside the domain as an
// invalid procedure call, so the computation's handler names the fault
// instead of carrying a silent NaN on.
#include <cmath>

#include "platform/run_error.h"

namespace vel {

inline double checkedSqrt(double x) {
    if (!(x >= 0)) raise(RunErrorCode::InvalidCall);
    return std::sqrt(x);
}

inline double checkedLog(double x) {
    if (!(x > 0)) raise(RunErrorCode::InvalidCall);
    return fin(std::log(x));
}

/** log(1 + x), its digits kept for small x. */
inline double checkedLog1p(double x) {
    if (!(x > -1)) raise(RunErrorCode::InvalidCall);
    return fin(std::log1p(x));
}

} // namespace vel
