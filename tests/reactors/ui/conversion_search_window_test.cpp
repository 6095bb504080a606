// The batch and the tube window answer the same question for a prescribed
// conversion (the tube's time is its length over its velocity): driven
// through their boxes over every model, they show the same digits, the
// c(A) those digits ask for, or the same refusal; and a run that gives no
// result leaves nothing behind for the other window.
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/conti_calc.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/reactor_window_fixture.h"
#include "reactors/shown_digits.h"
#include "reactors/conversion_property.h"
#include "reactors/stiff_reference.h"
#include "platform/numtext.h"
#include "support/row_parts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>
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
    /** Opens the batch or the tube (v = 1) with U(A) given, types the feeds
     *  and constants ("" leaves a box as it is), the order of model 20 when
     *  given, and U (the tube's velocity v), and presses the window's
     *  calculation button. */
    SimWindowBase* searchConversion(bool tube, int model, const std::array<const char*, 5>& feeds,
                                    const std::array<const char*, 3>& k, const char* U, const char* order = "",
                                    const char* v = "1") {
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        chooseModel(model);
        if (*order) {
            enter(main->modelWindow()->txtOrdnung(), order);
            testing_support::typeKeys(main->modelWindow()->txtOrdnung(), "\r");
        }
        if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
        for (int i = 0; i < 5; ++i)
            if (*feeds[static_cast<std::size_t>(i)]) enter(w, i, feeds[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 3; ++i)
            if (*k[static_cast<std::size_t>(i)]) enter(w, 10 + i, k[static_cast<std::size_t>(i)]);
        enter(w, 13, U);
        if (tube) enter(w, 16, v);
        calculate(w, tube ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);
        return w;
    }
    /** The case of conversion U as the window read it from its boxes, for
     *  the test's own solution. */
    reactor_test::ConversionCase caseAsRead(int model, const char* U) const {
        reactor_test::ConversionCase c;
        c.ws = ws;
        c.U = reactor_test::typedConversion(U);
        c.run.model = model;
        for (std::size_t s = 1; s <= 5; ++s) c.run.c0[s] = ws.c0[s];
        for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = ws.kConst[i];
        c.run.order = ws.nOrdnung;
        return c;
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

/** A number as the test reads a typed text, without the program's reader. */
double typed(const char* text) {
    double v = 0;
    std::from_chars(text, text + std::strlen(text), v);
    return v;
}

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
            EXPECT_EQ(tube.length, num::systemText(static_cast<float>(2 * tube.t), '.', 7)) << row;
            // the target from the typed digits of U, not from the Double the program reads
            const long double target = num::val(box(w, 0)) * reactor_test::typedConversion(U).rest;
            EXPECT_TRUE(reactor_test::showsValue(num::val(b.boxes[1]), target)) << row << ":" << b.boxes[1];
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
        {5, {"1", "0", "0", "0.01", "0"}, "0.15", "", "0.01", "4.641568", "0.99"},
        {16, {"1", "0", "0", "0.01", "0"}, "0.15", "", "0.01", "4.641568", "0.99"},
        {1, {"1", "0", "0", "0", "0"}, "0.05", "", "0.999", "19.98", "0.001"},
        {19, {"1", "1", "0", "0", "0"}, "0.15", "1E-10", "0.01", "0.06734007", "0.99"},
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
        calculate(w, tubeFirst ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);
        ASSERT_EQ(msgs.shown.size(), 1u) << tubeFirst;
        EXPECT_NE(msgs.last().text.find("sehr langer Reaktionszeit"), std::string::npos) << msgs.last().text;
        // no time at all: neither a trial of the search nor one an earlier run left
        EXPECT_EQ(ws.tReaktor, 0) << tubeFirst;
        EXPECT_EQ(ws.lRohr, 0) << tubeFirst;
        EXPECT_EQ(box(w, 14), "") << tubeFirst;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();

        // so the other window shows no time, or the default start time of 60 s
        SimWindowBase* other = tubeFirst ? static_cast<SimWindowBase*>(openBatch()) : static_cast<SimWindowBase*>(openTube());
        if (tubeFirst) static_cast<frmBatch*>(other)->optInpSelect[0]->click();
        else static_cast<frmRohrreaktor*>(other)->optInpSelect[0]->click();
        EXPECT_TRUE(box(other, 14) == "" || num::val(box(other, 14)) == 60) << box(other, 14);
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
        // a length or time not 0 that its box would show as 0
        {0, "0.1", "14", "1", "1E-50", "- Die Rohrlänge l = t · v liegt für t = 1 und v = 1E-50 außerhalb des Zahlenbereichs\r\n"},
        {1, "0.1", "15", "1E-30", "1E30", "- Die Reaktionszeit t = l / v liegt für l = 1E-30 und v = 1E+30 außerhalb des Zahlenbereichs\r\n"},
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

TEST_F(ConversionSearchWindowTest, ATimeOrLengthItsBoxWouldShowAsZeroIsRefused) {
    // A + B <=> 2P beside 3.4E+38 of P runs back at 4.5E+77 per second: the
    // conversions below are reached after some 1E-50 s, which a Single box
    // would show as 0, as if nothing had reacted. The tube at v = 1E+30 has
    // a length it can show but not the time; A => P at v = 1E-50 the time
    // but not the length l = 6.9E-50. mpmath (60 digits, the constants as
    // Singles): t = integral over x from 0 to c(A,0) U of dx / (k1 (A0 - x)
    // (B0 - x) - k2 (P0 + 2x)^2), and ln 2 / k1 for A => P.
    struct Row {
        int model;
        std::array<const char*, 5> feeds;
        std::array<const char*, 3> k;
        const char *U, *v;  // v "" for the batch
        long double t;      // mpmath
        std::string line;
    };
    const std::array<const char*, 5> m12 = {"1.274483E-11", "3.072663E18", "", "3.4028234E38", ""};
    const std::array<const char*, 3> k12 = {"4.075333E-06", "3.847865", ""};
    const std::string tLine = " liegt bei diesen Geschwindigkeitskonstanten außerhalb des Zahlenbereichs\r\n";
    const Row rows[] = {
        {12, m12, k12, "-3.4E38", "", 9.725552984173395E-51L, "- Die Reaktionszeit t für U(A) =-3.4E+38" + tLine},
        {12, m12, k12, "-1E30", "", 2.8604567599782516E-59L, "- Die Reaktionszeit t für U(A) =-1E+30" + tLine},
        {12, m12, k12, "-3.4E38", "1", 9.725552984173395E-51L, "- Die Reaktionszeit t für U(A) =-3.4E+38" + tLine},
        {12, m12, k12, "-1E30", "1E30", 2.8604567599782516E-59L, "- Die Reaktionszeit t für U(A) =-1E+30" + tLine},
        {2, {"1", "", "", "", ""}, {"0.1", "", ""}, "0.5", "1E-50", 6.931471702312476L,
         "- Die Rohrlänge l = t · v für U(A) = .5 und v = 1E-50 liegt außerhalb des Zahlenbereichs\r\n"},
    };
    for (const Row& e : rows) {
        const bool tube = *e.v != 0;
        const std::string what = (tube ? "tube, v " + std::string(e.v) + ", model " : "batch, model ") + std::to_string(e.model) + ", U = " + e.U;
        SimWindowBase* w = searchConversion(tube, e.model, e.feeds, e.k, e.U, "", e.v);

        // the test's own solution agrees with mpmath: the answer is not 0
        const reactor_test::ConversionCase c = caseAsRead(e.model, e.U);
        const reactor_test::ConversionTruth truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << what;
        EXPECT_NEAR(static_cast<double>(truth.t / e.t), 1, 1e-6) << what << ": reference t " << static_cast<double>(truth.t);
        vel::Workspace shown = ws;
        shown.tReaktor = 0;
        shown.lRohr = 0;
        const double v = tube ? ws.vRohr : 0;
        EXPECT_NE(reactor_test::judgeConversion(c, vel::CalcOutcome::Ok, shown, v), "") << what << ": t = 0 judged right";
        EXPECT_EQ(reactor_test::judgeConversion(c, vel::CalcOutcome::TimeBelowRange, shown, v), "") << what;

        ASSERT_EQ(msgs.shown.size(), 1u) << what << ": t shown" << box(w, 14);
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ") << what;
        EXPECT_EQ(msgs.last().text, e.line) << what;
        for (int i : {5, 6, 7, 8, 9, 14}) EXPECT_EQ(box(w, i), "") << what << ": box " << i;
        if (tube) { EXPECT_EQ(box(w, 15), "") << what; }
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

namespace {

/** One prescribed conversion as a user typed it, and what the window must say. */
struct Example {
    int model;
    std::array<const char*, 5> feeds;  // c(A..Q,0), "" for a box the model hides
    std::array<const char*, 3> k;      // k1..k3, "" for a hidden box
    const char* U;
    const char* refusal;  // a piece of the refusal, or nullptr for a result
};

reactor_test::Run runOf(const Example& e) {
    reactor_test::Run r;
    r.model = e.model;
    for (int i = 0; i < 5; ++i) r.c0[static_cast<std::size_t>(i + 1)] = *e.feeds[static_cast<std::size_t>(i)] ? typed(e.feeds[static_cast<std::size_t>(i)]) : 0;
    for (int i = 0; i < 3; ++i) r.k[static_cast<std::size_t>(i + 1)] = *e.k[static_cast<std::size_t>(i)] ? typed(e.k[static_cast<std::size_t>(i)]) : 0;
    return r;
}

} // namespace

TEST_F(ConversionSearchWindowTest, ConversionsThatFailedOrLostDigitsShowTheTimeOfTheirReference) {
    // Each row was refused ("Berechnungsfehler aufgetreten"), kept the
    // window for minutes, or showed wrong digits: A formed from C first
    // (15, 18: U(A) goes negative before it rises), a constant of 1E-14, B
    // nearly used up (4: t 1.634947E-12 shown), U typed close to 1 (2: c(A)
    // 9.999779E-13, 1: refused), the enzyme's bound share beyond what it can
    // reach, and a time far beyond the work bound. Every shown value is
    // compared with the test's own solution at the time where its c(A)
    // reaches c(A,0)(1 - U) of the typed digits.
    const Example examples[] = {
        {15, {"1", "", "1", "0", ""}, {"1", "10", "1"}, "0.1", nullptr},             // t 8.044039
        {18, {"1", "1", "1", "0", ""}, {"1", "10", "1"}, "0.1", nullptr},            // t 6.853577
        {3, {"1", "", "", "0", ""}, {"1E-14", "", ""}, "0.01", nullptr},             // t 5.050505E+11
        {4, {"592.6", "0.0005083", "", "0", ""}, {"1.476E10", "", ""}, "8.57745E-07", nullptr}, // t 1.634933E-12
        {2, {"1", "", "", "0", ""}, {"0.15", "", ""}, "0.999999999999", nullptr},    // c(A) 1E-12, t 184.2068
        {1, {"1", "", "", "0", ""}, {"1", "", ""}, "0.99999998", nullptr},           // c(A) 2E-08, t .99999998
        {10, {"0.5", "5", "0", "0", ""}, {"1", "0.1", "0.1"}, "0.99",
         "Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.\r\n(Testen Sie durch Vorgabe der Reaktionszeit)"},
        // the model's own start values above U = 0.998 showed the bare "Berechnungsfehler aufgetreten"
        {10, {"0.5", "5", "0", "0", ""}, {"0.15", "0.01", "0.005"}, "0.999", "nicht erreichbar"},
        {15, {"1", "", "0", "0", ""}, {"0.05", "2E04", "1E-05"}, "0.5", "zu aufwendig"},  // t about 2.8E10
        // A + B <=> 2P whose rest leaves 4.5392404077567E-16 of A, where U asks
        // for 4.5392404077470E-16 (U 9.8E-18 beyond the rest, which the
        // rounding of the inputs moves by 3E-21 at most): never reached
        {12, {"9.857246464475755E-11", "1500590690.8660328", "", "26.95621239026017", ""}, {"157556619473.16971", "147.69450830779292", ""},
         "0.9999953950219018", "außerhalb des Zahlenbereichs"},
    };
    const double documented[] = {8.044039, 6.853577, 5.050505E+11, 1.634933E-12, 184.2068, 0.99999998};
    int row = 0;
    for (const Example& e : examples) {
        const reactor_test::Run run = runOf(e);
        const reactor_test::TypedConversion U = reactor_test::typedConversion(e.U);
        const auto truth = reactor_test::conversionTime(
            run, U.U, U.rest, vel::IntegratedNumerically(e.model) ? vel::kMaxNumericalTime : std::numeric_limits<float>::max());
        for (bool tube : {false, true}) {
            const std::string what = (tube ? "tube, model " : "batch, model ") + std::to_string(e.model) + ", U = " + e.U;
            SimWindowBase* w = searchConversion(tube, e.model, e.feeds, e.k, e.U);
            if (e.refusal) {
                ASSERT_EQ(msgs.shown.size(), 1u) << what;
                EXPECT_NE(msgs.last().text.find(e.refusal), std::string::npos) << what << ": " << msgs.last().text;
                EXPECT_EQ(truth.kind, reactor_test::ConversionTruth::NotBy) << what;
                EXPECT_EQ(box(w, 14), "") << what;
            } else {
                ASSERT_TRUE(msgs.shown.empty()) << what << ": " << msgs.last().text;
                ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << what;
                EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), truth.t)) << what << ": t" << box(w, 14) << ", reference " << static_cast<double>(truth.t);
                EXPECT_TRUE(reactor_test::showsValue(documented[row], truth.t)) << what << ": the issue's exact t";
                for (int i = 1; i <= 5; ++i) {
                    if (w->inp(4 + i)->isHidden()) continue;
                    EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 4 + i)), truth.c[static_cast<std::size_t>(i)]))
                        << what << ": c of slot " << i << box(w, 4 + i) << ", reference " << static_cast<double>(truth.c[static_cast<std::size_t>(i)]);
                }
                if (tube) {
                    EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 15)), truth.t)) << what << ": l = t at v = 1";
                }
            }
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
        ++row;
    }
}

