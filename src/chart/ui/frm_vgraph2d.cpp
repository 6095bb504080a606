/*
 * Builds the chart window, loads one diagram from the shared workspace and draws curves and
 * measured points into numbered slots of the plot. A curve passes through one buffer,
 * ws.KurvenPunkte: a slot is taken, the calculation fills the buffer, times may become tube
 * lengths, and the points are copied into the slot's series. Workspace counters and free flags
 * (AnzKurven, AktKurve, KurvenZuZeichnen, KurveFrei) tie these steps together and must stay in
 * step with the chart. Loading has to come before drawing, because it sets up the axes, series and
 * labels that drawing addresses by number. Closing writes the window place back to the workspace
 * for the next chart.
 */
#include "chart/ui/frm_vgraph2d.h"

#include "chart/catalogue.h"
#include "chart/curve_calc.h"
#include "chartdesign/sheet_design.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/messages.h"
#include "platform/twips.h"
#include "platform/ui/asking_window.h"
#include "platform/ui/background_work.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "reactors/conti_calc.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "shared/workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>

#include <cmath>

namespace {

QColor colorOf(int32_t v) { return plat::colorOfRgb(v); }
// The way back from colorOf for a picked colour; the workspace value takes red, green and blue, so
// an alpha part is dropped.
int32_t valueOf(const QColor& c) { return vel::rgb(c.red(), c.green(), c.blue()); }

// A range value as the range boxes show it: " 1.5", "-.25".
// as every box writes a number: a digit before the point
QString rangeText(float v) { return QString::fromStdString(num::systemText(v, '.', 7)); }

// Whole pixels; a half goes to the even neighbour, the rule of the program's whole-number conversions.
long roundEven(double v) { return std::lrint(v); }

// Twips: the tool row ends at 0 + 300 = 300 and the chart starts at 312, which leaves a gap of 12
// twips between them.
constexpr int kToolRowTop = 0, kToolRowHeight = 300, kChartTop = 312;

// A style sheet replaces the earlier one as a whole, so the border has to be written again with
// each new colour.
void setButtonColor(QToolButton* b, const QColor& c) {
    b->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

} // namespace

// A chart window that is already registered is only brought to the front. It is not loaded again,
// so it keeps the diagram it was opened with until it is closed.
frmVGraph2D* ShowChartWindow(ChartContext& ctx) {
    auto* w = ctx.windows.formAs<frmVGraph2D>(frmVGraph2D::kName);
    if (!w) {
        w = new frmVGraph2D(ctx);
        QMdiSubWindow* sub = ctx.mdi ? ctx.mdi->addSubWindow(w) : nullptr;
        if (sub) {
            // Closing the sub-window deletes it, and w goes with it as its child; without an MDI
            // area w carries the attribute itself.
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMinimizeButtonHint);
            // w is the context object of the connection, so Qt drops the connection when w is
            // destroyed and the lambda cannot run with dead pointers.
            QObject::connect(ctx.mdi, &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow* active) {
                if (active == sub) w->Form_Activate();
            });
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Runs after the window has been put into its sub-window, because the load sets the
        // geometry of frame(), and before the window is shown.
        w->Form_Load();
    }
    // Asked of the window itself, since for a window found in the registry the sub-window made
    // above does not exist in this call.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->show();
        ctx.mdi->setActiveSubWindow(sub);
    } else {
        w->show();
    }
    return w;
}

// The wire methods come after buildControls and buildMenus, whose widgets and actions must exist
// by then. The design dialog is made last because it receives this window by reference. Both are
// registered by name, and closeEvent has to take both out again.
frmVGraph2D::frmVGraph2D(ChartContext& ctx) : ctx_(ctx), fileLoad_(std::make_unique<plat::BackgroundWork>()) {
    setObjectName(kName);
    setWindowTitle("Diagramm-Grafik");
    buildControls();
    buildMenus();
    wireOutput();
    wireDesignMenu();
    wireDeleting();
    wireMarkers();
    wireMouse();
    ctx_.windows.registerForm(kName, this);
    objGestaltung = std::make_unique<frmVGraph2D_Gestaltung>(*this, ctx_.ws, ctx_.msg);
    ctx_.windows.registerForm("frmVGraph2D_Gestaltung", objGestaltung.get());
}

// The design dialog goes with the chart window.
frmVGraph2D::~frmVGraph2D() = default;

// A positive width in the context wins over the real screen; then the primary screen counts, and
// 1024 stands in when there is none.
int frmVGraph2D::screenWidthPx() const {
    if (ctx_.screenWidthPx > 0) return ctx_.screenWidthPx;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}
int frmVGraph2D::screenHeightPx() const {
    if (ctx_.screenHeightPx > 0) return ctx_.screenHeightPx;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}
// A twip is 1/1440 inch, so at 96 dots per inch the tool row's 300 twips come to 20 pixels.
int frmVGraph2D::twipsX(double twips) const { return plat::twipsToPixelsX(twips, this); }
int frmVGraph2D::twipsY(double twips) const { return plat::twipsToPixelsY(twips, this); }

// The widget whose geometry counts as the window's place: the sub-window when there is one, else
// the window itself. Load and unload both go through it, so the saved place and the restored place
// refer to the same outer frame.
QWidget* frmVGraph2D::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmVGraph2D*>(this);
}

