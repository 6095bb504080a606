// Measured points on the reactor and residence-time charts: after a fit has
// left its points and their range behind, a chart whose x axis is not the
// time of those measurements shows neither, and says nothing about them.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/frm_verweilzeit.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "reactors/ui/sim_windows.h"
#include "evaluation/ui/evaluation_windows.h"
#include "support/read_number.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

class MeasuredPointsChartTest : public testing_support::ReactorWindowFixture {
protected:
    void SetUp() override {
        ReactorWindowFixture::SetUp();
        InstallResidenceWindows(*main, sim);
        InstallTracerWindow(*main, sim);
        InstallEvaluationCommands(*main, chartCtx);
        InstallEvaluationWindows(*main, sim);
        InstallFittingCommands(*main, chartCtx);
    }

    /** First-order c-t data up to 190 s, and the k fit opened on them. */
    void fitOpened() {
        measuredData();
        ws.ModelNr = 2;
        trigger("mnuctFitting");
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NE(chart(), nullptr);
        ASSERT_GT(chart()->Chart2D1->pointCount(frmVGraph2D::kPointGroup, 1), 0) << "the fit shows its points";
    }
    void measuredData() {
        vel::redim(ws.ExpData, 20);
        ws.AnzMesspunkte = 20;
        for (int i = 1; i <= 20; ++i) {
            ws.ExpData[std::size_t(i)].t = 10.0 * (i - 1);
            ws.ExpData[std::size_t(i)].c[1] = std::exp(-0.02 * 10.0 * (i - 1));
        }
        services.AnalyseExpData();
        services.SetC0FromExpData();
    }
    void trigger(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    template <class W> W* form() const { return registry.formAs<W>(W::kName); }
    frmVGraph2D* chart() const { return form<frmVGraph2D>(); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    /** The stirred tank's diagram over the residence time up to 20 s. */
    void drawStirredTank() {
        trigger("mnuKontRK");
        auto* w = form<frmRKconti>();
        enter(w->inp(0), "1");
        enter(w->inp(10), "0.1");
        enter(w->inp(16), "10");
        w->cmdCalc->click();
        button(w, "cmdDiagram")->click();
    }
    /** Another window active, then the chart again, as a user's clicks do. */
    void activateChartAgain() {
        auto* sub = qobject_cast<QMdiSubWindow*>(chart()->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->modelWindow()->parentWidget()));
        sub->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    int measuredPointsShown() const {
        int n = 0;
        for (int set = 1; set <= 5; ++set) n += chart()->Chart2D1->pointCount(frmVGraph2D::kPointGroup, set);
        return n;
    }

};

TEST_F(MeasuredPointsChartTest, OnlyChartsOverTheMeasuringTimeShowTheMeasuredPoints) {
    fitOpened();
    struct Case {
        const char* what;
        std::function<void()> draw;
        double xmax;          // the x range the chart's own curves ask for
        bool pointsBelong;    // x axis is the time of the measurements
    };
    const std::vector<Case> cases = {
        {"tube profile over the length", [&] {
             trigger("mnuRohrR");
             auto* w = form<frmRohrreaktor>();
             w->optInpSelect[0]->click();
             enter(w->inp(0), "1");
             enter(w->inp(10), "0.1");
             enter(w->inp(14), "10");
             enter(w->inp(16), "1");
             w->cmdCalcRohr->click();
             button(w, "cmdDiagram")->click();
         }, 10, false},
        {"stirred tank over the residence time", [&] { drawStirredTank(); }, 20, false},
        {"cascade over the stages", [&] {
             trigger("mnuKaskade");
             auto* w = form<frmKaskade>();
             w->optCalcKask[2]->click();
             enter(w->inp(0), "1");
             enter(w->inp(14), "0.1");
             enter(w->inp(15), "0.05");
             enter(w->txtNKask, "4");
             for (int i = 0; i < 20 && w->sequenceRunning(); ++i) w->sequenceStep();
             w->cmdStart->click();
             for (int i = 0; i < 20 && w->sequenceRunning(); ++i) w->sequenceStep();
             button(w, "cmdDiagram")->click();
         }, 4, false},
        {"residence-time density", [&] {
             main->showForm(frmVerweilCalc::kName);
             form<frmVerweilCalc>()->cmdDiaE_RK->click();
         }, 40, false},
        {"tracer at the outlet", [&] {
             trigger("mnuVerweilzeitVisual");
             auto* w = form<frmVerweilzeit>();
             w->cmdIndikatorfarbe->click();
             w->cmdStartFlow->click();
             while (w->flowing()) w->flowStep();
             w->cmdDiagram->click();
         }, 100, false},
        {"batch over the time", [&] {
             trigger("mnuBatchR");
             auto* w = form<frmBatch>();
             w->optInpSelect[0]->click();
             enter(w->inp(0), "1");
             enter(w->inp(10), "0.1");
             enter(w->inp(14), "10");
             w->cmdCalcBatch->click();
             button(w, "cmdDiagram")->click();
         }, 199.5, true},
    };
    for (const Case& c : cases) {
        main->unloadForm(frmVGraph2D::kName);
        msgs.shown.clear();
        c.draw();
        QApplication::processEvents();
        ASSERT_NE(chart(), nullptr) << c.what;
        for (const auto& box : msgs.shown) ADD_FAILURE() << c.what << ": " << box.text;
        EXPECT_EQ(measuredPointsShown() > 0, c.pointsBelong) << c.what;
        EXPECT_NEAR(chart()->Chart2D1->axisMax(plat::ChartAxis::X), c.xmax, 1e-3 * c.xmax) << c.what;
        // nor does the chart's own menu put them there, also after an activation
        for (int round = 0; round < 2; ++round) {
            if (round == 1) activateChartAgain();
            EXPECT_EQ(chart()->mnuExpPunkte->isEnabled(), c.pointsBelong) << c.what;
            const int shown = measuredPointsShown();
            const std::string legend = chart()->Chart2D1->legendEntries().join(" | ").toStdString();
            chart()->mnuExpPunkte->trigger();
            QApplication::processEvents();
            for (const auto& box : msgs.shown) ADD_FAILURE() << c.what << ": " << box.text;
            if (c.pointsBelong) {
                EXPECT_GT(measuredPointsShown(), 0) << c.what;
                continue;
            }
            EXPECT_EQ(measuredPointsShown(), shown) << c.what;
            EXPECT_EQ(chart()->Chart2D1->legendEntries().join(" | ").toStdString(), legend) << c.what;
        }
        if (const char* out = std::getenv("VELORAN_GRAB_DIR"))
            main->grab().save(QString("%1/after_fit_%2.png").arg(out).arg(&c - cases.data()));
    }
}

TEST_F(MeasuredPointsChartTest, AStirredTankChartLeftOpenBesideTheConcentrationTimeWindowTakesNoPoints) {
    fitOpened();
    drawStirredTank();
    ASSERT_NE(chart(), nullptr);
    // the concentration-time window opens beside the chart, which still runs over tau
    trigger("mnuctGraph");
    ASSERT_NE(chart(), nullptr);
    activateChartAgain();
    EXPECT_FALSE(chart()->mnuExpPunkte->isEnabled());
}

TEST_F(MeasuredPointsChartTest, AFitAfterTheTubeDrawsOverTheTime) {
    trigger("mnuRohrR");
    auto* tube = form<frmRohrreaktor>();
    ws.ModelNr = 2;
    tube->optInpSelect[0]->click();
    enter(tube->inp(0), "1");
    enter(tube->inp(10), "0.1");
    enter(tube->inp(14), "10");
    enter(tube->inp(16), "2");
    tube->cmdCalcRohr->click();
    button(tube, "cmdDiagram")->click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.Graf.xTitel, "Länge l / m");

    measuredData();
    trigger("mnuctFitting");
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(ws.Graf.xTitel, "t/ s");
    plat::Chart2D& ch = *chart()->Chart2D1;
    ASSERT_GT(ch.pointCount(frmVGraph2D::kCurveGroup, 1), 0);
    EXPECT_NEAR(ch.x(frmVGraph2D::kCurveGroup, 1, ch.pointCount(frmVGraph2D::kCurveGroup, 1)), 199.5, 0.2)
        << "the model curve runs over the times of the points, not twice as far";
}

} // namespace

