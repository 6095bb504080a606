// The diagram-kind catalogue, starting ranges and curve masks.
#include "chart/catalogue.h"
#include "chart/curve_calc.h"
#include "engine/exp_c0.h"
#include "platform/numtext.h"
#include "shared/axis_ranges.h"
#include "shared/exp_statistics.h"
#include "support/evaluation_range.h"
#include "support/property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>
#include <initializer_list>
#include <utility>

using namespace vel;

namespace {

// One row of the catalogue table: `setup` changes a fresh workspace, then the entry of `kind` must
// match the three texts and the curve count. `curves` is checked on its own and need not equal the
// number of names in `yTitle`: kind 19 has 4 curves and names three.
struct Case {
    const char* what;
    int kind;
    void (*setup)(Workspace&);
    const char* title;
    const char* xTitle;
    const char* yTitle;
    int curves;
};

// For rows that test the workspace as constructed, whose time unit shows up as "s" in the axis
// titles.
void none(Workspace&) {}

// The texts are compared character by character, blanks included. Rows that set two flags fix
// which one wins: the tube over the cascade, the Michaelis-Menten diagram over the stirred tank.
// In the enzyme rows kConst[1..3] are k>, k< and k3, so KM = (0.5 + 0.5) / 20 = 0.05, which the
// title writes as " .05" without a leading zero.
const Case kCases[] = {
    {"stirred tank, kind 7, min", 7, [](Workspace& w) { w.RKcontiAktiv = kTrue; w.ZeitEinheit = "min"; },
     "kontin. Rührkessel; konkurrierende Folgereaktion A + B => C;  A + C => P",
     "mittlere Verweilzeit im Kessel t/ min", "c(A), c(B), c(C), c(P)/ (mol/L)", 4},
    {"tube wins over cascade", 4, [](Workspace& w) { w.RohrAktiv = kTrue; w.KaskadeAktiv = kTrue; },
     "Konzentrationsprofil im Rohrreaktor", "Länge l / m", "c(A), c(B), c(P)/ (mol/L)", 3},
    {"cascade over stages", 12, [](Workspace& w) { w.KaskadeAktiv = kTrue; },
     "Rührkesselkaskade; umkehrbare Reakt. 2. Ordnung A + B <=> 2P,  K = k>/k< ", "Kaskaden-Stufe",
     "c(A), c(B), c(P)/ (mol/L)", 3},
    {"cascade over tau", 1, [](Workspace& w) { w.KaskadeAktiv = kTrue; w.KaskadeTauAchse = kTrue; w.ZeitEinheit = "h"; },
     "Rührkesselkaskade; Reaktion 0. Ordnung A => P", "mittlere Verweilzeit in der Kaskade t/ h", "c(A), c(P)/ (mol/L)", 2},
    {"kind 19 four curves, three names", 19, none,
     "Konz.-verlauf für eine umkehrbare Reakt. 2. Ordnung A + B <=> P + Q,  K = k>/k< ", "t/ s", "c(A), c(B), c(P)/ (mol/L)", 4},
    {"kind 20 batch title", 20, none, "Reaktionsgeschwindigkeiten, Reaktion n-ter Ordnung A => P", "t/ s",
     "c(A), c(P) / (mol/L)", 2},
    {"kind 17 tank", 17, [](Workspace& w) { w.RKcontiAktiv = kTrue; },
     "kont. Rührkessel; umkehrbare Reakt. 2. Ordnung A + B <=> P,  K = k>/k< ", "mittlere Verweilzeit im Kessel t/ s",
     "c(A), c(B), c(P)/ (mol/L)", 3},
    {"kind 10 batch with KM", 10, [](Workspace& w) { w.kConst = {0, 20, 0.5, 0.5}; },
     "Enzymreaktion n. Michaelis-Menten E + S <=> ES => P + E,  KM/(mol/L) = (k< + k3) / k> =  .05", "t/ s",
     "c(E), c(S), c(ES), c(P)/ (mol/L)", 4},
    {"Michaelis-Menten", 10, [](Workspace& w) { w.kConst = {0, 20, 0.5, 0.5}; w.MMDiagramm = kTrue; w.RKcontiAktiv = kTrue; },
     "Enzymreaktion n. Michaelis-Menten; Michaelis-Konstante KM/(mol/L) = .05", "c(S)/KM      (KM = Michaelis-Konstante)",
     "r(P) / r(P)(max)", 1},
    {"Michaelis-Menten not normed", 60, [](Workspace& w) { w.kConst = {0, 20, 0.5, 0.5}; w.MMDiagramm = kTrue; w.MMNormiert = 0; },
     "Enzymreaktion n. Michaelis-Menten; Michaelis-Konstante KM/(mol/L) = .05", "c(S)/(mol/L)", "r(P) / r(P)(max)", 1},
    {"order fit non-isothermal 1", 2, [](Workspace& w) { w.AuswModus = 6; },
     "Konzentrationsverlauf für die Reaktion 1. Ordnung A => P", "t/ s", "c(A)/c(A,0)", 2},
    {"rate kind 60 P * E", 60, [](Workspace& w) { w.kConst = {0, 20, 0.5, 0.5}; },
     "Reaktionsgeschw. r(i) = (dc(i)/dt), Enzymrkt. E + S <=> ES => P * E,  KM/(mol/L) = (k< + k3) / k> =  .05", "t/ s",
     "r(E), r(S), r(ES), r(P) / (mol/L/s)", 4},
    {"rate kind 55 closes with )\"", 55, [](Workspace& w) { w.ZeitEinheit = "min"; },
     "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), autokatalytische Reaktion A => P", "t/ min", "r(A), r(P) / (mol/L/min)\"", 2},
    {"rate kind 65", 65, none,
     "Reaktionsgeschw. r(i)= dc(i)/dt), Folgereakt. 1. Ord. mit vorgelag. Gleichg. A<=>C=>P,  K=k>/k<", "t/ s",
     "r(A), r(C), r(P) / (mol/L/s)", 3},
    {"spline species 3", 100, [](Workspace& w) { w.SplineSpezies = 3; }, "Konzentration c(C) vs. Zeit", "t/ s", "c(C)/ (mol/L)", 1},
    {"spline species outside", 100, [](Workspace& w) { w.SplineSpezies = 7; }, "Konzentration c() vs. Zeit", "t/ s", "c()/ (mol/L)", 1},
    {"residence-time density, min", 112, [](Workspace& w) { w.ZeitEinheit = "min"; },
     "Verweilzeit-Dichtefunktion E = f(t)", "Versuchszeit t / min", "E / min^-1", 1},
    {"blood alcohol g/kg", 500, none, "Blutalkohol-Konzentration (BAK) im menschlichen Körper, BAK = f(t)", "Zeit t / min",
     "BAK / (g/kg) = \"Promille\"", 1},
    {"resorption g/L", 500, [](Workspace& w) { w.BAKNurAufbau = kTrue; w.BAKEinheit = kTrue; },
     "Resorptions-Diagramm", "Zeit t / min", "BAK / (g/L)", 1},
    {"Eyring trailing blanks", -4, none, "ln(k/T) vs. reziproke absolute T, EYRING-Auswertung", "1/ (T/K) ", "ln(k/T) ", 1},
    {"second order, equal c0: no closing )", -6, [](Workspace& w) { w.GleicheC0 = kTrue; },
     "Versuchsdaten-Auswertung nach 2. Ordnung: A + B => P  (c(A,0) = c(B,0)", "t/ s", "1/(c(A)/ (mol/L))", 1},
    {"A + B: no closing )", -8, none, "Versuchsdaten-Auswertung nach 2. Ordnung: A  + B => P  (c(A,0) <> c(B,0)", "t/ s",
     "ln(c(A)/c(B))", 1},
    {"fitting, order", -9, [](Workspace& w) { w.AuswModus = 2; },
     "Messpunkte Konzentration vs. Zeit, Reaktionsordnung-Fitting", "t/ s", "c/ (mol/L)", 1},
    {"lambda, second order, model 4", -11, [](Workspace& w) { w.ModelNr = 4; },
     "lambda-Versuchsdaten-Auswertung nach 2. Ord. A + B => P (c(A)0<>c(B)0)", "t/ s", "lambda_inf / (lambda_inf-lambda)", 1},
    {"lambda first order with lambda0", -10, [](Workspace& w) { w.Lambda0 = 0.3; },
     "lambda-Versuchsdaten-Auswertung nach 1. Ordnung A => P", "t/ s", "ln [(lambda_inf-lambda)/(lambda_inf-lambda_0)]", 1},
    {"Eadie", -14, [](Workspace& w) { w.ZeitEinheit = "h"; }, "Versuchsdaten-Auswertung Enzymreaktion nach Eadie",
     "r(P)/c(S) / h^-1", "r(P) / mol/(L h )", 1},
};

} // namespace

