// Curve data of the stirred-tank and cascade diagrams.
#include "engine/reactor_diagram.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"

namespace {

using vel::Workspace;

struct ReactorDiagram : ::testing::Test {
    Workspace ws;
    int16_t flag = 5;

    void firstOrder(double k1, vel::SpeciesArray c0) {
        ws.ModelNr = 2;
        ws.kConst = {0, k1, 0, 0};
        ws.c0 = c0;
    }
};

TEST_F(ReactorDiagram, StirredTankSweep) {
    firstOrder(0.1, {0, 1, 0, 0, 0, 0});
    // the result the window shows
    ws.VStrom = 0.7;
    ws.UA = 0.5;
    ws.cEnd = {0, 0.5, 0, 0, 0.5, 0};
    ws.ksi = {0, 0.5, 0, 0};
    CalcRKcontiDiagram(ws, 2, 10, flag);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(200, ws.AnzIntervalle);
    EXPECT_EQ(1e-6, ws.tSim[0]);
    EXPECT_DOUBLE_EQ(20.000001, ws.tSim[200]);
    EXPECT_DOUBLE_EQ(1e-6 + 100 * 0.1, ws.tSim[100]);
    for (int i : {0, 57, 200}) {
        const double t = ws.tSim[i];
        EXPECT_FUZZY(1 / (1 + 0.1 * t), ws.cSimA[i], 1e-14) << i;
        EXPECT_FUZZY(0.1 * t / (1 + 0.1 * t), ws.cSimP[i], 1e-14) << i;
        EXPECT_EQ(0, ws.cSimC[i]);
    }
    const auto& b = ws.Bereiche;
    EXPECT_EQ(0, b.ZeitMin);
    EXPECT_EQ(20, b.ZeitMax);
    EXPECT_FLOAT_EQ(1.02f, b.KonzMax);
    EXPECT_FLOAT_EQ(-0.0204f, b.KonzMin);
    // The shown result stays in the workspace: outlet, conversion, extents, flow.
    EXPECT_EQ((vel::SpeciesArray{0, 0.5, 0, 0, 0.5, 0}), ws.cEnd);
    EXPECT_EQ(0.5, ws.UA);
    EXPECT_EQ((std::array<double, 4>{0, 0.5, 0, 0}), ws.ksi);
    EXPECT_EQ(0.7, ws.VStrom);
}

TEST_F(ReactorDiagram, StirredTankSweepScalesToOneSpecies) {
    firstOrder(0.1, {0, 1, 0, 0, 0, 0});
    ws.SpecialScaling = -1;
    ws.SpecialScalingNr = 4;  // P
    CalcRKcontiDiagram(ws, 2, 10, flag);
    const float pMax = static_cast<float>(ws.cSimP[200]);
    const float pMin = static_cast<float>(ws.cSimP[0]);
    const double wide = pMax + (pMax - pMin) * 0.02;
    EXPECT_FLOAT_EQ(static_cast<float>(wide), ws.Bereiche.KonzMax);
    EXPECT_FLOAT_EQ(static_cast<float>(pMin - (wide - pMin) * 0.02), ws.Bereiche.KonzMin);
}

TEST_F(ReactorDiagram, StirredTankSweepCapsAnOutletAboveTheFeed) {
    // Q is fed far above A + B + P: the y range falls back to the larger of
    // c0(A) and c0(B).
    ws.ModelNr = 16;
    ws.kConst = {0, 1, 0, 0};
    ws.c0 = {0, 1, 0.5, 0, 0.2, 5};
    CalcRKcontiDiagram(ws, 16, 4, flag);
    EXPECT_GT(ws.cSimQ[200], 5);
    EXPECT_FLOAT_EQ(1.02f, ws.Bereiche.KonzMax);
    EXPECT_FLOAT_EQ(-0.0204f, ws.Bereiche.KonzMin);
}

TEST_F(ReactorDiagram, CascadeStaircase) {
    firstOrder(0.2, {0, 1, 0, 0, 0.1, 0});
    vel::Array2D<double> stage(6, 5);
    for (int n = 1; n <= 6; ++n) {
        stage(n, 1) = std::pow(0.5, n);
        stage(n, 4) = 0.1 + 1 - std::pow(0.5, n);
    }
    CalcCascadeStageDiagram(ws, stage, 6, flag);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(280, ws.AnzIntervalle);
    // W = 47 points per stage, so the arrays reach index 1 + 6 * 47 = 283.
    const double o = 6.0 / 280;
    EXPECT_EQ(0, ws.tSim[0]);
    EXPECT_EQ(o, ws.tSim[1]);
    EXPECT_EQ(1, ws.cSimA[0]);
    EXPECT_EQ(1, ws.cSimA[1]);
    EXPECT_EQ(0.5, ws.cSimA[2]);
    EXPECT_EQ(0.5, ws.cSimA[48]);
    EXPECT_EQ(0.25, ws.cSimA[49]);
    EXPECT_EQ(std::pow(0.5, 6), ws.cSimA[283]);
    EXPECT_FUZZY(283 * o, ws.tSim[283], 1e-12);
    EXPECT_EQ(0, ws.Bereiche.ZeitMin);
    EXPECT_EQ(6, ws.Bereiche.ZeitMax);
    EXPECT_FLOAT_EQ(1.02f * static_cast<float>(stage(6, 4)), ws.Bereiche.KonzMax);
    EXPECT_FLOAT_EQ(-0.02f, ws.Bereiche.KonzMin);
}

TEST_F(ReactorDiagram, StaircasePointsPerStage) {
    firstOrder(0.2, {0, 1, 0, 0, 0, 0});
    // N: W = 280/N rounded (halves to even), last index 1 + N W; for N = 4
    // stage 3 ends at point 211 and stage 4 fills 212..281.
    const int W[] = {0, 0, 140, 93, 70, 56, 47, 40, 35, 31};
    for (int16_t n = 2; n <= 9; ++n) {
        vel::Array2D<double> stage(n, 5);
        for (int j = 1; j <= n; ++j)
            stage(j, 1) = j;
        CalcCascadeStageDiagram(ws, stage, n, flag);
        const int last = 1 + n * W[n];
        EXPECT_EQ(n, ws.cSimA[last]) << n;
        EXPECT_EQ(n - 1, ws.cSimA[last - W[n]]) << n;
        EXPECT_EQ(n, ws.cSimA[last - W[n] + 1]) << n;
        EXPECT_EQ(1, ws.cSimA[1 + W[n]]) << n;
    }
}

TEST_F(ReactorDiagram, CascadeTimeSweep) {
    firstOrder(0.2, {0, 1, 0, 0, 0, 0});
    ws.NKaskade = 2;
    // the run the window shows: feed and two stage outlets, last stage conversion
    ws.cKaskade.redim(3, 5);
    for (int k = 1; k <= 3; ++k) ws.cKaskade(k, 1) = 1.0 / k;
    ws.UA = 0.25;
    ws.ksi = {0, 0.125, 0, 0};
    const vel::Array2D<double> shown = ws.cKaskade;
    vel::Array2D<double> stage;
    CalcCascadeTimeDiagram(ws, 2, 10, stage, flag);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(200, ws.AnzIntervalle);
    EXPECT_EQ(2, stage.ubound1());
    EXPECT_EQ(5, stage.ubound2());
    EXPECT_EQ(1e-8, ws.tSim[0]);
    EXPECT_DOUBLE_EQ(20 + 1e-8, ws.tSim[200]);
    for (int d : {0, 80, 200}) {
        const double perStage = 1 + 0.2 * ws.tSim[d] / 2;
        EXPECT_FUZZY(1 / (perStage * perStage), ws.cSimA[d], 1e-14) << d;
        EXPECT_FUZZY_ABS(1 - 1 / (perStage * perStage), ws.cSimP[d], 1e-14, 1e-15) << d;
    }
    // stage holds the outlets of the last point; the shown run stays in the workspace
    const double perStage = 1 + 0.2 * ws.tSim[200] / 2;
    EXPECT_FUZZY(1 / perStage, stage(1, 1), 1e-14);
    EXPECT_EQ(ws.cSimA[200], stage(2, 1));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(k, 1), ws.cKaskade(k, 1)) << k;
    EXPECT_EQ(3, ws.cKaskade.ubound1());
    EXPECT_EQ(0.25, ws.UA);
    EXPECT_EQ((std::array<double, 4>{0, 0.125, 0, 0}), ws.ksi);
    EXPECT_FLOAT_EQ(1.02f, ws.Bereiche.KonzMax);
    EXPECT_FLOAT_EQ(-0.02f, ws.Bereiche.KonzMin);
    EXPECT_EQ(20, ws.Bereiche.ZeitMax);
}

