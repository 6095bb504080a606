// Steady states of models 10, 13, 14, 15 and 18.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/steady_state.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using testing_support::FakeStirredTank;
using testing_support::ScriptedMessages;
using vel::Workspace;

constexpr double kNone = NAN;  // slot not written by the model

const std::string kM2 =
    "Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.\r\n(Testen Sie durch Vorgabe der "
    "Verweilzeit)";

struct SteadyEnzyme : ::testing::Test {
    Workspace ws;
    ScriptedMessages msg;
    FakeStirredTank tank;

    /** k = (2, 1, 0.5), inlet (1, 2, 0.2, 0.1, 0.05), or another B. */
    void setUp(int m, double cB = 2) {
        ws.ModelNr = static_cast<int16_t>(m);
        ws.kConst = {0, 2, 1, 0.5};
        ws.c0 = {0, 1, cB, 0.2, 0.1, 0.05};
        tank.volume = 1;
    }
};

// The worked table: k1 = 2, k2 = 1, k3 = 0.5, inlet (1, 2, 0.2, 0.1, 0.05).
struct Row {
    int model;
    bool tauGiven;  // else U = 0.5 given
    double tau, ksi1, ksi2, c1, c2, c3, c4;
};

const Row kTable[] = {
    {13, true, 2, 0.82461, 0.48730, 0.17539, 1.17539, 0.53730, 0.58730},
    {13, false, 0.33333, 0.5, 0.14444, 0.5, 1.5, 0.55556, 0.24444},
    {14, true, 2, 0.8, 0.475, 0.2, kNone, 0.525, 0.575},
    {14, false, 0.5, 0.5, 0.18571, 0.5, kNone, 0.51429, 0.28571},
    {15, true, 2, 0.63333, 0.41667, 0.36667, kNone, 0.41667, 0.51667},
    {15, false, 0.95125, 0.5, 0.22562, 0.5, kNone, 0.47438, 0.32562},
    {18, true, 2, 0.69525, 0.44762, 0.30475, 1.30475, 0.44762, 0.54762},
    {18, false, 0.52838, 0.5, 0.14629, 0.5, 1.5, 0.55371, 0.24629},
    {10, true, 2, 0.69525, 0.44762, 0.30475, 1.30475, 0.44762, 0.54762},
    {10, false, 0.52838, 0.5, 0.14629, 0.5, 1.5, 0.55371, 0.24629},
};

TEST_F(SteadyEnzyme, WorkedTable) {
    for (const Row& row : kTable) {
        SCOPED_TRACE(::testing::Message() << "model " << row.model << (row.tauGiven ? " tau given" : " U given"));
        setUp(row.model);
        if (row.tauGiven) {
            ws.tReaktor = row.tau;
            ASSERT_TRUE(tank.start(ws, msg, ws.ModelNr, 3));
            EXPECT_NEAR(1 - ws.cEnd[1], ws.UA, 1e-15);
        } else {
            ws.UA = 0.5;
            ASSERT_TRUE(tank.start(ws, msg, ws.ModelNr, 0));
            EXPECT_NEAR(1 / row.tau, ws.VStrom, 1e-4);
        }
        EXPECT_NEAR(row.tau, ws.tReaktor, 5e-6);
        EXPECT_NEAR(row.ksi1, ws.ksi[1], 5e-6);
        EXPECT_NEAR(row.ksi2, ws.ksi[2], 5e-6);
        const double c[] = {0, row.c1, row.c2, row.c3, row.c4, 0};
        for (int i = 1; i <= 5; ++i) {
            if (std::isnan(c[i]))
                EXPECT_EQ(0, ws.cEnd[i]) << "slot " << i << " is not the model's";
            else
                EXPECT_NEAR(c[i], ws.cEnd[i], 5e-6) << "slot " << i;
        }
        EXPECT_TRUE(msg.shown.empty());
    }
}

