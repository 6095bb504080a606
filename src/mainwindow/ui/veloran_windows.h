#pragma once
// Every window of VELORAN put into its main window: the contexts the windows
// share, and the one list of installers the program and its tests use alike.
#include "evaluation/ui/frm_datedit.h"
#include "shared/ui/app_context.h"
#include "simwindow/ui/sim_context.h"
#include "teaching/ui/teaching_context.h"

class MDIVEL;

namespace plat {
class FileDialogs;
}

struct VeloranWindows {
    /** The chart's busy pointer is the application's. */
    VeloranWindows(AppContext& app, plat::FileDialogs& dialogs, vel::FileOpenDialog& openDialog);
    VeloranWindows(const VeloranWindows&) = delete;
    VeloranWindows& operator=(const VeloranWindows&) = delete;

    /** Registers every window and command with `main`; this object must
     *  outlive the main window's use of them. */
    void install(MDIVEL& main);

    ChartContext chart;
    SimContext sim;
    TeachingContext teaching{sim};
    DataEditorContext dataEditor;
};
