// The curve page and the point-set page of the design dialog: one tab per
// curve slot or point set, one row of controls acting at once on the series
// of the selected tab. The values of each row are kept in the dialog's arrays
// (the chart window writes them too); the row shows them for the selected tab.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/messages.h"
#include "platform/ui/rgb_colour.h"
#include "platform/numtext.h"
#include "shared/workspace.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCurveGroup = frmVGraph2D::kCurveGroup;
constexpr int kPointGroup = frmVGraph2D::kPointGroup;

// A number caption as the spin controls write it: its numeric prefix, rounded.
int captionNumber(const QString& caption) { return int(std::lround(num::val(caption.toStdString()))); }

// Builds the caption of a tab that has none of its own. One-digit numbers get a space and longer
// ones do not, so curve 7 becomes "K. 7" and curve 12 becomes "K.12".
QString designCaption(const char* prefix, int n) {
    return n < 10 ? QString("%1 %2").arg(prefix).arg(n) : QString("%1%2").arg(prefix).arg(n);
}

} // namespace

// --- curve page ------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::buildCurvePage() {
    // Builds the single row of controls that serves all curve slots, then connects it. The tabs
    // are added before currentChanged is connected: QTabBar selects its first tab by itself, and a
    // handler running at that moment would reach row controls that do not exist yet.
    tabKurvenBar = new QTabBar;
    tabKurvenBar->setObjectName("tabKurven");
    tabKurvenBar->setExpanding(false);
    tabKurvenBar->setUsesScrollButtons(false);
    tabKurvenBar->setDocumentMode(true);
    tabKurvenBar->setStyleSheet("QTabBar::tab { padding: 2px 3px; }");
    for (int n = 1; n <= frmVGraph2D::kCurves; ++n) tabKurvenBar->addTab(designCaption("K.", n));

    txtLegendBox = new QLineEdit;
    txtLegendBox->setObjectName("txtLegend");
    cmbKStilBox = new QComboBox;
    cmbKStilBox->setObjectName("cmbKStil");
    cmbKStilBox->addItems(kKStilItems);
    UpDown1_KBreite = new QSpinBox;
    UpDown1_KBreite->setObjectName("UpDown1_KBreite");
    // The spin box holds 0 to 5 only, while the label beside it shows the stored caption. A wider
    // line read from a chart therefore appears in full in the label, and the spin box stops at 5.
    UpDown1_KBreite->setRange(0, 5);
    UpDown1_KBreite->setButtonSymbols(QSpinBox::UpDownArrows);
    Label39Box = new QLabel("1");
    Label39Box->setObjectName("Label39");
    cmdKurvenFarbeBox = swatchButton(nullptr, "cmdKurvenFarbe");
    txtLabelBox = new QLineEdit;
    txtLabelBox->setObjectName("txtLabel");
    scrShiftLab = new QScrollBar(Qt::Vertical);
    scrShiftLab->setObjectName("scrShiftLab");
    // The scroll value is the 1-based number of the curve point that carries the label. The range
    // stays at the single value 1 until showCurveRow knows how many points the curve has.
    scrShiftLab->setRange(1, 1);
    scrShiftLab->setFixedHeight(44);
    chkEinzelLabelBox = new QCheckBox("sichtbar");
    chkEinzelLabelBox->setObjectName("chkEinzelLabelSichtbar");

    auto* row = new QGroupBox;
    auto* g = new QGridLayout(row);
    g->addWidget(new QLabel("Legendentext"), 0, 0);
    g->addWidget(txtLegendBox, 0, 1, 1, 3);
    g->addWidget(new QLabel("Kurvenstil"), 1, 0);
    g->addWidget(cmbKStilBox, 1, 1, 1, 3);
    g->addWidget(new QLabel("Lin.-breite"), 2, 0);
    auto* width = new QHBoxLayout;
    width->addWidget(Label39Box);
    width->addWidget(UpDown1_KBreite);
    width->addStretch();
    g->addLayout(width, 2, 1);
    g->addWidget(new QLabel("Farbe"), 2, 2, Qt::AlignRight);
    g->addWidget(cmdKurvenFarbeBox, 2, 3);
    auto* labelBox = new QGroupBox("Kurvenetikett:");
    auto* lg = new QGridLayout(labelBox);
    lg->addWidget(new QLabel("Text"), 0, 0);
    lg->addWidget(txtLabelBox, 0, 1);
    lg->addWidget(chkEinzelLabelBox, 1, 1);
    lg->addWidget(new QLabel("Position"), 0, 2);
    lg->addWidget(scrShiftLab, 0, 3, 2, 1);
    g->addWidget(labelBox, 3, 0, 1, 4);

    cmdDelKurv = new QPushButton("Kurve löschen");
    cmdDelKurv->setObjectName("cmdDelKurv");
    cmdMsgDelPoint = new QPushButton("einzelne Kurvenpunkte löschen");
    cmdMsgDelPoint->setObjectName("cmdMsgDelPoint");
    cmdClipboard = new QPushButton("x-y-Kurvendaten in Clipboard");
    cmdClipboard->setObjectName("cmdClipboard");
    cmdClipboard->setToolTip("...für Datenexport nach X-Y-Editor, Excel / Origin /...");
    cmdSaveCurveAsXY = new QPushButton("Kurve in File .XY speichern");
    cmdSaveCurveAsXY->setObjectName("cmdSaveCurveAsXY");
    cmdSaveCurveAsXY->setToolTip("...im systemeigenen XY-Editor sichten/editieren ");
    cmdKurven_OK = new QPushButton("Schließen");
    cmdKurven_OK->setObjectName("cmdKurven_OK");

    auto* v = new QVBoxLayout(fraKurven);
    v->addWidget(tabKurvenBar);
    v->addWidget(row);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdDelKurv, 0, 0);
    buttons->addWidget(cmdMsgDelPoint, 0, 1);
    buttons->addWidget(cmdClipboard, 1, 0);
    buttons->addWidget(cmdSaveCurveAsXY, 1, 1);
    buttons->addWidget(cmdKurven_OK, 2, 1, Qt::AlignRight);
    v->addLayout(buttons);

    // Tabs count from 0, but curve slots, chart series and most of the dialog's arrays count from
    // 1. Tab index 4 is thus slot 5; only tabKurven is indexed like the tabs.
    auto slot = [this] { return tabKurvenBar->currentIndex() + 1; };
    // Runs for a click and for a change made by code. The row is refreshed in both cases, but the
    // status bar follows only when showingRow_ is off, so that rebuilding the tabs does not count
    // as a selection.
    connect(tabKurvenBar, &QTabBar::currentChanged, this, [this](int index) {
        tabKurvenCurrent = index;
        showCurveRow();
        if (!showingRow_) TabKurven_Click();
    });
    // textEdited, activated and clicked report user input only, so filling the row by code does
    // not trigger them. valueChanged of the spin box and the scroll bar fires for code as well.
    // Those two handlers therefore test showingRow_, or showing a curve would write its values
    // back to the chart.
    connect(txtLegendBox, &QLineEdit::textEdited, this, [this, slot](const QString& t) { setTxtLegend(slot(), t); });
    connect(cmbKStilBox, &QComboBox::activated, this, [this, slot](int item) { setCmbKStil(slot(), item); });
    connect(UpDown1_KBreite, &QSpinBox::valueChanged, this, [this, slot](int v) {
        if (!showingRow_) setKBreite(slot(), v);
    });
    connect(cmdKurvenFarbeBox, &QPushButton::clicked, this, [this, slot] { cmdKurvenFarbe_Click(slot()); });
    connect(txtLabelBox, &QLineEdit::textEdited, this, [this, slot](const QString& t) { setTxtLabel(slot(), t); });
    connect(scrShiftLab, &QScrollBar::valueChanged, this, [this, slot](int v) {
        if (!showingRow_) scrShiftLab_Change(slot(), v);
    });
    connect(chkEinzelLabelBox, &QCheckBox::clicked, this, [this, slot](bool on) { setChkEinzelLabelSichtbar(slot(), on); });
    connect(cmdDelKurv, &QPushButton::clicked, this, [this] { cmdDelKurv_Click(); });
    // This button only explains the procedure. The deletion itself is done by DeleteCurvePoint,
    // which needs to be given the number of a point.
    connect(cmdMsgDelPoint, &QPushButton::clicked, this, [this] {
        msg_.msgBox(vel::CurvePointHowTo(ws_.CrLf), plat::OkOnly | plat::Information,
                    "So wird ein einzelner Kurvenpunkt gelöscht");
    });
    connect(cmdClipboard, &QPushButton::clicked, this, [this] { cmdClipboard_Click(); });
    connect(cmdSaveCurveAsXY, &QPushButton::clicked, this, [this] { owner_.SaveCurveAsXY(); });
    connect(cmdKurven_OK, &QPushButton::clicked, this, [this] { cmdKurven_OK_Click(); });
}

