// The continuous stirred tank and the stirred-tank cascade on VELORAN's main
// window, driven through their controls; their timers (stirrers, the staged
// colouring of the cascade) are driven by the test.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/chart2d.h"
#include "platform/ui/twips_picture.h"
#include "reactors/conti_calc.h"
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/sim_windows.h"
#include "reactors/ui/stirrer_animation.h"
#include "reactors/ui/tank_picture.h"
#include "platform/numtext.h"
#include "support/crlf_lines.h"
#include "support/temp_dir.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"
#include "reactors/ui/conti_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>

namespace {

using testing_support::sysDec;

using testing_support::grabWindow;

class ContiWindowTest : public testing_support::ContiWindowFixture {
protected:
    QPushButton* button(QWidget* w, const char* name) const { return w->findChild<QPushButton*>(name); }
    frmVGraph2D* chart() const { return registry.formAs<frmVGraph2D>(frmVGraph2D::kName); }
    frmProtokoll* protocol() const { return registry.formAs<frmProtokoll>(frmProtokoll::kName); }
};

} // namespace

TEST_F(ContiWindowTest, StirredTankModesPictureAndProtocolRow) {
    frmRKconti* w = openTank();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Kontinuierlicher Rührreaktor, isotherm");
    EXPECT_TRUE(w->optCalcConti[3]->isChecked());
    EXPECT_EQ(box(w, 13), "0.9");
    EXPECT_EQ(box(w, 14), "0.1");
    EXPECT_TRUE(w->inp(13)->isReadOnly());
    EXPECT_FALSE(w->inp(16)->isReadOnly());
    w->cmdCalc->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "- Die Zeitangabe muss größer Null sein.\r\n");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_FALSE(w->enabled("cmdProtocol")) << "nothing to record";
    EXPECT_FALSE(w->enabled("cmdDiagram"));

    chooseModel(2);
    enter(w, 0, "1");
    enter(w, 10, "0.1");
    enter(w, 16, "10");
    msgs.shown.clear();
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 15), "0.01");
    EXPECT_EQ(box(w, 13), "0.5");
    EXPECT_EQ(box(w, 5), "0.5");
    EXPECT_EQ(box(w, 8), "0.5");
    EXPECT_TRUE(w->enabled("cmdDiagram"));
    // liquid and outflow coloured by the conversion, the feed yellow
    EXPECT_EQ(w->picture->pixelAt(1020, 3900), QColor(128, 255, 128));
    EXPECT_EQ(w->picture->pixelAt(1500, 3200), QColor(128, 255, 128)) << "the liquid right of the shaft";
    EXPECT_EQ(w->picture->pixelAt(1010, 4500), QColor(128, 255, 128)) << "the outflow";
    EXPECT_EQ(w->picture->pixelAt(620, 2600), QColor(255, 255, 0)) << "the feed";
    EXPECT_EQ(w->picture->pixelAt(1500, 2700), w->picture->backColor()) << "above the liquid";
    grabWindow(w, "stirred_tank");

    ASSERT_TRUE(w->enabled("cmdProtocol"));
    button(w, "cmdProtocol")->click();
    frmProtokoll* p = protocol();
    ASSERT_NE(p, nullptr);
    p->cmdRecordResult->click();
    const std::string file = vel::ProtFilePath(ws);
    testing_support::openNewProtocolFile(*p);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    const auto lines = testing_support::crlfLines(testing_support::readBytes(file));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[8], sysDec("1;0;0.5;0.5;0.1;0.5;10;0.1;0.01;0.5;"));

    w->optCalcConti[0]->click();
    EXPECT_FALSE(w->inp(13)->isReadOnly());
    EXPECT_TRUE(w->inp(16)->isReadOnly());
    enter(w, 13, "0.9");
    EXPECT_EQ(box(w, 5), "") << "a typed change clears the result";
    EXPECT_FALSE(w->enabled("cmdDiagram"));
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 16), "90");
    EXPECT_EQ(box(w, 15), "0.001111111");
}

TEST_F(ContiWindowTest, StirredTankEquilibriumLimits) {
    frmRKconti* w = openTank();
    chooseModel(8);
    enter(w, 0, "1");
    enter(w, 3, "0");
    enter(w, 10, "3");
    enter(w, 11, "1");
    w->optCalcConti[0]->click();
    enter(w, 13, "0.8");
    w->cmdCalc->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find(" 0 < U(A) <  .75"), std::string::npos) << msgs.last().text;
    EXPECT_EQ(box(w, 5), "");

    w->optCalcConti[3]->click();
    enter(w, 16, "1");
    msgs.shown.clear();
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 5), "0.4");

    chooseModel(17);
    enter(w, 0, "1");
    enter(w, 1, "1");
    enter(w, 3, "2");
    enter(w, 10, "1");
    enter(w, 11, "1");
    w->optCalcConti[0]->click();
    enter(w, 14, "0.1");
    enter(w, 13, "-0.1");
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_NE(box(w, 5), "") << "A formed from the products";
    enter(w, 13, "0.1");
    w->cmdCalc->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("-.3027757 < U(A) < 0"), std::string::npos) << msgs.last().text;
}

