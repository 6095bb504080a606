#include "engine/runge_kutta.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model_setup.h"
#include "support/fuzzy.h"

namespace {

using Vec = std::array<double, 5>;

struct RKRun {
    vel::Workspace ws;
    Vec y{}, yStage{}, f{}, k1{}, k2{}, k3{}, k4{};
    double t = -7, tStage = -7;
    void run(int m, const Vec& y0, int n, double h) {
        vel::RungeKutta4(ws, m, y0, y, n, 0.0, h, t, tStage, yStage, f, k1, k2, k3, k4);
    }
};

TEST(RungeKutta, OneAndTwoStepsOfModel14) {
    RKRun r;
    r.ws.ModelNr = 14;
    r.ws.kConst = {0, 1, 0, 0};
    r.run(3, {0, 1, 0, 0, 0}, 1, 0.1);
    EXPECT_NEAR(r.y[1], 0.9048375, 5e-8);
    EXPECT_NEAR(r.y[2], 0.0951625, 5e-8);
    EXPECT_EQ(r.y[3], 0);
    EXPECT_EQ(r.t, 0);
    EXPECT_DOUBLE_EQ(r.tStage, 0.1);

    r.run(3, {0, 1, 0, 0, 0}, 2, 0.05);
    EXPECT_NEAR(r.y[1], 0.9048374, 5e-8);
    EXPECT_DOUBLE_EQ(r.t, 0.05);
    EXPECT_DOUBLE_EQ(r.tStage, 0.1);
}

TEST(RungeKutta, NoStepCopiesTheStartAndTouchesNothingElse) {
    RKRun r;
    r.ws.ModelNr = 9;
    r.ws.kConst = {0, 1, 1, 0};
    r.k1.fill(42);
    r.run(4, {0, 1, 2, 3, 4}, 0, 0.1);
    EXPECT_EQ(r.y, (Vec{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.t, -7);
    EXPECT_EQ(r.tStage, -7);
    EXPECT_EQ(r.k1[1], 42);
}

TEST(RungeKutta, Model20StandsStillBelowZeroAndFollowsItsOrder) {
    RKRun r;
    r.ws.ModelNr = 20;
    r.ws.nOrdnung = 1.5f;
    r.ws.kConst = {0, 2, 0, 0};
    r.run(2, {0, -0.1, 0, 0, 0}, 5, 0.1);
    EXPECT_EQ(r.y[1], -0.1);
    EXPECT_EQ(r.y[2], 0);

    Vec y{0, 0.25, 0, 0, 0}, f{};
    vel::CalcAbleitungenRK(r.ws, y, f);
    EXPECT_DOUBLE_EQ(f[1], -0.25);
    EXPECT_DOUBLE_EQ(f[2], 0.25);
}

TEST(RungeKutta, DerivativeOfAnotherModelLeavesItsArrayAlone) {
    vel::Workspace ws;
    ws.ModelNr = 2;
    Vec y{0, 1, 1, 1, 1}, f{9, 9, 9, 9, 9};
    vel::CalcAbleitungenRK(ws, y, f);
    EXPECT_EQ(f, (Vec{9, 9, 9, 9, 9}));
}

TEST(RungeKutta, Model9KeepsItsBalancesToTheLastBits) {
    RKRun r;
    r.ws.ModelNr = 9;
    r.ws.kConst = {0, 0.7, 0.3, 0};
    r.run(4, {0, 1, 0.6, 0, 0}, 50, 0.1);
    EXPECT_NEAR(r.y[1] - r.y[2], 0.4, 1e-14);
    EXPECT_NEAR(r.y[1] + r.y[3] + r.y[4], 1, 1e-14);
}

TEST(RungeKutta, AStepFarTooLargeRaisesTheOverflowError) {
    RKRun r;
    r.ws.ModelNr = 7;
    r.ws.kConst = {0, 1e200, 1e200, 0};
    EXPECT_THROW(r.run(4, {0, 1, 1, 0, 0}, 3, 1.0), vel::RunError);
}

TEST(RungeKutta, StepDoublingSettlesAtSevenDigitsWithRoomAndStartsTheNextIntervalWithAQuarter) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 1, 0, 0};
    vel::RKWork w;
    std::array<double, 5> y{0, 1, 0, 0, 0};
    int n = 1;
    vel::IntegrateIntervalDoubling(ws, 3, y, 1.0, n, vel::DoublingLimit::Cap16000, w);
    // 256 and 512 steps differ by 1.4e-11 of exp(-1): the error of the finer
    // run, 1/15 of that, is below 1e-12; 128 and 256 steps differ by 2.2e-10
    EXPECT_EQ(n, 512);
    EXPECT_FUZZY(std::exp(-1.0), y[1], 1e-12);
    EXPECT_FUZZY(1 - std::exp(-1.0), y[2], 1e-12);
    EXPECT_EQ(vel::NextStartCount(3), 1);
    EXPECT_EQ(vel::NextStartCount(64), 16);
}

// A species that falls by dozens of powers of ten within the interval: 16384
// steps cannot follow it to every digit, the two halves can.
TEST(RungeKutta, AnIntervalTheLargestCountCannotSettleIsHalved) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 180, 0, 0};  // c(A) falls to 8e-40 in the interval
    vel::RKWork w;
    std::array<double, 5> y{0, 1, 0, 0, 0};
    int n = 1;
    vel::IntegrateIntervalDoubling(ws, 3, y, 0.5, n, vel::DoublingLimit::Int16Overflow, w);
    EXPECT_EQ(w.halvings, 15);
    EXPECT_FUZZY(std::exp(-90.0), y[1], 1e-10);
    EXPECT_FUZZY(1.0, y[2], 1e-12);
}

TEST(RungeKutta, TheBatchCountStaysWithinSixteenBitsAndAReactionFastThroughoutOverflows) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 1e5, 0, 0};  // unstable until h k1 < 2.8, i.e. n > 35000
    vel::RKWork w;
    std::array<double, 5> y{0, 1e-30, 0, 1, 0};
    int n = 16384;
    vel::IntegrateIntervalDoubling(ws, 3, y, 1.0, n, vel::DoublingLimit::Int16Overflow, w);
    EXPECT_LE(n, 16384);
    EXPECT_EQ(y[1], 0);  // died away in the first halves
    EXPECT_EQ(y[3], 1);

    // A <=> C, both ways at 1e9: no count and no budget of halvings follows it
    ws.ModelNr = 15;
    ws.kConst = {0, 1e9, 1e9, 0.1};
    for (auto limit : {vel::DoublingLimit::Cap16000, vel::DoublingLimit::Int16Overflow}) {
        vel::RKWork fast;
        y = {0, 1, 0, 0, 0};
        n = 1;
        EXPECT_THROW(vel::IntegrateIntervalDoubling(ws, 3, y, 1.0, n, limit, fast), vel::RunError);
        EXPECT_EQ(fast.halvings, 0);
    }
}

} // namespace
