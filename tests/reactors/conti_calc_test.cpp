// The continuous reactors without their windows: the stirred tank's modes,
// checks and equilibrium limits, the cascade run and its protocol rows and
// captions, the tube run.
#include "engine/model_setup.h"
#include "mainwindow/model_choice.h"
#include "reactors/conti_calc.h"
#include "platform/run_error.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the tank, cascade and tube calculations directly on a vel::Workspace and compares numbers
// and German message texts with values worked out by hand. The helper struct loads the standard
// values for one model and derives the model flags from it, and each test then overwrites just the
// inputs it is about. Whatever a test leaves alone therefore keeps its standard value, and some
// expected texts depend on those values passing the checks. The runs write their results back into
// the same workspace, so a second run on one instance starts from what the first one left there.
struct Tank {
    vel::Workspace ws;
    explicit Tank(int model) {
        engine_test::standardValues(ws, model);
        vel::SetModelFlags(ws);
    }
    // Replaces all of c0, whose slots 1 to 5 hold A, B, C, P and Q; slot 0 is unused and slot 3
    // (C) is set to 0. Call it before changing a single slot by hand, or that change is lost.
    void feed(double A, double B, double P, double Q = 0) {
        ws.c0 = {0, A, B, 0, P, Q};
    }
};

// The flags say, in this order, whether the window shows a feed of B, a k2 and a k3. A check of B
// or k2 needs its flag set, so the second constant serves the model 19 case, where both are wrong.
const vel::ReactorInputsShown kAOnly{};
const vel::ReactorInputsShown kBAndK2{true, true, false};

// A string shorter than n is returned whole: s.size() - n is unsigned and would wrap round, and
// substr would throw instead of letting the comparison fail with a readable text.
std::string tail(const std::string& s, std::size_t n) { return s.size() < n ? s : s.substr(s.size() - n); }

} // namespace

// A Single ends near 3.4E+38 and rounds to 0 below about 7E-46, half its smallest step. That is
// why a flow of 1E-46 is named while 1E-45 passes: it rounds up to the smallest Single, 1.4E-45,
// and the box shows something other than 0.
TEST(ContiRange, EachModeNamesItsPrescribedQuantitiesForAComputedOneBeyondTheBoxes) {
    // U, V, V*, t: the computed ones of each mode put beyond the Single range
    struct Case {
        int mode;
        vel::ContiQuantities q;
        std::string line;
    };
    // The computed numbers agree with t = V / V*: in mode 0, .1 / 1E45 gives 1E-46, so both the
    // flow and the time are named, while in mode 2 just the time is computed and named. An exact 0
    // for t is accepted, unlike a small value that would round to 0.
    const Case cases[] = {
        {0, {1E-46, 0.1, 1E45, 1E-46}, "- Der Volumenstrom V* liegt für U(A) = 1E-46 und V = .1 außerhalb des Zahlenbereichs\r\n"
                                       "- Die mittlere Verweilzeit t liegt für U(A) = 1E-46 und V = .1 außerhalb des Zahlenbereichs\r\n"},
        {1, {0.999, 1E40, 2, 5E39}, "- Das Reaktionsvolumen V liegt für U(A) = .999 und V* = 2 außerhalb des Zahlenbereichs\r\n"
                                    "- Die mittlere Verweilzeit t liegt für U(A) = .999 und V* = 2 außerhalb des Zahlenbereichs\r\n"},
        {2, {0.5, 1E30, 1E-30, 1E60}, "- Die mittlere Verweilzeit t liegt für V = 1E+30 und V* = 1E-30 außerhalb des Zahlenbereichs\r\n"},
        {3, {0.5, 0.1, 1E45, 1E-46}, "- Der Volumenstrom V* liegt für V = .1 und t = 1E-46 außerhalb des Zahlenbereichs\r\n"},
        {4, {0.5, 1E40, 1E20, 1E20}, "- Das Reaktionsvolumen V liegt für V* = 1E+20 und t = 1E+20 außerhalb des Zahlenbereichs\r\n"},
        {3, {0.5, 0.1, 0.01, 10}, ""},
        // a residence time, volume or flow not 0 that a box would show as 0
        // is named; a conversion that small shows 0 as what has reacted
        {2, {1E-61, 1E-30, 1E30, 1E-60}, "- Die mittlere Verweilzeit t liegt für V = 1E-30 und V* = 1E+30 außerhalb des Zahlenbereichs\r\n"},
        {3, {0.5, 1E-30, 1E-46, 1E16}, "- Der Volumenstrom V* liegt für V = 1E-30 und t = 1E+16 außerhalb des Zahlenbereichs\r\n"},
        {3, {0.5, 1E-30, 1E-45, 1E15}, ""},
        {2, {0, 1E-30, 1E30, 0}, ""},
    };
    Tank t(2);
    t.feed(1, 0, 0);
    // Outlet concentrations well inside the range, so that the four quantities alone decide the
    // lines expected in the loop.
    const double fine[] = {0.5, 0.5};
    for (const Case& c : cases) EXPECT_EQ(vel::ContiRangeLines(t.ws, c.mode, c.q, fine), c.line) << c.mode;
    // an outlet no box shows names the feeds
    t.feed(3E38, 0, 3E38);
    // 5E38 lies above the Single limit, while the four quantities passed along are ordinary ones.
    // The message therefore has no prescribed quantity to blame and lists the feeds that are not
    // 0.
    const double outlet[] = {1E38, 5E38};
    EXPECT_EQ(vel::ContiRangeLines(t.ws, 3, {0.5, 0.1, 0.01, 10}, outlet),
              "- Die Ergebnisse liegen für c(A,0) = 3E+38, c(P,0) = 3E+38 außerhalb des Zahlenbereichs\r\n");
}