// Copies the values of the selected slot from the arrays into the controls; the chart is only
// read, for the label position. The previous showingRow_ is restored rather than cleared, so a
// call made while a caller already holds the guard does not release it too early.
void frmVGraph2D_Gestaltung::showCurveRow() {
    const int n = tabKurvenBar->currentIndex() + 1;
    if (n < 1 || n > frmVGraph2D::kCurves) return;
    const bool was = showingRow_;
    showingRow_ = true;
    txtLegendBox->setText(txtLegend[std::size_t(n)]);
    cmbKStilBox->setCurrentIndex(cmbKStil[std::size_t(n)]);
    Label39Box->setText(Label39[std::size_t(n)]);
    UpDown1_KBreite->setValue(captionNumber(Label39[std::size_t(n)]));
    setSwatch(cmdKurvenFarbeBox, cmdKurvenFarbe[std::size_t(n)]);
    txtLabelBox->setText(txtLabel[std::size_t(n)]);
    chkEinzelLabelBox->setChecked(chkEinzelLabelSichtbar[std::size_t(n)]);
    // The range has to come before the value, because a scroll bar clips values to its current
    // range. With a range of 1 to 10 left from another curve, a label at point 40 would land on
    // 10. An empty curve gets the range 1 to 1.
    scrShiftLab->setRange(1, std::max(1, chart().pointCount(kCurveGroup, n)));
    if (n <= chart().labelCount()) {
        // A label that is not attached to a data point has no point number to show, so the bar
        // goes to 1. The guard keeps this from moving the label itself.
        const plat::ChartLabel l = chart().label(n);
        scrShiftLab->setValue(l.attach == plat::ChartLabel::Attach::DataIndex ? l.point : 1);
    }
    showingRow_ = was;
}

