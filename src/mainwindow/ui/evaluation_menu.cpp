#include "mainwindow/ui/evaluation_menu.h"

#include "chart/ui/grafik.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/window_registry.h"

#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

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

void InstallEvaluationCommands(MDIVEL& main, ChartContext& chart) {
    // Owned by the connections, which end with the main window.
    auto win = std::make_shared<QtEvaluationWindows>(chart);
    MDIVEL* m = &main;
    // "jetzt zum Dateneditor?" opens the editor also when it has no point yet.
    win->showDataEditor = [m] { m->showForm("frmDatedit"); };
    win->newDataEntry = [m] { m->mnuNeudat_Click(); };
    vel::Workspace& ws = chart.ws;
    plat::Messages& msg = chart.msg;

    QObject::connect(main.menu("mnuAuswertung"), &QMenu::aboutToShow, m,
                     [win, &ws, &msg] { vel::mnuAuswertung_Click(ws, msg, *win); });
    QObject::connect(main.menu("mnuExpctAuswertung"), &QMenu::aboutToShow, m,
                     [&ws] { vel::mnuExpctAuswertung_Click(ws); });

    using Command = bool (*)(vel::Workspace&, plat::Messages&, vel::EvaluationWindows&, int);
    const auto wire = [&](const char* name, int first, int last, Command command) {
        for (int i = first; i <= last; ++i) {
            QAction* a = main.item(QString("%1(%2)").arg(name).arg(i));
            if (!a) continue;
            QObject::connect(a, &QAction::triggered, m,
                             [win, &ws, &msg, command, i] { command(ws, msg, *win, i); });
        }
    };
    wire("mnuctAusw", 1, 3, &vel::mnuctAusw_Click);
    wire("mnuLambdaAusw", 1, 3, &vel::mnuLambdaAusw_Click);
    wire("mnukT", 1, 2, &vel::mnukT_Click);
    wire("mnuSubMichMent", 0, 2, &vel::mnuSubMichMent_Click);
}
