// Curve calculation per diagram kind, the straight-line evaluations with their
// result texts, and the measured points of each kind. Expected values were
// computed independently (closed-form least squares in double precision).
#include "chart/curve_calc.h"

#include "chart/catalogue.h"
#include "platform/numtext.h"
#include "shared/workspace.h"
#include "support/fuzzy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace {

using vel::PunktXY;

struct FakeChart : vel::CurveChart {
    std::vector<std::pair<int, std::string>> labels;
    std::string status = "(untouched)";
    int placements = 0;
    vel::Workspace* ws = nullptr;
    std::vector<vel::PlacedPoint> placed;
    void setCurveLabel(int slot, const std::string& text) override { labels.emplace_back(slot, text); }
    void setStatusText(const std::string& text) override { status = text; }
    void addMeasuredPoints() override {
        ++placements;
        if (ws) placed = vel::ExpPointsOfKind(*ws, ws->DiagrammTyp);
    }
};

class CurveCalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        vel::redim(ws.KurvenPunkte, 2000);
        chart.ws = &ws;
        ws.Graf.xmin = 0, ws.Graf.xmax = 60, ws.Graf.ymin = -10, ws.Graf.ymax = 10;
    }
    /** Adds a measured point (t, c(A), c(B), T, k, lambda, exclude). */
    void point(double t, double cA, double cB = 0, double T = 0, double k = 0, float lambda = 0, int16_t excl = 0) {
        vel::MessPunkt p;
        p.t = t, p.c[1] = cA, p.c[2] = cB, p.T = T, p.k = k, p.lambda = lambda, p.exclude = excl;
        if (ws.AnzMesspunkte == 0) ws.ExpData.resize(1);  // a new workspace holds points 0..1
        ws.ExpData.push_back(p);
        ws.AnzMesspunkte = static_cast<int16_t>(ws.ExpData.size() - 1);
        for (int j = 1; j <= 2; ++j)
            if (p.c[static_cast<std::size_t>(j)] > 0) ws.ExpSpezies[static_cast<std::size_t>(j)] = vel::kTrue;
    }
    vel::CurveCalcOut run(int kind, int slot = 1) {
        ws.DiagrammTyp = static_cast<int16_t>(kind);
        vel::SetCurveMask(kind, ws);
        vel::CurveCalcOut out;
        vel::CalcCurve(ws, chart, env, kind, slot, ws.KurvenPunkte, out);
        return out;
    }
    int count() const { return static_cast<int>(std::lrint(ws.KurvenPunkte[0].x)); }

    vel::Workspace ws;
    FakeChart chart;
    vel::CurveCalcEnv env;
};

// --- species curves -----------------------------------------------------------------

TEST_F(CurveCalcTest, SpeciesCurvesOfModel4FollowTheCountDown) {
    ws.ModelNr = 4;
    ws.AnzIntervalle = 200;
    for (auto* v : {&ws.tSim, &ws.cSimA, &ws.cSimB, &ws.cSimP}) vel::redim(*v, 200);
    for (int i = 0; i <= 200; ++i) {
        ws.tSim[i] = i * 0.5;
        ws.cSimA[i] = 1.0 / (1 + i), ws.cSimB[i] = 2.0, ws.cSimP[i] = 3.0;
    }
    const char* want[] = {"c(A) ", "c(B) ", "c(P) "};
    for (int c = 3; c >= 1; --c) {
        ws.KurvenZuZeichnen = static_cast<int16_t>(c);
        vel::CurveCalcOut out = run(4, 4 - c);
        EXPECT_EQ(out.error, 0);
        EXPECT_EQ(chart.labels.back().second, want[3 - c]);
        EXPECT_EQ(count(), 201);
        EXPECT_FLOAT_EQ(ws.KurvenPunkte[201].x, 100.0f);
    }
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[1].y, 3.0f);
    EXPECT_EQ(chart.status, "");
    // A count the group does not have draws nothing.
    chart.labels.clear();
    ws.KurvenZuZeichnen = 4;
    run(4);
    EXPECT_TRUE(chart.labels.empty());
}

