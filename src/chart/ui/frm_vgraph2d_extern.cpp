// Points and curves the x-y editor hands to the chart window through
// ExternPunkte and the two hidden buttons cmdManuKurve / cmdExternPoints.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/messages.h"
#include "shared/workspace.h"

#include <QAction>
#include <QMenu>

#include <cmath>

namespace {
QColor colourOf(int32_t v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
} // namespace

void frmVGraph2D::cmdManuKurve_Click() {
    int16_t slot = 0, full = 0;
    AllocateCurveSlot(slot, full);
    if (full != 0) return;  // the slot allocation has said why
    CurveBufferToSeries(slot, ctx_.ws.ExternPunkte);
}

int frmVGraph2D::nextExternPointSet() {
    vel::Workspace& ws = ctx_.ws;
    if (ws.AnzExternSaetze < kPointSets) return ++ws.AnzExternSaetze;
    // All twelve numbers were handed out this run: a set the user has emptied
    // since then takes the next hand-over.
    for (int j = 1; j <= kPointSets; ++j)
        if (Chart2D1->pointCount(kPointGroup, j) == 0) return j;
    return 0;
}

void frmVGraph2D::cmdExternPoints_Click() {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    Form_Resize();
    const int n = nextExternPointSet();
    if (n == 0) {
        ws.AnzExternSaetze = kPointSets;
        ws.AktPunktsatz = kPointSets;
        ctx_.msg.msgBox("Es dürfen max. " + std::to_string(kPointSets) + " Punktsätze geladen werden." + ws.CrLf +
                            "Löschen Sie evtl. die vorhandenen Messpunkte.",
                        plat::Critical | plat::OkOnly, " Ausführung nicht möglich ");
        return;
    }
    ws.AktPunktsatz = static_cast<int16_t>(n);
    mnuDelAll->setEnabled(true);
    ch.setSeriesLabel(kPointGroup, n, QString::number(n));
    objGestaltung->tabPunkte[std::size_t(n - 1)] = {QString("P. %1").arg(n), true};
    objGestaltung->tabPunkteCurrent = n - 1;
    // The legend line puts "P.n" in front of the set's text itself, so the
    // text does not repeat it. The curve label of the same number belongs
    // to a curve, not to this point set: it keeps its visibility.
    objGestaltung->setTxtLegPoints(n, ws.Graf.Herkunft == 2 ? QString("Punkt(e) von XY-Editor") : QString());
    objGestaltung->cmdPunktFarbe[std::size_t(n)] = colourOf(ws.AktFarbe);
    ws.PunktFarbe[std::size_t(n)] = ws.AktFarbe;
    plat::SeriesStyle st = ch.style(kPointGroup, n);
    st.symbolColor = colourOf(ws.AktFarbe);
    ch.setStyle(kPointGroup, n, st);

    const std::vector<vel::PunktXY>& ext = ws.ExternPunkte;
    const int count = ext.empty() ? 0 : static_cast<int>(std::lrint(ext[0].x));
    std::vector<double> xs, ys;
    for (int i = 1; i <= count && i < static_cast<int>(ext.size()); ++i) {
        xs.push_back(ext[std::size_t(i)].x);
        ys.push_back(ext[std::size_t(i)].y);
    }
    ch.setBatch(kPointGroup, true);
    ch.setData(kPointGroup, n, xs, ys);
    ch.setDisplay(kPointGroup, n, plat::SeriesDisplay::Shown);
    ch.setBatch(kPointGroup, false);
    // An open point-set page shows the new set with its count.
    objGestaltung->setNumPoints(n, ch.pointCount(kPointGroup, n));
    objGestaltung->selectPointTab(n - 1);
    mnuSubPunktsatz->setEnabled(true);
    if (QAction* a = mnuSubDelPoints[std::size_t(n)]) a->setEnabled(true);
}