// The batch reactor's chart over the time shows the measured points in their
// range and its run in its own: a run longer than the measurements (400 s
// beside points up to 190 s, after a fit) and a run shorter than them (60 s,
// without a fit) are drawn whole, and so are the points: every point of its
// curves and every measured point lie inside the chart's range.
TEST_F(MeasuredPointsChartTest, TheBatchChartHoldsItsRunAndTheMeasuredPoints) {
    fitOpened();
    for (const char* t : {"400", "60"}) {
    if (std::string(t) == "60") {
        main->unloadForm("frmVFitting");
        ws.AuswModus = 0;
        ws.MitExpPunkten = vel::kTrue;  // the c-t window's "mit Messpunkten"
    }
    trigger("mnuBatchR");
    auto* w = form<frmBatch>();
    ASSERT_NE(w, nullptr);
    w->optInpSelect[0]->click();
    enter(w->inp(0), "1");
    enter(w->inp(10), "0.1");
    enter(w->inp(14), t);
    w->cmdCalcBatch->click();
    main->unloadForm(frmVGraph2D::kName);
    msgs.shown.clear();
    button(w, "cmdDiagram")->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    for (const auto& box : msgs.shown) ADD_FAILURE() << box.text;
    const plat::Chart2D& g = *chart()->Chart2D1;
    EXPECT_GT(measuredPointsShown(), 0);
    const double x0 = g.axisMin(plat::ChartAxis::X), x1 = g.axisMax(plat::ChartAxis::X);
    const double y0 = g.axisMin(plat::ChartAxis::Y), y1 = g.axisMax(plat::ChartAxis::Y);
    int curves = 0;
    for (const auto& [group, count] : {std::pair{frmVGraph2D::kCurveGroup, 24}, std::pair{frmVGraph2D::kPointGroup, 5}})
        for (int s = 1; s <= count; ++s) {
            curves += group == frmVGraph2D::kCurveGroup && g.pointCount(group, s) > 0;
            for (int i = 1; i <= g.pointCount(group, s); ++i) {
                const double x = g.x(group, s, i), y = g.y(group, s, i);
                if (y == plat::kChartHole) continue;
                EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1)
                    << "group " << group << " series " << s << " point (" << x << ", " << y << ") outside " << x0 << ".." << x1
                    << ", " << y0 << ".." << y1;
            }
        }
    EXPECT_GT(curves, 0);
    EXPECT_GE(x1, std::max(testing_support::readNumber(t), 190.0));
    }
}

// A negative measured concentration (a blank subtracted) lies inside the
// range of the fit's chart of the measured points, as every other point does.
TEST_F(MeasuredPointsChartTest, ANegativeMeasuredConcentrationIsInsideTheFitsChart) {
    measuredData();
    ws.ExpData[6].c[1] = -0.1;
    services.AnalyseExpData();
    ws.ModelNr = 2;
    trigger("mnuctFitting");
    ASSERT_NE(chart(), nullptr);
    const plat::Chart2D& g = *chart()->Chart2D1;
    ASSERT_GT(measuredPointsShown(), 0);
    const double y0 = g.axisMin(plat::ChartAxis::Y), y1 = g.axisMax(plat::ChartAxis::Y);
    for (int set = 1; set <= 5; ++set)
        for (int i = 1; i <= g.pointCount(frmVGraph2D::kPointGroup, set); ++i) {
            const double y = g.y(frmVGraph2D::kPointGroup, set, i);
            if (y != plat::kChartHole) { EXPECT_TRUE(y >= y0 && y <= y1) << y << " outside " << y0 << ".." << y1; }
        }
    EXPECT_LT(y0, -0.1);
}
