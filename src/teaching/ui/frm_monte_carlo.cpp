/*
 * Plays a chemical reaction as a game of chance: random draws turn molecules of A into P, and in
 * the second mode back again, on a painted board beside a chart of the particle counts. Start and
 * Go lead to beginRun, which arms a timer; each tick lets game_ make draws, paints changed
 * molecules into picture_ and adds points to the chart until endRun gives the controls back. The
 * board choice in board_, the constant K_ and the settings in ws_ feed both the game and the
 * calculated curves. ZeichneBrett must have run before a molecule is painted, because it sets the
 * board's place and cell size.
 */
#include "teaching/ui/frm_monte_carlo.h"

#include "platform/help.h"
#include "platform/ui/chart2d.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "teaching/ui/frm_voption.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <chrono>
#include <cmath>

namespace {

using plat::colorOfRgb;

// A null css clears the button's own sheet, which brings back the platform's look;
// SetzeBedienungAus uses this to take the green off Start during a run.
void paintButton(QPushButton* b, const char* css) {
    b->setStyleSheet(css ? QString("QPushButton { background-color: %1; }").arg(css) : QString());
}

constexpr const char* kLightGreen = "#c0ffc0";
constexpr int kChartLeft = 350, kChartTop = 800;
constexpr int kClipboardTop = 20;  // the button on the chart's corner, from the chart's top
// Ticks of a run end after this many milliseconds, so that the window stays responsive.
constexpr qint64 kTimeSlice = 15;

// Captions of the board-size options and their option-button lefts (twips).
constexpr const char* kN0Captions[] = {"100", "500", "1000", "5000", "10000", "100000"};
// Least left edges, not final ones: layoutOptionRow moves a button further right when the caption
// before it needs the room. Each table needs one entry for every button of its row.
constexpr int kN0Lefts[] = {120, 840, 1560, 2400, 3360, 4200};
constexpr int kGKLefts[] = {600, 2280, 3960};

} // namespace

// The controls must exist before Form_Load, which calls the option handlers, and those already
// draw the board and calculate curves.
frmMonteCarlo::frmMonteCarlo(TeachingContext& ctx) : ctx_(ctx), ws_(ctx.sim.app.ws) {
    setObjectName(kName);
    plat::requestNoMinimizeChildFrame(this);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Single shot: a tick restarts the timer itself if the run goes on, so a run ends simply by
    // not starting it again.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &frmMonteCarlo::Timer_Tick);
    ctx_.sim.app.registry.registerForm(kName, this);
    buildControls();
    Form_Load();
}

frmMonteCarlo::~frmMonteCarlo() {
    // A form destroyed without having been closed still has to leave the registry, so this is done
    // here as well as in closeEvent.
    timer_.stop();
    ctx_.sim.app.registry.unregisterForm(this);
}

// The window whose size and place count: the MDI subwindow around the form, or the form itself
// when it has none. It is looked up at each call because the form gets its subwindow only after
// construction.
QWidget* frmMonteCarlo::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmMonteCarlo*>(this);
}

