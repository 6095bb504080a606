#include "mainwindow/ui/evaluation_menu.h"

#include "chart/ui/grafik.h"
#include "platform/ui/window_registry.h"

#include <QMdiSubWindow>

void QtEvaluationWindows::unload(const char* name) {
    QWidget* w = ctx_.windows.form(name);
    if (!w) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
    else w->close();
}

void QtEvaluationWindows::UnloadBloodAlcohol() { unload("frmBlutalkohol"); }
void QtEvaluationWindows::UnloadChart() { unload(frmVGraph2D::kName); }
bool QtEvaluationWindows::IsDataEditorLoaded() { return ctx_.windows.IsFormLoaded("frmDatedit"); }
void QtEvaluationWindows::ShowDataEditor() {
    if (showDataEditor) showDataEditor();
}
void QtEvaluationWindows::UnloadDataEditor() { unload("frmDatedit"); }
void QtEvaluationWindows::NewDataEntry() {
    if (newDataEntry) newDataEntry();
}
void QtEvaluationWindows::GrafZentrale(int kind) { ::GrafZentrale(ctx_, kind); }
