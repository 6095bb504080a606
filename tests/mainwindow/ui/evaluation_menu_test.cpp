// The menu "Versuchsauswertung / Fitting" of the running main window: its
// items reach the evaluation commands and the chart shows the result.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "support/evaluation_range.h"
#include "support/property.h"
#include "support/read_number.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"
#include "platform/numtext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::sysDecQ;

struct Row;

class EvaluationMenuTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    /** Evaluates `rows` with `item` and checks what a line shows: a chart and
     *  no box, the points named as left out, each result as worked out in the
     *  test. Returns the status text; "" when there is no line. */
    std::string expectItsLine(const char* item, const std::vector<Row>& rows, const std::vector<int>& leftOut);
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 900);
        main->show();
        chartCtx.mdi = main->mdiArea();
        InstallEvaluationCommands(*main, chartCtx);
        main->startUp(dir.path().toStdString(), {});
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }
    void load(const std::string& bytes) {
        const std::string path = dir.filePath("daten.VE3").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(vel::LoadExpFile(ws, path, false, msgs));
        vel::AnalyseExpData(ws, nullptr);
        services.SetC0FromExpData();  // as the program's load: c(A,0) and c(B,0) of the point at t = 0
    }
    frmVGraph2D* chartWindow() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    /** Closes the chart as its Esc button does, and lets it go at once (many cases run in one test). */
    void closeChart() {
        if (frmVGraph2D* w = chartWindow()) w->cmdEscGraph_Click();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /** Chooses the evaluation as a user does (its model's menus, the submenus
     *  opened on the way) and returns the chart's status text ("" without chart);
     *  a box asking for the data editor is answered No. */
    template <class E>
    std::string evaluate(const E& e) {
        ws.ModelNr = static_cast<int16_t>(e.model);
        ws.EnzymRS = e.model == 10 ? vel::kTrue : 0;
        main->setEvalMenus(vel::EvalMenusOf(e.model));
        msgs.shown.clear();
        msgs.answers.assign(4, plat::AnsNo);
        QAction* item = main->item(e.item);
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(item)) emit m->aboutToShow();
        if (!item->isEnabled()) return "(item disabled)";
        item->trigger();
        QApplication::processEvents();
        msgs.answers.clear();
        return chartWindow() ? chartWindow()->statusText().toStdString() : std::string();
    }

    QTemporaryDir dir;
    std::unique_ptr<MDIVEL> main;
};

} // namespace

TEST_F(EvaluationMenuTest, FirstOrderItemDrawsTheFittedLineWithItsResult) {
    load("Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n"
         "0,1,0,0,0,0,0,0,0,0,0,0,0\r\n5,.78,0,0,0,0,0,0,0,0,0,0,0\r\n10,.6,0,0,0,0,0,0,0,0,0,0,0\r\n"
         "20,.37,0,0,0,0,0,0,0,0,0,0,0\r\n30,.22,0,0,0,0,0,0,0,0,0,0,0\r\n");
    emit main->menu("mnuAuswertung")->aboutToShow();
    emit main->menu("mnuExpctAuswertung")->aboutToShow();
    main->item("mnuctAusw(1)")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVGraph2D* w = chartWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Chart2D1->header().text, "Versuchsdaten-Auswertung nach 1. Ordnung: A => P");
    EXPECT_EQ(w->statusText(), sysDecQ("Resultat:   k = 0.05030995  1/s    Bestimmtheitsmaß des Geradenausgleichs R^2 = 0.99984"));
}

TEST_F(EvaluationMenuTest, WithoutDataTheMenuAsksForNewEntryAndTheItemsRefuse) {
    msgs.answers.push_back(plat::AnsNo);
    emit main->menu("mnuAuswertung")->aboutToShow();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("zur Dateneingabe NEU?"), std::string::npos);

    main->item("mnukT(1)")->trigger();
    EXPECT_EQ(chartWindow(), nullptr);
    EXPECT_GE(msgs.shown.size(), 2u);
}

// The c-t items sit in the submenu whose opening ends a conductivity
// evaluation; directly in the top menu they could be chosen with the
// conductivity flag still set, and the first-order item would then evaluate
// lambda values instead of c(A).
TEST_F(EvaluationMenuTest, EachGroupOfItemsSitsInItsOwnSubmenu) {
    struct Group {
        const char* menu;
        const char* caption;
        std::vector<const char*> items;
    };
    const Group groups[] = {
        {"mnuExpctAuswertung", "c-t-Daten              (isotherm)", {"mnuctAusw(1)", "mnuctAusw(2)", "mnuctAusw(3)", "mnuctAusw(4)"}},
        {"mnuSubLambdatGrafisch", "lambda-t-Daten  (isotherm)", {"mnuLambdaAusw(1)", "mnuLambdaAusw(2)", "mnuLambdaAusw(3)"}},
        {"mnuExpkTAuswertung", "k-T-Daten (Geradenausgleich ln(k) vs. 1/T)", {"mnukT(1)", "mnukT(2)"}},
    };
    for (const Group& g : groups) {
        QMenu* m = main->menu(g.menu);
        ASSERT_NE(m, nullptr) << g.menu;
        EXPECT_EQ(m->title(), g.caption);
        EXPECT_TRUE(main->menu("mnuAuswertung")->actions().contains(m->menuAction())) << g.menu;
        for (const char* item : g.items) {
            ASSERT_NE(main->item(item), nullptr) << item;
            EXPECT_TRUE(m->actions().contains(main->item(item))) << item << " not under " << g.menu;
        }
    }
}

TEST_F(EvaluationMenuTest, FirstOrderItemAfterALambdaEvaluationEvaluatesConcentrations) {
    load("Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n"
         "0,1,0,0,0,0,0,0,0,0,0,0,0\r\n5,.78,0,0,0,0,0,0,0,0,0,0,0\r\n10,.6,0,0,0,0,0,0,0,0,0,0,0\r\n"
         "20,.37,0,0,0,0,0,0,0,0,0,0,0\r\n30,.22,0,0,0,0,0,0,0,0,0,0,0\r\n");
    ws.LambdaAuswertung = vel::kTrue;  // left by an earlier conductivity evaluation
    // The way a user reaches the item: the top menu, then its submenu.
    emit main->menu("mnuAuswertung")->aboutToShow();
    QAction* item = main->item("mnuctAusw(1)");
    for (QMenu* m : main->findChildren<QMenu*>())
        if (m->actions().contains(item)) emit m->aboutToShow();
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chartWindow(), nullptr);
    EXPECT_EQ(chartWindow()->statusText(),
              sysDecQ("Resultat:   k = 0.05030995  1/s    Bestimmtheitsmaß des Geradenausgleichs R^2 = 0.99984"));
}

// A non-isothermal fit leaves its mode behind, under which the chart does not
// count its curves down: the k-T and enzyme evaluations end that mode, so they
// draw their one line and not the chart full of copies.
TEST_F(EvaluationMenuTest, ArrheniusAfterANonIsothermalFitDrawsOneLine) {
    load("Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n4\r\n"
         "0,0,0,0,0,0,1.1E-03,300,0,0,0,0,0\r\n0,0,0,0,0,0,2.7E-03,310,0,0,0,0,0\r\n"
         "0,0,0,0,0,0,6.2E-03,320,0,0,0,0,0\r\n0,0,0,0,0,0,1.35E-02,330,0,0,0,0,0\r\n");
    ws.AuswModus = 6;
    emit main->menu("mnuAuswertung")->aboutToShow();
    main->item("mnukT(1)")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chartWindow(), nullptr);
    EXPECT_EQ(ws.AnzKurven, 1);
    EXPECT_EQ(ws.KurvenZuZeichnen, 0);
    EXPECT_EQ(chartWindow()->statusText(), sysDecQ("Resultat: EA/(J/mol) = 68.78 E3;  A = 1.043692E+09,   R^2 = 0.99999"));
}

