// The batch and tube reactor windows and the result protocol on VELORAN's main
// window, driven through their controls: boxes, keys, buttons, the pictures,
// the protocol file and the clipboard.
#include "engine/exact_course.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/twips_picture.h"
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/background_calc.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/sim_windows.h"
#include "platform/numtext.h"
#include "support/gated_threads.h"
#include "support/crlf_lines.h"
#include "support/refused_threads.h"
#include "support/temp_dir.h"
#include "support/ui/beside_the_loop.h"
#include "support/ui/real_app.h"
#include "support/ui/system_decimal.h"
#include "reactors/ui/reactor_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using testing_support::sysDec;

using testing_support::typeKeys;

using testing_support::crlfLines;

// Drives the simulation windows by box number, so the numbering matters to every test below: 0 to
// 3 are the feed concentrations of A, B, C and P, 5 to 8 those at the end in the same order, 10
// and 11 the constants k1 and k2, 13 the conversion U, 14 the time, 15 the tube's length and 16
// its velocity. The batch's optInpSelect[0] prescribes the time and [1] the conversion; the tube
// has the length at [1] and the conversion at [2]. Results are read back from the boxes, from ws
// and from the messages caught in msgs.
class ReactorWindowTest : public testing_support::ReactorWindowFixture {
protected:
    frmProtokoll* protocol() const { return registry.formAs<frmProtokoll>(frmProtokoll::kName); }
    // Follows ws, so the answer changes as soon as a protocol file has been written and the next
    // name is chosen. A test that wants to read the file must take this path before the rows are
    // written.
    std::string protocolFile() const { return vel::ProtFilePath(ws); }
};

/** Saves a picture of the window when VELORAN_GRAB_DIR names a folder. */
void grab(QWidget* w, const char* name) {
    QApplication::processEvents(); // a shown extents frame has asked for room
    // A form inside the main window sits in a frame, its parent widget, and the picture and the
    // height check are meant for both together; a window without a parent stands for itself. Both
    // checks run on every call, while a picture is saved only if the variable is set.
    QWidget* f = w->parentWidget() ? w->parentWidget() : w;
    const QPixmap pm = f->grab();
    EXPECT_GE(f->height(), f->minimumSizeHint().height()) << name << ": every control shown whole";
    EXPECT_FALSE(pm.isNull());
    if (const char* d = std::getenv("VELORAN_GRAB_DIR")) pm.save(QString("%1/%2.png").arg(d, name));
}

} // namespace

// Model 2 decays as e^(-k1 t), so k1 = 0.1 and t = 10 leave e^-1 of A. The boxes show the nearest
// Single in seven digits: 0.36787944 becomes 0.3678795, and U, 0.63212056, becomes 0.6321205.
// Correctly rounded decimals of the exact values would end in 4 and 6, so the expected texts must
// not be "corrected" to them.
TEST_F(ReactorWindowTest, BatchRunIsRecordedInTheProtocolFileAndClipboard) {
    frmBatch* w = openBatch();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Batch-Reaktor, isotherm");
    chooseModel(2);
    EXPECT_EQ(w->caption("Label7"), "kinet. Modell:  " + ws.ModelText[2]);
    EXPECT_FALSE(w->enabled("cmdProtocol"));
    w->optInpSelect[0]->click();
    enter(w, 0, "1");
    enter(w, 10, "0.1");
    enter(w, 14, "10");
    w->cmdCalcBatch->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 5), "0.3678795");
    EXPECT_EQ(box(w, 8), "0.6321205");
    EXPECT_EQ(box(w, 13), "0.6321205");
    EXPECT_TRUE(w->enabled("cmdDiagram"));
    EXPECT_TRUE(w->enabled("cmdShowKsi"));
    // The liquid's colour is worked out from the expected conversion by the same function the
    // program has for it, so this checks that the picture took over the result of the run, not the
    // colour scale itself. Fixed colours of the scale are checked in the tube test.
    EXPECT_EQ(w->picture->pixelAt(1200, 3400), plat::colorOfRgb(vel::ConversionColour(0.6321205)));
    EXPECT_EQ(w->picture->pixelAt(1200, 2200), QColor(255, 255, 0)) << "the stirrer";
    // the fills stay inside their outlines
    EXPECT_EQ(w->picture->pixelAt(1200, 2400), w->picture->backColor()) << "above the liquid";
    EXPECT_EQ(w->picture->pixelAt(450, 3200), w->picture->backColor()) << "beside the vessel";
    EXPECT_EQ(w->picture->pixelAt(1200, 3625), QColor(0, 0, 0)) << "the outlet valve";

    w->findChild<QPushButton*>("cmdShowKsi")->click();
    EXPECT_TRUE(w->visible("fraKsi"));
    EXPECT_EQ(w->caption("lblTextKsi_1"), "ksi(1)/(mol/L) = 0.6321205");
    EXPECT_FALSE(w->visible("lblTextKsi_2")) << "one reaction";
    grab(w, "batch");

    ASSERT_TRUE(w->enabled("cmdProtocol"));
    w->findChild<QPushButton*>("cmdProtocol")->click();
    frmProtokoll* p = protocol();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(w->enabled("cmdProtocol")) << "while the protocol is open";
    EXPECT_EQ(p->lblProtText2->text().toStdString(), protocolFile()) << "shows where it writes";
    EXPECT_FALSE(p->cmdOpenNew->isEnabled());
    p->cmdRecordResult->click();
    EXPECT_TRUE(p->cmdOpenNew->isEnabled());
    // Taken while the row is still unwritten: afterwards protocolFile() gives the name of the next
    // file, and the lines below would look in the wrong place.
    const std::string written = protocolFile();
    grab(p, "protocol");
    testing_support::openNewProtocolFile(*p);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;

    const auto lines = crlfLines(testing_support::readBytes(written));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[2], "Calculation of a Batch Reactor");
    EXPECT_EQ(lines[7], "c_beg(A);c_beg(P);c_end(A);c_end(P);k1;U(A);t; ksi(1);");
    EXPECT_EQ(lines[8], sysDec("1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;"));
    const auto clip = crlfLines(QGuiApplication::clipboard()->text().toStdString());
    ASSERT_GE(clip.size(), 9u);
    EXPECT_EQ(clip[8], sysDec("1\t0\t0.3678795\t0.6321205\t0.1\t0.6321\t10\t0.6321205\t"));
    EXPECT_FALSE(p->cmdOpenNew->isEnabled());
    EXPECT_NE(protocolFile(), written) << "a new name for the next file";
    EXPECT_EQ(p->lblProtText2->text().toStdString(), protocolFile());

    // closing the protocol gives the protocol button back
    p->cmdClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(registry.IsFormLoaded(frmProtokoll::kName));
    EXPECT_TRUE(w->enabled("cmdProtocol"));
}

