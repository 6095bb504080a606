/*
 * Calculates the concentrations at one typed x value, next to an open chart. The entry function
 * creates the window or brings the existing one forward, with the form registry ensuring a single
 * instance. Form_Load then fits captions and visible rows to the model in the workspace. A
 * calculation reads the box, checks it against the chart's x range, runs the engine and shows
 * either all values or a message.
 */
#include "reactors/ui/frm_vgraph_calc.h"

#include "platform/ui/number_box.h"

#include "engine/conc_at_time.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "reactors/reactor_calc.h"
#include "reactors/sim_family.h"
#include "reactors/single_point.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <array>

namespace {

// Moving, showing and closing must act on the MDI subwindow if there is one, otherwise on the
// widget itself.
QWidget* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

} // namespace

frmVGraphCalc::frmVGraphCalc(SimContext& ctx) : ctx_(ctx) {
    setObjectName(kName);
    setWindowTitle("  Einzelpunkt-Rechner");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    const QString white = "color: white; font-weight: bold;";
    auto* g = new QGridLayout(this);
    lblXEingabe = new QLabel("Zeit-Vorgabe     t =");
    lblXEingabe->setObjectName("lblXEingabe");
    lblXEingabe->setToolTip(" innerhalb Diagramm-Bereich ");
    lblXEingabe->setStyleSheet(white);
    txtX = new QLineEdit;
    txtX->setObjectName("txtX");
    plat::fitNumberBox(txtX);
    lblZeit = new QLabel;
    lblZeit->setObjectName("lblZeit");
    lblZeit->setStyleSheet(white);
    g->addWidget(lblXEingabe, 0, 0);
    g->addWidget(txtX, 0, 1);
    g->addWidget(lblZeit, 0, 2);
    // Default captions; Form_Load overwrites some of them for model 10.
    static const char* const kNames[] = {"c(A)", "c(B)", "c(C)", "c(P)", "c(Q)"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QLabel(kNames[i]);
        r->setObjectName(QString("lblRes(%1)").arg(i));
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->setStyleSheet(white);
        auto* v = new QLabel;
        v->setObjectName(QString("lblResult(%1)").arg(i));
        v->setFrameShape(QFrame::Box);
        // Wide enough for the longest Single text plus 8 pixels, and at least 90, so that results
        // are not cut off.
        v->setMinimumWidth(std::max(90, QFontMetrics(v->font()).horizontalAdvance(plat::kWidestSingleText) + 8));
        v->setStyleSheet("background-color: #ffffc0;");
        lblRes[static_cast<std::size_t>(i)] = r;
        lblResult[static_cast<std::size_t>(i)] = v;
        g->addWidget(r, i + 1, 0);
        g->addWidget(v, i + 1, 1, 1, 2);
    }
    cmdGraphCalcExec = new QPushButton("Berechnen");
    cmdGraphCalcExec->setObjectName("cmdGraphCalcExec");
    cmdGraphCalcExec->setStyleSheet("background-color: #c0ffc0;");
    cmdCloseGraphCalc = new QPushButton("Schließen  <Esc>");
    cmdCloseGraphCalc->setObjectName("cmdCloseGraphCalc");
    g->addWidget(cmdGraphCalcExec, 6, 0);
    g->addWidget(cmdCloseGraphCalc, 6, 1, 1, 2);
    // Routes key presses and focus changes of the box through eventFilter.
    txtX->installEventFilter(this);
    connect(cmdGraphCalcExec, &QPushButton::clicked, this, [this] { cmdGraphCalcExec_Click(); });
    connect(cmdCloseGraphCalc, &QPushButton::clicked, this, [this] { frameOf(this)->close(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdCloseGraphCalc, &QPushButton::click);
    ctx_.app.registry.registerForm(kName, this);
}

frmVGraphCalc::~frmVGraphCalc() { ctx_.app.registry.unregisterForm(this); }

void frmVGraphCalc::closeEvent(QCloseEvent* e) {
    // Unloaded from here on, also when the chart window closes only this widget.
    ctx_.app.registry.unregisterForm(this);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QTimer::singleShot(0, sub, [sub] { sub->close(); });
    e->accept();
}

// Places the window relative to the chart and sets up the rows. The frame must already have its
// final size, because its width enters the position; cmdSingleCalc_Click therefore calls
// adjustSize first. Without a chart, left edge and chart width both count as 0.
void frmVGraphCalc::Form_Load() {
    const auto& ws = ctx_.app.ws;
    QWidget* f = frameOf(this);
    int left = 0, chartWidth = 0;
    if (QWidget* chart = ctx_.app.registry.form("frmVGraph2D")) {
        QWidget* cf = frameOf(chart);
        left = plat::pixelsToTwipsX(cf->x(), this);
        chartWidth = plat::pixelsToTwipsX(cf->width(), this);
    }
    const int width = plat::pixelsToTwipsX(f->width(), this);
    f->move(plat::twipsToPixelsX(vel::SingleCalcLeft(left, chartWidth, width), this),
            plat::twipsToPixelsY(plat::screenHeightTwips() / 15, this));

    txtX->setText("0");
    lblZeit->setText(QString::fromStdString(ws.ZeitEinheit));
    // In this diagram x is a concentration and there is one result, so only the first value box
    // stays visible. The return is needed: the species loop below would set the visibility again
    // from the mask.
    if (ws.ModelNr == 10 && ws.MMDiagramm != 0) {
        const bool norm = ws.MMNormiert != 0;
        lblXEingabe->setText(norm ? "c(S)/KM" : "c(S)");
        lblZeit->setText(norm ? "" : "mol/L");
        for (int i = 0; i < 5; ++i) {
            lblRes[static_cast<std::size_t>(i)]->clear();
            lblResult[static_cast<std::size_t>(i)]->clear();
            if (i >= 1) lblResult[static_cast<std::size_t>(i)]->hide();
        }
        lblRes[0]->setText("r(P)/r(P)max");
        return;
    }
    if (ws.ModelNr == 10) {
        lblRes[0]->setText("c(E)");
        lblRes[1]->setText("c(S)");
        lblRes[2]->setText("c(ES)");
    }
    // Species are numbered from 1, rows from 0: species 3 decides about row 2, captioned c(C), or
    // c(ES) for model 10.
    for (int i = 1; i <= 5; ++i) {
        const bool v = vel::MaskHas(ws.SpeziesMaske, i);
        lblResult[static_cast<std::size_t>(i - 1)]->clear();
        lblResult[static_cast<std::size_t>(i - 1)]->setVisible(v);
        lblRes[static_cast<std::size_t>(i - 1)]->setVisible(v);
    }
}

bool frmVGraphCalc::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == txtX && ev->type() == QEvent::KeyPress)
        return plat::filterNumericKey(txtX, static_cast<QKeyEvent*>(ev), [this](int& k) { txtX_KeyPress(k); });
    if (obj == txtX && ev->type() == QEvent::FocusIn) {
        txtX->selectAll();
        // The filter sees FocusIn before the line edit handles it, and a mouse click then places
        // the cursor and drops the selection. The zero timer selects the text again once the
        // current event is done.
        QTimer::singleShot(0, txtX, [this] { txtX->selectAll(); });
    }
    return QWidget::eventFilter(obj, ev);
}