namespace {

/** One row of a data file: t, c(A), c(B), k, T, lambda, lambda(inf), exclude. */
struct Row {
    double t = 0, cA = 0, cB = 0, k = 0, T = 0, lambda = 0, lambdaInf = 0;
    int exclude = 0;
};

std::string dataFile(const std::vector<Row>& rows) {
    std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n" +
                    std::to_string(rows.size()) + "\r\n";
    for (const Row& r : rows) {
        const double cells[] = {r.t, r.cA, r.cB, 0, 0, 0, r.k, r.T, r.lambda, r.lambdaInf, 0, 0, double(r.exclude)};
        QStringList c;
        for (double v : cells) c << QString::number(v, 'g', 12);
        s += c.join(',').toStdString() + "\r\n";
    }
    return s;
}

/** First-order points c(A) = e^(-0.05 t) at t = 0, 10, .., 50, with lambda
 *  rising towards lambda(inf) = 3 from lambda(0) = 1. */
std::vector<Row> firstOrderRows() {
    std::vector<Row> rows;
    for (int i = 0; i <= 5; ++i) {
        const double t = 10.0 * i, a = std::exp(-0.05 * t);
        rows.push_back({t, a, 0.5 * a + 0.1, 0, 0, 3 - 2 * a, i == 0 ? 3.0 : 0.0});
    }
    return rows;
}

/** k-T pairs of A = 1e6 /s, EA = 30 kJ/mol at 300..350 K. */
std::vector<Row> arrheniusRows() {
    std::vector<Row> rows;
    for (int i = 0; i <= 5; ++i) {
        const double T = 300 + 10.0 * i;
        rows.push_back({0, 0, 0, 1e6 * std::exp(-30000 / (8.3145 * T)), T});
    }
    return rows;
}

/** Rates r(P) = 2 c(S)/(0.5 + c(S)) of model 10 (t holds r(P), c(B) holds c(S)). */
std::vector<Row> enzymeRows() {
    std::vector<Row> rows;
    for (int i = 1; i <= 5; ++i) {
        const double S = 0.2 * i;
        rows.push_back({2 * S / (0.5 + S), 0, S});
    }
    return rows;
}

std::vector<Row> with(std::vector<Row> rows, int point, const std::function<void(Row&)>& change) {
    change(rows[std::size_t(point - 1)]);
    return rows;
}

/** An evaluation item with the model whose menus offer it and the diagram kind it draws. */
struct Evaluation {
    const char* item;
    int model;
    int kind;
};

constexpr Evaluation kEvaluations[] = {
    {"mnuctAusw(1)", 2, -5},      {"mnuctAusw(2)", 3, -6},      {"mnuctAusw(3)", 4, -8},
    {"mnuLambdaAusw(1)", 2, -10}, {"mnuLambdaAusw(2)", 3, -11}, {"mnukT(1)", 2, -3},
    {"mnukT(2)", 2, -4},          {"mnuSubMichMent(0)", 10, -12}, {"mnuSubMichMent(1)", 10, -13},
    {"mnuSubMichMent(2)", 10, -14},
};

const Evaluation& evaluationOf(const std::string& item) {
    for (const Evaluation& e : kEvaluations)
        if (item == e.item) return e;
    throw std::logic_error("no evaluation item " + item);
}

/** What the data decide for an evaluation, worked out here from the measured
 *  points as stored (lambda, lambda(inf), c(A,0) and c(B,0) as Singles, the
 *  rest as Doubles) by the transforms of the linearised plots, in long double: which
 *  active points have a defined transform, the least-squares line through
 *  them (each transformed value held as a Single, as the point lists hold
 *  it), the results, and how far each result moves when every stored Single
 *  moves within its rounding. From that alone it decides whether the
 *  program must refuse: the menu's own checks, fewer than two usable points
 *  or all at one x, a result beyond a Single (or, shown to seven digits,
 *  below its smallest normal number). */
struct Reference {
    enum Verdict { Line, Refused, Either } verdict = Line;  // Either: a result at the edge of the Single range within its spread
    std::string why;            // why it must be refused
    std::string box;            // what the refusal says
    std::vector<int> leftOut;   // numbers of the active points whose transform is undefined
    int used = 0;               // active points with a defined transform
    bool apart = false;         // not all of them at one x
    bool hint = false;          // no lambda(0): the menu shows its hint first
    double a = 0, b = 0;        // y = a + b x
    double aSpread = 0, bSpread = 0;  // how far the stored data's rounding moves a and b
    struct Shown {
        std::string label;      // the text before it
        double value;           // as shown (EA in kJ/mol)
        double spread;          // how far the stored data's rounding moves it
        double step;            // the last digit of a fixed pattern; 0 for seven significant digits
    };
    std::vector<Shown> shown;
    std::vector<std::pair<std::string, double>> values() const {
        std::vector<std::pair<std::string, double>> v;
        for (const Shown& s : shown) v.emplace_back(s.label, s.value);
        return v;
    }
    /** How far the shown number may lie from the value: half its last digit
     *  (of seven significant ones, or of its pattern), half a unit of the
     *  Single it is rounded to first, the spread of the data. */
    double tolerance(const Shown& s, double shownValue) const {
        const double m = std::fabs(shownValue);
        double digit = s.step / 2;
        if (s.step == 0 && m > 0) digit = 0.5 * std::pow(10.0, std::floor(std::log10(m)) - 6);
        const double single = s.step == 0 ? std::fabs(s.value) * 0x1p-24 : 0;
        return digit + single + s.spread + 1e-12 * std::fabs(s.value);
    }
};

namespace lineref {

using Real = long double;

/** The stored values the line and its results depend on beyond the points. */
struct Globals {
    Real lInf = 0, l0 = 0, c0A = 0;  // lambda(inf), lambda(0), c(A,0) of the menu: Singles
    Real cA0 = 0, cB0 = 0;           // kind -8: c(A) and c(B) of the last point at t < 1E-8 (Singles)
};

struct Transformed {
    enum { None, Usable, Undefined } use = None;
    Real x = 0, y = 0;
};

bool singleRange(Real v) { return std::isfinite(v) && std::fabs(v) <= Real(std::numeric_limits<float>::max()); }

/** The point in the plot of `kind` (its lambda passed apart, to move it). */
Transformed transform(int kind, const vel::MessPunkt& p, Real lambda, const Globals& g) {
    Transformed t;
    const Real cA = p.c[1], cB = p.c[2];
    const auto undefined = [&] { t.use = Transformed::Undefined; return t; };
    const auto usable = [&](Real x, Real y) {
        t.use = singleRange(x) && singleRange(y) ? Transformed::Usable : Transformed::Undefined;
        t.x = x, t.y = y;
        return t;
    };
    switch (kind) {
    case -5: case -6: case -8:
        if (p.t == 0 && std::all_of(p.c.begin() + 1, p.c.end(), [](double c) { return c == 0; })) return t;
        if (kind == -5) return float(p.c[1]) > 0 ? usable(p.t, std::log(cA)) : undefined();
        if (kind == -6) return cA > 0 ? usable(p.t, 1 / cA) : undefined();
        return cA > 0 && cB > 0 ? usable(p.t, std::log(cA / cB)) : undefined();  // no long double quotient leaves its range
    case -10: case -11: {
        if (lambda == 0) return t;
        if (!(lambda > 0)) return undefined();
        if (kind == -10) {
            if (g.l0 != 0 && g.lInf == g.l0) return undefined();
            const Real q = g.l0 == 0 ? g.lInf - lambda : (g.lInf - lambda) / (g.lInf - g.l0);
            return q > 0 ? usable(p.t, std::log(q)) : undefined();
        }
        if (g.lInf == lambda || (g.l0 != 0 && g.c0A == 0)) return undefined();
        return usable(p.t, g.l0 == 0 ? g.lInf / (g.lInf - lambda) : (g.lInf - g.l0) / (g.lInf - lambda) / g.c0A);
    }
    case -12: case -13: case -14: {
        const Real r = p.t, s = p.c[2];
        if (r == 0 && s == 0) return t;
        if (!(r > 0 && s > 0)) return undefined();
        return kind == -12 ? usable(1 / s, 1 / r) : kind == -13 ? usable(s, s / r) : usable(r / s, r);
    }
    case -3: case -4: {
        const bool conc = std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c > 0; });
        if (p.k == 0 && (p.T == 0 || conc)) return t;
        if (!(float(p.T) > 0) || !(p.k > 0)) return undefined();
        const Real T = p.T, k = p.k;
        return usable(1 / T, kind == -3 ? std::log(k) : std::log(k / T));
    }
    default: return t;
    }
}

/** The least-squares line through the points, from sums about the means. */
std::pair<Real, Real> line(const std::vector<Real>& x, const std::vector<Real>& y) {
    const std::size_t n = x.size();
    Real mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= Real(n), my /= Real(n);
    Real sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) sxx += (x[i] - mx) * (x[i] - mx), sxy += (x[i] - mx) * (y[i] - my);
    const Real b = sxy / sxx;
    return {my - b * mx, b};
}

/** The shown results of the line y = a + b x: their value as the status
 *  line writes it, and the value the program checks against the Single range. */
struct Result {
    Real shown, checked;
    bool general;  // seven significant digits
};

std::vector<Result> results(const Evaluation& e, int kind, bool sameC0, Real a, Real b, const Globals& g) {
    const Real R = 8.3145L, lnKBoverH = std::log(1.38066e-23L / 6.62618e-34L);
    const auto general = [](Real v) { return Result{v, v, true}; };
    switch (kind) {
    case -5: return {general(-b)};
    case -10:  // without lambda(0) also lambda(0) extrapolated
        if (g.l0 == 0) return {general(-b), general(g.lInf - std::exp(a))};
        return {general(-b)};
    case -6: return {general(sameC0 ? b : b / 2)};
    case -8: return {general(b / (g.cA0 - g.cB0))};
    case -11: return {general((g.l0 == 0 ? b / (g.c0A * a) : b) / (e.model == 3 ? 2 : 1))};
    case -12: return {general(b / a), general(1 / a)};
    case -13: return {general(a / b), general(1 / b)};
    case -14: return {general(-b), general(a)};
    case -3: return {{-b * R / 1000, -b * R, false}, general(std::exp(a))};
    case -4: return {{-b * R, -b * R, false}, {(a - lnKBoverH) * R, (a - lnKBoverH) * R, false}};
    default: return {};
    }
}