// Prescribes the conversion and lets the window find the time. For model 2 that is t = ln 2 / k1 =
// 0.6931472 / 0.1 = 6.931472 at U = 0.5. The two cases after it ask for conversions the feed or
// the equilibrium cannot give, which must end in one message and no result.
TEST_F(ReactorWindowTest, BatchConversionSearchAndRefusals) {
    frmBatch* w = openBatch();
    chooseModel(2);
    w->optInpSelect[1]->click();
    EXPECT_FALSE(w->inp(13)->isReadOnly());
    EXPECT_TRUE(w->inp(14)->isReadOnly());
    enter(w, 0, "1");
    enter(w, 10, "0.1");
    enter(w, 13, "0.5");
    w->cmdCalcBatch->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 14), "6.931472");

    struct Case {
        int model;
        QString c0A, c0B, k1, k2, U;
        std::string text;
    };
    // Model 8 is reversible: with k1 = k2 = 0.3 it comes to rest at U = k1 / (k1 + k2) = 0.5, so
    // 0.6 is out of reach. In model 4 A uses up B one to one: 0.6 of c(A) = 1 needs more than 0.6
    // of B, and only 0.5 is fed. An empty string leaves that box alone.
    const Case cases[] = {
        {8, "2", "", "0.3", "0.3", "0.6", " 0 < U(A) <  .5\r\n\r\n"},
        {4, "1", "0.5", "0.3", "", "0.6", "von B >  .6 sein."},
    };
    for (const Case& c : cases) {
        chooseModel(c.model);
        w->optInpSelect[1]->click();
        enter(w, 0, c.c0A);
        if (!c.c0B.isEmpty()) enter(w, 1, c.c0B);
        enter(w, 10, c.k1);
        if (!c.k2.isEmpty()) enter(w, 11, c.k2);
        enter(w, 13, c.U);
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.model;
        EXPECT_EQ(msgs.last().title, "keine Ausführung möglich");
        EXPECT_EQ(msgs.last().style, plat::Critical);
        const std::string& t = msgs.last().text;
        // Only the end of the message is compared, because that is where the limit worked out for
        // this feed stands; the whole text is printed if it differs.
        EXPECT_EQ(t.substr(t.size() - c.text.size()), c.text) << t;
        EXPECT_EQ(box(w, 5), "") << "nothing computed";
    }
}