TEST(DiagramCatalogue, EntriesByKindAndConditions) {
    for (const Case& c : kCases) {
        // Names the row in a failure message, since all rows share the same expectations below.
        SCOPED_TRACE(c.what);
        // A new workspace for each row, so that a reactor or diagram flag of one row cannot change
        // the entry of the next.
        Workspace ws;
        c.setup(ws);
        DiagramEntry e = DiagramCatalogue(c.kind, ws);
        EXPECT_TRUE(e.found);
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.xTitle, c.xTitle);
        EXPECT_EQ(e.yTitle, c.yTitle);
        EXPECT_EQ(e.curves, c.curves);
    }
}

TEST(DiagramCatalogue, EveryKindHasItsEntryAndPlace) {
    Workspace ws;
    // Indexed by kind, so element 0 is only a filler. Kind 7, for example, has 4 curves: A, B, C
    // and P.
    const int curves[21] = {0, 2, 2, 2, 3, 2, 3, 4, 2, 4, 4, 3, 3, 4, 3, 3, 3, 3, 4, 4, 2};
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(DiagramCatalogue(k, ws).curves, curves[k]) << k;
        // Kind k + 50 shows the rates of the reaction whose concentrations kind k shows, hence the
        // same number of curves: 4 and 54 both have 3.
        EXPECT_EQ(DiagramCatalogue(k + 50, ws).curves, curves[k]) << k + 50;
        EXPECT_FALSE(DiagramCatalogue(k, ws).posB);
    }
    // The kinds outside the two blocks of twenty, each with a single curve in a workspace without
    // flags.
    for (int k : {100, 110, 112, 113, 114, 115, 500, -1, -2, -3, -4, -5, -6, -8, -9, -10, -11, -12, -13, -14, -15}) {
        DiagramEntry e = DiagramCatalogue(k, ws);
        EXPECT_TRUE(e.found) << k;
        EXPECT_EQ(e.curves, 1) << k;
        // posB is expected for the tracer and residence-time kinds 110 and 112 to 115 and for
        // blood alcohol, 500; the spline kind 100 and the negative evaluation kinds must not have
        // it.
        EXPECT_EQ(e.posB, k == 110 || (k >= 112 && k <= 115) || k == 500) << k;
    }
    // Numbers next to the valid ones, to catch a range test that is off by one, and the gap at -7
    // between the evaluations -6 and -8.
    for (int k : {0, 21, 50, 71, 99, 101, 111, 116, 499, 501, -7, -16})
        EXPECT_FALSE(DiagramCatalogue(k, ws).found) << k;
}

