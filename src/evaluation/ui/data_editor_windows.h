#pragma once
// Puts the measured-data editor into the running program: the main window's
// data-editor items, toolbar buttons, context menu and the evaluation
// commands open it by name.
#include "evaluation/ui/frm_datedit.h"

class WindowHost;

/** Links the context to the main window and registers the editor; `ctx`
 *  must outlive the main window's use of it. */
void InstallDataEditor(WindowHost& main, DataEditorContext& ctx);
