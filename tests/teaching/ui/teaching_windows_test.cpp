// The teaching windows on VELORAN's main window, opened by name as the main
// menu opens them and driven through their controls: the Monte Carlo game
// with its options, and the blood-alcohol exercise with its chart.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/sim_windows.h"
#include "support/ui/added_curves.h"
#include "support/ui/real_app.h"
#include "teaching/ui/frm_blutalkohol.h"
#include "teaching/ui/frm_monte_carlo.h"
#include "teaching/ui/frm_voption.h"
#include "teaching/ui/teaching_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

/** Types into a box as the keyboard does ("\r" is Enter). */
void typeKeys(QWidget* w, const QString& keys) {
    // Only key presses are sent, straight to the widget. A printable character goes with key code
    // 0 because the box reads the event's text; Enter needs its real key code to be recognised.
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Drives the windows through their public controls and checks the shared workspace, the recorded
// messages and the charts. Windows are looked up by name in the registry, so a test must fetch the
// pointer again after a close: the old one may point to a deleted form.
class TeachingWindowsTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A fixed seed makes a game draw the same molecules in each run of the tests.
        teaching.seed = [] { return 4711u; };
        // Stands in for the colour dialog: a valid nextColour is the user's choice, an invalid one
        // is a cancelled dialog, which hands back the colour it started with.
        teaching.pickColor = [this](QColor start) { return nextColour.isValid() ? nextColour : start; };
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        // The window makers are installed before startUp and before a test calls showForm, which
        // finds a window by its name alone.
        InstallSimulationWindows(*main, sim);
        InstallTeachingWindows(*main, teaching);
        main->startUp(dir.path().toStdString(), {});
    }
    // The options window can outlive the game that opened it, so one still registered is deleted
    // before the main window goes. The current folder is then moved elsewhere, so that the
    // temporary folder is not in use when its destructor removes it.
    void TearDown() override {
        if (auto* o = registry.formAs<frmVOption>(frmVOption::kName)) delete o;
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The mode, 1 for first order and 2 for equilibrium, has to be in the workspace before the
    // window is shown, since it is not passed to showForm. The event loop runs once so that
    // pending show and layout events are done when the form is returned.
    frmMonteCarlo* openGame(int mode) {
        ws.MCModus = static_cast<uint8_t>(mode);
        main->showForm(frmMonteCarlo::kName);
        QApplication::processEvents();
        return game();
    }
    // Gives nullptr once the window is closed, which the tests use as proof of the close.
    frmMonteCarlo* game() const { return registry.formAs<frmMonteCarlo>(frmMonteCarlo::kName); }
    frmVOption* options() const { return registry.formAs<frmVOption>(frmVOption::kName); }
    // Nothing is preset here: the exercise fills its boxes from the workspace, so a second opening
    // shows what the first one stored.
    frmBlutalkohol* openBak() {
        main->showForm(frmBlutalkohol::kName);
        QApplication::processEvents();
        return bak();
    }
    frmBlutalkohol* bak() const { return registry.formAs<frmBlutalkohol>(frmBlutalkohol::kName); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    // The form sits inside an MDI subwindow and it is this frame whose visibility counts. Without
    // a model window, or with one outside such a frame, the answer is false.
    bool modelWindowShown() const {
        auto* sub = main->modelWindow() ? qobject_cast<QMdiSubWindow*>(main->modelWindow()->parentWidget()) : nullptr;
        return sub && sub->isVisible();
    }
    /** Runs the game's ticks until it stops or `until` holds. */
    template <class Pred>
    void tickUntil(frmMonteCarlo* g, Pred until, long limit = 1000000) {
        // The ticks are called directly, so no real time passes. The condition is tested before a
        // tick, so one that already holds costs no draw. The loop also ends when the game stops or
        // the limit is used up; callers check running() or the counters to learn which it was.
        for (long i = 0; i < limit && g->running() && !until(); ++i) g->Timer_Tick();
    }
    // Points count from 1, so the point count is also the index of the last point. The series must
    // not be empty.
    static double lastY(const plat::Chart2D& ch, int series) { return ch.y(1, series, ch.pointCount(1, series)); }

    QTemporaryDir dir;
    // Members are built in the order they are declared: sim has to stand above teaching, which is
    // made from it.
    SimContext sim{ctx, chartCtx, dialogs};
    TeachingContext teaching{sim};
    std::unique_ptr<MDIVEL> main;
    // Starts out invalid, so the colour dialog counts as cancelled until a test sets a colour.
    QColor nextColour;
};

// ---------------------------------------------------------------- Monte Carlo

TEST_F(TeachingWindowsTest, GameOpensAtThousandMoleculesWithAnEmptyChart) {
    frmMonteCarlo* g = openGame(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), "Reaktionsablauf als Zufallsspiel (\"Monte-Carlo\"-Simulation)");
    EXPECT_EQ(g->board().N0, 1024);
    EXPECT_FLOAT_EQ(g->K(), 0.5f);
    EXPECT_TRUE(g->optN0[2]->isChecked());
    // Series 1 and 2 are the predicted curves of A and P, 3 and 4 the points of the running game.
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(g->Chart2D2->pointCount(1, s), 0) << s;
    EXPECT_TRUE(g->cmdStart->isEnabled());
    EXPECT_FALSE(g->cmdStop->isEnabled());
    EXPECT_FALSE(g->cmdContinue->isEnabled());
    EXPECT_FALSE(g->Frame2->isVisible()); // no K in the first-order game
    EXPECT_EQ(g->Label3->text(), "Simulation einer Reaktion 1. Ordnung");
    EXPECT_FALSE(modelWindowShown());
    EXPECT_EQ(ws.MCPunktgroesse, 7);
    // the whole window fits a 1600 x 1000 screen and its buttons lie inside it
    EXPECT_LE(g->parentWidget()->width(), 1600);
    // The subwindow is measured, not the form, because its frame and title bar need room on the
    // screen too.
    EXPECT_LE(g->parentWidget()->height(), 1000);
    // Geometry is relative to the parent, so it can be compared with the form's own rectangle. The
    // casts give the list one common element type.
    for (QWidget* b : {static_cast<QWidget*>(g->cmdStart), static_cast<QWidget*>(g->cmdOptions),
                       static_cast<QWidget*>(g->Frame1), static_cast<QWidget*>(g->chkFlashOn)})
        EXPECT_TRUE(g->rect().contains(b->geometry())) << b->objectName().toStdString();
}