// The numbers are those of the boxes: 13 is U(A), 14 is V, 15 is V* and 16 is t. Mode 9 stands for
// an unknown mode and must get the boxes of mode 3.
TEST(ContiModes, EachModePrescribesTwoQuantitiesAndComputesTheOtherTwo) {
    struct Case {
        int mode;
        std::array<int, 2> given, computed;
    };
    const Case cases[] = {{0, {13, 14}, {15, 16}}, {1, {13, 15}, {14, 16}}, {2, {14, 15}, {13, 16}},
                          {3, {14, 16}, {13, 15}}, {4, {15, 16}, {13, 14}}, {9, {14, 16}, {13, 15}}};
    for (const Case& c : cases) {
        const vel::ContiModeBoxes b = vel::ContiModeBoxesOf(c.mode);
        EXPECT_EQ(b.given, c.given) << c.mode;
        EXPECT_EQ(b.computed, c.computed) << c.mode;
    }
}

// The texts are compared whole, so the order of the lines and their line ends count as much as
// their wording. A new check inserted between two others changes the expected strings here.
TEST(ContiChecks, ListEveryProblemInOrder) {
    Tank t(5);
    t.feed(0, 0, 0);
    // V = 0.1 and t = 1 are valid for mode 3, which leaves the two feeds and k1 as the three
    // things to report.
    t.ws.kConst[1] = 0;
    t.ws.tReaktor = 1;
    bool reset = false;
    EXPECT_EQ(vel::CheckContiInputs(t.ws, 3, 0.1, kAOnly, reset),
              "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)\r\n"
              "- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an\r\n"
              "- Geschwindigkeitskonstante k1 muss größer Null sein\r\n");

    Tank m2(2);
    m2.feed(1, 0, 0);
    struct Case {
        int mode;
        double U, V, VStrom, tau;
        std::string text;
    };
    // Each mode checks what it takes as given and ignores the rest: mode 3 accepts any U, and mode
    // 4 passes with V = 0 because V is what it computes. One number can earn two lines, as the
    // flow of -1E40 does: it is not positive and it does not fit a Single.
    const Case cases[] = {
        {3, 0.9, 0.1, 0, 0, "- Die Zeitangabe muss größer Null sein.\r\n"},
        {0, 1, 0.1, 0, 0, "- noch keine gültige Eingabe des Umsatzes (0 < U(A) < 1)\r\n"},
        {0, 0.5, 0, 0, 0, "- Das Reaktionsvolumen muss größer Null sein.\r\n"},
        {2, 0, 0, 0, 0, "- Das Reaktionsvolumen muss größer Null sein.\r\n- Der Volumenstrom muss größer Null sein.\r\n"},
        {4, 0, 0, 0.1, 1, ""},
        // beyond the Single range of the boxes, which would show "inf"
        {3, 0.9, 1E39, 0, 1E39,
         "- Die Zahl \"1E+39\" für das Reaktionsvolumen V liegt außerhalb des Zahlenbereichs.\r\n"
         "- Die Zahl \"1E+39\" für die mittlere Verweilzeit t liegt außerhalb des Zahlenbereichs.\r\n"},
        {1, 0.5, 0, -1E40, 0,
         "- Der Volumenstrom muss größer Null sein.\r\n"
         "- Die Zahl \"-1E+40\" für den Volumenstrom V* liegt außerhalb des Zahlenbereichs.\r\n"},
    };
    for (const Case& c : cases) {
        // All three fields are set in each round, as the same workspace serves every case. V has
        // no field here and goes in as an argument.
        m2.ws.UA = c.U;
        m2.ws.VStrom = c.VStrom;
        m2.ws.tReaktor = c.tau;
        EXPECT_EQ(vel::CheckContiInputs(m2.ws, c.mode, c.V, kAOnly, reset), c.text) << c.mode;
    }

    Tank m8(8);
    m8.feed(1, 0, 0);
    // Model 8 is reversible, so a negative conversion is a legal input and 0 is what gets refused,
    // with a different text from the one model 2 gives for U = 1.
    m8.ws.UA = 0;
    EXPECT_EQ(vel::CheckContiInputs(m8.ws, 0, 0.1, {false, true, false}, reset),
              "- noch keine gültige Eingabe des Umsatzes (U(A)<> 0, U(A) < 1)\r\n\r\n"
              "(Anmerkung: Bei umkehrbaren Reaktionen können negative Umsatzwerte sinnvoll sein.)\r\n");

    Tank m20(20);
    // An order of 0 is refused and also repaired: the workspace gets 1.5 back, and the reset flag
    // tells the caller that its input was replaced.
    m20.ws.nOrdnung = 0;
    m20.ws.tReaktor = 1;
    EXPECT_EQ(vel::CheckCascadeInputs(m20.ws, 3, 0.1, kAOnly, reset), "- Eingabewert der Reaktionsordnung muss größer Null sein\r\n");
    EXPECT_TRUE(reset);
    EXPECT_FLOAT_EQ(m20.ws.nOrdnung, 1.5f);

    Tank m19(19);
    m19.feed(1, 0, 0);
    // B, P and Q are all 0, so neither direction of the reaction has its reactants. That gives a
    // line for the missing B and another for the choice between B and the pair P, Q, before k2 is
    // reported.
    m19.ws.kConst[2] = 0;
    m19.ws.tReaktor = 1;
    EXPECT_EQ(vel::CheckCascadeInputs(m19.ws, 3, 0.1, kBAndK2, reset),
              "- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)\r\n"
              "- Eingangskonzentration für Stoff B oder Stoffe P und Q angeben!\r\n"
              "- Geschwindigkeitskonstante k2 muss größer Null sein\r\n"
              "  (Sie können aber einen extrem kleinen Wert eingeben)\r\n");
}

