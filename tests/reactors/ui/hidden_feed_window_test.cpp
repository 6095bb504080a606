// A feed typed for one model and hidden when another model is chosen that has
// no such species: the calculation, its diagram, its protocol row and a
// project saved before the next run are those of the species the window
// shows, whatever the hidden box held.
#include "reactors/reactor_calc.h"
#include "reactors/ui/conti_window_fixture.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "shared/project_file.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

enum class Window { TimeCourse, Batch, Tube, Tank, Cascade };

struct HiddenFeed {
    const char* name;
    Window window;
};

class HiddenFeedTest : public testing_support::ContiWindowFixture, public ::testing::WithParamInterface<HiddenFeed> {
protected:
    SimWindowBase* open(Window w) {
        switch (w) {
        case Window::TimeCourse:
            main->item("mnuctGraph")->trigger();
            QApplication::processEvents();
            return registry.formAs<frmPrepareTimeDiagram>(frmPrepareTimeDiagram::kName);
        case Window::Batch: return openBatch();
        case Window::Tube: return openTube();
        case Window::Tank: return openTank();
        case Window::Cascade: return openCascade();
        }
        return nullptr;
    }
    /** c(A,0) 1, k1 0.1 and a time (residence time) of 10 typed into the window. */
    void typeRun(Window which, SimWindowBase* w) {
        enter(w, 0, "1");
        if (which == Window::TimeCourse) {
            auto* ct = static_cast<frmPrepareTimeDiagram*>(w);
            enter(ct->kCombo(1)->lineEdit(), "0.1");
            enter(ct->kCombo(0)->lineEdit(), "10");
            return;
        }
        enter(w, 10, "0.1");
        if (which == Window::Batch) static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        if (which == Window::Tube) {
            static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
            enter(w, 16, "2");
        }
        const bool conti = which == Window::Tank || which == Window::Cascade;
        enter(w, conti ? 16 : 14, "10");
    }
    /** Computes (the reactors) and draws the diagram of the typed run. */
    void computeAndDraw(Window which, SimWindowBase* w) {
        if (which != Window::TimeCourse) calculate(w);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        if (which == Window::TimeCourse) static_cast<frmPrepareTimeDiagram*>(w)->cmdDrawctDiagram->click();
        else w->controlAs<QPushButton>("cmdDiagram")->click();
        QApplication::processEvents();
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    }
};

TEST_P(HiddenFeedTest, AFeedOfAModelChosenBeforeDoesNotEnterTheRun) {
    const HiddenFeed& row = GetParam();
    SimWindowBase* w = open(row.window);
    ASSERT_NE(w, nullptr);
    // A + P => 2 P + Q run with c(Q,0) = 100, then A + P => 2 P, which has no Q
    chooseModel(16);
    ASSERT_TRUE(w->inp(4)->isVisible());
    typeRun(row.window, w);
    enter(w, 4, "100");
    ASSERT_NO_FATAL_FAILURE(computeAndDraw(row.window, w));
    chooseModel(5);
    ASSERT_FALSE(w->inp(4)->isVisible());
    // saved before a run of the new model: the file holds that run's feeds
    const std::string project = dir.file("versuch.VC3");
    dialogs.answers.push_back(plat::FileChoice{project, "versuch.VC3"});
    main->item("mnuSaveProject")->trigger();
    ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
    vel::TextReader file = vel::TextReader::fromFile(project, vel::kProjectFileLimit);
    const vel::ProjectContents saved = vel::parseProjectFile(file);
    EXPECT_EQ(saved.model, 5) << row.name;
    EXPECT_EQ(saved.c0[1], 1.0) << row.name << ": c(A,0) of the saved project";
    EXPECT_EQ(saved.c0[5], 0.0) << row.name << ": c(Q,0) of the saved project";
    typeRun(row.window, w);
    ASSERT_NO_FATAL_FAILURE(computeAndDraw(row.window, w));

    // A and P stay within c(A,0) + c(P,0) = 1.002: the diagram is theirs
    EXPECT_LT(ws.Bereiche.KonzMax, 1.1f) << row.name;
    if (row.window != Window::TimeCourse) {
        EXPECT_EQ(ws.ErgZeilen(vel::kColBegin + 4, 0), 0.0f) << row.name << ": c_beg(Q) of the protocol row";
        EXPECT_LT(ws.ErgZeilen(vel::kColEnd + 4, 0), 1.1f) << row.name << ": c_end(Q) of the protocol row";
    }
    EXPECT_EQ(ws.c0[5], 0.0) << row.name << ": the feed the project file keeps";
}

INSTANTIATE_TEST_SUITE_P(Windows, HiddenFeedTest,
                         ::testing::Values(HiddenFeed{"time course", Window::TimeCourse}, HiddenFeed{"batch", Window::Batch},
                                           HiddenFeed{"tube", Window::Tube}, HiddenFeed{"tank", Window::Tank},
                                           HiddenFeed{"cascade", Window::Cascade}),
                         [](const ::testing::TestParamInfo<HiddenFeed>& i) {
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
