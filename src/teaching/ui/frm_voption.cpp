/*
 * Builds the options dialog of the Monte Carlo game and carries its settings between the shared
 * workspace and the controls. Construction lays out the widgets and then loads the workspace
 * values into them. While the window is open, the delay, point size and fill live in the controls
 * and the two colours in NeueFarbeA and NeueFarbeP. OK writes them all back and lets an open game
 * window redraw, while cancel, Escape and the title bar button close without that write. A newly
 * picked colour shows at once on the game's headline.
 */
#include "teaching/ui/frm_voption.h"

#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "teaching/ui/frm_monte_carlo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QColorDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

using plat::colorOfRgb;

// The button face itself serves as the colour swatch, so the style sheet has to be set again after
// every change of the value.
void showColour(QPushButton* b, int32_t v) {
    b->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid gray; }").arg(colorOfRgb(v).name()));
}

} // namespace

// build() must run before Form_Load(), which writes into the controls created there. Since closing
// deletes the window, it has to be created with new, and pointers to it must not be kept past the
// close.
frmVOption::frmVOption(TeachingContext& ctx)
    : QWidget(ctx.topLevelParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                      Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx), ws_(ctx.sim.app.ws) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("   Optionen");
    ctx_.sim.app.registry.registerForm(kName, this);
    build();
    Form_Load();
}

// Covers destruction without a close event, for instance when the parent window is deleted. After
// a normal close the form has already been unregistered, so the call has to tolerate repetition.
frmVOption::~frmVOption() { ctx_.sim.app.registry.unregisterForm(this); }

void frmVOption::build() {
    // The places were made for a narrower font: the window widens as far as its
    // longest caption and its cancel button need.
    const QFontMetrics fm(font());
    // Each ratio is the pixels a caption needs over the pixels its place offers; the largest wins,
    // and 1.0 keeps the layout from shrinking. If 2040 twips give 136 pixels and the caption with
    // its margin needs 170, everything is stretched by 1.25. Only horizontal measures pass through
    // this factor, heights stay as they are.
    const double widen = std::max({1.0, (fm.horizontalAdvance("Punktgröße im Diagramm") + 8.0) / plat::twipsToPixelsX(2040, this),
                                   (fm.horizontalAdvance("Abbrechen <Esc>") + 16.0) / plat::twipsToPixelsX(1452, this)});
    auto tw = [this, widen](double t) { return plat::twipsToPixelsX(t * widen, this); };
    auto th = [this](double t) { return plat::twipsToPixelsY(t, this); };
    auto at = [&](QWidget* w, int l, int t, int wd, int h) { w->setGeometry(tw(l), th(t), tw(wd), th(h)); };
    // The outer size is 3372 x 4404 twips; the inside is that less the frame.
    setFixedSize(tw(3372) - 8, th(4404) - th(360));

    auto* fra = new QGroupBox("Monte-Carlo-Simulation", this);
    fra->setObjectName("fraSlider");
    fra->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
    fra->setToolTip(" für sehr schnelle Rechner ");
    at(fra, 120, 120, 3132, 2892);
    auto label = [&](const QString& text, int l, int t, int wd, int h) {
        auto* x = new QLabel(text, fra);
        x->setStyleSheet("color: black; font-weight: normal;");
        at(x, l, t, wd, h);
        return x;
    };
    label("0", 240, 240, 252, 252);
    Label2 = label("=> Verzögerung", 480, 240, 1932, 252);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label2->setToolTip(" für sehr schnelle Rechner ");
    label("x 10", 2520, 240, 492, 252);
    Slider_geschwindigkeit = new QSlider(Qt::Horizontal, fra);
    Slider_geschwindigkeit->setRange(0, 5);
    Slider_geschwindigkeit->setTickInterval(1);
    Slider_geschwindigkeit->setTickPosition(QSlider::TicksBelow);
    Slider_geschwindigkeit->setPageStep(1);
    at(Slider_geschwindigkeit, 240, 480, 2652, 372);
    label("Punktgröße im Diagramm", 240, 1080, 2052, 252);
    Label56 = new QLabel(fra);
    Label56->setStyleSheet("background-color: white; color: black; font-weight: normal;");
    Label56->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    at(Label56, 2280, 960, 256, 372);
    // the number box holds its largest value; its arrows stand beside it, not on it
    Label56->resize(std::max(Label56->width(), fm.horizontalAdvance(QString(" %1").arg(kMaxPointSize)) + 6), Label56->height());
    UpDown1_Up = new QToolButton(fra);
    UpDown1_Up->setArrowType(Qt::UpArrow);
    UpDown1_Down = new QToolButton(fra);
    UpDown1_Down->setArrowType(Qt::DownArrow);
    // Taken from the box after its possible enlargement, so the arrows move right along with it.
    const int arrows = Label56->x() + Label56->width();
    UpDown1_Up->setGeometry(arrows, th(960), tw(156) + 4, th(372) / 2);
    // The lower arrow gets the remainder of the halving, so an odd height leaves no gap: 25 pixels
    // split into 12 and 13.
    UpDown1_Down->setGeometry(arrows, th(960) + th(372) / 2, tw(156) + 4, th(372) - th(372) / 2);
    chkSolidPoints = new QCheckBox("Diagramm-Punkte gefüllt", fra);
    chkSolidPoints->setStyleSheet("color: black; font-weight: normal;");
    at(chkSolidPoints, 240, 1440, 2772, 252);
    label("A-Molekülfarbe", 360, 1920, 1812, 252);
    label("P-Molekülfarbe", 360, 2280, 1812, 252);
    cmdAColor = new QPushButton(fra);
    cmdAColor->setToolTip(" Klick ");
    at(cmdAColor, 2280, 1920, 252, 252);
    cmdPColor = new QPushButton(fra);
    cmdPColor->setToolTip(" Klick ");
    at(cmdPColor, 2280, 2280, 252, 252);

    cmdClose = new QPushButton("Abbrechen <Esc>", this);
    at(cmdClose, 120, 3600 - 360, 1452, 512);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setStyleSheet("QPushButton { background-color: #c0ffc0; }");
    at(cmdOK, 1800, 3600 - 360, 1452, 512);

    connect(UpDown1_Up, &QToolButton::clicked, this, [this] { UpDown1_PointSize_Change(1); });
    connect(UpDown1_Down, &QToolButton::clicked, this, [this] { UpDown1_PointSize_Change(-1); });
    connect(cmdAColor, &QPushButton::clicked, this, &frmVOption::cmdAColor_Click);
    connect(cmdPColor, &QPushButton::clicked, this, &frmVOption::cmdPColor_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVOption::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVOption::cmdClose_Click);
}

