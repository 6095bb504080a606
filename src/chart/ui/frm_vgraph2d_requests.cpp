// What the other windows ask of the chart window. They draw, add the x-y
// editor's points and set the status bar and the fit's subtitle through these,
// never through the chart's controls, so the chart alone decides how.
#include "chart/ui/frm_vgraph2d.h"

#include "platform/messages.h"
#include "shared/workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

void frmVGraph2D::drawPendingCurves() {
    // The entry stays closed on the x-y editor's chart, as its hidden button
    // took no press there.
    if (cmdDraw->isEnabled()) cmdDraw_Click();
}

void frmVGraph2D::addPendingCurves() {
    const vel::Workspace& ws = ctx_.ws;
    // The run's range went into Graf, where the coordinate page, the marks and
    // the curves' labels read the chart's: a chart holding curves keeps its own.
    // (A chart without curves may take the run's, as the tube's length axis does.)
    if (ws.AnzKurven > 0) takeShownRange();
    // the slots the added curves take are those free before the press
    const auto freeBefore = ws.KurveFrei;
    saidOutside_ = false;
    drawPendingCurves();
    takeShownRange();
    if (saidOutside_) return;  // the press has said so already
    const plat::Chart2D& ch = *Chart2D1;
    const double x0 = ch.axisMin(plat::ChartAxis::X), x1 = ch.axisMax(plat::ChartAxis::X);
    const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
    // a point within a ten-thousandth of the width still lies on the edge pixel
    // (the stirred tank's sweep ends a hair beyond twice its residence time)
    const double dx = 1e-4 * std::fabs(x1 - x0), dy = 1e-4 * std::fabs(y1 - y0);
    for (int s = 1; s <= kCurves && s <= ch.seriesCount(kCurveGroup); ++s) {
        if (!freeBefore[std::size_t(s)] || ws.KurveFrei[std::size_t(s)]) continue;
        for (int i = 1; i <= ch.pointCount(kCurveGroup, s); ++i) {
            const double x = ch.x(kCurveGroup, s, i), y = ch.y(kCurveGroup, s, i);
            if (y == plat::kChartHole) continue;
            if (!(x >= x0 - dx && x <= x1 + dx && y >= y0 - dy && y <= y1 + dy)) {
                sayCurveLeavesRange();
                return;
            }
        }
    }
}

void frmVGraph2D::takeShownRange() {
    const plat::Chart2D& ch = *Chart2D1;
    vel::GrafDaten& g = ctx_.ws.Graf;
    g.xmin = float(ch.axisMin(plat::ChartAxis::X));
    g.xmax = float(ch.axisMax(plat::ChartAxis::X));
    g.ymin = float(ch.axisMin(plat::ChartAxis::Y));
    g.ymax = float(ch.axisMax(plat::ChartAxis::Y));
}

void frmVGraph2D::sayCurveLeavesRange() {
    const std::string& nl = ctx_.ws.CrLf;
    ctx_.msg.msgBox("Kurve befindet sich außerhalb des Diagramms." + nl + "Vergrößern Sie die Diagramm-Koordinaten" + nl +
                        "(Button \"Koordinaten\" im Grafik-Menü oder Rechts-Klick auf Diagramm).",
                    plat::Exclamation, "Warnung");
}

bool frmVGraph2D::showsDiagram(int kind, const std::string& xTitle, const std::string& yTitle) const {
    return loadedKind_ == kind && loadedXTitle_ == xTitle && loadedYTitle_ == yTitle;
}

bool frmVGraph2D::showsMeasuredPointsOver(const std::string& xTitle) const { return loadedKind_ == -9 && loadedXTitle_ == xTitle; }

void frmVGraph2D::prepareEditorChart() {
    const vel::Workspace& ws = ctx_.ws;
    StatusBar2->hide();
    frame()->setGeometry(twipsX(ws.GraphLeftB), twipsY(ws.GraphTopB), twipsX(ws.GraphWidthB), twipsY(ws.GraphHeightB));
    cmdDraw->hide();
    Label49->show();
    cmdFarbVorwahl->show();
    plat::ChartText h = Chart2D1->header();
    h.text.clear();
    Chart2D1->setHeader(h);
    cmdDraw->setEnabled(false);
}

void frmVGraph2D::addEditorPoints(bool asCurve) {
    if (asCurve) cmdManuKurve_Click();
    else cmdExternPoints_Click();
}

void frmVGraph2D::showParameterSwatch(const QColor& colour) {
    StatusBar2->show();
    txtFarbeStatusbar2->show();
    txtFarbeStatusbar2->setStyleSheet(QString("QLineEdit { background-color: %1; }").arg(colour.name()));
}

void frmVGraph2D::hideParameterSwatch() {
    txtFarbeStatusbar2->hide();
    StatusPanel1->hide();
}

void frmVGraph2D::setFitSubtitle(const QString& text) {
    plat::Chart2D& ch = *Chart2D1;
    plat::ChartText t = ch.subtitle();
    t.text = text;
    t.shown = !text.isEmpty(); // no text: the fit's line is gone
    t.font = QFont("Arial", 8);
    t.background = QColor(255, 255, 192);
    t.framed = true;
    const plat::ChartText h = ch.header();
    const QSize size = ch.textSize(t), hs = ch.textSize(h);
    t.location = QPoint(std::max(1, (ch.width() - size.width()) / 2), h.location.y() + hs.height() + 2);
    ch.setSubtitle(t);
    // The line stands above the plot, so that it covers no measured point
    // near the top of the range: the plot moves down below it while it is
    // shown, and back when it goes.
    QMargins m = ch.plotMargins();
    if (t.shown) {
        const int below = t.location.y() + size.height() + 2 - ch.chartArea().top();
        if (m.top() < below) {
            if (marginBeforeSubtitle_ == -2) marginBeforeSubtitle_ = m.top();
            m.setTop(below);
            ch.setPlotMargins(m);
        }
    } else if (marginBeforeSubtitle_ != -2) {
        m.setTop(marginBeforeSubtitle_);
        marginBeforeSubtitle_ = -2;
        ch.setPlotMargins(m);
    }
}