// The "=> Clipboard" button sits on the chart's top-left corner: the formula
// of the computed curve and the sign of the simulated points stand clear of it,
// whole inside the chart, in both games.
TEST_F(TeachingWindowsTest, ClipboardButtonLeavesTheTextsAboveThePlotFree) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        frmMonteCarlo* g = openGame(mode);
        ASSERT_NE(g, nullptr);
        const plat::Chart2D& ch = *g->Chart2D2;
        // The button's position is relative to the form and the texts' to the chart, so the button
        // is moved into chart coordinates before the two are compared.
        const QRect button(ch.mapFrom(g, g->cmdClipboard->pos()), g->cmdClipboard->size());
        // The footer is tested like the header because it too is placed above the plot here, not
        // below it.
        for (const plat::ChartText& t : {ch.header(), ch.footer()}) {
            const QRect text(t.location, ch.textSize(t));
            EXPECT_FALSE(text.intersects(button)) << t.text.toStdString();
            EXPECT_TRUE(ch.rect().contains(text)) << t.text.toStdString();
            EXPECT_LE(text.bottom(), ch.plotRect().top()) << t.text.toStdString() << " stands above the plot";
        }
        // The window is closed so that the next pass opens a new one for its own mode.
        g->parentWidget()->close();
        QApplication::processEvents();
    }
}

TEST_F(TeachingWindowsTest, BoardSizesAndThePredictedCurves) {
    frmMonteCarlo* g = openGame(1);
    const long sizes[] = {100, 529, 1024, 4900, 9025, 90000};
    // Runs downwards so that the last click leaves the board of 100 molecules chosen, which the
    // Refresh below relies on.
    for (int i = 5; i >= 0; --i) {
        g->optN0[i]->click();
        EXPECT_EQ(g->board().N0, sizes[i]);
    }
    // Refresh on 100 molecules: 101 points down to 0.3975 % of A
    g->cmdRefresh->click();
    const plat::Chart2D& ch = *g->Chart2D2;
    ASSERT_EQ(ch.pointCount(1, 1), 101);
    // 550 draws on 100 molecules leave 100 x 0.99^550 = 0.3975 % of A. The x axis is in percent of
    // those 550 draws, so the last point lies at 100.
    EXPECT_NEAR(lastY(ch, 1), 0.3975, 5e-5);
    EXPECT_NEAR(ch.x(1, 1, 101), 100, 1e-4);
    EXPECT_NEAR(lastY(ch, 2), 99.6025, 5e-4);
    EXPECT_EQ(ch.label(1).text, "N(A)");
    EXPECT_EQ(ch.label(2).text, "N(P) = N0 - N(A)");
    // Refresh draws the prediction only; the points of a game stay hidden.
    EXPECT_EQ(ch.display(1, 3), plat::SeriesDisplay::Hidden);
    g->cmdClipboard->click();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(plat::kChartVectorMime));
    g->cmdHelp->click();
    EXPECT_EQ(help.topics.back(), 7999);

    // The mode belongs to the opened window, so the first-order window is closed before the
    // equilibrium one is asked for.
    g->parentWidget()->close();
    QApplication::processEvents();
    g = openGame(2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Frame2->isVisible());
    EXPECT_EQ(g->Label3->text(), "Dynamisches Reaktionsgleichgewicht");
    // The share of A at equilibrium is 1 / (1 + K): 66.67 % for K = 0.5, 50 % for 1 and 33.33 %
    // for 2. Choosing K computes both curves without a Refresh.
    const double ends[] = {66.67, 50, 33.33};
    for (int i = 0; i < 3; ++i) {
        g->optGK[i]->click();
        EXPECT_NEAR(lastY(*g->Chart2D2, 1), ends[i], 0.05) << i;
        EXPECT_NEAR(lastY(*g->Chart2D2, 2), 100 - ends[i], 0.05) << i;
    }
}