TEST(AxisRanges, RestoreByKind) {
    Workspace ws;
    AchsenBereiche& b = ws.Bereiche;
    // The cells of the concentration, rate, Eyring and ln(c(A)/c(B)) ranges get different minima,
    // so a kind that reads the wrong cell fails on ymin.
    b.ZeitMin = 0, b.ZeitMax = 50, b.KonzMin = -0.1f, b.KonzMax = 2;
    b.RateMin = -3, b.RateMax = 1;
    b.InvTMin = 0.003f, b.InvTMax = 0.0035f, b.LnkTMin = -12, b.LnkTMax = -8;
    b.LnABMax = 4, b.LnABMin = -1;
    GrafDaten g;
    RestoreAxisRange(5, b, g, ws);
    EXPECT_EQ(g.xmax, 50);
    EXPECT_EQ(g.ymin, -0.1f);
    RestoreAxisRange(55, b, g, ws);
    EXPECT_EQ(g.ymin, -3);
    RestoreAxisRange(-4, b, g, ws);
    // Eyring opens one unit wider at each end than its cells: -12 - 1 = -13 below and -8 + 1 = -7
    // above.
    EXPECT_EQ(g.ymin, -13);
    EXPECT_EQ(g.ymax, -7);
    RestoreAxisRange(-4, b, g, ws); // from the same cells: the same range
    EXPECT_EQ(g.ymin, -13);
    RestoreAxisRange(-8, b, g, ws);
    // Unlike Eyring, ln(c(A)/c(B)) takes its two cells unchanged.
    EXPECT_EQ(g.ymin, -1);
    EXPECT_EQ(g.ymax, 4);
    RestoreAxisRange(113, b, g, ws);
    EXPECT_EQ(g.xmax, 4);
    // These y limits equal none of the cells filled above, so they do not come from the stored
    // ranges of the other kinds.
    EXPECT_EQ(g.ymin, -0.01f);
    EXPECT_EQ(g.ymax, 0.11f);
    // The blood-alcohol time axis ends at a value kept in the workspace itself, not in Bereiche.
    ws.BAKxMax = 600;
    RestoreAxisRange(500, b, g, ws);
    EXPECT_EQ(g.xmax, 600);
    EXPECT_EQ(g.ymax, 2);
    // Kind 0 has no catalogue entry; restoring it must leave the range of the preceding call
    // standing, which the copy makes visible.
    GrafDaten before = g;
    RestoreAxisRange(0, b, g, ws);
    EXPECT_EQ(g.xmax, before.xmax);
    EXPECT_EQ(g.ymin, before.ymin);
    // With the Michaelis-Menten diagram on, the x axis is c(S)/KM or c(S) instead of time, so kind
    // 10 must open at 20 and not at the ZeitMax of 50 that kind 5 used.
    ws.ModelNr = 10;
    ws.MMDiagramm = kTrue;
    RestoreAxisRange(10, b, g, ws);
    EXPECT_EQ(g.xmax, 20);
    EXPECT_EQ(g.ymax, 1);
    // Without norming the axis is c(S) itself and needs another end; kind 60 is used here to show
    // that the flags also govern the rate kind.
    ws.MMNormiert = 0;
    RestoreAxisRange(60, b, g, ws);
    EXPECT_EQ(g.xmax, 0.15f);
}

