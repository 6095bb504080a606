// Steady states of models 6, 7, 9 and 11 (two reactions).
#include <gtest/gtest.h>

#include "engine/steady_state.h"
#include "platform/numtext.h"
#include "reactors/steady_reference.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using testing_support::FakeStirredTank;
using testing_support::ScriptedMessages;
using vel::Workspace;

struct SteadyConsecutive : ::testing::Test {
    Workspace ws;
    ScriptedMessages msg;
    FakeStirredTank tank;

    void model(int m, double k1, double k2, vel::SpeciesArray c0) {
        ws.ModelNr = static_cast<int16_t>(m);
        ws.kConst = {0, k1, k2, 0};
        ws.c0 = c0;
        tank.volume = 1;
    }
    bool tauGiven(double tau) {
        ws.tReaktor = tau;
        return tank.start(ws, msg, ws.ModelNr, 3);
    }
    bool uGiven(double U) {
        ws.UA = U;
        return tank.start(ws, msg, ws.ModelNr, 0);
    }
    void expectOutlet(vel::SpeciesArray c, double tol) {
        for (int i = 1; i <= 5; ++i)
            EXPECT_FUZZY_ABS(c[i], ws.cEnd[i], tol, tol) << "slot " << i;
    }
};

TEST_F(SteadyConsecutive, Model6BothDirections) {
    model(6, 1, 1, {0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(tauGiven(1));
    EXPECT_DOUBLE_EQ(0.5, ws.ksi[1]);
    EXPECT_DOUBLE_EQ(0.25, ws.ksi[2]);
    expectOutlet({0, 0.5, 0, 0.25, 0.25, 0}, 1e-15);
    EXPECT_DOUBLE_EQ(0.5, ws.UA);

    ASSERT_TRUE(uGiven(0.5));
    EXPECT_DOUBLE_EQ(1, ws.tReaktor);
    EXPECT_DOUBLE_EQ(1, ws.VStrom);
    expectOutlet({0, 0.5, 0, 0.25, 0.25, 0}, 1e-15);
}

TEST_F(SteadyConsecutive, Model11BothDirections) {
    model(11, 1, 3, {0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(tauGiven(1));
    EXPECT_FUZZY(0.2, ws.ksi[1], 1e-14);
    EXPECT_FUZZY(0.6, ws.ksi[2], 1e-14);
    expectOutlet({0, 0.2, 0, 0, 0.2, 0.6}, 1e-14);
    EXPECT_FUZZY(0.8, ws.UA, 1e-14);
    ASSERT_TRUE(uGiven(0.8));
    EXPECT_FUZZY(1, ws.tReaktor, 1e-14);
}

TEST_F(SteadyConsecutive, Model9BothDirections) {
    model(9, 1, 1, {0, 1, 1, 0, 0, 0});
    ASSERT_TRUE(tauGiven(1));
    EXPECT_FUZZY(0.381966, ws.ksi[1], 1e-6);  // the smaller root; the larger is 2.618034
    EXPECT_FUZZY(0.190983, ws.ksi[2], 1e-6);
    expectOutlet({0, 0.618034, 0.618034, 0.190983, 0.190983, 0}, 1e-6);
    EXPECT_FUZZY(0.381966, ws.UA, 1e-6);

    ASSERT_TRUE(uGiven(ws.UA));
    EXPECT_FUZZY(1, ws.tReaktor, 1e-12);

    // More B needed than fed: the two-line message, not-reachable, no V*.
    model(9, 1, 1, {0, 1, 0.5, 0, 0, 0});
    ws.VStrom = 42;
    EXPECT_FALSE(uGiven(0.6));
    EXPECT_EQ(-1, tank.notReachable);
    ASSERT_EQ(1u, msg.shown.size());
    EXPECT_EQ("Die Anfangskonzentration von B ist für den gewünschten Umsatz nicht ausreichend.\r\n"
              "(Testen Sie durch Vorgabe der Verweilzeit)",
              msg.last().text);
    EXPECT_EQ(16, msg.last().style);
    EXPECT_EQ(" Ausführung nicht möglich ", msg.last().title);
    EXPECT_FUZZY(-0.1, ws.cEnd[2], 1e-12);
    EXPECT_EQ(42, ws.VStrom);
}

TEST_F(SteadyConsecutive, Model7ConversionGiven) {
    model(7, 1, 0.3, {0, 1, 1, 0, 0, 0});
    ASSERT_TRUE(uGiven(0.5));
    EXPECT_FUZZY(0.423516, ws.ksi[1], 1e-6);
    EXPECT_FUZZY(0.076484, ws.ksi[2], 1e-5);
    expectOutlet({0, 0.5, 0.576484, 0.347031, 0.076484, 0}, 1e-5);
    EXPECT_FUZZY(1.469305, ws.tReaktor, 1e-6);

    // k1 < 2 k2: the larger root 0.5 (the other is -0.933333).
    model(7, 1, 2, {0, 1, 2, 0, 0, 0});
    ASSERT_TRUE(uGiven(0.7));
    EXPECT_FUZZY(0.5, ws.ksi[1], 1e-12);
    EXPECT_FUZZY(0.2, ws.ksi[2], 1e-12);
    EXPECT_FUZZY(1.111111, ws.tReaktor, 1e-6);

    // k1 = 2 k2: the balance is linear in ksi(1).
    model(7, 0.6, 0.3, {0, 1, 1, 0, 0, 0});
    ASSERT_TRUE(uGiven(0.5));
    const double x = 0.6 * 0.5 / (0.6 * 0.5 + 0.6 - 0.3 * 0.5);  // k1 X cB / (k1 X + k1 cB - k2 X)
    EXPECT_FUZZY(x, ws.ksi[1], 1e-14);
    const double cA = 0.5, cB = 1 - x, cC = x - (0.5 - x);
    EXPECT_FUZZY(0.5 / (0.6 * cA * cB + 0.3 * cA * cC), ws.tReaktor, 1e-13);
}

// The larger root used more B than fed and was reported as not reachable;
// the smaller root is the steady state.
TEST_F(SteadyConsecutive, Model7TakesThePhysicalRoot) {
    model(7, 10, 0.1, {0, 1, 0.1, 0, 0, 0});
    ASSERT_TRUE(uGiven(0.1));
    EXPECT_FUZZY(0.0913138, ws.ksi[1], 1e-6);
    EXPECT_FUZZY(1.168055, ws.tReaktor, 1e-6);
    EXPECT_GE(ws.cEnd[2], 0);
    EXPECT_GE(ws.ksi[2], 0);
    EXPECT_TRUE(msg.shown.empty());

    // Beyond what B allows (U = 0.3 needs more than 0.1 B twice over): no root
    // is physical, not reachable without a message, outlet and tau cleared.
    ws.tReaktor = 5;
    EXPECT_FALSE(uGiven(0.3));
    EXPECT_EQ(-1, tank.notReachable);
    expectOutlet({0, 0, 0, 0, 0, 0}, 0);
    EXPECT_EQ(0, ws.tReaktor);
    EXPECT_TRUE(msg.shown.empty());
}

TEST_F(SteadyConsecutive, Model7SearchOnTheConversion) {
    model(7, 1, 0.3, {0, 1, 1, 0, 0, 0});
    ASSERT_TRUE(tauGiven(10));
    EXPECT_NEAR(5.0 / 6, ws.UA, 2e-8);
    expectOutlet({0, 1.0 / 6, 0.375, 0.416667, 0.208333, 0}, 1e-6);

    model(7, 1, 0.3, {0, 1, 0.4, 0, 0, 0});
    ASSERT_TRUE(tauGiven(5));
    EXPECT_NEAR(0.431947, ws.UA, 1e-6);
}

// The stepping search stopped at U = 0.9999999 and, after its pass limit,
// reported an error for a residence time whose steady state lies beyond that
// conversion: the balance's root is found wherever it lies.
TEST_F(SteadyConsecutive, Model7LongResidenceTimeReachesItsSteadyState) {
    model(7, 1, 0.3, {0, 1, 10, 0, 0, 0});
    ASSERT_TRUE(tauGiven(1e12));
    const reactor_test::TankOutlet ref = reactor_test::tankAtTau({7, {0, 1, 10, 0, 0, 0}, {0, 1, 0.3, 0}}, 1e12L);
    EXPECT_FUZZY(static_cast<double>(ref.c[1]), ws.cEnd[1], 1e-12);
    EXPECT_FUZZY(static_cast<double>(1 - ref.c[1]), ws.UA, 1e-15);
    EXPECT_LT(ws.UA, 1);
    for (int i = 2; i <= 4; ++i) EXPECT_FUZZY(static_cast<double>(ref.c[i]), ws.cEnd[i], 1e-12) << "slot " << i;
}

// A, B and C fed alike at 3.4E+38: A takes the place of the C it uses, and the
// balance of A keeps its digits only as c(C) - c(A) - 2 ksi(1) (1E+26 against
// feeds of 3.4E+38): c(A) = 8.3073371831787E+12, c(C) = 8.59160435709599E+25.
TEST_F(SteadyConsecutive, Model7WithAAndCFedAlikeKeepsTheDigitsOfItsOutlet) {
    const vel::SpeciesArray c0 = {0, 3.4e38, 3.4e38, 3.4e38, 8.22018391338931e-05, 0};
    model(7, 5.93e-21, 185735.1, c0);
    ASSERT_TRUE(tauGiven(2.56477236321249e-06));
    const reactor_test::TankOutlet ref =
        reactor_test::tankAtTau({7, {0, c0[1], c0[2], c0[3], c0[4], 0}, {0, 5.93e-21, 185735.1, 0}}, 2.56477236321249e-06L);
    for (int i = 1; i <= 4; ++i) EXPECT_FUZZY(static_cast<double>(ref.c[i]), ws.cEnd[i], 1e-12) << "slot " << i;
    EXPECT_FUZZY(static_cast<double>(ref.ksi[1]), ws.ksi[1], 1e-12);
}

// The search stopped at the first trial that used more B than fed, although
// the steady state lies below it; it steps back now.
TEST_F(SteadyConsecutive, Model7SearchStepsBackFromUnreachableTrials) {
    model(7, 1, 0.3, {0, 1, 0.4, 0, 0, 0});
    ASSERT_TRUE(tauGiven(100));
    EXPECT_NEAR(0.729225, ws.UA, 1e-6);
    EXPECT_GE(ws.cEnd[2], 0);
    // the outlet belongs to the conversion found
    EXPECT_FUZZY(1 - ws.UA, ws.cEnd[1], 1e-12);
    EXPECT_FUZZY(ws.ksi[2], ws.cEnd[4], 1e-15);
    // and it is a steady state for tau = 100
    const double U = ws.UA;
    ASSERT_TRUE(uGiven(U));
    EXPECT_FUZZY(100, ws.tReaktor, 1e-5);

    // Feed without B or C: A finds nothing to react with and leaves as it came.
    model(7, 1, 0.3, {0, 1, 0, 0, 0, 0});
    ASSERT_TRUE(tauGiven(3));
    EXPECT_EQ(0, ws.UA);
    EXPECT_EQ(1, ws.cEnd[1]);
    EXPECT_EQ(0, ws.cEnd[4]);
}

TEST_F(SteadyConsecutive, CascadeStageReadsOnlyItsInlet) {
    model(6, 1, 1, {0, 9, 9, 9, 9, 9});
    ws.cKaskade.redim(2, 5);
    const double inlet[] = {0, 0.5, 0, 0.25, 0.25, 0};
    for (int i = 1; i <= 5; ++i)
        ws.cKaskade(2, i) = inlet[i];
    vel::Array2D<double> stage(2, 5);
    std::vector<double> U(3);
    double V = 1, VStrom = 0;
    int16_t nr = 0, err = 0;
    vel::CalcCascade(ws, 2, 6, 3, 1.0, U, V, VStrom, 1.0, stage, nr, err);
    EXPECT_DOUBLE_EQ(0.25, stage(2, 1));
    EXPECT_DOUBLE_EQ(0.25, stage(2, 3));
    EXPECT_DOUBLE_EQ(0.5, stage(2, 4));
    EXPECT_DOUBLE_EQ(0.25, ws.ksi[1]);
    EXPECT_DOUBLE_EQ(0.25, ws.ksi[2]);
    EXPECT_DOUBLE_EQ(0.5, ws.UA);
    EXPECT_DOUBLE_EQ(0.75, U[2]);

    // The model 7 search in a stage ends with the stage conversion.
    ws.kConst = {0, 1, 0.3, 0};
    ws.cKaskade(2, 1) = 1;
    ws.cKaskade(2, 2) = 1;
    ws.cKaskade(2, 3) = 0;
    ws.cKaskade(2, 4) = 0;
    vel::CalcCascade(ws, 2, 7, 3, 2.0, U, V, VStrom, 10.0, stage, nr, err);
    EXPECT_EQ(0, nr);
    EXPECT_EQ(0, err);
    EXPECT_NEAR(5.0 / 6, ws.UA, 2e-8);
    EXPECT_FUZZY(1 - stage(2, 1) / 2, U[2], 1e-15);
}

} // namespace

namespace {

/** The stirred tank of model 7 (A + B => C, A + C => P) fed A and B only,
 *  solved in the test: for an outlet c(A), B and C follow from their
 *  balances, c(B) = B0 / (1 + tau k1 cA) and c(C) = tau k1 cA cB / (1 +
 *  tau k2 cA), and what is left of A's balance, A0 - cA - tau cA (k1 cB +
 *  k2 cC), falls as cA or tau grows: bisection in long double. */
struct Model7Tank {
    long double k1, k2, A0, B0;
    long double cB(long double cA, long double tau) const { return B0 / (1 + tau * k1 * cA); }
    long double cC(long double cA, long double tau) const { return tau * k1 * cA * cB(cA, tau) / (1 + tau * k2 * cA); }
    long double rest(long double cA, long double tau) const {
        return A0 - cA - tau * cA * (k1 * cB(cA, tau) + k2 * cC(cA, tau));
    }
    /** The residence time that leaves A at A0 (1 - U). */
    long double tauFor(long double U) const {
        const long double cA = A0 * (1 - U);
        long double lo = 0, hi = 1;
        while (rest(cA, hi) > 0) hi *= 2;
        for (int i = 0; i < 200; ++i) (rest(cA, (lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    }
    /** The outlet c(A) after the residence time tau. */
    long double cAAfter(long double tau) const {
        long double lo = 0, hi = A0;
        for (int i = 0; i < 200; ++i) (rest((lo + hi) / 2, tau) > 0 ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    }
};

} // namespace

// The worked examples of model 7 whose results changed when the tank took
// the steady state that uses no more B than fed (the larger root, once
// reported as not reachable, and the search that stopped at the first trial
// beyond B), against the balances solved in the test.
TEST_F(SteadyConsecutive, Model7WorkedExamplesAgainstTheBalancesSolvedInTheTest) {
    // U(A) = 0.1 given: k 10 / 0.1, A 1, B 0.1 gives ksi(1) .09131379 after tau 1.168055
    const Model7Tank a{10, 0.1L, 1, 0.1L};
    model(7, 10, 0.1, {0, 1, 0.1, 0, 0, 0});
    ASSERT_TRUE(uGiven(0.1));
    const long double tau = a.tauFor(0.1L);
    EXPECT_FUZZY(double(tau), ws.tReaktor, 1e-9);
    EXPECT_FUZZY(double(a.B0 - a.cB(0.9L, tau)), ws.ksi[1], 1e-9);
    EXPECT_FUZZY(double(a.cC(0.9L, tau)), ws.cEnd[3], 1e-9);
    EXPECT_EQ(num::singleText(float(ws.ksi[1])), num::singleText(float(a.B0 - a.cB(0.9L, tau))));
    EXPECT_EQ(num::singleText(float(ws.ksi[1])), " .09131379");
    EXPECT_EQ(num::singleText(float(ws.tReaktor)), num::singleText(float(tau)));
    EXPECT_EQ(num::singleText(float(ws.tReaktor)), " 1.168055");

    // tau = 100 given: k 1 / 0.3, A 1, B 0.4 gives U(A) .729225
    const Model7Tank b{1, 0.3L, 1, 0.4L};
    model(7, 1, 0.3, {0, 1, 0.4, 0, 0, 0});
    ASSERT_TRUE(tauGiven(100));
    const long double cA = b.cAAfter(100);
    EXPECT_FUZZY(double(1 - cA), ws.UA, 1e-9);
    EXPECT_FUZZY(double(cA), ws.cEnd[1], 1e-9);
    EXPECT_FUZZY(double(b.cB(cA, 100)), ws.cEnd[2], 1e-9);
    EXPECT_FUZZY(double(b.cC(cA, 100)), ws.cEnd[3], 1e-9);
    EXPECT_EQ(num::singleText(float(ws.UA)), num::singleText(float(1 - cA)));
    EXPECT_EQ(num::singleText(float(ws.UA)), " .729225");
}