TEST_F(TeachingWindowsTest, StopGoAndTheEndOfAFirstOrderGame) {
    frmMonteCarlo* g = openGame(1);
    // The smallest board puts a point after 7 draws and has a time axis of 550 draws, the two
    // numbers used further down.
    g->optN0[0]->click();
    g->cmdStart->click();
    ASSERT_TRUE(g->running());
    EXPECT_FALSE(g->cmdStart->isEnabled());
    EXPECT_FALSE(g->cmdClose->isEnabled());
    EXPECT_FALSE(g->cmdOptions->isEnabled());
    EXPECT_FALSE(g->Frame1->isEnabled());
    EXPECT_TRUE(g->cmdStop->isEnabled());
    EXPECT_EQ(g->Chart2D2->pointCount(1, 3), 1); // the fresh game's first point

    // The start counts as point 1, so point 5 is reached after 4 batches of 7, that is 28 draws.
    tickUntil(g, [g] { return g->game().PunktNr >= 5; });
    g->cmdStop->click();
    EXPECT_FALSE(g->running());
    EXPECT_FALSE(g->cmdStop->isEnabled());
    EXPECT_TRUE(g->cmdContinue->isEnabled());
    EXPECT_TRUE(g->cmdStart->isEnabled());
    // Kept to show that Go adds to these counters instead of starting from zero.
    const long draws = g->game().AnzZuege, points = g->game().PunktNr;
    EXPECT_EQ(g->Chart2D2->pointCount(1, 3), points);

    // Go continues the stored game
    g->cmdContinue->click();
    ASSERT_TRUE(g->running());
    g->Timer_Tick();
    EXPECT_GT(g->game().AnzZuege, draws);
    // With a condition that never holds the game runs to its own end.
    tickUntil(g, [] { return false; });
    EXPECT_FALSE(g->running());
    // A first-order game has two ends: no A is left, or more than 10 times the 550 draws of the
    // time axis were made.
    EXPECT_TRUE(g->game().NA == 0 || g->game().AnzZuege > 10 * 550);
    EXPECT_EQ((g->game().AnzZuege - draws) % 7, 0); // ended after a whole batch of the continued run
    EXPECT_FALSE(g->cmdContinue->isEnabled()); // a finished game cannot continue
    EXPECT_FALSE(g->cmdStop->isEnabled());
    EXPECT_TRUE(g->cmdStart->isEnabled());
    // Both kinds of points grow together, one of each per finished batch, the starting point
    // included.
    EXPECT_EQ(g->Chart2D2->pointCount(1, 3), g->game().PunktNr);
    EXPECT_EQ(g->Chart2D2->pointCount(1, 4), g->game().PunktNr);
}

TEST_F(TeachingWindowsTest, GoWithFewerThanTwoAOnlySwapsStopAndGo) {
    frmMonteCarlo* g = openGame(1);
    g->optN0[0]->click();
    g->cmdStart->click();
    // One draw converts at most one molecule, so the count of A passes through 1 and the loop
    // stops there, before the game can end.
    tickUntil(g, [g] { return g->game().NA < 2; });
    ASSERT_TRUE(g->running());
    ASSERT_EQ(g->game().NA, 1);
    g->cmdStop->click();
    const long draws = g->game().AnzZuege;
    // With a single A left Go starts no ticks and draws nothing, yet the buttons change as if it
    // had. The click on Stop below changes them back, which leaves the stored game as it was.
    g->cmdContinue->click();
    EXPECT_FALSE(g->running());
    EXPECT_FALSE(g->cmdContinue->isEnabled());
    EXPECT_TRUE(g->cmdStop->isEnabled());
    EXPECT_EQ(g->game().AnzZuege, draws);
    g->cmdStop->click();
    EXPECT_TRUE(g->cmdContinue->isEnabled());
    EXPECT_FALSE(g->cmdStop->isEnabled());
}

TEST_F(TeachingWindowsTest, ClosingMidRunEndsTheRunAndShowsTheModelWindow) {
    frmMonteCarlo* g = openGame(2);
    g->cmdStart->click();
    g->Timer_Tick();
    ASSERT_TRUE(g->running());
    // Moved to a place of its own so that the stored position cannot be a default.
    g->parentWidget()->move(30, 45);
    g->parentWidget()->close();
    QApplication::processEvents();
    // The closed form is gone from the registry, and g must not be used again before it is
    // assigned anew.
    EXPECT_EQ(game(), nullptr);
    EXPECT_TRUE(modelWindowShown());
    // Positions are stored at 15 units to the pixel: 30 becomes 450 and 45 becomes 675. Opening
    // divides by 15 again.
    EXPECT_EQ(ws.MonteCarloLeft, 30 * 15);
    EXPECT_EQ(ws.MonteCarloTop, 45 * 15);
    // a new game opens in the remembered place
    g = openGame(1);
    EXPECT_EQ(g->parentWidget()->pos(), QPoint(30, 45));
}

TEST_F(TeachingWindowsTest, EquilibriumRunPutsPointsBeyondTMaxUntilStopped) {
    frmMonteCarlo* g = openGame(2);
    g->optN0[0]->click();
    g->optGK[1]->click();
    g->cmdStart->click();
    // An equilibrium has no end of its own, so the loop may run to more than 1650 draws, three
    // times the length of the time axis.
    tickUntil(g, [g] { return g->game().AnzZuege > 3 * 550; });
    ASSERT_TRUE(g->running());
    const plat::Chart2D& ch = *g->Chart2D2;
    // 1650 of 550 draws are 300 %, so the latest point lies well to the right of the 100 % at
    // which the predicted curves end.
    EXPECT_GT(ch.x(1, 3, ch.pointCount(1, 3)), 100);
    g->cmdStop->click();
    EXPECT_FALSE(g->running());
    EXPECT_TRUE(g->cmdContinue->isEnabled());
}

