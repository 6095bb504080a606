/*
 * Shows a dose of dye washing through a cascade of stirred tanks and leaves the outlet curve ready
 * for the chart. Control runs from dose to start to timer ticks to the end of the run; a tick
 * steps flow_, repaints the tanks and checks whether the run is finished. The concentrations live
 * in flow_, while the tank number, the window position and the outlet series go to the shared
 * workspace. StopCascade is the common reset for editing N, for Stopp and for a finished run. It
 * replaces flow_ and disables the chart button, so results are read before it and the button is
 * enabled after it.
 */
#include "reactors/ui/frm_verweilzeit.h"

#include "chart/ui/frm_vgraph2d.h"
#include "chart/ui/grafik.h"
#include "shared/ui/window_host.h"
#include "platform/ui/mdi_frames.h"
#include "platform/ui/screen.h"
#include "platform/ui/twips_picture.h"
#include "reactors/ui/stirrer_animation.h"
#include "reactors/ui/tank_picture.h"
#include "platform/numtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";
// The drawing area in window twips: from the feed pipes to below the measuring points.
constexpr int kPicTop = 2000, kPicHeight = 3700;

// Green and blue share one value, so the colour moves between white (255) and pure red (0) as the
// tracer value changes.
QColor tracerColour(float c) {
    const int g = vel::tracerGreen(c);
    return QColor(255, g, g);
}

} // namespace