TEST(ContiEquilibrium, PrescribedConversionStaysBelowTheEquilibrium) {
    struct Case {
        int model;
        double A, B, P, k1, k2, U;
        // Just the end of the message is compared, since that part carries the limits.
        std::string end;  // "" = accepted
    };
    // For model 17 with A = B = 1, P = 2 and equal constants, equilibrium means 2 + U = (1 - U)^2,
    // whose root in range is (3 - sqrt(13)) / 2, about -0.3028. The reaction runs backwards from
    // this feed, so the allowed conversions lie between that root and 0.
    const std::string minus = "-.3027757 < U(A) < 0\r\n\r\n"
                              "Ein negativer Wert für den Umsatz U(A) bedeutet, dass im Laufe der Reaktion zusätzliches A entsteht.";
    // For model 8 without P in the feed the limit is k1 / (k1 + k2): 3 / 4 = .75 in the first row,
    // so 0.8 is refused and 0.7 accepted. With k1 = 2, k2 = 1, A = 1 and P = 2 both rates are
    // equal from the start and no conversion can be prescribed at all.
    const Case cases[] = {
        {8, 1, 0, 0, 3, 1, 0.8, "im Bereich\r\n\r\n 0 < U(A) <  .75\r\n\r\n"},
        {8, 1, 0, 0, 3, 1, 0.7, ""},
        {8, 1, 0, 0, 3, 1, -0.2, ""},  // against the reaction: left to the engine
        {8, 2, 0, 0, 1, 1, 0.6, " 0 < U(A) <  .5\r\n\r\n"},
        {8, 2, 0, 0, 1, 1, 0.4, ""},
        {17, 1, 1, 2, 1, 1, -0.1, ""},
        {17, 1, 1, 2, 1, 1, 0.1, "im Bereich\r\n" + minus},
        {17, 1, 1, 2, 1, 1, -0.4, minus},
        {8, 1, 0, 2, 2, 1, 0.1, "Gleichgewicht.\r\n\r\nDie Vorgabe eines Umsatzes U(A) ist daher nicht möglich."},
        {2, 1, 0, 0, 1, 1, 0.99, ""},
    };
    for (const Case& c : cases) {
        Tank t(c.model);
        t.feed(c.A, c.B, c.P);
        t.ws.kConst[1] = c.k1;
        t.ws.kConst[2] = c.k2;
        t.ws.UA = c.U;
        const std::string r = vel::ContiEquilibriumRefusal(t.ws);
        if (c.end.empty()) {
            EXPECT_EQ(r, "") << c.model << " U = " << c.U;
        } else {
            // The full message is printed on a mismatch, because the compared tail alone would not
            // show which refusal was given.
            EXPECT_EQ(tail(r, c.end.size()), c.end) << c.model << " U = " << c.U << ": " << r;
        }
    }
}