TEST_F(ReactorWindowTest, ConversionSearchShowsTheOutletAtTheTimeFound) {
    // The outlet came from the last trial (the tube's at t + h, the batch's
    // at t + t0/1000), and the tube's search of the autocatalytic models
    // started where their conversion hardly moves and failed.
    struct Case {
        bool tube;
        int model;
        QString c0P, k1;
        std::string t, cA, cP;
    };
    // Each time can be checked by hand for c(A,0) = 1 and U = 0.5. Model 1 loses A at a constant
    // rate: 0.5 / 0.05 = 10. Model 2 needs ln 2 / 0.1 = 6.931472. Models 5 and 16 are
    // autocatalytic: ln((0.502 / 0.002) * (1 / 0.5)) / (0.15 * 1.002) = ln 502 / 0.1503 =
    // 41.37458, and c(P) ends at 0.002 + 0.5 = 0.502.
    const Case cases[] = {
        {true, 1, "", "0.05", "10", "0.5", "0.5"},
        {true, 2, "", "0.1", "6.931472", "0.5", "0.5"},
        {false, 5, "0.002", "0.15", "41.37458", "0.5", "0.502"},
        {false, 16, "0.002", "0.15", "41.37458", "0.5", "0.502"},
        {true, 5, "0.002", "0.15", "41.37458", "0.5", "0.502"},
        {true, 16, "0.002", "0.15", "41.37458", "0.5", "0.502"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.tube ? "tube " : "batch ") + std::to_string(c.model);
        // The boxes and captions are reached through the common base, but the choice of the
        // prescribed quantity and the calculate button belong to the two derived windows. The
        // casts back to them are unchecked, so they hold only as long as c.tube decides both here
        // and there.
        SimWindowBase* w = c.tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(c.model);
        if (c.tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
        enter(w, 0, "1");
        if (!c.c0P.isEmpty()) enter(w, 3, c.c0P);
        enter(w, 10, c.k1);
        enter(w, 13, "0.5");
        // At 1 m/s the length equals the time in number, and only the tube has this box.
        if (c.tube) enter(w, 16, "1");
        msgs.shown.clear();
        if (c.tube) static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
        else static_cast<frmBatch*>(w)->cmdCalcBatch->click();
        ASSERT_TRUE(msgs.shown.empty()) << what << ": " << msgs.last().text;
        EXPECT_EQ(box(w, 14), c.t) << what;
        EXPECT_EQ(box(w, 5), c.cA) << what;
        EXPECT_EQ(box(w, 8), c.cP) << what;
        w->findChild<QPushButton*>("cmdShowKsi")->click();
        EXPECT_EQ(w->caption("lblTextKsi_1"), "ksi(1)/(mol/L) = 0.5") << what;
        // the protocol row takes what the boxes show
        EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColEnd, 0), 0.5f) << what;
        // The extent of the one reaction is c(A,0) * U = 1 * 0.5, the same value that the caption
        // of the ksi box shows above.
        EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColKsi, 0), 0.5f) << what;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