// Builds the controls only; the workspace values are applied in Form_Load at the first show. Until
// then loaded_ is false and the text handler does nothing.
frmVerweilzeit::frmVerweilzeit(SimContext& ctx) : ctx_(ctx), ws_(ctx.app.ws) {
    setObjectName(kName);
    setWindowTitle("  Visualisierung: Verweilzeit eines Tracers (Farbstoff) in Rührkessell / Rührkesselkaskade");
    plat::requestFixedChildFrame(this);

    auto* frame4 = new QWidget;
    frame4->setObjectName("Frame4");
    auto* f4 = new QHBoxLayout(frame4);
    f4->setContentsMargins(0, 0, 0, 0);
    f4->addWidget(new QLabel("Stufenzahl N "));
    txtNKask = new QLineEdit(" 5");
    txtNKask->setObjectName("txtNKask");
    txtNKask->setMaxLength(2);
    txtNKask->setFixedWidth(fontMetrics().horizontalAdvance("00000"));
    Label1 = new QLabel;
    Label1->setObjectName("Label1");
    f4->addWidget(txtNKask);
    f4->addWidget(Label1);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    cmdIndikatorfarbe = button("cmdIndikatorfarbe", "Farbstoff-Zugabe in Kessel 1");
    cmdIndikatorfarbe->setDefault(true);
    Label2 = new QLabel("=>");
    cmdStartFlow = button("cmdStartFlow", "Start Flow");
    QFont bold = cmdStartFlow->font();
    bold.setBold(true);
    cmdStartFlow->setFont(bold);
    cmdVZStop = button("cmdVZStop", "Stopp");
    cmdVZStop->setToolTip(" (auch: Kessel neu zeichnen) ");
    chkAnimation = new QCheckBox("Rührer-Animation");
    chkAnimation->setObjectName("chkAnimation");
    Label3 = new QLabel("Durchflussgeschwindigkeit  =>");
    Label4 = new QLabel("min.");
    Label5 = new QLabel("max.");
    Slider_verzoegerung = new QSlider(Qt::Horizontal);
    Slider_verzoegerung->setObjectName("Slider_verzoegerung");
    Slider_verzoegerung->setRange(0, 5);
    Slider_verzoegerung->setSingleStep(1);
    Slider_verzoegerung->setPageStep(1);
    Slider_verzoegerung->setTickPosition(QSlider::TicksBelow);
    Slider_verzoegerung->setFixedWidth(plat::twipsToPixelsX(1500, this));
    cmdDiagram = button("cmdDiagram", "Diagramm zeichnen: c(Tracer) = f(t) an der Messstelle");
    cmdDiagram->setToolTip(" Versuchsende: Tracer-Konz. auf 0,5 % des Anfangswerts abgesunken ");
    cmdHelp = button("cmdHelp", "Hilfe");
    cmdEsc = button("cmdEsc", "Schließen <Esc>");

    auto* row1 = new QHBoxLayout;
    row1->addWidget(frame4);
    row1->addWidget(cmdIndikatorfarbe);
    row1->addWidget(Label2);
    row1->addWidget(cmdStartFlow);
    row1->addWidget(cmdVZStop);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    row2->addWidget(chkAnimation);
    row2->addSpacing(20);
    row2->addWidget(Label3);
    row2->addWidget(Label4);
    row2->addWidget(Slider_verzoegerung);
    row2->addWidget(Label5);
    row2->addStretch();

    pictureClip_ = new QWidget;
    // The clip starts at 9940 - 240 = 9700 twips wide, while the picture is created for the wide
    // layout. txtNKask_Change widens both together, so the picture's size must keep following the
    // clip's.
    pictureClip_->setFixedSize(plat::twipsToPixelsX(kNarrowWidth - 240, this), plat::twipsToPixelsY(kPicHeight, this));
    picture_ = new plat::TwipsPicture(0, kPicTop, kWideWidth, kPicHeight, pictureClip_);
    picture_->setBackColor(Qt::white);
    picture_->move(0, 0);
    // the drawing holds seven tanks; the picture shows as many as the clip
    picture_->setFixedSize(pictureClip_->size());
    // The index is the tank number, so entry 0 of lblMessung stays null and loops must start at 1.
    for (int i = 1; i <= vel::kMaxTracerTanks; ++i) {
        auto* l = new QLabel("Messstelle c(Tracer)", picture_);
        l->setObjectName(QString("lblMessung(%1)").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        // Needed for FillTracerTank, which shows the tank's colour through the label's palette
        // background.
        l->setAutoFillBackground(true);
        l->setWordWrap(true);  // the caption in two lines fits the label's size
        QFont small = l->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        l->setFont(small);
        l->setToolTip(" autom. Versuchsende, wenn die Farbstoffkonzentration an dieser Messstelle auf <  0,5 Prozent der "
                      "Anfangskonz.  gesunken ist ");
        // Labels sit 1920 twips apart. Label 5 spans 8400 to 9612 and still fits the narrow clip
        // of 9700; label 6 ends at 11532 and needs the wide one. The y value is a window
        // coordinate, so kPicTop is taken off: 5160 - 2000 = 3160 inside the picture.
        l->setGeometry(plat::twipsToPixelsX(720 + 1920 * (i - 1), this), plat::twipsToPixelsY(5160 - kPicTop, this),
                       plat::twipsToPixelsX(1212, this), plat::twipsToPixelsY(444, this));
        l->hide();
        lblMessung[std::size_t(i)] = l;
    }
    stirrers_ = std::make_unique<StirrerAnimation>(*picture_, 3700, 3900);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdDiagram);
    bottom->addStretch();
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdEsc);
    auto* all = new QVBoxLayout(this);
    all->addLayout(row1);
    all->addLayout(row2);
    all->addWidget(pictureClip_);
    all->addLayout(bottom);

    flowTimer_.setSingleShot(false);
    flowTimer_.setTimerType(Qt::PreciseTimer);  // the fast positions differ by a millisecond
    connect(&flowTimer_, &QTimer::timeout, this, [this] { flowStep(); });
    // The loaded_ test keeps text changes before Form_Load from redrawing tanks or writing NTracer
    // to the workspace.
    connect(txtNKask, &QLineEdit::textChanged, this, [this] {
        if (loaded_) txtNKask_Change();
    });
    // "Farbstoff-Zugabe" is the window's default button: Enter presses it from
    // any control, except on another button, which Enter presses instead.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        // A focused button counts only if it lies inside this window; otherwise the dose button is
        // taken. A disabled target is skipped, so Enter does nothing during a run unless an
        // enabled button has the focus.
        connect(enter, &QShortcut::activated, this, [this] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            QPushButton* b = focused && isAncestorOf(focused) ? focused : cmdIndikatorfarbe;
            if (b->isEnabled()) b->click();
        });
    }
    connect(cmdIndikatorfarbe, &QPushButton::clicked, this, [this] { cmdIndikatorfarbe_Click(); });
    connect(cmdStartFlow, &QPushButton::clicked, this, [this] { cmdStartFlow_Click(); });
    connect(cmdVZStop, &QPushButton::clicked, this, [this] { cmdVZStop_Click(); });
    connect(chkAnimation, &QCheckBox::toggled, this, [this] { chkAnimation_Click(); });
    connect(cmdDiagram, &QPushButton::clicked, this, [this] { cmdDiagram_Click(); });
    // Opening the help also presses Stopp, which ends a running flow or resets the tanks. With an
    // empty N the Stopp button is disabled and click() has no effect.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        ctx_.app.help.showTopic(6001);
        cmdVZStop->click();
    });
    // Closes the MDI frame when there is one, not just the widget inside it, so that no empty
    // frame remains.
    connect(cmdEsc, &QPushButton::clicked, this, [this] { frame()->close(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdEsc, &QPushButton::click);

    ctx_.app.registry.registerForm(kName, this);
}

frmVerweilzeit::~frmVerweilzeit() {
    flowTimer_.stop();
    ctx_.app.registry.unregisterForm(this);
}

// The MDI subwindow if the form sits in one, otherwise the form itself. Moving, sizing and closing
// go through this, because inside a subwindow the form's own position is relative to the frame.
QWidget* frmVerweilzeit::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<frmVerweilzeit*>(this);
}

