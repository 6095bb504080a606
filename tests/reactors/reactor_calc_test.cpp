// The batch and tube calculations without their windows: checks, equilibrium
// limits, the conversion searches and the work bound of the numerical models.
#include "engine/model_setup.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vel::CalcOutcome;
using vel::ReactorKind;

struct Reactor {
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    explicit Reactor(int model) {
        engine_test::standardValues(ws, model);
        vel::SetModelFlags(ws);
    }
};

const vel::ReactorInputsShown kAShownOnly{};
const vel::ReactorInputsShown kBAndK2{true, true, false};
const vel::ReactorInputsShown kK2Only{false, true, false};

} // namespace

TEST(ConversionColour, MixesYellowAndCyanRoundingHalvesToEven) {
    struct Case {
        double U;
        int r, g, b;
    };
    const Case cases[] = {
        {0.5, 128, 255, 128}, {0.1, 230, 255, 26}, {0.9, 25, 255, 230}, {-0.2, 255, 255, 0},
        {0, 255, 255, 0},     {1, 0, 255, 255},    {1.3, 0, 255, 255},  {std::nan(""), 255, 255, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vel::ConversionColour(c.U), vel::rgb(c.r, c.g, c.b)) << "U = " << c.U;
}

TEST(BatchChecks, ListEveryProblemInOrder) {
    Reactor r(2);
    r.ws.tReaktor = 0;
    r.ws.kConst[1] = 0;
    bool reset = false;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kAShownOnly, reset),
              "- noch keine gültige Eingabe der Reaktionszeit\r\n- Geschwindigkeitskonstante k1 muss größer Null sein\r\n");
    EXPECT_FALSE(reset);

    for (double U : {0.0, 1.0, -0.1}) {
        r.ws.kConst[1] = 0.1;
        r.ws.UA = U;
        EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchConversionGiven, kAShownOnly, reset),
                  "- noch keine gültige Eingabe des Umsatzes (0 < U(A) < 1)\r\n")
            << U;
    }
}

TEST(BatchChecks, ValuesBeyondTheSingleBoxesAreNoValidInput) {
    // a box would show them as "inf"; each names its quantity once
    Reactor r(6);
    r.ws.c0 = {0, 1E40, 0, -1E39, 0, 0};
    r.ws.kConst[2] = 4E38;
    r.ws.tReaktor = 1E300;
    bool reset = false;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kK2Only, reset),
              "- noch keine gültige Eingabe der Reaktionszeit\r\n"
              "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)\r\n"
              "- noch keine gültige Eingabe einer Anfangskonzentration c(C,0)\r\n"
              "- noch keine gültige Eingabe der Geschwindigkeitskonstante k2\r\n");
    r.ws.c0 = {0, -1E40, 0, 0, 0, 0};
    r.ws.kConst[2] = 0.1;
    r.ws.tReaktor = 1;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kK2Only, reset),
              "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)\r\n");

    Reactor tube(2);
    tube.ws.vRohr = 1E39;
    tube.ws.lRohr = -1E39;
    EXPECT_EQ(vel::CheckTubeInputs(tube.ws, vel::kTubeLengthGiven, kAShownOnly, reset),
              "- noch keine gültige Eingabe der Fließgeschwindigkeit\r\n- noch keine gültige Eingabe der Rohrlänge\r\n");
}

TEST(BatchChecks, ReversibleConversionRemarkAndTubeWording) {
    Reactor r(8);
    r.ws.UA = 0;
    bool reset = false;
    const std::string line = "- noch keine gültige Eingabe des Umsatzes (U(A) <> 0, U(A) < 1)\r\n\r\n"
                             "(Anmerkung: Bei umkehrbaren Reaktionen können negative Umsatzwerte sinnvoll sein.)";
    // the batch window runs the remark into the next line, the tube ends it
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchConversionGiven, kK2Only, reset), line);
    r.ws.vRohr = 1;
    r.ws.kConst[1] = 0;
    EXPECT_EQ(vel::CheckTubeInputs(r.ws, vel::kTubeConversionGiven, kK2Only, reset),
              line + "\r\n- Geschwindigkeitskonstante k1 muss größer Null sein\r\n");
    r.ws.kConst[1] = 1;
    r.ws.kConst[2] = 0;
    r.ws.UA = 0.3;
    EXPECT_EQ(vel::CheckTubeInputs(r.ws, vel::kTubeConversionGiven, kK2Only, reset),
              "- Geschwindigkeitskonstante muss größer Null sein\r\n");
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchConversionGiven, kK2Only, reset),
              "- Geschwindigkeitskonstante k2 muss größer Null sein\r\n  (Sie können aber einen extrem kleinen Wert eingeben)\r\n");
}