TEST_F(ReactorWindowTest, LongSearchKeepsTheWindowPaintingUnderTheBusyPointer) {
    // model 7, c0 2/1, k 0.15/0.05: U = 0.9999 needs t = 99982.64, which was
    // refused after a second of frozen window; every calculation now runs
    // beside the event loop, and the press returns at once
    testing_support::BesideTheLoop beside;
    // Counts the paints that reach the window while its calculation runs; those before and after
    // are left out, as they would prove nothing about a blocked event loop. The filter returns
    // false, so the window still handles each event itself.
    struct PaintCounter : QObject {
        SimWindowBase* w;
        int whileCalculating = 0;
        explicit PaintCounter(SimWindowBase* window) : w(window) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && w->calculating()) ++whileCalculating;
            return false;
        }
    };
    for (bool tube : {false, true}) {
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(7);
        if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
        enter(w, 0, "2");
        enter(w, 1, "1");
        enter(w, 10, "0.15");
        enter(w, 11, "0.05");
        enter(w, 13, "0.9999");
        if (tube) enter(w, 16, "1");
        // A widget can hold the focus only in the active window. Without this the focus check
        // below would depend on what the desktop made active, and the check after the search, that
        // the focus came back, would have no defined start.
        QApplication::setActiveWindow(main.get());
        w->inp(13)->setFocus(); // where the user typed U and pressed Enter
        QApplication::processEvents();
        ASSERT_TRUE(w->inp(13)->hasFocus());
        PaintCounter paints(w);
        w->installEventFilter(&paints);
        bool finished = false;
        // Sets a flag of this round of the loop by reference, so the window must not finish
        // another calculation after the round has ended; it is closed at the end of the round.
        QObject::connect(w, &SimWindowBase::calculationFinished, w, [&finished] { finished = true; });
        msgs.shown.clear();
        // the search ends within a few milliseconds, often before the
        // platform's next frame: its thread waits at a gate until the
        // window has been seen painting
        auto gate = std::make_unique<testing_support::GatedThreads>();
        // The gate is already in place at the press, so the thread started by it is held back. The
        // checks that follow therefore see the window in the middle of a calculation, however
        // quick the search is.
        if (tube) static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
        else static_cast<frmBatch*>(w)->cmdCalcBatch->click();

        EXPECT_TRUE(w->calculating()) << tube;
        EXPECT_EQ(hourglass.count(), 1) << "the busy pointer";
        EXPECT_TRUE(main->isEnabled()) << "nothing greyed: no window repaints for the calculation";
        EXPECT_FALSE(testing_support::takesClick(w->findChild<QPushButton*>("cmdEsc"))) << "no click until the results are back";
        EXPECT_FALSE(testing_support::takesKey(w->inp(13))) << "no key until the results are back";
        EXPECT_EQ(box(w, 5), "") << "no result before the end";
        grab(w, tube ? "tube_searching" : "batch_searching");
        w->update();
        // Gives the requested repaint up to ten turns of the event loop and stops at the first one
        // counted. If none comes, the gate is opened all the same and the count is judged after
        // the search, so a missing paint fails the test and does not hang it.
        for (int i = 0; i < 10 && paints.whileCalculating == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Lets the waiting thread go on. This has to come before the wait for the end, which would
        // otherwise run into its limit of 60 seconds.
        gate.reset();
        QElapsedTimer clock;
        clock.start();
        while (!finished && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(finished) << tube;
        EXPECT_GT(paints.whileCalculating, 0) << tube;
        w->removeEventFilter(&paints);

        ASSERT_TRUE(msgs.shown.empty()) << tube << ": " << msgs.last().text;
        EXPECT_FALSE(w->calculating());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(w->inp(13)->hasFocus()) << "the focus comes back with the input";
        EXPECT_EQ(hourglass.count(), 0);
        EXPECT_EQ(box(w, 14), "99982.64") << tube;
        // c(A) = 2 * (1 - 0.9999) = 2E-4. The time fits this: A and B are fed 2 to 1, so A and C
        // soon run equal and A falls as 1 / (k2 t), which is 1 / (0.05 * 99982.64) = 2.0003E-4.
        // That slow tail is why the search has to go so far.
        EXPECT_NEAR(num::val(box(w, 5)), 2e-4, 1e-10) << tube;
        EXPECT_TRUE(w->enabled("cmdProtocol"));
        grab(w, tube ? "tube_long_search" : "batch_long_search");
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// When the system starts no thread for a calculation, "Berechnen" says so and
// gives the window back as it was before the press: enabled, no busy pointer,
// the button as it was; the next press calculates and the window closes.
TEST_F(ReactorWindowTest, ACalculationWhoseThreadCannotStartLeavesTheWindowAsItWas) {
    for (bool tube : {false, true}) {
        SCOPED_TRACE(tube ? "tube" : "batch");
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        QPushButton* calc = tube ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch;
        const QString caption = calc->text();
        chooseModel(2);
        if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        // The tube gets no velocity here, since its window opens with 1 m/s; time and constant are
        // enough for both, and both must end at the same conversion in the second press.
        enter(w, 0, "1");
        enter(w, 10, "0.1");
        enter(w, 14, "10");
        msgs.shown.clear();
        {
            // Threads are refused only as long as this object lives. The braces end it before the
            // second press, which needs a thread to calculate.
            testing_support::RefusedThreads none;
            calc->click();
        }
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_NE(msgs.last().text.find("Die Berechnung konnte nicht gestartet werden"), std::string::npos) << msgs.last().text;
        // The reason in the message is the system's own text for the error, which differs between
        // libraries and languages. It is therefore asked for here instead of being written out.
        EXPECT_NE(msgs.last().text.find(std::make_error_code(std::errc::resource_unavailable_try_again).message()),
                  std::string::npos)
            << msgs.last().text;
        EXPECT_EQ(msgs.last().style, plat::Critical);
        EXPECT_FALSE(w->calculating());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(hourglass.count(), 0);
        EXPECT_EQ(calc->text(), caption);
        EXPECT_EQ(box(w, 5), "") << "no result";

        msgs.shown.clear();
        calc->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(box(w, 13), "0.6321205");
        // The form's parent is its frame in the main window. Closing the frame asks the form
        // first, so true means that the refused start has left nothing behind that holds the
        // window open.
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->close());
        QApplication::processEvents();
    }
}

// Only the time is typed, as 0, and the text is compared whole: concentration and constant have
// usable values from the start, so the time must be the one complaint. The buttons stay disabled
// since there has been no run with a result to record or draw.
TEST_F(ReactorWindowTest, FailedFirstRunLeavesTheProtocolButtonDisabled) {
    frmBatch* w = openBatch();
    chooseModel(2);
    w->optInpSelect[0]->click();
    enter(w, 14, "0");
    w->cmdCalcBatch->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "- noch keine gültige Eingabe der Reaktionszeit\r\n");
    EXPECT_FALSE(w->enabled("cmdProtocol"));
    EXPECT_FALSE(w->enabled("cmdDiagram"));
}

// The refusal comes on the first run here, so the protocol button has not been enabled before.
// What happens to an earlier result is checked in the next test.
TEST_F(ReactorWindowTest, HugeTimeOfANumericalModelIsRefusedNotComputed) {
    frmBatch* w = openBatch();
    chooseModel(9);
    w->optInpSelect[0]->click();
    enter(w, 14, "1E8");
    w->cmdCalcBatch->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "keine Ausführung möglich");
    EXPECT_NE(msgs.last().text.find("zu lang"), std::string::npos) << msgs.last().text;
    EXPECT_FALSE(w->enabled("cmdProtocol"));
}