// Places the controls in twips first and then corrects them from left to right by the measured
// width of their captions. Each correction uses the final position of the control before it, so
// the order of these steps matters.
void frmVGraph2D::buildControls() {
    Chart2D1 = new plat::Chart2D(this);
    // The window is passed as parent, so Qt deletes the buttons with it.
    auto button = [this](const QString& text, bool visible) {
        auto* b = new QPushButton(text, this);
        b->setVisible(visible);
        return b;
    };
    // Hidden, but its clicked signal is connected below, so a click made by the program still
    // draws.
    cmdDraw = button("Zeichne Kurve", false);
    cmdMarkConti = button("cmdMarkConti  markiert t-aktuell (unsichtbar)", false);
    cmdExternPoints = button("cmdExternPoints", false);
    cmdManuKurve = button("cmdManuXY", false);
    connect(cmdExternPoints, &QPushButton::clicked, this, [this] { cmdExternPoints_Click(); });
    connect(cmdManuKurve, &QPushButton::clicked, this, [this] { cmdManuKurve_Click(); });
    cmdEscGraph = button("", false);
    cmdSingleCalc = button("SingleCalc", true);
    cmdSingleCalc->setToolTip("... berechnet Einzelpunkte der Kurven y=f(t) nach Zeit-Vorgabe  ");
    cmdZoom = button("Zoom", true);
    cmdZoom->setToolTip(" nach Klick Ausschnitt mit der Maus ziehen ");
    cmdZoomReset = button("Reset", true);
    Label49 = new QLabel(" Farb-Vorwahl", this);
    cmdFarbVorwahl = new QToolButton(this);
    cmdFarbVorwahl->setToolTip("...legt die Farbe der nächsten Zeichenaktion fest ");
    lblMausPosNr = new QLabel("#", this);
    lblMausPosCol = new QLabel(this);
    lblMausPosX = new QLabel("x =      ", this);
    lblMausPosY = new QLabel("y=", this);
    lblMausPosZ = new QLabel("Z=", this);
    StatusBar2 = new QStatusBar(this);
    StatusBar2->setSizeGripEnabled(false);
    // A child of the status bar that is not added through addWidget. The bar's layout therefore
    // leaves it alone, and Form_Resize sets its position.
    txtFarbeStatusbar2 = new QLineEdit(StatusBar2);
    txtFarbeStatusbar2->setReadOnly(true);
    txtFarbeStatusbar2->setFrame(false);
    txtFarbeStatusbar2->setToolTip(" \"Daten-Ampel\" grün - gelb - orange - rot ");
    txtFarbeStatusbar2->setFixedSize(16, 14);
    txtFarbeStatusbar2->hide();
    // Simple style shows one text line, panel style the two panels.
    StatusSimple = new QLabel(StatusBar2);
    StatusPanel1 = new QLabel(StatusBar2);
    StatusPanel2 = new QLabel(StatusBar2);
    // The simple text and the second panel have stretch 1 and take the free width. The two styles
    // share the bar, and setStatusSimple shows one and hides the other.
    StatusBar2->addWidget(StatusSimple, 1);
    StatusBar2->addWidget(StatusPanel1);
    StatusBar2->addWidget(StatusPanel2, 1);
    StatusPanel1->hide();
    StatusPanel2->hide();
    // Tool row: left and width in twips, all 300 twips high.
    auto place = [this](QWidget* w, int left, int width) {
        w->setGeometry(twipsX(left), twipsY(kToolRowTop), twipsX(width), twipsY(kToolRowHeight));
    };
    place(Label49, 480, 1092);
    place(cmdFarbVorwahl, 1560, 252);
    place(cmdZoom, 2040, 615);
    place(cmdZoomReset, 2640, 615);
    place(lblMausPosNr, 3380, 372);
    place(lblMausPosCol, 3390, 362);
    place(lblMausPosX, 3750, 1430);
    place(lblMausPosY, 5170, 1430);
    place(lblMausPosZ, 6580, 1500);
    place(cmdSingleCalc, 8160, 972);
    // The places were made for a narrower font: the caption of the colour
    // preselection grows to the left into the free space instead of being cut by
    // its swatch, and "Zoom" ends where "Reset" begins.
    const int swatch = cmdFarbVorwahl->x();
    // With the swatch at x = 104, the label at 32 and 73 wide and a caption that needs 90 pixels,
    // the width becomes max(min(73, 72), 90) = 90 and the left edge 104 - 90 = 14. The right edge
    // stays at the swatch as long as the caption fits between it and the window border.
    const int need = Label49->fontMetrics().horizontalAdvance(Label49->text()) + 2;
    const int labelWidth = std::max(std::min(Label49->width(), swatch - Label49->x()), need);
    Label49->setGeometry(std::max(0, swatch - labelWidth), Label49->y(), labelWidth, Label49->height());
    // "Zoom", "Reset" and "SingleCalc" have the size their style asks for their
    // captions (reaching a little into the chart's top margin); the read-out
    // labels follow them.
    for (QPushButton* b : {cmdZoom, cmdZoomReset, cmdSingleCalc})
        b->resize(std::max(b->width(), b->sizeHint().width()), std::max(b->height(), b->sizeHint().height()));
    cmdZoomReset->move(std::max(cmdZoomReset->x(), cmdZoom->x() + cmdZoom->width()), cmdZoomReset->y());
    const int readOut = std::max(lblMausPosNr->x(), cmdZoomReset->x() + cmdZoomReset->width() + 2);
    // Moved before the number label, because the shift is worked out from that label's old
    // position; the other order would make the shift zero.
    lblMausPosCol->move(lblMausPosCol->x() + readOut - lblMausPosNr->x(), lblMausPosCol->y());
    lblMausPosNr->move(readOut, lblMausPosNr->y());
    // The read-out labels grow to the longest text they show and follow each
    // other; "SingleCalc" moves along when they need its place.
    auto widen = [](QLabel* l, std::initializer_list<const char*> texts) {
        // A label only grows here, to its longest sample text plus 4 pixels. A longer text shown
        // in one of these labels later needs its sample in the lists below, or it is cut.
        int w = l->width();
        for (const char* t : texts) w = std::max(w, l->fontMetrics().horizontalAdvance(QString::fromUtf8(t)) + 4);
        l->resize(w, l->height());
    };
    widen(lblMausPosX, {" Klick rechts =>", " X = -1.234568E+07", " X = 9999.9990000"});
    widen(lblMausPosY, {"       Diagramm-", " Text editieren,", " Legende editieren,", " Y = -1.234568E+07"});
    widen(lblMausPosZ, {" Gestaltung", " verschieben"});
    lblMausPosX->move(lblMausPosNr->x() + lblMausPosNr->width(), lblMausPosX->y());
    lblMausPosY->move(lblMausPosX->x() + lblMausPosX->width(), lblMausPosY->y());
    lblMausPosZ->move(std::max(lblMausPosZ->x(), lblMausPosY->x() + lblMausPosY->width()), lblMausPosZ->y());
    cmdSingleCalc->move(std::max(cmdSingleCalc->x(), lblMausPosZ->x() + lblMausPosZ->width() + 4), cmdSingleCalc->y());
    connect(cmdDraw, &QPushButton::clicked, this, &frmVGraph2D::cmdDraw_Click);
    connect(cmdFarbVorwahl, &QToolButton::clicked, this, &frmVGraph2D::cmdFarbVorwahl_Click);
    connect(cmdSingleCalc, &QPushButton::clicked, this, &frmVGraph2D::cmdSingleCalc_Click);
}

// Slot items sit in their arrays at the number of their slot, with index 0 for "alle". Loading and
// drawing enable them by slot number, so the array index and the caption must stay together.
void frmVGraph2D::buildMenus() {
    mnuBild = new QMenu("  &Bild ...", this);
    for (const char* t : {"... zur Zwischenablage", "... als Bildfile speichern (BMP, PNG, SVG, PDF)", "... zum Drucker",
                          "... als *.OC2-File speichern", "... importieren (*.OC2)"})
        mnuBild->addAction(t);
    mnuCoord = new QAction("&Koordinatenbereich", this);
    connect(mnuCoord, &QAction::triggered, this, &frmVGraph2D::mnuCoord_Click);

    mnuEinfuegen = new QMenu("&Einfügen...", this);
    mnuHalbA = mnuEinfuegen->addAction("Halbwertszeit A");
    mnuHalbB = mnuEinfuegen->addAction("Halbwertszeit B");
    mnuInsLegend = mnuEinfuegen->addAction("Legende");
    connect(mnuInsLegend, &QAction::triggered, this, &frmVGraph2D::mnuAddLegend_Click);
    mnuInsLabels = mnuEinfuegen->addAction("alle Kurvenetiketts");
    mnuZusatztext = mnuEinfuegen->addAction("Zusatztext");
    mnuExpPunkte = mnuEinfuegen->addAction("Messpunkte aus dem Editor für exp. Daten");
    connect(mnuExpPunkte, &QAction::triggered, this, &frmVGraph2D::mnuAddPunkte_Click);
    mnuManuXY = mnuEinfuegen->addAction("Kurve / Punkt(e) aus dem XY-Editor");
    connect(mnuManuXY, &QAction::triggered, this, &frmVGraph2D::mnuManuXY_Click);

    mnuLoeschen = new QMenu("&Löschen...", this);
    mnuDelAll = mnuLoeschen->addAction("Alles");
    mnuDelMarks = mnuLoeschen->addAction("Markierungen (z. B. Halbwertszeiten)");
    mnuDelMarkLabels = mnuLoeschen->addAction("Markierungstexte");
    mnuDelMarkLabels->setVisible(false);
    mnuDelLegLines = mnuLoeschen->addAction("einzelne Legendenzeilen");
    mnuDelLegend = mnuLoeschen->addAction("gesamte Legende");
    mnuDelLabels = mnuLoeschen->addAction("alle Kurvenetiketts");
    mnuSubPunktsatz = mnuLoeschen->addMenu("Punktsatz");
    // One action under two names, so enabling either of them enables the same menu item; the curve
    // menu below does the same.
    mnuDelPointsAll = mnuSubDelPoints[0] = mnuSubPunktsatz->addAction("alle");
    for (int j = 1; j <= kPointSets; ++j) mnuSubDelPoints[j] = mnuSubPunktsatz->addAction(QString("Punktsatz %1").arg(j));
    mnuSubKurve = mnuLoeschen->addMenu("Kurve");
    mnuDelKurvAll = mnuSubDelKurv[0] = mnuSubKurve->addAction("alle");
    for (int i = 1; i <= kCurves; ++i) mnuSubDelKurv[i] = mnuSubKurve->addAction(QString("Kurve %1").arg(i));

    // The design dialog's pages; their items arrive with the dialog.
    mnuGestalten = new QMenu("&Gestalten...", this);
    mnuAufloesung = new QAction("&Kurven-Auflösung", this);
    mnuAufloesung->setVisible(false);
    mnuHaupt = new QAction("&Hauptmenü", this);
    connect(mnuHaupt, &QAction::triggered, this, &frmVGraph2D::mnuHaupt_Click);
}

// The list order is the order of the entries for the menu bar. The resolution action is in the
// list although buildMenus hides it.
QList<QAction*> frmVGraph2D::menuBarActions() const {
    return {mnuBild->menuAction(), mnuCoord, mnuEinfuegen->menuAction(), mnuLoeschen->menuAction(),
            mnuGestalten->menuAction(), mnuAufloesung, mnuHaupt};
}

// --- load ----------------------------------------------------------------------

