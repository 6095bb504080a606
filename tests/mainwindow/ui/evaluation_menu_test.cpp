// The menu "Versuchsauswertung / Fitting" of the running main window: its
// items reach the evaluation commands and the chart shows the result.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/core_services.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/qt_help.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

struct NoComment : vel::CommentInput {
    void askProjectComment(vel::Workspace&) override {}
};
struct NoHelp : plat::Help {
    void showTopic(int) override {}
    void closeAll() override {}
};
struct NoCursor : plat::CursorControl {
    int current() const override { return 0; }
    void set(int) override {}
};

class EvaluationMenuTest : public ::testing::Test {
protected:
    EvaluationMenuTest() : hourglass(cursor) {}
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 900);
        main->show();
        chart.mdi = main->mdiArea();
        InstallEvaluationCommands(*main, chart);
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
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    plat::WindowRegistry registry;
    plat::RegistryForms forms{registry};
    testing_support::ScriptedFileDialogs dialogs;
    testing_support::ScriptedFileOpen openDialog;
    NoComment comment;
    vel::CoreSharedServices services{ws, msgs, forms, dialogs, openDialog, comment};
    NoCursor cursor;
    vel::Hourglass hourglass;
    NoHelp help;
    plat::QtProgramStarter starter;
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};
    ChartContext chart{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}};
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