// Selects a tab by its 0-based index and makes sure the row and the status bar are refreshed.
// setCurrentIndex emits nothing if the tab is already current, so that case does the work
// directly; otherwise the currentChanged handler does it.
void frmVGraph2D_Gestaltung::selectCurveTab(int index) {
    if (index < 0 || index >= frmVGraph2D::kCurves) return;
    tabKurvenCurrent = index;
    if (tabKurvenBar->currentIndex() == index) {
        showCurveRow();
        TabKurven_Click();
    } else {
        tabKurvenBar->setCurrentIndex(index);
    }
}

// Brings the arrays up to date from the chart, then the tab bar from the arrays, and finally
// selects a tab. The order matters, because selecting a tab fills the row from the arrays and
// reads the curve number from the tab's caption.
void frmVGraph2D_Gestaltung::mnuKurvenDesign_Click() {
    FormGST_Hide(true);
    DeleteAllDesignFrames();
    plat::Chart2D& ch = chart();
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    const QColor akt = plat::colorOfRgb(ws_.AktFarbe);
    int first = 0;
    for (int n = 1; n <= frmVGraph2D::kCurves; ++n) {
        Tab& tab = tabKurven[std::size_t(n - 1)];
        // A free slot gets a disabled tab and the current drawing colour. Its style and its
        // caption are left as they are.
        if (ws_.KurveFrei[std::size_t(n)]) {
            tab.visible = false;
            cmdKurvenFarbe[std::size_t(n)] = akt;
            continue;
        }
        if (!first) first = n;
        tab.visible = true;
        const plat::SeriesStyle st = ch.style(kCurveGroup, n);
        cmdKurvenFarbe[std::size_t(n)] = st.lineColor;
        // The number in this caption is more than decoration: TabKurven_Click and cmdDelKurv_Click
        // read the curve number back from it. Any new wording must still be readable by
        // CurveOfTabCaption.
        tab.caption = QString("K. %1").arg(n);
        // The list shows the style read back; opening the page writes nothing to the chart.
        cmbKStil[std::size_t(n)] = vel::KStilOfPattern(int(st.pattern));
    }
    ch.setRepaint(wasOn);
    // Disabling the current tab makes QTabBar move to another one, which fires currentChanged in
    // the middle of this loop. With the guard set, such a move refreshes the row but does not
    // touch the status bar.
    const bool was = showingRow_;
    showingRow_ = true;
    for (int n = 1; n <= frmVGraph2D::kCurves; ++n) {
        const Tab& tab = tabKurven[std::size_t(n - 1)];
        tabKurvenBar->setTabText(n - 1, tab.caption.isEmpty() ? designCaption("K.", n) : tab.caption);
        tabKurvenBar->setTabEnabled(n - 1, tab.visible);
    }
    showingRow_ = was;
    // The page opens on the lowest occupied slot, not on the tab used last. If slots 1 and 2 are
    // free and 3 is in use, first is 3 and the tab index is 2. With no curve at all only the row
    // is refreshed.
    if (first) selectCurveTab(first - 1);
    else showCurveRow();
    FormGST_Show(2);
    setCancelButton(cmdKurven_OK);
}

