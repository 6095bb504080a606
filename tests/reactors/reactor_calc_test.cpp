// The batch and tube calculations without their windows: checks, equilibrium
// limits, the conversion searches and the work bound of the numerical models.
#include "engine/model_setup.h"
#include "engine/batch_closed_form.h"
#include "mainwindow/model_choice.h"
#include "reactors/reactor_calc.h"
#include "reactors/conversion_reference.h"
#include "reactors/shown_digits.h"
#include "platform/numtext.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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
    // a box would show them as "inf": each is named once, as out of range
    // unless it is no valid input anyway
    Reactor r(6);
    r.ws.c0 = {0, 1E40, 0, -1E39, 0, 0};
    r.ws.kConst[2] = 4E38;
    r.ws.tReaktor = 1E300;
    bool reset = false;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kK2Only, reset),
              "- Die Zahl \"1E+300\" für die Reaktionszeit t liegt außerhalb des Zahlenbereichs.\r\n"
              "- Die Zahl \"1E+40\" für die Anfangskonzentration c(A,0) liegt außerhalb des Zahlenbereichs.\r\n"
              "- Die Zahl \"-1E+39\" für die Anfangskonzentration c(C,0) liegt außerhalb des Zahlenbereichs.\r\n"
              "- Die Zahl \"4E+38\" für die Geschwindigkeitskonstante k2 liegt außerhalb des Zahlenbereichs.\r\n");
    r.ws.c0 = {0, -1E40, 0, 0, 0, 0};
    r.ws.kConst[2] = 0.1;
    r.ws.tReaktor = 1;
    EXPECT_EQ(vel::CheckBatchInputs(r.ws, vel::kBatchTimeGiven, kK2Only, reset),
              "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)\r\n");

    Reactor tube(2);
    tube.ws.vRohr = 1E39;
    tube.ws.lRohr = -1E39;
    EXPECT_EQ(vel::CheckTubeInputs(tube.ws, vel::kTubeLengthGiven, kAShownOnly, reset),
              "- Die Zahl \"1E+39\" für die Fließgeschwindigkeit v liegt außerhalb des Zahlenbereichs.\r\n"
              "- noch keine gültige Eingabe der Rohrlänge\r\n");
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
    // the tube searches the same time: the same words, its line ended
    r.ws.vRohr = 1;
    EXPECT_EQ(vel::CheckTubeInputs(r.ws, vel::kTubeConversionGiven, {true, false, false}, reset),
              "Für den gewünschten Umsatz muss die Vorgabe-Konzentration von B >  .6 sein.\r\n");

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

TEST(ConversionSearch, FindsFirstOrderHalfLife) {
    Reactor r(2);
    r.ws.kConst[1] = 0.1;
    r.ws.UA = 0.5;
    ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), CalcOutcome::Ok);
    EXPECT_NEAR(r.ws.tReaktor, std::log(2.0) / 0.1, 1e-13);
    EXPECT_NEAR(r.ws.cEnd[1], 0.5, 1e-15);
}

TEST(ConversionSearch, FindsTheTimesOfTheSearchThatIntegratedFromZeroEveryPass) {
    // Times the searches found when every pass integrated the course from 0
    // twice (standard constants and feeds, model 7: c0 2/1, k 0.15/0.05).
    // Short times (up to 150) and long ones (the 0.4 grid).
    struct Case {
        int model;
        double U, t;
    };
    const Case cases[] = {
        {2, 0.5, 4.6209812037329687},     {5, 0.5, 41.374584961355488},    {7, 0.5, 7.5561554139261666},
        {7, 0.99, 982.75450827696363},    {7, 0.999, 9982.6478532946239},  {7, 0.9995, 19982.641927369721},
        {7, 0.9998, 49982.638371737448},  {9, 0.5, 9.5894024150942041},    {10, 0.9, 0.3292968509757081},
        {10, 0.5, 0.095178327993363107},  {13, 0.5, 9.5894024150942041},   {14, 0.9, 15.350567287061752},
        {14, 0.999, 46.051701969848068},  {15, 0.9998, 164.5902223931102}, {18, 0.5, 195.52201295376335},
        {20, 0.99, 120.00000133825702},   {20, 0.9999, 1320.0000000826481},
    };
    for (const Case& c : cases) {
        Reactor r(c.model);
        r.ws.UA = c.U;
        ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), CalcOutcome::Ok) << c.model << " U = " << c.U;
        EXPECT_NEAR(r.ws.tReaktor, c.t, 1e-7 * c.t) << c.model << " U = " << c.U;
        EXPECT_TRUE(r.msgs.shown.empty());
        // the outlet is the one at the time found, not at another trial (c(A),
        // and c(B) where it reacts with A, from the amount reacted: to the
        // last bits of the time)
        vel::Workspace at = r.ws;
        ASSERT_EQ(vel::ReactorAtTime(at, r.msgs, r.ws.tReaktor), CalcOutcome::Ok);
        for (std::size_t i = 1; i <= 5; ++i)
            EXPECT_NEAR(r.ws.cEnd[i], at.cEnd[i], 1e-13 * std::fabs(at.cEnd[i])) << c.model << " U = " << c.U << " slot " << i;
        EXPECT_EQ(r.ws.cEnd[1], r.ws.c0[1] * (1 - c.U)) << c.model << " U = " << c.U;
    }
}

