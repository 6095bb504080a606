// The residence-time distribution calculator on the real main window and chart.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/sim_windows.h"
#include "support/ui/real_app.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the residence-time calculator through its own boxes and buttons and checks what reaches
// the shared state ws, the message list and the chart. SetUp builds a new main window for each
// test, so curves, typed values and messages start afresh. A test first calls open(), then draws,
// and asks chart() for the chart window. Both helpers look their form up in the registry, where a
// null result is how the tests recognise a closed window.
class ResidenceWindowTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallResidenceWindows(*main, sim);
        main->startUp(dir.path().toStdString(), {});
    }
    // Destroys the window while sim, dir and the base's contexts still exist.
    void TearDown() override { main.reset(); }

    frmVerweilCalc* open() {
        main->showForm(frmVerweilCalc::kName);
        QApplication::processEvents();
        return registry.formAs<frmVerweilCalc>(frmVerweilCalc::kName);
    }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }

    QTemporaryDir dir;
    // Declared before main so that it outlives the window, since members are destroyed in reverse
    // order.
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

TEST_F(ResidenceWindowTest, StartValuesAndTheFirstDensityCurve) {
    frmVerweilCalc* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtVR->text(), "0.05");
    EXPECT_EQ(w->txtVPunkt->text(), "0.004");
    // tm = V / V* = 0.05 / 0.004 = 12.5.
    EXPECT_EQ(w->txttm->text(), "12.5");
    EXPECT_EQ(w->txtNKask->text(), "1");
    EXPECT_EQ(w->frKessel->title(), "idealer kontinuierlicher Rührkessel");
    EXPECT_EQ(w->cmdDiaE_RK->text(), "Kurve zeichnen\nE vs. t");

    // The main window has to be active, or the hasFocus check further down could not hold.
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    w->cmdDiaE_RK->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), chart()->parentWidget()) << "the chart comes to the front";
    EXPECT_EQ(ws.DiagrammTyp, 112);
    EXPECT_EQ(ws.Graf.xmax, 40.0f);
    EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), 150);
    EXPECT_TRUE(msgs.shown.empty());

    // A second curve with N = 3 joins the open chart with its range.
    w->txtNKask->setText("3");
    // No button was pressed in between: the box hands N over as soon as its text changes.
    EXPECT_EQ(ws.NVerweil, 3);
    EXPECT_EQ(w->frKessel->title(), "Rührkessel-Kaskade");
    // The first drawing left the chart in front. Without this step the later check that the chart
    // comes forward would pass even if drawing activated nothing.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    w->cmdDiaE_RK->click();
    QApplication::processEvents();
    EXPECT_EQ(ws.DiagrammTyp, 112);
    EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 2), 150);
    EXPECT_EQ(ws.Graf.xmax, 40.0f);
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), chart()->parentWidget()) << "the open chart comes to the front";
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_TRUE(w->txtNKask->hasFocus()) << "back in the window, ready for the next N";

    w->cmdCloseDiag->click();
    QApplication::processEvents();
    EXPECT_EQ(chart(), nullptr);
}

TEST_F(ResidenceWindowTest, TankCountOutsideItsRangeAndAnEmptyBox) {
    frmVerweilCalc* w = open();
    w->txtNKask->setText("121");
    // Stops the test here if nothing was reported, because msgs.last() needs an entry.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "N muss zwischen 1 und 120 liegen");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(w->txtNKask->text(), "1");
    EXPECT_EQ(w->txtNKask->selectedText(), "1") << "the next key replaces it";
    EXPECT_EQ(ws.NVerweil, 1);

    // An empty box is no tank, and a V not above 0 no tm: neither curve is
    // drawn, and the refusal names the input (not an overflow).
    w->txtNKask->setText("");
    EXPECT_EQ(ws.NVerweil, 0);
    for (QPushButton* b : {w->cmdDiaE_RK, w->cmdDiaF_RK}) {
        b->click();
        EXPECT_EQ(msgs.last().text, "N muss zwischen 1 und 120 liegen");
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(chart(), nullptr);
    }
    // A valid N again, so that the refusals below can only come from tm.
    w->txtNKask->setText("2");
    for (const char* v : {"0", "-1"}) {
        w->txtVR->setText(v);
        for (QPushButton* b : {w->cmdDiaE_RK, w->cmdDiaF_RK}) {
            b->click();
            EXPECT_EQ(msgs.last().text, "Die mittlere Verweilzeit tm = V/V* muss größer als 0 sein") << v;
            EXPECT_EQ(chart(), nullptr) << v;
        }
    }

    w->txtVPunkt->setText("0");
    EXPECT_TRUE(w->txttm->text().isEmpty());
    // The value kept is the one from V = -1 with V* = 0.004, which is -250; V* = 0 yields no new
    // quotient.
    EXPECT_FLOAT_EQ(float(w->tMittel), -1.0f / 0.004f) << "the last tm stays while V* is not above 0";
}

