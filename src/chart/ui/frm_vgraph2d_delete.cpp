// The chart window's menu "&Löschen...": curves, point sets, markers, curve
// labels and the legend; the handlers that run when its menus open; Esc.
// Deleting only empties series of the chart and updates the slot bookkeeping:
// the workspace curves and the measured data stay as they are.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/messages.h"
#include "shared/workspace.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr int kFirstMarker = 26, kLastMarker = 39;
}

void frmVGraph2D::wireDeleting() {
    connect(mnuDelAll, &QAction::triggered, this, &frmVGraph2D::mnuDelTotal_Click);
    connect(mnuDelMarks, &QAction::triggered, this, &frmVGraph2D::mnuDelHalbAB_Click);
    connect(mnuDelMarkLabels, &QAction::triggered, this, &frmVGraph2D::mnuDelMarkLabels_Click);
    connect(mnuDelLegLines, &QAction::triggered, this, &frmVGraph2D::mnuDelLegendZeile_Click);
    connect(mnuDelLegend, &QAction::triggered, this, &frmVGraph2D::mnuDelLegend_Click);
    connect(mnuDelLabels, &QAction::triggered, this, &frmVGraph2D::mnuDelLabels_Click);
    connect(mnuInsLabels, &QAction::triggered, this, &frmVGraph2D::mnuAddLabels_Click);
    // The footer text ("Zusatz-Text") is edited on the design dialog's text page.
    connect(mnuZusatztext, &QAction::triggered, this, [this] {
        objGestaltung->mnuTextDesign_Click(2);
    });
    for (int j = 0; j <= kPointSets; ++j)
        connect(mnuSubDelPoints[std::size_t(j)], &QAction::triggered, this, [this, j] { mnuSubDelPoints_Click(j); });
    for (int i = 0; i <= kCurves; ++i)
        connect(mnuSubDelKurv[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuSubDelKurv_Click(i); });
    connect(mnuLoeschen, &QMenu::aboutToShow, this, &frmVGraph2D::mnuDelete_Click);
    connect(mnuEinfuegen, &QMenu::aboutToShow, this, &frmVGraph2D::mnuMark_Click);
    connect(mnuBild, &QMenu::aboutToShow, this, &frmVGraph2D::mnuBildsenden_Click);
    connect(cmdEscGraph, &QPushButton::clicked, this, &frmVGraph2D::cmdEscGraph_Click);
}

void frmVGraph2D::DeleteCurves(int IX) {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    // A free slot has nothing to delete: counting it would make the next drawing
    // take all slots for free and draw over the curves still shown.
    if (IX != 0 && ws.KurveFrei[std::size_t(IX)]) return;
    objGestaltung->FormGST_Hide(true);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.setBatch(kCurveGroup, true);
    auto resetLabel = [&](int i) {
        plat::ChartLabel l = ch.label(i);
        l.text = QString::number(i);
        ch.setLabel(i, l);
    };
    if (IX != 0) {
        ws.AnzKurven = static_cast<int16_t>(ws.AnzKurven - 1);
        objGestaltung->tabKurven[std::size_t(IX - 1)].visible = false;
        if (ws.AnzKurven == 0) {
            objGestaltung->FormGST_Hide(true);
            mnuSubKurve->setEnabled(false);
            mnuDelLabels->setEnabled(false);
        }
        ch.setPointCount(kCurveGroup, IX, 0);
        ch.setDisplay(kCurveGroup, IX, plat::SeriesDisplay::Hidden);
        mnuSubDelKurv[std::size_t(IX)]->setEnabled(false);
        resetLabel(IX);
        ws.KurveFrei[std::size_t(IX)] = vel::kTrue;
    } else {
        ws.AnzKurven = 0;
        mnuSubKurve->setEnabled(false);
        mnuDelLabels->setEnabled(false);
        for (int i = 1; i <= kCurves; ++i) {
            ch.setPointCount(kCurveGroup, i, 0);
            ch.setDisplay(kCurveGroup, i, plat::SeriesDisplay::Excluded);
            resetLabel(i);
            ws.KurveFrei[std::size_t(i)] = vel::kTrue;
        }
    }
    ch.setBatch(kCurveGroup, false);
    ch.setRepaint(wasOn);
}

void frmVGraph2D::mnuSubDelKurv_Click(int index) { DeleteCurves(index); }

// The slot of a deleted set stays taken until the next load (the data editor's
// points do not go into it again), but the set holds no point any more, so it is
// neither drawn, nor in the legend, nor picked by the mouse.
void frmVGraph2D::mnuSubDelPoints_Click(int index) {
    plat::Chart2D& ch = *Chart2D1;
    objGestaltung->FormGST_Hide(true);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    if (index != 0) {
        ch.setPointCount(kPointGroup, index, 0);
        ch.setSeriesLabel(kPointGroup, index, QString());
        mnuSubDelPoints[std::size_t(index)]->setEnabled(false);
        objGestaltung->tabPunkte[std::size_t(index - 1)].visible = false;
    } else {
        ch.removeAllSeriesLabels(kPointGroup);
        for (int j = 1; j <= kPointSets; ++j) {
            ch.setPointCount(kPointGroup, j, 0);
            ch.addSeriesLabel(kPointGroup, QString());
            objGestaltung->tabPunkte[std::size_t(j - 1)].visible = false;
        }
    }
    ch.setRepaint(wasOn);
}

