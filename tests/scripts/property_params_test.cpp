// The parameters a property run hands RapidCheck: what the caller set in
// RC_PARAMS stays, and our seed, count and discard ratio are named beside it
// unless the caller named them, so that RapidCheck's "Using configuration"
// line shows the run as it is made.
#include "support/property.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <string>

namespace {

struct Case {
    std::string callers, params;
};

TEST(PropertyParams, NameOurSeedCountAndRatioBesideWhatTheCallerSet) {
    const Case cases[] = {
        {"", "seed=62 max_success=400 max_discard_ratio=20"},
        {"noshrink=1", "noshrink=1 seed=62 max_success=400 max_discard_ratio=20"},
        {"noshrink=1 ", "noshrink=1 seed=62 max_success=400 max_discard_ratio=20"},
        {"seed=7", "seed=7 max_success=400 max_discard_ratio=20"},
        {"max_success=5 noshrink=1", "max_success=5 noshrink=1 seed=62 max_discard_ratio=20"},
        {"reproduce=BchdlNGdvJ3", "reproduce=BchdlNGdvJ3 max_success=400 max_discard_ratio=20"},
        {"max_discard_ratio=3 seed=1 max_success=2", "max_discard_ratio=3 seed=1 max_success=2"},
        // a key that only begins like ours is not ours
        {"seeds=3", "seeds=3 seed=62 max_success=400 max_discard_ratio=20"},
    };
    for (const Case& c : cases) {
        const std::string params = testing_support::rapidcheckParams(c.callers, 62, 400);
        EXPECT_EQ(params, c.params) << c.callers;
    }
    // RapidCheck reads them as meant: the caller's keys and ours
    const rc::detail::Configuration read = rc::detail::configFromString(testing_support::rapidcheckParams("noshrink=1", 62, 400));
    EXPECT_EQ(read.testParams.seed, 62u);
    EXPECT_EQ(read.testParams.maxSuccess, 400);
    EXPECT_EQ(read.testParams.maxDiscardRatio, 20);
    EXPECT_TRUE(read.testParams.disableShrinking);
}

} // namespace