void frmVOption::Form_Load() {
    // The right edge at two thirds of the screen width, 480 twips from the top.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenW = screen ? screen->geometry().width() : 1024;
    move(int(std::lrint(2.0 * screenW)) / 3 - frameGeometry().width(), plat::twipsToPixelsY(480, this));
    // The slider counts twelfths: a stored delay of 0.25 gives position 3. Rounding matters
    // because 5/12 as a float lies slightly below its true value, and truncation would turn
    // position 5 into 4.
    Slider_geschwindigkeit->setValue(int(std::lrint(double(ws_.MCVerzoegerung) * 12)));
    // Zero counts as not yet set. The default goes straight into the workspace, so it remains even
    // if the dialog is cancelled.
    if (ws_.MCPunktgroesse == 0) ws_.MCPunktgroesse = 7;
    Label56->setText(QString::fromStdString((ws_.MCPunktgroesse >= 0 ? " " : "") + std::to_string(ws_.MCPunktgroesse)));
    chkSolidPoints->setChecked(ws_.MCPunkteGefuellt != 0);
    // Working copies: the pickers change only these, and the workspace colours stay untouched
    // until OK.
    NeueFarbeA = ws_.MCFarbeA;
    NeueFarbeP = ws_.MCFarbeP;
    showColour(cmdAColor, NeueFarbeA);
    showColour(cmdPColor, NeueFarbeP);
}

// The label's text is the only store of the pending size, so it is parsed, stepped and written
// back. At either limit a further click leaves the number unchanged.
void frmVOption::UpDown1_PointSize_Change(int step) {
    const int now = Label56->text().trimmed().toInt();
    const int next = std::clamp(now + step, kMinPointSize, kMaxPointSize);
    Label56->setText(QString(" %1").arg(next));
}

// Changes the working copy passed by reference and repaints its button. A picker supplied by the
// context takes the place of Qt's own dialog.
void frmVOption::pickColour(QPushButton* button, int32_t& colour, const char* label) {
    const QColor start = colorOfRgb(colour);
    QColor chosen = ctx_.pickColor ? ctx_.pickColor(start) : QColorDialog::getColor(start, this);
    if (!chosen.isValid()) chosen = start; // cancelled: the colour given comes back
    colour = plat::rgbOfColor(chosen);
    showColour(button, colour);
    // a preview on the game window's headline; its board follows with OK
    if (auto* mc = ctx_.sim.app.registry.formAs<frmMonteCarlo>(frmMonteCarlo::kName)) {
        // The string only selects the headline label to tint; anything other than "lblA" means the
        // label of P.
        QLabel* l = std::string_view(label) == "lblA" ? mc->lblA : mc->lblP;
        l->setStyleSheet(QString("color: %1;").arg(colorOfRgb(colour).name()));
    }
}

void frmVOption::cmdAColor_Click() { pickColour(cmdAColor, NeueFarbeA, "lblA"); }
void frmVOption::cmdPColor_Click() { pickColour(cmdPColor, NeueFarbeP, "lblP"); }

// The point size and fill must be stored before applyPointStyle(), which applies them to the
// chart, and the colours before the refresh, which brings them to the board. Without an open game
// window the values are just stored for later.
void frmVOption::cmdOK_Click() {
    ws_.MCVerzoegerung = static_cast<float>(Slider_geschwindigkeit->value() / 12.0);
    ws_.MCPunktgroesse = static_cast<int16_t>(Label56->text().trimmed().toInt());
    // True is stored as -1, and Form_Load() accepts any nonzero value as checked.
    ws_.MCPunkteGefuellt = chkSolidPoints->isChecked() ? -1 : 0;
    auto* mc = ctx_.sim.app.registry.formAs<frmMonteCarlo>(frmMonteCarlo::kName);
    if (mc) mc->applyPointStyle();
    ws_.MCFarbeA = NeueFarbeA;
    ws_.MCFarbeP = NeueFarbeP;
    // The close only schedules the deletion for the event loop, so this method can still finish;
    // the game window is reached through the local pointer.
    unload();
    if (mc) mc->cmdRefresh_Click();
}

void frmVOption::cmdClose_Click() { unload(); }

// Unregisters first, so the registry no longer lists the form while it closes. The close event
// then repeats the call.
void frmVOption::unload() {
    ctx_.sim.app.registry.unregisterForm(this);
    close();
}

// Closing by the title bar button does not pass through unload(), so the form has to be
// unregistered here too.
void frmVOption::closeEvent(QCloseEvent* e) {
    ctx_.sim.app.registry.unregisterForm(this);
    e->accept();
}

// A plain QWidget, unlike QDialog, does not close on Escape by itself. Other keys keep their
// default handling.
void frmVOption::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}