TEST_F(TeachingWindowsTest, OptionsOpenWithTheStartValuesAndStoreOnlyWithOk) {
    frmMonteCarlo* g = openGame(1);
    g->cmdOptions->click();
    frmVOption* o = options();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "   Optionen");
    EXPECT_EQ(o->Slider_geschwindigkeit->value(), 0);
    // The number is shown with a leading space, which belongs to the expected text.
    EXPECT_EQ(o->Label56->text(), " 7");
    EXPECT_FALSE(o->chkSolidPoints->isChecked());
    EXPECT_EQ(o->NeueFarbeA, vel::rgb(255, 0, 0));
    EXPECT_EQ(o->NeueFarbeP, vel::rgb(0, 0, 255));

    // Cancel discards, but the headline keeps the previewed colour
    o->Slider_geschwindigkeit->setValue(2);
    o->UpDown1_Up->click();
    o->chkSolidPoints->setChecked(true);
    nextColour = QColor(0, 128, 0);
    o->cmdAColor->click();
    // The colour chosen reaches the game's headline at once, before OK; the workspace is only
    // written by OK.
    EXPECT_TRUE(g->lblA->styleSheet().contains("#008000"));
    o->cmdClose->click();
    // The close is completed in the event loop; only then is the registry entry gone.
    QApplication::processEvents();
    EXPECT_EQ(options(), nullptr);
    EXPECT_EQ(ws.MCVerzoegerung, 0.0f);
    EXPECT_EQ(ws.MCPunktgroesse, 7);
    EXPECT_EQ(ws.MCPunkteGefuellt, 0);
    EXPECT_EQ(ws.MCFarbeA, vel::rgb(255, 0, 0));

    // OK stores; the slider's fifth place is 5/12 s and comes back as 5
    g->cmdOptions->click();
    o = options();
    ASSERT_NE(o, nullptr);
    o->Slider_geschwindigkeit->setValue(5);
    // One step up from 7, not from 8, since the cancelled change was thrown away.
    o->UpDown1_Up->click();
    o->chkSolidPoints->setChecked(true);
    o->cmdAColor->click();
    nextColour = QColor();
    o->cmdPColor->click(); // the colour dialog cancelled: the colour stays
    o->cmdOK->click();
    QApplication::processEvents();
    // The slider counts twelfths of a second, so 5 stands for 5/12 = 0.41667 s.
    EXPECT_FLOAT_EQ(ws.MCVerzoegerung, 5.0f / 12);
    EXPECT_NEAR(ws.MCVerzoegerung, 0.41667, 1e-5);
    EXPECT_EQ(ws.MCPunktgroesse, 8);
    // A set flag is stored as -1, an unset one as 0.
    EXPECT_EQ(ws.MCPunkteGefuellt, -1);
    EXPECT_EQ(ws.MCFarbeA, vel::rgb(0, 128, 0));
    EXPECT_EQ(ws.MCFarbeP, vel::rgb(0, 0, 255));
    // OK also restyles the open chart: filled points are drawn as dots in the new size.
    EXPECT_EQ(g->Chart2D2->style(1, 3).shape, plat::SymbolShape::Dot);
    EXPECT_EQ(g->Chart2D2->style(1, 3).symbolSize, 8);
    // the board takes the new colour of A
    EXPECT_EQ(g->boardPicture().pixelColor(g->moleculeCentre(1).toPoint()), QColor(0, 128, 0));
    g->cmdOptions->click();
    ASSERT_NE(options(), nullptr);
    // 5/12 s times 12 gives place 5 again; a rounding error on the way back would show as 4.
    EXPECT_EQ(options()->Slider_geschwindigkeit->value(), 5);
    EXPECT_EQ(options()->Label56->text(), " 8");
    EXPECT_TRUE(options()->chkSolidPoints->isChecked());
    options()->cmdClose->click();
}

TEST_F(TeachingWindowsTest, OptionsOkDuringARunEndsTheRunInsteadOfLeavingItUnstoppable) {
    frmMonteCarlo* g = openGame(2);
    // The options are opened before the start because their button is disabled while a game runs.
    g->cmdOptions->click();
    ASSERT_NE(options(), nullptr);
    g->cmdStart->click();
    g->Timer_Tick();
    ASSERT_TRUE(g->running());
    options()->cmdOK->click();
    QApplication::processEvents();
    // OK leaves the game as if none had been started: neither Stop nor Go can be used, its points
    // are hidden, and Start is free again.
    EXPECT_FALSE(g->running());
    EXPECT_TRUE(g->cmdStart->isEnabled());
    EXPECT_TRUE(g->cmdClose->isEnabled());
    EXPECT_FALSE(g->cmdStop->isEnabled());
    EXPECT_FALSE(g->cmdContinue->isEnabled());
    EXPECT_EQ(g->Chart2D2->display(1, 3), plat::SeriesDisplay::Hidden);
    // OK with the game closed only stores
    g->parentWidget()->close();
    QApplication::processEvents();
    // Without a game there is no options button, so the window is opened by name. Place 3 is then
    // stored as 3/12 = 0.25 s.
    main->showForm(frmVOption::kName);
    ASSERT_NE(options(), nullptr);
    options()->Slider_geschwindigkeit->setValue(3);
    options()->cmdOK->click();
    EXPECT_FLOAT_EQ(ws.MCVerzoegerung, 0.25f);
}