void frmVerweilzeit::setButtonGreen(QPushButton* b, bool green) {
    b->setStyleSheet(green ? "background-color: rgb(192,255,192);" : "");
}

void frmVerweilzeit::setIdleControlsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Label5, Slider_verzoegerung}) w->setEnabled(on);
}

// A widget can be shown many times, but loading and the activation hook must happen once. loaded_,
// set in Form_Load, ensures that and prevents a second connection to aboutToActivate.
void frmVerweilzeit::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (loaded_) return;
    Form_Load();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { Form_Activate(); });
}

// Restores position, tank number and animation choice from the workspace and hides the frmVelModel
// window, which closeEvent shows again.
void frmVerweilzeit::Form_Load() {
    frame()->move(plat::twipsToPixelsX(ws_.VerweilzeitLeft, this), plat::twipsToPixelsY(ws_.VerweilzeitTop, this));
    if (QWidget* m = ctx_.app.registry.form("frmVelModel"))
        (qobject_cast<QMdiSubWindow*>(m->parentWidget()) ? m->parentWidget() : m)->hide();
    flowTimer_.stop();
    stirrers_->stop();
    chkAnimation->setEnabled(true);
    cmdStartFlow->setEnabled(false);
    setButtonGreen(cmdStartFlow, false);
    setIdleControlsEnabled(true);
    cmdDiagram->setEnabled(false);
    setButtonGreen(cmdDiagram, false);
    // A workspace value of 0 means one tank here, since the cascade needs at least one.
    if (ws_.NTracer == 0) ws_.NTracer = 1;
    flow_ = vel::TracerFlow(ws_.NTracer);
    // Must be set before setText below, or the textChanged connection would ignore the new number.
    loaded_ = true;
    txtNKask->setText(QString::number(ws_.NTracer));
    if (txtNKask->text() == QString::number(ws_.NTracer)) txtNKask_Change();  // the text did not change
    Label1->setText(QString("(0 < N < %1)").arg(vel::kMaxTracerTanks + 1));
    {
        // The handler is called explicitly below, because setChecked emits nothing when the state
        // stays the same. Blocking the signal keeps it from running twice when the state does
        // change.
        const QSignalBlocker b(chkAnimation);
        chkAnimation->setChecked(ws_.RuehrerAnimation != 0);
    }
    chkAnimation_Click();
    Slider_verzoegerung->setValue(1);
    frame()->adjustSize();
}

// Activating the window acts like Stopp: a running flow ends with its series kept, and an idle
// window gets freshly drawn tanks.
void frmVerweilzeit::Form_Activate() {
    if (txtNKask->isVisible()) txtNKask->setFocus();
    cmdVZStop->click();
}

void frmVerweilzeit::drawPipes() { reactors::drawTankPipes(*picture_, flow_.tanks()); }

