#include "mainwindow/ui/fitting_menu.h"

#include "mainwindow/fitting_commands.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/sim_form.h"
#include "platform/ui/window_registry.h"
#include "platform/window_commands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <memory>
#include <string>

namespace {

class QtFittingWindows : public vel::FittingWindows {
public:
    QtFittingWindows(MDIVEL& main, ChartContext& ctx) : main_(main), ctx_(ctx), base_(ctx) {
        base_.showDataEditor = [this] { main_.mnuEditDat_Click(); };
        base_.newDataEntry = [this] { main_.mnuNeudat_Click(); };
    }
    void UnloadBloodAlcohol() override { main_.unloadForm("frmBlutalkohol"); }
    void UnloadChart() override { main_.unloadForm(frmVGraph2D::kName); }
    bool IsDataEditorLoaded() override { return base_.IsDataEditorLoaded(); }
    void ShowDataEditor() override { base_.ShowDataEditor(); }
    void UnloadDataEditor() override { main_.unloadForm("frmDatedit"); }
    void NewDataEntry() override { base_.NewDataEntry(); }
    void GrafZentrale(int kind) override { base_.GrafZentrale(kind); }

    void Unload(std::string_view name) override { main_.unloadForm(std::string(name)); }
    bool IsLoaded(std::string_view name) override { return ctx_.windows.IsFormLoaded(name); }
    void Show(std::string_view name) override { main_.showForm(std::string(name)); }
    void ReloadModelWindow() override { main_.reloadModelWindow(); }
    void Focus(std::string_view name) override {
        QWidget* w = ctx_.windows.form(name);
        if (!w) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        w->setFocus();
    }
    void PressDrawNewCurve() override {
        if (auto* w = dynamic_cast<plat::DiagramWindow*>(ctx_.windows.form("frmVFitting"))) w->drawDiagram();
    }

private:
    MDIVEL& main_;
    ChartContext& ctx_;
    QtEvaluationWindows base_;
};

} // namespace

void InstallFittingCommands(MDIVEL& main, ChartContext& chart) {
    // Owned by the connections, which end with the main window.
    auto win = std::make_shared<QtFittingWindows>(main, chart);
    vel::Workspace& ws = chart.ws;
    plat::Messages& msg = chart.msg;
    MDIVEL* m = &main;
    auto on = [m](QAction* a, std::function<void()> f) {
        if (a) QObject::connect(a, &QAction::triggered, m, std::move(f));
    };
    on(main.item("mnuctFitting"), [win, &ws, &msg] { vel::mnuctFitting_Click(ws, msg, *win); });
    on(main.item("mnuROFitting"), [win, &ws, &msg] { vel::mnuROFitting_Click(ws, msg, *win); });
    for (int i = 1; i <= 2; ++i)
        on(main.item(QString("mnuNonIsothermFitting(%1)").arg(i)),
           [win, &ws, &msg, i] { vel::mnuNonIsothermFitting_Click(ws, msg, *win, i); });
    for (int i = 1; i <= 5; ++i)
        on(main.item(QString("mnuSubTangente(%1)").arg(i)), [win, &ws, &msg, i] { vel::mnuSubTangente_Click(ws, msg, *win, i); });
    if (QMenu* tan = main.menu("mnuCalcTangente"))
        QObject::connect(tan, &QMenu::aboutToShow, m, [m, &ws] {
            const auto enabled = vel::mnuCalcTangente_Click(ws);
            for (int i = 1; i <= 5; ++i)
                if (QAction* a = m->item(QString("mnuSubTangente(%1)").arg(i))) a->setEnabled(enabled[std::size_t(i)]);
        });
    on(main.item("mnuToolArrhenius"), [win, &ws] { vel::OpenRateCalculator(ws, *win, 1); });
    on(main.item("mnuToolEyring"), [win, &ws] { vel::OpenRateCalculator(ws, *win, 2); });
}
