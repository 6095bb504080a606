#pragma once
// Puts the windows of the simulation road into the running program: the
// main window can open the concentration-time, batch, tube and protocol
// windows by name, the chart window's "SingleCalc" button opens the
// single-point calculator.
#include "simwindow/ui/sim_context.h"

class WindowHost;

/** Fills the context's links to the main window (MDI area, unloading) and
 *  registers the windows; `ctx` must outlive the main window's use of them. */
void InstallSimulationWindows(WindowHost& main, SimContext& ctx);
