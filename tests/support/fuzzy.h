#pragma once
// Relative comparison of computed numbers with certified or hand-computed
// values: |actual - expected| <= relTol·|expected| + absTol.
#include <gtest/gtest.h>

namespace testing_support {

testing::AssertionResult fuzzyEqual(double expected, double actual, double relTol,
                                    double absTol = 0.0);

} // namespace testing_support

/** EXPECT that actual agrees with expected to a relative tolerance. */
#define EXPECT_FUZZY(expected, actual, relTol) \
    EXPECT_TRUE(::testing_support::fuzzyEqual((expected), (actual), (relTol)))
/** The same with an absolute floor, for expected values at or near 0. */
#define EXPECT_FUZZY_ABS(expected, actual, relTol, absTol) \
    EXPECT_TRUE(::testing_support::fuzzyEqual((expected), (actual), (relTol), (absTol)))
