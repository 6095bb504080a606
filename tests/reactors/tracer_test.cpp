// The tracer experiment's flow, colours and inputs.
#include "reactors/tracer.h"

#include <gtest/gtest.h>

using namespace vel;

namespace {
// Doses once, then steps before asking finished(), so the result is at least 1.
int stepsUntilDone(int tanks) {
    TracerFlow f(tanks);
    f.dose();
    do f.step();
    while (!f.finished());
    return f.steps();
}
} // namespace

TEST(Tracer, RunsUntilTheFirstAndLastTankHoldLessThanOnePercent) {
    // With one tank, first and last are the same: 0.99^458 is about 0.01002, still above one
    // percent, and 0.99^459 about 0.00992.
    EXPECT_EQ(stepsUntilDone(1), 459);
    EXPECT_EQ(stepsUntilDone(6), 1232);

    TracerFlow f(3);
    f.dose();
    f.step();
    EXPECT_FLOAT_EQ(f.tank(1), 0.99f);
    EXPECT_FLOAT_EQ(f.tank(2), 0.0099f);        // 1 % of what tank 1 holds after its exchange
    // The dose passes through all three tanks within one step: 1 % of tank 2's new 0.0099.
    EXPECT_FLOAT_EQ(f.tank(3), 0.000099f);
    const std::vector<float> s = f.outletSeries();
    // One step gives two entries: a leading 1, then tank 3's content after that step.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], 1.0f);
    EXPECT_FLOAT_EQ(s[1], 0.000099f);
    f.dose();
    EXPECT_EQ(f.steps(), 0);
}

TEST(Tracer, ColoursInputsAndDelay) {
    EXPECT_EQ(tracerGreen(0), 255);
    EXPECT_EQ(tracerGreen(1), 0);
    EXPECT_EQ(tracerGreen(0.5f), 128);   // 127.5 to even
    struct Case {
        const char* text;
        int n;
    } cases[] = {{" 5", 5}, {"6", 6}, {"1", 1}, {"", 0}, {"7", -1}, {".4", -1}, {"x", -1}, {"2.5", 2}};
    // -1 marks refused text; "2.5" cannot tell truncation from rounding half to even, as both give
    // 2.
    for (const Case& c : cases) EXPECT_EQ(tracerTanksFromText(c.text), c.n) << c.text;
    EXPECT_EQ(tracerStepMs(0), 100);
    EXPECT_EQ(tracerStepMs(5), 0);
    for (int v = 1; v <= 5; ++v) EXPECT_LT(tracerStepMs(v), tracerStepMs(v - 1)) << v;
}