void frmVGraph2D::Form_Load() {
    // Everything is brought to a fresh state before anything is drawn: counters, series, labels,
    // axes, legend and the design dialog's copies of them. Then come the curves or points, and
    // last the colours.
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    const vel::BusyScope busy(ctx_.hourglass);

    wideScreen = screenWidthPx() >= 800;
    ws.AnzKurven = 0;
    ws.AktKurve = 0;
    // Copies of what this chart was loaded with; the workspace fields are shared and can change
    // while the window stays open.
    loadedKind_ = ws.DiagrammTyp;
    loadedXTitle_ = ws.Graf.xTitel;
    loadedYTitle_ = ws.Graf.yTitel;
    // The curve buffer may still hold the last curve of another chart (or be
    // cut to a short residence-time curve): the kinds drawn from it start
    // empty, and the kinds computed into it find room for every point.
    vel::redim(ws.KurvenPunkte, 2000);
    // Switched on again as soon as measured points are placed, by the load below or by
    // addMeasuredPoints.
    mnuSubPunktsatz->setEnabled(false);
    KurvenAufloesung = 300;

    // Place: set B for the tracer, residence-time and blood-alcohol charts; a fit
    // under way takes half the screen at the A corner.
    const bool b = ws.Graf.PosB != 0;
    QRect place(twipsX(b ? ws.GraphLeftB : ws.GraphLeftA), twipsY(b ? ws.GraphTopB : ws.GraphTopA),
                twipsX(b ? ws.GraphWidthB : ws.GraphWidthA), twipsY(b ? ws.GraphHeightB : ws.GraphHeightA));
    // Overrides both stored places. On a screen of 1920 x 1080 the window becomes 960 x 702
    // pixels, at the corner of set A even when PosB is set.
    if (ws.AuswModus != 0)
        place = QRect(twipsX(ws.GraphLeftA), twipsY(ws.GraphTopA), int(roundEven(0.5 * screenWidthPx())),
                      int(roundEven(0.65 * screenHeightPx())));
    frame()->setGeometry(place);
    // Called by hand because Qt holds back the resize event of a hidden widget until it is shown,
    // and the places of header, legend and footer below are computed from the chart area that
    // Form_Resize sets.
    Form_Resize();

    ch.setRepaint(false);
    const QRect area = ch.chartArea();

    plat::ChartText header;
    header.text = QString::fromStdString(ws.Graf.Titel);
    header.font = QFont("Arial", wideScreen ? 11 : 10);
    header.textColor = Qt::black;
    QSize hs = ch.textSize(header);
    // Centres the title: an area 600 wide and a title 200 wide give x = 200. A title wider than
    // the area would give a negative place and is kept at 1.
    header.location = QPoint(std::max<long>(1, roundEven((area.width() - hs.width()) / 2.0)), 5);
    ch.setHeader(header);

    // Curve group: 24 curve slots, range series 25, markers 26..39.
    ch.setSeriesCount(kCurveGroup, 0);
    addCurveGroupSeries();
    ch.removeAllSeriesLabels(kCurveGroup);
    const QColor akt = colorOf(ws.AktFarbe);
    for (int i = 1; i <= kCurves; ++i) {
        mnuSubDelKurv[i]->setVisible(true);
        mnuSubDelKurv[i]->setEnabled(false);
        // One empty entry for each slot, so that slot i can later be addressed as series label i.
        ch.addSeriesLabel(kCurveGroup, "");
        objGestaltung->resetCurve(i, akt);
        ws.KurveFrei[i] = vel::kTrue;
    }
    mnuSubKurve->setEnabled(false);
    mnuDelKurvAll->setVisible(true);
    mnuDelKurvAll->setEnabled(false);

    // Point-set group: 12 sets, symbols only, each its own shape.
    ch.setSeriesCount(kPointGroup, 0);
    addPointSetSeries();
    ch.removeAllSeriesLabels(kPointGroup);
    for (int j = 1; j <= kPointSets; ++j) {
        ws.PunktsatzFrei[j] = vel::kTrue;
        mnuSubDelPoints[j]->setVisible(true);
        mnuSubDelPoints[j]->setEnabled(false);
        ch.addSeriesLabel(kPointGroup, "");
        objGestaltung->resetPointSet(j, akt);
    }

    // Axes.
    ch.setAxisShown(plat::ChartAxis::Y2, false);
    ch.setAxisShown(plat::ChartAxis::X, true);
    ch.setAxisShown(plat::ChartAxis::Y, true);
    ch.setChartAreaFramed(false);
    ch.setPlotMargins(QMargins(-1, 30, -1, -1));
    objGestaltung->resetMarginBars(ch.currentPlotMargins());
    ws.GitterStil = 4;
    for (auto a : {plat::ChartAxis::X, plat::ChartAxis::Y}) {
        ch.setNumberPlacement(a, 2);
        ch.setOrigin(a, plat::Origin::AtMinimum);
    }
    ch.setAxisTitleVertical(plat::ChartAxis::Y, true);
    ch.setAxisTitle(plat::ChartAxis::X, QString::fromStdString(ws.Graf.xTitel));
    ch.setAxisTitle(plat::ChartAxis::Y, QString::fromStdString(ws.Graf.yTitel));
    const QFont axisFont("Arial", wideScreen ? 11 : 10);
    ch.setAxisTitleFont(plat::ChartAxis::X, axisFont);
    // Takes over just the font family and leaves the Y title at the size it has, unlike the X
    // title, which gets the size chosen for the screen.
    ch.setAxisTitleFont(plat::ChartAxis::Y, QFont("Arial", ch.axisTitleFont(plat::ChartAxis::Y).pointSize()));
    ch.setAxisNumberFont(plat::ChartAxis::X, axisFont);
    ch.setAxisNumberFont(plat::ChartAxis::Y, axisFont);

    // Curve labels 1..24, label 25 unused, marker labels 26..39.
    addSlotLabels();

    // Legend.
    plat::LegendStyle leg;
    leg.shown = true;
    ws.LegendeSichtbar = 1;
    leg.font = QFont("Arial", 8);
    // Holds until the next Form_Resize with a usable size, which puts the legend at the area width
    // minus 90 instead.
    leg.location = QPoint(int(area.width()) - 200, int(roundEven(area.height() / 4.0)));
    leg.vertical = true;
    leg.framed = true;
    leg.background = Qt::white;
    leg.textColor = colorOf(ws.LegendeTextFarbe);
    ch.setLegend(leg);
    objGestaltung->resetLegend(leg);

    plat::ChartText footer = ch.footer();
    footer.font = QFont("Arial", wideScreen ? 11 : 10);
    footer.textColor = Qt::black;
    footer.location = QPoint(5, area.height() - 30);
    ch.setFooter(footer);
    ch.setRepaint(true);

    // Menus.
    for (QAction* a : {mnuDelLabels, mnuDelMarks, mnuDelLegend, mnuDelLegLines}) a->setEnabled(false);
    const int kind = ws.DiagrammTyp;
    const vel::HalfLifeMenus halfLife = vel::HalfLifeMenusOf(kind, ws);
    mnuHalbA->setEnabled(halfLife.a);
    mnuHalbB->setEnabled(halfLife.b);

    // The design dialog's defaults act on the chart through their handlers.
    ch.setRepaint(false);
    setButtonColor(cmdFarbVorwahl, akt);
    objGestaltung->resetDesign();

    ch.setAxisColor(colorOf(ws.FarbeAchsen));
    // Read back from the chart instead of reusing the local header from above, so that whatever
    // the design defaults have just changed in it is kept.
    plat::ChartText h = ch.header();
    h.textColor = colorOf(ws.FarbeKopfText);
    h.background = colorOf(ws.FarbeKopf);
    ch.setHeader(h);

    const bool enzyme = ws.ModelNr == 10;
    mnuHalbA->setText(enzyme ? "Halbwertszeit E" : "Halbwertszeit A");
    mnuHalbB->setText(enzyme ? "Halbwertszeit S" : "Halbwertszeit B");

    // Has to come before the drawing below, because the curves are shown against this range and
    // the label position is searched with the same xmax.
    ApplyAxisRange();
    objGestaltung->resetRange(ws.Graf.xmin, ws.Graf.xmax, ws.Graf.ymin, ws.Graf.ymax);

    vel::SetCurveMask(kind, ws);
    // Measured points only onto an axis of their own time; the axis stays what
    // this load made it when another window changes the reactor flags later.
    pointsOnAxis_ = vel::OffersMeasuredPoints(kind, ws);
    mnuExpPunkte->setEnabled(ws.AnzMesspunkte != 0 && pointsOnAxis_);

    // Drawing: the point-only kinds place measured points, the others draw
    // curves and, when asked, the measured points with them.
    FitWert1 = FitWert2 = 0;
    Bestimmtheitsmass = 0;
    const char* const kOutside = "Alle experimentellen Punkte befinden sich außerhalb des Koordinatenbereichs des Diagramms";
    // A transform that fails ends in a message here and leaves just this lambda, so the rest of
    // the load, with the colours and the chartOpened signal, still runs.
    auto placePoints = [&](const std::string& advice) {
        mnuSubPunktsatz->setEnabled(true);
        int16_t inside = 0;
        try {
            zeigeExperPunkte(inside);
        } catch (const std::exception& e) {
            ctx_.msg.msgBox("Fehler aufgetreten: " + std::string(e.what()), plat::Critical | plat::OkOnly,
                            " Ausführung nicht möglich ");
            return;
        }
        // Model 500 gets no warning when its points lie outside the range.
        if (!inside && ws.ModelNr != 500) ctx_.msg.msgBox(kOutside + advice, plat::Exclamation | plat::OkOnly, "Warnung");
    };
    // These four kinds consist of measured points alone. The others draw first, and for the
    // positive ones points follow only if there are some, they are wanted and the axis is a
    // measuring-time axis.
    if (kind == -15 || kind == -9 || kind == -2 || kind == -1) {
        placePoints(".\r\nVergrößern Sie den Koordinatenbereich.");
    } else {
        cmdDraw_Click();
        if (kind > 0 && ws.AnzMesspunkte > 0 && ws.MitExpPunkten && vel::IsMeasuringTimeAxis(kind, ws))
            placePoints("\r\nPrüfen Sie, ob die geladenen exper. Punkte zu diesem\r\n"
                        "Diagramm passen bzw. vergrößern Sie den Koordinatenbereich.");
    }

    // Colour scheme.
    if (ws.StandardFarben) {
        const vel::SheetScheme& s = vel::StandardColoursAtLoad();
        ch.setPlotBackground(colorOf(*s.plotBack));
        vel::ApplySchemeVariables(s, ws);
        h = ch.header();
        h.background = colorOf(*s.headerBack);
        ch.setHeader(h);
        plat::LegendStyle l = ch.legend();
        l.background = colorOf(*s.legendBack);
        l.textColor = colorOf(*s.legendText);
        ch.setLegend(l);
        // The grid has its stored colour from the first chart on, as every
        // redrawn chart has it (not the plot library's light grey).
        ch.setGridColor(plat::ChartAxis::X, colorOf(ws.FarbeGitter));
        ch.setGridColor(plat::ChartAxis::Y, colorOf(ws.FarbeGitter));
        for (std::size_t i = 0; i < s.swatch.size(); ++i) objGestaltung->setColorButton(int(i), colorOf(*s.swatch[i]));
        // The standard scheme is used once: with the flag cleared, the next chart takes the other
        // branch and with it the colours stored in the workspace.
        ws.StandardFarben = 0;
    } else {
        // Swatch 2 belongs to the chart area background, 1 to the chart background and 0 to the
        // plot background; the assignments to the chart below follow the same pairing.
        objGestaltung->setColorButton(2, colorOf(ws.FarbeAussenrand));
        objGestaltung->setColorButton(1, colorOf(ws.FarbeInnenrand));
        objGestaltung->setColorButton(0, colorOf(ws.FarbeZeichenflaeche));
        ch.setPlotBackground(colorOf(ws.FarbeZeichenflaeche));
        ch.setChartBackground(colorOf(ws.FarbeInnenrand));
        plat::ChartText f = ch.footer();
        // The footer is coloured from other elements here: its text takes the grid colour and its
        // ground the inner margin colour.
        f.textColor = colorOf(ws.FarbeGitter);
        f.background = colorOf(ws.FarbeInnenrand);
        ch.setFooter(f);
        ch.setAxisColor(colorOf(ws.FarbeAchsen));
        ch.setChartAreaBackground(colorOf(ws.FarbeAussenrand));
        h = ch.header();
        h.background = colorOf(ws.FarbeKopf);
        h.textColor = colorOf(ws.FarbeKopfText);
        ch.setHeader(h);
        ch.setGridColor(plat::ChartAxis::X, colorOf(ws.FarbeGitter));
        ch.setGridColor(plat::ChartAxis::Y, colorOf(ws.FarbeGitter));
        plat::LegendStyle l = ch.legend();
        l.background = colorOf(ws.LegendeFarbe);
        l.textColor = colorOf(ws.LegendeTextFarbe);
        ch.setLegend(l);
    }
    ch.setRepaint(true);

    // Sized again because a calculation during the load may have left the buffer at another
    // length.
    vel::redim(ws.KurvenPunkte, 2000);
    // Set before the signal goes out, so that a receiver of chartOpened finds the window marked as
    // loaded.
    loaded_ = true;
    emit ctx_.events.chartOpened();
}