TEST(BatchChecks, ShortageOfBAndOrderReset) {
    Reactor r(4);
    r.ws.c0 = {0, 1, 0.5, 0, 0, 0};
    r.ws.UA = 0.6;
    bool reset = false;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchConversionGiven, {true, false, false}, reset),
              "Für den gewünschten Umsatz muss die Vorgabe-Konzentration von B >  .6 sein.");

    Reactor n(20);
    n.ws.nOrdnung = 0;
    n.ws.tReaktor = 1;
    n.ws.vRohr = 1;
    EXPECT_EQ(vel::CheckTubeInputs(n.ws, vel::kTubeTimeGiven, kAShownOnly, reset),
              "- Eingabewert der Reaktionsordnung muss größer Null sein\r\n");
    EXPECT_TRUE(reset);
    EXPECT_FLOAT_EQ(n.ws.nOrdnung, 1.5f);
}

TEST(TubeChecks, FlowVelocityLengthAndModel19Feed) {
    Reactor r(19);
    r.ws.c0 = {0, 1, 0, 0, 0, 0};
    r.ws.vRohr = 0;
    r.ws.lRohr = 0;
    bool reset = false;
    EXPECT_EQ(vel::CheckTubeInputs(r.ws, vel::kTubeLengthGiven, kBAndK2, reset),
              "- noch keine gültige Eingabe der Fließgeschwindigkeit\r\n"
              "- noch keine gültige Eingabe der Rohrlänge\r\n"
              "- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)\r\n"
              "- Eingangskonzentration für Stoff B oder Stoffe P und Q angeben!\r\n");
}

TEST(BatchChecks, RunWithoutAIsRefusedForTheEquilibriumModels) {
    // U(A) is relative to c0(A): a run from the products has none to show
    Reactor r(8);
    r.ws.c0 = {0, 0, 0, 0, 1, 0};
    r.ws.tReaktor = 5;
    bool reset = false;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kBAndK2, reset),
              "- ohne Anfangskonzentration c(A,0) > 0 ist der Umsatz U(A) nicht definiert\r\n");
}

TEST(Equilibrium, LimitsTheConversionOfModel8) {
    Reactor r(8);
    r.ws.c0 = {0, 2, 0, 0, 0, 0};
    r.ws.kConst = {0, 0.3, 0.3, 0};
    r.ws.UA = 0.6;
    auto eq = vel::CheckEquilibrium(r.ws, ReactorKind::Batch, true);
    EXPECT_DOUBLE_EQ(eq.extent, 1);
    EXPECT_DOUBLE_EQ(eq.limit, 0.5);
    EXPECT_EQ(eq.refusal,
              "Im Fall \"umkehrbare Reaktion\" ist die Vorgabe eines beliebigen Umsatzes U(A) nicht möglich;\r\n"
              "die Reaktion kann maximal bis zum Gleichgewicht laufen.\r\n\r\n"
              "Für das vorgegebene Eingangsgemisch liegt der mögliche Umsatz für A im Bereich\r\n\r\n"
              " 0 < U(A) <  .5\r\n\r\n");
    r.ws.UA = 0.4;
    EXPECT_EQ(vel::CheckEquilibrium(r.ws, ReactorKind::Batch, true).refusal, "");

    // feed already at equilibrium: refused with U given, a note with t given
    r.ws.c0 = {0, 1, 0, 0, 1, 0};
    EXPECT_EQ(vel::CheckEquilibrium(r.ws, ReactorKind::Tube, true).refusal,
              "Das Eingangsgemisch befindet sich bereits im chem. Gleichgewicht.\r\n\r\n"
              "Die Vorgabe eines Umsatzes U(A) ist daher nicht möglich.");
    EXPECT_EQ(vel::CheckEquilibrium(r.ws, ReactorKind::Batch, false).note,
              "Das Eingangsgemisch befindet sich bereits im chem. Gleichgewicht.\r\n\r\n"
              "Jede beliebige Zeitangabe führt also zum Umsatz U(A) = 0.");

    // running backwards: a negative range
    r.ws.c0 = {0, 1, 0, 0, 3, 0};
    r.ws.UA = 0.2;
    eq = vel::CheckEquilibrium(r.ws, ReactorKind::Batch, true);
    EXPECT_DOUBLE_EQ(eq.limit, -1);
    EXPECT_NE(eq.refusal.find("-1 < U(A) < 0\r\n\r\nEin negativer Wert"), std::string::npos) << eq.refusal;
}