TEST_F(ConversionSearchWindowTest, ConversionsTheTypedDigitsDecideShowTheirNumbers) {
    // Each row was refused as "nicht genau genug" (or "zu aufwendig", or
    // unreachable where the test could not tell) although the typed digits
    // decide every shown digit: zero order close to U = 1 (t = c(A,0) U / k,
    // c(A) = c(A,0)(1 - U)), model 7 at small U, model 20 beyond t = 1e5 on
    // its exact course. Model 18's U = -1E-12 is not reachable (A rises by
    // 2E-29 at most); model 8 at 1e-8 below U_eq = 3/7 (t = -ln(1 - U / U_eq)
    // / (k1 + k2) at 40 digits; the Doubles k and U are held in move it by
    // 3E-11 of itself); the enzyme (model 10) and
    // A formed back from C (model 15) at conversions their typed digits decide,
    // model 7 with constants up to 1E37. Each window's outcome is
    // judged by the test's own solution, a refusal by the test's own
    // sensitivity of the shown values to the typed inputs.
    struct Row {
        int model;
        std::array<const char*, 5> feeds;  // "" for a box the model hides
        std::array<const char*, 3> k;
        const char* order;  // model 20
        const char* U;
        bool shows;          // a result must show
        long double t;       // the time the row documents, wherever a result shows (0: none)
        const char* v = "1";  // the tube's velocity
        long double cB = 0;   // c(B) the row documents, wherever a result shows (0: not checked)
    };
    const Row rows[] = {
        {1, {"1", "", "", "0", ""}, {"0.15", "", ""}, "", "0,99999999", true, 1.0L / 0.15L * 0.99999999L},
        {1, {"1", "", "", "0", ""}, {"0.15", "", ""}, "", "0,999999999999", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "1E-03", true, 0.006668893L},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "3E-04", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "1E-04", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "1E-05", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "2E-06", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "1E-07", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.2", ""}, "", "1E-09", true, 0},
        {7, {"1", "1", "0", "0", ""}, {"0.15", "0.1", ""}, "", "1E-06", true, 0},
        // (the order typed as 2.72662 is held as the Single 2.72661996: t
        // ~ c(A)^(1 - n) at c(A) = 1.9E-11 moves by ln c(A) = 25 times that
        // share, 2.7 half units of its last digit; half a Single's spacing
        // moves it by 7.7: "nicht genau genug" is right, where t =
        // 1.339612E+17 of the Single was shown)
        {20, {"4.0684977E-09", "", "", "0", ""}, {"13.73194", "", ""}, "2.72662", "0.99527", false, 1.339612E+17L},
        {18, {"1E-12", "1E-12", "1E-12", "0", ""}, {"0.0714", "2.78E-09", "1.27E08"}, "", "-1E-12", false, 0},
        {8, {"1", "", "", "0", ""}, {"0.15", "0.2", ""}, "", "0,4285714", true, 47.21017359733281L},
        // the enzyme's substrate nearly all bound: c(S) = S0 - A0 U - P + P0
        // from the typed digits, not from the course at t
        {10, {"2.5016501575104004", "1.5123560081313103E-07", "1.1414758520604629E-11", "0.012165690424724922", ""},
         {"177893704.89450657", "5.0213262934234661", "6.096830020107057E-09"}, "", "6.04541356097051E-08", true, 0},
        {10, {"1.44E37", "5.21E-3", "1.14E-4", "1000", ""}, {"0.0263", "1E12", "1.25E-5"}, "", "3.6E-40", true, 0},
        // the complex falls back to E at 5.1E+04 per second from the start:
        // E rises by c(E,0) 1E-12 at t = 9.918740E-23 (50 digits), though
        // c(E,0) + c(ES,0) rounds by more than that rise
        {10, {"5.0486670364729941E-06", "1.6747961529185167E-08", "945.77125926875442", "1.5347840857747913E-11", ""},
         {"1.228884167829547E-08", "53.818811443039131", "1E-12"}, "", "-1E-12", true, 9.9187398518485190E-23L},
        // the same beside 80 of S and 14 of ES: E (4.6E-09) rises at
        // 1.4E+09 per second from the start and by c(E,0) 1E-12 at t =
        // 3.215320E-30 (Taylor series at 50 digits), far below the rounding
        // of c(E,0) + c(ES,0) or of c(E,0) beside what S binds
        {10, {"4.5870765482682324E-09", "80.466294763216666", "13.926572094071577", "9.9999999999999998E-13", ""},
         {"2938337165.0523586", "102439578.06571908", "14.380235457673789"}, "", "-1E-12", true, 3.215320E-30L},
        // the substrate bound within 1.1E-25 s down to 1.592068E-14 of
        // 1.1E-07: t = 1.062618E-25 (50 digits), held by c(S) and P's gain,
        // not by the amount of E bound, whose course tolerance moved t
        {10, {"1.1337554206693406E-06", "1.147318391521833E-07", "3.8005256700382704E-10", "1.0159324341280587E-12", ""},
         {"1.4484048353028168E32", "8.9407317096412983E-12", "1E12"}, "", "0.10119627314659782", true, 1.06261772311621E-25L},
        // the enzyme binds 2.2 of S within a millisecond and sets it free
        // as P: E is back at c(E,0)(1 + 1.29E-11) when ES is down to
        // c(ES,0) - 3.5E-09, t = 112.9560 (the test's own course); the
        // amount of E bound had swung by 2.2 on the way
        {10, {"271.75054216599608", "2.2340303159944805", "1.252096857900702E-06", "0.00012279719499244128", ""},
         {"60.790880162354917", "1.3471117138994944E-05", "0.12745945529037034"}, "", "-0.00000000001290276", true, 0},
        // A formed first towards a conversion below zero: no swing of the amount reacted
        {10, {"4.282690072962819E-09", "1000", "0.09292187708068976", "506.32739011123192", ""},
         {"300442722.67048031", "1112059.6495346006", "1E12"}, "", "-0.00000003135080", true, 0},
        {15, {"19.054059829386272", "", "0.052536509710547331", "0.066200294074359192", ""},
         {"4.2031632627248945E-05", "0.3540488040812621", "1041.8304179614329"}, "", "-0.00000003294940", true, 0},
        // A formed from C at most k2 (A0 + C0) / k3 = 7.5E-08 before it falls
        {15, {"289.55504895766234", "", "23844832002632.117", "0", ""}, {"12893304562083.334", "1E12", "3.1725411235490504E32"}, "",
         "0.0000002698858", true, 0},
        // rate constants up to 1.4E37 beside feeds of 1E-12: the test's own
        // course follows them (the one beyond t = 1e5 is "zu aufwendig")
        {7, {"1000", "6.0207193000194277E-11", "1000", "1.2040295685868218E-06", ""}, {"1.3590753530893552E37", "1E12", ""}, "",
         "0.000000001269485", true, 0},
        {7, {"6.9490677785714468", "1E-12", "1000", "0", ""}, {"1709.963141844433", "1.2017177567766943E-12", ""}, "", "0.9213", false, 0},
        // a fast equilibrium C <=> P beside a slow A => C, U within 1.2E-11
        // of 1: t = -ln(1 - U) / k1 = 56159.24077172178, and with C + P =
        // C0 + P0 + A0 U the extent of C => P is k2 (C + P) / (k2 + k3) - P0 -
        // k2 A0 (1 - U) / (k2 + k3 - k1) = .002602899615 (closed form at 50
        // digits)
        {14, {"1.785321716958117", "", "0.00064737716459994628", "0.00025139781140825097", ""},
         {"0.00044846637619050882", "1600511120.6797817", "1000000000000"}, "", "0.9999999999884638", true, 56159.24077172178L},
        // the same scheme with C <=> P slow beside A => C, A left at 1.3E-11
        // of 1.1: C, 5.764341150E-12 (matrix exponential at 50 digits), has
        // fallen from 0.21 on the way; the typed Doubles move it by 5E-16
        // of itself. t = 1.440155317
        {14, {"1.1433112008888837", "", "2.3325389638455061E-12", "6.3418886096517699", ""},
         {"17.504578404088598", "57.519166906725594", "9.9999999999999998E-13"}, "", "0.9999999999887349", true, 1.440155317L},
        // a feed of C of 9.4E11 splits into A + B at once (up to 3.6E9 each)
        // and drains to P, leaving B - A = B0 - A0 = 3.46E-06 for the slow
        // tail: t = 6332.304910 (Radau IIA at 30 digits, and the integral of
        // the slow manifold's dA / (k1 k3 / (k2 + k3) A B) at 50 digits)
        {18, {"2.4296783389087543E-05", "2.7757239887882977E-05", "938148933078.45288", "0", ""},
         {"135.84839371339535", "2071601993.2378633", "97156144.069834456"}, "", "0.001618911", true, 6332.304910L},
        // A (+ B) <=> C turned over some 1e35 times its contents per second
        // beside a slow C => P: the rate of A from the laws is all rounding
        // of its terms, and Newton steps on it crept on for 800 trials, then
        // "Berechnungsfehler". With the pair held at its equilibrium (closed
        // form at 60 digits): t = 3.664635E+20, beyond the work bound
        {18, {"1.2481965289143964E-10", "7.0670337671652383", "2.2916603553072858E-08", "3.8711082910330364E-10", ""},
         {"1.2109067717095565E28", "2.3476108883006032E37", "4.6849643413347895E-12"}, "", "0.6466", false, 0},
        // the same with A <=> C at 3.9E32 / 3.4E38: t = 2.137761E+05 (closed
        // form at 60 digits), beyond the work bound
        {15, {"611.63701690982089", "", "3.226210892658297E-12", "0", ""},
         {"3.8995499392211586E32", "3.4028234663852886E38", "37.142838901864501"}, "", "0.9998882578759508", false, 0},
        // A + B <=> C beside 4.6E35 of B: the engine's steps solved the pair's
        // net rate times the step (1e5 times the concentrations) as one
        // right-hand side, its rounding outgrew the tolerance, and the course
        // broke off ("Berechnungsfehler"). t = 3.563058E-06 (closed form at
        // 60 digits; the Single rounding of k3 leaves its 7th digit open, so
        // "nicht genau genug" would be right as well)
        {18, {"0.3098865567945549", "4.5608023402811311E35", "421.97497938062315", "7.2757804244274954E-11", ""},
         {"0.00036463692130942762", "6.2415089180649165E32", "34004117.768679895"}, "", "0.9999999908503087", false, 0},
        // the enzyme bound within 1E-46 s by 2.5E34 of S: c(E) rises above
        // c(E,0) only once S is used up, near t = 2.7E+37
        {10, {"0.036581282892211894", "2.4638829155163954E34", "0.31339088197850967", "1E-12", ""},
         {"1E12", "2947031.6733429162", "0.0025658338098231647"}, "", "-0.0000000003288758", false, 0},
        // B nearly used up at the conversion (c(B) = 8.232621E-19): t =
        // 71.93394, which the Single rounding of k3 moves by twice half its
        // last digit, so "nicht genau genug" is right
        {18, {"2071185.7852068141", "1.5148109301622864E-10", "2.6724406250857449E27", "523.05291892494529", ""},
         {"1E12", "819.7958063961994", "0.96377605284036261"}, "", "7.313737535034343E-17", false, 0},
        // the conversion the B that is fed allows, within 1.8E-15 of B0: A
        // ends at c(A,0) - c(B,0), below the target by far less than a unit
        // of A's last bit, but the fast pair leaves B at 4.5E-14 and C => P
        // draws it down to the target only near t = 2E+07 (closed form at 40
        // digits): "zu aufwendig", not "nicht erreichbar"
        {18, {"291.08607379479446", "3.8429126764857821E-08", "5.2715563443788851E-06", "0.019471691785662562", ""},
         {"1.2715244404434139E37", "3.1320509418561251E31", "1.667384898743627E-07"}, "", "1.320197990476776E-10", false, 0},
        // the fed B nearly used up at the conversion, a fast pair beside it:
        // c(B) 1.6E-18 of a feed of 3.7E-11, t = 1.876354E-33 (B relaxing
        // to its equilibrium with A held, closed form at 50 digits); with
        // k3 = 3.4E+38 C passes on at once, c(B) 6.4E-09 of 0.21, t =
        // 3.386249E-08 (A + B => P in closed form at 50 digits). Both were
        // refused as "nicht genau genug": the course's tolerance was taken
        // relative to the feed of B rather than to the B the course holds
        {18, {"9.0558586644912092E21", "3.6559235279999525E-11", "0", "0", ""},
         {"1E12", "9.9451919671300634E24", "2.3834065978220584E-12"}, "", "4.037080863189176E-33", true, 1.876354E-33L},
        {18, {"5.3813129271126074", "0.21005486234424817", "8.0847556984470337E-09", "4.30231861973645E-11", ""},
         {"98639766.934260607", "1.2963881523751189E20", "3.4028234663852886E38"}, "", "0.03903412769875339", true, 3.386249E-08L},
        // the same at c(B) 1.2E-13 of 1.2E-05, t = 2.339581E-39 (the pair's
        // approach with k3 left out, 50 digits): refused, the rounding of
        // c(B,0) - c(A,0) U taken as eight roundings of c(B,0); and at c(B)
        // near 1E-14 of 1E-07 beside C => P, where the slope from the course
        // was lost in the same overestimate (the test's own course decides)
        {18, {"1000", "1.2199548819810413E-05", "0.0044110723493044355", "1.5739311045949282E-06", ""},
         {"7.8950676500310733E36", "1.7545626196758894E21", "472125.36911738006"}, "", "1.2199548703818774E-08", true, 2.339581E-39L},
        {18, {"1.3118701187469729E31", "1.0381304043993413E-07", "28.253946251498689", "1E-12", ""},
         {"2.6864085653448484", "2.7075521449281351E24", "0.6684416708318861"}, "", "7.91336258564565E-39", true, 0},
        // c(B) = c(B,0) - c(A,0) U = 9.006882E-16 from the typed digits,
        // 9.007016E-16 from U as a Double: the rounding of U moves c(B) far
        // beyond its 7th digit, so "nicht genau genug" is right (it showed
        // 9.00701E-16)
        {18, {"3.4028234663852886E38", "0.0001253708613115195", "1.4673721980569947", "0.011520825457466971", ""},
         {"11707047.485892572", "1.0936558913634286E22", "325056.21986134426"}, "", "3.68431870031143E-43", false, 0},
        // c(B) = c(B,0) - c(A,0) U = 7.125659E-18 of 7.1E-06, which the
        // Double roundings of c(A,0) and U move by 6000 half units of its
        // 7th digit: "nicht genau genug", though the test's own course
        // beside k2 2.2E+35 is lost for some of the moved inputs
        {18, {"574185173457.83984", "7.125752440437306E-06", "0", "14.967543537845268", ""},
         {"6.7933377355553669E24", "2.2111528399131876E35", "0.19105895441104367"}, "", "1.241019930472551E-17", false, 0},
        // A rises by C0 / (1 + K) = 1.3E-04 of itself at once, then only
        // falls: U = -8.5E-04 is out of reach
        {15, {"4.0934771575140009E-08", "", "5.1608362515298377E-12", "6.4900788396193755E-09", ""},
         {"3318000909563300", "4.461603558174327E30", "2138.6364710811049"}, "", "-0.0008464933", false, 0},
        // P + Q => A + B run back until 1E-10 of P is left: c(P) = P0 + A0 U
        // = 4.403488E-12 of the Doubles read, which a product A0 U rounded
        // on its own moved by 3 units of its last digit (4.403485E-12
        // shown); the rounding of U's Double alone moves it by 4.5 units,
        // so "nicht genau genug" is right
        {19, {"0.62803279368873699", "1E-12", "", "0.040850843383862197", "6.4363202202153797E30"},
         {"44488246376.342201", "72241300570.681396", ""}, "", "-0.06504571702302704", false, 0},
        // A + B => C with B nearly used up, beside C <=> P at 2E38 per
        // second: A and B follow their own closed form, t = 28012.98122
        // (60 digits), C and P share what formed at the pair's equilibrium
        {13, {"6.1322009105687396", "2.1203937056664702E-05", "0", "0", ""},
         {"6.0306826823685603E-05", "3.0633409609164598E27", "2.0178430067625599E38"}, "", "3.457692505412583E-06", true,
         28012.98122L},
        // close to an equilibrium: A <=> P run back up to 1E-07 below c(A)'s
        // rest, and A + B <=> P to 2E-09 below the conversion its rest
        // allows. The typed digits move t by 0.81 and 0.92 of half its last
        // unit; the law's amount reacted, the rest less what is left of it,
        // kept only the rounding of that rest, and the search refused
        // (mpmath: t = 3.316020E-09 and 3.772932E-14)
        {8, {"0.0020149914329339572", "", "", "2.8205097794282934", ""}, {"9.5984001305358421e-06", "5547397257.3512907", ""}, "",
         "-1399.7626512936024", true, 3.316020E-09L},
        {17, {"1000", "214.9330017942153", "", "0.6185372176077274", ""}, {"597699714808.24548", "356220.74676617642", ""}, "",
         "0.2149329981751162", true, 3.772932E-14L},
        // the same where both extents are some 1e9 times their difference:
        // 2P => A + B run back to 1.8E-15 of P above its rest, P + Q => A +
        // B to 8.8E-15 of Q above it: the Double rounding of the amount
        // reacted and of the rest's extent alone took 7e-8 and 3.3e-8 of t,
        // and t lies close to where its 7th digit turns. The typed digits
        // move t by 0.55 and 0.88 of half its last unit (mpmath: t =
        // 1119374440.22 and 2.996277E-08). A + B => P with B left at 1.9E-18
        // of 1.6E-10: they move t by 0.34 of it (mpmath: 1.401187E+14)
        {12, {"1E-12", "1E-12", "", "2.940773259999953E-07", ""}, {"7.748E-11", "92856.76", ""}, "", "-147038.66", true,
         1119374440.22L},
        {19, {"0.025751842578271879", "2.9312934407480755", "", "0.006468442573379439", "6.6185421754186101E-06"},
         {"1.4888938178435727E-05", "105578623949.69537", ""}, "", "-0.0002570123727997485", true, 2.996277E-08L},
        {4, {"8.82E-05", "1.5974784191178302E-10", "", "40.29", ""}, {"1.476E-09", "", ""}, "", "1.8112E-06", true,
         1.401187E+14L},
        // A <=> P run back to 1.2E-19 of A above its rest (P left at
        // 6.608398E-13, 1.2E-10 of it still to go): t = 1.193373E-10, which
        // the typed digits move by 0.38 of half its last unit; in the tube
        // at v = 0.0408 l = 4.870905E-12, 2.2e-8 of itself below a turn of
        // its 7th digit, which they leave open (mpmath, 40 digits), so
        // "nicht genau genug" is right there
        {8, {"46.051612993548893", "", "", "1.3324705675606344e-09", ""}, {"0.0027805371685925046", "193765929795.70856", ""}, "",
         "-2.891993659185248e-11", false, 0, "0.04081628837714977"},
        // A + B <=> 2P and A + B <=> P + Q run up to 1.2E-17, 1.3E-23 and
        // 1.2E-21 below their rest: t = 3.869982527, 1.308599573 and
        // 0.009627788922 (mpmath at 50 digits, 1 - U from its digits). The
        // rest's extent in long double kept only the digits of c(A,0), more
        // than the rounding of U moves it; taken as what is left of A it
        // keeps its own
        {12, {"1.2400457561563032e-05", "0.21224349496311334", "", "0", ""}, {"33.623593365841934", "39.467563551294234", ""}, "",
         "0.9997258131095003", true, 3.869982527L, "5.619982924263196"},
        {19, {"8.3393629167602637e-08", "9.2758411427939727e-05", "", "0.0061247482482923036", "0"},
         {"224807.86291920216", "0.48675572080906498", ""}, "", "0.9998569233212196", true, 1.308599573L, "48180676946.573715"},
        {19, {"0.00023516897424586495", "4.4646832462920774", "", "4.3285756985486735e-05", "3.861892240977587e-08"},
         {"642.00373274364483", "7407.0494457495233", ""}, "", "0.9992812301011458", true, 0.009627788922L},
        // the enzyme fed at 4.4E+30 binds nearly all of 0.075 of S: c(S) =
        // S0 - A0 U = 2.419593E-10 left, which the Double roundings of S0,
        // A0 and U move by 0.50 of half its last unit at most; t =
        // ln(S0 (E0 - y) / (E0 (S0 - y))) / (k1 (E0 - S0)), y = A0 U:
        // 1.784555E-40 (50 digits)
        {10, {"4.406548529630665E30", "0.074724421309581956", "2.9918430776390017", "8.0828193533617898E-12", ""},
         {"24858818463.612171", "9.9999999999999998E-13", "3.2168682079742811E-08"}, "", "1.695758495910305E-32", true,
         1.784555E-40L},
        // the same at 1.6E+13 of E, 7.7E-09 of 1.2E-05 of S left: c(S) =
        // 9.007571E-14 at t = 1.841481E-18 (40 digits, with ES => E + P
        // beside it). The typed digits move c(S) by 0.79 of half its last
        // unit; S0 - A0 U, its product rounded apart, took eight roundings
        // of S0 for its own and the search refused
        {10, {"15711921567948.869", "1.1743022468144244E-05", "32.954400826862937", "0.00029865274898140614", ""},
         {"645827.88077511208", "1.3104656935623002E-09", "6.2212990416430685E-06"}, "", "7.473956846897336E-19", true,
         1.841481402E-18L},
        // the same with 1000 of E binding all but 8.6E-15 of 1.4E-06 of S
        // at 3.4E+38 per second: c(S) = S0 - E0 U = 8.591323E-15, t =
        // 5.553914E-41 (same law, 40 digits). The product E0 U rounded on
        // its own moved c(S) by up to 0.3 of half its last unit, and the
        // course could not hold it: "nicht genau genug"
        {10, {"1000", "1.3860743389896668E-06", "5.4318104201053339E-09", "1.9436853333251379E-09", ""},
         {"3.4028234663852886E+38", "2.3183331275773019E-07", "0.015600555827625852"}, "", "1.3860743303983435E-09", true,
         5.553913922E-41L},
        // a feed of C of 5.3E+35 splits into A + B at once (4.5E+18 each,
        // 1.8E+44 turned over per second) and drains to P while the pair
        // relaxes only 3.5E+09 times faster than C => P near the end: t =
        // 155.0417519432583 (Radau IIA of order 13 at 50 digits, step
        // doubling to 1e-22). The test's own course lost itself in the
        // turnover; the pair at its equilibrium with the first-order lag of
        // C behind it follows it
        {18, {"100.4430168881495", "5.4955040606752243E-08", "5.2955774049875813E+35", "0", ""},
         {"17911559.041966423", "699713050.68162179", "0.71264237923661566"}, "", "5.198562091762747E-10", true,
         155.0417519432583L},
        // A bound by B at once down to 1.1E-14 of 0.01, then drawn down with C
        // to 1E-12 of itself: t = 32719.63970066140 (Radau IIA at 50 digits;
        // the pair at its equilibrium in closed form agrees to 1e-17). The
        // reference took the way left as c(A,0) U less the pair's extent,
        // two numbers of 0.01 whose difference is 1.3E-15, and said
        // 32719.64576
        {18, {"0.010077899036128424", "32.323310021886194", "79.688474278167547", "1.7110758017270835E-08", ""},
         {"101222520837.44766", "0.00046719854559125538", "3.7244556404572577E-06"}, "", "0.999999999999", true,
         32719.63970066140L},
        // beside a feed of A of 4.7E+22 and 7E+29 the fast pair's extent is
        // what the smaller B lost, not A's feed less its equilibrium value:
        // c(P) = 4.019592 and .05979012 at t = 1253.334709844333 and
        // 1.069937200332499E-05 (Radau IIA at 60 digits); the reference had
        // 4.019555 and 0.1193966
        {18, {"4.6547629230823603E+22", "4.0195918034437206", "6.5334970882235126E-11", "0", ""},
         {"1.9600212473362061E-08", "1E+20", "1618.9354620421366"}, "", "8.635438223544904E-23", true, 1253.334709844333L},
        {18, {"6.9899008503241076E+29", "1.3737826052689342E-12", "0.059790118891825776", "0", ""},
         {"0.16349410190716221", "3.7084009440948528E+31", "934204947.58570313"}, "", "1.961450803409028E-42", true,
         1.069937200332499E-05L},
        // A + B <=> P + Q run up to 2.3E-11 below its equilibrium: the
        // tube's length l = t v must hold the time's uncertainty to its own
        // 7th digit, where t's may leave it (t = 1.726880E-16, l =
        // 7.909893E-06 at v = 4.58E+10 in closed form at 60 digits;
        // 7.909894E-06 shown)
        {19, {"7.3587188615921599", "0.034999000112516811", "", "41981565387.780891", "0"},
         {"0.013450393878797987", "3379983.2745223232", ""}, "", "3.317549869700029E-21", false, 0, "45804536398.82212"},
        // A <=> C at 1E+20 per second beside C => P at 1E+05: A loses
        // 1.07E-14 of itself to the pair at once and the rest of U = 1E-12
        // at the pool's slow rate, t = 9.487092518E-04 (closed form at 60
        // digits); the reference had taken the way as the difference of two
        // numbers near c(A,0)
        {15, {"33.274242440468953", "", "0", "0", ""}, {"1082360.07834376", "1.0101852880982244E+20", "97323.516962861526"}, "",
         "0.000000000001000000", true, 9.487092518E-04L, "1E20"},
        // A + B => C with B used up to 5.7E-21 of 3.1E-11 by t = 63332.06
        // (50 digits), within the work bound: the Double roundings of c(B,0)
        // and c(A,0) U move c(B) by 14 half units of its 7th digit, so "nicht
        // genau genug" is right, "zu aufwendig" is not
        {9, {"0.2319884799312309", "3.1079826574521222E-11", "1.9630573136822092E-09", "0", ""},
         {"0.0015257308224716655", "2.7852614634210009", ""}, "", "1.339714221068996E-10", false, 0},
        // the same with B used up to 3.3E-16 of 2.3E-08 by t = 0.5414951093,
        // C following it at k1 c(A) c(B) / k2 (1 + 8E-08): c(C) =
        // 2.624612326E-23 (50 digits), 0.17 units of its 7th digit below a
        // turn, which the typed digits move it by 0.12 of half a unit.
        // B0 - A0 + A0 (1 - U) with its product rounded apart was taken to
        // a few roundings of c(A,0); that moved t, and c(C) with it, by 0.3
        // units, and the search refused
        {9, {"3.096429859192688E-08", "2.3190827861697678E-08", "0.092161513298828282", "4.7617648515851672E-05", ""},
         {"3964676588.7548733", "386460102.15434915", ""}, "", "0.7489537495491518", true, 0.5414951093L},
        // B used up to 3.5E-12 of 0.0022: c(B) = c(B,0) - c(A,0) U =
        // 3.516299730E-12 with U as typed, t = 2.497462811E-11 (closed form
        // at 50 digits). B was written from U's Double, 3.516299533E-12,
        // and showed 3.516299E-12: a value shows the digits typed, or none.
        // Half the spacing of the Doubles of c(B,0), c(A,0) and U moves
        // c(B) by 2.2E-19 + 2.5E-19 + 2.0E-19, 1.10 half units of its 7th
        // digit (the test's own spread): "nicht genau genug" is right
        {9, {"972.50998304428981", "0.0021924810388409283", "1.0130202862989146e-05", "0", ""},
         {"833780926.54644597", "0.040712958229184922", ""}, "", "2.254456070940692e-06", false, 2.497462811E-11L},
        // A + B => P with B left at c(B,0) - c(A,0) + c(A,0)(1 - U) =
        // 2.344334340E-09 of 0.90 (40 digits), t = 27.50772640: that sum
        // with its product rounded apart was 5.3E-17 off and showed
        // 2.344335E-09
        {4, {"1.584898665083759", "0.8968011555410148", "", "0", ""}, {"1", "", ""}, "", "0.5658413203025104", true, 27.50772640L},
        // the enzyme all but bound at once by 4.4E+27 of S and set free only
        // as S runs out, near t = 1.7E+29: E stays below the level where its
        // rate turns, (k2 + k3) c(E,0 + ES,0) / (k1 min S) = 3.4E-18, and
        // never rises by 1.6E-15 within the work bound
        {10, {"6.5849914554040932E-08", "4.390864544520357E+27", "19161952825.904209", "6.0657735504855607E+36", ""},
         {"1E12", "785562058703.74756", "1.3088837041416298E-12"}, "", "-0.00000002409829", false, 0},
        // the same bound by S at 1E+37 per second, set free as S runs out:
        // E 4.4E-12 at once, back at c(E,0)(1 - U) at t = 6.020222E-03, c(S)
        // 4.719459E-12 (closed form on the binding's equilibrium, 50 digits)
        {10, {"0.16691663049092112", "1.8969066216186239", "0.019060559261396062", "4.1671240891458392E-10", ""},
         {"9.1024916921541533E+36", "3.7624346008568092E+26", "1923.5626348241365"}, "", "-0.00001239087", true,
         0.0060202217161359334L},
        // 1.8E-10 of S bound at once beside 2E+06 of ES, then E set free by
        // ES => E + P until it stands 1E-12 of itself above its feed: t =
        // 8.288549E-08, c(P) 1.852627E-10 (the binding's equilibrium, 50
        // digits). The way S0 - c(E,0) U is 1E-16 of ES, and the reference
        // took it as a difference of two amounts near c(ES,0) (8.286960E-08)
        {10, {"0.01371985962924206", "1.8424901992121905E-10", "1985044.2394674302", "9.9999999999999998E-13", ""},
         {"2.4250947760283077E+32", "926253.77798643906", "1.1199246397896806E-09"}, "", "-0.000000000001000000", true,
         8.2885494566E-08L},
        // A + B <=> C at 1E+20 per second that hardly moves beside C => P:
        // U = 1E-12 at t = 8.417128100 (the pair at its equilibrium, 50
        // digits), the Single nearest it shown as 8.417129. The reference
        // took the way as the difference of two numbers within 1e-12 of
        // c(A,0) and had 8.417127792
        {18, {"1.8242407838587589E-10", "3.1903149715953142E-06", "0", "2.5884817899334288E-06", ""},
         {"13.783326376432356", "1E+20", "270177054409.35138"}, "", "0.000000000001000000", true, 8.4171281003L},
        // A and C fed alike at 1000 and used up together by A + C => P
        // beside a slow A + B => C: C - A is twice what B lost, 1.4E-10
        // beside 1.2E-06 at the end, where the course's steps had left the
        // rounding of their increments of the feeds' size in it: t =
        // .01292165 and 4.077178E-20, c(C) 1.215469E-06 and 9.027080E-07
        // (closed form in the time integral of A, 60 digits); .01292164 and
        // 4.077176E-20, c(C) 1.215471E-06 and 9.027087E-07 were shown
        {7, {"1000", "218.24467390516844", "1000", "9.9999999999999998E-13", ""}, {"9.9431922861647421E-07", "63674126.323680617", ""},
         "", "0.9999999987846706", true, 0.012921650837L},
        {7, {"1000", "27.326349363140988", "1000", "5.8986174954715148E-11", ""}, {"1.1727398459856765E-08", "2.7170212940826874E+25", ""},
         "", "0.999999999097292", true, 4.0771779442E-20L},
        // E fed at 3E-12 beside ES at 9.5E+07, bound at 3.4E+38 per second:
        // E is back 3.8E-08 above its feed once S is turned over, t =
        // 1525.982279, c(S) = k2 c(ES) / (k1 c(E)) = 1.347645E-21 at the
        // binding's equilibrium (50 digits). One unit of t's last bit moves
        // E by 3/4 of itself and S with it, so S comes from the binding's
        // balance at the conversion; the Single roundings of k1 and k2 move
        // it by 0.32 of half its last unit. It was "nicht genau genug"
        {10, {"3.019290450455476E-12", "10386.875501912697", "95425513.700044811", "6.0005999027959289E-05", ""},
         {"3.4028234663852886E+38", "0.014509593860691153", "7.1329787348128079E-08"}, "", "-0.00000003801535", true,
         1525.98227926549598L},
        // a feed of C at the Single's top splits into A + B at once (8E+18
        // each, 2.4E+48 turned over per second) and drains to P, the pair
        // relaxing only 1.6E+05 times faster than C => P at the end: t =
        // .1069905717491401, c(C) 1.837451601726470E-10 (the pool A + C
        // drained by k3 C on the pair's slow manifold, found to 1e-13 of t at
        // 60 digits). The test's own course lost itself in the turnover
        {18, {"0.00033452419572624847", "1.0286341152971984E-07", "3.4028234663852886E+38", "0", ""},
         {"37956605047.267227", "7108154779.600625", "43366.37381143852"}, "", "0.0000000002764111", true, 0.1069905717491401L},
        // A + B <=> P + Q run up to 2.2E-08 of its rest below the
        // equilibrium, the forward and back terms at the start within 1e-3
        // of each other: t = 678.5387026998516 (mpmath, 40 digits), 678.5388
        // was shown. The Single roundings of k1 and k2 move t by half of
        // itself, so "nicht genau genug" is right as well
        {19, {"7.7617627732199553E-06", "7.1344567002977781E-12", "", "0.00024928154299028253", "0.33986474127978467"},
         {"3345.0368492957596", "2.1841627904349542E-09", ""}, "", "9.32766091386507E-10", false, 0},
        // A formed back at once from a feed of C of 4.7E+34 that drains to P
        // within 1E-13 s: A stands at 6.818232E+12, its fall held back by
        // what C still gives, then decays at k1: t = 54797.52733799173
        // (A0 + k2 C0 / (k2 + k3) down to 1E-09 at k1 k3 / (k2 + k3), 40
        // digits), within the work bound. Its slow fall beside C was taken
        // for the decay to come, and the search said "zu aufwendig"
        {15, {"1000", "", "4.6782691134138556E+34", "0", ""}, {"0.00091744809709652956", "1.1298546034250699E-07", "775239643547720"}, "",
         "0.999999999999", true, 54797.52733799173L},
        // A formed back from C that drains within 1E-10 s beside 1000 of B:
        // A rises by 7.131121E-25 at most (the linear course with B held,
        // 50 digits), short of the 1E-24 that U = -1E-12 asks, then falls for
        // good: "nicht erreichbar"
        {18, {"1E-12", "1000", "0.015941906048532212", "0.99227047190972284", ""},
         {"5.986122278684516E-06", "1E-12", "5736944363.1858854"}, "", "-1E-12", false, 0},
        // E fed at 8E-12 beside 7.6E+16 of ES, bound at 3.2E+33 per second:
        // S is turned over to P within 2.9E-13 s, and E stands above its
        // feed where c(S) = (k2 + k3) c(ES) / (k1 c(E)) = 26.05056 (k3 is
        // 0.7 % of k2; 40 digits), t = 2.875819517E-13
        {10, {"8.0616679993083146E-12", "1308778397.5925906", "75681713825086544", "3.5890526045405537E-09", ""},
         {"3.16906456184798E+33", "8733778.9062648881", "60133.090476731413"}, "", "-0.000000000006679868", true, 2.875819517E-13L},
        // the enzyme saturated by 762 of S beside 24 of ES turns it over
        // at k3 c(ES) until S runs out, then E rises by 1.6E+11 per second:
        // t = (S0 - E0 U) / (k3 (E0 + ES0)) = 4.709606199E-09, and S, now
        // relaxing 120 times faster than E rises, stands 0.8 % above k2
        // c(ES) / (k1 c(E)): c(S) = 1.220878E-35 (the binding's Riccati
        // equation in closed form, and the course from the crossing of E and
        // S on, at 40 digits). One bit of t moves E by 13 % of itself; at U
        // = -0.01 the time found lies two bits past the conversion: c(S) =
        // 1.208591E-35
        {10, {"9.9999999999999998E-13", "762.17978206902535", "24.079832300353107", "1000", ""},
         {"2.0127682187073294E+37", "1.0121560045443274E-11", "6720775241.3842287"}, "", "-0.000003001622", true,
         4.709606199121271E-09L},
        {10, {"9.9999999999999998E-13", "762.17978206902535", "24.079832300353107", "1000", ""},
         {"2.0127682187073294E+37", "1.0121560045443274E-11", "6720775241.3842287"}, "", "-0.01", true,
         4.709606199121271E-09L},
        // 2P => A + B run back until 1.3E-06 of 153 of P is left: t =
        // 1.098412484685623E-06 (closed form at 50 digits), 1.2E-14 below
        // where the Single box turns from 1.098412 to 1.098413. The search's
        // uncertainty of t, 1.4E-14 (0.03 of half its last unit), reached
        // across that turn, and it refused
        {12, {"3.6963012154521298E-05", "0.25544739809491052", "", "153.34466597099816", ""},
         {"2.6918890412644698E-11", "346626537324.12378", ""}, "", "-2074298.8154849976", true, 1.098412484685623E-06L},
        // the enzyme fed at 1000 binds all but 6.8E-11 of 0.013 of S: c(S)
        // = 6.794897267031966E-11 at t = 1.393515359686289E-07 (Taylor
        // series at 50 digits), which the Double roundings of S0, E0 and U
        // move by 0.87 of half its last unit. The time's own uncertainty
        // moves the course's c(S) by 2.3 of them, and S0 - E0 U - (P - P0)
        // with E0 U rounded on its own kept only the digits of S0: it refused
        {10, {"1000", "0.012970409164776339", "23.610446633556723", "0.00068917328683969876", ""},
         {"136829.66608658407", "4.1061153772109947E-09", "1.6777979500007528E-11"}, "", "1.2970409096827311E-05", true,
         1.393515359686289E-07L},
        // the enzyme set free as 0.64 of S runs out: E rises 5.8E+15 times
        // itself per second beside a binding that relaxes at 3.4E+21, and S
        // lags 1.7E-06 of itself behind k2 ES / (k1 E): c(S) =
        // 1.120256866E-31 at t = 2.661440648E-07 (the slow manifold to first
        // order at 40 digits), which the reference on the bare balance took
        // for 1.120254945E-31
        {10, {"4.0766261865779151E-10", "0.63824445047589984", "0.026283312448690165", "28.208197998896281", ""},
         {"8.4172327375910391E+30", "1.4625374567203287E-08", "91241025.367966399"}, "", "-0.0000000001286503", true,
         2.661440647594360E-07L},
        // the same beside 1000 of S, refused: E, back at c(E,0)(1 + 6.5E-11)
        // as S runs out, rises 3E+04 times that rise per last bit of t, and
        // c(S) falls by 4 half units of its 7th digit per bit. S stands where
        // the binding keeps up with ES => E + P, 5E+04 times k2 ES / (k1 E):
        // c(S) = 1.075234327E-07 (the full equations over the last 60
        // relaxation times at 30 digits). And S bound beside 5E+35 of ES,
        // refused likewise: c(S) = (k2 + k3) ES / (k1 E) = 6.281405602E+15
        {10, {"9.9999999999999998E-13", "1000", "7.3895951014273838E-05", "2.9526003448591286E-08", ""},
         {"3.4780181242383911E+25", "1037010.7688674965", "50606867805.845741"}, "", "-0.00000000006483587", true, 0},
        {10, {"4.0951547575726731E-10", "2.7686480634018668E+29", "5.0339091575364861E+35", "6.9395440106902132E+29", ""},
         {"3.7795924128056406E+34", "193137.56296036427", "0.0015573519843421323"}, "", "-0.000000000002188603", true, 0},
        // close to an equilibrium's rest, where U as a Double alone moves t
        // by up to a whole half unit of its last digit: A <=> P run back to
        // 8.3E-14 of A short of its rest, A + B <=> P run up to 3.6E-27
        // below it and back to 1.9E-17 of P above it, A + B <=> 2P at U =
        // 3.4E-11, A + B <=> P + Q run back (mpmath, 40 digits, with U as
        // typed: 1.292158563E-09, 1.474818588E-03, 8.481554988E-03,
        // 1662.603382, 122.1574601). The typed digits move t by 0.34 to 0.99
        // of half its last unit; the search counted the rounding of U's
        // Double in its own noise and refused
        {8, {"9.9999999999999998e-13", "", "", "47.556639326445776", ""}, {"18110128243.337921", "462800.73832856549", ""}, "",
         "-1215269436.5147138", true, 1.2921585626E-09L},
        {17, {"4.9447080299758705e-08", "4835.3881555362113", "", "0", ""}, {"4.2234966754706892e-12", "15998.045639341593", ""}, "",
         "1.2765462893863286e-12", true, 1.474818588E-03L},
        {17, {"2.4023111260239571e-09", "64.543904905684471", "", "1.4864241826045321e-12", ""},
         {"8.6931600543517759e-07", "2602.5453703512726", ""}, "", "-0.0006187260017790929", true, 8.481554988E-03L},
        {12, {"539.76521524600571", "0.086295258111145121", "", "0", ""}, {"2.827804097905956e-12", "96999.142918328755", ""}, "",
         "3.4135140017011884e-11", true, 1662.60338184L},
        {19, {"2.4632449240297537e-09", "2.8602849943076971", "", "0.00027158807076162666", "12.760291041252822"},
         {"1.5788093545101454e-08", "0.015241137312070285", ""}, "", "-110256.19297076606", true, 122.1574600742L},
        // the same where U's Double lies 0.3 and 0.6 units of t's 7th digit
        // from the U typed: t = 1.821444605E+15 and 2.231552177E+15 (mpmath,
        // 40 digits), the Double's 1.8214445185E+15 and 2.2315525027E+15
        // show other digits. A time shows that of the digits typed, or none
        {12, {"2.3982960877437923E-12", "2.1365179314694211E-07", "", "4.525796621980363E-08", ""},
         {"1.6657654708843173E-08", "1.1633954310312625E-07", ""}, "", "-5232.148331325193", false, 1.821444605081E+15L},
        {19, {"1.9355739201485912E-06", "4.8679119368730575E-09", "", "4.1467108541772218E-10", "0"},
         {"5.7109947205803395E-09", "7.4430228149825917E-11", ""}, "", "0.002514881149044282", false, 2.231552176981E+15L},
        // B nearly used up close to the equilibrium's rest: c(B) = c(B,0) -
        // c(A,0) U = 1.219239E-20 of 2.7E-11 (A + B <=> 2P, t =
        // 1624.821669342) and 3.381962E-13 of 2.4E-04 beside 3.4E+38 of A
        // (A + B <=> P + Q, t = 1.379339824E-33; mpmath, 60 digits). Each
        // typed input, moved within half the spacing of its Double, moves
        // c(B) by 0.97 and 0.95 of half its last unit: the typed digits
        // decide it. The search counted eps of B0 and a whole rounding of
        // c(A,0) U against it and refused
        {12, {"1000", "2.7445587474840932E-11", "", "1.0127903741182654E-12", ""}, {"1.4271072783386959E-05", "0.045017732249791886", ""},
         "", "2.7445587462648542E-14", true, 1624.821669342308L, "1", 1.2192389856847337E-20L},
        {19, {"3.4028234663852886E+38", "0.00023657262869611467", "", "0.5273181037634439", "0"},
         {"4.3390315052474394E-05", "31744732765.468704", ""}, "", "6.952245119233942E-43", true, 1.3793398239413916E-33L, "1",
         3.3819620454109390E-13L},
    };
    for (const Row& e : testing_support::rowsOfThisPart(rows)) {
        for (bool tube : {false, true}) {
            const std::string what = (tube ? "tube, model " : "batch, model ") + std::to_string(e.model) + ", U = " + e.U;
            SimWindowBase* w = searchConversion(tube, e.model, e.feeds, e.k, e.U, e.order, e.v);

            // the case as the window read it, judged by the test's own solution
            const reactor_test::ConversionCase c = caseAsRead(e.model, e.U);
            ASSERT_LE(msgs.shown.size(), 1u) << what;
            const std::string said = msgs.shown.empty() ? "" : msgs.last().text;
            vel::CalcOutcome out = vel::CalcOutcome::Ok;
            if (said.find("nicht genau genug") != std::string::npos) out = vel::CalcOutcome::Inaccurate;
            else if (said.find("nicht erreichbar") != std::string::npos) out = vel::CalcOutcome::NotReachable;
            else if (said.find("zu aufwendig") != std::string::npos) out = vel::CalcOutcome::TooMuchWork;
            else if (!said.empty()) out = vel::CalcOutcome::Failed;
            vel::Workspace shown = ws;
            if (out == vel::CalcOutcome::Ok) {
                shown.tReaktor = num::val(box(w, 14));
                for (int i = 1; i <= 5; ++i)
                    if (!w->inp(4 + i)->isHidden()) shown.cEnd[static_cast<std::size_t>(i)] = num::val(box(w, 4 + i));
                if (tube) shown.lRohr = num::val(box(w, 15));
            }
            EXPECT_EQ(reactor_test::judgeConversion(c, out, shown, tube ? ws.vRohr : 0.0), "") << what << ": " << said;
            if (e.shows) { EXPECT_EQ(said, "") << what; }
            if (e.t != 0 && said.empty()) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), e.t)) << what << ": t" << box(w, 14); }
            if (e.cB != 0 && said.empty()) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 6)), e.cB)) << what << ": c(B)" << box(w, 6); }
            if (e.model == 1 && e.shows) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 5)), c.run.c0[1] * c.U.rest)) << what << box(w, 5); }
            if (e.model == 18 && c.U.U < 0) { EXPECT_EQ(out, vel::CalcOutcome::NotReachable) << what << ": " << said; }
            EXPECT_NE(out, vel::CalcOutcome::Failed) << what << ": " << said;
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
    }
}