TEST_F(ReactorWindowTest, RunWithoutResultIsToldAlikeOnBatchAndTube) {
    // model 9 integrated numerically: a good run at t = 10, then t = 1E8 is too
    // much work, refused with the hint, and no diagram of the earlier run stays
    for (bool tube : {false, true}) {
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(9);
        if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        // One run at the given time, with the messages cleared after typing and before the press,
        // so that the count afterwards belongs to this press alone.
        const auto run = [&](const char* t) {
            enter(w, 14, t);
            msgs.shown.clear();
            if (tube) static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
            else static_cast<frmBatch*>(w)->cmdCalcBatch->click();
        };
        // The first pair is spelled out because the compiler takes the type of the list from it;
        // the bare braces after it could not supply one.
        for (auto [i, text] : {std::pair{0, "1"}, {1, "1"}, {10, "0.1"}}) enter(w, i, text);
        if (tube) enter(w, 16, "1");
        run("10");
        ASSERT_TRUE(msgs.shown.empty()) << tube << ": " << msgs.last().text;
        ASSERT_TRUE(w->enabled("cmdDiagram")) << tube;
        run("1E8");
        ASSERT_EQ(msgs.shown.size(), 1u) << tube;
        EXPECT_EQ(msgs.last().title, "keine Ausführung möglich") << tube;
        EXPECT_NE(msgs.last().text.find("zu lang"), std::string::npos) << msgs.last().text;
        EXPECT_FALSE(w->enabled("cmdDiagram")) << tube;
        EXPECT_EQ(box(w, 5), "") << tube;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

// Takes one window through all three prescribed quantities in turn. Time, length and velocity hang
// together by l = v t, and with v = 2 each mode is checked against the same relation: 10 gives 20,
// 20 gives 10 back, and the time found for U = 0.5 gives 13.86294. The order matters, since each
// mode starts from the values the last one left.
TEST_F(ReactorWindowTest, TubeModesPictureAndDiagram) {
    frmRohrreaktor* w = openTube();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Rohr-Reaktor, isotherm, volumenbest. Reaktion");
    EXPECT_EQ(num::val(box(w, 16)), 1) << "1 m/s by default";
    chooseModel(2);
    EXPECT_EQ(ws.RohrAktiv, vel::kTrue);
    // before a run the outlet arrow has the window's colour, the inlet is yellow
    EXPECT_EQ(w->picture->pixelAt(550, 2300), QColor(255, 255, 0));
    EXPECT_EQ(w->picture->pixelAt(550, 2650), QColor(192, 192, 192));
    EXPECT_EQ(w->picture->pixelAt(1550, 3100), QColor(192, 192, 192)) << "the third leg";
    // the grey stays inside the tube
    EXPECT_EQ(w->picture->pixelAt(800, 3000), w->picture->backColor());
    EXPECT_EQ(w->picture->pixelAt(1300, 3200), w->picture->backColor());
    EXPECT_EQ(w->picture->pixelAt(420, 3000), w->picture->backColor());

    w->optInpSelect[0]->click();
    enter(w, 0, "1");
    enter(w, 10, "0.1");
    enter(w, 14, "10");
    enter(w, 16, "2");
    w->cmdCalcRohr->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 15), "20");
    EXPECT_EQ(box(w, 13), "0.6321205");
    EXPECT_EQ(w->picture->pixelAt(1550, 3900), plat::colorOfRgb(vel::ConversionColour(0.6321205)));
    EXPECT_TRUE(w->enabled("cmdProtocol"));
    // The row is filled by the calculation itself; no protocol window is open yet. The columns
    // that a tube run has no value for must hold 0, so that nothing of another reactor shows in
    // them.
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColL, 0), 20);
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColVelocity, 0), 2);
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColV, 0), 0);

    // the length prescribed: t = l / v, the row carries all three
    w->optInpSelect[1]->click();
    EXPECT_EQ(box(w, 5), "0.3678795") << "switching the prescribed quantity keeps the results";
    enter(w, 15, "20");
    EXPECT_DOUBLE_EQ(ws.lRohr, 20) << "a typed value is taken at once";
    w->cmdCalcRohr->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 14), "10");
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColT, 0), 10);
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColU, 0), 0.6321205f);
    EXPECT_FLOAT_EQ(ws.ErgZeilen(vel::kColCascade, 0), 0);

    w->optInpSelect[2]->click();
    enter(w, 13, "0.5");
    EXPECT_EQ(box(w, 5), "") << "typing clears them";
    w->cmdCalcRohr->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 14), "6.931472");
    EXPECT_EQ(box(w, 15), "13.86294");
    // The middle of the colour scale, written out as fixed numbers: U = 0 is yellow (255, 255, 0),
    // and halfway red has dropped to 128 while blue has risen to it.
    EXPECT_EQ(w->picture->pixelAt(1550, 3900), QColor(128, 255, 128));
    grab(w, "tube");

    w->findChild<QPushButton*>("cmdDiagram")->click();
    QApplication::processEvents();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_TRUE(registry.IsFormLoaded("frmVGraph2D"));
}