// Creates the controls with their sizes, captions and connections; most of the places given here
// are provisional, since Form_Resize and layoutOptionRow set the final ones. Measures are in twips
// and go through tw and th.
void frmMonteCarlo::buildControls() {
    auto tw = [this](double t) { return plat::twipsToPixelsX(t, this); };
    auto th = [this](double t) { return plat::twipsToPixelsY(t, this); };

    fraHeadline = new QWidget(this);
    fraHeadline->resize(tw(6492), th(600));
    Label3 = new QLabel(fraHeadline);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f12 = font();
    f12.setPointSizeF(12);
    Label3->setFont(f12);
    // The label reaches 600 twips further left than its design place while its right edge stays:
    // it starts at 240 - 600 = -360 and is 4572 + 600 = 5172 wide, so it still ends at 4812. The
    // text is right-aligned, so a wider font grows into the added room.
    Label3->setGeometry(tw(240) - tw(600), th(240) - th(60), tw(4572) + tw(600), th(372) + th(60));
    QFont big = font();
    big.setPointSizeF(24);
    big.setBold(true);
    lblA = new QLabel("A", fraHeadline);
    lblA->setAlignment(Qt::AlignCenter);
    lblA->setFont(big);
    lblA->setGeometry(tw(4920), th(120) - th(60), tw(492), th(612));
    lblP = new QLabel("P", fraHeadline);
    lblP->setFont(big);
    lblP->setGeometry(tw(5760), th(120) - th(60), tw(492), th(612));
    QFont arrows = font();
    arrows.setPointSizeF(16.2);
    PfeilHin = new QLabel(QString::fromUtf8("→"), fraHeadline);
    PfeilRueck = new QLabel(QString::fromUtf8("←"), fraHeadline);
    for (QLabel* l : {PfeilHin, PfeilRueck}) {
        l->setFont(arrows);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->adjustSize();
    }
    PfeilHin->move(tw(5400), th(120) + th(120));
    PfeilRueck->move(tw(5400), th(360));

    Chart2D2 = new plat::Chart2D(this);
    Chart2D2->setObjectName("Chart2D2");
    Chart2D2->setGeometry(tw(kChartLeft), th(kChartTop), th(0.65 * 8500), th(0.65 * 8500)); // the load's size
    // One group of five series: 1 and 2 are the calculated curves of A and P, 3 and 4 the
    // simulated points of A and P, and 5 holds the corners of the axis range. The series numbers
    // in the rest of the code rely on this order.
    Chart2D2->setSeriesCount(1, 5);
    for (int i = 1; i <= 4; ++i) Chart2D2->addLabel();

    auto button = [this, tw, th](const QString& text, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->resize(tw(w), th(h));
        return b;
    };
    cmdClipboard = button("=> Clipboard", 1100, 300);
    cmdClipboard->setToolTip("...sendet Diagramm zur Windows-Zwischenablage ");
    paintButton(cmdClipboard, kLightGreen);
    lblBildText = new QLabel("K = N(P) / N(A) = 1", this);
    lblBildText->hide(); // a design caption the window never shows
    cmdOptions = button("Einstellungen", 1092, 492);
    cmdHelp = button("Hilfe", 1092, 492);
    cmdClose = button("Schließen <Esc>", 1092, 492);
    cmdRefresh = button("Refresh", 1092, 492);
    cmdRefresh->setToolTip("...stellt Startzustand des Molekülbretts wieder her ");
    cmdStop = button("Stop", 1092, 372);
    cmdContinue = button("Go", 1092, 372);
    cmdStart = button("Start", 1092, 492);
    paintButton(cmdStart, kLightGreen);
    // The captions were sized for a narrower font: a button grows to the size
    // its style asks for its caption.
    for (QPushButton* b : {cmdClipboard, cmdOptions, cmdHelp, cmdClose, cmdRefresh, cmdStop, cmdContinue, cmdStart})
        b->resize(std::max(b->width(), b->sizeHint().width()), std::max(b->height(), b->sizeHint().height()));

    chkFlashOn = new QCheckBox(" Aufblitz-Effekt bei \"Reaktion\"  (verlangsamt den Ablauf)", this);
    chkFlashOn->resize(std::max(tw(5532), chkFlashOn->sizeHint().width()), std::max(th(372), chkFlashOn->sizeHint().height()));

    auto frameBox = [this, tw, th](const QString& title) {
        auto* g = new QGroupBox(title, this);
        g->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
        g->resize(tw(5292), th(640));
        return g;
    };
    Frame2 = frameBox(" Gleichgewichtskonstante  K = N(P) / N(A) ");
    static const char* const kGK[] = {"K = 0,5", "K = 1", "K = 2"};
    for (int i = 0; i < 3; ++i) {
        optGK[i] = new QRadioButton(kGK[i], Frame2);
        optGK[i]->setObjectName(QString("optGK(%1)").arg(i));
        // The sheet must contain the exact text "font-weight: normal;", because chooseFont marks
        // the chosen button by replacing that piece of text.
        optGK[i]->setStyleSheet("color: black; font-weight: normal;");
        optGK[i]->move(tw(kGKLefts[i]), th(240));
        // The clicked signal comes from a user's click but not from setChecked, so code that
        // selects a button itself has to call the handler too, as Form_Load does.
        connect(optGK[i], &QRadioButton::clicked, this, [this, i] { optGK_Click(i); });
    }
    Frame1 = frameBox(" Zahl der Moleküle N0, die an der Simulation beteiligt sind ");
    for (int i = 0; i < 6; ++i) {
        optN0[i] = new QRadioButton(kN0Captions[i], Frame1);
        optN0[i]->setObjectName(QString("optN0(%1)").arg(i));
        optN0[i]->setStyleSheet(i >= 4 ? "color: #000080; font-weight: normal;" : "color: black; font-weight: normal;");
        optN0[i]->move(tw(kN0Lefts[i]), th(240));
        connect(optN0[i], &QRadioButton::clicked, this, [this, i] { optN0_Click(i); });
    }
    optN0[0]->setToolTip("...kann über \"Optionen\" verlangsamt werden ");
    optN0[5]->setToolTip("...für schnelle Computer ");

    connect(cmdStart, &QPushButton::clicked, this, &frmMonteCarlo::cmdStart_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmMonteCarlo::cmdStop_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmMonteCarlo::cmdContinue_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMonteCarlo::cmdRefresh_Click);
    connect(chkFlashOn, &QCheckBox::clicked, this, &frmMonteCarlo::chkFlashOn_Click);
    connect(cmdClipboard, &QPushButton::clicked, this, &frmMonteCarlo::cmdClipboard_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmMonteCarlo::cmdOptions_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMonteCarlo::cmdHelp_Click);
    // Closes the frame and not just the form, so that no empty subwindow stays behind in the MDI
    // area. The frame is asked for at the click, when the form has its final parent.
    connect(cmdClose, &QPushButton::clicked, this, [this] { frame()->close(); });
    // Enter starts, Esc closes: the window's default and cancel buttons, while they are enabled.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // Qt reports the main Return key and the keypad's Enter as two different keys, so each needs
    // its own shortcut.
    auto* enter2 = new QShortcut(QKeySequence(Qt::Key_Enter), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    for (QShortcut* k : {enter, enter2})
        connect(k, &QShortcut::activated, this, [this] {
            if (cmdStart->isEnabled()) cmdStart->click();
        });
    connect(esc, &QShortcut::activated, this, [this] {
        if (cmdClose->isEnabled()) cmdClose->click();
    });
}

// ---------------------------------------------------------------- load and layout

void frmMonteCarlo::Form_Load() {
    // Any stored value other than 2 counts as mode 1, the first-order reaction; mode 2 is the
    // equilibrium with the reverse reaction. The headline, the chart's formula and the K frame
    // depend on it.
    modus_ = ws_.MCModus == 2 ? 2 : 1;
    if (ctx_.hideModelWindow) ctx_.hideModelWindow();
    ws_.Graf.xmin = 0;
    ws_.Graf.xmax = 100;
    ws_.Graf.ymin = 0;
    ws_.Graf.ymax = 100;
    BlitzAn = -1;
    setWindowTitle("Reaktionsablauf als Zufallsspiel (\"Monte-Carlo\"-Simulation)");
    // K_ needs a value before optN0_Click, because that handler calculates the curves at once.
    // optGK_Click then sets K_ from the chosen option and calculates them again.
    K_ = 0.5f;
    optN0[2]->setChecked(true);
    optN0_Click(2);
    optGK[0]->setChecked(true);
    optGK_Click(0);
    // Zero stands for a size not yet chosen and becomes 7; a size already set in ws_ is kept.
    if (ws_.MCPunktgroesse == 0) ws_.MCPunktgroesse = 7;
    StoppFlag = 0;
    WeiterModus = 0;
    cmdStop->setEnabled(false);
    cmdContinue->setEnabled(false);
    chkFlashOn->setChecked(true);
    chkFlashOn_Click();
    colourHeadline();
    // Has to follow the option handlers: they have drawn curves 1 and 2, and setupChart empties
    // them again and hides their labels so that the window opens with a bare chart.
    setupChart();
    resize(plat::twipsToPixelsX(13000, this), plat::twipsToPixelsY(8500, this));
    // Called directly because resizeEvent ignores all sizes until showEvent has placed the window.
    Form_Resize();
    SetMCAchsen();
}

void frmMonteCarlo::setupChart() {
    ws_.Graf.xTitel = "Zeit t / t(max) * 100%";
    ws_.Graf.yTitel = "Teilchenzahl  N(i) / N0 * 100%";
    plat::Chart2D& ch = *Chart2D2;
    // Repainting is off while the many settings change and comes back on at the end, so the chart
    // is not redrawn for each of them. The other methods that change the chart use the same
    // bracket.
    ch.setRepaint(false);
    // The window opens with an empty chart: Refresh or Start draws the curves.
    for (int s = 1; s <= 4; ++s) ch.setPointCount(1, s, 0);
    for (int s = 2; s <= 5; ++s) ch.setDisplay(1, s, plat::SeriesDisplay::Hidden);
    plat::SeriesStyle spare = ch.style(1, 5);
    spare.symbolSize = 1;
    ch.setStyle(1, 5, spare);
    for (int i = 1; i <= 4; ++i) {
        plat::ChartLabel l = ch.label(i);
        l.attach = plat::ChartLabel::Attach::DataIndex;
        // Label i hangs on the third point of series i and so moves with the curve. It stays
        // hidden until ZeichneMCKurve has given the series data and the label its text.
        l.group = 1, l.series = i, l.point = 3;
        l.font = QFont(font().family(), 9);
        l.shown = false;
        ch.setLabel(i, l);
    }
    // The formula of the predicted curve and the sign of the simulated points
    // above the plot, below the "=> Clipboard" button on the chart's corner.
    const int textTop = plat::twipsToPixelsY(kClipboardTop, this) + cmdClipboard->height() + 2;
    plat::ChartText header;
    header.text = modus_ == 1 ? "berechnet N(A) = N0 exp(-k t)"
                              : "berechnet N(A) = N0 - N(A),eq {1 - exp[-N0 t k1/N(A),eq]}";
    header.font = QFont(font().family(), 9);
    header.textColor = Qt::black;
    header.location = QPoint(5, textTop);
    ch.setHeader(header);
    plat::ChartText footer;
    footer.text = " o :   simuliert";
    footer.font = header.font;
    footer.textColor = colorOfRgb(ws_.MCFarbeA);
    // The footer is placed by hand one header line below the header, so both stand above the plot.
    // Header and footer share a font, which lets the header's height serve for both.
    footer.location = QPoint(5, textTop + ch.textSize(header).height());
    ch.setFooter(footer);
    ch.setAxisShown(plat::ChartAxis::Y2, false);
    const QFont arial("Arial", 10);
    for (auto a : {plat::ChartAxis::X, plat::ChartAxis::Y}) {
        ch.setAxisShown(a, true);
        ch.setAxisTitleFont(a, arial);
        ch.setGridShown(a, true);
        ch.setGridColor(a, QColor(143, 143, 143));
        ch.setGridPattern(a, plat::LinePattern::Solid);
        ch.setTickSpacing(a, 10);
    }
    ch.setAxisTitle(plat::ChartAxis::X, QString::fromStdString(ws_.Graf.xTitel));
    ch.setAxisTitle(plat::ChartAxis::Y, QString::fromStdString(ws_.Graf.yTitel));
    ch.setAxisTitleVertical(plat::ChartAxis::Y, true);
    ch.setChartBackground(Qt::white);
    ch.setPlotBackground(Qt::white);
    plat::LegendStyle leg = ch.legend();
    leg.shown = false; // the text above the plot names the simulated points
    ch.setLegend(leg);
    ch.setPlotMargins(QMargins(-1, textTop + 2 * ch.textSize(header).height() + 18, 20, -1));
    ch.setRepaint(true);
}

void frmMonteCarlo::SetMCAchsen() {
    plat::Chart2D& ch = *Chart2D2;
    ch.setRepaint(false);
    ch.setAxisRange(plat::ChartAxis::X, ws_.Graf.xmin, ws_.Graf.xmax);
    ch.setAxisRange(plat::ChartAxis::Y, ws_.Graf.ymin, ws_.Graf.ymax);
    // Series 5, which setupChart hides, gets two opposite corners of the axis range; with the
    // limits from Form_Load these are (0, 0) and (100, 100).
    ch.setData(1, 5, {ws_.Graf.xmin, ws_.Graf.xmax}, {ws_.Graf.ymin, ws_.Graf.ymax});
    ch.setRepaint(true);
}

void frmMonteCarlo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show sets size and place; a later one leaves the window where the user has
    // put it. The flag is set before the resize below, so that the resize events it causes already
    // lay out the controls.
    if (placed_) return;
    placed_ = true;
    // The load's size is that of the whole window; the remembered place follows.
    QWidget* f = frame();
    // A form in a subwindow gets the load's size for its frame, widened if the row of buttons and
    // the option frames would not fit side by side. A form without a frame keeps the size from
    // Form_Load.
    if (f != this) f->resize(std::max(plat::twipsToPixelsX(13000, this), neededWidth()), plat::twipsToPixelsY(8500, this));
    f->move(plat::twipsToPixelsX(ws_.MonteCarloLeft, this), plat::twipsToPixelsY(ws_.MonteCarloTop, this));
    Form_Resize();
}

