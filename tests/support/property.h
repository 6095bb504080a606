#pragma once
// Property tests over random inputs (RapidCheck). Every run draws the same
// cases: a fixed seed and a bounded count, so CI is repeatable and a failure
// shows again on the next run. A longer sweep with another seed:
//   VELORAN_PROP_SEED=7 VELORAN_PROP_SCALE=20 build/bin/test_reactors
// (scripts/sweep.sh runs every property so; it finds them by their suite's
// name, which ends in "Property"). RC_PARAMS works as RapidCheck has it
// (seed=, max_success=, reproduce=...) and wins over both. RapidCheck
// shrinks a failing case to a small one and prints it; keep that case as a
// fixed regression test. A passing property prints how its tags fell.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

namespace testing_support {

/** The seed of this run: VELORAN_PROP_SEED, else the suite's fixed seed. */
std::uint64_t propertySeed();
/** The count a property with `cases` cases in CI runs now: scaled by
    VELORAN_PROP_SCALE (a factor, default 1; smaller under the sanitizers). */
int propertyCases(int cases);
/** RC_PARAMS for a property run: the caller's `callers` text, followed by
    our seed unless it names seed= or reproduce=, our count `cases` unless
    it names max_success=, and our discard ratio unless it names
    max_discard_ratio=. */
std::string rapidcheckParams(const std::string& callers, std::uint64_t seed, int cases);
/** The parameters of a property with `cases` cases: the run's seed and
    count, then whatever RC_PARAMS names as the caller set it (seed=,
    max_success=, max_size=, max_discard_ratio=, noshrink=) over them. */
rc::detail::TestParams propertyParams(int cases);

/** Runs the property with the run's seed and `cases` successful cases; fails
    the current GoogleTest with RapidCheck's report (the shrunk inputs).
    `ownDraws`: the seed mixed with the property's name, so that two
    properties that draw alike never draw the same cases (the report names
    the run's seed, which gives the same draws again). */
template <typename Testable>
void checkProperty(int cases, Testable&& testable, bool ownDraws = false) {
    const auto info = ::testing::UnitTest::GetInstance()->current_test_info();
    rc::detail::TestMetadata metadata;
    metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
    metadata.description = info->name();
    rc::detail::TestParams params = propertyParams(cases);
    const std::uint64_t runSeed = params.seed;
    if (ownDraws) {
        std::uint64_t name = 14695981039346656037ULL;  // FNV-1a
        for (const char ch : metadata.id) name = (name ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
        params.seed ^= name;
    }
    const auto result = rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    std::ostringstream text;
    rc::detail::printResultMessage(result, text);
    if (!result.template is<rc::detail::SuccessResult>()) ADD_FAILURE() << text.str() << "\n(seed " << runSeed << ")";
    else std::cout << text.str() << "\n";  // the count, and how the tags (RC_TAG) fell
}

/** A value drawn log-uniformly over [lo, hi] (both > 0), with the ends
    themselves drawn now and then: the tails reach the limits of a box. */
rc::Gen<double> logUniform(double lo, double hi);
/** A value drawn uniformly over [lo, hi], ends included now and then. */
rc::Gen<double> uniform(double lo, double hi);
/** An integer drawn uniformly from [lo, hi) whatever the case's size (a
    model, a mode, a window): rc::gen::inRange narrows its range for the
    small first cases, so that the upper values of a short run are never
    drawn. Shrinks towards lo. */
rc::Gen<int> anyOf(int lo, int hi);

} // namespace testing_support

/** A property test: TEST(Suite, Name) running `body` (a lambda taking the
    drawn arguments) over `cases` random cases with the run's seed. */
#define VELORAN_PROP(Suite, Name, cases, ...) \
    TEST(Suite, Name) { ::testing_support::checkProperty((cases), __VA_ARGS__); }
