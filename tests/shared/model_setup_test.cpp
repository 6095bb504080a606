/*
 * Checks what a Workspace holds after the model, the time unit or the measured points change. The
 * setup functions derive stoichiometry, default rate constants and captions from the model number
 * and time unit; AnalyseExpData derives counts, temperatures and start values from ExpData, and
 * CalcAxisRanges turns points and c0Exp into chart limits. Window output goes to FakeForms, where
 * captions and enabled states are read back. Several tests reuse one Workspace, so a step may
 * depend on fields left by an earlier one.
 */
#include "shared/model_setup.h"

#include "shared/axis_ranges.h"
#include "shared/data_editor_config.h"
#include "shared/exp_statistics.h"
#include "support/fake_forms.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using namespace vel;
using namespace testing_support;

TEST(StoichMatrix, ModelsOfTheTable) {
    Workspace ws;
    ws.ModelNr = 20;
    SetStoichMatrix(ws, 1.5f);
    EXPECT_EQ(ws.StoichMatrix[1][1], -1.5f);
    EXPECT_EQ(ws.StoichMatrix[4][1], 1);
    ws.ModelNr = 12;
    SetStoichMatrix(ws, 1.5f);
    EXPECT_EQ(ws.StoichMatrix[1][1], 0 - 1.0f);
    EXPECT_EQ(ws.StoichMatrix[4][1], 2);
    EXPECT_EQ(ws.StoichMatrix[4][2], -2);
    ws.ModelNr = 10;
    SetStoichMatrix(ws, 0);
    EXPECT_EQ(ws.StoichMatrix[1][3], 1);
    EXPECT_EQ(ws.StoichMatrix[3][3], -1);
    EXPECT_EQ(ws.StoichMatrix[4][3], 1);
    // For number 500 the whole matrix must be 0 although it still held the entries of model 10:
    // old coefficients must not survive a change of model.
    ws.ModelNr = 500;
    SetStoichMatrix(ws, 0);
    for (const auto& row : ws.StoichMatrix)
        for (float v : row) EXPECT_EQ(v, 0);
}

TEST(DefaultRateConstants, InTheCurrentUnit) {
    Workspace ws;
    FakeForms forms;
    ws.ModelNr = 13;
    ws.ZeitIndex = 2;
    ws.ZeitEinheit = "h";
    SetDefaultRateConstants(ws, forms);
    // Rate constants scale with the time unit: 540 per hour is 3600 times 0.15 per second, 360 is
    // 3600 times 0.1 and 18 is 3600 times 0.005.
    EXPECT_DOUBLE_EQ(ws.kConst[1], 540);
    EXPECT_DOUBLE_EQ(ws.kConst[2], 360);
    EXPECT_DOUBLE_EQ(ws.kConst[3], 18);
    EXPECT_EQ(ws.EineReaktion, 0);

    // min, model 8, concentration-time window open
    FakeForm& ct = forms.open(plat::frmPrepareTimeDiagram);
    ws.ModelNr = 8;
    ws.ZeitIndex = 1;
    SetDefaultRateConstants(ws, forms);
    EXPECT_DOUBLE_EQ(ws.kConst[1], 30);
    EXPECT_DOUBLE_EQ(ws.kConst[2], 6);
    // Times scale the other way from rate constants: 100 s become 100/60 min, while 0.5 per second
    // becomes 30 per minute.
    EXPECT_DOUBLE_EQ(ws.tMax, 100.0 / 60);
    EXPECT_EQ(ct.textOf("kCombo", 0), "1.666667");
    EXPECT_EQ(ct.textOf("Inp", 10), "30");
    // Where the system writes a decimal comma the box still writes the point,
    // as every result beside it does: one separator per window.
    ws.DezimalKomma = kTrue;
    SetDefaultRateConstants(ws, forms);
    EXPECT_EQ(ct.textOf("kCombo", 0), "1.666667");

    // s, model 2, nothing open: only k1, no window
    Workspace fresh;
    FakeForms none;
    fresh.kConst = {0, 9, 7, 5};
    fresh.tMax = 3;
    SetDefaultRateConstants(fresh, none);
    EXPECT_EQ(fresh.kConst[1], 0.15);
    EXPECT_EQ(fresh.kConst[2], 7);
    EXPECT_EQ(fresh.tMax, 3);

    fresh.ModelNr = 10;
    fresh.c0[1] = 0.2;
    SetDefaultRateConstants(fresh, none);
    EXPECT_EQ(fresh.c0[1], 0.2);
    EXPECT_EQ(fresh.c0[2], 5);
    EXPECT_EQ(fresh.kConst[1], 1.5);
}