void frmMonteCarlo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // the sizes a frame passes through while it is being set up are not the window's
    if (placed_) Form_Resize();
}

// Lays out everything from the frame's size. The buttons are chained from Start at the lower right
// towards the left, the option frames hang on the Go button, and the board follows the chart, so
// the order of the steps matters.
void frmMonteCarlo::Form_Resize() {
    auto px = [this](double t) { return plat::twipsToPixelsX(t, this); };
    auto py = [this](double t) { return plat::twipsToPixelsY(t, this); };
    // The rules speak of the whole window's size, frame included.
    const QWidget* f = frame();
    const double W = f->width() * plat::twipsPerPixelX(this);
    const double H = f->height() * plat::twipsPerPixelY(this);
    // Start is anchored to the lower right corner: a frame of 13000 by 8500 twips puts it at 11600
    // from the left and 7220 from the top, in the form's coordinates.
    const int startTop = py(H - 1280), startLeft = px(W - 1400);
    const int startH = cmdStart->height();
    cmdStart->move(startLeft, startTop);
    cmdRefresh->move(startLeft - buttonStep(cmdRefresh), startTop);
    cmdClose->move(cmdRefresh->x() - buttonStep(cmdClose), startTop);
    cmdHelp->move(cmdClose->x() - buttonStep(cmdHelp), startTop);
    // Stop and Go stand one above the other in a single column, so the wider of the two decides
    // how far the column moves left.
    const int stopLeft = cmdHelp->x() - std::max(buttonStep(cmdStop), buttonStep(cmdContinue));
    // Stop goes up and Go goes down by the height of Start divided by 2.5: with a height of 35
    // pixels that is 14 each way, so their top edges are 28 apart.
    cmdStop->move(stopLeft, startTop - int(std::lround(startH / 2.5)));
    cmdContinue->move(stopLeft, startTop + int(std::lround(startH / 2.5)));
    cmdOptions->move(cmdStop->x() - buttonStep(cmdOptions), startTop);
    const int chartLeft = px(kChartLeft);
    Frame1->move(chartLeft, cmdContinue->y() - py(300));
    Frame2->move(chartLeft, Frame1->y() - py(750));
    Frame2->setVisible(modus_ != 1);
    fraHeadline->move(px(W / 5), py(60));
    if (modus_ == 1) {
        Label3->setText("Simulation einer Reaktion 1. Ordnung");
        PfeilRueck->hide();
        PfeilHin->move(px(5400), lblA->y() + (lblA->height() - PfeilHin->height()) / 2);
    } else {
        Label3->setText("Dynamisches Reaktionsgleichgewicht");
        PfeilRueck->show();
        // The two offsets of 60 twips cancel out, here and in the next line. The upper arrow
        // therefore ends at the middle of the letter A and the lower arrow begins there.
        PfeilHin->move(px(5400), lblA->y() - py(60) + lblA->height() / 2 - PfeilHin->height() + py(60));
        PfeilRueck->move(px(5400), lblA->y() + py(60) + lblA->height() / 2 - py(60));
    }
    // The headline holds its texts whole: the upper arrow may not start above
    // it, and it is as tall as the big letters and the arrows need.
    QWidget* const headline[] = {Label3, lblA, lblP, PfeilHin, PfeilRueck};
    // Finds the highest overhang above the headline's edge. With A at 4, 41 pixels high, and an
    // arrow 30 high, the arrow starts at 4 + 20 - 30 = -6; top becomes -6 and the loop below moves
    // all five parts down by 6, which keeps their places relative to each other.
    int top = 0;
    for (const QWidget* c : headline)
        if (!c->isHidden()) top = std::min(top, c->y());
    int headlineBottom = plat::twipsToPixelsY(600, this);
    for (QWidget* c : headline) {
        if (top < 0) c->move(c->x(), c->y() - top);
        if (!c->isHidden()) headlineBottom = std::max(headlineBottom, c->geometry().bottom() + 1);
    }
    fraHeadline->resize(fraHeadline->width(), headlineBottom);
    // The chart: a square of 0.65 of the window's height.
    const int side = H > 680 ? py(0.65 * H) : 0;
    Chart2D2->setGeometry(chartLeft, py(kChartTop), side, side);
    cmdClipboard->move(Chart2D2->QWidget::x() + px(5), Chart2D2->QWidget::y() + py(kClipboardTop));
    cmdClipboard->raise();
    lblBildText->move(cmdClipboard->x() + px(800), cmdClipboard->y());
    // Comes last because the board takes its top edge and its side from the chart just placed.
    ZeichneBrett();
}

