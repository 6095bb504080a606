// The chart window's menu "&Gestalten...": its items open the design dialog's pages.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include <QAction>
#include <QMenu>

void frmVGraph2D::wireDesignMenu() {
    // The curve, point-set and text pages join this menu once their contents exist.
    mnuDesignMore = mnuGestalten->addAction("Diagramm");
    connect(mnuDesignMore, &QAction::triggered, this, [this] {
        if (objGestaltung) objGestaltung->mnuDesignMore_Click();
    });
    connect(mnuGestalten, &QMenu::aboutToShow, this, [this] {
        if (objGestaltung) objGestaltung->mnuDesign_Click();
    });
}
