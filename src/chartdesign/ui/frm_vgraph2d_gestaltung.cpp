#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "platform/messages.h"
#include "shared/numtext.h"
#include "shared/workspace.h"

#include <QAction>

namespace {
QColor colorOf(int32_t v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
}

const QStringList frmVGraph2D_Gestaltung::kKStilItems = {
    "kein Kurvenzug (Einzelpunkte)", "Kurve normal                 ", "Kurve punktiert              ",
    "Kurve gestrichelt            ", "Kurve strichpunktiert        "};

const QStringList frmVGraph2D_Gestaltung::kPunktStilItems = {
    "Kreis voll", "Quadrat voll", "Dreieck 1 voll", "Rhombus voll", "Stern", "Kreuz", "Kreis hohl",
    "Quadrat hohl", "Dreieck 2 voll", "Dreieck 1 hohl", "Rhombus hohl", "Dreieck 2 hohl", "Punkte verstecken"};

plat::LinePattern frmVGraph2D_Gestaltung::patternOfItem(int item) {
    switch (item) {
    case 0: return plat::LinePattern::None;
    case 2: return plat::LinePattern::Dotted;
    case 3: return plat::LinePattern::ShortDash;
    case 4: return plat::LinePattern::DashDot;
    default: return plat::LinePattern::Solid;
    }
}

plat::SymbolShape frmVGraph2D_Gestaltung::shapeOfItem(int item) {
    using S = plat::SymbolShape;
    static constexpr S shapes[] = {S::Dot, S::Box, S::Triangle, S::Diamond, S::Star, S::Cross, S::Circle,
                                   S::Square, S::InvertedTriangle, S::OpenTriangle, S::OpenDiamond,
                                   S::OpenInvertedTriangle, S::None};
    return (item >= 0 && item < 13) ? shapes[item] : S::None;
}

frmVGraph2D_Gestaltung::frmVGraph2D_Gestaltung(frmVGraph2D& chartWindow, vel::Workspace& ws, plat::Messages& msg)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), owner_(chartWindow), ws_(ws), msg_(msg) {
    setObjectName("frmVGraph2D_Gestaltung");
    chkEinzelLabelSichtbar.fill(true);
    cmbKStil.fill(1);
}

plat::Chart2D& frmVGraph2D_Gestaltung::chart() { return *owner_.Chart2D1; }

void frmVGraph2D_Gestaltung::setTxtLegend(int i, const QString& text) {
    txtLegend[i] = text;
    chart().setSeriesLabel(frmVGraph2D::kCurveGroup, i, text);
}

void frmVGraph2D_Gestaltung::setCmbKStil(int i, int item) {
    cmbKStil[i] = item;
    plat::SeriesStyle st = chart().style(frmVGraph2D::kCurveGroup, i);
    st.pattern = patternOfItem(item);
    chart().setStyle(frmVGraph2D::kCurveGroup, i, st);
}

void frmVGraph2D_Gestaltung::setTxtLabel(int i, const QString& text) {
    txtLabel[i] = text;
    plat::ChartLabel l = chart().label(i);
    l.text = text;
    chart().setLabel(i, l);
}

void frmVGraph2D_Gestaltung::setChkEinzelLabelSichtbar(int i, bool on) {
    if (chkEinzelLabelSichtbar[i] == on) return; // a check box reacts to changes only
    chkEinzelLabelSichtbar[i] = on;
    plat::ChartLabel l = chart().label(i);
    l.shown = on;
    chart().setLabel(i, l);
    if (on) owner_.mnuDelLabels->setEnabled(true);
}

void frmVGraph2D_Gestaltung::setTxtLegPoints(int j, const QString& text) {
    txtLegPoints[j] = text;
    chart().setSeriesLabel(frmVGraph2D::kPointGroup, j, text.isEmpty() ? QString() : QString("P.%1  %2").arg(j).arg(text));
}

void frmVGraph2D_Gestaltung::setCmbPunktStil(int j, int item) {
    cmbPunktStil[j] = item;
    plat::SeriesStyle st = chart().style(frmVGraph2D::kPointGroup, j);
    st.shape = shapeOfItem(item);
    chart().setStyle(frmVGraph2D::kPointGroup, j, st);
}

void frmVGraph2D_Gestaltung::setChkLegend(bool on) {
    chkLegend = on;
    ws_.LegendeSichtbar = on ? 1 : 0;
    plat::LegendStyle l = chart().legend();
    l.shown = on;
    chart().setLegend(l);
    owner_.mnuDelLegend->setEnabled(on);
    owner_.mnuDelLegLines->setEnabled(on);
    owner_.mnuInsLegend->setEnabled(true);
}

void frmVGraph2D_Gestaltung::FormGST_Show(int page) {
    shownPage_ = page;
    show();
}

void frmVGraph2D_Gestaltung::FormGST_Hide(bool hideDialog) {
    shownPage_ = 0;
    if (hideDialog) hide();
}

void frmVGraph2D_Gestaltung::chkLegTransparent_Click() {
    plat::LegendStyle l = chart().legend();
    l.transparent = chkLegTransparent;
    l.background = colorOf(ws_.LegendeFarbe);
    chart().setLegend(l);
}