TEST(ContiEquilibrium, FeedAtEquilibriumIsNoticedExactly) {
    Tank t(8);
    t.feed(1, 0, 2);
    t.ws.kConst[1] = 2;
    t.ws.kConst[2] = 1;
    EXPECT_TRUE(vel::FeedAtEquilibrium(t.ws));
    // Forward and back rate were both 2 before; now they differ by 5E-8 of themselves. As a Single
    // this feed would round back to 2, so the comparison has to be made on the Double values.
    t.ws.c0[4] = 2.0000001;
    EXPECT_FALSE(vel::FeedAtEquilibrium(t.ws));
    // Model 2 has no back reaction and so no equilibrium, whatever its feed.
    Tank m2(2);
    EXPECT_FALSE(vel::FeedAtEquilibrium(m2.ws));
}

TEST(CascadeTexts, StageCountPerTankTimeAndStageConversion) {
    struct Case {
        const char* text;
        int N;
    };
    // 0 means the text gives no usable count. Fractions are rounded to the nearest even number at
    // a half: 1.5 and 2.5 both give 2, while 3.5 gives 4. The range test follows the rounding, or
    // 1.5 would be refused as below 2.
    const Case cases[] = {{"8", 0}, {"1", 0}, {"0", 0}, {"10", 0}, {"-3", 0}, {"x", 0},
                          {"2", 2}, {"7", 7}, {"1.5", 2}, {"2.5", 2}, {"3.5", 4}, {" 5", 5}};
    for (const Case& c : cases) EXPECT_EQ(vel::CascadeStagesOf(c.text), c.N) << c.text;
    EXPECT_EQ(vel::StageCountRefusal(), "N muss zwischen 2 und 7 liegen");

    vel::Workspace ws;
    ws.tReaktor = 8;
    ws.ZeitEinheit = "min";
    EXPECT_EQ(vel::TimePerTankText(ws, 4, '.'), "Verweilzeit pro Kessel: 2 min");
    ws.tReaktor = 5;
    EXPECT_EQ(vel::TimePerTankText(ws, 2, ','), "Verweilzeit pro Kessel: 2,5 min");
    // The label shows at least two and at most four decimals, so 0.5 is padded to 0,50 and
    // 0.87654321 is cut to 0.8765.
    EXPECT_EQ(vel::StageConversionText(0.5, ','), "U(A) = 0,50");
    EXPECT_EQ(vel::StageConversionText(0.87654321, '.'), "U(A) = 0.8765");
    EXPECT_EQ(vel::StageConversionText(0, '.'), "U(A) = 0.00");
}