// Codes 3 and 22 pass before the numeric check could refuse them. Refused keys are handed back as
// 0, and so is 13 after it has started the calculation.
void frmVGraphCalc::txtX_KeyPress(int& key) {
    if (key == 3 || key == 22) return;
    if (!vel::CheckNumKey(key)) {
        key = 0;
        return;
    }
    if (key == 13) {
        cmdGraphCalcExec_Click();
        key = 0;
    }
}

// Parses x, calculates and shows the result. An x that SingleCalcAccepts refuses for the current
// axis end only beeps and leaves the earlier results standing.
void frmVGraphCalc::cmdGraphCalcExec_Click() {
    auto& ws = ctx_.app.ws;
    const double x = num::val(txtX->text().toStdString());
    if (!vel::SingleCalcAccepts(x, ws.Graf.xmax)) {
        ctx_.app.msgs.beep();
        return;
    }
    // Six entries because species use indexes 1 to 5; entry 0 is not displayed.
    std::array<double, 6> c{};
    int16_t err = 0;
    // An exception is turned into an error code, so both kinds of failure end in the same message
    // and none escapes into the Qt event loop.
    try {
        vel::CalcConcAtTime(ws, ws.ModelNr, x, c, err);
    } catch (const std::exception&) {
        err = -1;
    }
    // a time beyond the drawn course (a widened axis) may carry a
    // concentration past the Single range: refused, naming the feeds
    bool fit = true;
    // Checks the doubles before they are narrowed to float below. All five species count, hidden
    // rows included: a single value out of range refuses the whole result.
    for (int i = 1; i <= 5; ++i) fit = fit && num::fitsSingle(c[static_cast<std::size_t>(i)]);
    if (err != 0) {
        // stale values would pass for results: tell the user instead
        ctx_.app.msgs.msgBox("Berechnungsfehler aufgetreten", plat::Critical, "Meldung von Sub cmdGraphCalcExec");
    } else if (!fit) {
        for (QLabel* l : lblResult) l->clear();
        ctx_.app.msgs.msgBox(vel::ResultOutOfRangeLine(ws), plat::Critical, " Ausführung nicht möglich ");
    } else {
        for (int i = 1; i <= 5; ++i)
            lblResult[static_cast<std::size_t>(i - 1)]->setText(
                QString::fromStdString(num::singleText(static_cast<float>(c[static_cast<std::size_t>(i)]))));
    }
    // The focus goes to the window first, because setFocus on a box that already has it raises no
    // FocusIn. This way the filter selects the old x, and the next number typed replaces it.
    if (isVisible()) setFocus();
    if (txtX->isVisible()) txtX->setFocus();
}

void cmdSingleCalc_Click(SimContext& ctx) {
    auto& ws = ctx.app.ws;
    if (ws.RateModus != 0) {
        ctx.app.msgs.msgBox("die Berechnung von Reaktionsgeschwindigkeiten wird z. Z. nicht unterstüzt", plat::Critical,
                            " Ausführung nicht möglich ");
        return;
    }
    // closeEvent removes the form from the registry, so a window that is closing is not picked up
    // again here. An existing window keeps its typed value, since Form_Load runs only for a new
    // one.
    auto* w = ctx.app.registry.formAs<frmVGraphCalc>(frmVGraphCalc::kName);
    if (!w) {
        w = new frmVGraphCalc(ctx);
        QMdiSubWindow* sub = ctx.mdi ? ctx.mdi->addSubWindow(w, plat::kFixedChildFrame)
                                     : nullptr;
        // Whichever widget is outermost deletes itself on closing; a subwindow takes the
        // calculator inside it along.
        if (sub) sub->setAttribute(Qt::WA_DeleteOnClose);
        else w->setAttribute(Qt::WA_DeleteOnClose);
        frameOf(w)->adjustSize();
        w->Form_Load();
    }
    QWidget* f = frameOf(w);
    f->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f); sub && ctx.mdi) ctx.mdi->setActiveSubWindow(sub);
    w->txtX->setFocus();
}