// Rebuilds everything that depends on N. The chart of the previous run is unloaded first, and
// StopCascade still works on the old number of tanks, because flow_ is replaced only further down.
// An empty box is not an error: one tank is drawn, but dosing and Stopp are locked until a number
// is typed.
void frmVerweilzeit::txtNKask_Change() {
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    cmdDiagram->setEnabled(false);
    setButtonGreen(cmdDiagram, false);
    StopCascade();
    const QString text = txtNKask->text();
    int n = 1;
    if (text.trimmed().isEmpty()) {
        cmdVZStop->setEnabled(false);
        cmdIndikatorfarbe->setEnabled(false);
    } else {
        n = vel::tracerTanksFromText(text.toStdString());
        if (n < 1) {
            ctx_.app.msgs.msgBox("N muss zwischen 1 und " + std::to_string(vel::kMaxTracerTanks) + " liegen",
                                 plat::Critical, kNotPossible);
            // setText re-enters this handler, which then runs completely for "1". The flag stops a
            // further replacement from inside that nested call. Afterwards the outer call goes on
            // with n = 1 and so reaches the same state.
            if (!inNChange_) {
                inNChange_ = true;
                txtNKask->setText("1");  // runs this handler for "1"
                txtNKask->selectAll();   // the next key replaces it instead of making "1x"
                inNChange_ = false;
            }
            n = 1;
        }
        cmdIndikatorfarbe->setEnabled(true);
        cmdVZStop->setEnabled(true);
    }
    ws_.NTracer = static_cast<int16_t>(n);
    flow_ = vel::TracerFlow(n);
    if (n > 5 && widthTwips_ != kWideWidth) {
        widthTwips_ = kWideWidth;  // not made narrower again
        pictureClip_->setFixedWidth(plat::twipsToPixelsX(kWideWidth - 240, this));
        picture_->setFixedWidth(pictureClip_->width());
        frame()->adjustSize();
    }
    picture_->clear();
    // Only the last tank carries a measuring point, since the outlet of the cascade is what gets
    // measured.
    for (int i = 1; i <= vel::kMaxTracerTanks; ++i) lblMessung[std::size_t(i)]->setVisible(i == n);
    drawPipes();
    for (int i = 1; i <= n; ++i) DrawTracerTank(i);
}

// Draws tank i empty, in white. The flood fill, for tank 1 only, starts 400 twips left of the
// tank's centre and depends on the outlines around that point, so it has to follow the drawing.
void frmVerweilzeit::DrawTracerTank(int i) {
    plat::TwipsPicture& p = *picture_;
    reactors::drawStirredTank(p, i, Qt::white);
    if (i == 1) p.floodFill(reactors::tankCentre(1) - 400, 2545);
}

// Paints tank i in its current colour and also passes on the colour of the tank before it. Tank 1
// has no predecessor and uses its own colour twice, which also avoids asking flow_ for a tank 0.
void frmVerweilzeit::FillTracerTank(int i) {
    const QColor own = tracerColour(flow_.tank(i));
    reactors::fillStirredTank(*picture_, i, own, i > 1 ? tracerColour(flow_.tank(i - 1)) : own);
    QPalette pal = lblMessung[std::size_t(i)]->palette();
    pal.setColor(QPalette::Window, own);
    lblMessung[std::size_t(i)]->setPalette(pal);
}

// Puts the dose into the model and repaints tank 1 alone. The dose button locks itself and Start
// is released, so the flow can only be started from here after dosing.
void frmVerweilzeit::cmdIndikatorfarbe_Click() {
    cmdDiagram->setEnabled(false);
    setButtonGreen(cmdDiagram, false);
    flow_.dose();
    cmdStartFlow->setEnabled(true);
    setButtonGreen(cmdStartFlow, true);
    cmdIndikatorfarbe->setEnabled(false);
    setButtonGreen(cmdIndikatorfarbe, false);
    FillTracerTank(1);
    if (txtNKask->isVisible()) txtNKask->setFocus();
}

void frmVerweilzeit::cmdVZStop_Click() {
    if (flowTimer_.isActive()) finishFlow();  // keeps the series so far, then redraws the tanks
    else StopCascade();
    if (txtNKask->isVisible() && txtNKask->isEnabled()) txtNKask->setFocus();
}

// Returns to clean tanks, ready for a new dose. A fresh TracerFlow with the same tank count drops
// all concentrations, while the outlet series in the workspace leaves this method unchanged;
// finishFlow relies on that, having stored it just before.
void frmVerweilzeit::StopCascade() {
    stirrers_->stop();
    chkAnimation->setEnabled(true);
    picture_->clear();
    drawPipes();
    const std::vector<float> kept = ws_.TracerAusgang;
    flow_ = vel::TracerFlow(flow_.tanks());
    for (int i = 1; i <= flow_.tanks(); ++i) {
        DrawTracerTank(i);
        FillTracerTank(i);
    }
    ws_.TracerAusgang = kept;
    cmdStartFlow->setEnabled(false);
    setButtonGreen(cmdStartFlow, false);
    setIdleControlsEnabled(true);
    cmdIndikatorfarbe->setEnabled(!txtNKask->text().trimmed().isEmpty());
    setButtonGreen(cmdIndikatorfarbe, true);
    txtNKask->setEnabled(true);
    cmdDiagram->setEnabled(false);
    setButtonGreen(cmdDiagram, false);
}