TEST_F(ContiWindowTest, StirrerTurnsStopsAndEndsWithTheWindow) {
    frmRKconti* w = openTank();
    chooseModel(2);
    enter(w, 0, "1");
    enter(w, 16, "10");
    w->chkAnimation->setChecked(true);
    EXPECT_EQ(ws.RuehrerAnimation, vel::kTrue);
    EXPECT_FALSE(w->stirrer().running()) << "turns only after a result";
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_TRUE(w->stirrer().running());
    EXPECT_EQ(w->stirrer().timer().interval(), 80);
    EXPECT_FALSE(w->chkAnimation->isEnabled());
    const QImage started = w->picture->image();
    EXPECT_EQ(w->picture->pixelAt(1440, 3400), QColor(Qt::black)) << "blade end at 420 twips";
    EXPECT_DOUBLE_EQ(w->stirrer().widthOf(frmRKconti::kBladeX), 0.6);
    w->stirrer().tick();
    EXPECT_DOUBLE_EQ(w->stirrer().widthOf(frmRKconti::kBladeX), 0.3);
    EXPECT_NE(w->picture->pixelAt(1440, 3400), QColor(Qt::black));
    EXPECT_NE(w->picture->pixelAt(1230, 3400), w->picture->pixelAt(1300, 3400)) << "blade end at 210 twips";
    w->stirrer().tick();
    EXPECT_DOUBLE_EQ(w->stirrer().widthOf(frmRKconti::kBladeX), 0.6);
    EXPECT_EQ(w->picture->image(), started) << "the inverting pen gives the picture back";

    // a second Start leaves one blade, turning from its wide figure
    w->stirrer().tick();
    w->cmdCalc->click();
    EXPECT_EQ(w->picture->image(), started);

    w->cmdStop->click();
    EXPECT_FALSE(w->stirrer().running());
    EXPECT_TRUE(w->chkAnimation->isEnabled());
    EXPECT_EQ(w->picture->pixelAt(1020, 3900), QColor(255, 255, 0)) << "the empty tank";

    w->cmdCalc->click();
    ASSERT_TRUE(w->stirrer().running());
    enter(w, 10, "0.2");
    EXPECT_FALSE(w->stirrer().running()) << "an edit stops the stirrer";
    EXPECT_EQ(box(w, 5), "");
    w->cmdCalc->click();
    ASSERT_TRUE(w->stirrer().running());
    QPointer<QTimer> timer = &w->stirrer().timer();
    button(w, "cmdEsc")->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.form(frmRKconti::kName), nullptr);
    EXPECT_TRUE(timer.isNull()) << "no timer left";
}

TEST_F(ContiWindowTest, StirredTankDiagramOverTheResidenceTime) {
    frmRKconti* w = openTank();
    chooseModel(2);
    enter(w, 0, "1");
    enter(w, 10, "0.1");
    enter(w, 16, "10");
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    button(w, "cmdDiagram")->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    frmVGraph2D* c = chart();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ws.AnzIntervalle, 200);
    EXPECT_NEAR(ws.tSim[200], 20, 1e-5) << "up to twice the residence time";
    const plat::ChartLabel marker = c->Chart2D1->label(28);
    EXPECT_TRUE(marker.shown);
    EXPECT_DOUBLE_EQ(marker.x, 10);
    // the result shown stays the workspace's: extents and flow of the run, not of the sweep's end
    button(w, "cmdShowKsi")->click();
    EXPECT_EQ(w->caption("lblTextKsi_1"), "ksi(1)/(mol/L) = 0.5");
    EXPECT_DOUBLE_EQ(ws.VStrom, 0.01);
}

TEST_F(ContiWindowTest, AFaultInACalculationIsToldAndGivesThePointerBack) {
    auto expectFault = [this](const char* title) {
        ASSERT_EQ(msgs.shown.size(), 1u) << title;
        EXPECT_EQ(msgs.last().text, "Berechnungsfehler aufgetreten");
        EXPECT_EQ(msgs.last().title, title);
        EXPECT_EQ(hourglass.count(), 0) << title << ": the busy pointer is gone";
        EXPECT_EQ(chart(), nullptr) << title << ": no curves of a failed run";
        msgs.shown.clear();
    };
    // the stirred tank's Start: order 30 of a feed of 1E30 overflows
    frmRKconti* t = openTank();
    chooseModel(20);
    main->modelWindow()->txtOrdnung()->setText("30");
    t->optCalcConti[0]->click();
    enter(t, 0, "1E30");
    enter(t, 10, "1");
    enter(t, 13, "0.5");
    enter(t, 14, "1");
    msgs.shown.clear();
    t->cmdCalc->click();
    expectFault("Meldung von Sub cmdCalc");
    EXPECT_EQ(box(t, 5), "");
    EXPECT_FALSE(t->enabled("cmdDiagram"));

    // the sweeps after a result, with a fault in the engine (a diagram
    // setting out of its range)
    main->modelWindow()->txtOrdnung()->setText("1.5");
    t->optCalcConti[3]->click();
    enter(t, 0, "1");
    enter(t, 16, "10");
    t->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ws.SpecialScaling = vel::kTrue;
    ws.SpecialScalingNr = 9;
    button(t, "cmdDiagram")->click();
    expectFault("Meldung von Sub cmdDiagram");
    EXPECT_EQ(box(t, 13), "0.8124198") << "the result stays";

    frmKaskade* k = openCascade();
    enter(k, 0, "1");
    enter(k, 16, "10");
    finish(k);
    k->cmdStart->click();
    finish(k);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    ws.NKaskade = 0;
    button(k, "cmdDiagram")->click();
    expectFault("Meldung von Sub cmdDiagram");
    k->cmdDiagram2->click();
    expectFault("Meldung von Sub cmdDiagram2");
}