Real halfUlp(float v) {
    const float up = std::nextafter(std::fabs(v), std::numeric_limits<float>::infinity());
    return (Real(up) - Real(std::fabs(v))) / 2;
}

} // namespace lineref

Reference referenceOf(const vel::Workspace& ws, const Evaluation& e) {
    using namespace lineref;
    Reference r;
    const auto refuse = [&](std::string why, std::string box) {
        r.verdict = Reference::Refused;
        r.why = std::move(why);
        r.box = std::move(box);
        return r;
    };
    const int n = ws.AnzMesspunkte;
    const auto point = [&](int i) -> const vel::MessPunkt& { return ws.ExpData[std::size_t(i)]; };
    Globals g;
    g.lInf = ws.LambdaInf;
    float c0A = 0, c0B = 0;
    bool c0Found = false;
    for (int i = 1; i <= n; ++i) {
        const vel::MessPunkt& p = point(i);
        if (p.t < 1e-8) {
            if (!c0Found) c0A = float(p.c[1]), c0B = float(p.c[2]), c0Found = true;
            g.cA0 = float(p.c[1]), g.cB0 = float(p.c[2]);  // kind -8: the last counts
        }
        if (p.t == 0 && p.exclude == 0) g.l0 = p.lambda;
    }
    g.c0A = c0A;
    const auto active = [&](auto is) {
        int count = 0;
        for (int i = 1; i <= n; ++i) count += point(i).exclude != -1 && is(point(i));
        return count;
    };
    // the menu's own checks
    int kind = e.kind;
    bool sameC0 = false;
    const std::string item = e.item;
    if (item.rfind("mnuctAusw", 0) == 0) {
        if (active([](const vel::MessPunkt& p) { return std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c > 0; }); }) < 2)
            return refuse("fewer than two c-t points", "mindestens 2 (aktive) exper. c-t-Datensätze");
        if (kind != -5 && c0A < 1e-8f) return refuse("no c(A,0)", "Anfangskonzentration");
        if (kind == -8 && c0B < 1e-8f) return refuse("no c(B,0)", "Anfangskonzentrationen c(A,0) und c(B,0)");
        if (kind == -8 && c0A == c0B) kind = -6, sameC0 = true;
    } else if (item.rfind("mnuLambdaAusw", 0) == 0) {
        double sum = 0;
        for (int i = 1; i <= n; ++i) sum += point(i).lambda;
        if (!(g.lInf > 0 && (sum > 0 || active([](const vel::MessPunkt& p) { return p.lambda > 0; }) > 0)))
            return refuse("no lambda data", "lambda-Daten");
        if (n < 2) return refuse("fewer than two points", "lambda-t-Daten");
        if (kind == -11 && c0A == 0) return refuse("no c(A,0)", "Anfangskonzentration");
        if (g.lInf < 1e-8) return refuse("no lambda(inf)", "Keinen Wert lambda(t = infin) gefunden");
        r.hint = g.l0 == 0;
    } else if (item.rfind("mnukT", 0) == 0) {
        std::vector<std::pair<double, double>> pairs;
        int all = 0;
        for (int i = 1; i <= n; ++i) {
            const vel::MessPunkt& p = point(i);
            if (!(p.k > 0 && p.T > 0)) continue;
            ++all;
            if (std::find(pairs.begin(), pairs.end(), std::make_pair(p.k, p.T)) == pairs.end()) pairs.emplace_back(p.k, p.T);
        }
        if (all < 2 || pairs.size() < 2) return refuse("fewer than two k-T pairs", "mindestens zwei");
    } else if (active([](const vel::MessPunkt& p) { return p.c[1] == 0 && p.t > 0 && p.c[2] > 0; }) < 2) {
        return refuse("fewer than two r(P)-c(S) pairs", "r(P)-c(S)-Wertepaare");
    }
    // the points of the line
    std::vector<Real> x, y;
    std::vector<int> at;  // their point numbers
    for (int i = 1; i <= n; ++i) {
        const vel::MessPunkt& p = point(i);
        if (p.exclude == -1) continue;
        const Transformed t = transform(kind, p, p.lambda, g);
        if (t.use == Transformed::Undefined) r.leftOut.push_back(i);
        if (t.use != Transformed::Usable) continue;
        x.push_back(float(t.x)), y.push_back(float(t.y)), at.push_back(i);
    }
    r.used = int(x.size());
    for (const Real xi : x) r.apart = r.apart || xi != x.front();
    if (r.used < 2 || !r.apart) return refuse("no line", "Gerade");
    const auto [a, b] = line(x, y);
    r.a = double(a), r.b = double(b);
    const std::vector<Result> res = results(e, kind, sameC0, a, b, g);
    // The spread: every result moved by each stored Single within its
    // rounding, one at a time, the moves added up.
    std::vector<Real> spread(res.size(), 0);
    const auto add = [&](const std::vector<Real>& x2, const std::vector<Real>& y2, const Globals& g2) {
        const auto [a2, b2] = line(x2, y2);
        r.aSpread += double(std::fabs(a2 - a)), r.bSpread += double(std::fabs(b2 - b));
        const std::vector<Result> moved = results(e, kind, sameC0, a2, b2, g2);
        for (std::size_t j = 0; j < res.size(); ++j) {
            const Real d = std::fabs(moved[j].shown - res[j].shown);
            spread[j] += std::isfinite(d) ? d : std::numeric_limits<Real>::infinity();
        }
    };
    for (std::size_t i = 0; i < x.size(); ++i) {
        std::vector<Real> x2 = x, y2 = y;
        x2[i] += halfUlp(float(x[i]));
        add(x2, y, g);
        y2[i] += halfUlp(float(y[i]));
        add(x, y2, g);
    }
    // the Singles the transforms read: each point's lambda, lambda(0), c(A,0)
    const auto movedY = [&](const Globals& g2, int only, Real lambdaStep) {
        std::vector<Real> y2 = y;
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (only >= 0 && std::size_t(only) != i) continue;
            const vel::MessPunkt& p = point(at[i]);
            const Transformed before = transform(kind, p, p.lambda, g);
            const Transformed after = transform(kind, p, Real(p.lambda) + lambdaStep, g2);
            y2[i] += after.use == Transformed::Usable ? after.y - before.y : std::numeric_limits<Real>::infinity();
        }
        return y2;
    };
    if (kind == -10 || kind == -11) {
        for (std::size_t i = 0; i < at.size(); ++i) add(x, movedY(g, int(i), halfUlp(point(at[i]).lambda)), g);
        Globals g2 = g;
        g2.l0 += g.l0 != 0 ? halfUlp(float(g.l0)) : 0;  // none stays none
        add(x, movedY(g2, -1, 0), g2);
        g2 = g;
        g2.lInf += halfUlp(float(g.lInf));
        add(x, movedY(g2, -1, 0), g2);
        g2 = g;
        g2.c0A += halfUlp(float(g.c0A));
        add(x, movedY(g2, -1, 0), g2);
    }
    if (kind == -8) {
        Globals g2 = g;
        g2.cA0 += halfUlp(float(g.cA0));
        add(x, y, g2);
        g2 = g;
        g2.cB0 += halfUlp(float(g.cB0));
        add(x, y, g2);
    }
    // the labels and patterns of the status line
    std::vector<std::pair<const char*, double>> labels;
    switch (kind) {
    case -5: case -6: case -8: case -10: case -11: labels = {{"k = ", 0}, {", lambda(0), extrapol. = ", 0}}; break;
    case -12: case -13: case -14: labels = {{"KM = ", 0}, {"r(P)max = ", 0}}; break;
    case -3: labels = {{"EA/(J/mol) = ", 0.01}, {";  A = ", 0}}; break;
    case -4: labels = {{"h#/(J/mol) = ", 1}, {"s#/(J/mol*K) = ", 0.01}}; break;
    default: break;
    }
    const Real top = std::numeric_limits<float>::max(), low = std::numeric_limits<float>::min();
    for (std::size_t j = 0; j < res.size(); ++j) {
        const Real v = std::fabs(res[j].checked), s = res[j].checked == 0 ? 0 : spread[j] * std::fabs(res[j].checked / res[j].shown);
        const bool out = !std::isfinite(v) || v - s > top || (res[j].general && v != 0 && v + s < low);
        const bool in = std::isfinite(v) && v + s <= top && (!res[j].general || v == 0 || v - s >= low);
        if (out) return refuse(std::string("a result beyond a Single: ") + labels[j].first, "kein darstellbares Resultat");
        if (!in) r.verdict = Reference::Either;
        r.shown.push_back({labels[j].first, double(res[j].shown), double(std::min(spread[j], Real(1e300))), labels[j].second});
    }
    return r;
}

/** The number that follows `label` in `text`, read with either separator. */
double shownNumber(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nan("");
    std::string n;
    for (std::size_t i = at + label.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == '-' || c == '+' || c == 'E')) break;
        n += c == ',' ? '.' : c;
    }
    while (!n.empty() && n.back() == '.') n.pop_back();  // the comma after a value
    return testing_support::readNumber(n);
}

