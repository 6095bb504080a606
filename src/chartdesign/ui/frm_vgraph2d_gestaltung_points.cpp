// Deleting single points of a curve or a measured point set, after asking.
// Only the chart changes: measured data, editors and computed curves keep theirs.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "platform/messages.h"
#include "shared/workspace.h"

#include <algorithm>
#include <cmath>

namespace {

// The points of a series as single-precision values, the count in element 0.
vel::PointList pointsOf(const plat::Chart2D& ch, int group, int series) {
    const int n = ch.pointCount(group, series);
    vel::PointList list(std::size_t(n) + 1);
    list[0][0] = float(n);
    for (int i = 1; i <= n; ++i) {
        list[std::size_t(i)][0] = float(ch.x(group, series, i));
        list[std::size_t(i)][1] = float(ch.y(group, series, i));
    }
    return list;
}

void writePoints(plat::Chart2D& ch, int group, int series, const vel::PointList& list) {
    const int n = int(std::lrint(list[0][0]));
    std::vector<double> xs, ys;
    for (int i = 1; i <= n; ++i) {
        xs.push_back(list[std::size_t(i)][0]);
        ys.push_back(list[std::size_t(i)][1]);
    }
    ch.setBatch(group, true);
    ch.setData(group, series, xs, ys);
    ch.setBatch(group, false);
}

} // namespace

void frmVGraph2D_Gestaltung::DeleteSingleMeasuringPoint(int iPointSet, int iPunkt) {
    if (iPunkt < 0) return;
    plat::Chart2D& ch = chart();
    if (iPointSet < 1 || iPointSet > std::min(frmVGraph2D::kPointSets, ch.seriesCount(frmVGraph2D::kPointGroup))) return;
    int n = ch.pointCount(frmVGraph2D::kPointGroup, iPointSet);
    if (iPunkt < 1 || iPunkt > n) return;
    vel::PointList list = pointsOf(ch, frmVGraph2D::kPointGroup, iPointSet);
    const std::string q = vel::MeasuredPointQuestion(n, iPunkt, iPointSet, list[std::size_t(iPunkt)][0],
                                                     list[std::size_t(iPunkt)][1], ws_.CrLf);
    if (msg_.msgBox(q, plat::YesNo | plat::Question, vel::kMeasuredPointTitle) == plat::AnsYes) {
        vel::RemoveListPoint(list, iPunkt);
        n = int(std::lrint(list[0][0]));
        writePoints(ch, frmVGraph2D::kPointGroup, iPointSet, list);
        if (n == 0) owner_.mnuSubDelPoints_Click(iPointSet);
    }
    setNumPoints(iPointSet, n);
}

// Only the 24 curves are offered: marker and range series are the chart
// window's own and have no Z values to keep in step.
void frmVGraph2D_Gestaltung::DeleteCurvePoint(int iKurve, int iPunkt) {
    if (iPunkt < 0) return;
    plat::Chart2D& ch = chart();
    if (iKurve < 1 || iKurve > frmVGraph2D::kCurves || iKurve > ch.seriesCount(frmVGraph2D::kCurveGroup)) return;
    const int n = ch.pointCount(frmVGraph2D::kCurveGroup, iKurve);
    if (iPunkt < 1 || iPunkt > n) return;
    const float x = float(ch.x(frmVGraph2D::kCurveGroup, iKurve, iPunkt));
    const float y = float(ch.y(frmVGraph2D::kCurveGroup, iKurve, iPunkt));
    if (msg_.msgBox(vel::CurvePointQuestion(x, y, ws_.CrLf), plat::YesNo | plat::Question, vel::kCurvePointTitle) !=
        plat::AnsYes)
        return;
    vel::PointList list = pointsOf(ch, frmVGraph2D::kCurveGroup, iKurve);
    if (std::size_t(iKurve) < ws_.ZWerte.size()) {
        vel::ZWertKurve& z = ws_.ZWerte[std::size_t(iKurve)];
        // The Z values move up with their points; those of the old last point stay.
        for (int i = iPunkt; i <= n - 1 && i + 1 < int(z.size()); ++i) z[std::size_t(i)] = z[std::size_t(i + 1)];
    }
    vel::RemoveListPoint(list, iPunkt);
    DrawCurve(iKurve, list);
}

bool frmVGraph2D_Gestaltung::DrawCurve(int k, const vel::PointList& list) {
    plat::Chart2D& ch = chart();
    writePoints(ch, frmVGraph2D::kCurveGroup, k, list);
    const vel::GrafDaten& g = ws_.Graf;
    bool allOutside = true;
    const int n = int(std::lrint(list[0][0]));
    for (int i = 1; i <= n && allOutside; ++i) {
        const float x = list[std::size_t(i)][0], y = list[std::size_t(i)][1];
        if (!(y > g.ymax) && !(y < g.ymin) && !(x > g.xmax) && !(x < g.xmin)) allOutside = false;
    }
    plat::ChartLabel l = ch.label(k);
    l.shown = true;
    ch.setLabel(k, l);
    chkEinzelLabelSichtbar[std::size_t(k)] = true;
    return allOutside;
}