TEST_F(ConversionSearchWindowTest, ShowsWhereTheTypedDigitsDecideAndRefusesWhereTheyLeaveADigitOpen) {
    // Whether a digit is open is what the rounding of each typed input
    // does to it (half the spacing of its Double, U from its digits), not
    // how closely the search met the conversion. A + B <=> 2P run back to
    // U = -1.31 beside k2 = 9.8E+33: t = 9.324988E-19, which the inputs
    // move by 0.09 of half its last unit, was refused. A <=> P run back to
    // U = -0.178 showed t = 26114.02 where the typed digits give 26114.0267
    // and half a spacing of c(A,0) or c(P,0) moves t by 9.5 half units; A
    // + B <=> P + Q run back to U = -3.1E+07 showed 4.027546 where they
    // give 4.0275563 and move it by 2.4E-06 of itself: both must be
    // refused. A + B => P fed alike, U = 0,999999999999: t = U / (k c(A,0)
    // (1 - U)) = 6.666667E+12 was refused. A + B <=> P + Q close to its
    // rest at U = 1 - 1.3E-13 beside k1 = 1.5E+31: t = 5.271493198E-26
    // (closed form and quadrature at 80 digits), which the inputs move by
    // 4E-09 half units; a course followed in long double from the start
    // keeps only the digits of the extent there, and took 5.271492E-26. A <=> P at 7E-11 and 1.4E-11 short of its rest:
    // the inputs move t by 0.54 and 2.9 half units of its last digit (the
    // line between showing and refusing lies between them, at one). Each
    // outcome is judged by the test's own course and its own
    // differentiation of it over the inputs (judgeConversion), t of the
    // closed forms in long double besides.
    // A <=> P from c(A,0) = 1 alone: t = -ln(1 - U / U_eq) / (k1 + k2),
    // 1 - U / U_eq = (k1 - U (k1 + k2)) / k1
    auto towardsRest = [](long double k1, long double k2, long double U) { return -std::log((k1 - U * (k1 + k2)) / k1) / (k1 + k2); };
    // A + B <=> P + Q close to its rest near U = 1, in what is left of A,
    // a: its rate k1 a (B0 - A0 + a) - k2 (P0 + A0 - a)(Q0 + A0 - a) =
    // alpha (a - rho)(a - sigma), rho the rest (in the form without a
    // difference of near terms), sigma = gamma / (alpha rho) below 0, so
    // that t = [ln((a - rho) / (a - sigma))] from A0 (1 - U) to A0 over
    // alpha (rho - sigma): a - rho keeps the digits of both, where the
    // extent A0 - a keeps only those of A0
    auto nearRest = [](const reactor_test::Run& r, long double rest) {
        const long double A0 = r.c0[1], B0 = r.c0[2], P0 = r.c0[4], Q0 = r.c0[5], k1 = r.k[1], k2 = r.k[2];
        const long double alpha = k1 - k2, beta = k1 * (B0 - A0) + k2 * (P0 + Q0 + 2 * A0), gamma = -k2 * (P0 + A0) * (Q0 + A0);
        const long double rho = -2 * gamma / (beta + std::sqrt(beta * beta - 4 * alpha * gamma)), sigma = gamma / (alpha * rho);
        const long double a = A0 * rest;
        return (std::log((A0 - rho) / (A0 - sigma)) - std::log((a - rho) / (a - sigma))) / (alpha * (rho - sigma));
    };
    // how far the typed inputs move that t, in half units of its 7th
    // digit: each feed, constant and 1 - U moved within half the spacing
    // of its Double (as a probe of 1e-9 scaled back)
    auto nearRestReach = [&](const reactor_test::ConversionCase& c) {
        const long double t = nearRest(c.run, c.U.rest);
        long double moved = 0;
        auto probe = [&](long double& v, reactor_test::Run& r, long double& rest) {
            const long double was = v, share = reactor_test::typedRounding(was);
            v = was * (1 + 1e-9L);
            moved += std::fabs(nearRest(r, rest) - t) * share / 1e-9L;
            v = was;
        };
        reactor_test::Run r = c.run;
        long double rest = c.U.rest;
        for (std::size_t i : {1, 2, 4, 5}) probe(r.c0[i], r, rest);
        for (std::size_t i : {1, 2}) probe(r.k[i], r, rest);
        probe(rest, r, rest);
        return moved / reactor_test::halfSeventhDigit(t);
    };
    struct Row {
        int model;
        std::array<const char*, 5> feeds;
        std::array<const char*, 3> k;
        const char* U;
        bool shows;
        long double t;  // the closed form's t where one is written here (0: none)
        bool nearItsRest = false;  // judged by the closed form near the rest of A + B <=> P + Q
    };
    const Row rows[] = {
        // (9.3249884001E-19: the extent's quadratic rate integrated at 80 digits)
        {12, {"3.6859674142465777E-10", "0.024256759433559556", "", "9.6792938661219015E-10", ""}, {"1E-12", "9.7655993328585141E+33", ""},
         "-1.3129922526779336", true, 9.3249884001E-19L},
        {8, {"5.314E-12", "", "", "5.425E-12", ""}, {"0.0004083", "0.0005703", ""}, "-0.177715667023", false, 0},
        {19, {"6.346E-10", "1.465", "", "0.01973", "0.4243"}, {"0.005676", "16.57", ""}, "-31051418.6319", false, 0},
        // 1 / c(A) - 1 / c(A,0) = k t with c(B) = c(A)
        {4, {"1", "1", "", "0", ""}, {"0.15", "", ""}, "0,999999999999", true, 0.999999999999L / (0.15L * 1e-12L)},
        {19, {"2.2444604152531415e-09", "4.0696477906891183e-05", "", "0.037562284173801121", "0.32232188392369632"},
         {"1.5030331351733298e+31", "13251580.246988935", ""}, "0.9999999999998732", true, 5.271493198152E-26L, true},
        // the same scheme at U = 1 - 2.2E-06 beside 1000 of B: t =
        // 536.8974912 (closed form at 80 digits)
        {19, {"147.5412520349486", "1000", "", "8.1068974314652619e-10", "0"}, {"7.0042845860084481e-05", "8.7116223142067839e-10", ""},
         "0.9999978473505202", true, 536.8974911847039L, true},
        {8, {"1", "", "", "0", ""}, {"0.15", "0.2", ""}, "0.4285714285", true, towardsRest(0.15, 0.2, 0.4285714285L)},
        {8, {"1", "", "", "0", ""}, {"0.15", "0.2", ""}, "0.428571428558", false, towardsRest(0.15, 0.2, 0.428571428558L)},
        // the same at 1.6E-11 and 1.3E-11 short of its rest, beside
        // constants held exactly: U's Double alone moves t by 0.28 and 0.38
        // half units, and t for the Double shows 1.392300 and 1.409649
        // where the typed digits give 1.3923006689 and 1.4096497003
        {8, {"1", "", "", "0", ""}, {"7.5", "10", ""}, "0.4285714285602", true, towardsRest(7.5, 10, 0.4285714285602L)},
        {8, {"1", "", "", "0", ""}, {"7.5", "10", ""}, "0.4285714285631402", true, towardsRest(7.5, 10, 0.4285714285631402L)},
        // B, used one to one, nearly used up: c(B) = c(B,0) - c(A,0) U =
        // 1.616406675E-10 from the typed digits, 1.616406E-10 shown for
        // U's Double, which alone moves it by 0.56 half units
        {4, {"1", "0.375", "", "0", ""}, {"0.5", "", ""}, "0.3749999998383593325", true, 0},
        // the enzyme set free as the last of 2.5E+21 of S is bound: E
        // passes its target within a bit of t = 8.581406 and S, 8.556426E-11
        // there, falls to 0 within it, read where E meets the target on a
        // clock started a few bits before
        {10, {"2.2868573639136465e-07", "2.4564001696142511e+21", "9.9999999999999998e-13", "744.9655902408997", ""},
         {"6.3195236824166389e+31", "3.5811294944042797e-11", "1.2516983921756912e+27"}, "-0.000000002420189", true, 0},
    };
    for (const Row& e : rows) {
        for (bool tube : {false, true}) {
            const std::string what = (tube ? "tube, model " : "batch, model ") + std::to_string(e.model) + ", U = " + e.U;
            SimWindowBase* w = searchConversion(tube, e.model, e.feeds, e.k, e.U);
            const reactor_test::ConversionCase c = caseAsRead(e.model, e.U);
            ASSERT_LE(msgs.shown.size(), 1u) << what;
            const std::string said = msgs.shown.empty() ? "" : msgs.last().text;
            vel::Workspace shown = ws;
            vel::CalcOutcome out = vel::CalcOutcome::Failed;
            if (said.empty()) {
                out = vel::CalcOutcome::Ok;
                shown.tReaktor = num::val(box(w, 14));
                for (int i = 1; i <= 5; ++i)
                    if (!w->inp(4 + i)->isHidden()) shown.cEnd[static_cast<std::size_t>(i)] = num::val(box(w, 4 + i));
                if (tube) shown.lRohr = num::val(box(w, 15));
            } else if (said.find("nicht genau genug") != std::string::npos) {
                out = vel::CalcOutcome::Inaccurate;
            }
            EXPECT_EQ(out, e.shows ? vel::CalcOutcome::Ok : vel::CalcOutcome::Inaccurate) << what << ": " << said << box(w, 14);
            if (e.nearItsRest) {
                // the course followed in long double keeps only the digits
                // of the extent there: t off by 2.7E-07 of itself
                const long double t = nearRest(c.run, c.U.rest);
                EXPECT_NEAR(static_cast<double>(t / e.t), 1.0, 1e-9) << what;
                EXPECT_LT(nearRestReach(c), e.shows ? 1 / reactor_test::kSpreadMargin : 1e300L) << what;
                if (said.empty()) {
                    EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), t)) << what << ": t" << box(w, 14);
                    EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 5)), c.run.c0[1] * c.U.rest)) << what << box(w, 5);
                    if (tube) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 15)), t)) << what << ": l = t at v = 1"; }
                }
                w->findChild<QPushButton*>("cmdEsc")->click();
                QApplication::processEvents();
                continue;
            }
            EXPECT_EQ(reactor_test::judgeConversion(c, out, shown, tube ? ws.vRohr : 0.0), "") << what << ": " << said;
            if (e.t != 0) {
                // the closed form agrees with the test's course
                const auto truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
                EXPECT_NEAR(static_cast<double>(truth.t / e.t), 1.0, 1e-9) << what;
                if (said.empty()) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), e.t)) << what << ": t" << box(w, 14); }
            }
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
    }
}