TEST(AxisRanges, StoreEyringThenRestoreIsTwoWider) {
    Workspace ws;
    GrafDaten g;
    g.xmin = 0.003f, g.xmax = 0.004f, g.ymin = -10, g.ymax = -5;
    // The cells take -10 and -5 as they are and the restore adds the margin, giving -11 and -4. A
    // range that is stored again after a restore therefore grows by one unit at each end every
    // time round.
    StoreAxisRange(-4, ws.Bereiche, g, ws);
    RestoreAxisRange(-4, ws.Bereiche, g, ws);
    EXPECT_EQ(g.ymin, -11);
    EXPECT_EQ(g.ymax, -4);
    // Starts from a fresh range so that no Eyring limit is carried into the next check.
    g = GrafDaten{};
    g.xmax = 7, g.ymax = 3;
    StoreAxisRange(110, ws.Bereiche, g, ws);
    // Storing and restoring are not symmetric for the tracer kind: its xmax of 7 goes into
    // ZeitMax, but the restore opens at 100 regardless.
    EXPECT_EQ(ws.Bereiche.ZeitMax, 7);
    RestoreAxisRange(110, ws.Bereiche, g, ws);
    EXPECT_EQ(g.xmax, 100);
    // In this mode kind 2 plots c(A)/c(A,0), as its catalogue entry shows, and the stored upper
    // limit is 1, the value of that ratio at the start.
    ws.AuswModus = 6;
    StoreAxisRange(2, ws.Bereiche, g, ws);
    EXPECT_EQ(ws.Bereiche.KonzMax, 1);
    ws.AuswModus = 7;
    // Mode 7 takes the upper limit from the initial concentration of A instead, here 0.8.
    ws.c0Exp[1] = 0.8f;
    StoreAxisRange(3, ws.Bereiche, g, ws);
    EXPECT_EQ(ws.Bereiche.KonzMax, 0.8f);
    g.ymin = -2, g.ymax = 3;
    StoreAxisRange(-8, ws.Bereiche, g, ws);
    EXPECT_EQ(ws.Bereiche.LnABMin, -2);
    EXPECT_EQ(ws.Bereiche.LnABMax, 3);
    // Remembered before xmax changes to 99, so that an unwanted store would show as a difference.
    const float zeitMax = ws.Bereiche.ZeitMax;
    g.xmax = 99;
    StoreAxisRange(112, ws.Bereiche, g, ws); // residence-time kinds store nothing
    EXPECT_EQ(ws.Bereiche.ZeitMax, zeitMax);
}

