#include "reactors/ui/sim_windows.h"

#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_vgraph_calc.h"

#include <QPushButton>

void InstallSimulationWindows(MDIVEL& main, SimContext& ctx) {
    ctx.mdi = main.mdiArea();
    ctx.chart.mdi = main.mdiArea();
    if (!ctx.unloadForm) ctx.unloadForm = [&main](const std::string& name) { main.unloadForm(name); };
    main.registerWindowFactory(frmPrepareTimeDiagram::kName, [&ctx]() -> QWidget* { return new frmPrepareTimeDiagram(ctx); });
    ctx.chart.showChart = [&ctx]() {
        frmVGraph2D* w = ShowChartWindow(ctx.chart);
        if (w && !w->property("singleCalcWired").toBool()) {
            w->setProperty("singleCalcWired", true);
            QObject::connect(w->cmdSingleCalc, &QPushButton::clicked, w, [&ctx] { cmdSingleCalc_Click(ctx); });
        }
        return w;
    };
}