TEST(Equilibrium, LimitIsExactWhereTheQuadraticLosesItsSquare) {
    // K = 4 in A + B <=> 2P and K = 1 in A + B <=> P + Q made the quadratic
    // linear; the windows divided by 4 - K and 1 - K, stepping off K = 4 and
    // 1 by a window's own amount. From c(A,0) = c(B,0) = 1 alone the limit is
    // sqrt(K) / (2 + sqrt(K)) and sqrt(K) / (1 + sqrt(K)).
    for (double f : {1.0, 1 + 1e-12, 1 - 1e-12, 1 + 1e-9, 1 - 1e-9, 1 + 1e-6, 1 - 1e-6, 1 + 1e-3, 1 - 1e-3}) {
        for (auto [model, K] : {std::pair{12, 4 * f}, std::pair{19, f}}) {
            for (ReactorKind kind : {ReactorKind::Batch, ReactorKind::Tube}) {
                Reactor r(model);
                r.ws.c0 = {0, 1, 1, 0, 0, 0};
                r.ws.kConst = {0, 0.1 * K, 0.1, 0};
                r.ws.UA = 0.3;
                const auto eq = vel::CheckEquilibrium(r.ws, kind, true);
                const double root = std::sqrt(K);
                EXPECT_NEAR(eq.limit, root / ((model == 12 ? 2 : 1) + root), 1e-15) << model << " K " << K;
                EXPECT_EQ(eq.refusal, "") << model;
            }
        }
    }
}

TEST(ConversionSearch, BothSearchesFindFirstOrderHalfLife) {
    for (bool tube : {false, true}) {
        Reactor r(2);
        r.ws.kConst[1] = 0.1;
        r.ws.UA = 0.5;
        const CalcOutcome out = tube ? vel::TubeConversionSearch(r.ws, r.msgs) : vel::BatchConversionSearch(r.ws, r.msgs);
        ASSERT_EQ(out, CalcOutcome::Ok) << tube;
        EXPECT_NEAR(r.ws.tReaktor, std::log(2.0) / 0.1, tube ? 1e-4 : 1e-9) << tube;
        EXPECT_NEAR(r.ws.cEnd[1], 0.5, 1e-4) << tube;
    }
}

TEST(ConversionSearch, FindsTheTimesOfTheSearchThatIntegratedFromZeroEveryPass) {
    // Times the searches found when every pass integrated the course from 0
    // twice (standard constants and feeds, model 7: c0 2/1, k 0.15/0.05).
    // Short times (up to 150) and long ones (the 0.4 grid), both windows.
    struct Case {
        bool tube;
        int model;
        double U, t;
    };
    const Case cases[] = {
        {false, 2, 0.5, 4.6209812037329687},     {false, 5, 0.5, 41.374584961355488},
        {false, 7, 0.5, 7.5561554139261666},     {false, 7, 0.99, 982.75450827696363},
        {false, 7, 0.999, 9982.6478532946239},   {false, 7, 0.9995, 19982.641927369721},
        {false, 7, 0.9998, 49982.638371737448},  {false, 9, 0.5, 9.5894024150942041},
        {false, 10, 0.9, 0.3292968509757081},    {false, 13, 0.5, 9.5894024150942041},
        {false, 14, 0.999, 46.051701969848068},  {false, 15, 0.9998, 164.5902223931102},
        {false, 18, 0.5, 195.52201295376335},    {false, 20, 0.9999, 1320.0000000826481},
        {true, 2, 0.5, 4.6209812036967239},      {true, 7, 0.5, 7.5561554139261355},
        {true, 7, 0.999, 9982.6478532948895},    {true, 7, 0.9998, 49982.638370207867},
        {true, 9, 0.5, 9.5894024150941686},      {true, 10, 0.5, 0.095178327993363107},
        {true, 14, 0.9, 15.350567287061752},     {true, 15, 0.9998, 164.59022239309766},
        {true, 18, 0.5, 195.52201295376329},     {true, 20, 0.99, 120.00000133825702},
    };
    for (const Case& c : cases) {
        Reactor r(c.model);
        r.ws.UA = c.U;
        const CalcOutcome out = c.tube ? vel::TubeConversionSearch(r.ws, r.msgs) : vel::BatchConversionSearch(r.ws, r.msgs);
        ASSERT_EQ(out, CalcOutcome::Ok) << (c.tube ? "tube " : "batch ") << c.model << " U = " << c.U;
        EXPECT_NEAR(r.ws.tReaktor, c.t, 1e-7 * c.t) << (c.tube ? "tube " : "batch ") << c.model << " U = " << c.U;
        EXPECT_TRUE(r.msgs.shown.empty());
        // the outlet is the one at the time found, not at the last trial
        vel::Workspace at = r.ws;
        ASSERT_EQ(vel::ReactorAtTime(at, r.msgs, r.ws.tReaktor), CalcOutcome::Ok);
        EXPECT_EQ(r.ws.cEnd, at.cEnd) << (c.tube ? "tube " : "batch ") << c.model << " U = " << c.U;
    }
}