TEST_F(TeachingWindowsTest, FlashIsShownOnTheScreenOnlyAndTheBoardKeepsTheGame) {
    frmMonteCarlo* g = openGame(1);
    g->optN0[0]->click();
    g->cmdStart->click();
    // Stops at the tick that converts the first molecule, while its flash is still on the screen.
    tickUntil(g, [g] { return g->game().NA < 100; });
    ASSERT_TRUE(g->running());
    long changed = 0;
    // The board counts from 1 and holds 0 for P. Just one molecule has changed so far, so the
    // search finds the one that flashes.
    for (long i = 1; i <= 100; ++i)
        if (g->game().Brett[std::size_t(i)] == 0) changed = i;
    ASSERT_GT(changed, 0);
    const QPoint c = g->moleculeCentre(changed).toPoint();
    // the persistent picture holds the new colour; the screen shows the white flash over it
    EXPECT_EQ(g->boardPicture().pixelColor(c), QColor(0, 0, 255));
    // grab() paints the widget as the user sees it, with the flash on top, while boardPicture() is
    // the stored picture below it.
    EXPECT_EQ(g->grab().toImage().pixelColor(c), QColor(255, 255, 255));
    g->Timer_Tick(); // the next step takes the flash away
    EXPECT_NE(g->grab().toImage().pixelColor(c), QColor(255, 255, 255));
    g->cmdStop->click();
}

// ---------------------------------------------------------------- blood alcohol

TEST_F(TeachingWindowsTest, BloodAlcoholFirstOpeningAndItsCurve) {
    // Numbers other than the exercise's own 500, so that the end of the test can show they are
    // given back on closing.
    ws.ModelNr = 4;
    ws.DiagrammTyp = 4;
    frmBlutalkohol* b = openBak();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "  Zeitverlauf des Blutalkohol-Abbaus im menschlichen Körper");
    EXPECT_EQ(ws.ModelNr, 500);
    EXPECT_EQ(ws.DiagrammTyp, 500);
    // The first glass is filled in beforehand; 19.73 g is what 500 ml at 5 % contain.
    EXPECT_EQ(b->AlkMas[1]->text(), "19.73");
    EXPECT_EQ(b->txtKoerpermasse->text(), "73");
    EXPECT_EQ(b->txtRD->text(), "20");
    EXPECT_EQ(b->txtb60->text(), "0.15");
    EXPECT_FLOAT_EQ(ws.BAKbeta60, 0.15f);
    EXPECT_EQ(ws.BAKxMax, 600);
    EXPECT_TRUE(b->optrWert[0]->isChecked());
    EXPECT_TRUE(b->optBAKUnit[0]->isChecked());
    EXPECT_TRUE(b->optBAKModel[0]->isChecked());
    // Glass 1 is drunk at normal speed; " - - -" marks a glass that is not drunk.
    EXPECT_EQ(b->cmbkres[1]->currentText(), "normal");
    EXPECT_EQ(b->cmbkres[2]->currentText(), " - - -");
    // There is no chart yet to which a curve could be added.
    EXPECT_FALSE(b->chkDelDiagram->isEnabled());

    b->cmdDiagramm->click();
    QApplication::processEvents();
    // The text after << is only evaluated when the check fails, so last() is not called on an
    // empty list.
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ASSERT_NE(chart(), nullptr);
    const plat::Chart2D& ch = *chart()->Chart2D1;
    EXPECT_EQ(ch.header().text, "Blutalkohol-Konzentration (BAK) im menschlichen Körper, BAK = f(t)");
    EXPECT_EQ(ch.axisTitle(plat::ChartAxis::X), "Zeit t / min");
    // One point per minute from 0 to 600, both ends included.
    ASSERT_EQ(ch.pointCount(1, 1), 601);
    // The strict comparison keeps the first of equal values, so the peak is the earliest minute at
    // which the highest value occurs.
    int peak = 1;
    for (int i = 1; i <= 601; ++i)
        if (ch.y(1, 1, i) > ch.y(1, 1, peak)) peak = i;
    EXPECT_EQ(ch.x(1, 1, peak), 28);
    EXPECT_NEAR(ch.y(1, 1, peak), 0.1980, 5e-5);
    // the chart's load lets the exercise add its next curve
    EXPECT_TRUE(b->chkDelDiagram->isEnabled());
    EXPECT_TRUE(b->cmdCloseGraph->isEnabled());

    // a second curve goes into the open chart when asked to
    b->chkDelDiagram->click();
    EXPECT_EQ(ws.KurvenZufuegen, -1);
    // The pointer is kept to show that the second curve goes into this very window and not into a
    // new one.
    frmVGraph2D* first = chart();
    b->txtKoerpermasse->setText("90");
    b->cmdDiagramm->click();
    QApplication::processEvents();
    EXPECT_EQ(chart(), first);
    EXPECT_EQ(ws.AnzKurven, 2);

    // a model choice while curves are not added closes the chart; resorption only draws without elimination
    b->chkDelDiagram->click();
    b->optBAKModel[2]->click();
    EXPECT_EQ(chart(), nullptr);
    EXPECT_FALSE(b->chkDelDiagram->isEnabled());
    b->cmdDiagramm->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->Chart2D1->header().text, "Resorptions-Diagramm");
    EXPECT_EQ(ws.BAKOhneAbbau, 1);

    b->cmdHelp->click();
    b->cmdRecht->click();
    // The legal notice opens no help topic, so the last one recorded is still that of the help
    // button.
    EXPECT_EQ(help.topics.back(), 9823);
    EXPECT_EQ(msgs.last().title, "rechtlicher Hinweis");
    EXPECT_NE(msgs.last().text.find("DIE BERECHNUNGSERGEBNISSE SIND NICHT RECHTSRELEVANT."), std::string::npos);

    // Closing the exercise takes its chart along, restores the two numbers set at the start,
    // resets the adding of curves and shows the model window again.
    b->cmdClose->click();
    QApplication::processEvents();
    EXPECT_EQ(bak(), nullptr);
    EXPECT_EQ(chart(), nullptr);
    EXPECT_EQ(ws.ModelNr, 4);
    EXPECT_EQ(ws.DiagrammTyp, 4);
    EXPECT_EQ(ws.KurvenZufuegen, 0);
    EXPECT_TRUE(modelWindowShown());
}