// Shows the two texts and the colour of the selected curve in the chart window's status bar. The
// curve number comes from the tab's caption, and a caption that yields no number from 1 to kCurves
// leaves the status bar as it was.
void frmVGraph2D_Gestaltung::TabKurven_Click() {
    if (tabKurvenCurrent < 0 || tabKurvenCurrent >= frmVGraph2D::kCurves) return;
    const int n = vel::CurveOfTabCaption(tabKurvenBar->tabText(tabKurvenCurrent).toStdString());
    if (n < 1 || n > frmVGraph2D::kCurves) return;
    owner_.StatusPanel1->setText(QString::fromStdString(ws_.KurvenText1[std::size_t(n)]));
    owner_.StatusPanel2->setText(QString::fromStdString(ws_.KurvenText2[std::size_t(n)]));
    owner_.txtFarbeStatusbar2->clear();
    owner_.txtFarbeStatusbar2->setStyleSheet(
        QString("background-color: %1;").arg(plat::colorOfRgb(ws_.KurvenFarbe[std::size_t(n)]).name()));
}

// Serves typing in the row as well as calls from code. The text is compared before the row is
// refreshed, because setText puts the cursor at the end: when the user types, box and text already
// agree and the cursor stays where it is.
void frmVGraph2D_Gestaltung::setTxtLegend(int i, const QString& text) {
    txtLegend[std::size_t(i)] = text;
    chart().setSeriesLabel(kCurveGroup, i, text);
    if (!showingRow_ && tabKurvenBar->currentIndex() == i - 1 && txtLegendBox->text() != text) showCurveRow();
}

// Returns a slot to its starting values. Only the line style reaches the chart, through
// setCmbKStil; colour, width, caption and label text are set in the dialog's arrays alone. The
// default label text is the slot number, "5" for slot 5.
void frmVGraph2D_Gestaltung::resetCurve(int i, const QColor& colour) {
    const std::size_t k = std::size_t(i);
    cmdKurvenFarbe[k] = colour;
    setCmbKStil(i, 1);
    Label39[k] = "1";
    tabKurven[k - 1] = {};
    txtLabel[k] = QString::number(i);
}

// Resets the tab, size and colour of a point set in the dialog's arrays only; the series in the
// chart is not touched, and neither are the set's legend text, symbol style or point count.
void frmVGraph2D_Gestaltung::resetPointSet(int j, const QColor& colour) {
    const std::size_t k = std::size_t(j);
    tabPunkte[k - 1] = {};
    Label56[k] = "7";
    cmdPunktFarbe[k] = colour;
}

// Out-of-range items are clipped to the ends of the list, so -1 selects item 0. The style is read,
// changed and written back as a whole, which keeps the width and colours of the series.
void frmVGraph2D_Gestaltung::setCmbKStil(int i, int item) {
    item = std::clamp(item, 0, int(kKStilItems.size()) - 1);
    cmbKStil[std::size_t(i)] = item;
    plat::SeriesStyle st = chart().style(kCurveGroup, i);
    st.pattern = patternOfItem(item);
    // Item 0 marks the points with dots of size 1. Every other item removes the symbols, which
    // also takes away dots left from an earlier choice of item 0.
    if (item == 0) {
        st.shape = plat::SymbolShape::Dot;
        st.symbolSize = 1;
    } else {
        st.shape = plat::SymbolShape::None;
    }
    chart().setStyle(kCurveGroup, i, st);
    if (!showingRow_ && tabKurvenBar->currentIndex() == i - 1) showCurveRow();
}

// Stores the width as caption text and reads the number for the chart back from it, so both agree.
// The slot must be that of the selected tab, since the label in the row is written without
// checking.
void frmVGraph2D_Gestaltung::setKBreite(int i, int value) {
    Label39[std::size_t(i)] = QString::number(value);
    Label39Box->setText(Label39[std::size_t(i)]);
    plat::SeriesStyle st = chart().style(kCurveGroup, i);
    st.lineWidth = captionNumber(Label39[std::size_t(i)]);
    chart().setStyle(kCurveGroup, i, st);
}