void frmVGraph2D::mnuDelHalbAB_Click() {
    plat::Chart2D& ch = *Chart2D1;
    mnuDelMarks->setEnabled(false);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    mnuDelMarkLabels_Click();
    for (int i = kFirstMarker; i <= kLastMarker; ++i) ch.setPointCount(kCurveGroup, i, 0);
    ch.setRepaint(wasOn);
    setStatusText(QString());
}

void frmVGraph2D::mnuDelMarkLabels_Click() {
    plat::Chart2D& ch = *Chart2D1;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    for (int i = kFirstMarker; i <= kLastMarker; ++i) {
        plat::ChartLabel l = ch.label(i);
        l.shown = false;
        ch.setLabel(i, l);
    }
    ch.setRepaint(wasOn);
}

void frmVGraph2D::mnuDelTotal_Click() {
    plat::Chart2D& ch = *Chart2D1;
    mnuSubDelKurv_Click(0);
    mnuSubDelPoints_Click(0);
    mnuDelHalbAB_Click();
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.setBatch(kCurveGroup, true);
    // Series 16 to 39 hidden, as after loading.
    for (int i = 1; i <= kCurves; ++i) ch.setDisplay(kCurveGroup, i + 15, plat::SeriesDisplay::Hidden);
    for (QAction* a : {mnuDelMarks, mnuDelLabels, mnuDelLegend, mnuDelLegLines}) a->setEnabled(false);
    ch.setBatch(kCurveGroup, false);
    ch.setRepaint(wasOn);
}

// The two "alle Kurvenetiketts" items: each switches all 24 labels, also those
// of empty slots (a label without its point is not drawn), and offers the other.
void frmVGraph2D::mnuDelLabels_Click() { setAllCurveLabels(false); }
void frmVGraph2D::mnuAddLabels_Click() { setAllCurveLabels(true); }

void frmVGraph2D::setAllCurveLabels(bool shown) {
    plat::Chart2D& ch = *Chart2D1;
    mnuDelLabels->setEnabled(shown);
    mnuInsLabels->setEnabled(!shown);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    for (int i = 1; i <= kCurves; ++i) {
        plat::ChartLabel l = ch.label(i);
        l.shown = shown;
        ch.setLabel(i, l);
        objGestaltung->setChkEinzelLabelSichtbar(i, shown);
    }
    ch.setRepaint(wasOn);
}

void frmVGraph2D::mnuDelLegend_Click() {
    plat::LegendStyle l = Chart2D1->legend();
    l.shown = false;
    Chart2D1->setLegend(l);
    objGestaltung->setChkLegend(false);
}

void frmVGraph2D::mnuDelLegendZeile_Click() {
    const std::string& nl = ctx_.ws.CrLf;
    ctx_.msg.msgBox("Entfernen einer Legendenzeile:" + nl + "1. Menü Gestalten/Messpunkte bzw. /Kurve" + nl +
                        "2. Auswahl der Nr. von Kurve bzw. Messpunktsatz" + nl + "3. Löschen des Legendentextes",
                    plat::Information | plat::OkOnly, "Hinweis");
}

void frmVGraph2D::mnuDelete_Click() {
    vel::Workspace& ws = ctx_.ws;
    objGestaltung->FormGST_Hide(true);
    objGestaltung->DeleteAllDesignFrames();
    for (int i = 1; i <= kCurves; ++i) {
        const bool used = !ws.KurveFrei[std::size_t(i)];
        mnuSubDelKurv[std::size_t(i)]->setEnabled(used);
        if (used) mnuSubDelKurv[0]->setEnabled(true);
    }
    for (int j = 1; j <= kPointSets; ++j) {
        const bool has = Chart2D1->pointCount(kPointGroup, j) > 0;
        mnuSubDelPoints[std::size_t(j)]->setEnabled(has);
        if (has) mnuSubDelPoints[0]->setEnabled(true);
    }
}

void frmVGraph2D::mnuMark_Click() {
    objGestaltung->DeleteAllDesignFrames();
}

void frmVGraph2D::mnuBildsenden_Click() {
    objGestaltung->FormGST_Hide(true);
    objGestaltung->DeleteAllDesignFrames();
}

void frmVGraph2D::cmdEscGraph_Click() { frame()->close(); }

// Esc anywhere in the window presses the hidden Esc button, unless the chart
// took the key itself (a zoom drag cancelled by it).
void frmVGraph2D::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdEscGraph->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
