// Curves added to an open chart: the batch, tube, stirred-tank and cascade
// windows draw a second run into the chart of the first, whose range stays;
// a run that reaches beyond that range is drawn all the same and said.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/conti_window_fixture.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "support/read_number.h"
#include "support/ui/added_curves.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include <array>

namespace {

using testing_support::ContiWindowFixture;

enum class Reactor { Batch, Tube, Tank, Cascade };

struct AddedRun {
    const char* name;
    Reactor reactor;
    const char* c0;       // c(A,0) of the second run (the first has 1)
    const char* time;     // its time (batch, tube) or residence time (tank, cascade); the first has 10
    bool beyond;          // the second run reaches beyond the first run's range
};

class AddedCurvesTest : public ContiWindowFixture, public ::testing::WithParamInterface<AddedRun> {
protected:
    /** The window of the row, model 2 (A -> P) with k 0.1 chosen. */
    SimWindowBase* open(Reactor r) {
        SimWindowBase* w = nullptr;
        switch (r) {
        case Reactor::Batch: w = openBatch(); break;
        case Reactor::Tube: w = openTube(); break;
        case Reactor::Tank: w = openTank(); break;
        case Reactor::Cascade: w = openCascade(); break;
        }
        if (!w) return nullptr;
        chooseModel(2);
        if (r == Reactor::Batch) static_cast<frmBatch*>(w)->optInpSelect[0]->click();
        if (r == Reactor::Tube) static_cast<frmRohrreaktor*>(w)->optInpSelect[0]->click();
        if (r == Reactor::Tube) enter(w, 16, "2"); // v: the chart is over the length
        enter(w, 10, "0,1");
        return w;
    }
    /** Computes the run of these inputs and presses the window's diagram button. */
    void drawRun(Reactor r, SimWindowBase* w, const char* c0, const char* time) {
        enter(w, 0, c0);
        const bool conti = r == Reactor::Tank || r == Reactor::Cascade;
        enter(w, conti ? 16 : 14, time);
        calculate(w);
        ASSERT_TRUE(msgs.shown.empty()) << msgs.last().text;
        if (r == Reactor::Cascade) static_cast<frmKaskade*>(w)->cmdDiagram2->click();
        else w->controlAs<QPushButton>("cmdDiagram")->click();
        QApplication::processEvents();
    }
    /** Ticks "add curves" as a user does, in the window brought to the front;
     *  the cascade has no box of its own and adds when another window's is ticked. */
    void tickAddCurves(Reactor r, SimWindowBase* w) {
        if (r == Reactor::Cascade) {
            ws.KurvenZufuegen = vel::kTrue;
            return;
        }
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
        auto* add = w->controlAs<QCheckBox>("chkDelDiagram");
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isEnabled()) << "a chart with curves is open";
        add->click();
        ASSERT_NE(ws.KurvenZufuegen, 0);
    }
    /** The chart's axes: x from, x to, y from, y to. */
    static std::array<double, 4> rangeOf(const frmVGraph2D& chart) {
        const plat::Chart2D& ch = *chart.Chart2D1;
        return {ch.axisMin(plat::ChartAxis::X), ch.axisMax(plat::ChartAxis::X), ch.axisMin(plat::ChartAxis::Y),
                ch.axisMax(plat::ChartAxis::Y)};
    }
    /** Draws a first run (c(A,0) 1, time 10) in the row's window, ticks "add
     *  curves" and draws the row's run; `before` is the chart's range and
     *  `curvesBefore` its count of curves between the two. */
    void drawBothRuns(const AddedRun& row, std::array<double, 4>& before, int& curvesBefore) {
        SimWindowBase* w = open(row.reactor);
        ASSERT_NE(w, nullptr);
        drawRun(row.reactor, w, "1", "10");
        auto* chart = registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
        ASSERT_NE(chart, nullptr);
        before = rangeOf(*chart);
        curvesBefore = ws.AnzKurven;
        tickAddCurves(row.reactor, w);
        drawRun(row.reactor, w, row.c0, row.time);
        ASSERT_EQ(registry.formAs<frmVGraph2D>(frmVGraph2D::kName), chart) << "the curves join the open chart";
    }
};