TEST_F(CurveCalcTest, EnzymeLabelsRateLabelsAndMichaelisMentenCurve) {
    ws.ModelNr = 10;
    ws.AnzIntervalle = 2;
    for (auto* v : {&ws.tSim, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP}) vel::redim(*v, 2);
    for (auto* v : {&ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP}) vel::redim(*v, 2);
    std::vector<std::string> got;
    for (int c = 4; c >= 1; --c) {
        ws.KurvenZuZeichnen = static_cast<int16_t>(c);
        run(10);
        got.push_back(chart.labels.back().second);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"c(E) ", "c(S) ", "c(ES) ", "c(P) "}));
    ws.RateModus = vel::kTrue;
    ws.KurvenZuZeichnen = 4;
    run(60);
    EXPECT_EQ(chart.labels.back().second, "r(E) ");
    // Michaelis-Menten diagram: empty label, r/rmax, inside even far off the range.
    ws.RateModus = 0;
    ws.MMDiagramm = vel::kTrue;
    ws.rSimP = {50, 60, 70};
    ws.KurvenZuZeichnen = 1;
    vel::CurveCalcOut out = run(10);
    EXPECT_EQ(chart.labels.back().second, "");
    EXPECT_EQ(out.outside, 0);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[3].y, 70.0f);
}

TEST_F(CurveCalcTest, OutsideFlagAndNonIsothermalCurve) {
    ws.ModelNr = 2;
    ws.AnzIntervalle = 1;
    ws.tSim = {0, 1};
    ws.cSimA = {20, 30};
    ws.cSimP = {10, 40};
    ws.KurvenZuZeichnen = 2;
    EXPECT_EQ(run(2).outside, vel::kTrue);       // entirely above the range
    ws.KurvenZuZeichnen = 1;
    EXPECT_EQ(run(2).outside, 0);                // one point exactly on ymax
    ws.AuswModus = 6;
    ws.TempListe = {0, 298.15f, 310.6f};
    ws.KurvenZuZeichnen = 2;
    run(2, 2);
    EXPECT_EQ(chart.labels.back().second, "T/K = 311");
    EXPECT_EQ(ws.KurvenZuZeichnen, 0);
}

TEST_F(CurveCalcTest, BloodAlcoholTracerAndResidenceTime) {
    ws.AnzIntervalle = 1;
    ws.tSim = {0, 60};
    ws.cSimA = {0, 1.055};
    run(500);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[2].y, 1.0f);
    ws.TracerAusgang = {1, 0.5f};
    vel::CurveCalcOut out = run(110);
    EXPECT_EQ(count(), 1);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[1].x, 100.0f);
    EXPECT_EQ(out.outside, vel::kTrue);
    EXPECT_EQ(ws.KurvenPunkte.size(), 2001u);  // the buffer keeps room for the next kind
    ws.KurvenPunkte = {{3, 0}, {1, 2}, {2, 3}, {4, 5}};
    EXPECT_EQ(run(113).outside, 0);
    EXPECT_EQ(count(), 3);
}

TEST_F(CurveCalcTest, SplineSamplesTheChartRangeFromItsMinimum) {
    for (double t : {50.0, 52.0, 55.0, 58.0, 61.0}) point(t, 1.0 / t);
    ws.SplineSpezies = 1;
    ws.Graf.xmin = 50, ws.Graf.xmax = 60;
    vel::CurveCalcOut out = run(100);
    ASSERT_EQ(out.error, 0) << out.message;
    // Samples at 1/600 of the range from the minimum (not from 0, which overran the buffer).
    EXPECT_GE(count(), 600);
    EXPECT_LE(count(), 601);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[1].x, 50.0f);
    EXPECT_NEAR(ws.KurvenPunkte[1].y, 0.02, 1e-6);
    // A range without width gives one sample instead of never advancing.
    ws.Graf.xmax = 50;
    out = run(100);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(count(), 1);
}

TEST_F(CurveCalcTest, FailurePathReportsTheFault) {
    ws.AnzIntervalle = 2500;  // longer than the buffer
    vel::redim(ws.tSim, 2500);
    vel::redim(ws.cSimA, 2500);
    vel::redim(ws.cSimP, 2500);
    ws.KurvenZuZeichnen = 2;
    vel::CurveCalcOut out = run(2);
    EXPECT_EQ(out.error, vel::kTrue);
    EXPECT_EQ(out.message, "Index außerhalb des gültigen Bereichs\r\nMessage from CalcCurve");
    out = run(-15);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.message, "");
}

// --- straight-line evaluations ---------------------------------------------------------

const char* const kR2 = "    Bestimmtheitsmaß des Geradenausgleichs R^2 = ";