// After the message "not reachable" both flags stayed 0 with tau = 0, so the
// window would have shown and recorded a result; the not-reachable flag is set.
TEST_F(SteadyEnzyme, ConversionNotReachableSetsTheFlag) {
    struct Case {
        int model;
        double cB;
        double U;
    } cases[] = {{18, 2, 1}, {15, 2, 1}, {18, 0.4, 0.5}, {10, 0.4, 0.5}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << tc.model << " U " << tc.U);
        setUp(tc.model, tc.cB);
        msg.shown.clear();
        ws.UA = tc.U;
        ws.tReaktor = 3;
        ws.VStrom = 8;
        EXPECT_FALSE(tank.start(ws, msg, ws.ModelNr, 0));
        EXPECT_EQ(-1, tank.notReachable);
        EXPECT_EQ(0, tank.error);
        EXPECT_EQ(0, ws.tReaktor);
        EXPECT_EQ(8, ws.VStrom);
        ASSERT_EQ(1u, msg.shown.size());
        EXPECT_EQ(kM2, msg.last().text);
        EXPECT_EQ(16, msg.last().style);
        EXPECT_EQ(" Ausführung nicht möglich ", msg.last().title);
        if (tc.model == 15) {
            // Model 15 keeps the outlet of A it wrote before the test, and no C.
            EXPECT_EQ((1 - tc.U) * ws.c0[1], ws.cEnd[1]);
            EXPECT_EQ(0, ws.cEnd[3]);
        }
    }
}

TEST_F(SteadyEnzyme, Model13BTooShort) {
    setUp(13, 0.4);
    ws.UA = 0.5;
    EXPECT_FALSE(tank.start(ws, msg, 13, 0));
    EXPECT_EQ(-1, tank.notReachable);
    EXPECT_NEAR(-5, ws.tReaktor, 1e-12);
    EXPECT_NEAR(-0.1, ws.cEnd[2], 1e-12);
    ASSERT_EQ(1u, msg.shown.size());
    EXPECT_EQ("Die Anfangskonzentration von B ist für den gewünschten Umsatz nicht ausreichend.\r\n"
              "(Testen Sie durch Vorgabe der Verweilzeit)",
              msg.last().text);
}

TEST_F(SteadyEnzyme, NoRealRootGivenTauSetsTheErrorFlag) {
    // Negative inlets leave the quadratic without real roots.
    setUp(13);
    ws.c0[1] = -1;
    ws.c0[2] = -1;
    ws.tReaktor = 2;
    ws.UA = 0.25;
    EXPECT_FALSE(tank.start(ws, msg, 13, 3));
    EXPECT_EQ(-1, tank.error);
    EXPECT_EQ(0.25, ws.UA);
    EXPECT_EQ(0, ws.cEnd[1]);

    // In a cascade stage row n, UA and U(n) stay as they were.
    ws.cKaskade.redim(2, 5);
    for (int i = 1; i <= 5; ++i)
        ws.cKaskade(1, i) = ws.c0[i];
    vel::Array2D<double> stage(1, 5);
    stage(1, 1) = 7;
    std::vector<double> U{0, 0.6};
    double V = 1, VStrom = 0;
    int16_t nr = 0, err = 0;
    vel::CalcCascade(ws, 1, 13, 3, 1.0, U, V, VStrom, 2.0, stage, nr, err);
    EXPECT_EQ(-1, err);
    EXPECT_EQ(7, stage(1, 1));
    EXPECT_EQ(0.25, ws.UA);
    EXPECT_EQ(0.6, U[1]);
}

TEST_F(SteadyEnzyme, WithoutTheBackReactionTheChainIsIrreversible) {
    // A + B <=> C => P with k2 = 0 is A + B => C => P (model 9, its k2 the
    // k3 here): no quotient by k2 is left in the balances
    setUp(18);
    ws.kConst[2] = 0;
    ws.tReaktor = 2;
    ASSERT_TRUE(tank.start(ws, msg, 18, 3));
    const vel::SpeciesArray chain = ws.cEnd;
    setUp(9);
    ws.kConst = {0, 2, 0.5, 0};
    ws.tReaktor = 2;
    ASSERT_TRUE(tank.start(ws, msg, 9, 3));
    for (int i = 1; i <= 4; ++i) EXPECT_FUZZY(ws.cEnd[static_cast<std::size_t>(i)], chain[static_cast<std::size_t>(i)], 1e-14) << i;
}

} // namespace