TEST(CurveMask, ByKindAndMode) {
    // Input is a kind and an evaluation mode; `sp` and `par` are the expected SpeziesMaske and
    // ParMaske, `kT` and `enz` the two diagram flags.
    struct M { int kind; int mode; const char* sp; const char* par; bool kT; bool enz; };
    // The position in the species mask stands for the substance: A => P of kind 20 gives "10010",
    // A + B <=> P + Q of kind 19 gives "11011". The mode matters as well as the kind: kind 20 has
    // the parameter mask "110" in mode 2 but "100" in mode 0, and kind 2 in mode 6 loses its P.
    const M cases[] = {
        {20, 2, "10010", "110", false, false}, {2, 6, "10000", "110", false, false}, {52, 0, "10010", "100", false, false},
        {100, 0, "00000", "000", false, false}, {-3, 0, "00000", "000", true, false}, {-13, 0, "0000", "000", false, true},
        {-6, 0, "00002", "000", false, false}, {19, 0, "11011", "110", false, false}, {68, 0, "11110", "111", false, false},
        {20, 0, "10010", "100", false, false}, {53, 7, "10000", "110", false, false}, {3, 6, "10010", "100", false, false},
        {-9, 0, "11111", "000", false, false}, {69, 0, "11011", "110", false, false}, {16, 0, "10011", "100", false, false},
    };
    for (const M& m : cases) {
        Workspace ws;
        ws.AuswModus = uint8_t(m.mode);
        // Set beforehand so that the test also proves the clearing: only the Arrhenius row, -3,
        // may leave the flag on, and a SetCurveMask that never touched it would fail in every
        // other row.
        ws.kTDiagramm = kTrue;
        SetCurveMask(m.kind, ws);
        EXPECT_EQ(ws.SpeziesMaske, m.sp) << m.kind;
        EXPECT_EQ(ws.ParMaske, m.par) << m.kind;
        EXPECT_EQ(ws.kTDiagramm == kTrue, m.kT) << m.kind;
        EXPECT_EQ(ws.EnzymDiagramm == kTrue, m.enz) << m.kind;
    }
}