TEST_F(CurveCalcTest, FirstOrderEvaluation) {
    const double t[] = {0, 5, 10, 20, 30}, c[] = {1.00, 0.78, 0.60, 0.37, 0.22};
    for (int i = 0; i < 5; ++i) point(t[i], c[i]);
    vel::CurveCalcOut out = run(-5);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_EQ(chart.status, std::string("Resultat:   k = 0.05030995  1/s") + kR2 + "0.99984");
    EXPECT_NEAR(ws.kConst[1], 0.050309947624874625, 1e-7);
    EXPECT_EQ(chart.placements, 1);
    EXPECT_EQ(chart.placed.size(), 5u);
    EXPECT_EQ(ws.AktPunktsatz, 1);
    // An excluded point leaves the result unchanged.
    point(25, 0.90, 0, 0, 0, 0, -1);
    out = run(-5);
    EXPECT_EQ(chart.status, std::string("Resultat:   k = 0.05030995  1/s") + kR2 + "0.99984");
    EXPECT_EQ(ws.RegX.size(), 7u);  // six usable points, the excluded one with weight 0
    EXPECT_EQ(ws.RegW[6], 0.0f);
    EXPECT_EQ(chart.placed.size(), 5u);
    // An active point with c(A) = 0 has no ln c(A): the line and the result
    // are those of the other points, and the point is named beside them.
    point(40, 0.0);
    out = run(-5);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_EQ(chart.status, std::string("Resultat:   k = 0.05030995  1/s") + kR2 +
                                "0.99984   Punkt 7 nicht verwendet: ln c(A) ist nur für c(A) > 0 definiert (c(A) = 0)");
    EXPECT_EQ(out.leftOut, std::vector<std::string>{"Punkt 7 nicht verwendet: ln c(A) ist nur für c(A) > 0 definiert (c(A) = 0)"});
    EXPECT_EQ(chart.placed.size(), 5u);
    // With one usable active point left there is no line: refused, naming the others.
    for (int i = 2; i <= 5; ++i) ws.ExpData[std::size_t(i)].c[1] = -1;
    out = run(-5);
    EXPECT_EQ(out.error, vel::kTrue);
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(out.message.rfind("Es gibt weniger als zwei auswertbare (aktive) Messpunkte: keine Gerade möglich.\r\n"
                                "Punkt 2 nicht verwendet: ln c(A) ist nur für c(A) > 0 definiert (c(A) = -1)\r\n", 0),
              0u)
        << out.message;
    EXPECT_NE(out.message.find("Punkt 7 nicht verwendet"), std::string::npos);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(chart.status, "");
}

TEST_F(CurveCalcTest, ExactFirstOrderDataAndTwoPoints) {
    point(0, 1), point(1, std::exp(-0.5)), point(2, std::exp(-1.0));
    vel::CurveCalcOut out = run(-5);
    EXPECT_NEAR(ws.kConst[1], 0.5, 1e-6);
    EXPECT_FLOAT_EQ(out.rSquared, 1.0f);
    ws.ExpData.pop_back();
    ws.AnzMesspunkte = 2;
    out = run(-5);
    EXPECT_NEAR(ws.kConst[1], 0.5, 1e-6);
    EXPECT_EQ(chart.status, "Resultat:   k = 0.5  1/s");  // no R² with two points
}

TEST_F(CurveCalcTest, SecondOrderEvaluations) {
    ws.ZeitEinheit = "min";
    const double t[] = {0, 10, 20, 40}, c[] = {0.50, 0.40, 0.335, 0.25};
    for (int i = 0; i < 4; ++i) point(t[i], c[i]);
    run(-6);
    EXPECT_EQ(chart.status, std::string("Resultat:  k = 0.02497868  L/(min mol)") + kR2 + "0.99992");
    ws.GleicheC0 = vel::kTrue;  // A + B with equal initial concentrations: k = slope
    run(-6);
    EXPECT_NEAR(ws.kConst[1], 2 * 0.02497867803837953, 1e-7);
}

TEST_F(CurveCalcTest, SecondOrderWithDifferentInitialConcentrations) {
    // ln(cA/cB) = ln(0.5) + (cA0 - cB0) k t with k = 2 and cA0 - cB0 = -0.1
    for (double t : {0.0, 1.0, 2.0, 3.0}) point(t, 0.1 * std::exp(-0.2 * t), 0.2);
    run(-8);
    EXPECT_NEAR(ws.kConst[1], 2.0, 1e-5);
    // The initial point is found by the command's own rule (t below 1e-8), not only at t exactly 0.
    ws.ExpData[1].t = 5e-9;
    vel::CurveCalcOut out = run(-8);
    EXPECT_EQ(out.error, 0) << out.message;
    EXPECT_NEAR(ws.kConst[1], 2.0, 1e-4);
    // No initial point at all: no k, refused with what it lacks (no fault of the program).
    ws.ExpData[1].t = 0.5;
    out = run(-8);
    EXPECT_EQ(out.error, vel::kTrue);
    EXPECT_TRUE(out.refused);
    EXPECT_NE(out.message.find("Die Zahl für k liegt außerhalb des Zahlenbereichs (k = Steigung/(c(A,0) - c(B,0)), und "
                               "c(A,0) - c(B,0) ist 0)."),
              std::string::npos)
        << out.message;
}