// Distance from a button's left edge to that of its right neighbour. The design width of 1092 plus
// a gap of 58 gives just the 1150 twips; a wider button keeps the gap and lengthens the step.
int frmMonteCarlo::buttonStep(const QWidget* b) const {
    // 1150 twips from button to button, more where a caption made its button wider
    return std::max(plat::twipsToPixelsX(1150, this), b->width() + plat::twipsToPixelsX(58, this));
}

int frmMonteCarlo::neededWidth() const {
    // The frames of N0 and K on the left, the row of buttons on the right.
    const int frames = plat::twipsToPixelsX(kChartLeft, this) + std::max(Frame1->width(), Frame2->width());
    // Adds up the same steps as the chain in Form_Resize, with 1400 twips for Start and the right
    // border. A button added to the row has to be counted in both places.
    const int row = buttonStep(cmdRefresh) + buttonStep(cmdClose) + buttonStep(cmdHelp) +
                    std::max(buttonStep(cmdStop), buttonStep(cmdContinue)) + buttonStep(cmdOptions) +
                    plat::twipsToPixelsX(1400, this);
    return frames + plat::twipsToPixelsX(120, this) + row;
}

void frmMonteCarlo::layoutOptionRow(QGroupBox* box, QRadioButton* const* buttons, const int* lefts, int count) {
    // The design places, moved on where a caption in this font needs more room;
    // the frame grows to hold its buttons and its bold title.
    int right = 0;
    // With 15 twips to the pixel the lefts 120 and 840 are pixels 8 and 56. If the first button is
    // 52 wide it ends at 60, so the second moves from 56 to 66 to keep the gap of 6.
    for (int i = 0; i < count; ++i) {
        buttons[i]->adjustSize();
        const int left = std::max(plat::twipsToPixelsX(lefts[i], this), right + 6);
        buttons[i]->move(left, buttons[i]->y());
        right = left + buttons[i]->width();
    }
    QFont bold = box->font();
    bold.setBold(true);
    // The title is bold through the style sheet, so it is measured with a bold copy of the font;
    // otherwise the frame could come out too narrow for it.
    const int title = QFontMetrics(bold).horizontalAdvance(box->title()) + 24;
    box->resize(std::max({plat::twipsToPixelsX(5292, this), right + 10, title}), box->height());
}