TEST(HalfLifeMenus, ByKindAndReactor) {
    struct Row {
        int kind;
        bool a, b;
    };
    // In these rows `b` is true where the reaction starts from two substances, such as A + B of
    // kind 4 or E + S of kind 10. The false rows include the neighbours of the valid blocks (0,
    // 21, 50, 71) and evaluations without a time axis of a single reaction course, such as Eyring.
    const Row rows[] = {
        {1, true, false},   {4, true, true},     {10, true, true},   {19, true, true},  {20, true, false},
        {51, true, false},  {54, true, true},    {69, true, true},   {70, true, false}, {-5, true, false},
        {-8, true, true},   {-4, false, false},  {-9, false, false}, {0, false, false}, {21, false, false},
        {50, false, false}, {71, false, false},  {100, false, false}, {110, false, false}, {500, false, false},
    };
    for (const Row& r : rows) {
        Workspace ws;
        const HalfLifeMenus m = HalfLifeMenusOf(r.kind, ws);
        EXPECT_EQ(m.a, r.a) << r.kind;
        EXPECT_EQ(m.b, r.b) << r.kind;
    }
    // The stirred tank's and the cascade's x axis is no reaction time.
    for (void (*reactor)(Workspace&) : {+[](Workspace& w) { w.RKcontiAktiv = kTrue; },
                                        +[](Workspace& w) { w.KaskadeAktiv = kTrue; }}) {
        Workspace ws;
        reactor(ws);
        // Kind 4 is taken because the table above expects both menus for it, so two false results
        // can only come from the reactor flag.
        const HalfLifeMenus m = HalfLifeMenusOf(4, ws);
        EXPECT_FALSE(m.a);
        EXPECT_FALSE(m.b);
    }
    // The tube's length axis keeps them.
    Workspace tube;
    // Checking `b` is enough to tell the tube from the two reactors above, which lose both menus
    // for the same kind.
    tube.RohrAktiv = kTrue;
    EXPECT_TRUE(HalfLifeMenusOf(4, tube).b);
}

TEST(OffersMeasuredPoints, OnlyOnTheirOwnTimeOrTheirOwnAxes) {
    // `view` only names the row in a failure; `set` puts the reactor or diagram flags on a fresh
    // workspace.
    struct Row {
        const char* view;
        int kind;
        void (*set)(Workspace&);
        bool offered;
    };
    // Kind 2 appears twice and shows that the kind alone does not decide: over time the points are
    // offered, over the length of the tube they are not. Kind 52 has the time axis but plots
    // rates, so concentrations measured over time have no place there.
    const Row rows[] = {
        {"batch course", 2, [](Workspace&) {}, true},
        {"course of the last model", 20, [](Workspace&) {}, true},
        {"tube length", 2, [](Workspace& w) { w.RohrAktiv = kTrue; }, false},
        {"stirred tank tau", 6, [](Workspace& w) { w.RKcontiAktiv = kTrue; }, false},
        {"cascade stages", 6, [](Workspace& w) { w.KaskadeAktiv = kTrue; }, false},
        {"Michaelis-Menten over c(S)", 10, [](Workspace& w) {
             // Model and flag are set together, which turns the x axis of kind 10 from time into
             // c(S).
             w.ModelNr = 10;
             w.MMDiagramm = kTrue;
         }, false},
        {"points only", -9, [](Workspace&) {}, true},
        {"first-order line", -5, [](Workspace&) {}, true},
        {"Arrhenius line", -3, [](Workspace&) {}, true},
        {"x-y editor chart", 0, [](Workspace&) {}, true},
        {"rate course", 52, [](Workspace&) {}, false},
        {"spline", 100, [](Workspace&) {}, false},
        {"residence-time density", 112, [](Workspace&) {}, false},
        {"tracer", 110, [](Workspace&) {}, false},
        {"blood alcohol", 500, [](Workspace&) {}, false},
    };
    for (const Row& r : rows) {
        Workspace ws;
        r.set(ws);
        EXPECT_EQ(OffersMeasuredPoints(r.kind, ws), r.offered) << r.view;
    }
}