void frmVGraph2D_Gestaltung::cmdCoord_OK_Click() {
    const double xmin = num::val(coord[1].toStdString()), xmax = num::val(coord[2].toStdString());
    const double ymin = num::val(coord[3].toStdString()), ymax = num::val(coord[4].toStdString());
    vel::GrafDaten& g = ws_.Graf;
    if (!(xmin < xmax) || !(ymin < ymax)) {
        msg_.msgBox("Untere Grenze muss kleiner als obere Grenze sein", plat::Critical, "EINGABE-FEHLER");
        const float r[5] = {0, g.xmin, g.xmax, g.ymin, g.ymax};
        for (int i = 1; i <= 4; ++i) coord[i] = QString::number(double(r[i]), 'g', 7);
    } else {
        g.xmin = float(xmin), g.xmax = float(xmax), g.ymin = float(ymin), g.ymax = float(ymax);
        FormGST_Hide(true);
        owner_.ApplyAxisRange();
    }
    optScaling_Click(1);
    optScaling_Click(0);
    optScaling_Click(1);
    optScaling_Click(0);
}

void frmVGraph2D_Gestaltung::optScaling_Click(int index) {
    optScaling = index;
    // Automatic spacing; the manual spacing boxes arrive with the dialog's pages.
    if (index == 0) {
        chart().setTickSpacing(plat::ChartAxis::X, 0);
        chart().setTickSpacing(plat::ChartAxis::Y, 0);
    }
}

void frmVGraph2D_Gestaltung::mnuKurvenDesign_Click() {
    FormGST_Hide(true);
    FormGST_Show(2);
}

void frmVGraph2D_Gestaltung::mnuPunktDesign_Click() {
    FormGST_Show(3);
    const int j = ws_.AktPunktsatz;
    if (j >= 1 && j <= frmVGraph2D::kPointSets)
        lblNumPoints[std::size_t(j)] = QString::number(chart().pointCount(frmVGraph2D::kPointGroup, j));
}

void frmVGraph2D_Gestaltung::mnuDesignMore_Click() { FormGST_Show(1); }

void frmVGraph2D_Gestaltung::mnuTextDesign_Click(int index) {
    textPage = index;
    FormGST_Show(4);
}

void frmVGraph2D_Gestaltung::DeleteCurvePoint(int iKurve, int iPunkt) {
    if (iPunkt < 0) return;
    plat::Chart2D& ch = chart();
    const std::string& nl = ws_.CrLf;
    const float x = float(ch.x(frmVGraph2D::kCurveGroup, iKurve, iPunkt));
    const float y = float(ch.y(frmVGraph2D::kCurveGroup, iKurve, iPunkt));
    const std::string q = "(Hinweis: Rechts-Klick auf eine Kurve" + nl + "öffnet Kurven-Bearbeitungsfenster)" + nl + nl +
                          "Punkt x =" + num::singleText(x) + ",  y =" + num::singleText(y) + nl + "wirklich löschen?" +
                          nl;
    if (msg_.msgBox(q, plat::Question | plat::YesNo, "Löschen eines Kurvenpunktes") != plat::AnsYes) return;
    ch.removePoint(frmVGraph2D::kCurveGroup, iKurve, iPunkt);
}

void frmVGraph2D_Gestaltung::DeleteSingleMeasuringPoint(int iPointSet, int iPunkt) {
    if (iPunkt < 0) return;
    plat::Chart2D& ch = chart();
    const std::string& nl = ws_.CrLf;
    int n = ch.pointCount(frmVGraph2D::kPointGroup, iPointSet);
    const float x = float(ch.x(frmVGraph2D::kPointGroup, iPointSet, iPunkt));
    const float y = float(ch.y(frmVGraph2D::kPointGroup, iPointSet, iPunkt));
    const std::string count = n == 1 ? "Dieser Messpunkt-Satz enthält 1 Einzel-Messpunkt"
                                     : "Dieser Messpunkt-Satz enthält " + std::to_string(n) + " Einzel-Messpunkte";
    const std::string q = "(Hinweis: RECHTS-Klick auf einen Punkt" + nl + "öffnet das Messpunkt-Bearbeitungsfenster)" + nl +
                          nl + nl + count + nl + nl + "Punkt " + std::to_string(iPunkt) + " des Punktsatzes #" +
                          std::to_string(iPointSet) + nl + "mit den Koordinaten x =" + num::singleText(x) +
                          ",  y =" + num::singleText(y) + " " + nl + "wirklich löschen?" + nl;
    if (msg_.msgBox(q, plat::Question | plat::YesNo, "Löschen eines einzelnen Messpunktes") == plat::AnsYes) {
        ch.removePoint(frmVGraph2D::kPointGroup, iPointSet, iPunkt);
        n = ch.pointCount(frmVGraph2D::kPointGroup, iPointSet);
        if (n == 0) owner_.mnuSubDelPoints_Click(iPointSet);
    }
    lblNumPoints[std::size_t(iPointSet)] = QString::number(n);
}
