// The drawing pipeline end to end: simulated curves into free slots, the
// 24-curve limit, the outside warning, and a first-order evaluation from a data
// file through the menu command to the chart.
#include "chart/ui/frm_vgraph2d.h"
#include "chart/ui/grafik.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "engine/exp_c0.h"
#include "engine/time_course.h"
#include "mainwindow/evaluation_commands.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "chart/catalogue.h"
#include "platform/twips.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "shared/workspace.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/system_decimal.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using testing_support::sysDecQ;

// Drives the chart window from curve drawing and from a loaded data file, checking workspace
// counters, chart series and messages against each other. The tests share the fixture's workspace,
// context and recorded messages, so a test with several stages clears the messages between them.
// Curves are read from chart group 1 and measured points from group 2, both counted from 1. In the
// file test the data must be loaded and analysed before the menu handlers can evaluate them, and
// the chart window is looked up only afterwards.
class DrawPipelineTest : public testing_support::ChartWindowFixture {
protected:
    frmVGraph2D* drawModel4() { return drawModel(4, 0.1, 60, 1.1f); }
};

} // namespace

TEST_F(DrawPipelineTest, Model4DrawsThreeLabelledCurves) {
    frmVGraph2D* w = drawModel4();
    ASSERT_NE(w, nullptr);
    plat::Chart2D& ch = *w->Chart2D1;
    EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    // Drawing moves the three curves from the pending count to the drawn count, so the one rises
    // to 3 as the other falls to 0.
    EXPECT_EQ(ws.AnzKurven, 3);
    EXPECT_EQ(ws.KurvenZuZeichnen, 0);
    const char* labels[] = {"c(A) ", "c(B) ", "c(P) "};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ch.pointCount(1, i), 201);
        EXPECT_EQ(ch.label(i).text, labels[i - 1]);
        EXPECT_TRUE(ch.label(i).shown);
        EXPECT_EQ(ch.seriesLabel(1, i), QString("K.%1  %2").arg(i).arg(labels[i - 1]));
        // 0 marks a slot as taken; slots fill from 1, so the slot number is also the K number in
        // the label.
        EXPECT_EQ(ws.KurveFrei[i], 0);
    }
    EXPECT_EQ(w->statusPanel(1), "   K.3 ");
    EXPECT_EQ(ws.KurvenText1[3], "   K.3 ");
    EXPECT_TRUE(w->mnuSubKurve->isEnabled());
}

TEST_F(DrawPipelineTest, TheTwentyFifthCurveIsRefusedAndOutsideCurvesWarn) {
    frmVGraph2D* w = drawModel4();
    for (int press = 0; press < 8; ++press) {  // 3 + 21 curves fill the chart, the 8th press is refused
        // A successful draw uses up the pending count, so it is set anew before each press: 3 + 7
        // * 3 = 24, and an eighth press would need 27 slots.
        ws.KurvenZuZeichnen = 3;
        w->cmdDraw->click();
    }
    EXPECT_EQ(ws.AnzKurven, 24);
    ASSERT_FALSE(msg.shown.empty());
    EXPECT_EQ(msg.last().text, "Maximal 24 Kurven möglich\r\nLöschen Sie vorhandene Kurven");
    EXPECT_EQ(msg.last().title, "WARNUNG");
    EXPECT_EQ(ws.KurvenZuZeichnen, 3) << "a press at the limit keeps its count";
    // A curve above the y range, in a fresh chart.
    w->parentWidget()->close();
    QApplication::processEvents();
    // Drops the limit warning, so that the count below covers only what the next drawing reports.
    msg.shown.clear();
    ws.Bereiche.KonzMax = 1.1f;
    // The arrays still hold the simulated concentrations; adding 5 lifts them well above the upper
    // limit of 1.1.
    for (double& c : ws.cSimA) c += 5;
    for (double& c : ws.cSimB) c += 5;
    for (double& c : ws.cSimP) c += 5;
    GrafZentrale(ctx, 4);
    // Three curves lie outside, yet one message is expected for the whole drawing.
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.last().text, "Kurve außerhalb des aktuellen Koordinatenfensters\r\n\r\nVergrößern Sie den Koordinatenbereich.");
}