TEST(ConversionSearch, LongSearchIntegratesAboutOnceUpToTheTimeFound) {
    // model 7, c0 2/1, k 0.15/0.05: U = 0.9999 needs t = 99982.64; every
    // trial integrating from 0 added up to more than ten runs of that length
    for (bool tube : {false, true}) {
        Reactor r(7);
        r.ws.UA = 0.9999;
        vel::SearchEffort effort;
        const CalcOutcome out =
            tube ? vel::TubeConversionSearch(r.ws, r.msgs, &effort) : vel::BatchConversionSearch(r.ws, r.msgs, &effort);
        ASSERT_EQ(out, CalcOutcome::Ok) << tube;
        EXPECT_NEAR(r.ws.tReaktor, 99982.64, 0.01) << tube;
        EXPECT_NEAR(vel::ConversionOfA(r.ws), 0.9999, 1e-12) << tube;
        // the tube's secant overshoots to 1.34e5 once before it settles
        EXPECT_LT(effort.integrated, (tube ? 1.5 : 1.05) * r.ws.tReaktor) << tube;
    }
}

TEST(ConversionSearch, AutocatalyticTubeStartsWhereTheBatchStarts) {
    // from t = 0.001 the conversion of 5 and 16 hardly moves: the secant
    // jumped far past the answer and failed for every U. Both start at the
    // half-life of A, whatever diagram kind the chart last had.
    for (int model : {5, 16}) {
        for (double U : {0.1, 0.5, 0.999}) {
            Reactor batch(model), tube(model);
            batch.ws.DiagrammTyp = tube.ws.DiagrammTyp = -9; // as a fit leaves it
            batch.ws.UA = tube.ws.UA = U;
            ASSERT_EQ(vel::BatchConversionSearch(batch.ws, batch.msgs), CalcOutcome::Ok);
            ASSERT_EQ(vel::TubeConversionSearch(tube.ws, tube.msgs), CalcOutcome::Ok) << model << " U = " << U;
            EXPECT_NEAR(tube.ws.tReaktor, batch.ws.tReaktor, 1e-6 * batch.ws.tReaktor) << model << " U = " << U;
            EXPECT_NEAR(tube.ws.cEnd[1], 1 - U, 1e-6) << model << " U = " << U;
            EXPECT_EQ(tube.ws.DiagrammTyp, -9);
        }
    }
}

TEST(ConversionSearch, NumericalModelFindsItsConversion) {
    Reactor r(7);
    r.ws.UA = 0.4;
    ASSERT_EQ(vel::BatchConversionSearch(r.ws, r.msgs), CalcOutcome::Ok);
    const double t = r.ws.tReaktor;
    ASSERT_EQ(vel::ReactorAtTime(r.ws, r.msgs, t), CalcOutcome::Ok);
    EXPECT_NEAR(vel::ConversionOfA(r.ws), 0.4, 1e-6);
}

TEST(ConversionSearch, FlatConversionFailsInsteadOfDividingByZero) {
    // a vanishing rate constant leaves c(A) at c0(A) to the last digit: the
    // secant meets equal values (f2 = f1) and must not divide by their difference
    Reactor r(2);
    r.ws.kConst[1] = 1e-300;
    r.ws.UA = 0.5;
    EXPECT_EQ(vel::TubeConversionSearch(r.ws, r.msgs), CalcOutcome::Failed);
    EXPECT_EQ(vel::BatchConversionSearch(r.ws, r.msgs), CalcOutcome::Failed);
}

TEST(WorkBound, NumericalModelsRefuseHugeTimesClosedFormsDoNot) {
    Reactor numerical(9);
    const double huge = 10 * vel::kMaxNumericalTime;
    EXPECT_EQ(vel::ReactorAtTime(numerical.ws, numerical.msgs, huge), CalcOutcome::TooMuchWork);
    EXPECT_EQ(vel::ReactorAtTime(numerical.ws, numerical.msgs, 1e8), CalcOutcome::TooMuchWork);
    EXPECT_EQ(vel::ReactorAtTime(numerical.ws, numerical.msgs, 50), CalcOutcome::Ok);
    Reactor closed(2);
    EXPECT_EQ(vel::ReactorAtTime(closed.ws, closed.msgs, 1e8), CalcOutcome::Ok);
    EXPECT_EQ(vel::ReactorAtTime(closed.ws, closed.msgs, std::numeric_limits<double>::infinity()), CalcOutcome::Failed);

    // a conversion only reached after a very long time ends the search in bounded work
    Reactor slow(7);
    slow.ws.kConst = {0, 1e-6, 1e-6, 0};
    slow.ws.UA = 0.9;
    EXPECT_EQ(vel::BatchConversionSearch(slow.ws, slow.msgs), CalcOutcome::TooMuchWork);
    EXPECT_NE(vel::TooMuchWorkText(slow.ws, true).find("größere Zeiteinheit"), std::string::npos);
}