TEST_F(ReactorWindowTest, TubeInYearsHasNoFlowVelocity) {
    // The unit is chosen before the window opens, as the window sets its starting velocity then: 1
    // in m/s, but 0 in m/a, which counts as not entered and is refused at the press.
    main->modelWindow()->optZeit(4)->click();
    frmRohrreaktor* w = openTube();
    chooseModel(2);
    EXPECT_EQ(num::val(box(w, 16)), 0);
    EXPECT_EQ(w->caption("Label8"), "v / (m/a)");
    w->cmdCalcRohr->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_NE(msgs.last().text.find("- noch keine gültige Eingabe der Fließgeschwindigkeit\r\n"), std::string::npos);
}

TEST_F(ReactorWindowTest, CommaSeparatorOnADecimalCommaSystemWarnsAndStillRecords) {
    frmBatch* w = openBatch();
    chooseModel(2);
    w->optInpSelect[0]->click();
    enter(w, 14, "10");
    w->cmdCalcBatch->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    // Set directly in ws, so the test does not depend on the decimal sign of the machine it runs
    // on. It comes before the protocol is opened and the row recorded, where the warning arises.
    ws.DezimalKomma = vel::kTrue;
    w->findChild<QPushButton*>("cmdProtocol")->click();
    frmProtokoll* p = protocol();
    ASSERT_NE(p, nullptr);
    // The list holds semicolon, comma and tab at 0, 1 and 2.
    p->cmbSep->setCurrentIndex(1);
    EXPECT_EQ(ws.ListSep, ",");
    p->cmdRecordResult->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, "Warnung");
    const std::string& t = msgs.last().text;
    // 21 is the length of "Empfehlung: Semikolon", so the message must end with exactly this
    // advice. The row is recorded all the same, as the count below shows.
    EXPECT_EQ(t.substr(t.size() - 21), "Empfehlung: Semikolon");
    EXPECT_EQ(ws.AnzProtZeilen, 1);

    // Esc in the reactor window closes the protocol too, which writes its rows
    const std::string file = protocolFile();
    w->findChild<QPushButton*>("cmdEsc")->click();
    QApplication::processEvents();
    EXPECT_FALSE(registry.IsFormLoaded(frmProtokoll::kName));
    EXPECT_FALSE(registry.IsFormLoaded(frmBatch::kName));
    const auto lines = crlfLines(testing_support::readBytes(file));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[7], "c_beg(A),c_beg(P),c_end(A),c_end(P),k1,U(A),t, ksi(1),");
    EXPECT_NE(lines[8].find(",0,"), std::string::npos) << "decimal commas split the numbers: " << lines[8];
}

// Runs the exit twice with prepared answers. mnuExit_Click tells whether the program may end:
// Cancel gives false and must leave the row in ws, so that the second attempt still has it to
// write when the answer is Yes.
TEST_F(ReactorWindowTest, ExitAsksForRecordedRowsNotYetWritten) {
    frmBatch* w = openBatch();
    chooseModel(2);
    w->optInpSelect[0]->click();
    enter(w, 14, "10");
    w->cmdCalcBatch->click();
    w->findChild<QPushButton*>("cmdProtocol")->click();
    protocol()->cmdRecordResult->click();
    const std::string file = protocolFile();
    msgs.answers = {plat::AnsCancel};
    EXPECT_FALSE(main->mnuExit_Click());
    EXPECT_EQ(msgs.last().title, "Ergebnis-Protokoll");
    EXPECT_EQ(ws.AnzProtZeilen, 1) << "nothing lost";
    msgs.answers = {plat::AnsYes};
    EXPECT_TRUE(main->mnuExit_Click());
    EXPECT_NE(testing_support::readBytes(file).find("Calculation of a Batch Reactor"), std::string::npos);
}

// Follows Enter from box to box, then closes and reopens the window to see what is kept. Model 4
// has B but neither C nor Q, so the walk goes from box 1 to 3 and on to 10.
TEST_F(ReactorWindowTest, EnterWalkPassesLockedResultsAndReopenedChoiceStays) {
    frmBatch* w = openBatch();
    chooseModel(4);
    w->optInpSelect[0]->click();
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    w->inp(1)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->inp(1)->hasFocus());
    typeKeys(w->inp(1), "\r");
    EXPECT_TRUE(w->inp(3)->hasFocus());
    typeKeys(w->inp(3), "\r");
    EXPECT_TRUE(w->inp(10)->hasFocus()) << "past the hidden C and Q and the locked results";
    // Enter pressed in an unchanged box only moves on and must not count as typed input.
    EXPECT_EQ(w->InputTyped, 0);

    // the choice of the prescribed quantity outlives the window
    w->optInpSelect[1]->click();
    w->findChild<QPushButton*>("cmdEsc")->click();
    QApplication::processEvents();
    // The pointer is fetched anew, because the window it named has been closed. The choice checked
    // next must therefore come from something that outlives the window.
    w = openBatch();
    EXPECT_TRUE(w->optInpSelect[1]->isChecked());
    EXPECT_FALSE(w->inp(13)->isReadOnly());
    EXPECT_TRUE(w->inp(14)->isReadOnly());
    // a reversible model names the negative conversions
    chooseModel(8);
    w->optInpSelect[0]->click();
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // No window is active for a moment, so that setting the same one again is a real change and
    // the window goes through its activation before the caption and tooltip are read.
    main->mdiArea()->setActiveSubWindow(nullptr);
    main->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_EQ(w->caption("Label5"), "U(A) < 1");
    EXPECT_NE(w->inp(13)->toolTip().indexOf("negativer Umsatz"), -1);
}

