// The chart window's menu "&Löschen...": deleting point sets. Deleting only
// empties series of the chart: the measured data stay as they are.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include <QAction>

void frmVGraph2D::mnuSubDelPoints_Click(int index) {
    plat::Chart2D& ch = *Chart2D1;
    if (objGestaltung) objGestaltung->FormGST_Hide(true);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    const int first = index == 0 ? 1 : index, last = index == 0 ? kPointSets : index;
    for (int j = first; j <= last; ++j) {
        ch.setPointCount(kPointGroup, j, 0);
        ch.setSeriesLabel(kPointGroup, j, QString());
        mnuSubDelPoints[std::size_t(j)]->setEnabled(false);
        if (objGestaltung) objGestaltung->tabPunkte[std::size_t(j - 1)].visible = false;
    }
    ch.setRepaint(wasOn);
}