void frmMonteCarlo::colourHeadline() {
    lblA->setStyleSheet(QString("color: %1;").arg(colorOfRgb(ws_.MCFarbeA).name()));
    lblP->setStyleSheet(QString("color: %1;").arg(colorOfRgb(ws_.MCFarbeP).name()));
}

// ---------------------------------------------------------------- board

QPointF frmMonteCarlo::moleculeCentre(long index) const {
    const long s = std::max(1L, long(std::lround(seite_)));
    // Molecules are numbered from 1, row by row. On a board with side 10, number 25 gives row 24 /
    // 10 + 1 = 3 and column 24 % 10 + 1 = 5, so its centre lies 4.5 cells from the left and 2.5
    // from the top. The lower limit of 1 for s prevents a division by zero.
    const long r = (index - 1) / s + 1, c = (index - 1) % s + 1;
    return {(brettX_ + c * zelle_ - zelle_ / 2) / plat::twipsPerPixelX(this),
            (brettY_ + r * zelle_ - zelle_ / 2) / plat::twipsPerPixelY(this)};
}

// Builds the picture of a full board on which every molecule is A, and sets the geometry and radii
// that ZeichneMolekuel works with. The geometry is kept in twips and divided by tx and ty only for
// painting.
void frmMonteCarlo::ZeichneBrett() {
    flashes_.clear();
    // At least one pixel each way: an image of size zero would be a null image, on which no
    // painter can work.
    picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture_.fill(palette().color(QPalette::Window));
    if (board_.N0 <= 0) return;
    const double tx = plat::twipsPerPixelX(this), ty = plat::twipsPerPixelY(this);
    const double W = frame()->width() * tx;
    brettX_ = std::lround(W / 2 + 175);
    brettY_ = std::lround(Chart2D2->QWidget::y() * ty);
    const double a = std::lround(Chart2D2->width() * tx);
    seite_ = board_.Seite;
    // The cell's side comes from the board's area: a side of 5520 twips with N0 = 10000 gives 5520
    // / 100 = 55.2 twips. It stays a fraction, so rounding errors do not add up across the rows.
    zelle_ = a / std::sqrt(double(board_.N0));
    chkFlashOn->move(int(std::lround(brettX_ / tx)), int(std::lround((brettY_ + a + 30) / ty)));

    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    const QColor farbeA = colorOfRgb(ws_.MCFarbeA);
    auto rectPx = [tx, ty](double x1, double y1, double x2, double y2) {
        return QRectF(x1 / tx, y1 / ty, (x2 - x1) / tx, (y2 - y1) / ty);
    };
    // A large board is a single filled rectangle in the colour of A, in which ZeichneMolekuel
    // later recolours cells; a small one gets a circle for each molecule.
    if (board_.GrossesBrett) {
        // Above 20000 molecules a cell is hardly larger than a pixel, so the flash spans three
        // cells in radius instead of one and a half to remain visible.
        blitzRadius_ = board_.N0 > 20000 ? 3 * zelle_ : 1.5 * zelle_;
        p.setBrush(farbeA);
        p.drawRect(rectPx(brettX_ - 10, brettY_, brettX_ + a + 2, brettY_ + a + 5));
    } else {
        // The circle's diameter is 2 / 2.3, about 87 percent of the cell, which leaves grey
        // between neighbours. A flash has one and a half times this radius and reaches over the
        // gap.
        radius_ = zelle_ / 2.3;
        blitzRadius_ = 1.5 * radius_;
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(rectPx(brettX_ - 18, brettY_ - 18, brettX_ + a + 20, brettY_ + a + 18));
        p.setPen(farbeA);
        p.setBrush(farbeA);
        const int n = board_.Seite;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const double cx = brettX_ + i * zelle_ - zelle_ / 2, cy = brettY_ + j * zelle_ - zelle_ / 2;
                p.drawEllipse(QPointF(cx / tx, cy / ty), radius_ / tx, radius_ / ty);
            }
    }
    p.end();
    update();
}

