#include "reactors/ui/sim_windows.h"

#include "shared/ui/window_host.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_vgraph_calc.h"

void InstallSimulationWindows(WindowHost& main, SimContext& ctx) {
    ctx.mdi = main.mdiArea();
    ctx.chart.mdi = main.mdiArea();
    if (!ctx.unloadForm) ctx.unloadForm = [&main](const std::string& name) { main.unloadForm(name); };
    if (!ctx.showForm) ctx.showForm = [&main](const std::string& name) { return main.showForm(name); };
    main.registerWindowFactory(frmPrepareTimeDiagram::kName, [&ctx]() -> QWidget* { return new frmPrepareTimeDiagram(ctx); });
    main.registerWindowFactory(frmBatch::kName, [&ctx]() -> QWidget* { return new frmBatch(ctx); });
    main.registerWindowFactory(frmRohrreaktor::kName, [&ctx]() -> QWidget* { return new frmRohrreaktor(ctx); });
    main.registerWindowFactory(frmRKconti::kName, [&ctx]() -> QWidget* { return new frmRKconti(ctx); });
    main.registerWindowFactory(frmKaskade::kName, [&ctx]() -> QWidget* { return new frmKaskade(ctx); });
    main.registerWindowFactory(frmProtokoll::kName, [&ctx]() -> QWidget* { return new frmProtokoll(ctx); });
    ctx.chart.showSingleCalc = [&ctx] { cmdSingleCalc_Click(ctx); };
}
