#include "support/fuzzy.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace testing_support {

testing::AssertionResult fuzzyEqual(double expected, double actual, double relTol, double absTol) {
    const double diff = std::fabs(actual - expected);
    if (std::isfinite(actual) && diff <= relTol * std::fabs(expected) + absTol)
        return testing::AssertionSuccess();
    std::ostringstream s;
    s << std::setprecision(17) << "expected " << expected << ", got " << actual << " (difference "
      << diff << ", allowed " << relTol << " relative + " << absTol << " absolute)";
    return testing::AssertionFailure() << s.str();
}

} // namespace testing_support