// A chart whose x range reaches far beyond the points (widened by hand): the
// line is drawn up to where it leaves the Single range, on the line itself,
// instead of ending the drawing with an overflow.
TEST_F(CurveCalcTest, ALineLeavingTheSingleRangeEndsAtItsEdge) {
    const double t[] = {0, 1, 2}, c[] = {1.0, 0.01, 0.001};
    for (int i = 0; i < 3; ++i) point(t[i], c[i]);
    for (const float xmax : {1e37f, 3e38f}) {
        SCOPED_TRACE(xmax);
        ws.Graf.xmin = -xmax, ws.Graf.xmax = xmax;  // 1/c(A) = 1 + 500 t reaches beyond 3.4E38 at both ends
        const vel::CurveCalcOut out = run(-6);
        ASSERT_EQ(out.error, 0) << out.message;
        ASSERT_GE(count(), 2);
        const double a = out.fit1, b = out.fit2;
        for (int i = 1; i <= count(); ++i) {
            const vel::PunktXY& p = ws.KurvenPunkte[static_cast<std::size_t>(i)];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
            // on the line, to Single precision of its terms
            EXPECT_NEAR(p.y, a + b * double(p.x), 1e-6 * (std::fabs(a) + std::fabs(b * double(p.x)))) << i;
        }
    }
}

TEST_F(CurveCalcTest, ArrheniusAndEyring) {
    const double T[] = {300, 310, 320, 330}, k[] = {1.1e-3, 2.7e-3, 6.2e-3, 1.35e-2};
    for (int i = 0; i < 4; ++i) point(0, 0, 0, T[i], k[i]);
    vel::CurveCalcOut out = run(-3);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_EQ(chart.status, "Resultat: EA/(J/mol) = 68.78 E3;  A = 1.043692E+09,   R^2 = 0.99999");
    EXPECT_NEAR(out.fit2, 68.78115, 1e-3);
    EXPECT_EQ(ws.AktPunktsatz, 6);
    // A c-t-T point with k = 0 is not a k-T pair: it neither enters nor aborts the fit.
    point(5, 0.5, 0, 320, 0);
    out = run(-3);
    EXPECT_EQ(out.error, 0) << out.message;
    EXPECT_EQ(chart.status, "Resultat: EA/(J/mol) = 68.78 E3;  A = 1.043692E+09,   R^2 = 0.99999");
    out = run(-4);
    EXPECT_EQ(out.error, 0) << out.message;
}

TEST_F(CurveCalcTest, ArrheniusAndEyringOnExactLines) {
    for (double T : {300.0, 350.0, 400.0}) point(0, 0, 0, T, std::exp(30 - 6000 / T));
    env.decimalSep = ',';
    vel::CurveCalcOut out = run(-3);
    // A = e^30 = 1.068647E+13, to the precision of the Single point lists
    EXPECT_EQ(chart.status.substr(0, 44), "Resultat: EA/(J/mol) = 49,89 E3;  A = 1,0686");
    EXPECT_EQ(chart.status.substr(46, 14), "E+13,   R^2 = ");
    ws.ExpData.resize(1);
    ws.AnzMesspunkte = 0;
    for (double T : {300.0, 350.0, 400.0}) point(0, 0, 0, T, T * std::exp(25.7599692 - 6000 / T));
    out = run(-4);
    EXPECT_EQ(chart.status.substr(0, 54), "Resultat: h#/(J/mol) = 49887;  s#/(J/mol*K) = 16,63, A");
    EXPECT_NEAR(out.fit1, 2 * 8.3145, 1e-2);
}

TEST_F(CurveCalcTest, EnzymeLinearisations) {
    const double cs[] = {0.5, 1, 2, 4, 8}, r[] = {0.65, 1.02, 1.31, 1.62, 1.76};
    for (int i = 0; i < 5; ++i) point(r[i], 0, cs[i]);
    ws.ModelNr = 10;
    run(-12);
    EXPECT_EQ(chart.status, "Resultat: KM = 1.048761 mol/L,  r(P)max = 2.028783 mol/(L s),  "
                            "Bestimmtheitsmaß des Geradenausgleichs R^2 = 0.99794");
    // r = 2 c/(1 + c): every linearisation gives KM = 1, rmax = 2.
    ws.ExpData.resize(1);
    ws.AnzMesspunkte = 0;
    for (double c : {1.0, 2.0, 4.0}) point(2 * c / (1 + c), 0, c);
    for (int kind : {-12, -13, -14}) {
        run(kind);
        EXPECT_EQ(chart.status.rfind("Resultat: KM = 1 mol/L,  r(P)max = 2 mol/(L s),  ", 0), 0u) << kind;
    }
}