TEST_F(ConversionSearchWindowTest, ARefusedRunLeavesNoResultInItsBoxesNorForTheTank) {
    // Model 14, U = 0,999: k1 = 0,1 gives t = 69.07755; k1 = 1E-5 needs
    // t = 690775.5, beyond the work bound, and was refused with 69.07755 left
    // in the t box, which the stirred tank then showed as its tau
    // (1,151292 after a change to minutes).
    frmBatch* w = openBatch();
    chooseModel(14);
    w->optInpSelect[1]->click();
    enter(w, 0, "1");
    enter(w, 10, "0,1");
    enter(w, 13, "0,999");
    calculate(w, w->cmdCalcBatch);
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), std::log(1000.0) / 0.1)) << box(w, 14);
    enter(w, 10, "1E-5");
    EXPECT_EQ(box(w, 14), "") << "typing a constant leaves no time of the old one";
    calculate(w, w->cmdCalcBatch);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("zu aufwendig"), std::string::npos) << msgs.last().text;
    for (int i = 5; i <= 9; ++i) EXPECT_EQ(box(w, i), "") << i;
    EXPECT_EQ(box(w, 14), "");
    EXPECT_EQ(ws.tReaktor, 0) << "the workspace keeps no time of these inputs";

    main->modelWindow()->optZeit(1)->click();
    QApplication::processEvents();
    main->item("mnuKontRK")->trigger();
    QApplication::processEvents();
    auto* tank = registry.formAs<frmRKconti>(frmRKconti::kName);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(num::val(tank->boxText("Inp", 16)), 0) << tank->boxText("Inp", 16);

    // the same in the tube, in every mode: the boxes of what the run computes
    frmRohrreaktor* t = openTube();
    chooseModel(14);
    struct Mode {
        int mode, box;
        const char* value;
        std::array<int, 2> results;
    };
    for (const Mode& m : {Mode{0, 14, "100", {13, 15}}, Mode{1, 15, "100", {13, 14}}, Mode{2, 13, "0,999", {14, 15}}}) {
        t->optInpSelect[m.mode]->click();
        enter(t, 0, "1");
        enter(t, 16, "1");
        enter(t, 10, "0,1");
        enter(t, m.box, m.value);
        calculate(t, t->cmdCalcRohr);
        ASSERT_TRUE(msgs.shown.empty()) << m.mode << ": " << msgs.last().text;
        for (int i : m.results) EXPECT_NE(box(t, i), "") << m.mode << " " << i;
        enter(t, 10, "1E-5");
        enter(t, m.box, m.mode == 2 ? "0,999" : "1E6");
        for (int i : m.results) EXPECT_EQ(box(t, i), "") << m.mode << " " << i << ": typing leaves no result";
        calculate(t, t->cmdCalcRohr);
        ASSERT_EQ(msgs.shown.size(), 1u) << m.mode;
        EXPECT_NE(msgs.last().text.find("zu"), std::string::npos) << msgs.last().text;
        for (int i : m.results) EXPECT_EQ(box(t, i), "") << m.mode << " " << i;
        for (int i = 5; i <= 9; ++i) EXPECT_EQ(box(t, i), "") << m.mode << " " << i;
        if (m.mode == 2) {
            EXPECT_EQ(ws.tReaktor, 0);
            EXPECT_EQ(ws.lRohr, 0);
        } else {
            EXPECT_EQ(ws.UA, 0) << m.mode;
        }
    }
}