// --- the slots as a fresh chart has them ----------------------------------------------

// Series 1..24 are the curve slots, 25 the range series and 26..39 the
// markers; 16 to 39 start hidden. Only the series missing are added.
void frmVGraph2D::addCurveGroupSeries() {
    plat::Chart2D& ch = *Chart2D1;
    // Taken before the count is raised. In an empty group this gives 1 and all 39 series are set
    // up; with 39 present it gives 40 and nothing is touched, so existing curves keep their look.
    const int first = ch.seriesCount(kCurveGroup) + 1;
    if (first > kCurveGroupSeries) return;
    ch.setSeriesCount(kCurveGroup, kCurveGroupSeries);
    const QColor akt = colorOf(ctx_.ws.AktFarbe);
    for (int i = first; i <= kCurveGroupSeries; ++i) {
        plat::SeriesStyle st = ch.style(kCurveGroup, i);
        if (i <= kCurves) {
            // Curve slots start from a blank style, while the range series and the markers keep
            // the style the chart gives them apart from the symbol size of the range series.
            st = plat::SeriesStyle{};
            st.lineColor = st.symbolColor = akt;
            st.symbolSize = 1;
            st.shape = plat::SymbolShape::None;
            st.pattern = plat::LinePattern::Solid;
        } else if (i == kRangeSeries) {
            st.symbolSize = 1;
        }
        ch.setStyle(kCurveGroup, i, st);
        // A hidden curve slot becomes visible when CurveBufferToSeries fills it.
        if (i > 15) ch.setDisplay(kCurveGroup, i, plat::SeriesDisplay::Hidden);
    }
}

// Symbols only, in the colour preselection.
void frmVGraph2D::addPointSetSeries() {
    plat::Chart2D& ch = *Chart2D1;
    // The same rule as for the curve group: only sets beyond the present count are styled, so sets
    // that already hold points are not reset.
    const int first = ch.seriesCount(kPointGroup) + 1;
    if (first > kPointSets) return;
    ch.setSeriesCount(kPointGroup, kPointSets);
    for (int j = first; j <= kPointSets; ++j) {
        plat::SeriesStyle st = ch.style(kPointGroup, j);
        st.pattern = plat::LinePattern::None;
        st.symbolSize = 7;
        st.symbolColor = colorOf(ctx_.ws.AktFarbe);
        ch.setStyle(kPointGroup, j, st);
        // The style list counts from 0 and the sets from 1, so set 1 gets entry 0 and each set
        // starts with a symbol entry of its own.
        objGestaltung->setCmbPunktStil(j, j - 1);
    }
}

// Curve labels 1..24 on their curves, label 25 unused, marker labels 26..39.
void frmVGraph2D::addSlotLabels() {
    plat::Chart2D& ch = *Chart2D1;
    // Continues after the labels that exist. Other code reaches a label by its slot number, so
    // they must be added in this order without gaps; label 25 is there just to keep the marker
    // labels at the numbers of their series.
    for (int i = ch.labelCount() + 1; i <= kSlotLabels; ++i) {
        const int n = ch.addLabel();
        plat::ChartLabel l = ch.label(n);
        if (i <= kCurves) {
            l.attach = plat::ChartLabel::Attach::DataIndex;
            // Point 1 is a starting value; cmdDraw_Click moves the label along the curve once it
            // knows the points.
            l.group = kCurveGroup, l.series = i, l.point = 1;
            l.text = QString::number(i);
            l.offset = 10;
            l.textColor = Qt::black;
            l.background = Qt::white;
            l.connected = true;
            l.font = QFont("Arial", wideScreen ? 10 : 9);
            l.framed = false;
            l.shown = false;
        } else if (i > kRangeSeries) {
            l.offset = 3;
            l.textColor = QColor(255, 0, 0);
            l.connected = true;
            l.font = QFont("Arial", wideScreen ? 11 : 9);
            l.font.setBold(true);
            l.font.setItalic(true);
            l.framed = false;
            l.shown = false;
        }
        ch.setLabel(n, l);
    }
}

