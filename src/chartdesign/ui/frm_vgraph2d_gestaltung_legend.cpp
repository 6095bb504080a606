// Page 1 of the design dialog: the legend and the curve labels. Every control
// acts on the chart at once; the legend's colours and visibility are kept in the
// workspace too, from where the next chart takes them.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "platform/ui/chart_repaint_pause.h"
#include "platform/ui/rgb_colour.h"
#include "shared/workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// Shown on the "Sichtbar" box and on both lines of the hint about changing legend texts.
const char* const kLegendTip = " Legende nur sichtbar, wenn für mindestens eine Kurve Legendentext existiert ";
// Both bars move the legend by this many units per arrow click. The change handlers set it again
// together with the range.
constexpr int kBarStep = 5;
// The legend may stand this far right of the chart area's width.
constexpr int kLegendOverhang = 100;

// The box belongs to its Qt parent, so callers keep the pointer without deleting it. The caption
// is a narrow literal that Qt reads as UTF-8, which the umlauts in this file rely on.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// --- tab "Legende" -----------------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildLegendTab() {
    // The page has no parent yet; the caller takes it over. The starting states are set with
    // setChecked, which does not emit clicked, so building the tab leaves the chart and the
    // workspace untouched. Whoever needs the effect as well has to call the matching _Click
    // method, as setChkLegend and resetLegend do.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    chkLegend = checkBox(page, "chkLegend", "Sichtbar");
    chkLegend->setToolTip(kLegendTip);
    chkLegend->setChecked(true);
    grid->addWidget(chkLegend, 0, 0);

    auto* orient = new QGroupBox("Orientierung", page);
    orient->setObjectName("Frame2");
    auto* ov = new QVBoxLayout(orient);
    const char* orientTexts[] = {"horizontal", "vertikal"};
    for (int i = 0; i < 2; ++i) {
        // A reference into the member array, so the assignment below fills optLegOrient itself.
        // Index 0 is horizontal and 1 vertical, the same numbers optLegOrient_Click receives.
        QRadioButton*& o = optLegOrient[std::size_t(i)];
        o = new QRadioButton(orientTexts[i], orient);
        o->setObjectName(QString("optLegOrient%1").arg(i));
        ov->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { optLegOrient_Click(i); });
    }
    optLegOrient[1]->setChecked(true);
    grid->addWidget(orient, 1, 0);

    auto* place = new QGroupBox("Position", page);
    place->setObjectName("Frame3");
    auto* pg = new QGridLayout(place);
    scrLegH = new QScrollBar(Qt::Horizontal, place);
    scrLegH->setObjectName("scrLegH");
    scrLegH->setMinimumWidth(140);
    scrlegV = new QScrollBar(Qt::Vertical, place);
    scrlegV->setObjectName("scrlegV");
    scrlegV->setMinimumHeight(70);
    for (QScrollBar* b : {scrLegH, scrlegV}) b->setSingleStep(kBarStep);
    pg->addWidget(scrLegH, 1, 0);
    pg->addWidget(scrlegV, 0, 1, 2, 1);
    pg->setRowStretch(0, 1);
    // Unlike clicked, valueChanged also fires when code moves a bar. Every place that sets a range
    // or value from code therefore blocks the bar's signals first.
    connect(scrLegH, &QScrollBar::valueChanged, this, [this] { scrLegH_Change(); });
    connect(scrlegV, &QScrollBar::valueChanged, this, [this] { scrlegV_Change(); });
    grid->addWidget(place, 1, 1);

    chkLegFrame = checkBox(page, "chkLegFrame", "mit Rahmen");
    chkLegFrame->setChecked(true);
    grid->addWidget(chkLegFrame, 2, 0);
    cmdLegFont = button(page, "cmdLegFont", "Schriftart");
    grid->addWidget(cmdLegFont, 2, 1);

    auto* colours = new QGroupBox("Farbe", page);
    colours->setObjectName("Frame6");
    auto* cg = new QGridLayout(colours);
    cmdLegFColor = swatchButton(colours, "cmdLegFColor");
    cmdLegBColor = swatchButton(colours, "cmdLegBColor");
    cg->addWidget(new QLabel("Schrift", colours), 0, 0);
    cg->addWidget(cmdLegFColor, 0, 1);
    cg->addWidget(new QLabel("Hintergrund", colours), 1, 0);
    cg->addWidget(cmdLegBColor, 1, 1);
    chkLegTransparent = checkBox(colours, "chkLegTransparent", "transparent");
    cg->addWidget(chkLegTransparent, 2, 0, 1, 2);
    grid->addWidget(colours, 3, 0);

    auto* hint = new QGroupBox(" Legendentext ändern ", page);
    hint->setObjectName("Frame12");
    auto* hv = new QVBoxLayout(hint);
    for (const char* text : {"=> Gestalten Kurve", "=> Gestalten Punkte"}) {
        auto* l = new QLabel(text, hint);
        l->setToolTip(kLegendTip);
        hv->addWidget(l);
    }
    hv->addStretch();
    grid->addWidget(hint, 3, 1);

    cmdLegendInfo = button(page, "cmdLegendInfo", "Löschen einer Legendenzeile");
    grid->addWidget(cmdLegendInfo, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    connect(chkLegend, &QCheckBox::clicked, this, [this] { chkLegend_Click(); });
    connect(chkLegFrame, &QCheckBox::clicked, this, [this] { chkLegFrame_Click(); });
    connect(cmdLegFont, &QPushButton::clicked, this, [this] { cmdLegFont_Click(); });
    connect(cmdLegFColor, &QPushButton::clicked, this, [this] { cmdLegFColor_Click(); });
    connect(cmdLegBColor, &QPushButton::clicked, this, [this] { cmdLegBColor_Click(); });
    connect(chkLegTransparent, &QCheckBox::clicked, this, [this] { chkLegTransparent_Click(); });
    connect(cmdLegendInfo, &QPushButton::clicked, this, [this] { cmdLegendInfo_Click(); });
    return page;
}