TEST_F(ResidenceWindowTest, HundredAndTwentyTanksDrawWholeCurvesOverTheta) {
    // the largest cascade the box allows: no overflow, F reaches 1, E tm falls back to 0
    frmVerweilCalc* w = open();
    w->txtNKask->setText("120");
    ASSERT_EQ(ws.NVerweil, 120);
    w->optxAchse[1]->click();
    // Each pass closes its chart at the end, so the next curve is again number 1 of a new chart.
    for (QPushButton* b : {w->cmdDiaF_RK, w->cmdDiaE_RK}) {
        b->click();
        ASSERT_NE(chart(), nullptr);
        for (const auto& m : msgs.shown) EXPECT_EQ(m.text.find("Zahlenüberlauf"), std::string::npos) << m.text;
        // Element 0 carries the number of points in its x; the points themselves are elements 1 to
        // n, which makes element n the last one.
        const int n = static_cast<int>(ws.KurvenPunkte[0].x);
        EXPECT_GE(n, 150);
        EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, 1), n);
        EXPECT_NEAR(ws.KurvenPunkte[std::size_t(n)].x, ws.Graf.xmax, ws.Graf.xmax / 100) << "up to the chart's end";
        // Compared exactly: at the end F must have become 1 and E must be 0, not merely close.
        EXPECT_EQ(ws.KurvenPunkte[std::size_t(n)].y, b == w->cmdDiaF_RK ? 1.0f : 0.0f);
        if (b == w->cmdDiaF_RK)
            if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/residence_120_tanks.png");
        w->cmdCloseDiag->click();
        QApplication::processEvents();
    }
}

TEST_F(ResidenceWindowTest, ClosingTakesTheChartAlong) {
    frmVerweilCalc* w = open();
    w->optxAchse[1]->click();
    EXPECT_EQ(w->cmdDiaF_RK->text(), "Kurve zeichnen\nF vs. t/tm");
    w->cmdDiaF_RK->click();
    // The type depends on curve and axis: E over t gave 112, F over t/tm gives 115.
    EXPECT_EQ(ws.DiagrammTyp, 115);
    ASSERT_NE(chart(), nullptr);
    w->cmdEsc->click();
    QApplication::processEvents();
    EXPECT_EQ(registry.form(frmVerweilCalc::kName), nullptr);
    EXPECT_EQ(chart(), nullptr);
}

} // namespace

namespace {

// At tm = 12.5 the peaks of E are 0.08 for one tank, about 0.059 for two and about 0.078 for five.
// The later curves therefore stay below the first one's peak, and no range warning is due.
TEST_F(ResidenceWindowTest, CurvesForOneTwoAndFiveTanksShareOneChart) {
    frmVerweilCalc* w = open();
    for (const char* n : {"1", "2", "5"}) {
        w->txtNKask->setText(n);
        w->cmdDiaE_RK->click();
    }
    ASSERT_NE(chart(), nullptr);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(chart()->Chart2D1->pointCount(frmVGraph2D::kCurveGroup, s), 150) << s;
    EXPECT_TRUE(msgs.shown.empty());
    if (const char* out = std::getenv("VELORAN_GRAB_DIR")) main->grab().save(QString(out) + "/residence_calc.png");
}

} // namespace

// The chart keeps the range of its first curve. A short residence time puts
// the peak of E(t) far above it while the curve's end lies inside: the warning
// says so, as it does when the end lies outside; a curve inside says nothing.
TEST_F(ResidenceWindowTest, ACurveWhosePeakLiesAboveTheRangeIsSaid) {
    frmVerweilCalc* w = open();
    ASSERT_NE(w, nullptr);
    w->cmdDiaE_RK->click();
    QApplication::processEvents();
    // The streamed text is evaluated only on failure, so msgs.last() is not called on an empty
    // list.
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    w->txtVPunkt->setText("0.05");  // tm = 1 s: E(0) = 1 / s above the range up to 0.11
    EXPECT_EQ(w->txttm->text().trimmed(), "1");
    w->cmdDiaE_RK->click();
    QApplication::processEvents();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Warnung");
    // A search from the end limited to position 0 is a "starts with" test; the rest of the message
    // may vary.
    EXPECT_EQ(msgs.last().text.rfind("Kurve befindet sich außerhalb des Diagramms.", 0), 0u) << msgs.last().text;
    const plat::Chart2D& g = *chart()->Chart2D1;
    // Point 1 of the second curve lies above the axis maximum, so the curve was added without
    // widening the axis.
    EXPECT_GT(g.y(frmVGraph2D::kCurveGroup, 2, 1), g.axisMax(plat::ChartAxis::Y)) << "drawn, with its range kept";
}
