// Vertical markers of the chart window: the half-lives of A and B (menu
// "&Einfügen...") and the mean residence time the stirred-tank and cascade
// windows mark. Each marker is a two-point series whose y values lie far beyond
// any concentration range; the chart's axes keep their range whatever the
// series hold, so a marker never widens them.
#include "chart/ui/frm_vgraph2d.h"

#include "engine/half_life.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/rgb_colour.h"
#include "reactors/conti_calc.h"
#include "platform/numtext.h"
#include "shared/workspace.h"

#include <QAction>
#include <QPushButton>

namespace {

constexpr int kHalfLifeA = 26, kHalfLifeB = 27, kResidenceTime = 28;

void drawVerticalMarker(plat::Chart2D& ch, int series, double x, double yExtent, const QColor& colour) {
    plat::SeriesStyle st = ch.style(frmVGraph2D::kCurveGroup, series);
    st.shape = plat::SymbolShape::None;
    st.pattern = plat::LinePattern::ShortDash;
    st.lineColor = colour;
    ch.setStyle(frmVGraph2D::kCurveGroup, series, st);
    ch.setDisplay(frmVGraph2D::kCurveGroup, series, plat::SeriesDisplay::Shown);
    ch.setData(frmVGraph2D::kCurveGroup, series, {x, x}, {-yExtent, yExtent});
}

bool isOneOf(int v, std::initializer_list<int> list) {
    for (int k : list)
        if (v == k) return true;
    return false;
}

} // namespace

void frmVGraph2D::wireMarkers() {
    connect(mnuHalbA, &QAction::triggered, this, &frmVGraph2D::mnuHalbA_Click);
    connect(mnuHalbB, &QAction::triggered, this, &frmVGraph2D::mnuHalbB_Click);
    connect(cmdMarkConti, &QPushButton::clicked, this, &frmVGraph2D::cmdMarkConti_Click);
}

void frmVGraph2D::mnuHalbA_Click() { setHalfLifeMarker(false); }
void frmVGraph2D::mnuHalbB_Click() { setHalfLifeMarker(true); }

void frmVGraph2D::setHalfLifeMarker(bool speciesB) {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    mnuDelAll->setEnabled(true);
    mnuDelMarks->setEnabled(true);

    // The numerically integrated models found their crossing times while they ran.
    float tau = 0;
    if (!speciesB && isOneOf(ws.ModelNr, {7, 9, 10, 13, 14, 15, 18, 20}) && !ws.RKcontiAktiv) {
        tau = ws.tHalbA;
    } else if (speciesB && isOneOf(ws.ModelNr, {7, 9, 10, 13, 18})) {
        tau = ws.tHalbB;
    } else {
        // The evaluation kinds start from the first measured point.
        const bool measured = ws.DiagrammTyp < 0;
        const double a0 = measured ? ws.c0Exp[1] : ws.c0[1];
        const double b0 = measured ? ws.c0Exp[2] : ws.c0[2];
        tau = speciesB ? vel::FuHalbwertszeitB(ws, ctx_.msg, a0, b0, ws.c0[4], ws.kConst[1], ws.kConst[2])
                       : vel::FuHalbwertszeitA(ws, ctx_.msg, a0, b0, ws.c0[4], ws.kConst[1], ws.kConst[2]);
    }

    const QString name = speciesB ? "tau(B)" : "tau(A)";
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    if (tau > 0) {
        // The tube chart runs over the length: its x values are times v.
        const double x = ws.RohrAktiv ? vel::TubeLength(ws, tau) : double(tau);
        const int series = speciesB ? kHalfLifeB : kHalfLifeA;
        drawVerticalMarker(ch, series, x, 10000, plat::colorOfRgb(ws.AktFarbe));
        plat::ChartLabel l = ch.label(series);
        l.shown = false;
        ch.setLabel(series, l);
        setStatusText("Halbwertszeit " + name + " = " +
                      QString::fromStdString(num::formatSingle(tau, "#######0.00", plat::systemDecimalSeparator())) +
                      " " + QString::fromStdString(ws.ZeitEinheit));
    } else if (tau == 0) {
        setStatusText(ws.NumModell ? "Halbwertszeit liegt nicht im Diagramm-Bereich bzw. kann unter diesen "
                                     "Bedingungen nicht erreicht werden"
                                   : "Halbwertszeit " + name + " kann unter diesen Bedingungen nicht erreicht werden");
    }
    // Below 0 the half-life routine has said why already.
    ch.setRepaint(wasOn);
}

void frmVGraph2D::cmdMarkConti_Click() {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    drawVerticalMarker(ch, kResidenceTime, ws.tReaktor, 1000, Qt::black);
    plat::ChartLabel l = ch.label(kResidenceTime);
    l.attach = plat::ChartLabel::Attach::DataCoord;
    l.x = ws.tReaktor;
    l.y = ws.Graf.ymin + (ws.Graf.ymax - ws.Graf.ymin) / 6.0;
    l.textColor = Qt::black;
    l.text = "              aktuelle mittl. Verweilzeit";
    l.shown = true;
    ch.setLabel(kResidenceTime, l);
    ch.setRepaint(wasOn);
    mnuDelMarks->setEnabled(true);
}
