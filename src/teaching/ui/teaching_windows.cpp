/*
 * Fills the unset members of the context from the main window, keeps those a caller has set, and
 * registers three factories that build their windows on that same context.
 */
#include "shared/ui/window_host.h"
#include "teaching/ui/frm_blutalkohol.h"
#include "teaching/ui/frm_monte_carlo.h"
#include "teaching/ui/frm_voption.h"
#include "teaching/ui/teaching_context.h"

#include <QMdiSubWindow>

void InstallTeachingWindows(WindowHost& main, TeachingContext& ctx) {
    if (!ctx.topLevelParent) ctx.topLevelParent = main.mainWidget();
    if (!ctx.showModelWindow) ctx.showModelWindow = [&main] { main.showModelForm(); };
    if (!ctx.hideModelWindow)
        ctx.hideModelWindow = [&main] {
            // Hides the MDI frame around the form; without a form or such a frame nothing happens.
            if (QWidget* m = main.modelForm())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(m->parentWidget())) sub->hide();
        };
    main.registerWindowFactory(frmMonteCarlo::kName, [&ctx]() -> QWidget* { return new frmMonteCarlo(ctx); });
    main.registerWindowFactory(frmBlutalkohol::kName, [&ctx]() -> QWidget* { return new frmBlutalkohol(ctx); });
    main.registerWindowFactory(frmVOption::kName, [&ctx]() -> QWidget* { return new frmVOption(ctx); });
}