// Paints the two colour buttons from the workspace, not from the chart. The workspace fields have
// to be up to date before the call, as showLegendOfChart makes sure.
void frmVGraph2D_Gestaltung::showLegendColours() {
    setSwatch(cmdLegFColor, plat::colorOfRgb(ws_.LegendeTextFarbe));
    setSwatch(cmdLegBColor, plat::colorOfRgb(ws_.LegendeFarbe));
}

// The one way this page writes to the legend: take a copy of the chart's present style, let the
// caller alter some fields, and hand the whole style back. Fields the caller leaves alone keep
// what the chart has now, so two controls never overwrite each other's settings.
void frmVGraph2D_Gestaltung::changeLegend(const std::function<void(plat::LegendStyle&)>& change) {
    plat::LegendStyle l = chart().legend();
    change(l);
    chart().setLegend(l);
}

// For callers in code. setChecked alone would only move the tick, since the handler hangs on
// clicked; the handler is called by hand to bring the chart, the workspace and the menus along.
void frmVGraph2D_Gestaltung::setChkLegend(bool on) {
    chkLegend->setChecked(on);
    chkLegend_Click();
}

void frmVGraph2D_Gestaltung::chkLegend_Click() {
    // The workspace keeps the visibility as a number, 1 or 0. It is written first, and the chart
    // and the menus follow from it.
    ws_.LegendeSichtbar = chkLegend->isChecked() ? 1 : 0;
    const bool shown = ws_.LegendeSichtbar != 0;
    changeLegend([&](plat::LegendStyle& l) { l.shown = shown; });
    legendMenus(shown);
}

// Deleting the legend or its lines is offered only while it is shown, inserting only while it is
// not, so the insert entry is always the opposite of the other two.
void frmVGraph2D_Gestaltung::legendMenus(bool shown) {
    owner_.mnuDelLegend->setEnabled(shown);
    owner_.mnuDelLegLines->setEnabled(shown);
    owner_.mnuInsLegend->setEnabled(!shown);
}

void frmVGraph2D_Gestaltung::optLegOrient_Click(int index) {
    changeLegend([&](plat::LegendStyle& l) { l.vertical = index == 1; });
}