/** The points named in the status text as left out. */
std::vector<int> namedLeftOut(const std::string& text) {
    std::vector<int> named;
    const std::string tail = " nicht verwendet: ";
    for (std::size_t at = text.find("Punkt "); at != std::string::npos; at = text.find("Punkt ", at + 1)) {
        std::size_t end = at + 6;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (text.compare(end, tail.size(), tail) == 0) named.push_back(std::stoi(text.substr(at + 6, end - at - 6)));
    }
    return named;
}

std::string EvaluationMenuTest::expectItsLine(const char* item, const std::vector<Row>& rows, const std::vector<int>& leftOut) {
    load(dataFile(rows));
    const Evaluation& e = evaluationOf(item);
    const std::string text = evaluate(e);
    if (!msgs.shown.empty() || !chartWindow()) {
        ADD_FAILURE() << (msgs.shown.empty() ? "no chart" : msgs.last().title + ": " + msgs.last().text);
        closeChart();
        return {};
    }
    EXPECT_EQ(text.rfind("Resultat:", 0), 0u) << text;
    EXPECT_EQ(namedLeftOut(text), leftOut) << text;
    const Reference ref = referenceOf(ws, e);
    EXPECT_EQ(ref.verdict, Reference::Line) << ref.why;
    EXPECT_EQ(ref.leftOut, leftOut);
    for (const Reference::Shown& s : ref.shown) {
        const double shown = shownNumber(text, s.label);
        EXPECT_NEAR(shown, s.value, ref.tolerance(s, shown)) << s.label << " in " << text;
    }
    return text;
}

/** Where an evaluation's chart opens: "" when it opens at the range the axis-range
 *  computation gives its points (worked out here, as the range boxes show
 *  it: the chart takes its range through them) wherever that range holds
 *  every point the chart places, and otherwise at a range that holds them all;
 *  the line is drawn (the frame clips it where it runs beyond the range). The
 *  count of the points placed into `points`; into `computedHolds` whether the
 *  computed range holds them. */
std::string openRangeFault(const frmVGraph2D& w, const vel::Workspace& ws, int* points = nullptr, bool* computedHolds = nullptr) {
    const plat::Chart2D& ch = *w.Chart2D1;
    const float x0 = float(ch.axisMin(plat::ChartAxis::X)), x1 = float(ch.axisMax(plat::ChartAxis::X));
    const float y0 = float(ch.axisMin(plat::ChartAxis::Y)), y1 = float(ch.axisMax(plat::ChartAxis::Y));
    const testing_support::EvalRange ref = testing_support::computedEvalRange(ws, ws.DiagrammTyp).asShown();
    const auto text = [](float a, float b, float c, float d) {
        const auto n = [](float v) { return QString::number(v, 'g', 9).toStdString(); };
        return "x " + n(a) + " .. " + n(b) + ", y " + n(c) + " .. " + n(d);
    };
    const std::string range = " outside " + text(x0, x1, y0, y1);
    std::vector<std::pair<double, double>> placed;
    for (int set = 1; set <= frmVGraph2D::kPointSets; ++set)
        for (int i = 1; i <= ch.pointCount(frmVGraph2D::kPointGroup, set); ++i) {
            const double x = ch.x(frmVGraph2D::kPointGroup, set, i), y = ch.y(frmVGraph2D::kPointGroup, set, i);
            if (y != plat::kChartHole) placed.emplace_back(x, y);  // a hole: the place of a point not drawn
        }
    if (points) *points = int(placed.size());
    if (ch.pointCount(frmVGraph2D::kCurveGroup, 1) < 2) return "no line";
    const bool holds = std::all_of(placed.begin(), placed.end(), [&](const auto& p) { return ref.holds(p.first, p.second); });
    if (computedHolds) *computedHolds = holds;
    if (holds) {
        if (x0 == ref.xmin && x1 == ref.xmax && y0 == ref.ymin && y1 == ref.ymax) return {};
        return "opens at " + text(x0, x1, y0, y1) + ", not at " + text(ref.xmin, ref.xmax, ref.ymin, ref.ymax) +
               ", which holds every point";
    }
    for (const auto& [x, y] : placed)
        if (!(x0 <= x && x <= x1 && y0 <= y && y <= y1))
            return "point (" + QString::number(x, 'g', 9).toStdString() + ", " + QString::number(y, 'g', 9).toStdString() + ")" + range;
    return {};
}

} // namespace

// Every straight-line evaluation over data with an active point whose
// transform is undefined: the line and its result from the other points, and
// the point named beside the result with what its transform needs.
TEST_F(EvaluationMenuTest, APointTheLineCannotUseIsNamedBesideTheResultOfTheOthers) {
    struct Case {
        const char* item;
        std::vector<Row> rows;
        int point;           // the number of the point the evaluation cannot use
        const char* reason;  // what its transform needs
    };
    const std::vector<Case> cases = {
        {"mnuctAusw(1)", with(firstOrderRows(), 4, [](Row& r) { r.cA = 0; }), 4, "ln c(A) ist nur für c(A) > 0 definiert (c(A) = 0)"},
        {"mnuctAusw(1)", with(firstOrderRows(), 6, [](Row& r) { r.cA = -0.01; }), 6, "ln c(A) ist nur für c(A) > 0 definiert (c(A) = -0.01)"},
        {"mnuctAusw(1)", with(firstOrderRows(), 3, [](Row& r) { r.cA = 1e-46; }), 3, "c(A) ist kleiner als der kleinste Single-Wert (c(A) = 1E-46)"},
        {"mnuctAusw(1)", with(firstOrderRows(), 2, [](Row& r) { r.cA = 1e-50; }), 2, "c(A) ist kleiner als der kleinste Single-Wert (c(A) = 1E-50)"},
        {"mnuctAusw(2)", with(firstOrderRows(), 3, [](Row& r) { r.cA = -0.2; }), 3, "1/c(A) ist nur für c(A) > 0 definiert"},
        {"mnuctAusw(2)", with(firstOrderRows(), 5, [](Row& r) { r.cA = 1e-46; }), 5, "1/c(A) liegt außerhalb des Single-Bereichs (c(A) = 1E-46)"},
        {"mnuctAusw(3)", with(firstOrderRows(), 5, [](Row& r) { r.cB = 0; }), 5,
         "ln(c(A)/c(B)) ist nur für c(A) > 0 und c(B) > 0 definiert"},
        {"mnuLambdaAusw(1)", with(firstOrderRows(), 5, [](Row& r) { r.lambda = 3.5; }), 5,
         "ln((lambda(inf) - lambda)/(lambda(inf) - lambda(0))) ist nur für einen Quotienten größer als 0 definiert"},
        {"mnuLambdaAusw(2)", with(firstOrderRows(), 4, [](Row& r) { r.lambda = 3; }), 4,
         "1/(lambda(inf) - lambda) ist für lambda = lambda(inf) nicht definiert"},
        {"mnukT(1)", with(arrheniusRows(), 3, [](Row& r) { r.k = 0; }), 3, "ln k ist nur für k > 0 definiert"},
        {"mnukT(2)", with(arrheniusRows(), 2, [](Row& r) { r.k = -1e-3; }), 2, "ln(k/T) ist nur für k > 0 definiert"},
        {"mnukT(1)", with(arrheniusRows(), 6, [](Row& r) { r.T = -5; }), 6, "1/T ist nur für T > 0 definiert"},
        {"mnukT(1)", with(arrheniusRows(), 4, [](Row& r) { r.T = 0; }), 4, "1/T ist nur für T > 0 definiert"},
        {"mnukT(2)", with(arrheniusRows(), 4, [](Row& r) { r.T = 1e-50; }), 4, "T ist kleiner als der kleinste Single-Wert (T = 1E-50 K"},
        {"mnukT(1)", with(arrheniusRows(), 5, [](Row& r) { r.T = 1e-40; }), 5, "1/T liegt außerhalb des Single-Bereichs (T = 1E-40 K"},
        {"mnuSubMichMent(0)", with(enzymeRows(), 3, [](Row& r) { r.cB = 1e-40; }), 3, "1/c(S) liegt außerhalb des Single-Bereichs (c(S) = 1E-40"},
        {"mnuSubMichMent(0)", with(enzymeRows(), 2, [](Row& r) { r.t = 0; }), 2, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
        {"mnuSubMichMent(1)", with(enzymeRows(), 4, [](Row& r) { r.t = -0.1; }), 4, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
        {"mnuSubMichMent(2)", with(enzymeRows(), 5, [](Row& r) { r.cB = -1; }), 5, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ", point " + std::to_string(c.point));
        load(dataFile(c.rows));
        const Evaluation& e = evaluationOf(c.item);
        const std::string text = evaluate(e);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
        ASSERT_NE(chartWindow(), nullptr) << "the line of the other points";
        EXPECT_EQ(text.rfind("Resultat:", 0), 0u) << text;
        const std::string note = "Punkt " + std::to_string(c.point) + " nicht verwendet: " + testing_support::sysDec(c.reason);
        EXPECT_NE(text.find(note), std::string::npos) << text;
        EXPECT_EQ(namedLeftOut(text), std::vector<int>{c.point}) << text;
        EXPECT_NE(chartWindow()->StatusSimple->toolTip().toStdString().find(note), std::string::npos);
        const Reference ref = referenceOf(ws, e);
        for (const Reference::Shown& s : ref.shown) {
            const double shown = shownNumber(text, s.label);
            EXPECT_NEAR(shown, s.value, ref.tolerance(s, shown)) << s.label << " in " << text;
        }
        int points = 0;
        EXPECT_EQ(openRangeFault(*chartWindow(), ws, &points), "");
        EXPECT_EQ(points, ref.used) << "the points of the line, the one left out not among them";
        closeChart();
    }
}

// A transform defined and within the Single range although the quotient
// inside its logarithm leaves the Double range (c(A)/c(B) below the smallest
// Double where B is in large excess and A used up far below a Single; k/T
// beyond the largest Double at temperatures near 0 K): every point is used,
// and the results are those of the line worked out here.
TEST_F(EvaluationMenuTest, ALogarithmOfAQuotientBeyondTheDoubleRangeIsStillDefined) {
    const auto kT = [](std::vector<double> Ts, std::vector<double> ks) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < ks.size(); ++i) rows.push_back({0, 0, 0, ks[i], Ts[i]});
        return rows;
    };
    struct Case {
        const char* item;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        // ln(c(A)/c(B)) = -759.9 at t = 20 s: c(A)/c(B) = 1E-330
        {"mnuctAusw(3)", {{0, 1, 1e30}, {10, 1e-150, 1e30}, {20, 1e-300, 1e30}}},
        {"mnuctAusw(3)", {{0, 2, 3e20}, {5, 3e-160, 3e20}, {10, 1e-290, 3e20}, {15, 2e-305, 2.9e20}}},
        // ln(k/T) = 713.9 at 1E-5 K: k/T = 1E310
        {"mnukT(2)", kT({1e-5, 1.2e-5, 1.4e-5, 1.6e-5}, {1e305, 1e300, 1e296, 3e293})},
        // k/T = 1E-330 at 1E30 K
        {"mnukT(2)", kT({1e30, 1.1e30, 1.2e30}, {1e-300, 3e-296, 5e-293})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.rows.size()) + " points");
        if (expectItsLine(c.item, c.rows, {}).empty()) continue;
        int points = 0;
        EXPECT_EQ(openRangeFault(*chartWindow(), ws, &points), "");
        EXPECT_EQ(points, int(c.rows.size()));
        closeChart();
    }
}