// Paints one molecule's new colour into picture_ for good and, if flashes are on, notes a white
// disc for the screen. Only the pixels touched are marked for repainting, which keeps a draw cheap
// on a large board.
void frmMonteCarlo::ZeichneMolekuel(long index, int32_t farbe) {
    const double tx = plat::twipsPerPixelX(this), ty = plat::twipsPerPixelY(this);
    const QPointF c = moleculeCentre(index);
    if (BlitzAn) {
        // Shown on the screen only: the next tick's repaint takes it away.
        const QRectF flash(c.x() - blitzRadius_ / tx, c.y() - blitzRadius_ / ty, 2 * blitzRadius_ / tx,
                           2 * blitzRadius_ / ty);
        flashes_.push_back(flash);
        update(flash.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    QPainter p(&picture_);
    const QColor col = colorOfRgb(farbe);
    p.setPen(col);
    p.setBrush(col);
    QRectF dirty;
    if (board_.GrossesBrett) {
        const long s = board_.Seite;
        // The same numbering as in moleculeCentre: rows count downwards, so y1 is the cell's lower
        // edge and y2 its upper one.
        const long r = (index - 1) / s + 1, cc = (index - 1) % s + 1;
        // the cell less 12 twips at its right and upper edges
        const double x1 = brettX_ + (cc - 1) * zelle_, y1 = brettY_ + r * zelle_;
        const double x2 = brettX_ + cc * zelle_ - 12, y2 = brettY_ + (r - 1) * zelle_ + 12;
        dirty = QRectF(QPointF(x1 / tx, y2 / ty), QPointF(x2 / tx, y1 / ty)).normalized();
        p.setPen(Qt::NoPen);
        // Widens the cell to at least one pixel. With 17.5 twips per cell and 12 taken off, 5.5
        // twips remain, about 0.37 pixels at 15 twips to the pixel, which could paint nothing at
        // all.
        p.drawRect(dirty.adjusted(0, 0, std::max(0.0, 1 - dirty.width()), std::max(0.0, 1 - dirty.height())));
    } else {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawEllipse(c, radius_ / tx, radius_ / ty);
        dirty = QRectF(c.x() - radius_ / tx, c.y() - radius_ / ty, 2 * radius_ / tx, 2 * radius_ / ty);
    }
    p.end();
    update(dirty.toAlignedRect().adjusted(-1, -1, 1, 1));
}

// Copies the exposed part of picture_ and lays the flashes on top. As they never enter picture_,
// dropping them from the list and repainting brings back the molecule beneath.
void frmMonteCarlo::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect(), picture_, e->rect());
    if (!flashes_.empty()) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::white);
        p.setBrush(Qt::white);
        for (const QRectF& r : flashes_) p.drawEllipse(r);
    }
}

// ---------------------------------------------------------------- chart

void frmMonteCarlo::CalcAndDrawCurve(int serie) {
    // Both curves use the one buffer in ws_, so a curve has to be drawn before the next is
    // calculated.
    teach::CalcMCKurve(serie, modus_, board_.N0, board_.tMaxZuege, K_, ws_.KurvenPunkte);
    ZeichneMCKurve(serie, ws_.KurvenPunkte);
}

void frmMonteCarlo::ZeichneMCKurve(int serie, std::vector<vel::PunktXY>& buffer) {
    // Scales the buffer in place, so it must be handed over unscaled and drawn once only; a second
    // call with the same buffer would scale it twice.
    teach::ScaleToPercent(buffer, board_.tMaxZuege, board_.N0);
    plat::Chart2D& ch = *Chart2D2;
    ch.setRepaint(false);
    plat::SeriesStyle st = ch.style(1, serie);
    st.shape = plat::SymbolShape::None;
    st.pattern = plat::LinePattern::Solid;
    st.lineColor = Qt::black;
    ch.setStyle(1, serie, st);
    ch.setDisplay(1, serie, plat::SeriesDisplay::Shown);
    // Element 0 carries the number of points in its x, and the points themselves start at index 1.
    // The loop also stops at the buffer's end, in case the count is larger than what is there.
    const long n = buffer.empty() ? 0 : std::lround(buffer[0].x);
    std::vector<double> xs, ys;
    for (long i = 1; i <= n && i < long(buffer.size()); ++i) {
        xs.push_back(buffer[std::size_t(i)].x);
        ys.push_back(buffer[std::size_t(i)].y);
    }
    ch.setData(1, serie, xs, ys);
    plat::ChartLabel l = ch.label(serie);
    l.point = 3;
    l.shown = true;
    l.text = serie == 1 ? "N(A)" : "N(P) = N0 - N(A)";
    ch.setLabel(serie, l);
    ch.setRepaint(true);
}

// Gives the points already plotted a new size and shape without touching their data. Their colour
// is left alone; AddMCPunkt sets it with the next point.
void frmMonteCarlo::applyPointStyle() {
    plat::Chart2D& ch = *Chart2D2;
    for (int s : {3, 4}) {
        plat::SeriesStyle st = ch.style(1, s);
        st.symbolSize = ws_.MCPunktgroesse;
        st.shape = ws_.MCPunkteGefuellt ? plat::SymbolShape::Dot : plat::SymbolShape::Circle;
        ch.setStyle(1, s, st);
    }
}

