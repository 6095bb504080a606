// The batch and the tube window answer the same question for a prescribed
// conversion (the tube's time is its length over its velocity): driven
// through their boxes over every model, they show the same digits, the
// c(A) those digits ask for, or the same refusal; and a run that gives no
// result leaves nothing behind for the other window.
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "platform/numtext.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

/** What a window showed for one prescribed conversion. */
struct Shown {
    std::string refusal;               // the text of the one box shown, "" with a result
    std::array<std::string, 6> boxes;  // t and c(A..Q) as shown
    double t = 0;                      // the time the workspace took
    std::string length;                // the tube's l
    bool operator==(const Shown&) const = default;
};

class ConversionSearchWindowTest : public testing_support::ReactorWindowFixture {
protected:
    /** Presses a window's calculation button and waits for its end. */
    void calculate(SimWindowBase* w, QPushButton* button) {
        msgs.shown.clear();
        button->click();
        QElapsedTimer clock;
        clock.start();
        while (w->calculating() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(w->calculating());
    }
    /** Types the feeds into the boxes the model shows. */
    void typeFeeds(SimWindowBase* w, const std::array<const char*, 5>& feeds) {
        for (int i = 0; i < 5; ++i)
            if (!w->inp(i)->isHidden()) enter(w, i, feeds[static_cast<std::size_t>(i)]);
    }
    Shown read(SimWindowBase* w, bool tube) {
        Shown s;
        if (!msgs.shown.empty()) {
            EXPECT_EQ(msgs.shown.size(), 1u) << msgs.last().text;
            s.refusal = msgs.last().text;
            return s;
        }
        s.boxes[0] = box(w, 14);
        for (int i = 1; i <= 5; ++i) s.boxes[static_cast<std::size_t>(i)] = box(w, 4 + i);
        s.t = ws.tReaktor;
        if (tube) s.length = box(w, 15);
        return s;
    }
};

/** Feeds of the table: B in excess where A reacts with it (so that high
 *  conversions can be reached), model 7 and the enzyme as their windows'
 *  examples, a seed of 0.01 for the autocatalysis. */
std::array<const char*, 5> tableFeeds(int model) {
    if (model == 7) return {"2", "1", "0", "0", "0"};
    if (model == 10) return {"0.5", "5", "0", "0", "0"};
    if (model == 5 || model == 16) return {"1", "0", "0", "0.01", "0"};
    return {"1", "2", "0", "0", "0"};
}

} // namespace

