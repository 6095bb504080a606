/*
 * Builds the contexts that the program's windows share and hands them to the installers, which
 * register windows and commands with the main window.
 */
#include "mainwindow/ui/veloran_windows.h"

#include "evaluation/ui/data_editor_windows.h"
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/frm_verweilzeit.h"
#include "reactors/ui/sim_windows.h"

// Members are initialised in the order the header declares them, not in the order written here.
// chart must stay declared before sim and dataEditor, which are built from it, and sim before
// teaching.
VeloranWindows::VeloranWindows(AppContext& app, plat::FileDialogs& dialogs, vel::FileOpenDialog& openDialog)
    : chart{app.ws, app.msgs, app.registry, nullptr, &app.hourglass, 0, 0, {}, {}, &dialogs},
      sim{app, chart, dialogs},
      dataEditor{app, chart, dialogs, openDialog} {}

void VeloranWindows::install(MDIVEL& main) {
    InstallSimulationWindows(main, sim);
    InstallTeachingWindows(main, teaching);
    InstallResidenceWindows(main, sim);
    InstallXYEditor(main, sim);
    InstallTracerWindow(main, sim);
    InstallEvaluationCommands(main, chart);
    InstallDataEditor(main, dataEditor);
    InstallEvaluationWindows(main, sim);
    InstallFittingCommands(main, chart);
}