TEST_F(ReactorWindowTest, ProtocolReopensWithSemicolonAndWritesNothingWithoutRows) {
    frmRohrreaktor* w = openTube();
    chooseModel(2);
    w->optInpSelect[0]->click();
    EXPECT_EQ(w->picture->pixelAt(1550, 3900), QColor(255, 255, 0)) << "U = 0 with a reaction time";
    enter(w, 14, "0");
    w->InitRohr(); // as the next model or order change does
    EXPECT_EQ(w->picture->pixelAt(1550, 3900), w->picture->backColor()) << "no reaction time";
    enter(w, 14, "10");
    w->cmdCalcRohr->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    w->findChild<QPushButton*>("cmdProtocol")->click();
    // Picks the tab, so that the semicolon found after reopening proves a reset and not merely an
    // untouched setting.
    protocol()->cmbSep->setCurrentIndex(2);
    EXPECT_EQ(ws.ListSep, "\t");
    const std::string file = protocolFile();
    protocol()->cmdClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(file)) << "closing without recorded rows writes nothing";
    // The press works only because closing the protocol has enabled this button again.
    w->findChild<QPushButton*>("cmdProtocol")->click();
    ASSERT_NE(protocol(), nullptr);
    EXPECT_EQ(protocol()->cmbSep->currentText(), "Semikolon");
    EXPECT_EQ(ws.ListSep, ";");
}

TEST_F(ReactorWindowTest, NonPositiveOrderIsResetInTheModelWindowToo) {
    for (bool tube : {false, true}) {
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(20);
        main->modelWindow()->txtOrdnung()->setText("0");
        ASSERT_FLOAT_EQ(ws.nOrdnung, 0);
        msgs.shown.clear();
        if (tube) static_cast<frmRohrreaktor*>(w)->cmdCalcRohr->click();
        else static_cast<frmBatch*>(w)->cmdCalcBatch->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << tube;
        EXPECT_EQ(msgs.last().text.find("- Eingabewert der Reaktionsordnung muss größer Null sein\r\n"), 0u) << tube;
        EXPECT_FLOAT_EQ(ws.nOrdnung, 1.5f);
        // The box shows the number with a blank where a minus sign would stand; the caption
        // formats it with two decimals instead.
        EXPECT_EQ(main->modelWindow()->txtOrdnung()->text(), " 1.5");
        EXPECT_NE(w->caption("Label7").find("(n = 1.50)"), std::string::npos) << w->caption("Label7");
    }
}

TEST_F(ReactorWindowTest, ConsecutiveReactionWithEqualConstantsShowsEveryDigit) {
    // A => C => P with k1 = k2 = 0.15: c(C) = k t e^(-k t) = 1.5 e^-1.5 at t = 10
    frmBatch* w = openBatch();
    chooseModel(6);
    w->optInpSelect[0]->click();
    // With k1 = k2 the usual formula for C divides by k2 - k1 = 0, so this feed reaches the
    // limiting case. Here k t = 0.15 * 10 = 1.5: A keeps e^-1.5, C has 1.5 e^-1.5 = 0.3346952, and
    // P the rest, 1 - 2.5 e^-1.5.
    for (auto [index, text] : {std::pair{0, "1"}, {10, "0.15"}, {11, "0.15"}, {14, "10"}}) enter(w, index, text);
    w->cmdCalcBatch->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(box(w, 5), num::systemText(static_cast<float>(std::exp(-1.5)), '.', 7));
    EXPECT_EQ(box(w, 7), "0.3346952");
    EXPECT_EQ(box(w, 8), num::systemText(static_cast<float>(1 - 2.5 * std::exp(-1.5)), '.', 7));
}