// "neue Kurven hinzufügen (Skalierung fixiert)": the chart keeps the range of
// its first curve; a curve added beyond it is drawn all the same and said.
TEST_F(TeachingWindowsTest, BloodAlcoholCurveAddedBeyondTheFixedRangeIsDrawnAndSaid) {
    const struct {
        const char* name;
        const char* mass;  // kg, and the time axis in min, of the added curve (the first: 73 kg over 600 min)
        const char* minutes;
        int points;
        bool beyond;
    } rows[] = {{"a lighter person: a higher peak", "40", "600", 601, true},
                {"a longer time axis", "73", "900", 901, true},
                {"a heavier person over a shorter time", "90", "300", 301, false}};
    // Each row draws the reference curve of 73 kg over 600 min in a newly opened window and then
    // adds its own. Less body mass gives a higher peak and a longer time runs past the right edge,
    // while a heavier person over a shorter time stays inside both limits.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        frmBlutalkohol* b = openBak();
        ASSERT_NE(b, nullptr);
        b->txtKoerpermasse->setText("73");  // the window opens with the last row's
        b->txt_tmaxGraph->setText("600");
        b->cmdDiagramm->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        ASSERT_NE(chart(), nullptr);
        // The reference stays usable for the second curve because that curve goes into the same
        // chart window.
        const plat::Chart2D& ch = *chart()->Chart2D1;
        // The limits are read before the second curve is added, to be compared with those after
        // it.
        const double x0 = ch.axisMin(plat::ChartAxis::X), x1 = ch.axisMax(plat::ChartAxis::X);
        const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
        // The click is a toggle. It switches adding on here because closing the window in the row
        // before had switched it off.
        b->chkDelDiagram->click();
        ASSERT_NE(ws.KurvenZufuegen, 0);
        b->txtKoerpermasse->setText(row.mass);
        b->txt_tmaxGraph->setText(row.minutes);
        b->cmdDiagramm->click();
        QApplication::processEvents();

        ASSERT_NE(chart(), nullptr);
        // A point per minute again: 600 min give 601 points, 900 give 901 and 300 give 301.
        ASSERT_EQ(ch.pointCount(1, 2), row.points);
        EXPECT_EQ(ch.axisMin(plat::ChartAxis::X), x0) << "the scale stays fixed";
        EXPECT_EQ(ch.axisMax(plat::ChartAxis::X), x1);
        EXPECT_EQ(ch.axisMin(plat::ChartAxis::Y), y0);
        EXPECT_EQ(ch.axisMax(plat::ChartAxis::Y), y1);
        EXPECT_EQ(testing_support::curvePointBeyondRange(ch), row.beyond);
        testing_support::expectLeavingRangeSaid(msgs, row.beyond);
        b->cmdClose->click();
        QApplication::processEvents();
        // The next row expects an empty list after its first curve, so the message about the range
        // must not be carried over.
        msgs.shown.clear();
    }
}

TEST_F(TeachingWindowsTest, BloodAlcoholExampleBoutAndClockTimes) {
    frmBlutalkohol* b = openBak();
    b->cmdBeispiel->click();
    const int starts[] = {0, 30, 70, 110, 150, 195};
    // Glasses count from 1, the table from 0. The masses fit five glasses of 400 ml at 5 % (15.78
    // g) and a sixth of 40 ml at 40 % (12.62 g).
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(ws.BAKStart[i], starts[i - 1]) << i;
        EXPECT_EQ(b->txtStartZeit[i]->text().trimmed().toInt(), starts[i - 1]) << i;
        EXPECT_EQ(b->AlkMas[i]->text(), i <= 5 ? "15.78" : "12.62") << i;
        EXPECT_EQ(b->cmbkres[i]->currentText(), "normal") << i;
    }
    // A glass that is not part of the example has -1 as its start, since 0 is a real start time.
    EXPECT_EQ(ws.BAKStart[7], -1);
    // one density whatever box was typed last
    b->txtGlasVol[2]->setText("400");
    EXPECT_EQ(b->AlkMas[2]->text(), "15.78");
    EXPECT_FLOAT_EQ(ws.BAKAlkMasse[2], 15.78f);

    // Typing the clock time converts nothing yet; the two calls below do. Glass 1 at 23:45 is the
    // reference, so 00:30 for glass 2 lies 45 minutes after it.
    b->txt_h[1]->setText("23");
    b->txt_m[1]->setText("45");
    b->txt_h[2]->setText("00");
    b->txt_m[2]->setText("30");
    b->UhrzeitZuStartzeit(1);
    b->UhrzeitZuStartzeit(2);
    EXPECT_EQ(ws.BAKStart[2], 45);
    EXPECT_EQ(b->txtStartZeit[2]->text(), "45");

    b->txt_tmaxGraph->setText("1500");
    // Too large a value is cut to 999 in the box and in the workspace alike, so the two stay
    // equal.
    EXPECT_EQ(b->txt_tmaxGraph->text(), "999");
    EXPECT_EQ(ws.BAKxMax, 999);

    // a content above 100 empties the glass's content and speed
    b->txtAlkGehalt[3]->setText("120");
    // The content is set back to 0, and the mass and the stored speed of the glass follow it.
    EXPECT_EQ(b->txtAlkGehalt[3]->text(), " 0");
    EXPECT_EQ(b->cmbkres[3]->currentText(), " - - -");
    EXPECT_EQ(b->AlkMas[3]->text(), "0.0");
    EXPECT_EQ(ws.BAKkRes[3], 0.0f);
}