TEST(TimeUnitLabels, CaptionsByModel) {
    Workspace ws;
    FakeForms forms;
    FakeForm& batch = forms.open(plat::frmBatch);
    ws.ZeitEinheit = "h";
    ws.ModelNr = 17;
    UpdateTimeUnitLabels(ws, forms);
    EXPECT_EQ(batch.captionOf("unit1"), "/(L/(h*mol))");
    EXPECT_EQ(batch.captionOf("unit2"), "/(1/h)");
    EXPECT_EQ(batch.captionOf("unit3"), "/(1/h)");
    EXPECT_EQ(batch.captionOf("lblVPunktInput"), "V* /(m^3/h)");
    EXPECT_EQ(batch.captionOf("lblZeitEinheit"), "h");

    // The dimension follows the reaction order: mol/(s*l) is zero order, 1/s first, L/(s*mol)
    // second, and model 20 has a power of n-1 and an empty second caption.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "/(mol/(s*l))", "/(1/s)"}, {2, "/(1/s)", "/(1/s)"}, {5, "/(L/(s*mol))", "/(1/s)"},
        {16, "/(L/(s*mol))", "/(1/s)"}, {7, "/(L/(s*mol))", "/(L/(s*mol))"}, {20, "/((L/mol)^(n-1)/s)", ""}};
    ws.ZeitEinheit = "s  ";
    for (auto [model, u1, u2] : cases) {
        ws.ModelNr = static_cast<int16_t>(model);
        const UnitCaptions c = rateConstantUnits(ws);
        EXPECT_EQ(c.unit1, u1) << model;
        EXPECT_EQ(c.unit2, u2) << model;
    }

    FakeForm& editor = forms.open(plat::frmDatedit);
    ws.ModelNr = 10;
    ws.EnzymRS = kTrue;
    UpdateTimeUnitLabels(ws, forms);
    EXPECT_EQ(editor.captionOf("Bz1", 2), "r(P)/(mol/L s)");
    ws.ModelNr = 2;
    // EnzymRS is still set, yet the heading must show the time again: with model 2 the flag has no
    // effect on it.
    UpdateTimeUnitLabels(ws, forms);
    EXPECT_EQ(editor.captionOf("lblKopf", 5), "  Zeit t/s");
}

TEST(DataEditorConfig, ByModelAndData) {
    Workspace ws;
    ws.ModelNr = 2;
    ws.Anzct = 5;
    ws.AnzkT = 3;
    DataEditorConfig c = ConfigureDataEditor(ws);
    EXPECT_TRUE(*c.cmdDraw_ct.enabled);
    EXPECT_TRUE(*c.cmdDraw_Tk.enabled);
    EXPECT_FALSE(*c.cmdDraw_rcS.enabled);
    for (const auto& y : c.y) EXPECT_TRUE(*y.enabled);
    ws.AnzkT = 1;
    EXPECT_FALSE(*ConfigureDataEditor(ws).cmdDraw_Tk.enabled);

    ws.ModelNr = 10;
    ws.EnzymRS = kTrue;
    ws.AnzrS = 4;
    c = ConfigureDataEditor(ws);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(*c.y[static_cast<std::size_t>(i)].enabled, i == 0 || i == 2) << i;
    EXPECT_EQ(*c.TSort.caption, "r(P)-Sortieren");
    EXPECT_TRUE(*c.cmdDraw_rcS.enabled);
    // Anzct is still 5 from the top of the test, so model 10 with EnzymRS switches this drawing
    // off, not a lack of points.
    EXPECT_FALSE(*c.cmdDraw_ct.enabled);
    EXPECT_FALSE(*c.cmdDraw_Tk.enabled);
    EXPECT_FALSE(*c.TemperaturSort.enabled);

    ws.EnzymRS = 0;
    c = ConfigureDataEditor(ws);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(*c.y[static_cast<std::size_t>(i)].enabled, i <= 5) << i;
    EXPECT_FALSE(c.TemperaturSort.enabled.has_value());

    // model 10 with r(P)-c(S) data, then model 4 with the editor open
    FakeForms forms;
    FakeForm& ed = forms.open(plat::frmDatedit);
    ws.EnzymRS = kTrue;
    applyDataEditorConfig(ConfigureDataEditor(ws), ed);
    ws.ModelNr = 4;
    ws.ZeitEinheit = "min";
    // The form still has what the first call disabled and renamed, so the configuration for model
    // 4 must set those controls itself; whatever it left out would stay as model 10 needed it.
    applyDataEditorConfig(ConfigureDataEditor(ws), ed);
    // The inner parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma in the braces.
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE((ed.enabled[{"y", i}])) << i;
    EXPECT_TRUE((ed.enabled[{"lambda_infin", -1}]));
    EXPECT_TRUE((ed.enabled[{"TemperaturSort", -1}]));
    EXPECT_EQ(ed.captionOf("TSort"), "Zeit-Sortieren");
    EXPECT_EQ(ed.captionOf("Bz1", 2), "Zeit t/min");
    EXPECT_EQ(ed.captionOf("lblKopf", 5), " Zeit t/min");
}