// The colour dialog starts from the line colour the chart is using. Cancelling returns no value
// and leaves chart, swatch and workspace unchanged.
void frmVGraph2D_Gestaltung::cmdKurvenFarbe_Click(int i) {
    if (i < 1 || i > frmVGraph2D::kCurves) return;
    plat::SeriesStyle st = chart().style(kCurveGroup, i);
    const std::optional<QColor> c = chooseColour(st.lineColor);
    if (!c) return;
    // Line and symbols of a curve share one colour, so dots drawn with style item 0 match the
    // curve.
    st.lineColor = st.symbolColor = *c;
    chart().setStyle(kCurveGroup, i, st);
    cmdKurvenFarbe[std::size_t(i)] = *c;
    owner_.txtFarbeStatusbar2->setStyleSheet(QString("background-color: %1;").arg(c->name()));
    ws_.KurvenFarbe[std::size_t(i)] = plat::rgbOfColor(*c);
    if (ws_.KurveFrei[std::size_t(i)]) ws_.AktFarbe = plat::rgbOfColor(*c);
    for (int k = 1; k <= frmVGraph2D::kCurves; ++k)
        if (ws_.KurveFrei[std::size_t(k)]) cmdKurvenFarbe[std::size_t(k)] = *c;
    showCurveRow();
}

// Label i belongs to curve i. It is read first and written back with only the text replaced, so
// its position and visibility survive. As with the legend text, the row is refreshed only if the
// box shows something else.
void frmVGraph2D_Gestaltung::setTxtLabel(int i, const QString& text) {
    txtLabel[std::size_t(i)] = text;
    plat::ChartLabel l = chart().label(i);
    l.text = text;
    chart().setLabel(i, l);
    if (!showingRow_ && tabKurvenBar->currentIndex() == i - 1 && txtLabelBox->text() != text) showCurveRow();
}

// The early return relies on the array agreeing with the chart: a label changed in the chart alone
// would be skipped here. DrawCurve therefore sets the array entry together with the label it
// shows.
void frmVGraph2D_Gestaltung::setChkEinzelLabelSichtbar(int i, bool on) {
    if (chkEinzelLabelSichtbar[std::size_t(i)] == on) return; // a check box reacts to changes only
    chkEinzelLabelSichtbar[std::size_t(i)] = on;
    plat::ChartLabel l = chart().label(i);
    l.shown = on;
    chart().setLabel(i, l);
    // The menu entry is only ever enabled here. Hiding a label does not disable it, as other
    // curves may still show theirs.
    if (chart().label(i).shown) owner_.mnuDelLabels->setEnabled(true);
    if (!showingRow_ && tabKurvenBar->currentIndex() == i - 1) showCurveRow();
}

// Attaches the label of curve i to the point with the given number, whatever it was attached to
// before. Text and visibility are kept because the label is read first.
void frmVGraph2D_Gestaltung::scrShiftLab_Change(int i, int value) {
    plat::Chart2D& ch = chart();
    if (i < 1 || i > ch.labelCount()) return;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    plat::ChartLabel l = ch.label(i);
    l.attach = plat::ChartLabel::Attach::DataIndex;
    l.group = kCurveGroup;
    l.series = i;
    l.point = value;
    ch.setLabel(i, l);
    // The number of points may have changed since the row was last shown, so the range is renewed.
    // If that clips the value, the scroll bar fires valueChanged again, and the guard stops this
    // method from calling itself. A step of 3 moves the label from point 1 to 4, then 7.
    const bool was = showingRow_;
    showingRow_ = true;
    scrShiftLab->setRange(1, std::max(1, ch.pointCount(kCurveGroup, i)));
    scrShiftLab->setSingleStep(3);
    showingRow_ = was;
    ch.setRepaint(wasOn);
}

// Takes the curve number from the caption of the selected tab, for example 5 from "K. 5", and
// leaves the deletion to the chart window. An empty caption does nothing.
void frmVGraph2D_Gestaltung::cmdDelKurv_Click() {
    const QString caption = tabKurvenBar->tabText(tabKurvenBar->currentIndex()).trimmed();
    if (caption.isEmpty()) return;
    owner_.mnuSubDelKurv_Click(vel::CurveOfTabCaption(caption.toStdString()));
}

// --- point-set page ------------------------------------------------------------------------

