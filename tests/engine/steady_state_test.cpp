// Steady-state frame (modes, flags, cascade stages) and the single-reaction
// models.
#include "engine/steady_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/model_setup.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using testing_support::FakeCascade;
using testing_support::FakeStirredTank;
using testing_support::ScriptedMessages;
using vel::RunError;
using vel::RunErrorCode;
using vel::Workspace;

const std::string kM2 =
    "Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.\r\n(Testen Sie durch Vorgabe der "
    "Verweilzeit)";

struct Fixture : ::testing::Test {
    Workspace ws;
    ScriptedMessages msg;
    FakeStirredTank tank;

    void model(int m, vel::RateConstArray k, vel::SpeciesArray c0) {
        ws.ModelNr = static_cast<int16_t>(m);
        ws.kConst = k;
        ws.c0 = c0;
        vel::SetStoichMatrix(ws, ws.nOrdnung);
    }
    bool run(int16_t mode) { return tank.start(ws, msg, ws.ModelNr, mode); }
};

using SteadyFrame = Fixture;

TEST_F(SteadyFrame, ModesDeriveTheOpenQuantity) {
    // Model 2, U and V given: tau = U / (k (1 - U)), V* = V / tau.
    model(2, {0, 0.15, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.UA = 0.8;
    tank.volume = 2;
    ASSERT_TRUE(run(0));
    EXPECT_FUZZY(26.666667, ws.tReaktor, 1e-7);
    EXPECT_FUZZY(0.075, ws.VStrom, 1e-12);
    EXPECT_DOUBLE_EQ(0.8, ws.UA);

    // U and V*: V = V* tau.
    ws.VStrom = 0.3;
    ASSERT_TRUE(run(1));
    EXPECT_FUZZY(0.3 * 26.666667, tank.volume, 1e-7);

    // V and V*: tau = V / V* before the case runs.
    tank.volume = 2;
    ws.VStrom = 0.5;
    ASSERT_TRUE(run(2));
    EXPECT_DOUBLE_EQ(4, ws.tReaktor);
    EXPECT_FUZZY(0.15 * 4 / (1 + 0.15 * 4), ws.UA, 1e-14);

    // tau and V: V* = V / tau; tau and V*: V = V* tau.
    ws.tReaktor = 10;
    ASSERT_TRUE(run(3));
    EXPECT_DOUBLE_EQ(0.2, ws.VStrom);
    ws.VStrom = 0.25;
    ASSERT_TRUE(run(4));
    EXPECT_DOUBLE_EQ(2.5, tank.volume);
    EXPECT_TRUE(msg.shown.empty());
}

TEST_F(SteadyFrame, WorkedExampleOfTheGeneralBalance) {
    model(2, {0, 0.1, 0, 0}, {0, 1, 0, 0, 0.25, 0});
    ws.UA = 0.5;
    tank.volume = 3;
    ASSERT_TRUE(run(0));
    EXPECT_DOUBLE_EQ(0.5, ws.ksi[1]);
    EXPECT_DOUBLE_EQ(0.5, ws.cEnd[1]);
    EXPECT_DOUBLE_EQ(0.75, ws.cEnd[4]);
    EXPECT_FUZZY(10, ws.tReaktor, 1e-14);
    EXPECT_FUZZY(0.3, ws.VStrom, 1e-14);

    // Zero order: tau = U c0(A) / k1, whatever c(A).
    model(1, {0, 0.2, 0, 0}, {0, 2, 0, 0, 0, 0});
    ws.UA = 0.4;
    ws.VStrom = 0.5;
    ASSERT_TRUE(run(1));
    EXPECT_DOUBLE_EQ(4, ws.tReaktor);
    EXPECT_DOUBLE_EQ(2, tank.volume);
}

TEST_F(SteadyFrame, OtherModesOnlyClearTheOutputs) {
    model(2, {0, 0.1, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.cEnd = {9, 9, 9, 9, 9, 9};
    ws.ksi = {9, 9, 9, 9};
    ws.UA = 0.3;
    ws.tReaktor = 7;
    ws.VStrom = 5;
    tank.volume = 6;
    for (int16_t mode : {5, -1}) {
        ASSERT_TRUE(run(mode));
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(0, ws.cEnd[i]);
        EXPECT_EQ(0, ws.ksi[1]);
        EXPECT_EQ(0.3, ws.UA);
        EXPECT_EQ(7, ws.tReaktor);
        EXPECT_EQ(5, ws.VStrom);
        EXPECT_EQ(6, tank.volume);
    }
    // Model 0 in mode 3: only V* is derived.
    ws.tReaktor = 4;
    tank.volume = 2;
    EXPECT_TRUE(tank.start(ws, msg, 0, 3));
    EXPECT_EQ(0.5, ws.VStrom);
    EXPECT_EQ(0.3, ws.UA);
}

TEST_F(SteadyFrame, FaultsTheWindowsKeepAwayRaiseRunErrors) {
    model(2, {0, 0.1, 0, 0}, {0, 1, 0, 0, 0, 0});
    tank.volume = 2;
    ws.VStrom = 0;
    try {
        run(2);
        FAIL() << "V* = 0 in mode 2";
    } catch (const RunError& e) {
        EXPECT_EQ(RunErrorCode::DivisionByZero, e.code());
    }
    ws.tReaktor = 0;
    EXPECT_THROW(run(3), RunError);
    ws.c0[1] = 0;
    ws.tReaktor = 1;
    EXPECT_THROW(run(3), RunError);  // U(A) = 0/0
    // Order n with a non-positive rate constant: logarithm of a bad value.
    model(20, {0, -1, 0, 0}, {0, 1, 0, 0, 0, 0});
    try {
        run(3);
        FAIL() << "ln of a negative k1";
    } catch (const RunError& e) {
        EXPECT_EQ(RunErrorCode::InvalidCall, e.code());
    }
}

TEST_F(SteadyFrame, BTooShortForTheConversion) {
    model(4, {0, 1, 0, 0}, {0, 1, 0.5, 0, 0, 0});
    ws.UA = 0.6;
    ws.tReaktor = 11;
    ws.VStrom = 12;
    tank.volume = 13;
    EXPECT_FALSE(run(0));
    EXPECT_EQ(-1, tank.notReachable);
    EXPECT_EQ(0, tank.error);
    ASSERT_EQ(1u, msg.shown.size());
    EXPECT_EQ("Die Anfangskonzentration von B ist für den gewünschten Umsatz nicht ausreichend.", msg.last().text);
    EXPECT_EQ(16, msg.last().style);
    EXPECT_EQ(" Ausführung nicht möglich ", msg.last().title);
    EXPECT_FUZZY(-0.1, ws.cEnd[2], 1e-12);
    EXPECT_EQ(11, ws.tReaktor);
    EXPECT_EQ(12, ws.VStrom);
    EXPECT_EQ(13, tank.volume);
}

// A conversion beyond the equilibrium gave a negative residence time as a
// result; it is reported as not reachable (message M2) instead.
TEST_F(SteadyFrame, ConversionBeyondEquilibriumIsNotReachable) {
    model(8, {0, 0.5, 0.1, 0}, {0, 1, 0, 0, 0, 0});
    ws.UA = 0.9;  // equilibrium at 5/6
    tank.volume = 2;
    ws.VStrom = 7;
    EXPECT_FALSE(run(0));
    EXPECT_EQ(-1, tank.notReachable);
    EXPECT_EQ(0, tank.error);
    EXPECT_EQ(0, ws.tReaktor);
    EXPECT_EQ(7, ws.VStrom);
    ASSERT_EQ(1u, msg.shown.size());
    EXPECT_EQ(kM2, msg.last().text);
    EXPECT_EQ(16, msg.last().style);

    // Just inside the equilibrium it is an ordinary steady state.
    ws.UA = 0.8;
    msg.shown.clear();
    EXPECT_TRUE(run(0));
    EXPECT_FUZZY(0.8 / (0.5 * 0.2 - 0.1 * 0.8), ws.tReaktor, 1e-12);
    EXPECT_TRUE(msg.shown.empty());
}

// No net rate at the outlet: no residence time reaches the conversion (it
// would take an endless one), which the user is told, not a failure.
TEST_F(SteadyFrame, ZeroRateIsNotReachable) {
    model(5, {0, 0.3, 0, 0}, {0, 1, 0, 0, 0, 0});  // autocatalysis without P: rate 0 ...
    ws.UA = 0;
    ws.tReaktor = 3;
    EXPECT_FALSE(run(1));  // ... at U = 0
    EXPECT_EQ(0, tank.error);
    EXPECT_EQ(-1, tank.notReachable);
    EXPECT_EQ(0, ws.tReaktor);
    ASSERT_EQ(1u, msg.shown.size());
    EXPECT_EQ("Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.\r\n(Testen Sie durch Vorgabe der Verweilzeit)",
              msg.last().text);
    // so is the conversion of the equilibrium itself: A <=> P, K = 3
    msg.shown.clear();
    model(8, {0, 3, 1, 0}, {0, 1, 0, 0, 0, 0});
    ws.UA = 0.75;
    EXPECT_FALSE(run(0));
    EXPECT_EQ(-1, tank.notReachable);
    EXPECT_EQ(1u, msg.shown.size());
}

// Model 20 with the 1:1 balance of its rate law on both paths.
TEST_F(SteadyFrame, OrderNConversionGivenUsesOneToOneBalance) {
    ws.nOrdnung = 2;
    model(20, {0, 1, 0, 0}, {0, 1, 0, 0, 0.1, 0});
    ws.UA = 0.5;
    tank.volume = 1;
    ASSERT_TRUE(run(0));
    EXPECT_DOUBLE_EQ(0.5, ws.ksi[1]);
    EXPECT_DOUBLE_EQ(0.6, ws.cEnd[4]);
    EXPECT_FUZZY(2, ws.tReaktor, 1e-14);  // 0.5 / (1 * 0.5^2)
}

// ---- single-reaction models, residence time given

struct TauCase {
    int model;
    vel::RateConstArray k;
    vel::SpeciesArray c0;
    double tau;
    double ksi;
    vel::SpeciesArray c;  // expected outlet
    double tol;
};

TEST_F(SteadyFrame, SingleReactionCasesGivenTau) {
    const double r5 = std::sqrt(5.0);
    const TauCase cases[] = {
        {1, {0, 0.01, 0, 0}, {0, 1, 0, 0, 0.5, 0}, 200, 1, {0, 0, 0, 0, 1.5, 0}, 1e-15},  // clipped at c0(A)
        {1, {0, 0.01, 0, 0}, {0, 1, 0, 0, 0, 0}, 50, 0.5, {0, 0.5, 0, 0, 0.5, 0}, 1e-15},
        {2, {0, 0.1, 0, 0}, {0, 1, 0, 0, 0, 0}, 10, 0.5, {0, 0.5, 0, 0, 0.5, 0}, 1e-15},
        {3, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, 1, 0.25, {0, 0.5, 0, 0, 0.25, 0}, 1e-15},
        {3, {0, 0.5, 0, 0}, {0, 2, 0, 0, 0, 0}, 3, 2.0 / 3, {0, 2.0 / 3, 0, 0, 2.0 / 3, 0}, 1e-14},
        {4, {0, 1, 0, 0}, {0, 1, 1, 0, 0, 0}, 1, (3 - r5) / 2, {0, (r5 - 1) / 2, (r5 - 1) / 2, 0, (3 - r5) / 2, 0}, 1e-14},
        {4, {0, 2, 0, 0}, {0, 1, 0.5, 0, 0, 0}, 5, 0.425834, {0, 0.574166, 0.074166, 0, 0.425834, 0}, 1e-6},
        // burning steady state of the autocatalysis: c0(A) - 1/(k1 tau)
        {5, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, 4, 0.75, {0, 0.25, 0, 0, 0.75, 0.75}, 1e-15},
        {16, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, 0.5, 0, {0, 1, 0, 0, 0, 0}, 1e-15},  // p > 0: no reaction
        {8, {0, 0.5, 0.1, 0}, {0, 1, 0, 0, 0, 0}, 10, 5.0 / 7, {0, 2.0 / 7, 0, 0, 5.0 / 7, 0}, 1e-14},
        // k1 = 4 k2: the balance is linear in ksi
        {12, {0, 0.4, 0.1, 0}, {0, 1, 1, 0, 0, 0}, 1, 2.0 / 9, {0, 7.0 / 9, 7.0 / 9, 0, 4.0 / 9, 0}, 1e-14},
        {12, {0, 1, 0.1, 0}, {0, 1, 1, 0, 0, 0}, 1, 0.3591279035558119,
         {0, 0.6408720964441881, 0.6408720964441881, 0, 0.7182558071116238, 0}, 1e-14},
        {17, {0, 1, 0.5, 0}, {0, 1, 1, 0, 0, 0}, 2, (3 - r5) / 2, {0, (r5 - 1) / 2, (r5 - 1) / 2, 0, (3 - r5) / 2, 0}, 1e-14},
        {19, {0, 1, 0.5, 0}, {0, 1, 1, 0, 0, 0}, 1, 0.3542486889354093,
         {0, 0.6457513110645907, 0.6457513110645907, 0, 0.3542486889354093, 0.3542486889354093}, 1e-14},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << tc.model << " tau " << tc.tau);
        model(tc.model, tc.k, tc.c0);
        ws.tReaktor = tc.tau;
        tank.volume = 1;
        ASSERT_TRUE(run(3));
        EXPECT_FUZZY_ABS(tc.ksi, ws.ksi[1], tc.tol, tc.tol);
        for (int i = 1; i <= 5; ++i)
            EXPECT_FUZZY_ABS(tc.c[i], ws.cEnd[i], tc.tol, tc.tol) << "slot " << i;
        EXPECT_FUZZY_ABS((tc.c0[1] - tc.c[1]) / tc.c0[1], ws.UA, tc.tol, tc.tol);
        EXPECT_EQ(0, ws.ksi[2]);
    }
}

TEST_F(SteadyFrame, QuadraticFailures) {
    // Autocatalysis with p = 0: D = 0, error flag and nothing written.
    model(5, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.tReaktor = 1;
    ws.UA = 0.7;
    EXPECT_FALSE(run(3));
    EXPECT_EQ(-1, tank.error);
    EXPECT_EQ(0, ws.cEnd[1]);
    EXPECT_EQ(0.7, ws.UA);
    // A negative outlet of A after the root choice: error flag, results written.
    model(4, {0, 1, 0, 0}, {0, -0.5, 1, 0, 0, 0});
    EXPECT_FALSE(run(3));
    EXPECT_EQ(-1, tank.error);
    EXPECT_LT(ws.cEnd[1], 0);
    EXPECT_NE(0.7, ws.UA);
}

TEST_F(SteadyFrame, Model19WithEqualConstantsSolvesItsLinearBalance) {
    model(19, {0, 1, 1, 0}, {0, 1, 1, 0, 0, 0});
    ws.tReaktor = 1;
    ASSERT_TRUE(run(3));
    EXPECT_EQ(1, ws.kConst[2]) << "the constants stay as typed";
    EXPECT_DOUBLE_EQ(2 / 3.0, ws.cEnd[1]);  // x = (1 - x)^2 - x^2
}

TEST_F(SteadyFrame, OrderNSearch) {
    // n = 2, k1 = 1, tau = 2: x = 2 (1 - x)^2 has the root 0.5.
    ws.nOrdnung = 2;
    model(20, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.tReaktor = 2;
    ASSERT_TRUE(run(3));
    EXPECT_NEAR(0.5, ws.ksi[1], 1e-7);
    EXPECT_NEAR(0.5, ws.cEnd[4], 1e-7);
    // n = 1 agrees with the first-order closed form.
    ws.nOrdnung = 1;
    model(20, {0, 0.3, 0, 0}, {0, 2, 0, 0, 0, 0});
    ws.tReaktor = 5;
    ASSERT_TRUE(run(3));
    EXPECT_NEAR(2 * 0.3 * 5 / (1 + 0.3 * 5), ws.ksi[1], 1e-7);
}

// ---- cascade stages

using CascadeStage = Fixture;

TEST_F(CascadeStage, ThreeFirstOrderStages) {
    model(2, {0, 0.2, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.NKaskade = 3;
    ws.tReaktor = 15;
    FakeCascade cascade;
    cascade.volume = 1;
    ASSERT_TRUE(cascade.start(ws, 2, 3));
    const double outlet[] = {0, 0.5, 0.25, 0.125};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_DOUBLE_EQ(outlet[n], cascade.stages(n, 1)) << n;
        EXPECT_DOUBLE_EQ(1 - outlet[n], cascade.stages(n, 4)) << n;
        EXPECT_DOUBLE_EQ(1 - outlet[n], cascade.conversion[n]) << n;
    }
    EXPECT_DOUBLE_EQ(0.5, ws.UA);      // conversion of the last stage alone
    EXPECT_DOUBLE_EQ(0.125, ws.ksi[1]);  // half of the last inlet
    EXPECT_DOUBLE_EQ(0.2, ws.VStrom);  // V / tau of one stage
}

TEST_F(CascadeStage, ModeTwoUsesItsOwnStageTime) {
    model(2, {0, 0.25, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.cKaskade.redim(2, 5);
    ws.cKaskade(1, 1) = 1;
    vel::Array2D<double> stage(1, 5);
    std::vector<double> U(2);
    double V = 1, VStrom = 0.25, tau = 99;
    int16_t nr = 5, err = 5;
    vel::CalcCascade(ws, 1, 2, 2, 1.0, U, V, VStrom, tau, stage, nr, err);
    EXPECT_EQ(0, nr);
    EXPECT_EQ(0, err);
    EXPECT_EQ(99, tau);
    EXPECT_DOUBLE_EQ(0.5, stage(1, 1));  // tau 4: k tau / (1 + k tau) = 1/2
}

TEST_F(CascadeStage, ZeroOrderStageWithoutA) {
    model(1, {0, 0.5, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.cKaskade.redim(3, 5);
    ws.cKaskade(2, 4) = 1;  // stage 2 inlet: A used up
    vel::Array2D<double> stage(2, 5);
    stage(2, 2) = 7;
    std::vector<double> U(3);
    ws.UA = 0.4;
    double V = 1, VStrom = 0;
    int16_t nr = 0, err = 0;
    vel::CalcCascade(ws, 2, 1, 3, 1.0, U, V, VStrom, 2, stage, nr, err);
    EXPECT_EQ(0, stage(2, 1));
    EXPECT_EQ(1, stage(2, 4));
    EXPECT_EQ(7, stage(2, 2));  // not the model's: kept
    EXPECT_EQ(0, ws.UA);
    EXPECT_EQ(1, U[2]);
    EXPECT_EQ(0, ws.ksi[1]);
}

TEST_F(CascadeStage, MissingRowsRaiseTheSubscriptError) {
    model(2, {0, 0.25, 0, 0}, {0, 1, 0, 0, 0, 0});
    ws.cKaskade.redim(1, 5);
    vel::Array2D<double> stage(1, 5);
    std::vector<double> U(2);
    double V = 1, VStrom = 1;
    int16_t nr = 0, err = 0;
    try {
        vel::CalcCascade(ws, 2, 2, 3, 1.0, U, V, VStrom, 1, stage, nr, err);
        FAIL();
    } catch (const RunError& e) {
        EXPECT_EQ(RunErrorCode::Subscript, e.code());
    }
}

} // namespace