namespace {
// Points go to ExpData[1] onward, as the array is used from 1, and AnzMesspunkte is set to match;
// other Workspace fields keep their values from earlier steps.
void setPoints(Workspace& ws, std::initializer_list<MessPunkt> points) {
    redim(ws.ExpData, static_cast<int>(points.size()));
    int i = 1;
    for (const MessPunkt& p : points) ws.ExpData[static_cast<std::size_t>(i++)] = p;
    ws.AnzMesspunkte = static_cast<int16_t>(points.size());
}
// cA is stored in c[1]. T defaults to 0, which AnalyseExpData does not list as a temperature.
MessPunkt pt(double t, double cA, double T = 0, double k = 0) {
    MessPunkt p;
    p.t = t;
    p.c[1] = cA;
    p.T = T;
    p.k = k;
    return p;
}
} // namespace

TEST(AnalyseExpData, CountsAndTemperatures) {
    Workspace ws;
    setPoints(ws, {pt(0, 0.1), pt(5, 0.08), pt(0, 0.12)});
    AnalyseExpData(ws, nullptr);
    EXPECT_EQ(ws.cA0Exp, 0.12f);
    EXPECT_EQ(ws.tMaxExp, 5);

    setPoints(ws, {pt(1, 1, 300), pt(2, 1, 300.005), pt(3, 1, 300.01), pt(4, 1, 300.015), pt(5, 1, 310)});
    AnalyseExpData(ws, nullptr);
    EXPECT_EQ(ws.AnzTemp, 2);
    EXPECT_EQ(ws.TempListe[1], 300);
    EXPECT_EQ(ws.TempListe[2], 310);
    EXPECT_EQ(ws.NichtIsotherm, -1);

    redim(ws.ExpData, 30);
    // The temperatures fall from 397 to 310 in steps of 3, so 30 different ones meet a list that
    // stops at 24. TempListe[1] is 310, from the very last point, so the list is not simply the
    // first 24 values read.
    for (int i = 1; i <= 30; ++i) ws.ExpData[static_cast<std::size_t>(i)] = pt(i, 1, 400 - 3 * i);
    ws.AnzMesspunkte = 30;
    AnalyseExpData(ws, nullptr);
    EXPECT_EQ(ws.AnzTemp, 24);
    EXPECT_EQ(ws.TempListe[1], 310);

    MessPunkt enzyme;
    enzyme.t = 0.2;
    enzyme.c[2] = 0.5;
    MessPunkt excluded = pt(0, 0.3);
    excluded.lambda = 7;
    excluded.exclude = -1;
    setPoints(ws, {enzyme, excluded});
    AnalyseExpData(ws, nullptr);
    EXPECT_EQ(ws.AnzrS, 1);
    // The excluded point still counts in Anzct and supplies cA0Exp, but its lambda of 7 at t = 0
    // does not become Lambda0.
    EXPECT_EQ(ws.Anzct, 2);
    EXPECT_EQ(ws.Lambda0, 0);
    EXPECT_EQ(ws.cA0Exp, 0.3f);
    EXPECT_EQ(ws.AnzTemp, 0);

    ws.AnzMesspunkte = 0;
    AnalyseExpData(ws, nullptr);
    EXPECT_EQ(ws.Anzct + ws.AnzkT + ws.AnzrS + ws.AnzAus + ws.AnzTemp, 0);
    EXPECT_EQ(ws.HatLambda, 0);
}