namespace {

/** The feeds of the conversion table: B in excess where A reacts with it,
 *  so that high conversions can be reached; model 7 as in its window's
 *  examples (2/1), the enzyme's standard feed, a seed of 0.01 for the
 *  autocatalysis. */
vel::Workspace conversionTableReactor(int model) {
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    vel::SetModelFlags(ws);
    if (ws.SpeziesMaske[1] == '1' && model != 7 && model != 10) ws.c0[2] = 2;
    if (model == 5 || model == 16) ws.c0[4] = 0.01;
    return ws;
}

} // namespace

TEST(ConversionSearch, EveryModelGivesTheConcentrationOfItsConversionToSevenDigits) {
    // At the time found c(A) must be c(A,0)(1 - U) to 7 significant digits,
    // by an independent solution (long double, its own rate laws), or the
    // search says why it gives no time. U as typed, up to 1 - 1e-12 and, for
    // the single-equilibrium models, just below their limit; the target is
    // taken from the typed digits, not from the Double the program reads.
    const std::vector<std::string> Us = {"0.01", "0.5", "0.9", "0.999", "0.9999", "0.999999999", "0.999999999999"};
    int computed = 0;
    for (int model = 1; model <= 20; ++model) {
        const vel::Workspace base = conversionTableReactor(model);
        std::vector<std::string> list = Us;
        if (base.GleichgewichtsModell != 0) {
            vel::Workspace probe = base;
            probe.UA = 0.01;
            char text[32];
            const double limit = vel::CheckEquilibrium(probe, ReactorKind::Batch, true).limit * (1 - 1e-6);
            list.emplace_back(text, std::to_chars(text, text + sizeof text, limit).ptr);
        }
        for (const std::string& typed : list) {
            const reactor_test::TypedConversion U = reactor_test::typedConversion(typed);
            vel::Workspace ws = base;
            ws.UA = num::val(typed);
            const std::string row = "model " + std::to_string(model) + ", U = " + typed;
            if (!vel::CheckEquilibrium(ws, ReactorKind::Batch, true).refusal.empty()) continue; // the window refuses first
            testing_support::ScriptedMessages msgs;
            const CalcOutcome out = vel::ConversionSearch(ws, msgs, num::complement(typed));
            EXPECT_TRUE(msgs.shown.empty()) << row;
            const long double target = ws.c0[1] * U.rest;
            if (out != CalcOutcome::Ok) {
                // the only rows without a time: the enzyme is bound up to about
                // S/(KM + S) = 0.998 only; the integrated model 7 needs more
                // than the work bound (model 20 takes its exact course)
                const bool enzyme = model == 10 && U.U > 0.998 && out == CalcOutcome::NotReachable;
                const bool longWork = model == 7 && U.rest <= 1e-9 && out == CalcOutcome::TooMuchWork;
                EXPECT_TRUE(enzyme || longWork) << row << ": outcome " << static_cast<int>(out);
                if (longWork) {
                    const auto at = reactor_test::referenceBatch(model, ws.kConst, ws.c0, vel::kMaxNumericalTime, ws.nOrdnung);
                    EXPECT_GT(at[1], target) << row << ": not reached within the work bound";
                }
                continue;
            }
            ++computed;
            // zero order below 1e-9 c(A,0): c(A,0) - k t moves by more than
            // 5e-8 of itself with the last bit of t; there the time itself
            // is judged, c(A,0) U / k
            const auto truth = reactor_test::referenceBatch(model, ws.kConst, ws.c0, ws.tReaktor, ws.nOrdnung);
            if (model == 1 && U.rest <= 1e-9)
                EXPECT_LE(std::fabs(static_cast<double>(ws.tReaktor / (ws.c0[1] * U.U / ws.kConst[1]) - 1)), 5e-8) << row;
            else
                EXPECT_LE(std::fabs(static_cast<double>(truth[1] / target - 1)), 5e-8) << row << ", t = " << ws.tReaktor;
            EXPECT_LE(std::fabs(static_cast<double>(ws.cEnd[1] / target - 1)), 2e-8) << row << ": the engine's c(A) shown";
        }
    }
    EXPECT_GE(computed, 100);
}