// Only when fewer than two points remain, or all of them at one x, is there no
// line: the evaluation is refused, naming the points it left out.
TEST_F(EvaluationMenuTest, WithFewerThanTwoUsablePointsTheEvaluationIsRefusedNamingThem) {
    // Temperatures below the smallest Single: k-T pairs for the menu's own
    // count, but without a 1/T the line could take.
    std::vector<Row> rows = arrheniusRows();
    rows.resize(3);
    rows[1].T = 1e-46;
    rows[2].T = 2e-46;
    load(dataFile(rows));
    const std::string text = evaluate(evaluationOf("mnukT(1)"));
    EXPECT_EQ(chartWindow(), nullptr);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    const std::string& box = msgs.last().text;
    EXPECT_NE(box.find("weniger als zwei auswertbare (aktive) Messpunkte"), std::string::npos) << box;
    EXPECT_EQ(namedLeftOut(box), (std::vector<int>{2, 3})) << box;
    EXPECT_NE(box.find("jetzt zum Dateneditor?"), std::string::npos) << box;
}

// Flat data have a line: all k equal give EA = 0 with R^2 undefined, and the
// chart gets a range it can draw around the one ln k (also when the values
// differ only beyond the seven digits of the range boxes).
TEST_F(EvaluationMenuTest, FlatDataGiveTheirLineInADrawableRange) {
    struct Flat {
        const char* item;
        std::vector<Row> rows;
        QString result;  // the start of the result text, with a decimal point
    };
    const auto allK = [](double k, double step) {
        std::vector<Row> rows = arrheniusRows();
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].k = k + step * double(i);
        return rows;
    };
    std::vector<Row> flatC = firstOrderRows();
    for (Row& r : flatC) r.cA = 0.25;
    const std::vector<Flat> cases = {
        {"mnukT(1)", allK(5e-3, 0), "Resultat: EA/(J/mol) = 0.00 E3;  A = "},
        {"mnukT(1)", allK(1, 0), "Resultat: EA/(J/mol) = 0.00 E3;  A = 1,   R^2 = nicht definiert"},
        {"mnukT(1)", allK(5e-3, 2.5e-9), "Resultat: EA/(J/mol) = "},
        {"mnukT(2)", allK(2.5, 0), "Resultat: h#/(J/mol) = "},
        {"mnuctAusw(1)", flatC, "Resultat:   k = 0  1/s"},
    };
    for (const Flat& c : cases) {
        SCOPED_TRACE(c.item + (" " + c.result.toStdString()));
        load(dataFile(c.rows));
        ws.ModelNr = 2;
        main->setEvalMenus(vel::EvalMenusOf(2));
        msgs.shown.clear();
        QAction* item = main->item(c.item);
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(item)) emit m->aboutToShow();
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
        ASSERT_NE(chartWindow(), nullptr);
        EXPECT_TRUE(chartWindow()->statusText().startsWith(testing_support::sysDecQ(c.result.toStdString().c_str())))
            << chartWindow()->statusText().toStdString();
        // the range as its boxes show it, and the line inside it
        const float ymin = ws.Graf.ymin, ymax = ws.Graf.ymax;
        EXPECT_LT(num::val(num::singleText(ymin)), num::val(num::singleText(ymax)));
        const plat::Chart2D& ch = *chartWindow()->Chart2D1;
        ASSERT_GT(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 0);
        const double y = ch.y(frmVGraph2D::kCurveGroup, 1, 1);
        EXPECT_LT(ymin, y);
        EXPECT_LT(y, ymax);
        closeChart();
    }
}