TEST(CascadeRun, StagesFeedEachOtherAndGiveOneRowEach) {
    Tank t(2);
    t.feed(1, 0, 0);
    t.ws.kConst[1] = 1;
    // The time is the total over all tanks: 2 over two stages is 1 each. A first-order tank with
    // k1 = 1 leaves 1 / (1 + 1) of its inlet, hence 0.5 and then 0.25.
    t.ws.tReaktor = 2;
    double V = 0.1, VStrom = 0;
    vel::Array2D<double> stage;
    std::vector<double> U;
    const vel::CascadeRun run = vel::RunCascade(t.ws, 2, 3, V, VStrom, stage, U);
    ASSERT_FALSE(run.failed());
    EXPECT_DOUBLE_EQ(stage(1, 1), 0.5);
    EXPECT_DOUBLE_EQ(stage(2, 1), 0.25);
    EXPECT_DOUBLE_EQ(stage(2, 4), 0.75);
    EXPECT_DOUBLE_EQ(U[1], 0.5);
    EXPECT_DOUBLE_EQ(U[2], 0.75);
    // The flow follows from the time per tank, 0.1 / 1; dividing by the total time would give
    // 0.05.
    EXPECT_DOUBLE_EQ(VStrom, 0.1);
    // The row index in cKaskade is one above the stage number here: row 3 holds the outlet of
    // stage 2.
    EXPECT_DOUBLE_EQ(t.ws.cKaskade(3, 1), 0.25) << "the outlet of the last stage";

    // three stages of a third each; the protocol rows as the boxes show them
    t.ws.tReaktor = 3;
    ASSERT_FALSE(vel::RunCascade(t.ws, 3, 3, V, VStrom, stage, U).failed());
    // The protocol rows take feed, constants and quantities from this struct, as the boxes show
    // them. Its feed starts with A at index 0, unlike the workspace's c0.
    vel::CascadeShown shown;
    shown.feed = {1, 0, 0, 0, 0};
    shown.k = {1, 0, 0};
    shown.tTotal = 3;
    shown.V = 0.1;
    shown.VStrom = vel::ShownSingle(VStrom);
    vel::StoreCascadeRows(t.ws, 3, stage, U, shown);
    const auto& r = t.ws.ErgZeilen;
    ASSERT_EQ(r.ubound2(), 2) << "one row per stage, nothing more";
    // Stages count from 1 and rows from 0, so stage k is found in row k - 1. Outlets are 0.5, 0.25
    // and 0.125, which makes the last overall conversion 0.875.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(r(vel::kColCascade, k - 1), k);
        EXPECT_FLOAT_EQ(r(vel::kColT, k - 1), 1);
        EXPECT_FLOAT_EQ(r(vel::kColV, k - 1), 0.1f);
        EXPECT_FLOAT_EQ(r(vel::kColEnd, k - 1), static_cast<float>(vel::ShownSingle(stage(k, 1))));
    }
    EXPECT_FLOAT_EQ(r(vel::kColBegin, 0), 1);
    // An exact comparison, because the begin of one row has to be the very number the previous row
    // ends with.
    EXPECT_EQ(r(vel::kColBegin, 1), r(vel::kColEnd, 0)) << "stage 2 is fed by stage 1";
    // Offset 3 from the first concentration column is P, so the handover is also checked for the
    // product.
    EXPECT_EQ(r(vel::kColBegin + 3, 2), r(vel::kColEnd + 3, 1));
    EXPECT_FLOAT_EQ(r(vel::kColU, 2), 0.875f);
    EXPECT_FLOAT_EQ(r(vel::kColU, 0), 0.5f);
}

