#include "evaluation/ui/data_editor_windows.h"

#include "shared/ui/window_host.h"

void InstallDataEditor(WindowHost& main, DataEditorContext& ctx) {
    ctx.main = &main;
    main.registerWindowFactory(frmDatedit::kName, [&ctx]() -> QWidget* { return new frmDatedit(ctx); });
}