namespace {

// The evaluations that draw a fitted line; -9 is absent because it shows points only.
constexpr int kLineKinds[] = {-3, -4, -5, -6, -8, -10, -11, -12, -13, -14};

/** The model whose menus offer evaluation `kind`. */
int16_t modelOf(int kind) { return kind <= -12 ? 10 : kind == -6 || kind == -11 ? 3 : kind == -8 ? 4 : 2; }

/** The workspace of evaluation `kind` over `points` (from index 0), its
 *  ranges computed as the evaluation commands do before the chart opens. */
Workspace evaluationOf(int kind, const std::vector<MessPunkt>& points, double lambdaInf = 0) {
    Workspace ws;
    ws.ModelNr = modelOf(kind);
    // The conductivity evaluations read lambda instead of c(A), so the flag must stand before the
    // data are analysed.
    ws.LambdaAuswertung = kind == -10 || kind == -11 ? kTrue : kFalse;
    // Element 0 of ExpData is a placeholder and the points start at index 1. Four points give five
    // elements but AnzMesspunkte = 4.
    ws.ExpData.resize(1);
    ws.ExpData.insert(ws.ExpData.end(), points.begin(), points.end());
    ws.AnzMesspunkte = static_cast<int16_t>(points.size());
    ws.LambdaInf = lambdaInf;
    AnalyseExpData(ws, nullptr);
    SetC0FromExpData(ws);
    // First- and second-order conductivity each have their own range calculation; the other kinds
    // share one that takes the kind.
    if (kind == -10) CalcLambdaRangesOrder1(ws);
    else if (kind == -11) CalcLambdaRangesOrder2(ws);
    else CalcAxisRanges(ws, kind);
    // Has to come last, because it adjusts the ranges that the calculation above has just written.
    HoldDrawnInRange(ws, kind);
    return ws;
}

/** Where the chart of `kind` opens against its computed range: "" when it
 *  opens at that range while the range holds every point placed, or holds
 *  every point where the computed range does not; else what is wrong.
 *  `computedHolds` tells which case it was. */
std::string opensAtItsRange(Workspace ws, int kind, bool* computedHolds = nullptr) {
    // Works on its own copy of the workspace, so nothing done here reaches the caller's.
    GrafDaten g;
    RestoreAxisRange(kind, ws.Bereiche, g, ws);
    const testing_support::EvalRange ref = testing_support::computedEvalRange(ws, kind);
    const std::vector<PlacedPoint> pts = ExpPointsOfKind(ws, kind);
    // With no placed points this is true, and the strict comparison below applies.
    const bool holds = std::all_of(pts.begin(), pts.end(), [&](const PlacedPoint& p) { return ref.holds(p.x, p.y); });
    if (computedHolds) *computedHolds = holds;
    const auto text = [](float a, float b, float c, float d) {
        return "x " + num::singleText(a) + " .. " + num::singleText(b) + ", y " + num::singleText(c) + " .. " + num::singleText(d);
    };
    const std::string opens = "opens at " + text(g.xmin, g.xmax, g.ymin, g.ymax);
    if (holds) {
        // Exact equality on purpose: even a slight widening counts as wrong when the computed
        // range already holds every point.
        if (g.xmin == ref.xmin && g.xmax == ref.xmax && g.ymin == ref.ymin && g.ymax == ref.ymax) return {};
        return opens + ", computed " + text(ref.xmin, ref.xmax, ref.ymin, ref.ymax) + " holds every point";
    }
    // Here the computed range is too small, so no particular limits are demanded, only that each
    // point lies inside or on the border.
    for (const PlacedPoint& p : pts)
        if (!(g.xmin <= p.x && p.x <= g.xmax && g.ymin <= p.y && p.y <= g.ymax))
            return opens + ", point " + std::to_string(p.index) + " (" + num::singleText(p.x) + ", " + num::singleText(p.y) + ") outside";
    return {};
}

// A point for the Arrhenius and Eyring evaluations, which need just a rate constant and its
// temperature.
MessPunkt kT(double k, double T) {
    MessPunkt p;
    p.k = k, p.T = T;
    return p;
}

// A point of a concentration course; c[1] is A and c[2] is B, which the evaluations of A alone
// leave at 0.
MessPunkt ct(double t, double cA, double cB = 0) {
    MessPunkt p;
    p.t = t, p.c[1] = cA, p.c[2] = cB;
    return p;
}

} // namespace