void frmVGraph2D_Gestaltung::buildPointPage() {
    // Follows the pattern of the curve page: controls first, connections last, and one row for all
    // point sets.
    tabPunkteBar = new QTabBar;
    tabPunkteBar->setObjectName("tabPunkte");
    tabPunkteBar->setExpanding(false);
    tabPunkteBar->setUsesScrollButtons(false);
    tabPunkteBar->setDocumentMode(true);
    tabPunkteBar->setStyleSheet("QTabBar::tab { padding: 2px 3px; }");
    for (int j = 1; j <= frmVGraph2D::kPointSets; ++j) tabPunkteBar->addTab(designCaption("P.", j));

    txtLegPointsBox = new QLineEdit;
    txtLegPointsBox->setObjectName("txtLegPoints");
    txtLegPointsBox->setToolTip(" ohne Text kein Eintrag in die Legende! ");
    cmbPunktStilBox = new QComboBox;
    cmbPunktStilBox->setObjectName("cmbPunktStil");
    cmbPunktStilBox->addItems(kPunktStilItems);
    cmbPunktStilBox->setMaxVisibleItems(13);
    UpDown1_PointSize = new QSpinBox;
    UpDown1_PointSize->setObjectName("UpDown1_PointSize");
    UpDown1_PointSize->setRange(0, 16);
    Label56Box = new QLabel("7");
    Label56Box->setObjectName("Label56");
    cmdPunktFarbeBox = swatchButton(nullptr, "cmdPunktFarbe");
    lblNumPointsBox = new QLabel;
    lblNumPointsBox->setObjectName("lblNumPoints");

    auto* row = new QGroupBox;
    auto* g = new QGridLayout(row);
    g->addWidget(new QLabel("Legendentext"), 0, 0);
    g->addWidget(txtLegPointsBox, 0, 1, 1, 3);
    g->addWidget(new QLabel("Stil"), 1, 0);
    g->addWidget(cmbPunktStilBox, 1, 1, 1, 3);
    g->addWidget(new QLabel("Größe"), 2, 0);
    auto* size = new QHBoxLayout;
    size->addWidget(Label56Box);
    size->addWidget(UpDown1_PointSize);
    size->addStretch();
    g->addLayout(size, 2, 1);
    g->addWidget(new QLabel("Farbe"), 2, 2, Qt::AlignRight);
    g->addWidget(cmdPunktFarbeBox, 2, 3);
    g->addWidget(new QLabel("Einzelpunkte in diesem Punktsatz:"), 3, 0, 1, 3);
    g->addWidget(lblNumPointsBox, 3, 3);

    cmdDelPointSet = new QPushButton("Punktsatz löschen");
    cmdDelPointSet->setObjectName("cmdDelPointSet");
    cmdDelSinglePoint = new QPushButton("Einzelpunkt löschen");
    cmdDelSinglePoint->setObjectName("cmdDelSinglePoint");
    cmdPunkte_OK = new QPushButton("Schließen");
    cmdPunkte_OK->setObjectName("cmdPunkte_OK");

    auto* v = new QVBoxLayout(fraPunkte);
    v->addWidget(tabPunkteBar);
    v->addWidget(row);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelPointSet);
    buttons->addWidget(cmdDelSinglePoint);
    buttons->addStretch();
    buttons->addWidget(cmdPunkte_OK);
    v->addLayout(buttons);

    auto set = [this] { return tabPunkteBar->currentIndex() + 1; };
    // Unlike the curve page, a change of tab has no effect on the status bar, so the row is
    // refreshed without asking showingRow_.
    connect(tabPunkteBar, &QTabBar::currentChanged, this, [this](int index) {
        tabPunkteCurrent = index;
        showPointRow();
    });
    connect(txtLegPointsBox, &QLineEdit::textEdited, this, [this, set](const QString& t) { setTxtLegPoints(set(), t); });
    connect(cmbPunktStilBox, &QComboBox::activated, this, [this, set](int item) { setCmbPunktStil(set(), item); });
    connect(UpDown1_PointSize, &QSpinBox::valueChanged, this, [this, set](int v) {
        if (!showingRow_) setPointSize(set(), v);
    });
    connect(cmdPunktFarbeBox, &QPushButton::clicked, this, [this, set] { cmdPunktFarbe_Click(set()); });
    connect(cmdDelPointSet, &QPushButton::clicked, this, [this] { cmdDelPointSet_Click(); });
    connect(cmdDelSinglePoint, &QPushButton::clicked, this, [this] {
        msg_.msgBox("Klicken Sie mit der LINKEN Maustaste" + ws_.CrLf + "auf den zu löschenden Messpunkt.",
                    plat::OkOnly | plat::Information, "So wird ein einzelner Messpunkt gelöscht");
    });
    connect(cmdPunkte_OK, &QPushButton::clicked, this, [this] { cmdPunkte_OK_Click(); });
}