TEST_F(CurveCalcTest, ConductivityEvaluations) {
    // lambda = linf - (linf - l0) e^(-k t), k = 0.1
    ws.LambdaInf = 10, ws.Lambda0 = 0;
    for (double t : {1.0, 2.0, 4.0}) point(t, 0, 0, 0, 0, static_cast<float>(10 - 8 * std::exp(-0.1 * t)));
    ws.LambdaAuswertung = vel::kTrue;
    vel::CurveCalcOut out = run(-10);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_NEAR(ws.kConst[1], 0.1, 1e-5);
    EXPECT_EQ(chart.status.substr(0, 16), "Resultat:   k = ");
    EXPECT_NE(chart.status.find("  1/s, lambda(0), extrapol. = 2    Bestimmt"), std::string::npos) << chart.status;
    {
        // lambda(0) = 2.5 on a system of the decimal comma: the line's one separator, a digit before it
        ws.ExpData.resize(1);
        ws.AnzMesspunkte = 0;
        for (double t : {1.0, 2.0, 4.0}) point(t, 0, 0, 0, 0, static_cast<float>(10 - 7.5 * std::exp(-0.1 * t)));
        env.decimalSep = ',';
        out = run(-10);
        ASSERT_EQ(out.error, 0) << out.message;
        const std::string label = "lambda(0), extrapol. = ";
        const std::size_t at = chart.status.find(label);
        ASSERT_NE(at, std::string::npos) << chart.status;
        const std::string number = chart.status.substr(at + label.size(), chart.status.find(' ', at + label.size()) - at - label.size());
        EXPECT_EQ(number.substr(0, 2), "2,") << chart.status;
        EXPECT_NEAR(num::val(number), 2.5, 1e-5) << number;
        EXPECT_FALSE(std::regex_search(chart.status, std::regex(R"(\d\.\d)"))) << "one separator: " << chart.status;
        env.decimalSep = '.';
        ws.ExpData.resize(1);
        ws.AnzMesspunkte = 0;
        for (double t : {1.0, 2.0, 4.0}) point(t, 0, 0, 0, 0, static_cast<float>(10 - 8 * std::exp(-0.1 * t)));
    }
    // An excluded point at lambda(inf) cannot be transformed: it is left out, the fit goes on.
    point(8, 0, 0, 0, 0, 10, -1);
    out = run(-10);
    EXPECT_EQ(out.error, 0) << out.message;
    EXPECT_NEAR(ws.kConst[1], 0.1, 1e-5);
    // The same point active: left out of the line as well, and named beside its result.
    ws.ExpData.back().exclude = 0;
    out = run(-10);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_NEAR(ws.kConst[1], 0.1, 1e-5);
    EXPECT_NE(chart.status.find("   Punkt 4 nicht verwendet: ln(lambda(inf) - lambda) ist nur für lambda < lambda(inf) = 10 "
                                "definiert (lambda = 10)"),
              std::string::npos)
        << chart.status;
    EXPECT_EQ(chart.placed.size(), 3u) << "the point without transform is not drawn";
    // Second order: model 3 halves k, model 4 does not.
    ws.ExpData.resize(1);
    ws.AnzMesspunkte = 0;
    ws.Lambda0 = 2, ws.c0Exp[1] = 1;
    for (double t : {0.0, 1.0, 2.0}) {  // (linf - l0)/(linf - l)/c0 = 1 + 0.5 t
        point(t, 0, 0, 0, 0, static_cast<float>(10 - 8 / (1 + 0.5 * t)));
    }
    ws.ModelNr = 3;
    run(-11);
    EXPECT_NEAR(ws.kConst[1], 0.25, 1e-5);
    ws.ModelNr = 4;
    run(-11);
    EXPECT_NEAR(ws.kConst[1], 0.5, 1e-5);
    EXPECT_EQ(chart.status.substr(0, 50), "Resultat:   k = 0.5  L/(s mol),  Bestimmtheitsmaß");
}

