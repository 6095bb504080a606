#pragma once
// Curves added to an open chart whose scale stays fixed ("neue Kurven
// hinzufügen (Skalierung fixiert)"): whether one leaves the chart's range, read
// off the chart, and the warning a window gives then.
#include "chart/ui/frm_vgraph2d.h"
#include "platform/ui/chart2d.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace testing_support {

/** True when a drawn point of the chart's curves lies beyond its axis range by
 *  more than a ten-thousandth of the width (the edge pixel). */
inline bool curvePointBeyondRange(const plat::Chart2D& ch) {
    const double x0 = ch.axisMin(plat::ChartAxis::X), x1 = ch.axisMax(plat::ChartAxis::X);
    const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
    const double dx = 1e-4 * (x1 - x0), dy = 1e-4 * (y1 - y0);
    for (int s = 1; s <= frmVGraph2D::kCurves && s <= ch.seriesCount(frmVGraph2D::kCurveGroup); ++s)
        for (int i = 1; i <= ch.pointCount(frmVGraph2D::kCurveGroup, s); ++i) {
            const double x = ch.x(frmVGraph2D::kCurveGroup, s, i), y = ch.y(frmVGraph2D::kCurveGroup, s, i);
            if (y == plat::kChartHole) continue;
            if (x < x0 - dx || x > x1 + dx || y < y0 - dy || y > y1 + dy) return true;
        }
    return false;
}

/** The one box that an added curve leaves the range when `beyond`; no box otherwise. */
inline void expectLeavingRangeSaid(const ScriptedMessages& msgs, bool beyond) {
    if (!beyond) {
        EXPECT_TRUE(msgs.shown.empty()) << msgs.last().text;
        return;
    }
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text.rfind("Kurve befindet sich außerhalb des Diagramms.", 0), 0u) << msgs.last().text;
    EXPECT_EQ(msgs.last().title, "Warnung");
}

} // namespace testing_support
