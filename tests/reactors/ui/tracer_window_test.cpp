// The tracer experiment window on the real main window: tanks, the flow run
// by its timer (driven here step by step), the stirrers and the outlet chart.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/twips_picture.h"
#include "reactors/ui/frm_verweilzeit.h"
#include "reactors/ui/sim_windows.h"
#include "reactors/ui/stirrer_animation.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the tracer window inside a shown main window and checks widgets, workspace values,
// picture pixels and timers after each action. A run has a fixed order: the dye button doses tank
// 1 and enables the start button, starting makes the window flow, and each flowStep advances it
// until it ends by itself or the stop button ends it. Results land in the shared workspace, where
// TracerAusgang[0] holds the number of recorded steps that the chart later shows as points. The
// tests call flowStep and tick directly, so nothing waits for real time.
class TracerWindowTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp and skips the test body; TearDown still runs and finds
        // main empty, which reset accepts.
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallTracerWindow(*main, sim);
        main->startUp(dir.path().toStdString(), {});
    }
    void TearDown() override { main.reset(); }

    // Goes through the menu action as a user would, lets pending events run, then looks the form
    // up by name. The result is null when no such form is registered, hence the check in the first
    // test.
    frmVerweilzeit* open() {
        main->item("mnuVerweilzeitVisual")->trigger();
        QApplication::processEvents();
        return registry.formAs<frmVerweilzeit>(frmVerweilzeit::kName);
    }
    /** Runs the flow to its end as its timer would. */
    int runFlow(frmVerweilzeit* w, int maxSteps = 5000) {
        // The dye comes first because the start button is disabled until tank 1 is dosed.
        w->cmdIndikatorfarbe->click();
        w->cmdStartFlow->click();
        int steps = 0;
        // The limit keeps a flow that never finishes from hanging the test.
        while (w->flowing() && steps < maxSteps) {
            w->flowStep();
            ++steps;
        }
        return steps;
    }

    QTemporaryDir dir;
    // Declared before main, so it is destroyed after the window that was set up with it.
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

TEST_F(TracerWindowTest, FlowRunsUntilTheOutletIsDone) {
    frmVerweilzeit* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtNKask->text(), "1");
    EXPECT_EQ(w->Label1->text(), "(0 < N < 7)");
    EXPECT_FALSE(w->cmdStartFlow->isEnabled());
    EXPECT_FALSE(w->cmdDiagram->isEnabled());
    EXPECT_TRUE(w->lblMessung[1]->isVisibleTo(w));

    w->cmdIndikatorfarbe->click();
    EXPECT_EQ(w->picture().pixelAt(1240, 4300), QColor(255, 0, 0));  // the dose colours tank 1 red
    w->cmdStartFlow->click();
    EXPECT_TRUE(w->flowing());
    EXPECT_FALSE(w->txtNKask->isEnabled());
    while (w->flowing()) w->flowStep();
    // The count of a full run with one tank; the chart below must hold the same 459 points.
    EXPECT_EQ(ws.TracerAusgang[0], 459.0f);
    EXPECT_TRUE(w->cmdDiagram->isEnabled());
    EXPECT_EQ(w->picture().pixelAt(1240, 4300), QColor(Qt::white));

    // The outlet's chart comes to the front; back in the window the number of
    // tanks has the focus.
    main->activateWindow();
    // A widget reports focus only in the active window, so the focus check further down depends on
    // this.
    QApplication::setActiveWindow(main.get());
    w->cmdDiagram->click();
    QApplication::processEvents();
    auto* chart = registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(ws.DiagrammTyp, 110);
    EXPECT_EQ(chart->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), 459);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), chart->parentWidget());
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_TRUE(w->txtNKask->hasFocus());

    // Changing the text is enough to lay the window out anew: with 6 tanks it takes the wide
    // width, and label 6 shows in place of label 1.
    w->txtNKask->setText("6");
    EXPECT_EQ(w->widthTwips(), frmVerweilzeit::kWideWidth);
    EXPECT_TRUE(w->lblMessung[6]->isVisibleTo(w));
    EXPECT_FALSE(w->lblMessung[1]->isVisibleTo(w));
    runFlow(w);
    EXPECT_EQ(ws.TracerAusgang[0], 1232.0f);
}

TEST_F(TracerWindowTest, StopEarlyBadTanksAndClosingMidRun) {
    frmVerweilzeit* w = open();
    w->cmdIndikatorfarbe->click();
    w->cmdStartFlow->click();
    w->flowStep();
    w->flowStep();
    w->cmdVZStop->click();
    EXPECT_FALSE(w->flowing());
    EXPECT_FALSE(w->cmdDiagram->isEnabled());  // two steps are not a curve
    EXPECT_EQ(ws.TracerAusgang[0], 2.0f);

    // 7 is the first whole number above the range. The entry falls back to 1 in the field and in
    // the workspace, and the text is selected.
    w->txtNKask->setText("7");
    EXPECT_EQ(msgs.last().text, "N muss zwischen 1 und 6 liegen");
    EXPECT_EQ(w->txtNKask->text(), "1");
    EXPECT_EQ(w->txtNKask->selectedText(), "1") << "the next key replaces it";
    EXPECT_EQ(ws.NTracer, 1);
    w->txtNKask->setText(".4");
    EXPECT_EQ(w->txtNKask->text(), "1");

    w->cmdIndikatorfarbe->click();
    w->cmdStartFlow->click();
    w->flowStep();
    // Closing must meet a run in progress, otherwise the check below would prove less.
    ASSERT_TRUE(w->flowing());
    w->cmdEsc->click();
    QApplication::processEvents();
    EXPECT_EQ(registry.form(frmVerweilzeit::kName), nullptr);
}

