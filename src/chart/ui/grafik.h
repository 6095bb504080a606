#pragma once
// GrafZentrale: the one way every window asks for a chart.
#include "chart/ui/frm_vgraph2d.h"

#include <string>

/** Sets up the chart of diagram kind `kind`: starting range, title, captions and
 *  curve count (ws.KurvenZuZeichnen) from the catalogue, the window's place set,
 *  shows the chart window (loading it draws; an open one of this diagram is
 *  only brought to the front, one of another diagram is closed first) and
 *  prepares the point-set tabs and legend lines of the measured species. A
 *  failure is shown in a message box; the caller carries on. */
void GrafZentrale(ChartContext& ctx, int kind);

/** The open chart window when it shows diagram `kind` with the axes the
 *  catalogue gives the kind now, so that this kind's curves may join it;
 *  null when no chart is open or the open one shows another diagram. */
frmVGraph2D* OpenChartOf(ChartContext& ctx, int kind);

/** The hint shown when a window's chart cannot be created (the chart module
 *  may not be installed properly); lines joined by `nl`. */
std::string ChartModuleHint(const std::string& nl);