namespace {

/** The property over the windows themselves: the core property
 *  (conversion_search_property_test.cpp) draws many more cases through the
 *  routines the windows call; these few prove the windows read the typed
 *  boxes, show what the search found and clear what a refusal leaves. */
class ConversionWindowProperty : public ConversionSearchWindowTest {
protected:
    /** A number as a user types it. */
    static QString typedText(double v) { return testing_support::typedNumber(v); }
    /** A box's number, read with the point or the comma a German system shows. */
    double shownNumber(SimWindowBase* w, int index) const {
        std::string t = box(w, index);
        std::replace(t.begin(), t.end(), ',', '.');
        return num::val(t);
    }
    /** What the one message box said, as the outcome of the search it names. */
    static vel::CalcOutcome outcomeOf(const std::string& text) {
        const std::pair<const char*, vel::CalcOutcome> known[] = {
            {"zu aufwendig", vel::CalcOutcome::TooMuchWork},
            {"nicht genau genug", vel::CalcOutcome::Inaccurate},
            {"nicht erreichbar", vel::CalcOutcome::NotReachable},
            {"für U(A) =", vel::CalcOutcome::TimeOutOfRange},
            {"Die Ergebnisse liegen", vel::CalcOutcome::ResultOutOfRange},
        };
        for (const auto& [piece, out] : known)
            if (text.find(piece) != std::string::npos) return out;
        return vel::CalcOutcome::Failed;
    }
};

} // namespace