TEST(ConversionSearch, AReversibleModelRunBackwardsFindsItsNegativeConversion) {
    // A <=> P fed with much P forms A: U(A) < 0 down to the equilibrium
    for (int model : {8, 17}) {
        Reactor r(model);
        r.ws.c0 = {0, 1, model == 17 ? 1.0 : 0.0, 0, 3, 0};
        r.ws.kConst = {0, 0.3, 0.3, 0};
        r.ws.UA = -0.2;
        ASSERT_EQ(vel::CheckEquilibrium(r.ws, ReactorKind::Batch, true).refusal, "") << model;
        ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), CalcOutcome::Ok) << model;
        const auto truth = reactor_test::referenceBatch(model, r.ws.kConst, r.ws.c0, r.ws.tReaktor);
        EXPECT_NEAR(static_cast<double>(truth[1]), 1.2, 1.2 * 5e-8) << model;
    }
}

TEST(ConversionSearch, LongSearchIntegratesAboutOnceUpToTheTimeFound) {
    // model 7, c0 2/1, k 0.15/0.05: U = 0.9999 needs t = 99982.64; every
    // trial integrating from 0 added up to more than ten runs of that length
    Reactor r(7);
    r.ws.UA = 0.9999;
    vel::SearchEffort effort;
    ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA, &effort), CalcOutcome::Ok);
    EXPECT_NEAR(r.ws.tReaktor, 99982.64, 0.01);
    EXPECT_NEAR(vel::ConversionOfA(r.ws), 0.9999, 1e-12);
    EXPECT_LT(effort.integrated, 1.15 * r.ws.tReaktor);
}

TEST(ConversionSearch, AutocatalyticModelsFindTheirConversionWhateverTheDiagramKind) {
    // from t = 0.001 the conversion of 5 and 16 hardly moves; the search
    // started at the half-life of A, once of the kind a fit left
    for (int model : {5, 16}) {
        for (double U : {0.1, 0.5, 0.999}) {
            Reactor r(model);
            r.ws.DiagrammTyp = -9; // as a fit leaves it
            r.ws.UA = U;
            ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), CalcOutcome::Ok) << model << " U = " << U;
            EXPECT_NEAR(r.ws.cEnd[1], 1 - U, 1e-8 * (1 - U)) << model << " U = " << U;
            EXPECT_EQ(r.ws.DiagrammTyp, -9) << "the diagram kind is never touched";
            EXPECT_TRUE(r.msgs.shown.empty());
        }
    }
}

TEST(ConversionSearch, NumericalModelFindsItsConversion) {
    Reactor r(7);
    r.ws.UA = 0.4;
    ASSERT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), CalcOutcome::Ok);
    const double t = r.ws.tReaktor;
    ASSERT_EQ(vel::ReactorAtTime(r.ws, r.msgs, t), CalcOutcome::Ok);
    EXPECT_NEAR(vel::ConversionOfA(r.ws), 0.4, 1e-9);
}

TEST(ConversionSearch, WhatCannotBeReachedIsRefusedAndLeavesTheWorkspaceAsItWas) {
    struct Case {
        int model;
        double k1, U;
        CalcOutcome out;
    };
    const Case cases[] = {
        // c(A) stays c(A,0) to the last digit until t would leave the Single range
        {2, 1e-300, 0.5, CalcOutcome::TimeOutOfRange},
        // the enzyme is bound up to S/(KM + S) only: its conversion turns back below U
        {10, 1.5, 0.9999, CalcOutcome::NotReachable},
    };
    for (const Case& c : cases) {
        Reactor r(c.model);
        r.ws.kConst[1] = c.k1;
        r.ws.UA = c.U;
        r.ws.tReaktor = 12.5;
        r.ws.cEnd = {0, 7, 7, 7, 7, 7};
        EXPECT_EQ(vel::ConversionSearch(r.ws, r.msgs, 1 - r.ws.UA), c.out) << c.model;
        EXPECT_EQ(r.ws.tReaktor, 12.5) << c.model;
        EXPECT_EQ(r.ws.cEnd, (vel::SpeciesArray{0, 7, 7, 7, 7, 7})) << c.model;
    }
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
    EXPECT_EQ(vel::ConversionSearch(slow.ws, slow.msgs, 1 - slow.ws.UA), CalcOutcome::TooMuchWork);
    EXPECT_NE(vel::RefusalOf(slow.ws, CalcOutcome::TooMuchWork, true, 0, false).text.find("größere Zeiteinheit"), std::string::npos);
}