namespace {

/** How the data of a property's cases are drawn. */
struct DataDraw {
    double decades;  // at most this many decades between the values of one data set
    int badWeight;   // the weight (of 10) of a point whose transform is undefined
};

/** A magnitude: mostly within 1E-12..1E12, now and then anywhere a Single
 *  holds (1E-37..3.4E38), and where the value is a Double (a concentration,
 *  k, T), rarely anywhere a Double holds. */
double drawMagnitude(bool isDouble) {
    using testing_support::logUniform;
    return *rc::gen::weightedOneOf<double>(
        {{8, logUniform(1e-12, 1e12)}, {2, logUniform(1e-37, 3.4e38)}, {isDouble ? 1u : 0u, logUniform(1e-300, 1e300)}});
}

/** A value as the data file and the editor's boxes hold it: within the Single range. */
double held(double v) { return std::clamp(v, -3.4e38, 3.4e38); }

/** Draws a data set for the evaluation: smooth data of its kind with one per
 *  cent noise, the first point always usable (it carries c(A,0), c(B,0) and
 *  lambda(0)), other points turned undefined for the transform now and then,
 *  usable ones excluded now and then. Magnitudes, time steps and
 *  temperatures mostly as in the lab, with tails to the ends of a Single. */
std::vector<Row> drawRows(const Evaluation& e, const DataDraw& d) {
    using testing_support::logUniform;
    using testing_support::uniform;
    const int n = *testing_support::anyOf(3, 11);
    const bool lambda = e.kind == -10 || e.kind == -11;  // lambda and lambda(inf) are Singles
    const double mag = drawMagnitude(!lambda);
    const double dec = *uniform(0.3, d.decades);
    const double ln10 = std::log(10.0);
    // times: steps of 10 s, or of any size; first order also late, long after t = 0
    const double dt = *rc::gen::weightedOneOf<double>({{4, rc::gen::just(10.0)}, {1, logUniform(1e-30, 1e30)}});
    const double t0 = e.kind == -5 ? *rc::gen::weightedOneOf<double>({{4, rc::gen::just(0.0)}, {1, logUniform(1, 1e9)}}) * dt : 0;
    // temperatures: 250..450 K, or a span of any width anywhere
    const bool labT = *rc::gen::weightedElement<int>({{4, 1}, {1, 0}});
    const double Tlo = labT ? 250 : *rc::gen::weightedOneOf<double>({{4, logUniform(1e-3, 1e9)}, {1, logUniform(1e-300, 1e300)}});
    const double Tspan = labT ? 0.8 : *logUniform(1e-7, 1);
    const double cA0forLambda = *rc::gen::weightedOneOf<double>({{4, rc::gen::just(0.5)}, {1, logUniform(1e-37, 3.4e38)}});
    const bool noLambda0 = lambda && *rc::gen::weightedElement<int>({{5, 0}, {1, 1}});  // data without lambda(0)
    const bool sameFeeds = e.kind == -8 && *rc::gen::weightedElement<int>({{5, 0}, {1, 1}});  // c(A,0) = c(B,0): second order from 1/c(A)
    std::vector<Row> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& r = rows[std::size_t(i)];
        const double u = double(i) / (n - 1), noise = 1 + 0.01 * *uniform(-1, 1);
        r.t = held(t0 + dt * i);
        switch (e.kind) {
        case -5: r.cA = mag * std::exp(-dec * ln10 * u) * noise; break;
        case -6: r.cA = mag / (1 + (std::pow(10, dec) - 1) * u) * noise; break;
        case -8: {
            const double cA0 = mag;
            r.cA = cA0 * std::exp(-dec * ln10 * u) * noise;
            r.cB = sameFeeds ? r.cA : cA0 * 3 * std::exp(-0.3 * dec * ln10 * u);
            break;
        }
        case -10: case -11: {
            const double lInf = std::min(mag, 3.4e38), l0 = 0.2 * lInf;
            const double part = e.kind == -10 ? std::exp(-std::min(dec, 3.0) * ln10 * u) : 1 / (1 + (std::pow(10, std::min(dec, 3.0)) - 1) * u);
            r.lambda = i == 0 && noLambda0 ? 0 : lInf - (lInf - l0) * (i == 0 ? 1 : part * noise);
            if (i == 0) r.lambdaInf = lInf, r.cA = cA0forLambda;  // c(A,0) for the second order
            break;
        }
        case -3: case -4: {
            // k from mag at the highest temperature down by dec decades at the lowest
            const double Thi = Tlo * (1 + Tspan), T = Tlo * (1 + Tspan * (u + (i % 2) * 0.0019));
            r.T = T;
            r.k = (mag * std::exp(-dec * ln10 * (1 / T - 1 / Thi) / (1 / Tlo - 1 / Thi)) * noise);
            break;
        }
        default: {  // enzyme data: t holds r(P), c(B) holds c(S)
            const double km = mag, rmax = std::sqrt(mag) * 10, cS = km * std::pow(10, dec * (u - 0.5));
            r.t = held(rmax * cS / (km + cS) * noise);
            r.cB = cS;
            break;
        }
        }
        if (i == 0) continue;
        const int bad = *rc::gen::weightedElement<int>({{10 - d.badWeight, 0}, {d.badWeight, 1}});
        const int how = *testing_support::anyOf(0, 3);
        if (bad) {
            switch (e.kind) {
            case -5: case -6: r.cA = how == 0 ? 0 : how == 1 ? -r.cA : 1e-46; break;
            case -8: (how == 0 ? r.cA : r.cB) = how == 2 ? -0.1 : 0; break;
            case -10: case -11: {
                const double lInf = rows[0].lambdaInf;
                // a negative lambda small enough that the lambdas still sum above 0, as the menu asks
                r.lambda = how == 0 ? lInf : how == 1 ? -0.02 * lInf : (e.kind == -10 ? std::min(1.5 * lInf, 3.4e38) : lInf);
                break;
            }
            case -3: case -4:
                if (how == 0) r.k = 0;
                else if (how == 1) r.k = -r.k;
                else r.T = *rc::gen::element(0.0, -r.T, 1e-46);
                break;
            default:
                if (how == 0) r.t = *rc::gen::element(0.0, -r.t);
                else r.cB = how == 1 ? 0 : -r.cB;
                break;
            }
        } else if (*rc::gen::weightedElement<int>({{9, 0}, {1, 1}})) {
            r.exclude = -1;
        } else if ((e.kind == -8 || e.kind == -4) && *rc::gen::weightedElement<int>({{9, 0}, {1, 1}})) {
            // a quotient inside the logarithm beyond the Double range, or only
            // just within (c(A) used up far below a Single; k/T near 0 K or
            // of a k far below a Single)
            if (e.kind == -8) r.cA = *logUniform(1e-320, 1e-280);
            else if (*rc::gen::element(0, 1)) r.T = *logUniform(3e-39, 1e-20), r.k = *logUniform(1e280, 1e305);
            else r.k = *logUniform(1e-320, 1e-290);
        }
    }
    return rows;
}

class EvaluationLineProperty : public EvaluationMenuTest {
protected:
    struct Drawn {
        const Evaluation& e;
        Reference ref;     // what the data decide, worked out here
        std::string text;  // the chart's status text
    };
    /** One case: an evaluation and its data drawn, loaded and evaluated (a
     *  chart that a failed case left open closed first). */
    Drawn evaluateDrawn(const DataDraw& d) {
        closeChart();
        const Evaluation& e = kEvaluations[static_cast<std::size_t>(*testing_support::anyOf(0, int(std::size(kEvaluations))))];
        load(dataFile(drawRows(e, d)));
        Reference ref = referenceOf(ws, e);
        std::string text = evaluate(e);
        RC_TAG(e.item, ref.verdict == Reference::Line ? "line" : ref.verdict == Reference::Refused ? "refused: " + ref.why : "at the edge");
        return {e, std::move(ref), std::move(text)};
    }
    /** The boxes shown beside the hint a missing lambda(0) brings. */
    std::vector<testing_support::ShownBox> boxes(const Reference& ref) const {
        std::vector<testing_support::ShownBox> shown;
        for (const auto& m : msgs.shown)
            if (!(ref.hint && m.title.rfind("Hinweis zur Auswertung", 0) == 0)) shown.push_back(m);
        return shown;
    }
};

} // namespace

// Random data sets of every straight-line evaluation with random undefined
// points, at any magnitude a Single holds: the shown results are those of the
// least-squares line through the active points whose transform is defined, to
// the seven digits (or the pattern) shown wherever the stored data decide them,
// the points named as left out are exactly the others; a refusal comes only
// where the data give no line or a result beyond a Single, or the menu's own
// checks find no c(A,0), c(B,0) or lambda(inf).
TEST_F(EvaluationLineProperty, TheLineOfTheUsablePointsAndEveryOtherPointNamed) {
    testing_support::checkProperty(60, [this] {
        const auto [e, ref, text] = evaluateDrawn({4, 3});
        const auto shown = boxes(ref);
        const bool refused = chartWindow() == nullptr;
        if (ref.verdict == Reference::Refused || (ref.verdict == Reference::Either && refused)) {
            if (!refused) RC_FAIL("a line where the data give none (" + ref.why + "): " + text);
            RC_ASSERT(!shown.empty());
            RC_ASSERT(shown.back().title == " Ausführung nicht möglich ");
            // the refusal the data call for (one at the edge of the Single range: its result)
            const std::string says = ref.verdict == Reference::Either ? "kein darstellbares Resultat" : ref.box;
            if (shown.back().text.find(says) == std::string::npos)
                RC_FAIL("refused with \"" + shown.back().text + "\" where the data call for \"" + says + "\" (" + ref.why + ")");
            return;
        }
        if (!shown.empty()) RC_FAIL(shown.back().title + ": " + shown.back().text);
        RC_ASSERT(!refused);
        RC_ASSERT(text.rfind("Resultat:", 0) == 0u);
        RC_ASSERT(namedLeftOut(text) == ref.leftOut);
        for (const Reference::Shown& s : ref.shown) {
            const double value = shownNumber(text, s.label);
            if (!(std::fabs(value - s.value) <= ref.tolerance(s, value)))
                RC_FAIL(s.label + QString::number(value, 'g', 9).toStdString() + " shown, " +
                        QString::number(s.value, 'g', 12).toStdString() + " +- " +
                        QString::number(ref.tolerance(s, value), 'g', 3).toStdString() + " from the data: " + text);
        }
        closeChart();
    });
}

// The charts of the evaluations, whatever the magnitude of the values and
// however many decades they span, open at the range computed from their points
// where it holds every point placed, else at one that holds them all; no box
// warns of points outside, and one warns of the curve only where no sample of
// the line lies strictly inside the y range (points far from x = 0 on a short
// span: the line crosses the range between two samples).
TEST_F(EvaluationLineProperty, EveryChartHoldsItsPointsAtAnyMagnitude) {
    testing_support::checkProperty(50, [this] {
        const Reference ref = evaluateDrawn({12, 1}).ref;
        RC_PRE(ref.verdict == Reference::Line);
        auto shown = boxes(ref);
        RC_ASSERT(chartWindow() != nullptr);
        if (!shown.empty() && shown.back().text.rfind("Kurve außerhalb des aktuellen Koordinatenfensters", 0) == 0) {
            const plat::Chart2D& ch = *chartWindow()->Chart2D1;
            const float y0 = float(ch.axisMin(plat::ChartAxis::Y)), y1 = float(ch.axisMax(plat::ChartAxis::Y));
            for (int i = 1; i <= ch.pointCount(frmVGraph2D::kCurveGroup, 1); ++i) {
                const float y = float(ch.y(frmVGraph2D::kCurveGroup, 1, i));
                if (y0 < y && y < y1) RC_FAIL("the curve warned of, its sample " + std::to_string(i) + " inside");
            }
            RC_TAG("no sample inside");
            shown.pop_back();
        }
        if (!shown.empty()) RC_FAIL(shown.back().title + ": " + shown.back().text);
        int points = 0;
        const std::string fault = openRangeFault(*chartWindow(), ws, &points);
        if (!fault.empty()) RC_FAIL(fault);
        RC_ASSERT(points == ref.used);
        closeChart();
    });
}

