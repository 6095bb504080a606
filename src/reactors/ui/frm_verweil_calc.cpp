/*
 * Draws residence time curves, density E or sum F, for one stirred tank or a cascade. The change
 * handlers keep the number of tanks in the workspace and the volume, flow and mean residence time
 * in members; drawCurve reads these when a button is pressed and passes the points to the chart
 * through the workspace buffer. Form_Load runs at the first show, not in the constructor, and
 * loaded_ marks that it is complete. The model window is hidden while this one is open; closing
 * removes the chart and shows the model window again.
 */
#include "reactors/ui/frm_verweil_calc.h"

#include "chart/ui/grafik.h"
#include "shared/ui/window_host.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "reactors/residence_calc.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";
constexpr const char* kLightGreen = "background-color: #c0ffc0;";

// as every box writes a number: a digit before the point
QString singleText(double v) { return QString::fromStdString(num::systemText(static_cast<float>(v), '.', 7)); }

} // namespace

// Only creates, arranges and connects the controls. Start values and the captions that depend on
// the workspace follow in Form_Load.
frmVerweilCalc::frmVerweilCalc(SimContext& ctx) : ctx_(ctx) {
    setObjectName(kName);
    setWindowTitle("Berechnung Verweilzeit-Verteilung für Rührkessel und Rührkessel-Kaskade");
    plat::requestFixedChildFrame(this);

    Frame1 = new QGroupBox(" Zahl der Kessel N");
    auto* nBox = new QWidget;
    nBox->setObjectName("Frame4(0)");
    nBox->setAutoFillBackground(true);
    // The parentheses belong to the object name and must be escaped in the selector. Naming the
    // one widget keeps the colour from passing to the box and labels inside it.
    nBox->setStyleSheet("QWidget#Frame4\\(0\\) { background-color: #c0ffc0; }");
    auto* nRow = new QHBoxLayout(nBox);
    auto* lblN = new QLabel("N =");
    lblN->setObjectName("Label3(0)");
    txtNKask = new QLineEdit(" 1");
    txtNKask->setObjectName("txtNKask");
    txtNKask->setMaxLength(3);
    QFont bold = txtNKask->font();
    bold.setBold(true);
    txtNKask->setFont(bold);
    txtNKask->setFixedWidth(fontMetrics().horizontalAdvance("0000000"));
    Label2 = new QLabel;
    Label2->setObjectName("Label2");
    nRow->addWidget(lblN);
    nRow->addWidget(txtNKask);
    nRow->addWidget(Label2);
    Label4 = new QLabel;
    Label4->setObjectName("Label4");
    Label1 = new QLabel("Gesamt-Volumen V/m^3");
    Label1->setObjectName("Label1");
    txtVR = new QLineEdit;
    txtVR->setObjectName("txtVR");
    Label5 = new QLabel;
    Label5->setObjectName("Label5");
    txtVPunkt = new QLineEdit;
    txtVPunkt->setObjectName("txtVPunkt");
    Label6 = new QLabel;
    Label6->setObjectName("Label6");
    txttm = new QLineEdit;
    txttm->setObjectName("txttm");
    // The mean residence time is a result of volume and flow, so it can be read and copied but not
    // typed.
    txttm->setReadOnly(true);
    txttm->setStyleSheet("background-color: #ffffc0;");
    for (QLineEdit* e : {txtVR, txtVPunkt, txttm}) e->setMinimumWidth(fontMetrics().horizontalAdvance("-0.000000E-00") + 12);
    auto* up = new QGridLayout(Frame1);
    up->addWidget(nBox, 0, 0);
    up->addWidget(Label4, 0, 1, 1, 2);
    up->addWidget(Label1, 1, 0);
    up->addWidget(txtVR, 2, 0);
    up->addWidget(Label5, 1, 1);
    up->addWidget(txtVPunkt, 2, 1);
    up->addWidget(Label6, 1, 2);
    up->addWidget(txttm, 2, 2);

    frKessel = new QGroupBox;
    frKessel->setObjectName("frKessel");
    optxAchse[0] = new QRadioButton("x-Achse:   t");
    optxAchse[0]->setObjectName("optxAchse(0)");
    optxAchse[1] = new QRadioButton("x-Achse:   t/tm");
    optxAchse[1]->setObjectName("optxAchse(1)");
    Frame5 = new QGroupBox;
    Frame5->setObjectName("Frame5");
    cmdDiaE_RK = new QPushButton;
    cmdDiaE_RK->setObjectName("cmdDiaE_RK");
    Frame6 = new QGroupBox("Verweilzeit-Summenfunktion F");
    Frame6->setObjectName("Frame6");
    cmdDiaF_RK = new QPushButton;
    cmdDiaF_RK->setObjectName("cmdDiaF_RK");
    for (QPushButton* b : {cmdDiaE_RK, cmdDiaF_RK}) {
        b->setStyleSheet(kLightGreen);
        b->setMinimumHeight(2 * fontMetrics().height() + 12);
    }
    (new QVBoxLayout(Frame5))->addWidget(cmdDiaE_RK);
    (new QVBoxLayout(Frame6))->addWidget(cmdDiaF_RK);
    cmdCloseDiag = new QPushButton("Diagramm löschen");
    cmdCloseDiag->setObjectName("cmdCloseDiag");
    Label7 = new QLabel;
    Label7->setObjectName("Label7");
    Label7->setWordWrap(true);
    auto* low = new QGridLayout(frKessel);
    low->addWidget(optxAchse[0], 0, 0);
    low->addWidget(optxAchse[1], 0, 1);
    low->addWidget(Frame5, 1, 0);
    low->addWidget(Frame6, 1, 1);
    low->addWidget(cmdCloseDiag, 2, 0);
    low->addWidget(Label7, 3, 0, 1, 2);

    cmdHelp = new QPushButton("Hilfe");
    cmdHelp->setObjectName("cmdHelp");
    cmdEsc = new QPushButton("Schließen <Esc>");
    cmdEsc->setObjectName("cmdEsc");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdEsc);

    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1);
    all->addWidget(frKessel);
    all->addLayout(buttons);

    connect(txtVR, &QLineEdit::textChanged, this, [this] { txtVR_Change(); });
    connect(txtVPunkt, &QLineEdit::textChanged, this, [this] { txtVPunkt_Change(); });
    // The guard keeps Form_Load from running the handler when it puts the stored number into the
    // box. The volume and flow boxes have no such guard, because their handlers are meant to
    // compute tm during loading.
    connect(txtNKask, &QLineEdit::textChanged, this, [this] {
        if (loaded_) txtNKask_Change();
    });
    for (int i = 0; i < 2; ++i)
        connect(optxAchse[i], &QRadioButton::clicked, this, [this, i] { optxAchse_Click(i); });
    connect(cmdDiaE_RK, &QPushButton::clicked, this, [this] { cmdDiaE_RK_Click(); });
    connect(cmdDiaF_RK, &QPushButton::clicked, this, [this] { cmdDiaF_RK_Click(); });
    connect(cmdCloseDiag, &QPushButton::clicked, this, [this] { cmdCloseDiag_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { ctx_.app.help.showTopic(ctx_.app.ws.NVerweil == 1 ? 6021 : 6031); });
    connect(cmdEsc, &QPushButton::clicked, this, [this] { frame()->close(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to the case where the focus is in this window; other windows in the same main
    // window keep their own Esc.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdEsc, &QPushButton::click);
    // txttm is left out, as nothing can be typed into it.
    for (QLineEdit* e : {txtVR, txtVPunkt, txtNKask}) e->installEventFilter(this);

    ctx_.app.registry.registerForm(kName, this);
}

frmVerweilCalc::~frmVerweilCalc() { ctx_.app.registry.unregisterForm(this); }

// The widget to move, resize or close: inside an MDI area that is the surrounding subwindow,
// otherwise the window itself. Acting on the inner widget alone would leave the frame behind.
QWidget* frmVerweilCalc::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmVerweilCalc*>(this);
}

// Hides or shows the model window together with its MDI frame. If it is not registered, nothing
// happens.
void frmVerweilCalc::showModelWindow(bool on) {
    QWidget* m = ctx_.app.registry.form("frmVelModel");
    if (!m) return;
    QWidget* f = qobject_cast<QMdiSubWindow*>(m->parentWidget()) ? m->parentWidget() : m;
    f->setVisible(on);
}

// One tank takes the caller's wording, two or more the cascade title, and fewer than one leaves
// the title blank. With N = 3 the time label also gets "(gesamt)", since tm then covers the whole
// cascade.
void frmVerweilCalc::setKesselCaptions(const char* single) {
    const int n = ctx_.app.ws.NVerweil;
    frKessel->setTitle(n == 1 ? single : n < 1 ? "" : "Rührkessel-Kaskade");
    const QString unit = QString::fromStdString(ctx_.app.ws.ZeitEinheit);
    Label6->setText("mittlere Verweilzeit tm/" + unit + (n >= 2 ? " (gesamt)" : ""));
}

bool frmVerweilCalc::event(QEvent* e) {
    // The base class handles the event first, so the layout is up to date when the frame is
    // measured. Before loading is finished nothing grows here; Form_Load adjusts the size itself.
    const bool handled = QWidget::event(e);
    // Longer captions (those of a cascade) ask for room: the window grows to show them whole.
    if (e->type() == QEvent::LayoutRequest && loaded_) plat::growToHoldControls(frame());
    return handled;
}

// Needs the final parent, because position and size are applied to frame(); that is why showEvent
// calls it and not the constructor.
void frmVerweilCalc::Form_Load() {
    vel::Workspace& ws = ctx_.app.ws;
    QWidget* f = frame();
    f->move(plat::twipsToPixelsX(ws.VerweilCalcLeft, this), plat::twipsToPixelsY(ws.VerweilCalcTop, this));
    Label2->setText(QString("(1< N<%1)").arg(120));
    showModelWindow(false);
    Label4->setText("N = 1: kontinuierlicher Rührkessel\nN > 1: Rührkessel-Kaskade");
    Label7->setText("Solange ein Diagramm geöffnet ist, können Sie nach Änderung eines Parameters - z. B.der "
                    "Kesselzahl - weitere Kurven hinzufügen.");
    txttm->clear();
    // The box shows the number of tanks the captions and curves use.
    txtNKask->setText(singleText(ws.NVerweil));
    // Each member is set before its box, and writing the box runs the change handler. After the
    // second one tm belongs to both start values: 0.05 / 0.004 = 12.5 time units.
    VGesamt = 0.05f;
    txtVR->setText(singleText(VGesamt));
    VPunkt = 0.004f;
    txtVPunkt->setText(singleText(VPunkt));
    optxAchse[0]->setChecked(true);
    // setChecked emits no clicked signal, so the captions and XAchseT are set by calling the
    // handler directly.
    optxAchse_Click(0);
    Label5->setText("Durchsatz V*/m^3/" + QString::fromStdString(ws.ZeitEinheit) + ")");
    setKesselCaptions("idealer kontinuierlicher Rührkessel");
    // Wide enough for the whole caption, tall enough for every control.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 80);
    f->adjustSize();
    // Set last: from here on a changed number of tanks is taken over and longer captions may
    // enlarge the window.
    loaded_ = true;
}

// Reads the box into value only if the number fits a Single, whose limit is about 3.4E38; 1E39
// would be refused. On refusal value stays untouched and the result is false.
bool frmVerweilCalc::readSingle(QLineEdit* box, const char* name, float& value) {
    const double v = num::val(box->text().toStdString());
    if (num::fitsSingle(v)) {
        value = static_cast<float>(v);
        return true;
    }
    // V and V* are Singles: the box takes back the value it had.
    ctx_.app.msgs.msgBox(vel::OutOfRangeText(box->text().toStdString(), name), plat::Critical, kNotPossible);
    // Writing the box runs the change handler again, now with the old valid number, and that inner
    // call brings tm up to date. The outer handler gets false and stops.
    box->setText(singleText(value));
    return false;
}

// Uses the flow last accepted in VPunkt, as txtVPunkt_Change uses VGesamt, so the two boxes can be
// filled in either order. When meanResidenceTime returns false there is no time to show and the
// box is emptied.
void frmVerweilCalc::txtVR_Change() {
    if (!readSingle(txtVR, "das Gesamt-Volumen V", VGesamt)) return;
    if (vel::meanResidenceTime(VGesamt, VPunkt, tMittel)) txttm->setText(singleText(tMittel));
    else txttm->clear();
}

void frmVerweilCalc::txtVPunkt_Change() {
    if (!readSingle(txtVPunkt, "den Durchsatz V*", VPunkt)) return;
    if (vel::meanResidenceTime(VGesamt, VPunkt, tMittel)) txttm->setText(singleText(tMittel));
    else txttm->clear();
}

void frmVerweilCalc::txtNKask_Change() {
    vel::Workspace& ws = ctx_.app.ws;
    // A negative result marks a refused number. A 0 is stored like any other count: it blanks the
    // group title and is caught only in drawCurve, so the user can empty the box while typing
    // without a message.
    const int n = vel::tanksFromText(txtNKask->text().toStdString());
    if (n < 0) {
        ctx_.app.msgs.msgBox(vel::tanksRangeText(), plat::Critical, kNotPossible);
        txtNKask->setText("1");  // runs this handler again
        txtNKask->selectAll();   // the next key replaces it instead of making "1x"
        ws.NVerweil = 1;
    } else {
        ws.NVerweil = static_cast<int16_t>(n);
    }
    setKesselCaptions("idealer kontin. Rührkessel");
}

// Selects what the next curve is drawn over; a chart already open is not redrawn. Over t/tm the
// density is multiplied by tm, which keeps the area under the curve at 1.
void frmVerweilCalc::optxAchse_Click(int index) {
    XAchseT = index == 0;
    Frame5->setTitle(XAchseT ? "Verweilzeit-Dichtefunktion E(t)" : "Verweilzeit-Dichtefunktion E(t) * tm");
    cmdDiaE_RK->setText(QString("Kurve zeichnen\n") + (XAchseT ? "E vs. t" : "E tm vs. t/tm"));
    cmdDiaF_RK->setText(QString("Kurve zeichnen\n") + (XAchseT ? "F vs. t" : "F vs. t/tm"));
}

// Serves both buttons: densityE chooses E or F, and XAchseT the axis. The order matters: check the
// input, set the diagram type, make sure of a chart, compute over its range, then draw.
void frmVerweilCalc::drawCurve(bool densityE) {
    vel::Workspace& ws = ctx_.app.ws;
    // No tank (an empty box) or no positive tm: there is no curve, and the
    // reason is the input, not an overflow.
    if (const std::string no = vel::residenceRefusal(ws.NVerweil, tMittel); !no.empty()) {
        ctx_.app.msgs.msgBox(no, plat::Critical, kNotPossible);
        return;
    }
    ws.DiagrammTyp = vel::residenceKind(densityE, XAchseT);
    // The focus first: given afterwards it would bring this window back over the chart.
    if (txtNKask->isVisible()) txtNKask->setFocus();
    // The curve joins an open chart of its own diagram, with that chart's
    // range; any other chart makes way for a new one of this kind.
    if (!OpenChartOf(ctx_.chart, ws.DiagrammTyp)) GrafZentrale(ctx_.chart, ws.DiagrammTyp);
    // Looked up again because the call before may have opened a chart or failed to.
    auto* chart = OpenChartOf(ctx_.chart, ws.DiagrammTyp);
    if (!chart) return;  // GrafZentrale has said why
    // Computed only now, since ws.Graf.xmax has to be the range of the chart that will take the
    // curve.
    const vel::ResidenceCurve c = vel::residenceCurve(ws.DiagrammTyp, ws.NVerweil, tMittel, ws.Graf.xmax);
    // The buffer keeps the chart's 2000 points after this curve's count and
    // points: the curves other windows compute into it need them.
    ws.KurvenPunkte = c.points;
    // Index 0 carries the count, so 2000 points need 2001 entries; a shorter curve is padded at
    // the end with default points.
    if (ws.KurvenPunkte.size() < 2001) ws.KurvenPunkte.resize(2001);
    // An overflow is reported but does not return: the points computed up to then are still drawn
    // below.
    if (c.failed) {
        ctx_.app.msgs.msgBox("Zahlenüberlauf" + ws.CrLf + ws.CrLf +
                                 (densityE ? "(Die berechneten Kurventeile werden aber gezeichnet.)"
                                           : "(Die berechneten Kurventeile werden gezeichnet.)"),
                             plat::Critical, "VELORAN");
    } else if (densityE && c.points.size() > 1) {
        const vel::PunktXY& last = c.points.back();
        const vel::GrafDaten& g = ws.Graf;
        // The chart keeps its range: a curve whose peak (a short tm) lies above
        // it is said as well. (It runs over the range's x by construction.)
        const bool someOutside = std::any_of(c.points.begin(), c.points.end(),
                                             [&g](const vel::PunktXY& p) { return !(g.ymin <= p.y && p.y <= g.ymax); });
        // The end point must lie strictly inside the range, so one exactly on a border already
        // counts as leaving it. The message does not stop the drawing.
        if (someOutside || !(g.xmin < last.x && last.x < g.xmax && g.ymin < last.y && last.y < g.ymax))
            chart->sayCurveLeavesRange();
    }
    // Tells the chart that one curve is waiting in the buffer; it has to be set before
    // drawPendingCurves.
    ws.KurvenZuZeichnen = 1;
    chart->drawPendingCurves();
}

void frmVerweilCalc::cmdCloseDiag_Click() {
    vel::Workspace& ws = ctx_.app.ws;
    // Empties the buffer but keeps its full length of 2001 entries, which other windows count on
    // when they compute curves into it.
    ws.KurvenPunkte.assign(2001, vel::PunktXY{});
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
}

bool frmVerweilCalc::eventFilter(QObject* obj, QEvent* ev) {
    auto* box = qobject_cast<QLineEdit*>(obj);
    // Selecting is put off until the event loop runs again, because the mouse press that brings
    // the focus would otherwise place the cursor and undo the selection. With the box as context
    // the timer lapses if the box is destroyed.
    if (box && ev->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    if (box && ev->type() == QEvent::KeyPress)
        return plat::filterNumericKey(box, static_cast<QKeyEvent*>(ev), [](int& k) {
            // Setting k to 0 rejects a key. Codes 3 and 22 leave early and bypass CheckNumKey,
            // while 13 is rejected without asking it.
            if (k == 3 || k == 22) return;
            if (k == 13 || !vel::CheckNumKey(k)) k = 0;
        });
    return QWidget::eventFilter(obj, ev);
}

void frmVerweilCalc::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show loads; showing the window again must not reset the values the user has
    // typed.
    if (!loaded_) Form_Load();
}

void frmVerweilCalc::closeEvent(QCloseEvent* e) {
    // Closing the subwindow below sends a second close event to this widget. The flag lets that
    // one through without saving the position or unloading the chart again.
    if (closed_) {
        e->accept();
        return;
    }
    closed_ = true;
    vel::Workspace& ws = ctx_.app.ws;
    QWidget* f = frame();
    ws.VerweilCalcLeft = static_cast<int16_t>(plat::pixelsToTwipsX(f->x(), this));
    ws.VerweilCalcTop = static_cast<int16_t>(plat::pixelsToTwipsY(f->y(), this));
    // Taken out of the registry already here, since the object itself may be deleted only later;
    // the destructor's call then covers windows destroyed without closing.
    ctx_.app.registry.unregisterForm(this);
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    showModelWindow(true);
    // The empty MDI frame has to go as well. It is closed from the event loop, after this handler
    // has returned, rather than in the middle of the widget's own close.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) QTimer::singleShot(0, sub, [sub] { sub->close(); });
    e->accept();
}

// The factory keeps a reference to ctx, so ctx must outlive its use by the host. Each call creates
// a new window that deletes itself on closing, so every opening starts with the values of
// Form_Load.
void InstallResidenceWindows(WindowHost& main, SimContext& ctx) {
    main.registerWindowFactory(frmVerweilCalc::kName, [&ctx]() -> QWidget* {
        auto* w = new frmVerweilCalc(ctx);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}