TEST_F(TeachingWindowsTest, BloodAlcoholRefusesBadParametersBeforeDrawing) {
    frmBlutalkohol* b = openBak();
    // 0.85 lies above the 0.8 allowed for a man.
    b->txt_r0->setText("0.85");
    b->cmdDiagramm->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("0,68 <= r <= 0,8"), std::string::npos);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    // The refusal puts the standard value into the box but draws nothing. The second click then
    // passes the check, adds no message and opens the chart.
    EXPECT_EQ(b->txt_r0->text(), "0.7");
    EXPECT_EQ(chart(), nullptr);
    b->cmdDiagramm->click();
    EXPECT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(chart(), nullptr);
    EXPECT_FLOAT_EQ(ws.BAKr, 0.7f);

    // a body mass of 0 is named when typed and again instead of a division by 0
    b->txtKoerpermasse->setText("0");
    // The first of two messages for this box comes while typing, the second when a drawing is
    // asked for.
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.last().text, "keine gültige Eingabe");
    // The chart of the valid curve is closed first, so that the missing chart at the end proves
    // that nothing was drawn for a mass of 0.
    b->cmdCloseGraph->click();
    b->cmdDiagramm->click();
    ASSERT_EQ(msgs.shown.size(), 3u);
    EXPECT_NE(msgs.last().text.find("keine gültige Eingabe"), std::string::npos);
    EXPECT_NE(msgs.last().text.find("Körpergewicht"), std::string::npos);
    EXPECT_EQ(chart(), nullptr);
}

TEST_F(TeachingWindowsTest, BloodAlcoholReopensWithTheSameSex) {
    const struct {
        int sex;
        const char* r;
    } cases[] = {{0, "0.75"}, {1, "0.55"}};
    // The values of r are inside the range for their sex but differ from the standards, so that
    // one can tell what reopening keeps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        frmBlutalkohol* b = openBak();
        b->optrWert[c.sex]->click();
        (c.sex == 0 ? b->txt_r0 : b->txt_r1)->setText(c.r);
        b->cmdDiagramm->click();
        // A refused r would be replaced by the standard, so the test first makes sure that the
        // typed value was accepted.
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        b->cmdClose->click();
        QApplication::processEvents();
        b = openBak();
        EXPECT_TRUE(b->optrWert[c.sex]->isChecked());
        // Only the sex is kept: r itself goes back to the standard, 0.75 to 0.7 for a man and 0.55
        // to 0.6 for a woman.
        EXPECT_FLOAT_EQ(ws.BAKr, c.sex == 0 ? 0.7f : 0.6f);
        b->cmdClose->click();
        QApplication::processEvents();
    }
}

TEST_F(TeachingWindowsTest, BloodAlcoholDrinkSpeedsStandardValuesAndKeys) {
    frmBlutalkohol* b = openBak();
    // a content for a glass with a volume switches its speed on
    b->txtGlasVol[2]->setText("330");
    // The volume alone does not start the drink; the speed appears once there is a content as
    // well.
    b->txtAlkGehalt[2]->setText("4.9");
    EXPECT_EQ(b->cmbkres[2]->currentText(), "normal");
    EXPECT_FLOAT_EQ(ws.BAKkRes[2], 5);
    b->cmbkres[2]->setCurrentIndex(2);
    // The list entry is stored as a rate: "normal" as 5, "Sturztrunk" as 20.
    EXPECT_FLOAT_EQ(ws.BAKkRes[2], 20);
    // no start, no drink; typing the start again keeps it so until a speed is chosen
    b->txtStartZeit[2]->setText("20");
    EXPECT_EQ(b->cmbkres[2]->currentText(), "Sturztrunk");
    // An empty start is stored as -1 and takes the speed away with it.
    b->txtStartZeit[2]->setText("");
    EXPECT_EQ(b->cmbkres[2]->currentText(), " - - -");
    EXPECT_EQ(ws.BAKStart[2], -1);
    b->txtStartZeit[2]->setText("40");
    EXPECT_EQ(b->cmbkres[2]->currentText(), " - - -");
    EXPECT_EQ(ws.BAKStart[2], 40);
    // standard values: every glass not showing " - - -" drinks at normal speed
    b->cmbkres[1]->setCurrentIndex(1);
    b->txtRD->setText("25");
    b->cmdStandardWerte->click();
    EXPECT_EQ(b->cmbkres[1]->currentText(), "normal");
    EXPECT_EQ(b->cmbkres[2]->currentText(), " - - -");
    // The rate 5 is stored for glass 2 as well, although its list still shows " - - -": the list
    // and the stored rate may differ after a reset.
    for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(ws.BAKkRes[i], 5) << i;
    EXPECT_EQ(ws.BAKRD, 20);
    // a content typed with the decimal point comes back on reopening
    b->cmdClose->click();
    QApplication::processEvents();
    // The form is built anew, so the texts can only come from the workspace.
    b = openBak();
    EXPECT_EQ(b->txtAlkGehalt[2]->text(), "4.9");
    EXPECT_EQ(b->txtStartZeit[2]->text(), "40");

    // Enter walks along the row and round to its first glass (the start times to glass 2)
    b->txtGlasVol[8]->setFocus();
    typeKeys(b->txtGlasVol[8], "\r");
    EXPECT_EQ(QApplication::focusWidget(), b->txtGlasVol[1]);
    b->txtStartZeit[8]->setFocus();
    typeKeys(b->txtStartZeit[8], "\r");
    EXPECT_EQ(QApplication::focusWidget(), b->txtStartZeit[2]);
    // the volume takes no separators or signs; the comma arrives as a point in the content
    b->txtGlasVol[3]->selectAll();
    typeKeys(b->txtGlasVol[3], "2,5-0");
    EXPECT_EQ(b->txtGlasVol[3]->text(), "250");
    b->txtAlkGehalt[3]->selectAll();
    typeKeys(b->txtAlkGehalt[3], "4,5");
    EXPECT_EQ(b->txtAlkGehalt[3]->text(), "4.5");
}

