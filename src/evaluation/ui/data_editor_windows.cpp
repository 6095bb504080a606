#include "evaluation/ui/data_editor_windows.h"

#include "mainwindow/ui/mdi_vel.h"

void InstallDataEditor(MDIVEL& main, DataEditorContext& ctx) {
    ctx.main = &main;
    main.registerWindowFactory(frmDatedit::kName, [&ctx]() -> QWidget* { return new frmDatedit(ctx); });
}