TEST_F(ContiWindowTest, CascadeModeTwoStageCountAndProtocolRows) {
    frmKaskade* w = openCascade();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "  Rührkesselkaskade, isotherm");
    chooseModel(2);
    EXPECT_EQ(ws.ContiModus, 3);
    EXPECT_EQ(w->Label1->text(), "(1 < N < 8)");
    w->optCalcKask[2]->click();
    EXPECT_TRUE(w->inp(16)->isReadOnly());
    enter(w, 0, "1");
    enter(w, 14, "0.1");
    enter(w, 15, "0.05");
    enter(w->txtNKask, "4");
    finish(w);
    EXPECT_EQ(ws.NKaskade, 4);
    w->cmdStart->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 16), "8");
    EXPECT_EQ(w->lblZeitProKessel->text(), "Verweilzeit pro Kessel: 2 s");
    const std::regex conversion("U\\(A\\) = 0[.,]\\d{2,4}"); // the system's separator
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(std::regex_match(w->caption("lblUA", k), conversion)) << w->caption("lblUA", k);
        EXPECT_EQ(w->boxText("cA", 5 * k - 4), num::systemText(static_cast<float>(ws.cKaskade(k + 1, 1)), '.', 7)) << k;
    }
    EXPECT_EQ(box(w, 13), num::systemText(static_cast<float>(w->UStufe()[4]), '.', 7));
    finish(w);

    ASSERT_TRUE(w->enabled("cmdProtocol"));
    button(w, "cmdProtocol")->click();
    ASSERT_NE(protocol(), nullptr);
    // the stage count changed after the run: the run's four stages are recorded
    enter(w->txtNKask, "2");
    finish(w);
    protocol()->cmdRecordResult->click();
    ASSERT_EQ(ws.AnzProtZeilen, 4);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(ws.ProtTab(vel::kColCascade, r), r);
    EXPECT_FLOAT_EQ(ws.ProtTab(vel::kColT, 4), 2);
    EXPECT_EQ(ws.ProtTab(vel::kColBegin, 2), ws.ProtTab(vel::kColEnd, 1));

    msgs.shown.clear();
    enter(w->txtNKask, "8");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "N muss zwischen 2 und 7 liegen");
    EXPECT_EQ(w->txtNKask->text(), "2");
    EXPECT_EQ(ws.NKaskade, 2);
    finish(w);
    w->txtNKask->clear();
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_EQ(ws.NKaskade, 1);
    enter(w->txtNKask, "6");
    EXPECT_TRUE(w->cmdStart->isEnabled());
    EXPECT_EQ(w->widthTwips(), frmKaskade::kWideWidth);
    finish(w);
    enter(w->txtNKask, "3");
    finish(w);
    EXPECT_EQ(w->widthTwips(), frmKaskade::kWideWidth) << "not narrowed again";
}

TEST_F(ContiWindowTest, CascadeStageCountWrittenBackIsReplacedByTheNextKey) {
    frmKaskade* w = openCascade();
    chooseModel(2);
    finish(w);
    msgs.shown.clear();
    enter(w->txtNKask, "1");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "N muss zwischen 2 und 7 liegen");
    EXPECT_EQ(w->txtNKask->text(), "2");
    EXPECT_EQ(w->txtNKask->selectedText(), "2");
    finish(w);
    testing_support::typeKeys(w->txtNKask, "4");
    EXPECT_EQ(msgs.shown.size(), 1u) << msgs.last().text;
    EXPECT_EQ(w->txtNKask->text(), "4");
    EXPECT_EQ(ws.NKaskade, 4);
    finish(w);
}

// The time per tank follows the total time the window shows, also on opening,
// when another window has left a reaction time behind.
TEST_F(ContiWindowTest, CascadeOpensWithTheTimePerTankOfItsOwnTime) {
    ws.tReaktor = 60;  // the batch reactor's time, say
    frmKaskade* w = openCascade();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(num::val(box(w, 16)), 0) << box(w, 16);
    EXPECT_EQ(w->lblZeitProKessel->text(), "Verweilzeit pro Kessel: 0 s");
    enter(w->txtNKask, "4");
    finish(w);
    EXPECT_EQ(w->lblZeitProKessel->text(), "Verweilzeit pro Kessel: 0 s") << "another stage count";
    // a typed time: 6 s in four tanks
    enter(w, 16, "6");
    // with the point of the boxes beside it, whatever the system writes
    EXPECT_EQ(w->lblZeitProKessel->text().toStdString(), "Verweilzeit pro Kessel: 1.5 s");
}

