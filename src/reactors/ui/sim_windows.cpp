#include "reactors/ui/sim_windows.h"

#include "mainwindow/ui/mdi_vel.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_vgraph_calc.h"

#include <QPushButton>

void InstallSimulationWindows(MDIVEL& main, SimContext& ctx) {
    ctx.mdi = main.mdiArea();
    ctx.chart.mdi = main.mdiArea();
    if (!ctx.unloadForm) ctx.unloadForm = [&main](const std::string& name) { main.unloadForm(name); };
    if (!ctx.showForm) ctx.showForm = [&main](const std::string& name) { return main.showForm(name); };
    main.registerWindowFactory(frmPrepareTimeDiagram::kName, [&ctx]() -> QWidget* { return new frmPrepareTimeDiagram(ctx); });
    main.registerWindowFactory(frmBatch::kName, [&ctx]() -> QWidget* { return new frmBatch(ctx); });
    main.registerWindowFactory(frmRohrreaktor::kName, [&ctx]() -> QWidget* { return new frmRohrreaktor(ctx); });
    main.registerWindowFactory(frmProtokoll::kName, [&ctx]() -> QWidget* { return new frmProtokoll(ctx); });
    ctx.chart.showChart = [&ctx]() {
        frmVGraph2D* w = ShowChartWindow(ctx.chart);
        if (w && !w->property("singleCalcWired").toBool()) {
            w->setProperty("singleCalcWired", true);
            QObject::connect(w->cmdSingleCalc, &QPushButton::clicked, w, [&ctx] { cmdSingleCalc_Click(ctx); });
        }
        return w;
    };
}