TEST_F(ReactorWindowTest, BatchShowsEveryDigitWhereConstantsOrConcentrationsMeet) {
    // A + B <=> 2P near and at k1 = 4 k2: the quadratic's small root was a
    // difference of two large numbers, and at 4 k2 exactly a stand-in of 1e-8
    // took the place of k1 - 4 k2; A + B => P with c(B,0) a part in 1e12
    // below c(A,0) divided by their difference
    struct Case {
        int model;
        QString A0, B0, P0, k1, k2, t;
        std::string cA, cB, cP;
    };
    // The balances check each row. In model 12 c(A) - c(B) stays at 0.2, and P gains two for each
    // A: 0.1 + 2 * (1 - 0.6231956) = 0.8536088. The first two rows lie just above and just below
    // k1 = 4 k2 and must show the same digits. In the last row both feeds are practically equal,
    // so c(A) = 1 / (1 + 0.3 * 5) = 0.4.
    const Case cases[] = {
        {12, "1", "0.8", "0.1", "0.4000000000004", "0.1", "3", "0.6231956", "0.4231956", "0.8536088"},
        {12, "1", "0.8", "0.1", "0.3999999999996", "0.1", "3", "0.6231956", "0.4231956", "0.8536088"},
        {12, "1", "0.8", "0", "0.4", "0.1", "10", "0.5558874", "0.3558874", "0.8882253"},
        {4, "1", "0.999999999999", "0", "0.3", "", "5", "0.4", "0.4", "0.6"},
    };
    frmBatch* w = openBatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k1.toStdString());
        chooseModel(c.model);
        w->optInpSelect[0]->click();
        for (auto [index, text] : {std::pair{0, c.A0}, {1, c.B0}, {3, c.P0}, {10, c.k1}, {14, c.t}}) enter(w, index, text);
        // Model 4 has a single constant, so its row leaves k2 empty and the box is not touched.
        if (!c.k2.isEmpty()) enter(w, 11, c.k2);
        msgs.shown.clear();
        w->cmdCalcBatch->click();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        EXPECT_EQ(box(w, 5), c.cA);
        EXPECT_EQ(box(w, 6), c.cB);
        EXPECT_EQ(box(w, 8), c.cP);
    }
}

TEST_F(ReactorWindowTest, Model7WithAAndCFedAlikeShowsWhatTheSmallExcessLeavesOfA) {
    // A + B => C, A + C => P with c(A,0) = c(C,0) = 1000 and c(B,0) 3.2E-12:
    // A decays at k2 (c(C) - c(A)), which A - 2 B - C of the feed decides;
    // taken as 1000 - 6.4E-12 - 1000 in Doubles it kept 1 % of itself, and
    // c(A) after 1000 s came out a third low (6.0E-25 for 8.65E-25)
    frmBatch* w = openBatch();
    chooseModel(7);
    w->optInpSelect[0]->click();
    for (auto [index, text] : {std::pair{0, "1000"}, {1, "3.221666E-12"}, {2, "1000"}, {10, "1.71101E+08"}, {11, "1.053351E+10"},
                               {14, "998.5979"}})
        enter(w, index, text);
    w->cmdCalcBatch->click();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    // The reference starts from the values stored in ws, not from the typed texts, so both sides
    // calculate with the same rounded feed and constants; with so small an excess a difference
    // there would show in the result. The arrays count from 1, hence the 0 in front.
    engine_test::ExactCourse exact(7, {0, ws.kConst[1], ws.kConst[2], 0}, {0, ws.c0[1], ws.c0[2], ws.c0[3], 0, 0}, 1.5L,
                                   ws.tReaktor);
    const long double cA = exact.At(ws.tReaktor)[1];
    EXPECT_EQ(box(w, 5), num::systemText(static_cast<float>(cA), '.', 7)) << static_cast<double>(cA);
}

TEST_F(ReactorWindowTest, AUnitChangeNeverShowsAValueBeyondTheBoxes) {
    // t = 1E38 a is 3.2E45 s, k1 = 1E38 1/s is 3.2E45 1/a: the boxes showed "inf"
    frmBatch* w = openBatch();
    chooseModel(2);
    w->optInpSelect[0]->click();
    main->modelWindow()->optZeit(4)->click();
    enter(w, 14, "1E38");
    main->modelWindow()->optZeit(0)->click();
    QApplication::processEvents();
    EXPECT_EQ(box(w, 14), "") << "not shown";
    w->optInpSelect[1]->click();
    // Prescribing the conversion and then the time again makes the window set up the time box a
    // second time, which must not bring the stored, too large value back into it.
    w->optInpSelect[0]->click();
    EXPECT_EQ(box(w, 14), "") << "nor when the time is prescribed again";
    // nor by a window that opens with the stored time
    frmRohrreaktor* tube = openTube();
    for (int i : {14, 16}) EXPECT_EQ(box(tube, i).find("inf"), std::string::npos) << box(tube, i);
    w = openBatch();
    w->optInpSelect[0]->click();
    enter(w, 14, "10");
    // Typed in 1/s, where 1E38 still lies below the Single limit of about 3.4E38; the change to
    // years multiplies it by 31536000 and takes it past that.
    enter(w, 10, "1E38");
    main->modelWindow()->optZeit(4)->click();
    QApplication::processEvents();
    EXPECT_EQ(box(w, 10), "");
    // 10 s are 10 / 31536000 = 3.170979E-7 years. With seven digits shown the last one stands for
    // 1E-13, which is the tolerance used.
    EXPECT_NEAR(num::val(box(w, 14)), 10.0 / 31536000, 1e-13) << "what fits is shown";
    // and the next calculation asks for the constant
    msgs.shown.clear();
    // The emptied box must not let the run go on with an unusable constant: the press is refused
    // with one message that names k1.
    w->cmdCalcBatch->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("für die Geschwindigkeitskonstante k1 liegt außerhalb des Zahlenbereichs."),
              std::string::npos)
        << msgs.last().text;
}