TEST_F(ContiWindowTest, CascadeColoursItsTanksStageByStage) {
    frmKaskade* w = openCascade();
    chooseModel(2);
    enter(w, 0, "1");
    enter(w, 10, "1");
    enter(w, 14, "0.1");
    enter(w, 16, "3");
    enter(w->txtNKask, "3");
    finish(w);
    const double x2 = reactors::tankCentre(2);
    w->cmdStart->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 15), "0.1");
    EXPECT_EQ(box(w, 13), "0.875");
    EXPECT_EQ(w->boxText("cA", 1), "0.5");
    EXPECT_EQ(w->boxText("cA", 6), "0.25");
    EXPECT_EQ(w->caption("lblUA", 2), "U(A) = 0.75"); // the point, as the boxes beside it
    // one tank after another, the window closed to input meanwhile
    ASSERT_TRUE(w->sequenceRunning());
    EXPECT_EQ(w->sequenceTimer().interval(), frmKaskade::kColourPauseMs);
    EXPECT_GT(hourglass.count(), 0);
    EXPECT_EQ(w->picture().pixelAt(reactors::tankCentre(1), 4300), QColor(128, 255, 128));
    EXPECT_EQ(w->picture().pixelAt(x2, 4300), QColor(255, 255, 0));
    w->sequenceStep();
    EXPECT_EQ(w->picture().pixelAt(x2, 4300), QColor(64, 255, 191));
    finish(w);
    EXPECT_EQ(hourglass.count(), 0);
    EXPECT_EQ(w->picture().pixelAt(reactors::tankCentre(3), 4300), QColor(32, 255, 223));
    EXPECT_EQ(w->picture().pixelAt(x2 - 400, 2370), QColor(128, 255, 128)) << "the stream from tank 1";
    EXPECT_EQ(w->picture().pixelAt(reactors::tankCentre(1) - 400, 2370), QColor(255, 255, 0)) << "the feed";
    EXPECT_EQ(w->picture().pixelAt(x2 - 10, 4910), QColor(64, 255, 191)) << "the outlet of tank 2";

    // Diagramm c(N) after c(t) still draws the stages shown; each chart comes
    // to the front, and back in the cascade the number of tanks has the focus.
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    QMdiArea* mdi = main->mdiArea();
    w->cmdDiagram2->click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    EXPECT_DOUBLE_EQ(chart()->Chart2D1->label(28).x, 3);
    EXPECT_EQ(mdi->activeSubWindow(), chart()->parentWidget()) << "c(t) in front";
    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    button(w, "cmdDiagram")->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_DOUBLE_EQ(ws.cSimA[ws.AnzIntervalle], 0.125);
    EXPECT_EQ(mdi->activeSubWindow(), chart()->parentWidget()) << "c(N) in front";
    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_TRUE(w->txtNKask->hasFocus());

    // the stirrers: ticking the box turns every blade at once
    w->chkAnimation->setChecked(false);
    w->chkAnimation->setChecked(true);
    EXPECT_TRUE(w->stirrers().running());
    EXPECT_FALSE(w->chkAnimation->isEnabled());
    w->stirrers().tick();
    for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(w->stirrers().widthOf(reactors::tankCentre(k)), 0.3) << k;

    // a typed change takes the result back
    enter(w, 10, "2");
    EXPECT_FALSE(w->stirrers().running());
    EXPECT_EQ(w->picture().pixelAt(x2, 4300), QColor(255, 255, 0));
    EXPECT_EQ(w->boxText("cA", 6), "");
    EXPECT_FALSE(w->enabled("cmdProtocol"));
    EXPECT_FALSE(w->cmdDiagram2->isEnabled());
}

TEST_F(ContiWindowTest, ClosingTheCascadeMidSequenceEndsCleanly) {
    frmKaskade* w = openCascade();
    chooseModel(2);
    enter(w, 0, "1");
    enter(w, 16, "5");
    enter(w->txtNKask, "5");
    finish(w);
    w->chkAnimation->setChecked(true);
    w->cmdStart->click();
    ASSERT_TRUE(w->sequenceRunning());
    QPointer<QTimer> sequence = &w->sequenceTimer();
    QPointer<QTimer> stirrers = &w->stirrers().timer();
    if (std::getenv("VELORAN_GRAB_DIR")) {
        finish(w);
        QApplication::processEvents();
        grabWindow(w, "cascade_5");
        w->cmdStart->click();
    }
    button(w, "cmdEsc")->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.form(frmKaskade::kName), nullptr);
    EXPECT_TRUE(sequence.isNull());
    EXPECT_TRUE(stirrers.isNull());
    EXPECT_EQ(hourglass.count(), 0) << "the busy cursor is given back";
}