void frmVGraph2D::ApplyAxisRange() {
    const vel::GrafDaten& g = ctx_.ws.Graf;
    plat::Chart2D& ch = *Chart2D1;
    // The repaint state is saved and put back rather than switched on, so a caller that has turned
    // redrawing off does not get a redraw in between.
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.setAxisRange(plat::ChartAxis::X, g.xmin, g.xmax);
    ch.setAxisRange(plat::ChartAxis::Y, g.ymin, g.ymax);
    ch.setBatch(kCurveGroup, true);
    // The range series must exist before it gets its data, and its number lies beyond the curve
    // slots, so the group is brought to its full count first.
    ch.setSeriesCount(kCurveGroup, kCurveGroupSeries);
    // The hidden range series spans the coordinate range.
    ch.setData(kCurveGroup, kRangeSeries, {g.xmin, g.xmax}, {g.ymin, g.ymax});
    ch.setDisplay(kCurveGroup, kRangeSeries, plat::SeriesDisplay::Hidden);
    ch.setBatch(kCurveGroup, false);
    ch.setRepaint(wasOn);
}

// --- drawing pipeline ---------------------------------------------------------------

namespace {

/** What the curve calculation writes into the chart window. */
class WindowCurveChart : public vel::CurveChart {
public:
    // Holds the window by reference and must not outlive it; cmdDraw_Click keeps one on its stack
    // for the length of one press.
    WindowCurveChart(frmVGraph2D& w, std::function<void(const QString&)> status, std::function<void()> points)
        : w_(w), status_(std::move(status)), points_(std::move(points)) {}
    void setCurveLabel(int slot, const std::string& text) override {
        w_.objGestaltung->setTxtLabel(slot, QString::fromStdString(text));
    }
    void setStatusText(const std::string& text) override { status_(QString::fromStdString(text)); }
    void addMeasuredPoints() override { points_(); }

private:
    frmVGraph2D& w_;
    std::function<void(const QString&)> status_;
    std::function<void()> points_;
};

// Uses the same separator as the environment handed to CalcCurve, so parameter texts and fit
// results show numbers alike.
std::string generalText(float v) { return vel::generalNumber(v, plat::systemDecimalSeparator()); }

} // namespace

void frmVGraph2D::setStatusSimple(bool simple) {
    statusSimple_ = simple;
    StatusSimple->setVisible(simple);
    StatusPanel1->setVisible(!simple);
    StatusPanel2->setVisible(!simple);
}

void frmVGraph2D::setStatusText(const QString& text) {
    statusText_ = text;
    StatusSimple->setText(text);
}

QString frmVGraph2D::statusText() const { return statusText_; }
// Panel 1 for 1; any other number gives panel 2.
QString frmVGraph2D::statusPanel(int i) const { return i == 1 ? StatusPanel1->text() : StatusPanel2->text(); }