// Moves both bars to a given place without touching the chart. Setting them with signals on would
// start the change handlers, which cut the range and write the location back.
void frmVGraph2D_Gestaltung::placeLegendBars(int left, int top) {
    // The ranges first, so that the place is not cut to a bar's former range.
    const QRect area = chart().chartArea();
    // Goes negative when the legend is taller than the chart area; the 0 in the maximum below
    // catches that.
    const int maxTop = area.height() - chart().legendRect().height();
    for (auto [bar, v, max] : {std::tuple{scrLegH, left, area.width() + kLegendOverhang},
                               std::tuple{scrlegV, top, maxTop}}) {
        const QSignalBlocker quiet(bar);
        // The range grows to take in the place itself, so a legend standing outside the usual
        // limits is still shown truly. With an area 800 wide and left = 950 the maximum is max(0,
        // 900, 950) = 950. A negative place ends up at 0, because the range starts there.
        bar->setRange(0, std::max({0, max, v}));
        bar->setValue(v);
    }
}

// Vertical and framed are fixed here, whatever the given style says; from the style come only the
// place and the colours. The colours go to the buttons alone: this method writes them neither to
// the chart nor to the workspace.
void frmVGraph2D_Gestaltung::resetLegend(const plat::LegendStyle& legend) {
    optLegOrient[1]->setChecked(true);
    optLegOrient_Click(1);
    chkLegFrame->setChecked(true);
    chkLegFrame_Click();
    // Comes after orientation and frame, because the vertical range is worked out from the
    // legend's rectangle as the chart reports it at this moment.
    setLegendBars(legend.location.x(), legend.location.y());
    setSwatch(cmdLegBColor, legend.background);
    setSwatch(cmdLegFColor, legend.textColor);
}

// Sets the bars and then applies them to the chart. placeLegendBars is silent, so both handlers
// are called by hand. They narrow the ranges to the usual limits again, so a place beyond them is
// cut: in an area 800 wide, left = 950 becomes 900 on the bar and in the chart.
void frmVGraph2D_Gestaltung::setLegendBars(int left, int top) {
    placeLegendBars(left, top);
    scrLegH_Change();
    scrlegV_Change();
}

// The opposite direction to setLegendBars: the chart is read and only the bars follow, so the
// legend stays exactly where it is.
void frmVGraph2D_Gestaltung::showLegendPlace() {
    const QPoint at = chart().legend().location;
    placeLegendBars(at.x(), at.y());
}

void frmVGraph2D_Gestaltung::scrLegH_Change() {
    {
        // A smaller range can cut the value, which would emit valueChanged and enter this handler
        // again. The block ends with the inner scope, before the value is read.
        const QSignalBlocker quiet(scrLegH);
        // The range is renewed on each change because the chart area may have another size by now.
        scrLegH->setRange(0, chart().chartArea().width() + kLegendOverhang);
        scrLegH->setSingleStep(kBarStep);
    }
    // Read after the range is set, so the chart gets the value already cut to it.
    const int left = scrLegH->value();
    changeLegend([&](plat::LegendStyle& l) { l.location.setX(left); });
}

void frmVGraph2D_Gestaltung::scrlegV_Change() {
    {
        // The legend's foot never leaves the chart area.
        const QSignalBlocker quiet(scrlegV);
        // With an area 400 high and a legend 120 high the top may go down to 280. A legend taller
        // than the area gives a negative difference, which becomes 0 and pins it to the upper
        // edge.
        scrlegV->setRange(0, std::max(0, chart().chartArea().height() - chart().legendRect().height()));
        scrlegV->setSingleStep(kBarStep);
    }
    const int top = scrlegV->value();
    changeLegend([&](plat::LegendStyle& l) { l.location.setY(top); });
}

void frmVGraph2D_Gestaltung::chkLegFrame_Click() {
    const bool framed = chkLegFrame->isChecked();
    changeLegend([&](plat::LegendStyle& l) { l.framed = framed; });
}

// Font and text colour come from one dialog, so both are applied together, and the workspace and
// the colour button follow. The pause lasts until the method returns, over the dialog as well as
// the change.
void frmVGraph2D_Gestaltung::cmdLegFont_Click() {
    plat::RepaintPause pause(chart());
    const plat::LegendStyle now = chart().legend();
    const std::optional<plat::FontChoice> f = chooseFont({now.font, now.textColor});
    // An empty result changes nothing: chart, workspace and button stay as they were.
    if (!f) return;
    changeLegend([&](plat::LegendStyle& l) {
        l.font = f->font;
        l.textColor = f->color;
    });
    ws_.LegendeTextFarbe = plat::rgbOfColor(f->color);
    setSwatch(cmdLegFColor, f->color);
}