TEST_F(ContiWindowTest, EngineRefusalOnTheFirstRunLeavesNothingToRecord) {
    frmRKconti* w = openTank();
    chooseModel(7);
    w->optCalcConti[0]->click();
    enter(w, 0, "1");
    enter(w, 1, "0.1");
    enter(w, 13, "0.9");
    w->cmdCalc->click();
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().text, "für den gewünschten Umsatz ist die Anfangskonzentration von Stoff B nicht ausreichend");
    EXPECT_EQ(box(w, 5), "");
    EXPECT_EQ(box(w, 16), "");
    EXPECT_FALSE(w->enabled("cmdDiagram"));
    EXPECT_FALSE(w->enabled("cmdProtocol")) << "no result to record";
}

TEST_F(ContiWindowTest, EqualForwardAndBackConstantsShowEveryDigit) {
    // A + B <=> P + Q with k1 = k2 = 1 and c0(A) = c0(B) = 1: the balance
    // x = tau (1 - 2 x) gives x = 0.3 at tau = 0.75
    frmRKconti* w = openTank();
    chooseModel(19);
    for (auto [index, text] : {std::pair{0, "1"}, {1, "1"}, {10, "1"}, {11, "1"}, {16, "0.75"}}) enter(w, index, text);
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 5), "0.7");
    EXPECT_EQ(box(w, 6), "0.7");
    EXPECT_EQ(box(w, 8), "0.3");
    EXPECT_EQ(box(w, 9), "0.3");
    EXPECT_EQ(ws.kConst[2], 1) << "k2 stays as typed";

    // two stages of tau/2 = 0.375 each: x1 = 3/14, then x2 = 6/49, so the
    // outlet holds c(A) = 65/98 and c(P) = 33/98
    frmKaskade* k = openCascade();
    ASSERT_NE(k, nullptr);
    for (auto [index, text] : {std::pair{0, "1"}, {1, "1"}, {10, "1"}, {11, "1"}, {16, "0.75"}}) enter(k, index, text);
    enter(k->txtNKask, "2");
    finish(k);
    k->cmdStart->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    finish(k);
    EXPECT_EQ(k->boxText("cA", 6), num::systemText(65.0f / 98, '.', 7));
    EXPECT_EQ(k->boxText("cA", 9), num::systemText(33.0f / 98, '.', 7));
    EXPECT_EQ(k->boxText("cA", 1), num::systemText(11.0f / 14, '.', 7));
}

TEST_F(ContiWindowTest, StirredTankWithAVanishingConstantKeepsItsOutletPossible) {
    // A + B => C; A + C => P with c(A,0) = 2, c(B,0) = 1, tau = 100: k2 =
    // 1E-17 showed U(A) = .1759 and k2 <= 1E-18 c(C) = 2 and c(P) = -1; the
    // outlet tends to that of A + B => C alone, 10 x^2 - 31 x + 20 = 0 for x = 2 U(A)
    frmRKconti* w = openTank();
    chooseModel(7);
    const double x = (31 - std::sqrt(161.0)) / 20;
    for (const char* k2 : {"1E-17", "1E-18", "1E-30"}) {
        SCOPED_TRACE(k2);
        for (auto [index, text] : {std::pair{0, "2"}, {1, "1"}, {10, "0.1"}, {11, k2}, {16, "100"}}) enter(w, index, text);
        msgs.shown.clear();
        w->cmdCalc->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(box(w, 13), num::systemText(static_cast<float>(x / 2), '.', 7));
        EXPECT_EQ(box(w, 5), num::systemText(static_cast<float>(2 - x), '.', 7));
        EXPECT_EQ(box(w, 7), num::systemText(static_cast<float>(x), '.', 7));
        EXPECT_GT(num::val(box(w, 8)), 0);
        EXPECT_LT(num::val(box(w, 8)), 1e-14);
    }
    grabWindow(w, "stirred_tank_vanishing_k2");
    // a fast first reaction in a short time: no product below 0 either
    for (auto [index, text] : {std::pair{10, "1E16"}, {11, "0.05"}, {16, "1E-9"}}) enter(w, index, text);
    msgs.shown.clear();
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_GT(num::val(box(w, 8)), 0);
    EXPECT_LE(num::val(box(w, 7)), 1);
}

