// The menu "Versuchsauswertung / Fitting" of the running main window: its
// items reach the evaluation commands and the chart shows the result.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"
#include "platform/numtext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::sysDecQ;

class EvaluationMenuTest : public ::testing::Test, protected testing_support::RealApp {
protected:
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

struct BadPoint {
    int model;  // the model whose menus offer the item
    const char* item;
    std::vector<Row> rows;
    int point;          // the number of the point the evaluation cannot use
    const char* reason; // what its transform needs
};

std::vector<Row> with(std::vector<Row> rows, int point, const std::function<void(Row&)>& change) {
    change(rows[std::size_t(point - 1)]);
    return rows;
}

} // namespace

// Every straight-line evaluation over data with an active point whose
// transform is undefined: no line and no result as if the point were absent,
// but the point named with what its transform needs.
TEST_F(EvaluationMenuTest, APointTheLineCannotUseIsNamedAndNoResultIsShown) {
    const std::vector<BadPoint> cases = {
        {2, "mnuctAusw(1)", with(firstOrderRows(), 4, [](Row& r) { r.cA = 0; }), 4, "ln c(A) ist nur für c(A) > 0 definiert"},
        {2, "mnuctAusw(1)", with(firstOrderRows(), 6, [](Row& r) { r.cA = -0.01; }), 6, "ln c(A) ist nur für c(A) > 0 definiert"},
        {3, "mnuctAusw(2)", with(firstOrderRows(), 3, [](Row& r) { r.cA = -0.2; }), 3, "1/c(A) ist nur für c(A) > 0 definiert"},
        {4, "mnuctAusw(3)", with(firstOrderRows(), 5, [](Row& r) { r.cB = 0; }), 5,
         "ln(c(A)/c(B)) ist nur für c(A) > 0 und c(B) > 0 definiert"},
        {2, "mnuLambdaAusw(1)", with(firstOrderRows(), 5, [](Row& r) { r.lambda = 3.5; }), 5,
         "ln((lambda(inf) - lambda)/(lambda(inf) - lambda(0))) ist nur für einen Quotienten größer als 0 definiert"},
        {3, "mnuLambdaAusw(2)", with(firstOrderRows(), 4, [](Row& r) { r.lambda = 3; }), 4,
         "1/(lambda(inf) - lambda) ist für lambda = lambda(inf) nicht definiert"},
        {2, "mnukT(1)", with(arrheniusRows(), 3, [](Row& r) { r.k = 0; }), 3, "ln k ist nur für k > 0 definiert"},
        {2, "mnukT(2)", with(arrheniusRows(), 2, [](Row& r) { r.k = -1e-3; }), 2, "ln(k/T) ist nur für k > 0 definiert"},
        {2, "mnukT(1)", with(arrheniusRows(), 6, [](Row& r) { r.T = -5; }), 6, "1/T ist nur für T > 0 definiert"},
        {10, "mnuSubMichMent(0)", with(enzymeRows(), 2, [](Row& r) { r.t = 0; }), 2, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
        {10, "mnuSubMichMent(1)", with(enzymeRows(), 4, [](Row& r) { r.t = -0.1; }), 4, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
        {10, "mnuSubMichMent(2)", with(enzymeRows(), 5, [](Row& r) { r.cB = -1; }), 5, "die Auftragung braucht c(S) > 0 und r(P) > 0"},
    };
    for (const BadPoint& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ", point " + std::to_string(c.point));
        load(dataFile(c.rows));
        // the model as its choice leaves it: its evaluation items enabled
        ws.ModelNr = static_cast<int16_t>(c.model);
        ws.EnzymRS = c.model == 10 ? vel::kTrue : 0;
        main->setEvalMenus(vel::EvalMenusOf(c.model));
        msgs.shown.clear();
        msgs.answers.push_back(plat::AnsNo);
        QAction* item = main->item(c.item);
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(item)) emit m->aboutToShow();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QApplication::processEvents();
        EXPECT_EQ(chartWindow(), nullptr) << "no line, no result";
        ASSERT_EQ(msgs.shown.size(), 1u);
        const std::string& text = msgs.last().text;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_NE(text.find("Punkt " + std::to_string(c.point) + ": "), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("Punkt ", text.find("Punkt ") + 1), std::string::npos) << "only the point that cannot be used: " << text;
        EXPECT_NE(text.find("jetzt zum Dateneditor?"), std::string::npos) << text;

        // Deactivated, the point no longer stands in the way.
        ws.ExpData[std::size_t(c.point)].exclude = -1;
        vel::AnalyseExpData(ws, nullptr);
        msgs.shown.clear();
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(item)) emit m->aboutToShow();
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NE(chartWindow(), nullptr);
        EXPECT_EQ(chartWindow()->statusText().left(9), "Resultat:");
        chartWindow()->cmdEscGraph_Click();
        QApplication::processEvents();
    }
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
        chartWindow()->cmdEscGraph_Click();
        QApplication::processEvents();
    }
}