void frmVGraph2D_Gestaltung::cmdLegFColor_Click() {
    // The dialog starts from the workspace colour, which every choice made here or in the font
    // dialog renews.
    const std::optional<QColor> c = chooseColour(plat::colorOfRgb(ws_.LegendeTextFarbe));
    if (!c) return;
    changeLegend([&](plat::LegendStyle& l) { l.textColor = *c; });
    ws_.LegendeTextFarbe = plat::rgbOfColor(*c);
    setSwatch(cmdLegFColor, *c);
}

void frmVGraph2D_Gestaltung::cmdLegBColor_Click() {
    const std::optional<QColor> c = chooseColour(plat::colorOfRgb(ws_.LegendeFarbe));
    if (!c) return;
    // A chosen background shows even while "transparent" stays ticked.
    changeLegend([&](plat::LegendStyle& l) {
        // Colour and transparency go to the chart in one step, so it is never given the new colour
        // as a transparent one.
        l.background = *c;
        l.transparent = false;
    });
    ws_.LegendeFarbe = plat::rgbOfColor(*c);
    setSwatch(cmdLegBColor, *c);
}

void frmVGraph2D_Gestaltung::chkLegTransparent_Click() {
    const bool transparent = chkLegTransparent->isChecked();
    // The workspace colour is sent along in both directions, so clearing the tick brings back the
    // last colour chosen with the button, or the one read from a loaded chart.
    const QColor background = plat::colorOfRgb(ws_.LegendeFarbe);
    changeLegend([&](plat::LegendStyle& l) {
        l.transparent = transparent;
        l.background = background;
    });
}

// The same action as the chart window's menu entry, so both ways behave alike.
void frmVGraph2D_Gestaltung::cmdLegendInfo_Click() { owner_.mnuDelLegendZeile_Click(); }

// --- tab "Kurven-Etikett" ----------------------------------------------------------------------