TEST_F(ConversionWindowProperty, BatchAndTubeShowTheTimeAndOutletOfTheTypedConversionOrItsReason) {
    testing_support::checkProperty(30, [this] {
        const int model = reactor_test::drawnModel();
        reactor_test::ConversionCase c = *reactor_test::conversionCase(model);
        RC_PRE(c.Checked());
        const bool tube = *rc::gen::arbitrary<bool>();
        const double v = tube ? *testing_support::logUniform(1e-20, 1e20) : 0;
        RC_LOG() << c.Describe() << (tube ? ", tube, v " + reactor_test::shortest(v) : ", batch") << "\n";
        SimWindowBase* w = tube ? static_cast<SimWindowBase*>(openTube()) : static_cast<SimWindowBase*>(openBatch());
        RC_ASSERT(w != nullptr);
        chooseModel(model);
        if (model == 20) {
            enter(main->modelWindow()->txtOrdnung(), typedText(c.run.order));
            testing_support::typeKeys(main->modelWindow()->txtOrdnung(), "\r");
        }
        if (tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[2]->click();
        else static_cast<frmBatch*>(w)->optInpSelect[1]->click();
        for (int i = 0; i < 5; ++i)
            if (!w->inp(i)->isHidden()) enter(w, i, typedText(c.ws.c0[static_cast<std::size_t>(i + 1)]));
        for (int i = 0; i < 3; ++i)
            if (!w->inp(10 + i)->isHidden()) enter(w, 10 + i, typedText(c.ws.kConst[static_cast<std::size_t>(i + 1)]));
        enter(w, 13, QString::fromStdString(c.U.text));
        if (tube) enter(w, 16, typedText(v));
        calculate(w, tube ? static_cast<frmRohrreaktor*>(w)->cmdCalcRohr : static_cast<frmBatch*>(w)->cmdCalcBatch);

        // the reference of what the window read from its boxes
        for (std::size_t s = 1; s <= 5; ++s) {
            if (!reactor_test::showsSpecies(c.ws, static_cast<int>(s))) continue;
            RC_ASSERT(std::fabs(ws.c0[s] - c.ws.c0[s]) <= 1e-14 * c.ws.c0[s]);
            c.run.c0[s] = ws.c0[s];
        }
        for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = ws.kConst[i];
        c.run.order = ws.nOrdnung;
        const vel::CalcOutcome out = msgs.shown.empty() ? vel::CalcOutcome::Ok : outcomeOf(msgs.last().text);
        RC_TAG(tube ? "tube" : "batch", static_cast<int>(out));
        RC_ASSERT(msgs.shown.size() <= 1u);
        vel::Workspace shown = ws;
        if (out == vel::CalcOutcome::Ok) {
            shown.tReaktor = shownNumber(w, 14);
            for (int i = 1; i <= 5; ++i)
                if (!w->inp(4 + i)->isHidden()) shown.cEnd[static_cast<std::size_t>(i)] = shownNumber(w, 4 + i);
            if (tube) shown.lRohr = shownNumber(w, 15);
        }
        std::string verdict = reactor_test::judgeConversion(c, out, shown, tube ? ws.vRohr : 0);
        // the same line names a time (a length) beyond its box and one below it
        if (out == vel::CalcOutcome::TimeOutOfRange && !verdict.empty() &&
            reactor_test::judgeConversion(c, vel::CalcOutcome::TimeBelowRange, shown, tube ? ws.vRohr : 0).empty())
            verdict.clear();
        reactor_test::countConversion(tube ? "tube window" : "batch window", model, out,
                                      verdict.empty() || out == vel::CalcOutcome::Ok ? verdict : verdict + " (" + msgs.last().text + ")",
                                      c.Describe() + (tube ? ", tube, v " + reactor_test::shortest(v) : ", batch"));
        if (out != vel::CalcOutcome::Ok) {
            // a refusal leaves no time, length or outlet beside its inputs
            for (int i : {5, 6, 7, 8, 9, 14}) RC_ASSERT(box(w, i).empty());
            if (tube) RC_ASSERT(box(w, 15).empty());
        }
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["batch window"], 0);
    EXPECT_EQ(reactor_test::conversionTally().wrong["tube window"], 0);
}

TEST_F(ConversionSearchWindowTest, AConversionBeyondTheBoxIsTakenBackAndOneAtItsEndIsComputed) {
    // A <=> P fed with 1E-12 of A beside 8.7E+36 of P runs back to U_eq =
    // -7.419062E+38; A + B <=> 2P fed with 1.3E-11 of A beside 3.4E+38 of P
    // to -1.3E+49. The U(A) box takes no number beyond the Single range:
    // such a U is taken back with its message, and one at the box's end is
    // computed. A <=> P in closed form at 50 digits (mpmath): A = A_eq + (A0
    // - A_eq) exp(-(k1 + k2) t), A_eq = k2 (A0 + P0) / (k1 + k2).
    struct Row {
        int model;
        std::array<const char*, 5> feeds;
        std::array<const char*, 3> k;
        const char* beyond;  // refused by the box
        const char* U;       // computed
        long double t, cA, cP;
    };
    const Row rows[] = {
        {8, {"1E-12", "", "", "8.717240E+36", ""}, {"0.1476255", "1.25641E-11", ""}, "-7.42E38", "-3.4E38", 4.15242679327L,
         3.4E+26L, 8.71723999966E+36L},
        {8, {"1E-12", "", "", "8.717240E+36", ""}, {"0.1476255", "1.25641E-11", ""}, "-1E39", "-3,402823E38", 4.15718646883L,
         3.402823E+26L, 8.71723999966E+36L},
    };
    for (const Row& r : rows) {
        for (bool tube : {false, true}) {
            const std::string what = (tube ? "tube, model " : "batch, model ") + std::to_string(r.model) + ", U = " + r.U;
            SimWindowBase* w = searchConversion(tube, r.model, r.feeds, r.k, r.U);
            ASSERT_TRUE(msgs.shown.empty()) << what << ": " << msgs.last().text;
            EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), r.t)) << what << ": t" << box(w, 14);
            EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 5)), r.cA)) << what << ": c(A)" << box(w, 5);
            EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 8)), r.cP)) << what << ": c(P)" << box(w, 8);
            if (tube) { EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 15)), r.t)) << what << ": l = t at v = 1"; }
            // the box takes back a U beyond its range, and says why
            // (typed key by key, it keeps what it held before the last key)
            msgs.shown.clear();
            enter(w, 13, r.beyond);
            ASSERT_EQ(msgs.shown.size(), 1u) << what;
            EXPECT_EQ(msgs.last().text,
                      std::string("Die Zahl \"") + r.beyond + "\" für den Umsatz U(A) liegt außerhalb des Zahlenbereichs.");
            EXPECT_EQ(box(w, 13), std::string(r.beyond).substr(0, std::strlen(r.beyond) - 1)) << what;
            EXPECT_EQ(ws.UA, num::val(box(w, 13))) << what;
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
    }
    // a U forward, against the direction the mixture runs, names the range
    // back to U_eq with its digits, though U_eq lies beyond the Single range
    const std::string range = "-7.419062E+38 < U(A) < 0";
    for (int kind = 0; kind < 3; ++kind) {
        const std::array<const char*, 5> feeds = {"1E-12", "", "", "8.717240E36", ""};
        SimWindowBase* w = nullptr;
        if (kind < 2) {
            w = searchConversion(kind == 1, 8, feeds, {"0.1476255", "1.25641E-11", ""}, "0.5");
        } else {
            main->item("mnuKontRK")->trigger();
            QApplication::processEvents();
            auto* tank = registry.formAs<frmRKconti>(frmRKconti::kName);
            ASSERT_NE(tank, nullptr);
            chooseModel(8);
            tank->optCalcConti[0]->click();
            enter(tank, 0, feeds[0]);
            enter(tank, 3, feeds[3]);
            enter(tank, 10, "0.1476255");
            enter(tank, 11, "1.25641E-11");
            enter(tank, vel::kBoxU, "0.5");
            enter(tank, vel::kBoxV, "1");
            calculate(tank, tank->cmdCalc);
            w = tank;
        }
        ASSERT_EQ(msgs.shown.size(), 1u) << kind;
        EXPECT_NE(msgs.last().text.find(range), std::string::npos) << kind << ": " << msgs.last().text;
        EXPECT_EQ(msgs.last().text.find("inf"), std::string::npos) << kind << ": " << msgs.last().text;
        w->findChild<QPushButton*>("cmdEsc")->click();
        QApplication::processEvents();
    }
}