TEST_F(ReactorDiagram, CascadeTimeSweepOfTheSearchModels) {
    // Model 7 searches at every point and stage; the sweep stays monotone.
    ws.ModelNr = 7;
    ws.kConst = {0, 1, 0.3, 0};
    ws.c0 = {0, 1, 1, 0, 0, 0};
    ws.NKaskade = 3;
    vel::Array2D<double> stage;
    CalcCascadeTimeDiagram(ws, 7, 5, stage, flag);
    for (int d = 1; d <= 200; ++d)
        ASSERT_LT(ws.cSimA[d], ws.cSimA[d - 1]) << d;
    EXPECT_GT(ws.cSimA[200], 0);
}

} // namespace

// In any time unit the sweeps start just above tau = 0 and end at 2 tm, the end
// of their range: with tm of a minute in years (1.9E-6 a) a fixed start of
// 1E-6 (1E-8 for the cascade) shifted them by a quarter (a 400th) of the range.
TEST_F(ReactorDiagram, SweepsSpanTheirRangeInEveryTimeUnit) {
    for (const double tm : {10.0, 1.0 / 60, 1.0 / 1440, 60.0 / (365.0 * 86400)}) {
        const double tmax = 2 * tm;
        firstOrder(0.1, {0, 1, 0, 0, 0, 0});
        CalcRKcontiDiagram(ws, 2, tm, flag);
        EXPECT_GT(ws.tSim[0], 0) << tm;
        EXPECT_LE(ws.tSim[0], 1e-7 * tmax) << tm;
        EXPECT_LE(ws.tSim[200], tmax * (1 + 1e-7)) << tm;
        EXPECT_LE(ws.tSim[200], ws.Bereiche.ZeitMax * (1 + 1e-6)) << tm;
        ws.NKaskade = 2;
        vel::Array2D<double> stage;
        CalcCascadeTimeDiagram(ws, 2, tm, stage, flag);
        EXPECT_GT(ws.tSim[0], 0) << tm;
        EXPECT_LE(ws.tSim[0], 1e-9 * tmax) << tm;
        EXPECT_LE(ws.tSim[200], tmax * (1 + 1e-9)) << tm;
    }
}
