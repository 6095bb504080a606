// The menu "Versuchsauswertung / Fitting" of the running main window: its
// items reach the evaluation commands and the chart shows the result.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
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
