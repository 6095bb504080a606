// Long spans and extreme constants: a time course or a steady state is either
// within the possible range (no concentration below zero, balances kept) or a
// reported calculation error, never a wrong result shown as valid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/steady_state.h"
#include "engine/time_course.h"
#include "model_setup.h"
#include "support/scripted_messages.h"

namespace {

using engine_test::standardValues;

double lowestConcentration(const vel::Workspace& ws) {
    double low = 0;
    for (const auto* c : {&ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ})
        for (int i = 0; i <= ws.AnzIntervalle; ++i) low = std::min(low, (*c)[static_cast<std::size_t>(i)]);
    return low;
}

struct LongSpan {
    int model;
    double tEnd;
    double k1, k2;  // 0: the standard constant
    bool mustDraw;  // else a reported error is an answer too
};

TEST(EngineLimits, LongSpansDrawOrFailButNeverGoNegative) {
    const LongSpan cases[] = {
        {10, 1000, 0, 0, true},  {7, 10000, 0, 0, true},   {18, 10000, 0, 0, true},
        {14, 1000, 1e4, 1e4, true}, {15, 1e4, 0, 0, true},  {20, 1e8, 0, 0, false},
        {20, 1e9, 0, 0, false},  {20, 100, 1e30, 0, false},
    };
    for (const LongSpan& tc : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << tc.model << " t(max) " << tc.tEnd << " k1 " << tc.k1);
        vel::Workspace ws;
        standardValues(ws, tc.model);
        if (tc.k1 > 0) ws.kConst[1] = tc.k1;
        if (tc.k2 > 0) ws.kConst[2] = tc.k2;
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, tc.model, tc.tEnd, err);
        if (tc.mustDraw) {
            ASSERT_EQ(err, 0);
        }
        if (err != 0) {
            EXPECT_EQ(err, -1);
            continue;
        }
        EXPECT_GE(lowestConcentration(ws), 0);
        if (tc.model == 20) {
            // A => P: the balance holds and the course ends at its limit.
            const int last = ws.AnzIntervalle;
            EXPECT_NEAR(ws.cSimA[last] + ws.cSimP[last], 1, 1e-9);
            EXPECT_NEAR(ws.cSimA[last], 0, 1e-3);
        }
    }
}

TEST(EngineLimits, SteadyStateWithVanishingConstantsKeepsItsBalances) {
    // Model 10 with a huge residence time and vanishing constants: balances
    // formed as feed less extent lose every digit there (c(P) = -2.5 from
    // c(S,0) = 5); each concentration from its own form keeps them.
    const std::array<double, 4> cases[] = {
        {0, 1e-30, 1e-30, 1e-30}, {0, 1.5, 1e-30, 0.005}, {0, 1.5, 0.01, 1e-30}, {0, 1e-30, 0.01, 0.005}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "k " << k[1] << " " << k[2] << " " << k[3]);
        vel::Workspace ws;
        testing_support::ScriptedMessages msg;
        standardValues(ws, 10);
        ws.kConst = k;
        double UA = 0, V = 1, VStrom = 0, tau = 1e9;
        vel::SpeciesArray c{};
        std::array<double, 4> ksi{};
        int16_t notReachable = 0, error = 0;
        vel::CalcRKcontiSteadyState(ws, msg, 10, 3, UA, V, VStrom, tau, c, ksi, notReachable, error);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(notReachable, 0);
        for (int i = 1; i <= 5; ++i) EXPECT_GE(c[static_cast<std::size_t>(i)], 0) << "slot " << i;
        EXPECT_NEAR(c[2] + c[3] + c[4], 5, 1e-14) << "S is found again as S, ES or P";
    }
}

} // namespace