// Locks the inputs that would change the cascade during the run; StopCascade releases them again.
void frmVerweilzeit::cmdStartFlow_Click() {
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdIndikatorfarbe, txtNKask, cmdStartFlow, cmdDiagram})
        w->setEnabled(false);
    for (QPushButton* b : {cmdIndikatorfarbe, cmdStartFlow, cmdDiagram}) setButtonGreen(b, false);
    setIdleControlsEnabled(false);
    if (ws_.RuehrerAnimation)
        for (int i = 1; i <= flow_.tanks(); ++i) stirrers_->start(reactors::tankCentre(i));
    chkAnimation->setEnabled(false);
    // The run: the series starts empty, tank 1 holds the dose.
    flow_.dose();
    ws_.TracerAusgang = flow_.outletSeries();
    // The slider is read once. It is disabled during the run, so the step interval stays constant
    // from start to end.
    flowTimer_.start(vel::tracerStepMs(Slider_verzoegerung->value()));
}

// The end test comes last, because finishFlow replaces flow_ with an undosed cascade.
void frmVerweilzeit::flowStep() {
    flow_.step();
    for (int i = 1; i <= flow_.tanks(); ++i) FillTracerTank(i);
    if (flow_.finished()) finishFlow();
}

// Ends a run, whether the dye is washed out or Stopp was pressed. Series and step count must be
// taken before StopCascade discards flow_, and the chart button enabled after it, since the reset
// disables it. A run stopped after 2 steps offers no chart; one of 3 steps does.
void frmVerweilzeit::finishFlow() {
    flowTimer_.stop();
    ws_.TracerAusgang = flow_.outletSeries();
    const int steps = flow_.steps();
    ctx_.app.msgs.beep();
    StopCascade();
    if (steps > 2) {
        cmdDiagram->setEnabled(true);
        setButtonGreen(cmdDiagram, true);
    }
    if (txtNKask->isVisible()) txtNKask->setFocus();
}

void frmVerweilzeit::cmdDiagram_Click() {
    ws_.KurvenZuZeichnen = 1;
    ws_.DiagrammTyp = 110;
    // The focus first: given afterwards it would bring this window back over the chart.
    if (txtNKask->isVisible()) txtNKask->setFocus();
    GrafZentrale(ctx_.chart, 110);
}

// Stores the choice as -1 or 0. Ticking starts a stirrer in each tank and locks the box until
// StopCascade stops the blades and frees it. The box then stays ticked, so the next start of the
// flow turns the blades again.
void frmVerweilzeit::chkAnimation_Click() {
    ws_.RuehrerAnimation = chkAnimation->isChecked() ? -1 : 0;
    if (chkAnimation->isChecked()) {
        for (int i = 1; i <= flow_.tanks(); ++i) stirrers_->start(reactors::tankCentre(i));
        chkAnimation->setEnabled(false);
    } else {
        stirrers_->stop();
    }
}

// Can run twice, because closing the subwindow sends its widget another close event. closed_ lets
// the second pass through without saving or unloading again.
void frmVerweilzeit::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    closed_ = true;
    // The flow and the blades end with the window.
    flowTimer_.stop();
    stirrers_->stop();
    QWidget* f = frame();
    ws_.VerweilzeitLeft = static_cast<int16_t>(plat::pixelsToTwipsX(f->x(), this));
    ws_.VerweilzeitTop = static_cast<int16_t>(plat::pixelsToTwipsY(f->y(), this));
    ctx_.app.registry.unregisterForm(this);
    if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    if (QWidget* m = ctx_.app.registry.form("frmVelModel"))
        (qobject_cast<QMdiSubWindow*>(m->parentWidget()) ? m->parentWidget() : m)->show();
    // Deferred to the event loop so that the frame is not closed from within its own child's close
    // handling. With sub as context, the call is dropped if the frame is destroyed first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) QTimer::singleShot(0, sub, [sub] { sub->close(); });
    e->accept();
}

// The factory keeps a reference to ctx, which must therefore outlive the registration. Each call
// builds a new window that deletes itself on closing; what carries over to the next one is in the
// workspace.
void InstallTracerWindow(WindowHost& main, SimContext& ctx) {
    main.registerWindowFactory(frmVerweilzeit::kName, [&ctx]() -> QWidget* {
        auto* w = new frmVerweilzeit(ctx);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}