// Ordinary data of every straight-line evaluation, exact or scattered: the
// chart opens at the range computed from the points (which holds them all),
// not at one widened to the ends of its line, which the frame clips.
TEST(AxisRanges, EvaluationChartsOpenAtTheRangeOfTheirPoints) {
    testing_support::checkProperty(400, [] {
        const int kind = *rc::gen::elementOf(std::vector<int>(std::begin(kLineKinds), std::end(kLineKinds)));
        const bool noisy = *rc::gen::arbitrary<bool>();
        // Makes the run report how the random cases were spread over the kinds and over exact and
        // scattered data.
        RC_TAG(kind, noisy ? "scattered" : "exact");
        const testing_support::EvalData d = testing_support::drawOrdinaryEvalData(kind, noisy);
        bool holds = false;
        const std::string wrong = opensAtItsRange(evaluationOf(kind, d.points, d.lambdaInf), kind, &holds);
        // Asserted, not assumed: were the computed range to miss a point, the helper would only
        // check containment, and the equality this test is about would go unchecked.
        RC_ASSERT(holds);
        if (!wrong.empty()) RC_FAIL(wrong);
    });
}

// The range widens only where points lie beyond the computed one (k and
// c(A) below the range computation's thresholds, far from 1 in any
// direction), and then holds every point; a range that holds them stays.
TEST(AxisRanges, EvaluationChartsHoldPointsOfAnyMagnitude) {
    // Takes the points by value, so the base lists stay usable for several factors. Both
    // concentrations get the same factor and the times stay.
    const auto scaled = [](std::vector<MessPunkt> pts, double f) {
        for (MessPunkt& p : pts) p.c[1] *= f, p.c[2] *= f;
        return pts;
    };
    const std::vector<MessPunkt> firstOrder = {ct(0, 0.8), ct(10, 0.48), ct(20, 0.3), ct(30, 0.17)};
    // c(B) - c(A) is 1 at every time, as it must be when A and B are used up one to one.
    const std::vector<MessPunkt> ab = {ct(0, 0.5, 1.5), ct(10, 0.3, 1.3), ct(20, 0.2, 1.2), ct(30, 0.12, 1.12)};
    // `computedHolds` states beforehand whether the computed range is expected to hold the points,
    // and so whether it must stay or be widened.
    struct Case {
        int kind;
        std::vector<MessPunkt> pts;
        bool computedHolds;
    };
    // Large and small values are not treated alike: the first-order points times 1e30 fit the
    // computed range, times 1e-30 they do not, with ln c(A) near 69 and -69. In the -8 row the
    // factor cancels in ln(c(A)/c(B)), which stays at ln(0.5/1.5) = -1.10 for the first point, so
    // the miss there comes from the size of c(A) and not from the plotted value.
    const std::vector<Case> cases = {
        {-3, {kT(6.7e-27, 300), kT(1.2e-25, 310), kT(1.8e-24, 320), kT(3.7e-22, 330)}, false},
        {-4, {kT(6.7e-27, 300), kT(1.2e-25, 310), kT(1.8e-24, 320), kT(3.7e-22, 330)}, false},
        {-3, {kT(1e-30, 300), kT(1e-20, 900), kT(1e-10, 1500), kT(1, 2100)}, false},
        {-3, {kT(1e20, 300), kT(2e20, 310), kT(4e20, 320), kT(8e20, 330)}, true},
        {-5, scaled(firstOrder, 1e-30), false},
        {-5, scaled(firstOrder, 1e30), true},
        {-6, scaled(firstOrder, 1e-9), false},
        {-8, scaled(ab, 1e-9), false},
        {-5, {ct(0, 0.8), ct(6, 0.03982965)}, true},
    };
    for (const Case& c : cases) {
        // The sum serves both kinds of point, because kT fills only k and ct only the
        // concentrations.
        SCOPED_TRACE(std::to_string(c.kind) + ", " + std::to_string(c.pts.size()) + " points, first " +
                     std::to_string(c.pts.front().k + c.pts.front().c[1]));
        bool holds = true;
        EXPECT_EQ(opensAtItsRange(evaluationOf(c.kind, c.pts), c.kind, &holds), "");
        // Confirms that the row went through the branch it was written for; without this a row
        // meant to test widening could pass through the equality check unnoticed.
        EXPECT_EQ(holds, c.computedHolds);
    }
}