TEST_F(TeachingWindowsTest, LookAtTheWindows) {
    // Grabs the game mid-run and the exercise with its chart; with
    // VELORAN_SHOTS set the pictures are written there to be looked at.
    const QString shots = qEnvironmentVariable("VELORAN_SHOTS");
    frmMonteCarlo* g = openGame(1);
    g->cmdStart->click();
    // With 102 draws per point on 1024 molecules, point 25 comes after 24 x 102 = 2448 draws,
    // before the 5632 of the time axis are over.
    tickUntil(g, [g] { return g->game().PunktNr >= 25; });
    QImage mc = main->grab().toImage();
    EXPECT_FALSE(mc.isNull());
    if (!shots.isEmpty()) mc.save(shots + "/monte_carlo.png");
    g->cmdStop->click();
    g->parentWidget()->close();
    QApplication::processEvents();

    g = openGame(2);
    g->optN0[1]->click();
    g->cmdStart->click();
    // 119 batches of 44 draws are 5236, beyond the 2910 draws of this board's time axis, so the
    // picture also shows points past its end.
    tickUntil(g, [g] { return g->game().PunktNr >= 120; });
    // A running game disables this button; it is enabled by hand to get the options window into
    // the picture together with a running game.
    g->cmdOptions->setEnabled(true);
    g->cmdOptions->click();
    QApplication::processEvents();
    if (!shots.isEmpty()) {
        main->grab().save(shots + "/monte_carlo_equilibrium.png");
        options()->grab().save(shots + "/options.png");
    }
    // The options are closed with Cancel, so nothing is stored and the game is still running when
    // Stop is clicked.
    options()->cmdClose->click();
    g->cmdStop->click();
    g->parentWidget()->close();
    QApplication::processEvents();

    frmBlutalkohol* b = openBak();
    b->cmdBeispiel->click();
    b->cmdDiagramm->click();
    QApplication::processEvents();
    QImage ba = main->grab().toImage();
    EXPECT_FALSE(ba.isNull());
    if (!shots.isEmpty()) {
        ba.save(shots + "/blood_alcohol.png");
        b->parentWidget()->grab().save(shots + "/blood_alcohol_window.png");
    }
}

TEST_F(TeachingWindowsTest, MenuCommandsOpenTheTeachingWindows) {
    // The index in the menu counts from 0 and the mode from 1: entry 1 opens the equilibrium game,
    // entry 0 the first-order game.
    main->item("mnuSubMonteCarlo(1)")->trigger();
    QApplication::processEvents();
    frmMonteCarlo* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->modus(), 2);
    EXPECT_FALSE(modelWindowShown());
    // Started on purpose, so that the change of game below meets a run in progress.
    g->cmdStart->click();
    ASSERT_TRUE(g->running());
    // the other kind of game reloads the window; the run of the old one ends with it
    main->item("mnuSubMonteCarlo(0)")->trigger();
    QApplication::processEvents();
    // The window is fetched again because g belongs to the one that was replaced.
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->modus(), 1);
    EXPECT_FALSE(game()->running());

    // Known numbers, to be found again once the exercise has replaced them by 500 and been closed.
    ws.ModelNr = 3;
    ws.DiagrammTyp = 3;
    main->item("Blutalkohol")->trigger();
    QApplication::processEvents();
    ASSERT_NE(bak(), nullptr);
    EXPECT_EQ(ws.ModelNr, 500);
    EXPECT_FALSE(modelWindowShown());
    // another command closes the exercise, which gives the model back
    main->item("mnuSubMonteCarlo(0)")->trigger();
    QApplication::processEvents();
    // The exercise is not closed by its own button here, yet both numbers come back in the same
    // way.
    EXPECT_EQ(bak(), nullptr);
    EXPECT_EQ(ws.ModelNr, 3);
    EXPECT_EQ(ws.DiagrammTyp, 3);
}

} // namespace