// The stage searches of models 20 and 7 end where the shown digits are final:
// the worked examples' digits, and the stage balances solved in the test.
TEST_F(ContiWindowTest, CascadeStageSearchesShowFinalDigits) {
    frmKaskade* w = openCascade();
    ASSERT_NE(w, nullptr);
    auto run = [&](int model, std::initializer_list<std::pair<int, const char*>> inputs, const char* tanks) {
        chooseModel(model);
        for (auto [index, text] : inputs) enter(w, index, text);
        enter(w->txtNKask, tanks);
        finish(w);
        w->cmdStart->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        finish(w);
    };
    // Each stage's balances solved here by bisection in long double; each of
    // the N stages has 1/N of the whole residence time 4.
    auto bisect = [](auto rest, long double hi) {
        long double lo = 0;
        for (int i = 0; i < 200; ++i) (rest((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    };
    run(20, {{0, "1"}, {10, "0.15"}, {14, "1"}, {16, "4"}}, "7");  // order 1.5
    EXPECT_EQ(w->boxText("cA", 5 * 4 + 1), "0.6913199") << "c(A) of stage 5";
    {
        // A => P at the rate k c(A)^1.5: c(in) - c = tau k c^1.5 in each stage
        long double c = 1;
        const long double tau = 4.0L / 7, k = 0.15L;
        for (int stage = 1; stage <= 5; ++stage) {
            const long double in = c;
            c = bisect([&](long double x) { return in - x - tau * k * std::pow(x, 1.5L); }, in);
        }
        EXPECT_EQ(w->boxText("cA", 5 * 4 + 1), num::systemText(static_cast<float>(c), '.', 7)) << double(c);
    }
    run(7, {{0, "1"}, {1, "1"}, {10, "0.15"}, {11, "0.2"}, {14, "1"}, {16, "4"}}, "5");
    EXPECT_EQ(w->boxText("cA", 5 * 3 + 4), "0.07398936") << "c(P) of stage 4";
    {
        // A + B => C (k1), A + C => P (k2): for the outlet c(A) of a stage, B
        // and C follow from their balances, and what is left of A's falls as
        // c(A) grows; P gains what the second reaction makes
        const long double tau = 4.0L / 5, k1 = 0.15L, k2 = 0.2L;
        long double a = 1, b = 1, c = 0, p = 0;
        for (int stage = 1; stage <= 4; ++stage) {
            auto bOf = [&](long double x) { return b / (1 + tau * k1 * x); };
            auto cOf = [&](long double x) { return (c + tau * k1 * x * bOf(x)) / (1 + tau * k2 * x); };
            const long double x = bisect([&](long double y) { return a - y - tau * y * (k1 * bOf(y) + k2 * cOf(y)); }, a);
            p += tau * k2 * x * cOf(x);
            const long double nb = bOf(x), nc = cOf(x);
            a = x, b = nb, c = nc;
        }
        EXPECT_EQ(w->boxText("cA", 5 * 3 + 4), num::systemText(static_cast<float>(p), '.', 7)) << double(p);
    }
}

TEST_F(ContiWindowTest, AFailedRunLeavesNoTimeOrFlowBehind) {
    // the engine had written tau = 0 (and a flow) into the workspace before it
    // found the conversion out of reach; the other windows show tReaktor
    frmRKconti* w = openTank();
    chooseModel(7);
    w->optCalcConti[0]->click();
    enter(w, 0, "1");
    enter(w, 1, "1");
    enter(w, 13, "0.5");
    w->cmdCalc->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    // Start reads the quantities as their boxes show them
    const double tau = num::val(box(w, 16)), flow = num::val(box(w, 15));
    ASSERT_GT(tau, 0);
    enter(w, 1, "0.1");
    enter(w, 13, "0.9");
    w->cmdCalc->click();
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(ws.tReaktor, tau);
    EXPECT_EQ(ws.VStrom, flow);

    // the cascade: the flow of stage 1 and the total time of mode 2 came
    // back although a stage overflowed (order 30 of a feed of 1E30)
    frmKaskade* k = openCascade();
    chooseModel(20);
    main->modelWindow()->txtOrdnung()->setText("30");
    enter(k, 0, "1E30");
    enter(k, 10, "1");
    enter(k, 16, "10");
    finish(k);
    for (int mode : {3, 2}) {
        k->optCalcKask[mode]->click();
        if (mode == 2) enter(k, 15, "0.5");
        finish(k);
        const double before = num::val(box(k, 16)), flowBefore = num::val(box(k, 15)), ua = ws.UA;
        msgs.shown.clear();
        k->cmdStart->click();
        finish(k);
        ASSERT_EQ(msgs.shown.size(), 1u) << mode;
        EXPECT_EQ(msgs.last().text, "Berechnungsfehler aufgetreten");
        EXPECT_EQ(ws.tReaktor, before) << mode;
        EXPECT_EQ(ws.VStrom, flowBefore) << mode;
        EXPECT_EQ(ws.UA, ua) << mode;
    }
}

TEST_F(ContiWindowTest, QuotientsNoBoxCanShowAreRefusedNamingTheirInputs) {
    // V* = V / tau of a tiny tau (typed, or from a tiny U) showed " inf"
    frmRKconti* w = openTank();
    struct Case {
        int model, mode, box;
        const char* typed;
        std::string line;
    };
    const Case cases[] = {
        // and tau = 1E-46 itself lies below what its box shows
        {13, 0, 13, "1E-46", "- Der Volumenstrom V* liegt für U(A) = 1E-46 und V = .1 außerhalb des Zahlenbereichs\r\n"
                             "- Die mittlere Verweilzeit t liegt für U(A) = 1E-46 und V = .1 außerhalb des Zahlenbereichs\r\n"},
        {13, 3, 16, "1E-46", "- Der Volumenstrom V* liegt für V = .1 und t = 1E-46 außerhalb des Zahlenbereichs\r\n"},
        {2, 4, 16, "1E38", "- Das Reaktionsvolumen V liegt für V* = 1000 und t = 1E+38 außerhalb des Zahlenbereichs\r\n"},
    };
    for (const Case& c : cases) {
        chooseModel(c.model);
        w->optCalcConti[c.mode]->click();
        enter(w, 0, "1");
        if (!w->inp(1)->isHidden()) enter(w, 1, "1");
        enter(w, 14, "0.1");
        enter(w, 15, "1000");
        enter(w, c.box, c.typed);
        msgs.shown.clear();
        w->cmdCalc->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.line;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text, c.line);
        for (int i = 5; i <= 16; ++i) EXPECT_EQ(box(w, i).find("inf"), std::string::npos) << c.line << " box " << i;
        EXPECT_EQ(box(w, 5), "");
        EXPECT_FALSE(w->enabled("cmdDiagram"));
    }

    // the cascade: the total time of mode 3 likewise
    frmKaskade* k = openCascade();
    chooseModel(2);
    enter(k, 0, "1");
    enter(k, 16, "1E-46");
    finish(k);
    msgs.shown.clear();
    k->cmdStart->click();
    finish(k);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text, "- Der Volumenstrom V* liegt für V = .1 und t = 1E-46 außerhalb des Zahlenbereichs\r\n");
    EXPECT_EQ(box(k, 15).find("inf"), std::string::npos);
    EXPECT_EQ(k->boxText("cA", 1), "");
    EXPECT_FALSE(k->enabled("cmdDiagram"));
}

TEST_F(ContiWindowTest, AResidenceTimeOrVolumeItsBoxWouldShowAsZeroIsRefused) {
    // A + B <=> 2P beside 3.4E+38 of P runs back at 4.5E+77 per second:
    // U(A) = -3.4E+38 takes tau = c(A,0) U / r = 9.725553E-51 (mpmath, the
    // constants as Singles), V* = 1E-20 / tau = 1.028219E+30; A => P between
    // V = 1E-30 and V* = 1E+30 stays tau = 1E-60. A box would show tau (and
    // V = V* tau) as 0, a tank in which nothing stays.
    struct Case {
        int model, mode;
        std::array<const char*, 4> typed;  // U, V, V*, tau ("" where computed)
        std::string lines;
    };
    const std::array<const char*, 5> m12 = {"1.274483E-11", "3.072663E18", "", "3.4028234E38", ""};
    const Case cases[] = {
        {12, 0, {"-3.4E38", "1E-20", "", ""}, "- Die mittlere Verweilzeit t liegt für U(A) =-3.4E+38 und V = 1E-20 außerhalb des Zahlenbereichs\r\n"},
        {12, 1, {"-3.4E38", "", "1", ""},
         "- Das Reaktionsvolumen V liegt für U(A) =-3.4E+38 und V* = 1 außerhalb des Zahlenbereichs\r\n"
         "- Die mittlere Verweilzeit t liegt für U(A) =-3.4E+38 und V* = 1 außerhalb des Zahlenbereichs\r\n"},
        {2, 2, {"", "1E-30", "1E30", ""}, "- Die mittlere Verweilzeit t liegt für V = 1E-30 und V* = 1E+30 außerhalb des Zahlenbereichs\r\n"},
    };
    frmRKconti* w = openTank();
    for (const Case& c : cases) {
        chooseModel(c.model);
        w->optCalcConti[c.mode]->click();
        if (c.model == 12) {
            for (int i = 0; i < 5; ++i)
                if (*m12[static_cast<std::size_t>(i)]) enter(w, i, m12[static_cast<std::size_t>(i)]);
            enter(w, 10, "4.075333E-06");
            enter(w, 11, "3.847865");
        } else {
            enter(w, 0, "1");
            enter(w, 10, "0.1");
        }
        for (int i = 0; i < 4; ++i)
            if (*c.typed[static_cast<std::size_t>(i)]) enter(w, 13 + i, c.typed[static_cast<std::size_t>(i)]);
        msgs.shown.clear();
        w->cmdCalc->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.lines << ": tau shown" << box(w, 16) << ", V" << box(w, 14);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text, c.lines);
        EXPECT_EQ(box(w, 5), "");
        EXPECT_FALSE(w->enabled("cmdDiagram"));
    }

    // the cascade's total time of V and V* likewise
    frmKaskade* k = openCascade();
    chooseModel(2);
    k->optCalcKask[2]->click();
    enter(k, 0, "1");
    enter(k, 10, "0.1");
    enter(k, 14, "1E-30");
    enter(k, 15, "1E30");
    finish(k);
    msgs.shown.clear();
    k->cmdStart->click();
    finish(k);
    ASSERT_EQ(msgs.shown.size(), 1u) << "t shown" << box(k, 16);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text, "- Die mittlere Verweilzeit t liegt für V = 1E-30 und V* = 1E+30 außerhalb des Zahlenbereichs\r\n");
    EXPECT_EQ(k->boxText("cA", 1), "");
    EXPECT_FALSE(k->enabled("cmdDiagram"));
}

