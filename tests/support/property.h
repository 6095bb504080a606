#pragma once
// Property tests over random inputs (RapidCheck). Every run draws the same
// cases: a fixed seed and a bounded count, so CI is repeatable and a failure
// shows again on the next run. A longer sweep with another seed:
//   VELORAN_PROP_SEED=7 VELORAN_PROP_SCALE=20 build/bin/test_reactors
// (scripts/sweep.sh runs every property so; it finds them by their suite's
// name, which ends in "Property"). RapidCheck shrinks a failing case
// to a small one and prints it; keep that case as a fixed regression test.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

namespace testing_support {

/** The seed of this run: VELORAN_PROP_SEED, else the suite's fixed seed. */
std::uint64_t propertySeed();
/** The count a property with `cases` cases in CI runs now: scaled by
    VELORAN_PROP_SCALE (a factor, default 1; smaller under the sanitizers). */
int propertyCases(int cases);

/** Runs the property with the run's seed and `cases` successful cases; fails
    the current GoogleTest with RapidCheck's report (the shrunk inputs). */
template <typename Testable>
void checkProperty(int cases, Testable&& testable) {
    const auto info = ::testing::UnitTest::GetInstance()->current_test_info();
    rc::detail::TestMetadata metadata;
    metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
    metadata.description = info->name();
    rc::detail::TestParams params;
    params.seed = propertySeed();
    params.maxSuccess = propertyCases(cases);
    params.maxSize = 100;
    params.maxDiscardRatio = 20;
    const auto result = rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    if (!result.template is<rc::detail::SuccessResult>()) {
        std::ostringstream text;
        rc::detail::printResultMessage(result, text);
        ADD_FAILURE() << text.str() << "\n(seed " << params.seed << ")";
    }
}

/** A value drawn log-uniformly over [lo, hi] (both > 0), with the ends
    themselves drawn now and then: the tails reach the limits of a box. */
rc::Gen<double> logUniform(double lo, double hi);
/** A value drawn uniformly over [lo, hi], ends included now and then. */
rc::Gen<double> uniform(double lo, double hi);

} // namespace testing_support

/** A property test: TEST(Suite, Name) running `body` (a lambda taking the
    drawn arguments) over `cases` random cases with the run's seed. */
#define VELORAN_PROP(Suite, Name, cases, ...) \
    TEST(Suite, Name) { ::testing_support::checkProperty((cases), __VA_ARGS__); }