TEST(ClearExpData, KeepsTheOtherFields) {
    Workspace ws;
    MessPunkt p = pt(3, 1, 300, 2);
    p.c[3] = 4;
    p.lambda = 5;
    setPoints(ws, {p});
    ws.DatFile = "x";
    ws.ExpGeaendert = kTrue;
    ClearExpData(ws);
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(ws.DatFile, "");
    EXPECT_EQ(ws.ExpGeaendert, 0);
    // The slot stays readable and keeps c[3] and lambda, so AnzMesspunkte, not the content of
    // ExpData, tells whether points exist.
    EXPECT_EQ(ws.ExpData[1].t, 0);
    EXPECT_EQ(ws.ExpData[1].c[3], 4);
    EXPECT_EQ(ws.ExpData[1].lambda, 5);
}

TEST(CalcAxisRanges, EvaluationRanges) {
    Workspace ws;
    ws.Bereiche.ZeitMax = 77;
    CalcAxisRanges(ws, 2);
    EXPECT_EQ(ws.Bereiche.ZeitMax, 77);

    setPoints(ws, {pt(0, 1.0), pt(10, 0.5), pt(20, 0.25)});
    ws.c0Exp[1] = 1;
    CalcAxisRanges(ws, -5);
    const AchsenBereiche& b = ws.Bereiche;
    EXPECT_FLOAT_EQ(b.ZeitMin, 0);
    // A margin of 5 % is added at the top: 20 + 0.05 * 20 = 21 for the time, 1 + 0.05 * 1 = 1.05
    // for the concentration.
    EXPECT_FLOAT_EQ(b.ZeitMax, 21);
    EXPECT_FLOAT_EQ(b.KonzMax, 1.05f);
    EXPECT_NEAR(b.LncAMin, -1.386294 - 0.0693147, 1e-5);
    EXPECT_NEAR(b.LncAMax, 0.0693147, 1e-5);
    // The ordinate is t / (1 - cA/c0): 10/0.5 = 20 and 20/0.75 = 80/3, with 5 % of the span 20/3,
    // that is 1/3, as margin. The point at t = 0 would give 0/0 and does not count.
    EXPECT_NEAR(b.WilkMin, 20 - 1.0 / 3, 1e-4);
    EXPECT_NEAR(b.WilkMax, 80.0 / 3 + 1.0 / 3, 1e-4);
    // A copy, as b refers to ws.Bereiche itself. The repeated call must give identical bytes, so
    // margins must not build on the previous ranges.
    const AchsenBereiche first = b;
    CalcAxisRanges(ws, -5);
    EXPECT_EQ(std::memcmp(&first, &ws.Bereiche, sizeof first), 0);

    setPoints(ws, {pt(1, 0.5, 300), pt(2, 0.4, 350)});
    ws.AuswModus = 6;
    CalcAxisRanges(ws, -3);
    EXPECT_FLOAT_EQ(b.TempMin, 297.5f);
    EXPECT_FLOAT_EQ(b.TempMax, 352.5f);
    EXPECT_FLOAT_EQ(b.KonzMax, 1.05f);
    EXPECT_GE(b.InvTMin, 0);
}

