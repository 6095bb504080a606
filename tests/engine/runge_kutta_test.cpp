#include "engine/runge_kutta.h"

#include <gtest/gtest.h>

#include <array>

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

TEST(RungeKutta, StepDoublingSettlesAndStartsTheNextIntervalWithAQuarter) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 1, 0, 0};
    vel::RKWork w;
    std::array<double, 5> y{0, 1, 0, 0, 0};
    int n = 1;
    vel::IntegrateIntervalDoubling(ws, 3, y, 1.0, n, vel::DoublingLimit::Cap16000, w);
    // one step gives 0.375, two steps 0.36817: 0.9 % apart, so two are accepted
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(y[1], 0.3681708, 1e-7);
    EXPECT_EQ(vel::NextStartCount(3), 1);
    EXPECT_EQ(vel::NextStartCount(64), 16);
}

TEST(RungeKutta, TheBatchCountOverflowsAtSixteenBitsTheCourseCountIsCapped) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 1e5, 0, 0};  // unstable until h k1 < 2.8, i.e. n > 35000
    vel::RKWork w;
    std::array<double, 5> y{0, 1e-30, 0, 1, 0};
    int n = 16384;
    EXPECT_THROW(vel::IntegrateIntervalDoubling(ws, 3, y, 1.0, n, vel::DoublingLimit::Int16Overflow, w),
                 vel::RunError);
}

} // namespace