void frmMonteCarlo::AddMCPunkt(double ax, double ay, double px, double py, long nr) {
    plat::Chart2D& ch = *Chart2D2;
    // Draws and particles per percent. With tMaxZuege = 2000 and N0 = 1000 these are 20 and 10, so
    // 600 molecules of A after 500 draws appear at x = 25 and y = 60.
    const double xs = double(board_.tMaxZuege) / 100.0, ys = double(board_.N0) / 100.0;
    ch.setRepaint(false);
    const struct {
        int series;
        int32_t colour;
        double x, y;
    } pts[] = {{3, ws_.MCFarbeA, ax, ay}, {4, ws_.MCFarbeP, px, py}};
    for (const auto& pt : pts) {
        plat::SeriesStyle st = ch.style(1, pt.series);
        st.symbolColor = colorOfRgb(pt.colour);
        st.symbolSize = ws_.MCPunktgroesse;
        st.shape = ws_.MCPunkteGefuellt ? plat::SymbolShape::Dot : plat::SymbolShape::Circle;
        st.pattern = plat::LinePattern::None;
        ch.setStyle(1, pt.series, st);
        ch.setDisplay(1, pt.series, plat::SeriesDisplay::Shown);
        // The count is set to nr before the values are written. Point 1 of a new game thus cuts
        // both series to a single point and removes the previous run, while a continued game grows
        // them.
        ch.setPointCount(1, pt.series, int(nr));
        ch.setX(1, pt.series, int(nr), float(pt.x / xs));
        ch.setY(1, pt.series, int(nr), float(pt.y / ys));
    }
    ch.setRepaint(true);
}

// ---------------------------------------------------------------- states

void frmMonteCarlo::SetzeBedienungAus() {
    // Locks what would disturb a run. Help stays usable, and Stop and Go are left to the callers
    // because their state depends on how the run began or ended.
    for (QWidget* w : {static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdStart), static_cast<QWidget*>(cmdRefresh),
                       static_cast<QWidget*>(cmdOptions), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2)})
        w->setEnabled(false);
    paintButton(cmdStart, nullptr);
    cmdClipboard->hide();
}

void frmMonteCarlo::SetzeBedienungEin() {
    for (QWidget* w : {static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdStart), static_cast<QWidget*>(cmdHelp),
                       static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(cmdOptions), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Frame2)})
        w->setEnabled(true);
    paintButton(cmdStart, kLightGreen);
    cmdClipboard->show();
}

// ---------------------------------------------------------------- buttons

void frmMonteCarlo::chooseFont(QRadioButton* const* buttons, int count, int chosen) {
    for (int i = 0; i < count; ++i) {
        QFont f = buttons[i]->font();
        f.setPointSizeF(i == chosen ? 9 : 8);
        f.setBold(i == chosen);
        buttons[i]->setFont(f);
        QString css = buttons[i]->styleSheet();
        // The weight is changed in the sheet as well as in the font, since a style sheet takes
        // precedence over setFont. If the button already has the wanted weight, nothing is found
        // to replace.
        css.replace(i == chosen ? "font-weight: normal;" : "font-weight: bold;",
                    i == chosen ? "font-weight: bold;" : "font-weight: normal;");
        buttons[i]->setStyleSheet(css);
    }
    // The row is known only by its number of buttons, 6 for N0 and 3 for K. It is laid out after
    // the fonts have changed, because the bold caption needs more room.
    if (count == 6) layoutOptionRow(Frame1, buttons, kN0Lefts, 6);
    else layoutOptionRow(Frame2, buttons, kGKLefts, 3);
}

void frmMonteCarlo::optN0_Click(int index) {
    chooseFont(optN0.data(), 6, index);
    // The new board must be in place before cmdRefresh_Click, which paints it and calculates the
    // curves from its N0 and number of draws.
    board_ = teach::BoardOfOption(index);
    game_.setBoard(board_.N0);
    cmdRefresh_Click();
}

void frmMonteCarlo::optGK_Click(int index) {
    chooseFont(optGK.data(), 3, index);
    K_ = teach::KOfOption(index);
    cmdRefresh_Click();
}

void frmMonteCarlo::chkFlashOn_Click() { BlitzAn = chkFlashOn->isChecked() ? -1 : 0; }

void frmMonteCarlo::cmdRefresh_Click() {
    // The options' OK may come during a run: the run ends first, so that its
    // Stop button is never taken away from a run that goes on.
    if (running_) {
        StoppFlag = -1;
        endRun();
    }
    cmdStop->setEnabled(false);
    // The board is repainted with nothing but A and no longer shows the stored game, so Go must
    // not continue it.
    cmdContinue->setEnabled(false);
    colourHeadline();
    // Hides curves and points alike. The two curves appear again further down, while the points of
    // series 3 and 4 stay hidden until a run adds one.
    for (int s = 1; s <= 4; ++s) Chart2D2->setDisplay(1, s, plat::SeriesDisplay::Hidden);
    ZeichneBrett();
    CalcAndDrawCurve(1);
    CalcAndDrawCurve(2);
}

// Starts a new game: the board is painted afresh and the curves drawn before beginRun, because the
// first tick already paints into that picture. The old points disappear when beginRun plots point
// 1.
void frmMonteCarlo::cmdStart_Click() {
    if (running_) return;
    WeiterModus = 0;
    StoppFlag = 0;
    cmdStop->setEnabled(true);
    cmdContinue->setEnabled(false);
    SetzeBedienungAus();
    BlitzAn = chkFlashOn->isChecked() ? -1 : 0;
    ZeichneBrett();
    CalcAndDrawCurve(1);
    CalcAndDrawCurve(2);
    beginRun();
}

void frmMonteCarlo::cmdStop_Click() {
    StoppFlag = -1;
    cmdStop->setEnabled(false);
    // Go is enabled here and not in endRun, which also serves runs that finish by themselves and
    // cannot be continued.
    cmdContinue->setEnabled(true);
    // The run notices the flag at once: its next tick would only test it.
    if (running_) endRun();
}