TEST_F(ConversionSearchWindowTest, BatchAndTubeShowTheSameDigitsForEveryModelAndConversion) {
    const std::vector<std::string> Us = {"0.01", "0.5", "0.9", "0.999", "0.9999", "0.999999999", "0.999999999999"};
    int results = 0;
    for (int model = 1; model <= 20; ++model) {
        // the conversions of the table, and just below the equilibrium limit
        std::vector<std::string> list = Us;
        std::map<std::string, Shown> batch;
        {
            frmBatch* w = openBatch();
            chooseModel(model);
            w->optInpSelect[1]->click();
            typeFeeds(w, tableFeeds(model));
            if (ws.GleichgewichtsModell != 0) {
                vel::Workspace probe = ws;
                for (int i = 0; i < 5; ++i) probe.c0[static_cast<std::size_t>(i + 1)] = num::val(box(w, i));
                probe.UA = 0.01;
                list.push_back(num::doubleText(vel::CheckEquilibrium(probe, vel::ReactorKind::Batch, true).limit * (1 - 1e-6)));
            }
            for (const std::string& U : list) {
                enter(w, 13, QString::fromStdString(U));
                calculate(w, w->cmdCalcBatch);
                batch[U] = read(w, false);
            }
        }
        frmRohrreaktor* w = openTube();
        chooseModel(model);
        w->optInpSelect[2]->click();
        typeFeeds(w, tableFeeds(model));
        enter(w, 16, "2");
        for (const std::string& U : list) {
            const std::string row = "model " + std::to_string(model) + ", U = " + U;
            enter(w, 13, QString::fromStdString(U));
            calculate(w, w->cmdCalcRohr);
            Shown tube = read(w, true);
            const Shown& b = batch[U];
            EXPECT_EQ(tube.refusal, b.refusal) << row;
            EXPECT_EQ(tube.boxes, b.boxes) << row;
            EXPECT_EQ(tube.t, b.t) << row << ": the same time to the last bit";
            if (!tube.refusal.empty()) continue;
            ++results;
            // l = t v from the time itself; c(A) shows the digits U asks for
            EXPECT_EQ(tube.length, num::singleText(static_cast<float>(2 * tube.t))) << row;
            const double target = num::val(box(w, 0)) * (1 - num::val(U));
            EXPECT_EQ(b.boxes[1], num::singleText(static_cast<float>(target))) << row;
        }
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
    EXPECT_GE(results, 100);
}

TEST_F(ConversionSearchWindowTest, TheExamplesThatDifferedNowAgree) {
    // the tube could not find the autocatalysis at small U; it stopped one
    // step early for zero order (19.98001, .000999418); the batch missed the
    // equilibrium of model 19 with a tiny k2 that the tube found
    struct Case {
        int model;
        std::array<const char*, 5> feeds;
        const char *k1, *k2, *U;
        std::string t, cA;
    };
    const Case cases[] = {
        {5, {"1", "0", "0", "0.01", "0"}, "0.15", "", "0.01", " 4.641568", " .99"},
        {16, {"1", "0", "0", "0.01", "0"}, "0.15", "", "0.01", " 4.641568", " .99"},
        {1, {"1", "0", "0", "0", "0"}, "0.05", "", "0.999", " 19.98", " .001"},
        {19, {"1", "1", "0", "0", "0"}, "0.15", "1E-10", "0.01", " .06734007", " .99"},
    };
    for (const Case& c : cases) {
        for (bool tube : {false, true}) {
            const std::string what = (tube ? "tube " : "batch ") + std::to_string(c.model);
            SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
            chooseModel(c.model);
            if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
            else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
            typeFeeds(w, c.feeds);
            enter(w, 10, c.k1);
            if (*c.k2) enter(w, 11, c.k2);
            enter(w, 13, c.U);
            if (tube) enter(w, 16, "2");
            calculate(w, tube ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);
            ASSERT_TRUE(msgs.shown.empty()) << what << ": " << msgs.last().text;
            EXPECT_EQ(box(w, 14), c.t) << what;
            EXPECT_EQ(box(w, 5), c.cA) << what;
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
    }
}

TEST_F(ConversionSearchWindowTest, ARefusedRunLeavesNoTimeForTheOtherWindow) {
    // model 7 (c0 2/1, k 0.15/0.05) needs t beyond the work bound for
    // U = 0.99995: the last trial of the search came back as the time, and
    // the other window showed it (151190.1 in the batch, 202486.2 in the tube)
    for (bool tubeFirst : {true, false}) {
        SimWindowBase* w = tubeFirst ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(7);
        if (tubeFirst) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
        typeFeeds(w, {"2", "1", "0", "0", "0"});
        enter(w, 10, "0.15");
        enter(w, 11, "0.05");
        enter(w, 13, "0.99995");
        if (tubeFirst) enter(w, 16, "1");
        const std::string before = box(w, 14);
        const double lBefore = ws.lRohr;
        calculate(w, tubeFirst ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);
        ASSERT_EQ(msgs.shown.size(), 1u) << tubeFirst;
        EXPECT_NE(msgs.last().text.find("sehr langer Reaktionszeit"), std::string::npos) << msgs.last().text;
        EXPECT_EQ(ws.tReaktor, num::val(before)) << tubeFirst;
        EXPECT_EQ(ws.lRohr, lBefore) << tubeFirst;
        EXPECT_EQ(box(w, 14), before) << tubeFirst;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();

        // the other window shows the time in its t box
        if (tubeFirst) {
            frmBatch* b = openBatch();
            b->optInpSelect[0]->click();
            EXPECT_EQ(num::val(box(b, 14)), num::val(before));
        } else {
            EXPECT_EQ(num::val(box(openTube(), 14)), num::val(before));
        }
        QApplication::processEvents();
    }
}

TEST_F(ConversionSearchWindowTest, ResultsBeyondWhatTheBoxesShowAreRefusedNamingTheInputs) {
    struct Case {
        int mode;
        const char *k1, *box, *value, *v;
        std::string line;
    };
    const Case cases[] = {
        {0, "0.1", "14", "1E30", "1E30", "- Die Rohrlänge l = t · v liegt für t = 1E+30 und v = 1E+30 außerhalb des Zahlenbereichs\r\n"},
        {1, "0.1", "15", "1E30", "1E-30", "- Die Reaktionszeit t = l / v liegt für l = 1E+30 und v = 1E-30 außerhalb des Zahlenbereichs\r\n"},
        {2, "0.1", "13", "0.5", "1E38", "- Die Rohrlänge l = t · v für U(A) = .5 und v = 1E+38 liegt außerhalb des Zahlenbereichs\r\n"},
        {2, "1E-300", "13", "0.5", "1",
         "- Die Reaktionszeit t für U(A) = .5 liegt bei diesen Geschwindigkeitskonstanten außerhalb des Zahlenbereichs\r\n"},
    };
    frmRohrreaktor* w = openTube();
    chooseModel(2);
    for (const Case& c : cases) {
        w->optInpSelect[c.mode]->click();
        enter(w, 0, "1");
        enter(w, 10, c.k1);
        enter(w, std::stoi(c.box), c.value);
        enter(w, 16, c.v);
        calculate(w, w->cmdCalcRohr);
        ASSERT_EQ(msgs.shown.size(), 1u) << c.line;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text, c.line);
        EXPECT_EQ(box(w, 5), "") << "nothing shown";
    }
    // the batch: a time beyond the t box
    frmBatch* b = openBatch();
    chooseModel(2);
    b->optInpSelect[1]->click();
    enter(b, 0, "1");
    enter(b, 10, "1E-300");
    enter(b, 13, "0.5");
    calculate(b, b->cmdCalcBatch);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text, cases[3].line);

    // feeds near the end of the Single range: c(P) = c(P,0) + x, and U(A) of a
    // tiny c(A,0) run backwards, would show "inf"
    struct Feed {
        int model;
        const char *A, *P;
        std::string line;
    };
    const Feed feeds[] = {
        {2, "3E38", "3E38",
         "- Die Ergebnisse liegen für c(A,0) = 3E+38, c(P,0) = 3E+38 "
         "außerhalb des Zahlenbereichs\r\n"},
        {8, "1E-30", "3E38",
         "- Die Ergebnisse liegen für c(A,0) = 1E-30, c(P,0) = 3E+38 "
         "außerhalb des Zahlenbereichs\r\n"},
    };
    for (const Feed& f : feeds) {
        for (bool tube : {false, true}) {
            SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
            chooseModel(f.model);
            if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
            else static_cast<frmBatch*>(w)->optInpSelect[0]->click();
            enter(w, 0, f.A);
            enter(w, 3, f.P);
            enter(w, 10, "0.15");
            if (!w->inp(11)->isHidden()) enter(w, 11, "0.15");
            enter(w, 14, "10");
            if (tube) enter(w, 16, "1");
            const double t = ws.tReaktor;
            calculate(w, tube ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);
            ASSERT_EQ(msgs.shown.size(), 1u) << f.model << " " << tube;
            EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
            EXPECT_EQ(msgs.last().text, f.line);
            EXPECT_EQ(box(w, 5), "") << "nothing shown";
            EXPECT_EQ(box(w, 13).find("inf"), std::string::npos);
            EXPECT_EQ(ws.tReaktor, t) << "nor kept";
        }
    }
}
