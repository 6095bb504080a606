// The curves of a time course as the chart window takes them: points
// 0..AnzIntervalle of the curve arrays, handed over after the engine ran.
#include "engine/chart_handoff.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time_course.h"
#include "model_setup.h"

namespace {

class FakeChart : public vel::ChartWindow {
public:
    std::vector<std::vector<std::pair<double, double>>> curves;
    int16_t kind = 0;
    bool loaded = false;

    void GrafZentrale(vel::Workspace& ws, int16_t k) override {
        kind = k;
        loaded = true;
        pressDraw(ws);
    }
    void pressDraw(vel::Workspace& ws) override {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= ws.AnzIntervalle; ++i) points.emplace_back(ws.tSim.at(i), ws.cSimA.at(i));
        curves.push_back(points);
    }
    void pressMarkConti(vel::Workspace&) override {}
    void unload() override { loaded = false; }
    bool isLoaded() const override { return loaded; }
};

TEST(ChartHandoff, TheChartDrawsPointsUpToAnzIntervalle) {
    vel::Workspace ws;
    engine_test::standardValues(ws, 14);
    FakeChart chart;
    int16_t err = 99;
    vel::CalcZeitverlauf(ws, ws.ModelNr, 100, err);
    ASSERT_EQ(err, 0);
    chart.unload();
    chart.GrafZentrale(ws, 14);
    ws.KurvenZufuegen = -1;  // a second curve into the open chart
    ws.kConst[1] *= 2;
    vel::CalcZeitverlauf(ws, ws.ModelNr, 100, err);
    chart.pressDraw(ws);

    ASSERT_EQ(chart.curves.size(), 2u);
    EXPECT_EQ(chart.curves[0].size(), 201u);  // the 202nd point feeds only the spline
    EXPECT_EQ(chart.curves[0].back().first, 100);
    EXPECT_LT(chart.curves[1][20].second, chart.curves[0][20].second);
}

} // namespace