// The stirred tank's sweep starts just above tau = 0 and ends at twice the
// residence time, where the chart's range ends, in every time unit: in days or
// years its fixed start of 1E-6 made the curves start late and run past the
// range.
TEST_F(ContiWindowTest, TheTankSweepStaysInItsRangeInEveryTimeUnit) {
    const struct {
        int unit;
        const char* tau;
    } cases[] = {{0, "10"}, {2, "0.003"}, {3, "1E-3"}, {4, "2E-6"}};
    for (const auto& c : cases) {
        main->modelWindow()->optZeit(c.unit)->click();
        frmRKconti* w = openTank();
        ASSERT_NE(w, nullptr);
        chooseModel(2);
        enter(w, 0, "1");
        enter(w, 10, "0.1");
        enter(w, 16, c.tau);
        w->cmdCalc->click();
        msgs.shown.clear();
        button(w, "cmdDiagram")->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        frmVGraph2D* ch = chart();
        ASSERT_NE(ch, nullptr);
        const plat::Chart2D& g = *ch->Chart2D1;
        const double x0 = g.axisMin(plat::ChartAxis::X), x1 = g.axisMax(plat::ChartAxis::X);
        const int n = g.pointCount(frmVGraph2D::kCurveGroup, 1);
        ASSERT_EQ(n, 201) << c.tau;
        EXPECT_LT(g.x(1, 1, 1) - x0, 1e-6 * (x1 - x0)) << "unit " << c.unit;
        EXPECT_NEAR(g.y(1, 1, 1), 1, 1e-5) << "the inlet concentration at tau = 0, unit " << c.unit;
        for (int i = 1; i <= n; ++i) ASSERT_LE(g.x(1, 1, i), x1 + 1e-6 * (x1 - x0)) << "unit " << c.unit << ", point " << i;
    }
}

