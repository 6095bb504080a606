#include "evaluation/ui/evaluation_windows.h"

#include "evaluation/ui/frm_arrhenius_rechner.h"
#include "evaluation/ui/frm_calc_tangente.h"
#include "evaluation/ui/frm_vfitting.h"
#include "shared/ui/window_host.h"

void InstallEvaluationWindows(WindowHost& main, SimContext& ctx) {
    if (!ctx.mdi) ctx.mdi = main.mdiArea();
    if (!ctx.unloadForm) ctx.unloadForm = [&main](const std::string& name) { main.unloadForm(name); };
    main.registerWindowFactory(frmVFitting::kName, [&ctx]() -> QWidget* { return new frmVFitting(ctx); });
    main.registerWindowFactory(frmCalcTangente::kName, [&ctx]() -> QWidget* { return new frmCalcTangente(ctx); });
    main.registerWindowFactory(frmArrheniusRechner::kName, [&ctx]() -> QWidget* { return new frmArrheniusRechner(ctx); });
}