TEST_F(CurveCalcTest, ExcludedPointStaysWhileASingleHoldsItsTransform) {
    // 1/c(A) of an excluded point goes into the Single regression columns:
    // kept with weight 0 up to the largest Single, left out beyond it; the
    // line is the one of the active points either way
    for (double t : {0.0, 1.0, 2.0}) point(t, 1 / (1 + 0.5 * t));
    ASSERT_EQ(run(-6).error, 0);
    const double k = ws.kConst[1];
    const struct {
        double oneOverC;
        bool kept;
    } cases[] = {{3.0e38, true}, {3.402e38, true}, {3.5e38, false}, {1e39, false}};
    for (const auto& c : cases) {
        ws.ExpData.resize(4);
        point(3, 1 / c.oneOverC, 0, 0, 0, 0, -1);
        vel::CurveCalcOut out = run(-6);
        ASSERT_EQ(out.error, 0) << c.oneOverC << ": " << out.message;
        EXPECT_DOUBLE_EQ(ws.kConst[1], k) << c.oneOverC;
        ASSERT_EQ(ws.RegX.size(), c.kept ? 5u : 4u) << c.oneOverC; // element 0 and the points kept
        if (c.kept) {
            EXPECT_EQ(ws.RegW[4], 0.0f);
            EXPECT_FLOAT_EQ(ws.RegY[4], static_cast<float>(c.oneOverC)) << c.oneOverC;
        }
    }
}

TEST_F(CurveCalcTest, AllEqualOrdinatesGiveTheLineWithoutR2) {
    for (double t : {0.0, 1.0, 2.0}) point(t, 0.5);
    vel::CurveCalcOut out = run(-6);
    ASSERT_EQ(out.error, 0) << out.message;
    EXPECT_TRUE(out.rSquaredUndefined);
    EXPECT_EQ(chart.status, std::string("Resultat:  k = 0  L/(s mol)") + kR2 + "nicht definiert");
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[1].y, 2.0f);
}

TEST_F(CurveCalcTest, FitLineSamplingAndItsGuards) {
    point(0, 1), point(1, 0.5), point(2, 0.25);
    run(-5);
    EXPECT_EQ(count(), 122);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[122].x, 60.5f);
    ws.Graf.xmax = 12;
    run(-5);
    EXPECT_EQ(count(), 121);
    EXPECT_FLOAT_EQ(ws.KurvenPunkte[121].x, 12.0f);
    // The line ln c = -0.693 t stays below ymin beyond t = 15: a range from 20 up is outside.
    ws.Graf.xmin = 20, ws.Graf.xmax = 40;
    EXPECT_EQ(run(-5).outside, vel::kTrue);
    // A range without width: one sample, no endless loop.
    ws.Graf.xmin = ws.Graf.xmax = 5;
    vel::CurveCalcOut out = run(-5);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(count(), 1);
    // No usable point after an evaluation with points: no line, no result, and
    // the earlier points do not stay in the lists.
    const double k = ws.kConst[1];
    ws.ExpData.resize(1);
    ws.AnzMesspunkte = 0;
    ws.Graf.xmin = 0, ws.Graf.xmax = 60;
    out = run(-5);
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(out.message, "Es gibt weniger als zwei auswertbare (aktive) Messpunkte: keine Gerade möglich.");
    EXPECT_EQ(ws.kConst[1], k);
    EXPECT_EQ(ws.RegX.size(), 1u);
    EXPECT_EQ(count(), 0);
    // Points at one time give no line either.
    point(3, 0.5), point(3, 0.25);
    out = run(-5);
    EXPECT_EQ(out.message, "Alle auswertbaren (aktiven) Messpunkte liegen bei demselben t: durch sie lässt sich keine Gerade legen.");
}

// --- measured points -----------------------------------------------------------------------

TEST_F(CurveCalcTest, MeasuredPointsOfTheKinds) {
    point(0, 1.0, 0, 300, 0.01), point(1, 0.0, 0.5, 0, 0), point(2, 0.5, 0, 0, 0, 0, -1);
    ws.ModelNr = 2;
    vel::SetCurveMask(2, ws);
    auto pts = vel::ExpPointsOfKind(ws, 2);  // mask 10010: the B column is not shown
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].set, 1);
    EXPECT_EQ(pts[1].index, 2);
    pts = vel::ExpPointsOfKind(ws, -1);  // all species with data
    EXPECT_EQ(pts.size(), 4u);
    pts = vel::ExpPointsOfKind(ws, -5);  // c(A) = 0 skipped, excluded point missing
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].y, 0.0f);
    pts = vel::ExpPointsOfKind(ws, -3);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_FLOAT_EQ(pts[0].x, 1.0f / 300);
    EXPECT_EQ(pts[0].set, 6);
    pts = vel::ExpPointsOfKind(ws, -15);  // r(P) = t = 1 with c(S) = 0.5
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_FLOAT_EQ(pts[0].x, 0.5f);
    vel::GrafDaten g;
    g.xmin = 0.5f, g.xmax = 1, g.ymin = 1, g.ymax = 2;
    EXPECT_TRUE(vel::AnyPointInside(pts, g));  // border counts as inside
    g.xmin = 0.6f;
    EXPECT_FALSE(vel::AnyPointInside(pts, g));
    // Kind -9 takes the mask of the current model.
    ws.SpeziesMaske = "00000";
    EXPECT_EQ(vel::ExpPointsOfKind(ws, -9).size(), 2u);
    EXPECT_EQ(ws.SpeziesMaske, "10010");
}