TEST_F(TracerWindowTest, EverySpeedPositionHasItsOwnPaceFromSlowToFast) {
    frmVerweilzeit* w = open();
    EXPECT_EQ(w->Slider_verzoegerung->value(), 1);
    // -1 means no earlier position to compare with, as an interval is never negative.
    int slower = -1;
    for (int v = w->Slider_verzoegerung->minimum(); v <= w->Slider_verzoegerung->maximum(); ++v) {
        w->Slider_verzoegerung->setValue(v);
        w->cmdIndikatorfarbe->click();
        w->cmdStartFlow->click();
        ASSERT_TRUE(w->flowing());
        const int interval = w->flowTimer().interval();
        // Stopping allows the next round to dose and start again.
        w->cmdVZStop->click();
        if (slower >= 0) {
            EXPECT_LT(interval, slower) << "position " << v << " is faster than " << v - 1;
        }
        slower = interval;
    }
    // After the loop this holds the interval of the highest position. A Qt timer with interval 0
    // fires as soon as the event loop has handled its pending events.
    EXPECT_EQ(slower, 0) << "the fastest position waits for nothing";
}

TEST_F(TracerWindowTest, EnterPressesTheDyeButtonFromAnywhereInTheWindow) {
    frmVerweilzeit* w = open();
    auto pressEnter = [](QWidget* target) {
        target->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        // sendEvent delivers at once, and a key press the target ignores passes on to its parents,
        // so the window can answer it.
        QApplication::sendEvent(target, &enter);
    };
    for (QWidget* from : std::initializer_list<QWidget*>{w->txtNKask, w->Slider_verzoegerung, w->chkAnimation}) {
        // Brings the dye button back after the previous round's dose; in the first round nothing
        // is running yet.
        w->cmdVZStop->click();
        ASSERT_TRUE(w->cmdIndikatorfarbe->isEnabled());
        pressEnter(from);
        EXPECT_TRUE(w->cmdStartFlow->isEnabled()) << from->objectName().toStdString() << ": the dye is in tank 1";
        EXPECT_FALSE(w->cmdIndikatorfarbe->isEnabled()) << from->objectName().toStdString();
    }
    // Enter on another button presses that button, as on every dialog.
    pressEnter(w->cmdStartFlow);
    EXPECT_TRUE(w->flowing());
    w->cmdVZStop->click();
}

TEST_F(TracerWindowTest, StirrerBladesTurnBetweenTheirTwoWidths) {
    frmVerweilzeit* w = open();
    w->txtNKask->setText("2");
    // Taken after the tank count is set, so that a later difference comes from the stirrers and
    // not from the new layout.
    const QImage still = w->picture().image();
    w->chkAnimation->setChecked(true);
    EXPECT_EQ(ws.RuehrerAnimation, -1);
    EXPECT_FALSE(w->chkAnimation->isEnabled());
    EXPECT_TRUE(w->stirrers().running());
    EXPECT_EQ(w->stirrers().timer().interval(), 80);
    EXPECT_DOUBLE_EQ(w->stirrers().widthOf(1240), 0.6);
    w->stirrers().tick();
    EXPECT_DOUBLE_EQ(w->stirrers().widthOf(1240), 0.3);
    EXPECT_DOUBLE_EQ(w->stirrers().widthOf(3160), 0.3);
    EXPECT_NE(w->picture().image(), still);
    // The inverting pen: two ticks give the first figure back (blades white where they were black).
    const QImage afterOne = w->picture().image();
    w->stirrers().tick();
    // The width goes from 0.3 to 0.6 and back to 0.3, the state in which afterOne was taken.
    w->stirrers().tick();
    EXPECT_EQ(w->picture().image(), afterOne);
    // Saves a screenshot only when the variable names a directory; 150 steps with 5 tanks are
    // drawn first.
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) {
        w->txtNKask->setText("5");
        w->cmdIndikatorfarbe->click();
        w->cmdStartFlow->click();
        for (int i = 0; i < 150; ++i) w->flowStep();
        main->grab().save(QString(out) + "/tracer.png");
    }
    // The same button that ends a flow also halts the stirrers and frees the check box, which had
    // locked itself when checked.
    w->cmdVZStop->click();
    EXPECT_FALSE(w->stirrers().running());
    EXPECT_TRUE(w->chkAnimation->isEnabled());
}

} // namespace