// Ordinary data of every evaluation, exact or with 1 % scatter: the chart
// opens at the range the axis-range computation gives the points, which holds
// them all; the line runs to the frame and is clipped there.
TEST_F(EvaluationLineProperty, OrdinaryDataOpenAtTheRangeOfTheirPoints) {
    testing_support::checkProperty(60, [this] {
        closeChart();
        const Evaluation& e = kEvaluations[static_cast<std::size_t>(*testing_support::anyOf(0, int(std::size(kEvaluations))))];
        const bool noisy = *rc::gen::arbitrary<bool>();
        RC_TAG(e.item, noisy ? "scattered" : "exact");
        const testing_support::EvalData d = testing_support::drawOrdinaryEvalData(e.kind, noisy);
        std::vector<Row> rows;
        for (const vel::MessPunkt& p : d.points) rows.push_back({p.t, p.c[1], p.c[2], p.k, p.T, p.lambda, rows.empty() ? d.lambdaInf : 0});
        load(dataFile(rows));
        evaluate(e);
        const Reference ref = referenceOf(ws, e);
        RC_ASSERT(ref.verdict == Reference::Line);
        if (!boxes(ref).empty()) RC_FAIL(boxes(ref).back().title + ": " + boxes(ref).back().text);
        RC_ASSERT(chartWindow() != nullptr);
        int points = 0;
        bool computedHolds = false;
        const std::string fault = openRangeFault(*chartWindow(), ws, &points, &computedHolds);
        if (!fault.empty()) RC_FAIL(fault);
        RC_ASSERT(computedHolds);
        RC_ASSERT(points == ref.used);
        closeChart();
    });
}

// The example of a first-order evaluation of two points whose line, sampled a
// step beyond the x range, ends below the range of the points: the chart
// opens at that range (ln c(A) of the points a twentieth of their span wider,
// t up to 6.3).
TEST_F(EvaluationMenuTest, TheLineOfTwoPointsLeavesTheRangeOfThePoints) {
    load(dataFile({{0, 0.8}, {6, 0.03982965}}));
    const std::string text = evaluate(evaluationOf("mnuctAusw(1)"));
    ASSERT_NE(chartWindow(), nullptr) << text;
    const plat::Chart2D& ch = *chartWindow()->Chart2D1;
    // ln c(A) of the points, a twentieth of their span wider, as the range boxes show it
    const float y0 = float(std::log(0.8)), y1 = float(std::log(0.03982965)), d = (y0 - y1) / 20;
    EXPECT_EQ(num::singleText(y1 - d), "-3.373144");
    EXPECT_EQ(num::singleText(y0 + d), "-.07314354");
    EXPECT_EQ(float(ch.axisMin(plat::ChartAxis::X)), 0.0f);
    EXPECT_EQ(float(ch.axisMax(plat::ChartAxis::X)), 6.3f);
    EXPECT_EQ(float(ch.axisMin(plat::ChartAxis::Y)), -3.373144f);
    EXPECT_EQ(float(ch.axisMax(plat::ChartAxis::Y)), -0.07314354f);
    EXPECT_EQ(openRangeFault(*chartWindow(), ws), "");
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
}

// A line that runs beyond the range (an outlier tilting it over the top at
// the left, or below the bottom towards its last sample a step past the x
// range) is clipped at the frame: the picture outside the plot is the same
// with and without the line, drawn with a wide pen.
TEST_F(EvaluationMenuTest, TheFrameClipsTheLine) {
    const std::vector<std::vector<Row>> cases = {
        {{0, 1}, {10, 0.904837}, {20, 0.818731}, {30, 0.740818}, {40, 0.049787}},
        {{0, 1}, {10, 0.05502322}, {20, 0.06081006}, {30, 0.06720551}, {40, 0.04978707}},
    };
    for (const std::vector<Row>& rows : cases) {
        SCOPED_TRACE(rows[1].cA);
        load(dataFile(rows));
        evaluate(evaluationOf("mnuctAusw(1)"));
        ASSERT_NE(chartWindow(), nullptr);
        chartWindow()->parentWidget()->resize(900, 650);
        QApplication::processEvents();
        plat::Chart2D& ch = *chartWindow()->Chart2D1;
        // the line leaves the range
        const QRectF range(QPointF(ch.axisMin(plat::ChartAxis::X), ch.axisMin(plat::ChartAxis::Y)),
                           QPointF(ch.axisMax(plat::ChartAxis::X), ch.axisMax(plat::ChartAxis::Y)));
        int outside = 0;
        for (int i = 1; i <= ch.pointCount(frmVGraph2D::kCurveGroup, 1); ++i)
            outside += !range.contains(ch.x(frmVGraph2D::kCurveGroup, 1, i), ch.y(frmVGraph2D::kCurveGroup, 1, i));
        EXPECT_GT(outside, 0);
        plat::SeriesStyle wide = ch.style(frmVGraph2D::kCurveGroup, 1);
        wide.lineWidth = 5;  // a wide pen would reach furthest past the frame
        ch.setStyle(frmVGraph2D::kCurveGroup, 1, wide);
        ch.replotNow();
        const QImage with = ch.grab().toImage();
        if (const char* dir = std::getenv("VELORAN_GRAB_DIR"))
            chartWindow()->parentWidget()->grab().save(QDir(dir).filePath(QString("clipped_line_%1.png").arg(&rows - cases.data())));
        ch.setDisplay(frmVGraph2D::kCurveGroup, 1, plat::SeriesDisplay::Hidden);
        ch.replotNow();
        const QImage without = ch.grab().toImage();
        ASSERT_EQ(with.size(), without.size());
        const qreal dpr = with.devicePixelRatio();
        const QRect plot = ch.plotRect(), legend = ch.legendRect();
        int differ = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const QPoint at(int(x / dpr), int(y / dpr));
                if (plot.contains(at) || legend.contains(at)) continue;
                differ += with.pixel(x, y) != without.pixel(x, y);
            }
        EXPECT_EQ(differ, 0) << "pixels drawn outside the plot " << plot.x() << "," << plot.y() << " " << plot.width() << "x"
                             << plot.height();
        closeChart();
    }
}

// Charts of very small and very large values: k-T data with k far below 1E-8, c(A) near
// 1E-30 and their like for every evaluation open at a range that holds them.
TEST_F(EvaluationMenuTest, ChartsOfVerySmallAndVeryLargeValuesHoldTheirPoints) {
    const auto kT = [](std::vector<double> ks, double dT = 10) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < ks.size(); ++i) rows.push_back({0, 0, 0, ks[i], 300 + dT * double(i)});
        return rows;
    };
    const auto scaled = [](std::vector<Row> rows, double cA, double cS, double lambda, double r) {
        for (Row& row : rows) row.cA *= cA, row.cB *= cS, row.lambda *= lambda, row.lambdaInf *= lambda, row.t *= r;
        return rows;
    };
    struct Case {
        const char* item;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"mnukT(1)", kT({6.7e-27, 1.2e-25, 1.8e-24, 3.7e-22})},
        {"mnukT(2)", kT({6.7e-27, 1.2e-25, 1.8e-24, 3.7e-22})},
        {"mnukT(1)", kT({1e+20, 2e+20, 4e+20, 8e+20})},
        {"mnukT(1)", kT({1e-30, 1e-20, 1e-10, 1}, 600)},  // over thirty decades
        {"mnuctAusw(1)", scaled(firstOrderRows(), 1e-30, 1, 1, 1)},
        {"mnuctAusw(1)", scaled(firstOrderRows(), 1e+30, 1, 1, 1)},
        {"mnuctAusw(2)", scaled(firstOrderRows(), 1e-7, 1, 1, 1)},
        {"mnuctAusw(3)", scaled(firstOrderRows(), 1e-7, 1e-7, 1, 1)},
        {"mnuLambdaAusw(1)", scaled(firstOrderRows(), 1, 1, 1e-5, 1)},
        {"mnuLambdaAusw(2)", scaled(firstOrderRows(), 1e-7, 1, 1e+20, 1)},
        {"mnuSubMichMent(0)", scaled(enzymeRows(), 1, 1e-20, 1, 1e-25)},
        {"mnuSubMichMent(1)", scaled(enzymeRows(), 1, 1e+20, 1, 1e+15)},
        {"mnuSubMichMent(2)", scaled(enzymeRows(), 1, 1e-25, 1, 1e-25)},
        // one k-T pair near 0 K far out on the 1/T axis (1/T = 3.3E38)
        {"mnukT(2)", {{0, 0, 0, 1e-37, 250}, {0, 0, 0, 1.2e-37, 275}, {0, 0, 0, 1e280, 3e-39}, {0, 0, 0, 1.4e-37, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + (" " + std::to_string(c.rows.front().k) + " " + std::to_string(c.rows.front().cA)));
        load(dataFile(c.rows));
        evaluate(evaluationOf(c.item));
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().title << ": " << msgs.last().text;
        ASSERT_NE(chartWindow(), nullptr);
        int points = 0;
        EXPECT_EQ(openRangeFault(*chartWindow(), ws, &points), "");
        EXPECT_EQ(points, int(c.rows.size()));
        closeChart();
    }
}