namespace {

using Quad = __float128;
using reactor_test::RestOfOneReaction;
using reactor_test::tenTo;

} // namespace

TEST_F(ConversionSearchWindowTest, AConversionWithinTheInputsReachOfTheRestIsNotExactAndOneBeyondItIsNeverReached) {
    // A <=> P and A + B <=> P fed with A (and twice as much B) alone, the
    // conversion typed 1E-26..1E-16 of U short of or beyond their rest.
    // Where the rounding of the inputs (half the spacing of each Double,
    // and of 1 - U, the smaller) moves the rest by more than that, they do
    // not decide whether it is reached at all: "nicht genau genug". Beyond
    // the rest by more than they move it the conversion is never reached,
    // and no time fits the box; short of it by far more, the time shown
    // is that of the closed form, t = ln((A0 - a)(d - a2) / ((A0 - a2) d)) /
    // (alpha (a - a2)) with d = A0 (1 - U) - a still to go (A <=> P: ln((A0
    // - a) / d) / (k1 + k2)).
    struct Row {
        int model;
        const char *k1, *k2;
        std::vector<std::pair<int, int>> beyond, shortOf;  // U +- m 10^-e as {m, e}
    };
    const Row rows[] = {
        {8, "0.15", "0.2", {{1, 21}, {1, 19}, {1, 18}}, {{1, 21}, {1, 19}}},
        {8, "1E9", "0.3", {{1, 26}, {15, 26}, {1, 24}, {1, 21}, {1, 18}}, {{1, 26}, {1, 16}}},
        {17, "0.7", "0.11", {{1, 21}, {1, 19}, {1, 18}}, {{1, 21}, {1, 19}}},
        {17, "1E9", "0.2", {{1, 26}, {8, 26}, {1, 24}, {1, 21}, {1, 18}}, {{1, 26}, {1, 16}}},
    };
    for (const Row& r : rows) {
        const double A0 = 1, B0 = 2, k1 = typed(r.k1), k2 = typed(r.k2);
        const RestOfOneReaction rest(r.model, A0, B0, k1, k2);
        for (bool isBeyond : {true, false}) {
            for (const auto& [m, e] : isBeyond ? r.beyond : r.shortOf) {
                const Quad d = m * tenTo(e);
                const std::string U = reactor_test::quadText(isBeyond ? rest.U + d : rest.U - d);
                const long double apart = static_cast<long double>(d / rest.reach);
                for (bool tube : {false, true}) {
                    const std::string what = std::string(tube ? "tube" : "batch") + ", model " + std::to_string(r.model) + ", k " + r.k1 +
                                             " / " + r.k2 + ", U = " + U + " (" + (isBeyond ? "beyond" : "short of") +
                                             " the rest by " + std::to_string(static_cast<double>(apart)) + " times the inputs' reach)";
                    ASSERT_TRUE(apart < 0.5L || apart > 2) << what << ": a row on the line";
                    SimWindowBase* w = searchConversion(tube, r.model, {"1", r.model == 17 ? "2" : "", "", "0", ""}, {r.k1, r.k2, ""}, U.c_str());
                    const std::string said = msgs.shown.empty() ? "" : msgs.last().text;
                    if (apart < 0.5L) {
                        EXPECT_NE(said.find("nicht genau genug"), std::string::npos) << what << ": " << said << box(w, 14);
                    } else if (isBeyond) {
                        EXPECT_NE(said.find("außerhalb des Zahlenbereichs"), std::string::npos) << what << ": " << said << box(w, 14);
                    } else {
                        ASSERT_EQ(said, "") << what;
                        const Quad left = d * Quad(A0);  // still to go to the rest
                        const Quad toGo = Quad(A0) - rest.a;
                        const long double t =
                            r.model == 8 ? std::log(static_cast<long double>(toGo / left)) / (static_cast<long double>(k1) + k2)
                                         : std::log(static_cast<long double>(toGo * (left + rest.a - rest.a2) / ((Quad(A0) - rest.a2) * left))) /
                                               static_cast<long double>(Quad(k1) * (rest.a - rest.a2));
                        EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), t)) << what << ": t" << box(w, 14) << ", reference "
                                                                                        << static_cast<double>(t);
                        EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 5)), static_cast<long double>(rest.a + left)))
                            << what << ": c(A)" << box(w, 5);
                    }
                    w->findChild<QPushButton*>("cmdEsc")->click();
                    QApplication::processEvents();
                }
            }
        }
    }
}