void frmMonteCarlo::cmdContinue_Click() {
    if (running_) return;
    // Tells beginRun to keep the game and the points already plotted instead of starting over.
    WeiterModus = -1;
    cmdContinue->setEnabled(false);
    cmdStop->setEnabled(true);
    if (game_.NA < 2) return;
    StoppFlag = 0;
    beginRun();
}

// The common path of Start and Go. Only Start takes the branch that resets the game and plots
// point 1, with A at N0 and P at zero; Go leaves it out, so counts and points carry on.
void frmMonteCarlo::beginRun() {
    game_.setBoard(board_.N0);
    game_.beginRun();
    if (WeiterModus == 0) {
        game_.freshGame();
        AddMCPunkt(0, double(board_.N0), 0, 0, 1);
    }
    SetzeBedienungAus();
    // If the context supplies a seed it is used, which allows a run to be repeated; otherwise the
    // clock gives a different one each time.
    const uint32_t seed = ctx_.seed ? ctx_.seed()
                                    : uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    game_.seed(seed);
    running_ = true;
    // The first tick comes from the event loop, after the button's handler has returned and the
    // locked controls can be repainted.
    timer_.start(0);
}

void frmMonteCarlo::Timer_Tick() {
    if (!running_) return;
    if (!flashes_.empty()) {
        // Marks the places of the last flashes for repainting before the list is emptied;
        // afterwards their rectangles would be unknown and the discs would stay on the screen.
        for (const QRectF& r : flashes_) update(r.toAlignedRect().adjusted(-1, -1, 1, 1));
        flashes_.clear();
    }
    QElapsedTimer slice;
    slice.start();
    // Makes draws until the run ends, a pause is due or the time slice is used up. With flashes
    // on, a draw that changes a molecule ends the tick, while draws without effect can follow each
    // other within it.
    for (;;) {
        if (StoppFlag) {
            endRun();
            return;
        }
        const teach::MonteCarloGame::Step s = game_.step(modus_, K_, board_.ZuegeProPunkt, board_.tMaxZuege);
        if (s.draw.changed) ZeichneMolekuel(s.draw.index, s.draw.kind == 1 ? ws_.MCFarbeA : ws_.MCFarbeP);
        if (s.point) {
            AddMCPunkt(double(game_.AnzZuege), double(game_.NA), double(game_.AnzZuege), double(game_.N0() - game_.NA),
                       game_.PunktNr);
            // The end is tested only together with a point, so the last point is on the chart
            // before the run closes.
            if (s.finished) {
                endRun();
                return;
            }
        }
        const double w = teach::PauseAfterDraw(modus_, s.draw.changed, ws_.MCVerzoegerung, board_.extraPause);
        // Seconds become whole milliseconds, rounded up: 0.0015 gives 2. Anything below 0.001
        // counts as no pause, since the timer cannot wait for less.
        int waitMs = w >= 0.001 ? int(std::ceil(w * 1000)) : 0;
        // a flash stays on the screen for at least a millisecond
        if (BlitzAn && s.draw.changed) waitMs = std::max(waitMs, 1);
        // Even with waitMs at 0 the method returns after the time slice; the timer then fires
        // again once waiting events, such as a click on Stop, have had their turn.
        if (waitMs > 0 || slice.elapsed() >= kTimeSlice) {
            timer_.start(waitMs);
            return;
        }
    }
}

// The end of every run except one cut off by closing the window. It clears the last flashes,
// resets the flag for the next run and unlocks the controls.
void frmMonteCarlo::endRun() {
    timer_.stop();
    running_ = false;
    if (!flashes_.empty()) {
        flashes_.clear();
        update();
    }
    // Stopped: Go (enabled by Stop) continues the stored game; ended by itself:
    // Go stays disabled, a finished game cannot be continued.
    cmdStop->setEnabled(false);
    StoppFlag = 0;
    SetzeBedienungEin();
}

void frmMonteCarlo::cmdClipboard_Click() { Chart2D2->copyPicture(plat::PictureVector); }

void frmMonteCarlo::cmdOptions_Click() {
    // Asks the registry first, so that an options window already open is brought to the front
    // instead of a second one being created.
    auto* o = ctx_.sim.app.registry.formAs<frmVOption>(frmVOption::kName);
    if (!o) o = new frmVOption(ctx_);
    o->show();
    o->raise();
    o->activateWindow();
}

void frmMonteCarlo::cmdHelp_Click() { ctx_.sim.app.help.showTopic(7999); }

// ---------------------------------------------------------------- closing

void frmMonteCarlo::Form_QueryUnload() {
    const QWidget* f = frame();
    // Stores the frame's place in twips, the unit showEvent reads it back in when the window is
    // next opened.
    ws_.MonteCarloTop = vel::toIntegerTwips(plat::pixelsToTwipsY(f->y(), this));
    ws_.MonteCarloLeft = vel::toIntegerTwips(plat::pixelsToTwipsX(f->x(), this));
    // the effect of Stop: a run in progress ends here and draws no more
    StoppFlag = -1;
    cmdStop->setEnabled(false);
    cmdContinue->setEnabled(true);
    // A run can still be going on here, because the frame can be closed while the form's own close
    // button is locked. The timer is stopped directly, without the unlocking and repainting that
    // endRun does.
    if (running_) {
        timer_.stop();
        running_ = false;
    }
    // The counterpart of hideModelWindow in Form_Load. Both hooks are optional and are tested
    // before the call.
    if (ctx_.showModelWindow) ctx_.showModelWindow();
}

void frmMonteCarlo::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    // The form leaves the registry on closing and not only on destruction, so that a lookup in
    // between does not find a closed window.
    ctx_.sim.app.registry.unregisterForm(this);
    e->accept();
}
