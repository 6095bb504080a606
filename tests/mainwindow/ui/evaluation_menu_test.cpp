// The menu "Versuchsauswertung / Fitting" of the running main window: its
// items reach the evaluation commands and the chart shows the result.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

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
    EXPECT_EQ(w->statusText(), "Resultat:   k = 0.05030995  1/s    Bestimmtheitsmaß des Geradenausgleichs R^2 = 0.99984");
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