// The chart of the measured points holds each of them: a time before the
// start (a blank, or a column of rates read as times) widens the time axis
// below 0 as a negative concentration widens the concentration axis.
TEST(CalcAxisRanges, TheMeasuredPointsHoldEveryPoint) {
    const struct {
        const char* name;
        std::array<MessPunkt, 3> points;
    } cases[] = {
        {"times from 0", {pt(0, 1), pt(10, 0.5), pt(20, 0.25)}},
        {"a time before the start", {pt(-5, 1), pt(10, 0.5), pt(20, 0.25)}},
        {"every time before the start", {pt(-30, 1), pt(-20, 0.5), pt(-0.006667, -0.02)}},
        {"a negative concentration", {pt(0, 1), pt(10, -0.1), pt(20, 0.25)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        setPoints(ws, {c.points[0], c.points[1], c.points[2]});
        CalcAxisRanges(ws, -9);
        const AchsenBereiche& b = ws.Bereiche;
        double tLow = 0;
        for (const MessPunkt& p : c.points) {
            tLow = std::min(tLow, p.t);
            EXPECT_LE(b.ZeitMin, p.t);
            EXPECT_LT(p.t, b.ZeitMax);
            EXPECT_LE(b.KonzMin, p.c[1]);
            EXPECT_LT(p.c[1], b.KonzMax);
        }
        // below 0 a margin as above the last point; from 0 the axis starts at 0
        if (tLow < 0) EXPECT_LT(b.ZeitMin, tLow);
        else EXPECT_EQ(b.ZeitMin, 0);
    }
}

// The temperature fits keep the scale of their curves (fractions up to 1,
// courses from c(A,0)), and a measured point beyond it widens the range too.
TEST(CalcAxisRanges, TemperatureFitsHoldTheirCurvesAndPoints) {
    // cA0 goes to c0Exp[1], and cMax is the higher of the two points. want is 1.05 times the
    // larger of cMax and the scale, which is 1 in mode 6 and cA0 in mode 7: 1.05 * 1.02 = 1.071,
    // 1.05 * 2 = 2.1.
    struct Case {
        int mode;
        float cA0, cMax, want;
    } const cases[] = {
        {6, 1, 0.5f, 1.05f},           // fractions: the scale of 1
        {6, 1, 1.02f, 1.071f},         // a noisy first point above 1
        {6, 1e30f, 1e30f, 1.05e30f},   // concentrations, not fractions
        {7, 2, 1.5f, 2.1f},            // the course from c(A,0)
        {7, 2, 3, 3.15f},              // a point above c(A,0)
    };
    for (const Case& c : cases) {
        Workspace ws;
        setPoints(ws, {pt(1, c.cMax, 300), pt(2, c.cMax / 2, 350)});
        ws.c0Exp[1] = c.cA0;
        ws.AuswModus = static_cast<uint8_t>(c.mode);
        CalcAxisRanges(ws, -1);
        EXPECT_NEAR(ws.Bereiche.KonzMax, c.want, 1e-6 * c.want) << c.mode << " " << c.cA0 << " " << c.cMax;
    }
}

TEST(CalcAxisRanges, SplineAndLambdaRanges) {
    Workspace ws;
    ScriptedMessages msgs;
    // Two points share t = 5, and a spline over time cannot take two values there, so the check
    // answers "cancel" with a message and leaves the ranges alone; "" means go on.
    setPoints(ws, {pt(0, 1), pt(5, 0.5), pt(5, 0.4)});
    ws.Bereiche.ZeitMax = 9;
    EXPECT_EQ(TestSplineData(ws, msgs, 1), "cancel");
    EXPECT_EQ(msgs.last().title, "Test auf Spline-Anwendbarkeit der exper. Daten");
    EXPECT_EQ(ws.Bereiche.ZeitMax, 9);
    setPoints(ws, {pt(0, 1), pt(10, 0.5)});
    EXPECT_EQ(TestSplineData(ws, msgs, 1), "");
    EXPECT_FLOAT_EQ(ws.Bereiche.ZeitMax, 10.5f);

    // ln(LambdaInf - lambda) from -2 to 0
    MessPunkt a = pt(0, 0), c = pt(1, 0);
    a.lambda = static_cast<float>(1 - std::exp(-2.0));
    c.lambda = 0;
    MessPunkt bad = pt(2, 0);
    bad.lambda = 3;  // above LambdaInf: no ordinate
    setPoints(ws, {a, c, bad});
    ws.LambdaInf = 1;
    ws.Lambda0 = 0;
    CalcLambdaRangesOrder1(ws);
    // The span is 2 and the margins are uneven: 20 % above gives 0 + 0.4, 6 % below gives -2 -
    // 0.12.
    EXPECT_NEAR(ws.Bereiche.Lam1Max, 0.4, 1e-5);
    EXPECT_NEAR(ws.Bereiche.Lam1Min, -2.12, 1e-5);
    CalcLambdaRangesOrder2(ws);
    EXPECT_TRUE(std::isfinite(ws.Bereiche.Lam2Max));
}
