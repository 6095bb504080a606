#pragma once
// A chart laid out like the chart window's: 39 curve series, 12 point sets,
// 600 x 400 pixels, both axes from 0 to 10.
#include "platform/ui/chart2d.h"

namespace testing_support {

inline void layOutLikeChartWindow(plat::Chart2D& chart) {
    chart.resize(600, 400);
    chart.setSeriesCount(1, 39);
    chart.setSeriesCount(2, 12);
    chart.setAxisRange(plat::ChartAxis::X, 0, 10);
    chart.setAxisRange(plat::ChartAxis::Y, 0, 10);
    chart.replotNow();
}

} // namespace testing_support