TEST(CascadeRun, AFaultInAStageCountsAsAnError) {
    Tank t(20);
    t.feed(1, 0, 0);
    t.ws.nOrdnung = 1.5f;
    // With 5E299 as the time per tank, k1 times the time exceeds the Double range. The run has to
    // report that through failed(), and the test does not depend on which of its reasons applies.
    t.ws.kConst[1] = 1e300;
    t.ws.tReaktor = 1e300;
    double V = 0.1, VStrom = 0;
    vel::Array2D<double> stage;
    std::vector<double> U;
    const vel::CascadeRun run = vel::RunCascade(t.ws, 2, 3, V, VStrom, stage, U);
    EXPECT_TRUE(run.failed());
}

TEST(TubeRun, EachPrescribedQuantityGivesTheOtherTwoAndTheOutlet) {
    // first order, k1 = 0.1, v = 2 m per time unit: t = 10 is l = 20 and U = 1 - 1/e
    const double U = 1 - std::exp(-1.0);
    // All three rows describe the same tube, entered from a different side: l = v t = 2 * 10 = 20
    // and k1 t = 1, so U is about 0.632.
    struct Case {
        int mode;
        double t, l, UA; // what the boxes give (the others hold rubbish the run replaces)
        double tol;      // the conversion search finds t to about 1e-5
    };
    // The values 99 and 0.9 contradict the true result, so a run that used or kept one of them
    // would miss the expected numbers. A tolerance of 0 demands t and l exactly where no search is
    // involved.
    const Case cases[] = {
        {vel::kTubeTimeGiven, 10, 99, 0.9, 0},
        {vel::kTubeLengthGiven, 99, 20, 0.9, 0},
        {vel::kTubeConversionGiven, 99, 99, U, 1e-4},
    };
    for (const Case& c : cases) {
        Tank t(2);
        // Created anew for each case, so that a message from one mode cannot be counted against
        // the next.
        testing_support::ScriptedMessages msgs;
        t.feed(1, 0, 0);
        t.ws.kConst[1] = 0.1;
        t.ws.vRohr = 2;
        t.ws.tReaktor = c.t;
        t.ws.lRohr = c.l;
        t.ws.UA = c.UA;
        ASSERT_EQ(vel::RunTube(t.ws, msgs, c.mode), vel::CalcOutcome::Ok) << c.mode;
        EXPECT_NEAR(t.ws.tReaktor, 10, c.tol * 10) << c.mode;
        EXPECT_NEAR(t.ws.lRohr, 20, c.tol * 20) << c.mode;
        EXPECT_NEAR(t.ws.UA, U, c.tol + 1e-15) << c.mode;
        EXPECT_NEAR(t.ws.cEnd[1], 1 - U, c.tol + 1e-15) << c.mode;
        EXPECT_NEAR(t.ws.cEnd[4], U, c.tol + 1e-15) << c.mode;
        // With a feed of 1 the extent of reaction equals the conversion, and the outlet of A is 1
        // - U.
        EXPECT_NEAR(t.ws.ksi[1], U, c.tol + 1e-15) << c.mode;
        EXPECT_TRUE(msgs.shown.empty()) << c.mode;
    }
}

TEST(TubeRun, ALengthWithoutFlowStopsBeforeAnythingIsComputed) {
    Tank t(2);
    testing_support::ScriptedMessages msgs;
    t.feed(1, 0, 0);
    t.ws.vRohr = 0;
    t.ws.lRohr = 20;
    t.ws.tReaktor = 7;
    // An outlet as an earlier run might have left it. The residence time would be l / v with v =
    // 0, and the throw has to come before either the time or this outlet is overwritten.
    t.ws.cEnd = {0, 0.5, 0, 0, 0.5, 0};
    EXPECT_THROW(vel::RunTube(t.ws, msgs, vel::kTubeLengthGiven), vel::RunError);
    EXPECT_EQ(t.ws.tReaktor, 7);
    EXPECT_EQ(t.ws.cEnd[1], 0.5);
    // the chart of the tube runs over the length the flow passes
    t.ws.vRohr = 2.5;
    EXPECT_EQ(vel::TubeLength(t.ws, 4), 10);
}
