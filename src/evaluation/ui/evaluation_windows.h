#pragma once
// Puts the fitting window and the two evaluation calculators into the running
// program: the main window opens them by name.
#include "simwindow/ui/sim_context.h"

class WindowHost;

/** Registers frmVFitting, frmCalcTangente and frmArrheniusRechner; `ctx` must
 *  outlive the main window's use of them. */
void InstallEvaluationWindows(WindowHost& main, SimContext& ctx);