TEST_F(DrawPipelineTest, FirstOrderEvaluationFromADataFile) {
    // A data file written and read back as a user would load it.
    testing_support::TempDir dir;
    const std::string path = dir.file("erste.ve3");
    {
        vel::Workspace src;
        // Entry 0 is a placeholder: the measured points start at index 1, so the vector ends with
        // 7 entries for 6 points.
        src.ExpData.resize(1);
        // The first five values fall off exponentially; the sixth, 0.90 at t = 25, is far off that
        // course and is excluded by the flag -1.
        const double t[] = {0, 5, 10, 20, 30, 25}, c[] = {1.00, 0.78, 0.60, 0.37, 0.22, 0.90};
        for (int i = 0; i < 6; ++i) {
            vel::MessPunkt p;
            p.t = t[i], p.c[1] = c[i], p.exclude = i == 5 ? int16_t(-1) : int16_t(0);
            src.ExpData.push_back(p);
        }
        src.AnzMesspunkte = 6;
        ASSERT_TRUE(vel::WriteDataFile(src, path, msg));
    }
    // Loads into the fixture's workspace, not the one that wrote the file, so the evaluation sees
    // only what the file carried over.
    ASSERT_TRUE(vel::LoadExpFile(ws, path, false, msg));
    vel::AnalyseExpData(ws, nullptr);
    vel::SetC0FromExpData(ws);

    QtEvaluationWindows win(ctx);
    // The handlers run in the order of a user's clicks: menu, submenu, then entry 1, the
    // first-order evaluation.
    vel::mnuAuswertung_Click(ws, msg, win);
    vel::mnuExpctAuswertung_Click(ws);
    ASSERT_TRUE(vel::mnuctAusw_Click(ws, msg, win, 1));
    QApplication::processEvents();
    EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
    frmVGraph2D* w = chart();
    ASSERT_NE(w, nullptr);
    plat::Chart2D& ch = *w->Chart2D1;
    EXPECT_EQ(ch.header().text, "Versuchsdaten-Auswertung nach 1. Ordnung: A => P");
    // The end points alone give ln(1.00 / 0.22) / 30 = 0.0505, close to the k fitted through the
    // five counted points.
    EXPECT_EQ(w->statusText(), sysDecQ("Resultat:   k = 0.05030995  1/s    Bestimmtheitsmaß des Geradenausgleichs R^2 = 0.99984"));
    EXPECT_GE(ch.pointCount(1, 1), 121);  // the fitted line
    EXPECT_EQ(ch.pointCount(2, 1), 6);    // set 1: transformed points, the excluded one a hole
    // The first concentration is 1.00, so ln c and ln(c/c0) agree here, at about -0.2485.
    EXPECT_NEAR(ch.y(2, 1, 2), std::log(0.78), 1e-6);
    EXPECT_EQ(ch.y(2, 1, 6), plat::kChartHole);
    EXPECT_TRUE(ch.legendEntries().contains("P.1  Fu(c)"));

    // Re-adding the points after excluding one: the stale point goes.
    ws.ExpData[2].exclude = -1;
    // Setting the flag changes only the workspace; the menu action carries the points into the
    // chart again.
    w->mnuExpPunkte->trigger();
    EXPECT_EQ(ch.y(2, 1, 2), plat::kChartHole);

    // The resize events and the replot come before the grab, so that the picture shows the chart
    // at its new size.
    w->parentWidget()->resize(900, 650);
    QApplication::processEvents();
    ch.replotNow();
    const QString png = QString::fromStdString(dir.file("erste_ordnung.png"));
    EXPECT_TRUE(w->parentWidget()->grab().save(png));
    if (const char* keep = std::getenv("VELORAN_KEEP_PNG")) w->parentWidget()->grab().save(keep);
}
