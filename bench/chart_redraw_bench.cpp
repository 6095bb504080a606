// A full chart, 24 curves of 1000 points and 12 point sets of 50 points,
// offscreen: its redraw, and the search for the point under the mouse that the
// chart window's read-out runs at every mouse move.
#include "platform/ui/chart2d.h"

#include "offscreen_app.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QApplication& app() { return bench::offscreenApp(); }

void fillFullChart(plat::Chart2D& chart) {
    chart.resize(1000, 700);
    chart.setRepaint(false);
    chart.setSeriesCount(1, 39);
    chart.setSeriesCount(2, 12);
    chart.setAxisRange(plat::ChartAxis::X, 0, 100);
    chart.setAxisRange(plat::ChartAxis::Y, 0, 1);
    for (int s = 1; s <= 24; ++s) {
        std::vector<double> xs(1000), ys(1000);
        for (int i = 0; i < 1000; ++i) {
            xs[i] = i * 0.1;
            ys[i] = std::exp(-0.01 * s * xs[i]);
        }
        plat::SeriesStyle st;
        st.lineColor = QColor::fromHsv((s * 15) % 360, 255, 200);
        chart.setStyle(1, s, st);
        chart.setData(1, s, xs, ys);
        chart.addSeriesLabel(1, QString("c(%1)").arg(s));
    }
    for (int j = 1; j <= 12; ++j) {
        std::vector<double> xs(50), ys(50);
        for (int i = 0; i < 50; ++i) {
            xs[i] = i * 2.0;
            ys[i] = std::exp(-0.02 * j * xs[i]);
        }
        plat::SeriesStyle st;
        st.pattern = plat::LinePattern::None;
        st.shape = plat::SymbolShape::Box;
        st.symbolSize = 7;
        chart.setStyle(2, j, st);
        chart.setData(2, j, xs, ys);
        chart.addSeriesLabel(2, QString("P.%1").arg(j));
    }
    chart.setRepaint(true);
    chart.replotNow();
}

void BM_ChartRedraw(benchmark::State& state) {
    app();
    plat::Chart2D chart;
    fillFullChart(chart);
    for (auto _ : state) {
        chart.replotNow();
        benchmark::DoNotOptimize(chart.replotCount());
    }
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

// Region, nearest curve point and nearest measured point, along a path across the plot.
void BM_ChartPointUnderMouse(benchmark::State& state) {
    app();
    plat::Chart2D chart;
    fillFullChart(chart);
    const QRect plot = chart.plotRect();
    int step = 0;
    for (auto _ : state) {
        const QPoint px(plot.left() + (step * 7) % plot.width(), plot.top() + (step * 3) % plot.height());
        ++step;
        benchmark::DoNotOptimize(chart.hitTest(px));
        benchmark::DoNotOptimize(chart.nearestPoint(1, px));
        benchmark::DoNotOptimize(chart.nearestPoint(2, px));
    }
}
BENCHMARK(BM_ChartPointUnderMouse)->Unit(benchmark::kMicrosecond);

} // namespace