// Draws curves until ws.KurvenZuZeichnen is 0. Each turn of the loop takes a slot, calculates if
// the kind needs it, settles the count and copies the buffer into the slot. Every path through a
// turn must lower the count or leave the loop, or the loop would not end.
void frmVGraph2D::cmdDraw_Click() {
    vel::Workspace& ws = ctx_.ws;
    if (ws.KurvenZuZeichnen == 0) return;
    plat::Chart2D& ch = *Chart2D1;
    // A chart that a command draws comes to the front, with it the messages about its curves.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        sub->show();
        sub->mdiArea()->setActiveSubWindow(sub);
    }

    objGestaltung->DeleteAllDesignFrames();
    mnuSubKurve->setEnabled(true);
    mnuDelKurvAll->setEnabled(true);
    KurvenFehler = 0;
    bool firstCurve = true;
    // curves added to a chart that holds some keep its range, which is in lengths already
    const bool freshChart = ws.AnzKurven == 0;
    // Handed through all curves of one press: a single curve that reaches into the window clears
    // it, and the warning at the end appears only if none did.
    int16_t outsideFlag = vel::kTrue;

    // Status bar: panels with a parameter text beyond the simulation models.
    std::string P;
    if (ws.ModelNr > 20) {
        setStatusSimple(false);
        txtFarbeStatusbar2->show();
        if (ws.ModelNr == 500) {
            // For a man with r 0.7, mass 80, unit 0 and RD 10 the text reads "Parameter: Mann,
            // r/(L/kg)=0.7, m/kg=80, [BAK]=g/kg, RD/%=10", with the system's decimal separator.
            // The elimination rate is added only when BAKOhneAbbau is 0.
            P = std::string(ws.BAKMann == 0 ? "Parameter: Frau,  r/(L/kg)=" : "Parameter: Mann,  r/(L/kg)=") +
                generalText(ws.BAKr) + ", " + "m/kg=" + generalText(ws.BAKKoerpermasse) +
                (ws.BAKEinheit == 0 ? ", [BAK]=g/kg" : ", [BAK]=g/L") + ", RD/%=" + generalText(ws.BAKRD);
            if (ws.BAKOhneAbbau == 0) P += ", beta60/(g/(L h))= " + generalText(ws.BAKbeta60) + " ";
        } else {
            // Blanks instead of an empty text, because an empty P marks the simple status style
            // when the panels are filled at the end.
            P = "  ";
        }
    } else {
        setStatusSimple(true);
        txtFarbeStatusbar2->hide();
    }

    const vel::BusyScope busy(ctx_.hourglass);
    const vel::CurveCalcEnv env{KurvenAufloesung, plat::systemDecimalSeparator()};
    // Gives the calculation its way back into the window. Both lambdas capture this and are called
    // while CalcCurve runs, so status texts and measured points can appear before the curve itself
    // is drawn.
    WindowCurveChart calcChart(
        *this, [this](const QString& t) { setStatusText(t); }, [this] { addMeasuredPoints(true); });
    long m = 0;  // label point, kept across the curves of this press
    bool stopped = false;
    bool refused = false;  // the data give no curve: said as a refusal, not as a fault

    while (ws.KurvenZuZeichnen != 0) {
        int16_t full = 0;
        AllocateCurveSlot(ws.AktKurve, full);
        // AllocateCurveSlot has already told the user; marking the press as stopped also
        // suppresses the outside warning below.
        if (full) {
            stopped = true;
            break;
        }
        const int kind = ws.DiagrammTyp;
        const int slot = ws.AktKurve;
        // Remembered to tell afterwards whether the calculation has changed the count itself.
        const int16_t toDraw = ws.KurvenZuZeichnen;
        // Kinds 0, -1, -2 and -9 skip the calculation and take the points that the buffer already
        // holds.
        if (kind > 0 || (kind < -2 && kind != -9)) {
            vel::CurveCalcOut out;
            out.outside = outsideFlag;
            vel::CalcCurve(ws, calcChart, env, kind, slot, ws.KurvenPunkte, out);
            outsideFlag = out.outside;
            KurvenFehler = out.error;
            KurvenMeldung = out.message;
            refused = out.refused;
            // the points a straight line leaves out, one a line, where the status line is too short for them
            QStringList leftOut;
            for (const std::string& note : out.leftOut) leftOut << QString::fromStdString(note);
            StatusSimple->setToolTip(leftOut.join('\n'));
            // After a failure the last good fit values stay in place, because out then holds no
            // result to show.
            if (vel::isStraightLineKind(kind) && !out.error) {
                FitWert1 = out.fit1;
                FitWert2 = out.fit2;
                Bestimmtheitsmass = out.rSquared;
            }
        }
        // Element 0 is no point: its x carries the number of points as a float, and the points are
        // elements 1 to n.
        const int n = ws.KurvenPunkte.empty() ? 0 : int(std::lrint(ws.KurvenPunkte[0].x));
        // The non-isothermal fits draw one curve per press, which the curve
        // calculation ends by clearing the count; a kind that does not clear
        // it (or gives no curve) is counted down here, so no press can take
        // and give back the same slot forever.
        if (ws.AuswModus >= 6 && ws.KurvenZuZeichnen == toDraw && ws.KurvenZuZeichnen > 0) --ws.KurvenZuZeichnen;
        if (n == 0) {
            // An empty curve gives its slot back and draws nothing.
            ws.KurveFrei[slot] = vel::kTrue;
            --ws.AnzKurven;
            if (ws.AuswModus < 6) --ws.KurvenZuZeichnen;
            // If slot 3 turns out empty, it is free again, the curve count goes back by one and
            // the current curve becomes 2; for slot 1 it becomes 0.
            ws.AktKurve = static_cast<int16_t>(std::max(0, slot - 1));
            // Without an error the next curve is tried. With one, the code goes on to the failure
            // message below, which ends the press.
            if (KurvenFehler == 0) continue;
        }
        objGestaltung->setTxtLegend(slot, QString("K.%1  ").arg(slot));
        StatusPanel1->setText(QString("   K.%1  ").arg(slot));
        // An empty curve has been counted down above already, hence the test for n; from mode 6 on
        // the count was settled before.
        if (ws.AuswModus < 6 && n != 0) --ws.KurvenZuZeichnen;

        // Times become lengths on the tube's own diagram only: the flag stays
        // set while other windows (residence time, evaluations) draw theirs.
        if (vel::IsTubeLengthAxis(kind, ws) && n > 0) {
            // Converts in the shared buffer itself, so it must happen once per curve. The second
            // limit guards against a count that is larger than the buffer.
            for (int i = 1; i <= n && i < int(ws.KurvenPunkte.size()); ++i)
                ws.KurvenPunkte[std::size_t(i)].x = float(vel::TubeLength(ws, ws.KurvenPunkte[std::size_t(i)].x));
            // xmax is a time only until the first curve of an empty chart has been drawn.
            // Converting it again with the second curve would treat a length as a time. The stored
            // range, the dialog's box and the axis are updated together so that they agree.
            if (firstCurve && freshChart) {
                ws.Graf.xmax = float(vel::TubeLength(ws, ws.Graf.xmax));
                vel::StoreAxisRange(ws.DiagrammTyp, ws.Bereiche, ws.Graf, ws);
                objGestaltung->coord[2] = rangeText(ws.Graf.xmax);
                ApplyAxisRange();
            }
        }

        // A refusal comes from the data and is shown with its own text, while anything else is
        // reported as a critical fault. Both end the press, and the remaining curves are not
        // tried.
        if (KurvenFehler == -1) {
            if (refused) ctx_.msg.msgBox(KurvenMeldung, plat::Critical | plat::OkOnly, " Ausführung nicht möglich ");
            else
                ctx_.msg.msgBox("Es ist ein kritischer Fehler aufgetreten:" + ws.CrLf + KurvenMeldung,
                                plat::Critical | plat::OkOnly, "ABBRUCH");
            stopped = true;
            break;
        }

        // Into the slot.
        plat::SeriesStyle st = ch.style(kCurveGroup, slot);
        st.lineColor = colorOf(ws.AktFarbe);
        ch.setStyle(kCurveGroup, slot, st);
        // Searches from the end for the last point left of the axis maximum, so that the label
        // does not land beyond the border. If no point qualifies, m keeps the value of the curve
        // before.
        for (int i = n; i >= 1; --i)
            if (i < int(ws.KurvenPunkte.size()) && ws.KurvenPunkte[std::size_t(i)].x < ws.Graf.xmax) {
                m = i;
                break;
            }
        // Labels of successive curves are staggered towards the start; the
        // point stays on this curve.
        long at = roundEven(double(m) / 1.2 - 0.18 * double(m) * slot);
        // With m = 300 the formula gives 250 - 54 = 196 for slot 1, 142 for slot 2 and 34 for slot
        // 4. Slot 5 would give -20 and is held at point 1; the upper limit is the number of points
        // of this curve.
        at = std::clamp<long>(at, 1, std::max(1, n));
        plat::ChartLabel lab = ch.label(slot);
        lab.point = int(at);
        ch.setLabel(slot, lab);
        // The label text is appended to the series label the slot already has; for kind 500 it is
        // left out.
        if (ws.DiagrammTyp != 500)
            ch.setSeriesLabel(kCurveGroup, slot, ch.seriesLabel(kCurveGroup, slot) + lab.text);
        CurveBufferToSeries(slot, ws.KurvenPunkte);
        if (ch.label(slot).shown) mnuDelLabels->setEnabled(true);
        ws.KurvenFarbe[std::size_t(slot)] = ws.AktFarbe;
        mnuSubDelKurv[std::size_t(slot)]->setEnabled(true);
        firstCurve = false;
    }

    saidOutside_ = false;
    // The outside warning and the final status texts belong to a press that ran to its end; after
    // a full chart or a failure the user has already had a message.
    if (!stopped && ws.KurvenZuZeichnen == 0) {
        saidOutside_ = outsideFlag != 0;
        if (outsideFlag)
            ctx_.msg.msgBox("Kurve außerhalb des aktuellen Koordinatenfensters" + ws.CrLf + ws.CrLf +
                                "Vergrößern Sie den Koordinatenbereich.",
                            plat::Exclamation | plat::OkOnly, "WARNUNG");
        txtFarbeStatusbar2->clear();
        if (P.empty()) {
            StatusPanel1->setText(QString("   K.%1 ").arg(ws.AktKurve));
        } else {
            StatusPanel1->setText(QString("   K.%1").arg(ws.AktKurve));
            StatusPanel2->setText(QString::fromStdString(P + " "));
        }
        // AktKurve can be 0 here, when the first curve of an empty chart gave no points; the clamp
        // keeps the index within the arrays, and element 0 then takes the texts.
        const std::size_t k = std::size_t(std::clamp<int>(ws.AktKurve, 0, kCurves));
        // Of several curves drawn in one press, only the last gets its panel texts stored; the
        // colour has been recorded for each of them in the loop.
        ws.KurvenText1[k] = StatusPanel1->text().toStdString();
        ws.KurvenText2[k] = StatusPanel2->text().toStdString();
        ws.KurvenFarbe[k] = ws.AktFarbe;
    }
}

void frmVGraph2D::AllocateCurveSlot(int16_t& index, int16_t& full) {
    // Finds the lowest free slot. With slots 1, 2 and 4 taken the count goes to 4 and slot 3 is
    // handed out. This relies on AnzKurven matching the number of flags that are not free, so
    // whoever frees a slot must also lower the count.
    vel::Workspace& ws = ctx_.ws;
    full = 0;
    // An empty chart frees all flags first, so setting AnzKurven to 0 is enough to release every
    // slot.
    if (ws.AnzKurven == 0)
        for (int i = 1; i <= kCurves; ++i) ws.KurveFrei[std::size_t(i)] = vel::kTrue;
    ++ws.AnzKurven;
    if (ws.AnzKurven < kCurves + 1) {
        for (int i = 1; i <= kCurves; ++i)
            if (ws.KurveFrei[std::size_t(i)]) {
                index = static_cast<int16_t>(i);
                break;
            }
        ws.AktKurve = index;
        ws.KurveFrei[std::size_t(index)] = vel::kFalse;
        mnuSubKurve->setEnabled(true);
        mnuDelKurvAll->setEnabled(true);
        while (Chart2D1->seriesLabelCount(kCurveGroup) < index) Chart2D1->addSeriesLabel(kCurveGroup, "");
    } else {
        // Takes back the increment above; index stays as it was, so the caller has to look at full
        // before using it.
        ws.AnzKurven = kCurves;
        full = vel::kTrue;
        ctx_.msg.msgBox("Maximal " + std::to_string(kCurves) + " Kurven möglich" + ws.CrLf + "Löschen Sie vorhandene Kurven",
                        plat::Exclamation | plat::OkOnly, "WARNUNG");
    }
}