// Refreshes the captions and availability of all tabs as well as the row of the selected one,
// whereas showCurveRow leaves the tab bar alone. Values set here must not be written back to the
// chart, hence the guard around the whole block.
void frmVGraph2D_Gestaltung::showPointRow() {
    const int j = tabPunkteBar->currentIndex() + 1;
    if (j < 1 || j > frmVGraph2D::kPointSets) return;
    const bool was = showingRow_;
    showingRow_ = true;
    for (int k = 1; k <= frmVGraph2D::kPointSets; ++k) {
        const Tab& tab = tabPunkte[std::size_t(k - 1)];
        tabPunkteBar->setTabText(k - 1, tab.caption.isEmpty() ? designCaption("P.", k) : tab.caption);
        tabPunkteBar->setTabEnabled(k - 1, tab.visible);
    }
    txtLegPointsBox->setText(txtLegPoints[std::size_t(j)]);
    cmbPunktStilBox->setCurrentIndex(cmbPunktStil[std::size_t(j)]);
    Label56Box->setText(Label56[std::size_t(j)]);
    UpDown1_PointSize->setValue(captionNumber(Label56[std::size_t(j)]));
    setSwatch(cmdPunktFarbeBox, cmdPunktFarbe[std::size_t(j)]);
    lblNumPointsBox->setText(lblNumPoints[std::size_t(j)]);
    showingRow_ = was;
}

// Keeps the count for each set but touches the label only if that set is on show. A point deleted
// from set 3 while tab 1 is selected changes lblNumPoints[3], which appears once tab 3 is chosen.
void frmVGraph2D_Gestaltung::setNumPoints(int j, int count) {
    if (j < 1 || j > frmVGraph2D::kPointSets) return;
    lblNumPoints[std::size_t(j)] = QString::number(count);
    if (tabPunkteBar->currentIndex() == j - 1) lblNumPointsBox->setText(lblNumPoints[std::size_t(j)]);
}

void frmVGraph2D_Gestaltung::selectPointTab(int index) {
    if (index < 0 || index >= frmVGraph2D::kPointSets) return;
    tabPunkteCurrent = index;
    showPointRow(); // the tabs' availability first: a disabled tab cannot be selected
    const bool was = showingRow_;
    showingRow_ = true;
    tabPunkteBar->setCurrentIndex(index);
    showingRow_ = was;
    // Needed when the tab was already current, because setCurrentIndex then emits no signal and
    // nothing else would fill the row for it.
    showPointRow();
}

// Collects colours and the count first and selects the tab last, since the selection fills the row
// from those arrays. The tab used last is kept, unlike on the curve page.
void frmVGraph2D_Gestaltung::mnuPunktDesign_Click() {
    FormGST_Hide(true);
    plat::Chart2D& ch = chart();
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    // A set without points shows the current drawing colour instead of the one in its series
    // style.
    for (int j = 1; j <= frmVGraph2D::kPointSets; ++j)
        cmdPunktFarbe[std::size_t(j)] = ch.pointCount(kPointGroup, j) == 0 ? plat::colorOfRgb(ws_.AktFarbe)
                                                                           : ch.style(kPointGroup, j).symbolColor;
    ch.setRepaint(wasOn);
    FormGST_Show(3);
    // Only the count of the active point set is read anew; the other sets keep the count stored
    // for them earlier.
    const int j = ws_.AktPunktsatz;
    if (j >= 1 && j <= frmVGraph2D::kPointSets) setNumPoints(j, ch.pointCount(kPointGroup, j));
    setCancelButton(cmdPunkte_OK);
    owner_.Form_Activate();
    selectPointTab(tabPunkteCurrent);
}

// The array holds the user's own text, while the chart's legend gets it with the set number in
// front: "Probe" for set 3 becomes "P.3  Probe". showSeriesOfChart takes the prefix off again, so
// it must change in both places together.
void frmVGraph2D_Gestaltung::setTxtLegPoints(int j, const QString& text) {
    txtLegPoints[std::size_t(j)] = text;
    chart().setSeriesLabel(kPointGroup, j, QString("P.%1  %2").arg(j).arg(text));
    if (!showingRow_ && tabPunkteBar->currentIndex() == j - 1 && txtLegPointsBox->text() != text) showPointRow();
}

