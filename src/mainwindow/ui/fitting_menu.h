#pragma once
// The fitting and calculator commands of the menu "&Versuchsauswertung /
// Fitting" and of toolbar buttons 23 and 25, on the main window.
#include "chart/ui/frm_vgraph2d.h"

class MDIVEL;

/** Connects the menu items to the commands of mainwindow/fitting_commands.h;
 *  the chart context must outlive the main window. */
void InstallFittingCommands(MDIVEL& main, ChartContext& chart);