// Shows a filled buffer in one series and takes the colour preselection for its line. The whole
// change runs as one batch with redrawing off, and the earlier repaint state is put back at the
// end.
void frmVGraph2D::CurveBufferToSeries(int series, const std::vector<vel::PunktXY>& buffer) {
    plat::Chart2D& ch = *Chart2D1;
    const int n = buffer.empty() ? 0 : int(std::lrint(buffer[0].x));
    ch.setFocus();
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.setBatch(kCurveGroup, true);
    plat::SeriesStyle st = ch.style(kCurveGroup, series);
    st.lineColor = colorOf(ctx_.ws.AktFarbe);
    ch.setStyle(kCurveGroup, series, st);
    ch.setDisplay(kCurveGroup, series, plat::SeriesDisplay::Shown);
    std::vector<double> xs, ys;
    // Keeps the loop inside the buffer: a count of 2000 in a buffer of 2000 elements gives 1999
    // points, because element 0 is used for the count.
    const int last = std::min(n, int(buffer.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        xs.push_back(buffer[std::size_t(i)].x);
        ys.push_back(buffer[std::size_t(i)].y);
    }
    ch.setData(kCurveGroup, series, xs, ys);
    ch.setBatch(kCurveGroup, false);
    plat::ChartLabel l = ch.label(series);
    l.shown = true;
    ch.setLabel(series, l);
    // The dialog keeps its own flag for each label, which must follow the label just made visible.
    objGestaltung->chkEinzelLabelSichtbar[std::size_t(series)] = true;
    ch.setRepaint(wasOn);
}

void frmVGraph2D::mnuAddLegend_Click() {
    // Refused while no text exists, as the legend would have nothing to say; the message names the
    // two pages where texts are entered.
    if (HasNoLegendText()) {
        const std::string& nl = ctx_.ws.CrLf;
        ctx_.msg.msgBox("keine Legendentexte angegeben" + nl + nl + "==> gestalten Kurve" + nl + "==> gestalten Messpunkte",
                        plat::Critical | plat::OkOnly, " Ausführung nicht möglich ");
        return;
    }
    plat::LegendStyle l = Chart2D1->legend();
    l.shown = true;
    Chart2D1->setLegend(l);
    mnuDelLegend->setEnabled(true);
    objGestaltung->setChkLegend(true);
}

// Curve texts are read from the chart and point-set texts from the design dialog, and a single
// non-empty one among them is enough.
bool frmVGraph2D::HasNoLegendText() const {
    QString all;
    for (int i = 1; i <= kCurves; ++i) all += Chart2D1->seriesLabel(kCurveGroup, i);
    for (int j = 1; j <= kPointSets; ++j) all += objGestaltung->txtLegPoints[std::size_t(j)];
    return all.isEmpty();
}

// --- measured points ------------------------------------------------------------------

void frmVGraph2D::zeigeExperPunkte(int16_t& IsPointInside) {
    // Computes the points before it touches the chart. If a transform throws, the points drawn so
    // far stay as they are and no batch is left open; the exception goes to the caller.
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    IsPointInside = 0;
    const int kind = ws.DiagrammTyp;
    const std::vector<vel::PlacedPoint> pts = vel::ExpPointsOfKind(ws, kind);
    const int n = ws.AnzMesspunkte;
    ch.setBatch(kPointGroup, true);
    // The sets of this kind are emptied first, so a point excluded since the
    // last placement does not stay drawn.
    for (int set : vel::PointSetsOfKind(ws, kind)) ch.setPointCount(kPointGroup, set, 0);
    for (const vel::PlacedPoint& p : pts) {
        // A set is sized for all measured points, because index is the number of the point in the
        // data and not its position in the set. With 10 points of which number 4 is excluded, the
        // set has 10 places and place 4 is not written.
        if (ch.pointCount(kPointGroup, p.set) != n) ch.setPointCount(kPointGroup, p.set, n);
        ch.setX(kPointGroup, p.set, p.index, p.x);
        ch.setY(kPointGroup, p.set, p.index, p.y);
    }
    ch.setBatch(kPointGroup, false);
    if (vel::AnyPointInside(pts, ws.Graf)) IsPointInside = vel::kTrue;
}

// A failed transform becomes a message here, since no exception may leave a Qt slot. Called from
// the calculation, addMeasuredPoints lets the exception pass up to CalcCurve.
void frmVGraph2D::mnuAddPunkte_Click() {
    try {
        addMeasuredPoints(false);
    } catch (const std::exception& e) {
        ctx_.msg.msgBox("Fehler aufgetreten: " + std::string(e.what()), plat::Critical | plat::OkOnly,
                        " Ausführung nicht möglich ");
    }
}

void frmVGraph2D::addMeasuredPoints(bool /*fromCalculation*/) {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    const std::string& nl = ws.CrLf;
    mnuSubPunktsatz->setEnabled(true);
    mnuDelAll->setEnabled(true);
    // Makes the lowest free set the current one; if none is free, AktPunktsatz keeps its value,
    // which is why it is checked before it is used as an index below. The points themselves go
    // into the sets that ExpPointsOfKind names, whichever set is current.
    for (int j = 1; j <= kPointSets; ++j)
        if (ws.PunktsatzFrei[std::size_t(j)]) {
            ws.AktPunktsatz = static_cast<int16_t>(j);
            ws.PunktsatzFrei[std::size_t(j)] = vel::kFalse;
            break;
        }
    // Checked before anything is placed, so data that do not belong to this diagram leave the
    // drawn points untouched.
    if (!vel::ExpPointsFitDiagram(ws)) {
        ctx_.msg.msgBox("Für dieses Diagramm sind keine Konzentrations-Punkte geladen." + nl +
                            "Laden Sie Konzentrationsdaten oder benutzen Sie den Dateneditor für Neueingabe.",
                        plat::Critical | plat::OkOnly, " Ausführung nicht möglich ");
        return;
    }
    int16_t inside = 0;
    zeigeExperPunkte(inside);
    if (ws.AktPunktsatz >= 1 && ws.AktPunktsatz <= kPointSets) ws.PunktFarbe[std::size_t(ws.AktPunktsatz)] = ws.AktFarbe;
    if (!inside)
        ctx_.msg.msgBox("Alle experimentellen Punkte befinden sich außerhalb des Koordinatenbereichs des Diagramms" + nl +
                            "Vergrößern Sie den Koordinatenbereich.",
                        plat::Exclamation | plat::OkOnly, "Warnung");
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    for (int set = 1; set <= 7; ++set) {
        const bool has = ch.pointCount(kPointGroup, set) > 0;
        // The pages count from 0 and the sets from 1. A set without points loses its page, so
        // pages and drawn sets agree after each placement.
        objGestaltung->tabPunkte[std::size_t(set - 1)].visible = has;
        if (!has) continue;
        plat::SeriesStyle st = ch.style(kPointGroup, set);
        // Applies to each of these sets that holds points, so sets placed earlier take the present
        // colour preselection too.
        st.symbolColor = colorOf(ws.AktFarbe);
        ch.setStyle(kPointGroup, set, st);
        const QString own = objGestaltung->txtLegPoints[std::size_t(set)];
        // Set 2 with its own text "A" becomes "P.2  A". The label is built from the dialog's text
        // each time, so repeated placing does not pile up prefixes.
        ch.setSeriesLabel(kPointGroup, set, QString("P.%1  ").arg(set) + own);
    }
    ch.setRepaint(wasOn);
}

// --- activation, layout, closing ------------------------------------------------

void frmVGraph2D::Form_Activate() {
    // Brings menu and tool row up to date when the window comes to the front, as the workspace may
    // have changed under another window meanwhile.
    vel::Workspace& ws = ctx_.ws;
    mnuExpPunkte->setEnabled(ws.AnzMesspunkte != 0 && ws.DiagrammTyp <= 50 && pointsOnAxis_);
    const int kind = ws.DiagrammTyp;
    // Offered for the kinds 1 to 111 except 110, and not while a cascade or RKconti is active.
    cmdSingleCalc->setVisible(kind > 0 && kind < 112 && kind != 110 && !ws.KaskadeAktiv && !ws.RKcontiAktiv);
    plat::Chart2D& ch = *Chart2D1;
    if (!ws.kTDiagramm && !ws.EnzymDiagramm) {
        // With the mask "10100" the pages of sets 1 and 3 can appear, provided their species has
        // data and the set holds points. The length is tested before the character is read. Pages
        // are only switched on here, while the page of set 7 is switched both ways.
        for (int i = 1; i <= 5; ++i)
            if (ch.pointCount(kPointGroup, i) > 0 && ws.ExpSpezies[i] && int(ws.SpeziesMaske.size()) >= i &&
                ws.SpeziesMaske[i - 1] == '1')
                objGestaltung->tabPunkte[i - 1].visible = true;
    }
    objGestaltung->tabPunkte[6].visible = ch.pointCount(kPointGroup, 7) > 0;
}

void frmVGraph2D::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

// Lays the window out by hand: read-out labels in the tool row, status bar at the foot, chart in
// the space between, then the chart area and the legend inside it. It runs on every resize and
// once from the load.
void frmVGraph2D::Form_Resize() {
    plat::Chart2D& ch = *Chart2D1;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    lblMausPosNr->move(std::max(twipsX(3351), cmdZoomReset->x() + cmdZoomReset->width() + 2), lblMausPosNr->y());
    // The colour swatch is a strip along the foot of the number label, so that
    // the number ("K.3", "P.1") stays readable above it.
    const int swatchH = std::max(3, lblMausPosNr->height() / 5);
    // A label 20 pixels high gets a strip of 4 along its foot; the strip does not go below 3
    // pixels, so it stays visible with small fonts.
    lblMausPosCol->setGeometry(lblMausPosNr->x() + 1, lblMausPosNr->y() + lblMausPosNr->height() - swatchH,
                               std::max(0, lblMausPosNr->width() - 1), swatchH);
    lblMausPosX->move(lblMausPosNr->x() + lblMausPosNr->width(), lblMausPosX->y());
    lblMausPosY->move(lblMausPosX->x() + lblMausPosX->width(), lblMausPosY->y());
    // tall enough for a whole line of the status text in any font, also for the
    // accents and the "ß" of the result texts, which some fonts draw above their ascent
    const int tallLine = StatusSimple->fontMetrics().boundingRect(QRect(0, 0, 4000, 400), Qt::AlignLeft, QStringLiteral("ÄÖÜßgjy^|")).height();
    // The bar takes the largest of its own height and the text height plus 5 pixels, so a tall
    // font makes the bar higher and the chart lower instead of cutting the line.
    const int statusH = std::max(StatusBar2->sizeHint().height(), std::max(StatusSimple->sizeHint().height(), tallLine) + 5);
    StatusBar2->setGeometry(0, height() - statusH, width(), statusH);
    txtFarbeStatusbar2->move(1, 3);

    const int top = twipsY(kChartTop);
    QRect area = ch.chartArea();
    int chartW = 0, chartH = 0, areaW = area.width(), areaH = area.height();
    // Below this width, and below the height tested next, the chart gets size 0 in that direction
    // and the chart area keeps its former extent. A width of 1000 gives an area of 840; a height
    // of 700 with 25 for the status bar and 21 for the tool row gives 654 and an area of 582.
    if (plat::pixelsToTwipsX(width(), this) > 350) {
        chartW = width();
        areaW = int(roundEven(chartW * 0.84));
    }
    if (plat::pixelsToTwipsY(height(), this) > 680) {
        chartH = std::max(0, height() - statusH - top);
        areaH = int(roundEven(chartH * 0.89));
    }
    ch.setGeometry(0, top, chartW, chartH);
    ch.setChartArea(QRect(5, 16, areaW, areaH));
    plat::LegendStyle l = ch.legend();
    // Moved only when the chart has a width, otherwise the legend would be placed from an outdated
    // area; an area of 840 puts it at 750.
    if (chartW > 0) l.location.setX(areaW - 90);
    if (chartH > 0) l.location.setY(int(roundEven(areaH / 4.0)));
    ch.setLegend(l);
    objGestaltung->showLegendPlace();
    // One redraw for the resize and the layout above, from the event loop:
    // a frame dragged on the screen sends resizes faster than a chart of
    // many points redraws, and only the last of them waiting is drawn.
    ch.setRepaint(wasOn, true);
}

void frmVGraph2D::closeEvent(QCloseEvent* e) {
    // Comes first, while the window still has the geometry that is to be saved.
    Form_QueryUnload();
    // Unloaded from here on: a chart asked for in the same handler is a new one,
    // even while this window waits for its deletion.
    ctx_.windows.unregisterForm(this);
    ctx_.windows.unregisterForm(objGestaltung.get());
    objGestaltung->hide();
    QWidget::closeEvent(e);
}

void frmVGraph2D::resetScreenPointer() {
    // The pointer goes back to normal only when no busy scope is counted, so a calculation still
    // under way keeps its hourglass.
    if (!ctx_.hourglass || ctx_.hourglass->count() == 0) plat::QtCursorControl().set(plat::PtrDefault);
}

// Saves the place for the next chart and leaves the workspace as if no curves were drawn.
void frmVGraph2D::Form_QueryUnload() {
    vel::Workspace& ws = ctx_.ws;
    resetScreenPointer();
    if (QWidget* calc = ctx_.windows.form("frmVGraphCalc")) calc->close();
    const QRect g = frame()->geometry();
    // Places are kept as 16-bit twips, which end at 32767, about 2184 pixels at 96 dots per inch;
    // the conversion therefore goes through toIntegerTwips and not through a plain cast.
    const int16_t left = vel::toIntegerTwips(plat::pixelsToTwipsX(g.x(), this));
    const int16_t top = vel::toIntegerTwips(plat::pixelsToTwipsY(g.y(), this));
    const int16_t w = vel::toIntegerTwips(plat::pixelsToTwipsX(g.width(), this));
    const int16_t h = vel::toIntegerTwips(plat::pixelsToTwipsY(g.height(), this));
    // Must be decided before PosB is cleared below, or a chart of set B would overwrite the place
    // of set A.
    if (ws.Graf.PosB) {
        ws.GraphLeftB = left, ws.GraphTopB = top, ws.GraphWidthB = w, ws.GraphHeightB = h;
    } else {
        ws.GraphLeftA = left, ws.GraphTopA = top, ws.GraphWidthA = w, ws.GraphHeightA = h;
    }
    ws.Graf.PosB = 0;
    // With the count at 0 the next AllocateCurveSlot frees all slots, so the flags need no reset
    // here.
    ws.AnzKurven = 0;
}

// --- menu items of this window ----------------------------------------------------

void frmVGraph2D::cmdFarbVorwahl_Click() {
    vel::Workspace& ws = ctx_.ws;
    QColor start = colorOf(ws.AktFarbe);
    // A picker in the context replaces the Qt dialog. A cancelled dialog returns an invalid
    // colour, and the old preselection then stays.
    QColor c = ctx_.pickColor ? ctx_.pickColor(start) : QColorDialog::getColor(start, plat::askingWindow(this));
    if (!c.isValid()) c = start;
    // Stored for the next drawing action; curves that are already drawn keep their colour.
    ws.AktFarbe = valueOf(c);
    setButtonColor(cmdFarbVorwahl, c);
}

void frmVGraph2D::cmdSingleCalc_Click() {
    if (ctx_.showSingleCalc) ctx_.showSingleCalc();
}

void frmVGraph2D::mnuHaupt_Click() {
    // The invisible focus window takes the focus; the main menus come back with it.
    if (QWidget* phantom = ctx_.windows.form("frmPhantomV")) {
        // The sub-window is activated before the focus is set, so that the focus lands in the
        // window that is then active.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(phantom->parentWidget()); sub && ctx_.mdi)
            ctx_.mdi->setActiveSubWindow(sub);
        phantom->setFocus();
    }
    if (auto* sw = plat::MdiMenuSwitch::of(ctx_.mdi)) sw->showMainMenu();
}

void frmVGraph2D::mnuCoord_Click() {
    vel::GrafDaten& g = ctx_.ws.Graf;
    objGestaltung->DeleteAllDesignFrames();
    // Boxes 1 and 2 hold the x range and 3 and 4 the y range. They are filled from the workspace
    // before the page appears, so values typed earlier and not applied are replaced.
    objGestaltung->coord[2] = rangeText(g.xmax);
    objGestaltung->coord[1] = rangeText(g.xmin);
    objGestaltung->coord[4] = rangeText(g.ymax);
    objGestaltung->coord[3] = rangeText(g.ymin);
    objGestaltung->FormGST_Show(6);
    objGestaltung->setCancelButton(objGestaltung->cmdCoord_Esc);
    objGestaltung->coord[1]->setFocus();
}

void frmVGraph2D::mnuManuXY_Click() {
    // A fresh x-y editor: the open one closes (asking to save a changed list)
    // and a new one opens with an empty list.
    if (QWidget* xy = ctx_.windows.form("frmXYEdit")) {
        // Inside the MDI area the surrounding sub-window has to be closed, as closing the editor
        // alone is not the same as closing its frame; without one the editor is closed directly.
        QWidget* f = xy->parentWidget() && xy->parentWidget()->inherits("QMdiSubWindow") ? xy->parentWidget() : xy;
        if (!f->close()) return;  // the user kept the editor
    }
    if (ctx_.showForm) ctx_.showForm("frmXYEdit");
}