// Works like setCmbKStil, but changes only the symbol shape; size and colour of the set are kept.
void frmVGraph2D_Gestaltung::setCmbPunktStil(int j, int item) {
    item = std::clamp(item, 0, int(kPunktStilItems.size()) - 1);
    cmbPunktStil[std::size_t(j)] = item;
    plat::SeriesStyle st = chart().style(kPointGroup, j);
    st.shape = shapeOfItem(item);
    chart().setStyle(kPointGroup, j, st);
    if (!showingRow_ && tabPunkteBar->currentIndex() == j - 1) showPointRow();
}

// The set must be that of the selected tab, as the label in the row is written directly. The
// number goes through the caption, as with the line width.
void frmVGraph2D_Gestaltung::setPointSize(int j, int value) {
    Label56[std::size_t(j)] = QString::number(value);
    Label56Box->setText(Label56[std::size_t(j)]);
    plat::SeriesStyle st = chart().style(kPointGroup, j);
    st.symbolSize = captionNumber(Label56[std::size_t(j)]);
    chart().setStyle(kPointGroup, j, st);
}

void frmVGraph2D_Gestaltung::cmdPunktFarbe_Click(int j) {
    if (j < 1 || j > frmVGraph2D::kPointSets) return;
    // Starts from the swatch rather than the series style, because for an empty set the swatch
    // carries the current drawing colour.
    const std::optional<QColor> c = chooseColour(cmdPunktFarbe[std::size_t(j)]);
    if (!c) return;
    cmdPunktFarbe[std::size_t(j)] = *c;
    plat::SeriesStyle st = chart().style(kPointGroup, j);
    st.symbolColor = *c;
    chart().setStyle(kPointGroup, j, st);
    ws_.PunktFarbe[std::size_t(j)] = plat::rgbOfColor(*c);
    showPointRow();
}

void frmVGraph2D_Gestaltung::cmdDelPointSet_Click() {
    const int j = tabPunkteBar->currentIndex() + 1;
    // The set on show becomes the active one, so mnuPunktDesign_Click will refresh the count of
    // this set when the page is next opened.
    ws_.AktPunktsatz = int16_t(j);
    owner_.mnuSubDelPoints_Click(j);
}

// --- a loaded chart ----------------------------------------------------------------------------

// Slots beyond the series the chart holds keep what they had.
void frmVGraph2D_Gestaltung::showSeriesOfChart() {
    // Reads from chart to dialog only. The arrays are filled directly and not through the setters,
    // because those would write each value back into the chart just loaded.
    plat::Chart2D& ch = chart();
    const QColor akt = plat::colorOfRgb(ws_.AktFarbe);
    const int curves = std::min(frmVGraph2D::kCurves, ch.seriesCount(kCurveGroup));
    for (int n = 1; n <= curves; ++n) {
        const std::size_t i = std::size_t(n);
        const plat::SeriesStyle st = ch.style(kCurveGroup, n);
        txtLegend[i] = ch.seriesLabel(kCurveGroup, n);
        cmbKStil[i] = vel::KStilOfPattern(int(st.pattern));
        Label39[i] = QString::number(st.lineWidth);
        cmdKurvenFarbe[i] = ch.pointCount(kCurveGroup, n) > 0 ? st.lineColor : akt;
        // A chart may hold fewer labels than curves. Such a curve still gets its legend text,
        // style, width and colour from the chart, while its label text and visibility keep their
        // old values.
        if (n > ch.labelCount()) continue;
        const plat::ChartLabel l = ch.label(n);
        txtLabel[i] = l.text;
        chkEinzelLabelSichtbar[i] = l.shown;
    }
    const int sets = std::min(frmVGraph2D::kPointSets, ch.seriesCount(kPointGroup));
    for (int j = 1; j <= sets; ++j) {
        const std::size_t i = std::size_t(j);
        const plat::SeriesStyle st = ch.style(kPointGroup, j);
        const int count = ch.pointCount(kPointGroup, j);
        // Removes the "P.3  " part that setTxtLegPoints puts in front; otherwise the next edit
        // would add the prefix a second time.
        txtLegPoints[i] = QString::fromStdString(vel::PointLegendOwnText(ch.seriesLabel(kPointGroup, j).toStdString(), j));
        cmbPunktStil[i] = itemOfShape(st.shape);
        Label56[i] = QString::number(st.symbolSize);
        cmdPunktFarbe[i] = count > 0 ? st.symbolColor : akt;
        lblNumPoints[i] = QString::number(count);
    }
    // Both rows are refreshed last, when all arrays are filled. The curve row stays on its tab,
    // and selectPointTab also renews the availability of the point-set tabs.
    showCurveRow();
    selectPointTab(tabPunkteCurrent);
}