TEST_P(AddedCurvesTest, ARunAddedBeyondTheChartsFixedRangeIsDrawnAndSaid) {
    const AddedRun& row = GetParam();
    std::array<double, 4> range{};
    int curvesBefore = 0;
    ASSERT_NO_FATAL_FAILURE(drawBothRuns(row, range, curvesBefore));
    const frmVGraph2D& chart = *registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    EXPECT_GT(ws.AnzKurven, curvesBefore);
    EXPECT_EQ(rangeOf(chart), range) << "the scale stays fixed";
    EXPECT_EQ(testing_support::curvePointBeyondRange(*chart.Chart2D1), row.beyond);
    testing_support::expectLeavingRangeSaid(msgs, row.beyond);
}

// What reads the chart's range after a run was added (the coordinate page,
// the residence time's mark) finds the range the chart shows, not the run's.
TEST_P(AddedCurvesTest, AfterARunIsAddedThePagesAndMarksTakeTheRangeTheChartShows) {
    const AddedRun& row = GetParam();
    std::array<double, 4> before{};
    int curvesBefore = 0;
    ASSERT_NO_FATAL_FAILURE(drawBothRuns(row, before, curvesBefore));
    msgs.shown.clear();
    auto* chart = registry.formAs<frmVGraph2D>(frmVGraph2D::kName);
    const plat::Chart2D& ch = *chart->Chart2D1;
    const std::array<double, 4> range = rangeOf(*chart);

    // the mark of the residence time carries its caption a sixth up the chart
    if (row.reactor == Reactor::Tank || row.reactor == Reactor::Cascade) {
        int mark = 0;
        for (int n = 1; n <= ch.labelCount(); ++n)
            if (ch.label(n).shown && ch.label(n).text.contains("aktuelle mittl. Verweilzeit")) mark = n;
        ASSERT_NE(mark, 0);
        EXPECT_NEAR(ch.label(mark).y, range[2] + (range[3] - range[2]) / 6, 1e-6 * (range[3] - range[2]));
    }

    // "Koordinaten": the page opens on the range shown, and its OK keeps it
    chart->mnuCoord_Click();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(testing_support::readNumber<float>(chart->objGestaltung->coord[std::size_t(i)].toStdString()),
                  float(range[std::size_t(i - 1)]))
            << "box " << i << ": " << chart->objGestaltung->coord[std::size_t(i)].toStdString();
    chart->objGestaltung->cmdCoord_OK->click();
    EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
    EXPECT_EQ(rangeOf(*chart), range);
}

INSTANTIATE_TEST_SUITE_P(
    EveryReactor, AddedCurvesTest,
    ::testing::Values(AddedRun{"batch_longer_time", Reactor::Batch, "1", "40", true},
                      AddedRun{"batch_larger_feed", Reactor::Batch, "2", "10", true},
                      AddedRun{"batch_inside", Reactor::Batch, "0,5", "5", false},
                      AddedRun{"tube_longer_time", Reactor::Tube, "1", "40", true},
                      AddedRun{"tube_larger_feed", Reactor::Tube, "2", "10", true},
                      AddedRun{"tube_inside", Reactor::Tube, "0,5", "5", false},
                      AddedRun{"tank_longer_residence_time", Reactor::Tank, "1", "40", true},
                      AddedRun{"tank_larger_feed", Reactor::Tank, "2", "10", true},
                      AddedRun{"tank_inside", Reactor::Tank, "0,5", "5", false},
                      AddedRun{"cascade_longer_residence_time", Reactor::Cascade, "1", "40", true},
                      AddedRun{"cascade_inside", Reactor::Cascade, "0,5", "5", false}),
    [](const ::testing::TestParamInfo<AddedRun>& i) { return std::string(i.param.name); });

} // namespace