QWidget* frmVGraph2D_Gestaltung::buildLabelTab() {
    // No starting values are set here; showLegendOfChart fills the frame box and both colours from
    // label 1.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    cmdFontLabel = button(page, "cmdFontLabel", "Schriftart/-größe");
    grid->addWidget(cmdFontLabel, 0, 0, 1, 2);
    cmdLabelFColor = swatchButton(page, "cmdLabelFColor");
    cmdLabelBColor = swatchButton(page, "cmdLabelBColor");
    grid->addWidget(new QLabel("Schriftfarbe", page), 1, 0);
    grid->addWidget(cmdLabelFColor, 1, 1);
    grid->addWidget(new QLabel("Hintergrundfarbe", page), 2, 0);
    grid->addWidget(cmdLabelBColor, 2, 1);
    chkLabelFrame = checkBox(page, "chkLabelFrame", "gerahmt");
    chkLabelNotVisible = checkBox(page, "chkLabelNotVisible", "alle unsichtbar");
    grid->addWidget(chkLabelFrame, 3, 0, 1, 2);
    grid->addWidget(chkLabelNotVisible, 4, 0, 1, 2);
    auto* hint = new QLabel("Die Texte der Etiketts werden unter\n\"Gestalten Kurve\" eingegeben.", page);
    grid->addWidget(hint, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    connect(cmdFontLabel, &QPushButton::clicked, this, [this] { cmdFontLabel_Click(); });
    connect(cmdLabelFColor, &QPushButton::clicked, this, [this] { cmdLabelFColor_Click(); });
    connect(cmdLabelBColor, &QPushButton::clicked, this, [this] { cmdLabelBColor_Click(); });
    connect(chkLabelFrame, &QCheckBox::clicked, this, [this] { chkLabelFrame_Click(); });
    connect(chkLabelNotVisible, &QCheckBox::clicked, this, [this] { chkLabelNotVisible_Click(); });
    return page;
}

// All 24 labels, also those of curves not drawn yet, so that a later curve
// looks like the others.
void frmVGraph2D_Gestaltung::changeCurveLabels(const std::function<void(plat::ChartLabel&)>& change) {
    plat::Chart2D& ch = chart();
    plat::RepaintPause pause(ch);
    // Labels count from 1. Both limits hold: if the chart has only 10 labels, 1 to 10 are changed,
    // and labels beyond kCurves are never touched.
    for (int i = 1; i <= frmVGraph2D::kCurves && i <= ch.labelCount(); ++i) {
        // Each label is copied, altered and put back whole, so one that differs from the others
        // keeps its own values in every field the caller leaves alone.
        plat::ChartLabel l = ch.label(i);
        change(l);
        ch.setLabel(i, l);
    }
}

void frmVGraph2D_Gestaltung::cmdFontLabel_Click() {
    plat::Chart2D& ch = chart();
    // The dialog starts from label 1, so without any label there is nothing to start from.
    if (ch.labelCount() < 1) return;
    plat::RepaintPause pause(ch);
    const plat::ChartLabel first = ch.label(1);
    const std::optional<plat::FontChoice> f = chooseFont({first.font, first.textColor});
    if (!f) return;
    changeCurveLabels([&](plat::ChartLabel& l) {
        l.font = f->font;
        l.textColor = f->color;
    });
}

void frmVGraph2D_Gestaltung::cmdLabelFColor_Click() {
    // The button's own colour is the starting point: on this page the label colours are not kept
    // in the workspace, and the button remembers the last choice.
    const std::optional<QColor> c = chooseColour(swatch(cmdLabelFColor));
    if (!c) return;
    changeCurveLabels([&](plat::ChartLabel& l) { l.textColor = *c; });
    setSwatch(cmdLabelFColor, *c);
}

void frmVGraph2D_Gestaltung::cmdLabelBColor_Click() {
    const std::optional<QColor> c = chooseColour(swatch(cmdLabelBColor));
    if (!c) return;
    changeCurveLabels([&](plat::ChartLabel& l) { l.background = *c; });
    setSwatch(cmdLabelBColor, *c);
}

void frmVGraph2D_Gestaltung::chkLabelFrame_Click() {
    const bool framed = chkLabelFrame->isChecked();
    changeCurveLabels([&](plat::ChartLabel& l) { l.framed = framed; });
}

// Hiding all labels also clears each curve's own "sichtbar"; showing them all
// leaves those boxes as they are.
void frmVGraph2D_Gestaltung::chkLabelNotVisible_Click() {
    const bool hide = chkLabelNotVisible->isChecked();
    // Opened here as well, so that the labels and the loop over the curves' own boxes fall under
    // one pause.
    plat::RepaintPause pause(chart());
    changeCurveLabels([&](plat::ChartLabel& l) { l.shown = !hide; });
    if (hide)
        for (int i = 1; i <= frmVGraph2D::kCurves; ++i) setChkEinzelLabelSichtbar(i, false);
    // With all labels hidden there is nothing left for the menu entry to delete.
    owner_.mnuDelLabels->setEnabled(!hide);
}

// --- a loaded chart -----------------------------------------------------------------------------

// The legend's colours become the ones the colour buttons and "transparent"
// start from; label 1 stands for all 24 curve labels, which the tab sets together.
void frmVGraph2D_Gestaltung::showLegendOfChart() {
    // Brings the controls and the workspace in line with the chart and writes nothing to it.
    // setChecked does not emit clicked, and the bars are moved with their signals blocked, so no
    // handler answers.
    plat::Chart2D& ch = chart();
    const plat::LegendStyle l = ch.legend();
    chkLegend->setChecked(l.shown);
    ws_.LegendeSichtbar = l.shown ? 1 : 0;
    legendMenus(l.shown);
    optLegOrient[l.vertical ? 1 : 0]->setChecked(true);
    chkLegFrame->setChecked(l.framed);
    chkLegTransparent->setChecked(l.transparent);
    ws_.LegendeTextFarbe = plat::rgbOfColor(l.textColor);
    ws_.LegendeFarbe = plat::rgbOfColor(l.background);
    // Only after both colours are in the workspace, from where the buttons are painted.
    showLegendColours();
    showLegendPlace();
    // A chart without labels leaves the controls of the label tab as they were.
    if (ch.labelCount() < 1) return;
    const plat::ChartLabel first = ch.label(1);
    chkLabelFrame->setChecked(first.framed);
    setSwatch(cmdLabelFColor, first.textColor);
    setSwatch(cmdLabelBColor, first.background);
}