// The continuous reactors have no steady state of the enzyme model: the main
// menu refuses to open them for it, and when it is chosen beside an open
// stirred tank or cascade their "Start" refuses it in the same words, in
// every mode, whatever is typed. E(0) 1, S(0) 1, U 0,5, V 0,1 showed E = 0.5
// and ES = 0.4966446, E + ES short of E(0) by what had turned into P: no
// outlet is shown, no diagram and no protocol row are offered.
TEST_F(ContiWindowTest, TheEnzymeModelIsRefusedByEveryContinuousReactorInEveryMode) {
    const std::string refusal = "Sorry, hieran wird noch gearbeitet";
    struct Case {
        bool cascade;
        int mode;
        std::vector<std::pair<int, QString>> typed;  // box, text typed
    };
    const std::vector<Case> cases = {
        {false, 0, {{0, "1"}, {1, "1"}, {13, "0,5"}, {14, "0,1"}}},  // the user's inputs
        {false, 1, {{0, "1"}, {1, "1"}, {13, "0,5"}, {15, "0,02"}}},
        {false, 2, {{0, "0,5"}, {1, "5"}, {14, "0,1"}, {15, "0,02"}}},
        {false, 3, {{0, "0,5"}, {1, "5"}, {14, "0,1"}, {16, "5"}}},
        {false, 4, {{0, "2E-6"}, {1, "3E3"}, {15, "1E-3"}, {16, "1E4"}}},
        {true, 2, {{0, "1"}, {1, "1"}, {14, "0,1"}, {15, "0,02"}}},
        {true, 3, {{0, "0,5"}, {1, "5"}, {14, "0,1"}, {16, "5"}}},
        {true, 4, {{0, "1"}, {1, "2"}, {15, "0,02"}, {16, "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cascade ? "cascade" : "tank") + " mode " + std::to_string(c.mode));
        chooseModel(10);
        msgs.shown.clear();
        main->item(c.cascade ? "mnuKaskade" : "mnuKontRK")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(msgs.shown.size(), 1u) << "the menu refuses the enzyme model";
        EXPECT_EQ(msgs.last().text, refusal);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");

        chooseModel(2);
        SimWindowBase* w = c.cascade ? static_cast<SimWindowBase*>(openCascade()) : openTank();
        ASSERT_NE(w, nullptr);
        chooseModel(10);  // beside the open window
        if (c.cascade) static_cast<frmKaskade*>(w)->optCalcKask[c.mode]->click();
        else static_cast<frmRKconti*>(w)->optCalcConti[c.mode]->click();
        for (const auto& [index, text] : c.typed) enter(w, index, text);
        for (int i = 1; i <= 3; ++i) enter(w, 9 + i, i == 1 ? "1,5" : i == 2 ? "0,01" : "0,005");
        msgs.shown.clear();
        calculate(w);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().text, refusal);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        for (int i = 5; i <= 9; ++i) EXPECT_EQ(box(w, i), "") << "outlet box " << i;
        if (c.cascade)
            for (int i = 1; i <= 5 * 2; ++i) EXPECT_EQ(w->boxText("cA", i), "") << "stage box " << i;
        EXPECT_FALSE(w->enabled("cmdDiagram"));
        EXPECT_FALSE(w->enabled("cmdShowKsi"));
        EXPECT_FALSE(w->enabled("cmdProtocol"));
        w->controlAs<QPushButton>("cmdEsc")->click();
        QApplication::processEvents();
    }
}
