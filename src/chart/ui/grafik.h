#pragma once
// GrafZentrale: the one way every window asks for a chart.
#include "chart/ui/frm_vgraph2d.h"

#include <string>

/** Sets up the chart of diagram kind `kind`: starting range, title, captions and
 *  curve count (ws.KurvenZuZeichnen) from the catalogue, the window's place set,
 *  shows the chart window (loading it draws; an open one is only brought to the
 *  front) and prepares the point-set tabs and legend lines of the measured
 *  species. A failure is shown in a message box; the caller carries on. */
void GrafZentrale(ChartContext& ctx, int kind);

/** The hint shown when a window's chart cannot be created (the chart module
 *  may not be installed properly); lines joined by `nl`. */
std::string ChartModuleHint(const std::string& nl);