TEST_F(CurveCalcTest, DataCheckOfTheMeasuredPointsCommand) {
    ws.ModelNr = 2;
    vel::SetCurveMask(2, ws);
    EXPECT_FALSE(vel::ExpPointsFitDiagram(ws));
    ws.ExpSpezies[1] = vel::kTrue;
    EXPECT_TRUE(vel::ExpPointsFitDiagram(ws));
    ws.ExpSpezies[1] = 0;
    vel::SetCurveMask(-5, ws);  // "00002"
    EXPECT_TRUE(vel::ExpPointsFitDiagram(ws));
    vel::SetCurveMask(-3, ws);
    EXPECT_TRUE(vel::ExpPointsFitDiagram(ws));
}

} // namespace

// Every transform of every straight-line evaluation with a point it cannot
// take, named with the reason that applies: a value not above 0 where the
// transform needs one; a positive value that is 0 as the Single the kind takes
// it as (c(A) of the first order, T of Arrhenius and Eyring); a transformed
// value beyond the Single range, named by the quantity plotted. A transformed
// value below the smallest Single is no reason: the point is used (it lies at
// 0 to the point list's precision), as is c(A) or T that a Single still holds.
TEST_F(CurveCalcTest, APointLeftOutIsNamedWithTheReasonThatApplies) {
    struct Case {
        int kind;
        double t, cA, cB, T, k;
        float lambda;
        const char* reason;  // "" for a point the line takes
    };
    const double inf = 3;  // lambda(inf) of the conductivity rows
    const std::vector<Case> cases = {
        {-5, 30, 0, 0, 0, 0, 0, "ln c(A) ist nur für c(A) > 0 definiert (c(A) = 0)"},
        {-5, 30, -0.01, 0, 0, 0, 0, "ln c(A) ist nur für c(A) > 0 definiert (c(A) = -0.01)"},
        {-5, 30, 1e-50, 0, 0, 0, 0, "c(A) ist kleiner als der kleinste Single-Wert (c(A) = 1E-50)"},
        {-5, 30, 1e-46, 0, 0, 0, 0, "c(A) ist kleiner als der kleinste Single-Wert (c(A) = 1E-46)"},
        {-5, 30, 1e-44, 0, 0, 0, 0, ""},
        {-5, 30, 1e300, 0, 0, 0, 0, ""},
        {-6, 30, 0, 0, 0, 0, 0, "1/c(A) ist nur für c(A) > 0 definiert (c(A) = 0)"},
        {-6, 30, -2, 0, 0, 0, 0, "1/c(A) ist nur für c(A) > 0 definiert (c(A) = -2)"},
        {-6, 30, 1e-46, 0, 0, 0, 0, "1/c(A) liegt außerhalb des Single-Bereichs (c(A) = 1E-46)"},
        {-6, 30, 2e-39, 0, 0, 0, 0, "1/c(A) liegt außerhalb des Single-Bereichs (c(A) = 2E-39)"},
        {-6, 30, 1e50, 0, 0, 0, 0, ""},
        {-8, 30, 0.2, 0, 0, 0, 0, "ln(c(A)/c(B)) ist nur für c(A) > 0 und c(B) > 0 definiert (c(A) = 0.2, c(B) = 0)"},
        {-8, 30, -0.2, 1, 0, 0, 0, "ln(c(A)/c(B)) ist nur für c(A) > 0 und c(B) > 0 definiert (c(A) = -0.2, c(B) = 1)"},
        {-8, 30, 1e-300, 1e30, 0, 0, 0, ""},
        {-10, 30, 0, 0, 0, 0, -1, "eine Leitfähigkeit muss größer als 0 sein (lambda = -1)"},
        {-10, 30, 0, 0, 0, 0, 3.5f,
         "ln((lambda(inf) - lambda)/(lambda(inf) - lambda(0))) ist nur für einen Quotienten größer als 0 definiert (lambda = 3.5)"},
        {-11, 30, 0, 0, 0, 0, 3, "1/(lambda(inf) - lambda) ist für lambda = lambda(inf) nicht definiert (lambda = 3)"},
        {-11, 30, 0, 0, 0, 0, 2.9f,
         "(lambda(inf) - lambda(0))/(lambda(inf) - lambda)/c(A,0) liegt außerhalb des Single-Bereichs (lambda = 2.9)"},
        {-12, 0.5, 0, 0, 0, 0, 0, "die Auftragung braucht c(S) > 0 und r(P) > 0 (c(S) = 0, r(P) = 0.5)"},
        {-12, 0.5, 0, 1e-40, 0, 0, 0, "1/c(S) liegt außerhalb des Single-Bereichs (c(S) = 1E-40, r(P) = 0.5)"},
        {-12, 1e-40, 0, 0.5, 0, 0, 0, "1/r(P) liegt außerhalb des Single-Bereichs (c(S) = 0.5, r(P) = 1E-40)"},
        {-12, 0.5, 0, 1e50, 0, 0, 0, ""},
        {-13, 0.5, 0, 1e39, 0, 0, 0, "c(S) liegt außerhalb des Single-Bereichs (c(S) = 1E+39, r(P) = 0.5)"},
        {-13, 1e-35, 0, 1e4, 0, 0, 0, "c(S)/r(P) liegt außerhalb des Single-Bereichs (c(S) = 10000, r(P) = 1E-35)"},
        {-13, 1e40, 0, 1, 0, 0, 0, ""},
        {-14, 1e38, 0, 1e-2, 0, 0, 0, "r(P)/c(S) liegt außerhalb des Single-Bereichs (c(S) = 0.01, r(P) = 1E+38)"},
        {-14, 1e39, 0, 1e10, 0, 0, 0, "r(P) liegt außerhalb des Single-Bereichs (c(S) = 1E+10, r(P) = 1E+39)"},
        {-14, -0.5, 0, 1, 0, 0, 0, "die Auftragung braucht c(S) > 0 und r(P) > 0 (c(S) = 1, r(P) = -0.5)"},
        {-3, 0, 0, 0, 0, 1e-3, 0, "1/T ist nur für T > 0 definiert (T = 0 K, k = 0.001)"},
        {-3, 0, 0, 0, -5, 1e-3, 0, "1/T ist nur für T > 0 definiert (T = -5 K, k = 0.001)"},
        {-3, 0, 0, 0, 1e-46, 1e-3, 0, "T ist kleiner als der kleinste Single-Wert (T = 1E-46 K, k = 0.001)"},
        {-4, 0, 0, 0, 1e-40, 1e-3, 0, "1/T liegt außerhalb des Single-Bereichs (T = 1E-40 K, k = 0.001)"},
        {-3, 0, 0, 0, 340, -1e-3, 0, "ln k ist nur für k > 0 definiert (T = 340 K, k = -0.001)"},
        {-4, 0, 0, 0, 340, 0.5e-300, 0, ""},
        {-4, 0, 0, 0, 1e30, -2, 0, "ln(k/T) ist nur für k > 0 definiert (T = 1E+30 K, k = -2)"},
        {-3, 0, 0, 0, 1e300, 1e-3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + ": " + c.reason);
        ws = vel::Workspace();
        vel::redim(ws.KurvenPunkte, 2000);
        ws.Graf.xmin = 0, ws.Graf.xmax = 60, ws.Graf.ymin = -10, ws.Graf.ymax = 10;
        const bool lambda = c.kind == -10 || c.kind == -11, enzyme = c.kind <= -12, kT = c.kind >= -4;
        ws.ModelNr = enzyme ? 10 : c.kind == -11 ? 3 : 2;
        ws.LambdaAuswertung = lambda ? vel::kTrue : vel::kFalse;
        ws.LambdaInf = inf, ws.Lambda0 = 1, ws.c0Exp[1] = 1e-38f;
        for (int i = 0; i < 3; ++i) {  // three points the line takes
            const double x = i;
            if (enzyme) point(1 + x, 0, 2 + x);                          // r(P), c(S)
            else if (kT) point(0, 0, 0, 300 + 10 * x, 1e-3 * (1 + x));  // T, k
            else point(10 * x, std::exp(-0.1 * x), 0.5 + std::exp(-0.1 * x), 0, 0, lambda ? float(1 + 0.5 * x) : 0);
        }
        point(c.t, c.cA, c.cB, c.T, c.k, c.lambda);
        const vel::CurveCalcOut out = run(c.kind);
        ASSERT_EQ(out.error, 0) << out.message;
        if (*c.reason) {
            EXPECT_EQ(out.leftOut, std::vector<std::string>{std::string("Punkt 4 nicht verwendet: ") + c.reason});
            EXPECT_EQ(chart.placed.size(), 3u);
        } else {
            EXPECT_TRUE(out.leftOut.empty()) << out.leftOut.front();
            EXPECT_EQ(chart.placed.size(), 4u);
        }
    }
}