// A line whose result a Single cannot hold (A = e^a beyond 3.4E38 or below the
// smallest Single, KM and r(P)max of an intercept or slope near 0, a k of a
// slope over a tiny time span): the evaluation is refused with what could not
// be computed, instead of a critical error; no chart, no result, no k left
// behind, and the next evaluation runs.
TEST_F(EvaluationMenuTest, AResultBeyondASingleIsRefusedNamingIt) {
    const auto kT = [](std::vector<double> Ts, std::vector<double> ks) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < ks.size(); ++i) rows.push_back({0, 0, 0, ks[i], Ts[i]});
        return rows;
    };
    const auto arrhenius = [&](double A, double EA) {
        std::vector<double> Ts, ks;
        for (int i = 0; i <= 4; ++i) Ts.push_back(300 + 10.0 * i), ks.push_back(A * std::exp(-EA / (8.3145 * Ts.back())));
        return kT(Ts, ks);
    };
    const auto enzyme = [](std::vector<double> cS, std::vector<double> r) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < cS.size(); ++i) rows.push_back({r[i], 0, cS[i]});
        return rows;
    };
    // c(A) falling by many decades within 2E-38 s
    const auto fast = [](std::vector<double> cA, std::vector<double> cB = {}) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < cA.size(); ++i) rows.push_back({1e-38 * double(i), cA[i], cB.empty() ? 0 : cB[i]});
        return rows;
    };
    // lambda rising towards lambda(inf) = 3 from lambda(0) = 1 within 2E-38 s
    const auto fastLambda = [](std::vector<double> lambda) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lambda.size(); ++i)
            rows.push_back({1e-38 * double(i), i == 0 ? 0.5 : 0, 0, 0, 0, lambda[i], i == 0 ? 3.0 : 0.0});
        return rows;
    };
    struct Case {
        const char* item;
        std::vector<Row> rows;
        const char* named;  // what the refusal names as not computable
    };
    const std::vector<Case> cases = {
        {"mnukT(1)", arrhenius(1e45, 250000), "den präexponentiellen Faktor A"},
        {"mnukT(1)", arrhenius(1e-50, -250000), "den präexponentiellen Faktor A"},
        {"mnukT(1)", kT({3e37, 3.00001e37, 3.00002e37}, {1, 2, 4}), "EA"},
        {"mnukT(2)", kT({3e37, 3.00001e37, 3.00002e37}, {1, 2, 4}), "h#"},
        {"mnuctAusw(1)", fast({1, 1e-20, 1e-40}), "k"},
        {"mnuctAusw(2)", fast({1, 1e-37, 5e-38}), "k"},
        {"mnuctAusw(3)", fast({1, 1e-20, 1e-40}, {2, 2, 2}), "k"},
        // the command's c(A,0) <> c(B,0) from the first point at t < 1E-8, the line's from the last: c(A) = c(B)
        {"mnuctAusw(3)", {{0, 1, 2}, {1e-9, 1, 1}, {10, 0.5, 1.5}, {20, 0.25, 1.25}}, "k"},
        {"mnuLambdaAusw(1)", fastLambda({1, 3 - 2 * std::exp(-10.0), 3 - 2 * std::exp(-20.0)}), "k"},
        {"mnuLambdaAusw(2)", fastLambda({1, 3 - 4e-3, 3 - 2e-3}), "k"},
        // r(P) proportional to c(S): the intercept of Lineweaver-Burk, the slope of Hanes-Woolf 0
        {"mnuSubMichMent(0)", enzyme({1e30, 2e30, 4e30}, {0.5e30, 1e30, 2e30}), "r(P)max"},
        {"mnuSubMichMent(1)", enzyme({0.2, 0.4, 0.8}, {0.1, 0.2, 0.4}), "r(P)max"},
        {"mnuSubMichMent(2)", enzyme({2e37, 3e38 / 0.500001}, {1e37, 3e38}), "KM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ": " + c.named);
        load(dataFile(c.rows));
        ws.kConst[1] = 0.125;  // the k before: not replaced by a refused evaluation
        const std::string text = evaluate(evaluationOf(c.item));
        EXPECT_EQ(chartWindow(), nullptr) << text;
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ") << msgs.last().text;
        const std::string& box = msgs.last().text;
        EXPECT_EQ(box.find("kritischer Fehler"), std::string::npos) << box;
        EXPECT_NE(box.find("für " + std::string(c.named) + " liegt außerhalb des Zahlenbereichs"), std::string::npos) << box;
        EXPECT_EQ(box.find("inf\""), std::string::npos) << box;  // no number shown as inf or nan
        EXPECT_EQ(box.find("nan\""), std::string::npos) << box;
        EXPECT_EQ(ws.kConst[1], 0.125);
        closeChart();
    }
    // the window stays usable: the next evaluation draws its line
    load(dataFile(firstOrderRows()));
    EXPECT_EQ(evaluate(evaluationOf("mnuctAusw(1)")).rfind("Resultat:", 0), 0u);
    EXPECT_TRUE(msgs.shown.empty());
}

// Data with two usable points reach the line whatever else they hold: the
// menu's own counts do not refuse them first (a negative lambda that brings
// the sum of the lambdas to 0 or below; excluded rows of other data, which
// hold no c-t or r(P)-c(S) pair).
TEST_F(EvaluationMenuTest, DataWithTwoUsablePointsReachTheLine) {
    const auto withExcludedKT = [](std::vector<Row> rows, int count) {
        for (int i = 0; i < count; ++i) rows.push_back({0, 0, 0, 1e-3 * (i + 1), 300.0 + 10 * i, 0, 0, -1});
        return rows;
    };
    struct Case {
        const char* item;
        std::vector<Row> rows;
        std::vector<int> leftOut;
    };
    const std::vector<Case> cases = {
        {"mnuLambdaAusw(1)", with(firstOrderRows(), 6, [](Row& r) { r.lambda = -50; }), {6}},
        {"mnuLambdaAusw(2)", with(firstOrderRows(), 3, [](Row& r) { r.lambda = -50; }), {3}},
        {"mnuctAusw(1)", withExcludedKT(firstOrderRows(), 5), {}},
        {"mnuctAusw(2)", withExcludedKT(firstOrderRows(), 5), {}},
        {"mnuSubMichMent(1)", withExcludedKT(enzymeRows(), 4), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        expectItsLine(c.item, c.rows, c.leftOut);
        closeChart();
    }
}

// Points near the end of the Single range with a result it holds: their sums
// of squares overflow a Single, their line does not; the result is shown and
// the chart holds the points and the line. A line that leaves the Single
// range inside the chart's x range (later points beyond a Single, left out,
// still span the axis) ends where it leaves the range the boxes show.
TEST_F(EvaluationMenuTest, PointsNearTheEndOfTheSingleRangeGiveTheirLine) {
    // lambda(inf) = 2E-8, lambda(0) = 4E-9, c(A,0) = 1E-37: (lambda(inf) - lambda(0))/(lambda(inf) - lambda)/c(A,0)
    // rises from 1E37 through 3.2E38 at t = 10 s past the Single range at 20 s and later
    const auto lambdaRows = [](double c0, std::vector<double> rise) {
        std::vector<Row> rows{{0, c0, 0, 0, 0, 4e-9, 2e-8}};
        for (std::size_t i = 0; i < rise.size(); ++i) rows.push_back({10.0 * double(i + 1), 0, 0, 0, 0, 2e-8 - 1.6e-8 / rise[i]});
        return rows;
    };
    struct Case {
        const char* item;
        std::vector<Row> rows;
        std::vector<int> leftOut = {};
    };
    const std::vector<Case> cases = {
        // 1/c(A) from 1 to 3E38 within 2 s: k = 7.5E+37
        {"mnuctAusw(2)", {{0, 1}, {1, 1 / 1.5e38}, {2, 1 / 3e38}}},
        // c(S)/r(P) = (KM + c(S))/r(P)max rising to 3E38: KM = 1E+08, r(P)max = 1E-30
        {"mnuSubMichMent(1)", {{1e-30 / 3, 0, 0.5e8}, {1e-30 / 2, 0, 1e8}, {1e-30 * 2 / 3, 0, 2e8}}},
        {"mnuLambdaAusw(2)", lambdaRows(1e-37, {31.7, 62.4, 93, 124, 154, 185}), {3, 4, 5, 6, 7}},
        // as the first, then beyond a Single up to 10 s
        {"mnuctAusw(2)", {{0, 1}, {1, 1 / 1.5e38}, {2, 1 / 3e38}, {5, 1e-46}, {10, 1e-46}}, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        load(dataFile(c.rows));
        const std::string text = evaluate(evaluationOf(c.item));
        if (!msgs.shown.empty() || !chartWindow()) {
            ADD_FAILURE() << (msgs.shown.empty() ? "no chart" : msgs.last().title + ": " + msgs.last().text);
            closeChart();
            continue;
        }
        EXPECT_EQ(text.rfind("Resultat:", 0), 0u) << text;
        EXPECT_EQ(namedLeftOut(text), c.leftOut) << text;
        int points = 0;
        EXPECT_EQ(openRangeFault(*chartWindow(), ws, &points), "");
        EXPECT_EQ(points, int(c.rows.size() - c.leftOut.size()));
        closeChart();
    }
}