TEST_F(ConversionSearchWindowTest, AConversionWithinTheInputsReachOfWhereBRunsOutIsNotExact) {
    // A + B => C => P fed a little less B than A: A falls towards c(A,0) -
    // c(B,0), U towards c(B,0) / c(A,0), which the rounding of the two
    // feeds (and of 1 - U, the smaller) moves by 2.2E-16. A conversion
    // typed short of it by less than that may lie beyond it: "nicht genau
    // genug", however long the way there (not "zu aufwendig"). Short of
    // it by far more, the time is t = ln(c(B,0) (c(A,0) - x) / (c(A,0)
    // (c(B,0) - x))) / (k1 (c(A,0) - c(B,0))) for x = c(A,0) U reacted,
    // shown where it lies within the work bound.
    const char *A0text = "1.00000013", *B0text = "1.00000003";
    const Quad A0 = typed(A0text), B0 = typed(B0text);
    const Quad end = B0 / A0;
    auto held = [](Quad v) { return static_cast<Quad>(reactor_test::typedRounding(static_cast<double>(v)) * static_cast<long double>(v)); };
    const Quad reach = held(B0) / A0 + held(A0) * B0 / (A0 * A0) + held(1 - end);
    struct Row {
        const char* k1;
        int m, e;  // U = end - m 10^-e
    };
    const Row rows[] = {{"1E7", 7, 17}, {"1E7", 1, 8}, {"1E-3", 7, 17}, {"1E-3", 1, 8}};
    for (const Row& r : rows) {
        const Quad d = r.m * tenTo(r.e);
        const std::string U = reactor_test::quadText(end - d);
        const long double apart = static_cast<long double>(d / reach);
        const Quad x = A0 * (end - d);
        const long double t = std::log(static_cast<long double>(B0 * (A0 - x) / (A0 * (B0 - x)))) / (typed(r.k1) * static_cast<long double>(A0 - B0));
        for (bool tube : {false, true}) {
            const std::string what = std::string(tube ? "tube" : "batch") + ", k1 " + r.k1 + ", U = " + U + " (short of the end by " +
                                     std::to_string(static_cast<double>(apart)) + " times the inputs' reach)";
            ASSERT_TRUE(apart < 0.5L || apart > 2) << what << ": a row on the line";
            SimWindowBase* w = searchConversion(tube, 9, {A0text, B0text, "0", "0", ""}, {r.k1, "1", ""}, U.c_str());
            const std::string said = msgs.shown.empty() ? "" : msgs.last().text;
            if (apart < 0.5L) {
                EXPECT_NE(said.find("nicht genau genug"), std::string::npos) << what << ": " << said << box(w, 14);
            } else if (t > vel::kMaxNumericalTime) {
                EXPECT_NE(said.find("zu aufwendig"), std::string::npos) << what << ": " << said << box(w, 14);
            } else {
                ASSERT_EQ(said, "") << what;
                EXPECT_TRUE(reactor_test::showsValue(num::val(box(w, 14)), t)) << what << ": t" << box(w, 14) << ", reference "
                                                                                << static_cast<double>(t);
            }
            w->findChild<QPushButton*>("cmdEsc")->click();
            QApplication::processEvents();
        }
    }
}
