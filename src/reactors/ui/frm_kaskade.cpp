/*
 * Runs the window of an isothermal cascade of stirred tanks: from the feed, the rate constants and
 * two prescribed quantities it gets the concentrations and conversion of every stage.
 * txtNKask_Change sizes the stage arrays and draws the tanks, Inp_Change drops old results, and
 * cmdStart_Click checks, computes, shows and stores. The calculation finishes inside the click;
 * the drawing and colouring go on tank by tank on sequenceTimer_ while a shield covers the window.
 * cStufe_ and UStufe_, indexed by stage from 1, hold the stage results for the boxes, the picture,
 * the stored rows and the stage diagram.
 */
#include "reactors/ui/frm_kaskade.h"

#include "engine/reactor_diagram.h"
#include "platform/ui/screen.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/twips_picture.h"
#include "reactors/conti_calc.h"
#include "reactors/ui/stirrer_animation.h"
#include "reactors/ui/tank_picture.h"
#include "shared/model_setup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using plat::kNoIndex;

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";
// The drawing area in window twips: from the feed pipe to below the stage frames.
constexpr int kPicTop = 2100, kPicHeight = 4950;

QColor conversionColour(double U) { return plat::colorOfRgb(vel::ConversionColour(U)); }

/** Takes no input while the window draws a sequence; closing (Esc, the
 *  close box) still works. */
class InputShield : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Returning true ends the handling of these events here, so they do not reach the controls or
    // the window underneath. Other events, such as painting, keep their normal course.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return true;
        default: return QWidget::event(e);
        }
    }
};

// Both style sheets keep the same top margin and title position, so switching the border on or off
// leaves the caption in its place.
void setFrameBorder(QGroupBox* g, bool border) {
    g->setStyleSheet(border ? "QGroupBox { border: 1px solid black; margin-top: 1.1em; }"
                              "QGroupBox::title { subcontrol-origin: margin; left: 4px; }"
                            : "QGroupBox { border: none; margin-top: 1.1em; }"
                              "QGroupBox::title { subcontrol-origin: margin; left: 4px; }");
}

} // namespace

frmKaskade::frmKaskade(SimContext& ctx) : ReactorWindowBase(ctx, kName, ctx.app.ws.KaskadeTop, ctx.app.ws.KaskadeLeft) {
    // build() must come first: Form_Load works on the controls, the picture and the stirrers it
    // creates.
    build();
    wireFamily();
    Form_Load();
}

// Covers a window that is destroyed without a close event; the timer and the blades must not go on
// drawing into a picture that is going away.
frmKaskade::~frmKaskade() {
    stopSequence();
    stirrers_->stop();
}

// The stage conversions and the time per tank stand beside boxes that write
// the point: the window shows one separator whatever the system writes.
char frmKaskade::decimalSep() const { return '.'; }

void frmKaskade::build() {
    auto* top = new QVBoxLayout(this);
    Label7 = makeModelCaption();
    Label7->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    top->addWidget(Label7);

    auto* row1 = new QHBoxLayout;
    auto* feed = new QGroupBox("Eingangs-Konz.");
    auto* feedLayout = new QVBoxLayout(feed);
    feedLayout->addWidget(new QLabel("c(i)(0) /(mol/L)"));
    feedLayout->addLayout(makeSpeciesBoxes(0));
    row1->addWidget(feed);
    QWidget* rates = makeRateConstants(cmdReset_k);
    // The shared frame comes as a plain QWidget, so the shorter title is set only if it really is
    // a group box.
    if (auto* g = qobject_cast<QGroupBox*>(rates)) g->setTitle("Geschwindigkeitskonst.");
    row1->addWidget(rates, 1);

    auto* quantities = new QGroupBox;
    auto* q = new QGridLayout(quantities);
    QLabel* uLabel = makeLabel("Label2", "0 < U(A) < 1");
    q->addWidget(uLabel, 0, 0, 1, 2);
    q->addWidget(makeInp(13), 0, 2);
    inp(13)->setToolTip(" Gesamtumsatz, auf Stoff A (bzw. E) bezogen ");
    q->addWidget(makeLabel("Label5", " V/ m^3"), 1, 0, 1, 2);
    q->addWidget(makeInp(14), 1, 2);
    inp(14)->setToolTip(" Volumen eines einzelnen Kessels ");
    q->addWidget(makeLabel("lblVPunktInput", "V* /(m^3/s)"), 2, 0, 1, 2);
    q->addWidget(makeInp(15), 2, 2);
    q->addWidget(makeLabel("Label4", " t/"), 3, 0);
    q->addWidget(makeLabel("lblZeitEinheit", "s"), 3, 1);
    q->addWidget(makeInp(16), 3, 2);
    inp(16)->setToolTip(" entspricht der \"Füllzeit\" der ganzen Kaskade ");
    lblZeitProKessel = makeLabel("lblZeitProKessel", "");
    q->addWidget(lblZeitProKessel, 4, 0, 1, 3);
    q->setColumnStretch(2, 1);
    row1->addWidget(quantities, 1);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    auto* modes = new QGroupBox(" Vorgabe von zwei Größen ");
    auto* m = new QVBoxLayout(modes);
    static const char* const kModeCaptions[5] = {
        "Umsatz U(A) und Einzel-Reaktionsvolumen V", "Umsatz U(A) und Volumenstrom V*",
        "Einzel-Reaktionsvolumen V und Volumenstrom V*",
        "mittlere Gesamt-Verweilzeit t in der Kaskade und Einzel-Reaktionsvolumen V",
        "mittlere Gesamt-Verweilzeit  t in der Kaskade und Volumenstrom V*"};
    for (int i = 0; i < 5; ++i) {
        optCalcKask[i] = new QRadioButton(kModeCaptions[i]);
        registerControl("optCalcKask", i, optCalcKask[i]);
        m->addWidget(optCalcKask[i]);
        // A change of mode makes two buttons emit toggled, the one going off and the one going on;
        // only the latter may choose the mode.
        connect(optCalcKask[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optCalcKask_Click(i);
        });
    }
    // the conversion cannot be prescribed for a cascade
    for (int i = 0; i < 2; ++i) {
        // The two buttons are hidden rather than left out, so that the button index stays equal to
        // the mode number, 2 to 4 for those on offer.
        optCalcKask[i]->hide();
        optCalcKask[i]->setEnabled(false);
    }
    optCalcKask[3]->setToolTip(" Reaktionsvolumen pro Einzelkessel ");
    row2->addWidget(modes, 1);

    auto* right = new QVBoxLayout;
    auto* count = new QGroupBox("Stufenzahl N ");
    auto* c = new QHBoxLayout(count);
    txtNKask = new QLineEdit(" 5");
    txtNKask->setObjectName("txtNKask");
    txtNKask->setMaxLength(2);
    txtNKask->setFixedWidth(fontMetrics().horizontalAdvance("00000"));
    registerControl("txtNKask", kNoIndex, txtNKask);
    selectOnFocus(txtNKask);
    Label1 = makeLabel("Label1", "");
    c->addWidget(txtNKask);
    c->addWidget(Label1);
    c->addStretch();
    right->addWidget(count);
    cmdStart = new QPushButton("Start");
    cmdStart->setStyleSheet("background-color: rgb(192, 255, 192); font-weight: bold;");
    registerControl("cmdStart", kNoIndex, cmdStart);
    chkAnimation = new QCheckBox("Rührer-Animation");
    registerControl("chkAnimation", kNoIndex, chkAnimation);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(cmdStart, 1);
    startRow->addWidget(chkAnimation);
    right->addLayout(startRow);
    auto* draw = new QPushButton("Diagramm c(N)");
    draw->setToolTip(" Konzentrationssprünge in den Kaskadenstufen ");
    // Registered by name because the rest of the class reaches this button only through
    // setEnabled("cmdDiagram", ...); there is no member for it.
    registerControl("cmdDiagram", kNoIndex, draw);
    cmdDiagram2 = new QPushButton("Diagramm c(t)");
    cmdDiagram2->setToolTip(" Abhängigkeit der Konzentrationen am Kaskaden-Ende von der mittl. Gesamt-Verweilzeit  ");
    registerControl("cmdDiagram2", kNoIndex, cmdDiagram2);
    auto* diagrams = new QHBoxLayout;
    diagrams->addWidget(draw);
    diagrams->addWidget(cmdDiagram2);
    right->addLayout(diagrams);
    row2->addLayout(right);
    top->addLayout(row2);

    top->addWidget(buildStagePanel());
    top->addLayout(makeBottomRow({makeEscButton("Schließen   <Esc>"), makeHelpButton(7020), makeProtocolButton()}));

    // names the other windows address on every simulation window
    for (int i = 5; i <= 9; ++i) {
        addPlaceholder("Inp", i);
        addPlaceholder("lblStoff", i);
        addPlaceholder("lblStoff", 35 + i);
    }
    for (int i = 17; i <= 21; ++i) addPlaceholder("Inp", i);
    addPlaceholder("fraAusgang", 0);
    addPlaceholder("chkSpecialScaling");
    for (int i = 0; i <= 4; ++i) addPlaceholder("optSpecialScaling", i);
    addPlaceholder("cmdShowKsi");
    addPlaceholder("fraKsi", kNoIndex, "fraKsi = dummy");
    addPlaceholder("lblTextKsi_1");
    addPlaceholder("lblTextKsi_2");

    // Needs picture_, which buildStagePanel() has created further up.
    stirrers_ = std::make_unique<StirrerAnimation>(*picture_, 3700, 3900);
    // The timer repeats: one start serves a whole sequence, and stopSequence() has to end it.
    sequenceTimer_.setSingleShot(false);
    connect(&sequenceTimer_, &QTimer::timeout, this, [this] { sequenceStep(); });
    // Connected only now, so the text given to the box during construction did not run the
    // handler.
    connect(txtNKask, &QLineEdit::textChanged, this, [this] { txtNKask_Change(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(draw, &QPushButton::clicked, this, [this] { cmdDiagram_Click(); });
    connect(cmdDiagram2, &QPushButton::clicked, this, [this] { cmdDiagram2_Click(); });
    connect(chkAnimation, &QCheckBox::toggled, this, [this] { chkAnimation_Click(); });
}

// Creates the frames, boxes and conversion labels for the largest number of stages once. A change
// of N afterwards only shows, hides and restyles them in layoutStages().
QWidget* frmKaskade::buildStagePanel() {
    pictureClip_ = new QWidget;
    // The panel starts at the narrow width; txtNKask_Change widens this clip and the picture once
    // more than five stages are asked for.
    pictureClip_->setFixedSize(plat::twipsToPixelsX(kNarrowWidth - 240, this), plat::twipsToPixelsY(kPicHeight, this));
    picture_ = new plat::TwipsPicture(0, kPicTop, kWideWidth, kPicHeight, pictureClip_);
    picture_->move(0, 0);
    // the drawing holds seven tanks; the picture shows as many as the clip
    picture_->setFixedSize(pictureClip_->size());
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const int rowHeight = plat::twipsToPixelsY(255, this);
    for (int i = 1; i <= vel::kMaxStages; ++i) {
        auto* fra = new QGroupBox(picture_);
        fra->setFont(small);
        registerControl("fraAusgang", i, fra);
        // Stages lie 1920 twips apart, so the third frame starts at 240 + 3840 = 4080. The
        // picture's own area begins at kPicTop, which is why it is taken off the window's y.
        fra->setGeometry(plat::twipsToPixelsX(240 + 1920 * (i - 1), this), plat::twipsToPixelsY(5140 - kPicTop, this),
                         plat::twipsToPixelsX(1812, this), plat::twipsToPixelsY(1860, this));
        auto* g = new QGridLayout(fra);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(1);
        auto* unit = new QLabel("c /(mol/L)");
        registerControl("Label8", i, unit);
        g->addWidget(unit, 0, 0, 1, 2);
        static const char* const kSpecies[] = {"A", "B", "C", "P", "Q"};
        for (int j = 1; j <= 5; ++j) {
            // Boxes are numbered through all stages, five to a stage: species 2 of stage 3 is box
            // 5 * 2 + 2 = 12. The same formula is used wherever "cA" and "lblStoff_a" are
            // addressed.
            const int box = 5 * (i - 1) + j;
            auto* l = new QLabel(kSpecies[j - 1]);
            registerControl("lblStoff_a", box, l);
            auto* e = new QLineEdit;
            e->setReadOnly(true);
            e->setFixedHeight(rowHeight);
            registerControl("cA", box, e);
            g->addWidget(l, j, 0);
            g->addWidget(e, j, 1);
        }
        g->setColumnStretch(1, 1);
        g->setRowStretch(6, 1);  // the boxes of the species present from the top
        auto* ua = new QLabel(picture_);
        ua->setFont(small);
        // between the shaft and the pipe to the next tank: the value goes below "U(A) ="
        ua->setWordWrap(true);
        ua->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        registerControl("lblUA", i, ua);
        ua->setGeometry(plat::twipsToPixelsX(1440 + 1920 * (i - 1), this), plat::twipsToPixelsY(2340 - kPicTop, this),
                        plat::twipsToPixelsX(700, this), plat::twipsToPixelsY(430, this));
        fraAusgang_[static_cast<std::size_t>(i)] = fra;
        lblUA_[static_cast<std::size_t>(i)] = ua;
    }
    shield_ = new InputShield(this);
    // The shield must be able to take the focus, otherwise key presses would still go to the
    // control that had it.
    shield_->setFocusPolicy(Qt::StrongFocus);
    shield_->hide();
    return pictureClip_;
}

// ---------------------------------------------------------------- load and activation

void frmKaskade::Form_Load() {
    auto& ws = ws_;
    FirstCalc = -1;
    // A count of 0 means none has been chosen yet; three stages are the default.
    if (ws.NKaskade == 0) ws.NKaskade = 3;
    // One element more than there are stages, so that UStufe_ can be indexed by stage number from
    // 1.
    UStufe_.assign(static_cast<std::size_t>(ws.NKaskade) + 1, 0.0);
    setWindowTitle("  Rührkesselkaskade, isotherm");
    ws.ContiModus = 3;
    optCalcKask[3]->setChecked(true);
    // The direct call covers a button that was already checked, for which setChecked emits no
    // signal.
    optCalcKask_Click(3);
    stirrers_->stop();
    chkAnimation->setEnabled(true);
    setEnabled("cmdShowKsi", kNoIndex, false);
    setVisible("fraKsi", kNoIndex, false);
    cmdDiagram2->setEnabled(false);
    // Opens txtNKask_Change, which does nothing until this is set.
    loaded_ = true;
    const QString n = QString::number(ws.NKaskade);
    // textChanged comes only when the text differs. With the count already in the box the handler
    // is called by hand, since the arrays and the picture depend on it having run.
    if (txtNKask->text() == n) txtNKask_Change();
    else txtNKask->setText(n);
    Label1->setText(QString("(1 < N < %1)").arg(vel::kMaxStages + 1));
    // The same holds for the check box: without a change of state no toggled signal comes, so its
    // handler is called directly.
    if (chkAnimation->isChecked() != (ws.RuehrerAnimation != 0)) chkAnimation->setChecked(ws.RuehrerAnimation != 0);
    else chkAnimation_Click();
    // A zero conversion or volume counts as not set and gets a starting value.
    if (ws.UA == 0) ws.UA = 0.9;
    if (VKessel == 0) VKessel = 0.1;
    showResult(vel::kBoxV, VKessel);
    // the time the box shows, not one another window left in the workspace
    setPerTankCaption(shownValue(vel::kBoxTau));
    // Comes last on purpose: it stops the drawing sequence and any blades begun by the handlers
    // above and draws all tanks at once, so the window opens with a finished, resting picture.
    InitCascade();
}

void frmKaskade::Form_Activate() {
    showOrderInModelCaption();
    // During a sequence the focus stays on the shield; moving it to the box would let keys
    // through.
    if (txtNKask->isVisible() && !sequenceRunning()) txtNKask->setFocus();
}

void frmKaskade::setPerTankCaption(double totalTime) {
    lblZeitProKessel->setText(QString::fromStdString(vel::TimePerTankText(ws_, totalTime, stages(), decimalSep())));
}

void frmKaskade::optCalcKask_Click(int index) { chooseContiMode(index); }

// ---------------------------------------------------------------- the stages

void frmKaskade::InitCascade() {
    // Returns the window to the state before a run: no stage results, empty tanks, no moving
    // parts, and the diagram and protocol buttons disabled. Called for every edit and for refused
    // inputs.
    auto& ws = ws_;
    showOrderInModelCaption();
    if (ws.NKaskade == 0) ws.NKaskade = 3;
    UStufe_.assign(static_cast<std::size_t>(ws.NKaskade) + 1, 0.0);
    // Stopped before the picture is redrawn, so that no later tick draws or colours a tank of the
    // old state.
    stopSequence();
    stirrers_->stop();
    // The conversion is a result in all the modes on offer, so its box is emptied with the stage
    // values.
    setText("Inp", vel::kBoxU, plat::Prop::Text, "");
    layoutStages(true);
    // startStirrers() disables the check box; this makes it usable again.
    chkAnimation->setEnabled(true);
    setEnabled("cmdProtocol", kNoIndex, false);
    setEnabled("cmdDiagram", kNoIndex, false);
    cmdDiagram2->setEnabled(false);
}

// Dresses the panel for N stages: all stages are first set to plain, then the first N are shown
// and the last one is marked as the product. With `reset` the values are cleared and all tanks
// drawn empty; without it only tank 1 is drawn, and the caller has to draw the others.
void frmKaskade::layoutStages(bool reset) {
    const int N = stages();
    for (int i = 1; i <= vel::kMaxStages; ++i) {
        QGroupBox* fra = fraAusgang_[static_cast<std::size_t>(i)];
        // Stage 1 is part of any cascade, so its frame is never hidden.
        if (i >= 2) fra->hide();
        fra->setTitle("");
        setFrameBorder(fra, false);
        setEnabled("Label8", i, false);
        lblUA_[static_cast<std::size_t>(i)]->hide();
        lblUA_[static_cast<std::size_t>(i)]->clear();
    }
    for (int b = 1; b <= 5 * N; ++b) {
        setEnabled("lblStoff_a", b, false);
        if (auto* e = controlAs<QLineEdit>("cA", b)) {
            e->setFrame(false);
            if (reset) {
                e->setReadOnly(true);
                e->clear();
            }
        }
    }
    // The five boxes of the last stage get their frames back: for N = 3 these are boxes 11 to 15.
    for (int b = 5 * N - 4; b <= 5 * N; ++b) {
        setEnabled("lblStoff_a", b, true);
        if (auto* e = controlAs<QLineEdit>("cA", b)) e->setFrame(true);
    }
    picture_->clear();
    reactors::drawTankPipes(*picture_, N);
    // clear() has wiped the whole picture, so tank 1 is redrawn in either case.
    DrawCascadeStage(1, 0);
    for (int i = 2; i <= N; ++i) {
        fraAusgang_[static_cast<std::size_t>(i)]->show();
        lblUA_[static_cast<std::size_t>(i)]->show();
        if (reset) {
            UStufe_[static_cast<std::size_t>(i)] = 0;
            DrawCascadeStage(i, 0);
        }
    }
    lblUA_[1]->show();
    setEnabled("Label8", N, true);
    setFrameBorder(fraAusgang_[static_cast<std::size_t>(N)], true);
    fraAusgang_[static_cast<std::size_t>(N)]->setTitle("Produkt-Konz.");
}

// Shows only the species of the current model in every stage and empties all the boxes. Character
// j of the mask must be '1' for species j to appear; a mask that is too short counts as absent.
void frmKaskade::showSpeciesOfStages() {
    const int N = stages();
    const std::string& mask = ws_.SpeziesMaske;
    for (int k = 1; k <= N; ++k)
        for (int j = 1; j <= 5; ++j) {
            const bool present = j <= static_cast<int>(mask.size()) && mask[static_cast<std::size_t>(j - 1)] == '1';
            setVisible("cA", 5 * (k - 1) + j, present);
            setVisible("lblStoff_a", 5 * (k - 1) + j, present);
        }
    setText("Inp", vel::kBoxU, plat::Prop::Text, "");
    for (int b = 1; b <= 5 * N; ++b) setText("cA", b, plat::Prop::Text, "");
}

// Draws a whole tank, whereas FillCascadeStage only recolours one. It must therefore come first
// after the picture has been cleared.
void frmKaskade::DrawCascadeStage(int i, double U) {
    reactors::drawStirredTank(*picture_, i, conversionColour(U));
    if (i == 1) {
        // the feed is always yellow
        picture_->setFillColor(QColor(255, 255, 0));
        picture_->floodFill(reactors::tankCentre(1) - 400, 2545);
        picture_->floodFill(reactors::tankCentre(1) - 400, 2370);
    }
}

// Colours tank i by its conversion, which is first limited to 0..1 in UStufe_ itself. The colour
// of the tank before is used too, so stages are filled in ascending order, after their neighbour
// has been limited.
void frmKaskade::FillCascadeStage(int i) {
    double& U = UStufe_[static_cast<std::size_t>(i)];
    if (U > 1) U = 1;
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // becomes 0.
    if (!(U >= 0)) U = 0;
    const QColor before = i > 1 ? conversionColour(UStufe_[static_cast<std::size_t>(i - 1)]) : QColor();
    reactors::fillStirredTank(*picture_, i, conversionColour(U), before);
}

void frmKaskade::txtNKask_Change() {
    if (!loaded_) return;
    auto& ws = ws_;
    // Comes before the new count is stored, so that the running sequence and the values of the old
    // stages are gone before the arrays change size.
    InitCascade();
    const std::string text = txtNKask->text().toStdString();
    // An empty box is normal while a new number is being typed: one stage is drawn, Start is
    // locked and no message appears.
    int N = 1;
    if (text.empty()) {
        cmdStart->setEnabled(false);
    } else {
        N = vel::CascadeStagesOf(text);
        // 0 stands for a text that is not an allowed number of stages.
        if (N == 0) {
            ctx_.app.msgs.msgBox(vel::StageCountRefusal(), plat::Critical, kNotPossible);
            // Putting "2" into the box calls this handler again, and that inner call does all the
            // work, hence the return. Should the inner call be refused as well, inNChange_ stops
            // another round and N = 2 is used directly.
            if (!inNChange_) {
                inNChange_ = true;
                txtNKask->setText("2");  // runs this handler for "2"
                txtNKask->selectAll();   // the next key replaces it instead of making "2x"
                inNChange_ = false;
                return;
            }
            N = 2;
        }
        cmdStart->setEnabled(true);
    }
    // The count and the arrays are set together before anything is laid out; drawing, colouring
    // and the diagrams index these arrays by stage.
    ws.NKaskade = static_cast<int16_t>(N);
    ws.cKaskade.redim(N + 1, 5);
    cStufe_.redim(N + 1, 5);
    UStufe_.assign(static_cast<std::size_t>(N) + 1, 0.0);
    if (N > 5 && widthTwips_ != kWideWidth) {
        widthTwips_ = kWideWidth;  // not made narrower again
        pictureClip_->setFixedWidth(plat::twipsToPixelsX(kWideWidth - 240, this));
        picture_->setFixedWidth(pictureClip_->width());
        // The outer frame has to follow the wider panel, or the added tanks would stay cut off.
        frame()->adjustSize();
    }
    // Without reset, because InitCascade() has already cleared the values and the tanks are to
    // appear one at a time.
    layoutStages(false);
    // the tanks after the second appear one by one
    if (N >= 2) DrawCascadeStage(2, 0);
    if (N >= 2) {
        // Tanks 1 and 2 are already drawn, so the timer goes on with the third. For N = 2 the
        // first tick finds 3 > 2 and just ends the sequence.
        sequenceNext_ = 3;
        beginSequence(Sequence::Draw, kDrawPauseMs);
    }
    // Newly added stages have not yet been fitted to the model's species, so this must follow the
    // new count.
    showSpeciesOfStages();
    setPerTankCaption(shownValue(vel::kBoxTau));
    setEnabled("cmdDiagram", kNoIndex, false);
    cmdDiagram2->setEnabled(false);
}

// ---------------------------------------------------------------- sequences

void frmKaskade::beginSequence(Sequence kind, int intervalMs) {
    // Only one sequence may run: the earlier one is ended first, together with its busy scope and
    // timer.
    stopSequence();
    sequence_ = kind;
    // Sized on each use, since the window may have grown since the last sequence. raise() puts the
    // shield above all controls, and the focus keeps keys away from them.
    shield_->setGeometry(rect());
    shield_->show();
    shield_->raise();
    shield_->setFocus();
    sequenceBusy_.emplace(ctx_.app.hourglass);
    sequenceTimer_.start(intervalMs);
}

// May be called at any time: without a running sequence it does nothing. It also removes the
// shield, so every way out of a sequence has to pass through here or the window would stay
// blocked.
void frmKaskade::stopSequence() {
    if (sequence_ == Sequence::None) return;
    sequenceTimer_.stop();
    sequence_ = Sequence::None;
    shield_->hide();
    sequenceBusy_.reset();
}

// Handles one tank per tick. The tick after the last tank ends the sequence, so that tank too
// stays on view for a full interval before anything else happens.
void frmKaskade::sequenceStep() {
    const int N = stages();
    if (sequence_ == Sequence::Colour) {
        if (sequenceNext_ <= N) FillCascadeStage(sequenceNext_++);
        else finishColouring();
    } else if (sequence_ == Sequence::Draw) {
        if (sequenceNext_ <= N) DrawCascadeStage(sequenceNext_++, 0);
        else stopSequence();
    } else {
        sequenceTimer_.stop();
    }
}

// The end of the colouring, for N = 3 on the third tick, after tanks 2 and 3. The shield must go
// first, since it holds the focus that is given back to the stage box at the end.
void frmKaskade::finishColouring() {
    stopSequence();
    for (int k = 1; k <= stages(); ++k) FillCascadeStage(k);
    if (ws_.RuehrerAnimation != 0) startStirrers();
    if (txtNKask->isVisible()) txtNKask->setFocus();
}

// Sets one stirrer going in each tank and locks the check box; InitCascade() unlocks it.
void frmKaskade::startStirrers() {
    for (int k = 1; k <= stages(); ++k) stirrers_->start(reactors::tankCentre(k));
    chkAnimation->setEnabled(false);
}

void frmKaskade::chkAnimation_Click() {
    // finishColouring() reads this flag to decide whether the blades start after a run.
    ws_.RuehrerAnimation = vel::toFlag(chkAnimation->isChecked());
    if (chkAnimation->isChecked()) startStirrers();
    else stirrers_->stop();
}

// ---------------------------------------------------------------- input and calculation

void frmKaskade::Inp_Change(int index) {
    if (!takeInputTyped()) return;
    auto& ws = ws_;
    // Any edit makes the stage values outdated, so they are cleared before the new value is
    // stored.
    InitCascade();
    setEnabled("cmdDiagram", kNoIndex, false);
    cmdDiagram2->setEnabled(false);
    const double v = shownValue(index);
    // Boxes 10 to 12 map to kConst[1] to kConst[3]. Changes in the feed and conversion boxes only
    // clear the results here.
    if (index >= 10 && index <= 12) {
        ws.kConst[static_cast<std::size_t>(index - 9)] = v;
    } else if (index == vel::kBoxV) {
        VKessel = v;
    } else if (index == vel::kBoxVStrom) {
        ws.VStrom = v;
    } else if (index == vel::kBoxTau) {
        ws.tReaktor = v;
        // The time per tank is derived from the total time and has to follow each keystroke.
        setPerTankCaption(ws.tReaktor);
    }
}

void frmKaskade::cmdStart_Click() {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    // A press during the drawing or colouring is ignored; the stages must not change under a
    // running sequence.
    if (sequenceRunning()) return;
    // The boxes are read again, so the run uses what is shown now and not what an earlier handler
    // or another window left in the workspace.
    takeShownFeedAndConstants();
    readContiQuantities(VKessel, false); // the conversion is the cascade's result
    const int mode = ws.ContiModus;
    // the enzyme model chosen beside the open window: refused as the menu refuses it
    if (refuseInputs(vel::ContinuousModelRefusal(ws), false, kNotPossible)) {
        // After a refusal, the results of an earlier run must not stand beside the refused inputs.
        InitCascade();
        return;
    }

    bool orderReset = false;
    const std::string m = vel::CheckCascadeInputs(ws, mode, VKessel, shownInputs(), orderReset);
    if (refuseInputs(m, orderReset, kNotPossible)) {
        InitCascade();
        return;
    }
    const int N = stages();
    // mode 2: the total time N V / V* (the run takes it into the workspace with a result)
    if (mode == 2) setPerTankCaption(N * VKessel / ws.VStrom);
    // Only a hint: the calculation goes ahead after the message.
    if (vel::FeedAtEquilibrium(ws)) msgs.msgBox(vel::FeedAtEquilibriumText(), plat::Information, "Hinweis");

    const char sep = decimalSep();
    vel::CascadeRun run;
    {
        // The scope ends with this block, so the messages further down are not shown under the
        // busy pointer it sets.
        const vel::BusyScope busy(ctx_.app.hourglass);
        // The arrays must already have the size for N, which txtNKask_Change sees to. The boxes
        // and labels below are filled from them before it is known whether the run succeeded; a
        // failed one is cleared again.
        run = vel::RunCascade(ws, N, mode, VKessel, ws.VStrom, cStufe_, UStufe_);
        for (int k = 1; k <= N; ++k) {
            for (int j = 1; j <= 5; ++j) {
                // a stage beyond the Single range is refused below; meanwhile never "inf"
                const double c = cStufe_(k, j);
                setText("cA", 5 * (k - 1) + j, plat::Prop::Text, vel::boxText(ws_, c));
            }
            setCaption("lblUA", k, vel::StageConversionText(UStufe_[static_cast<std::size_t>(k)], sep));
        }
    }

    // The blades draw into the picture that is about to be recoloured or redrawn, so they stop
    // first, whatever the outcome.
    stirrers_->stop();
    if (run.failed()) {
        // nothing an earlier run computed stays beside these inputs
        for (int box : vel::ContiModeBoxesOf(mode).computed) setText("Inp", box, plat::Prop::Text, "");
        for (int k = 1; k <= N; ++k) {
            // Set to 0 stage by stage before filling, so that each tank and the one before it take
            // the colour of zero conversion.
            UStufe_[static_cast<std::size_t>(k)] = 0;
            FillCascadeStage(k);
            for (int j = 1; j <= 5; ++j) setText("cA", 5 * (k - 1) + j, plat::Prop::Text, "");
            setCaption("lblUA", k, vel::StageConversionText(0, sep));
        }
        setEnabled("cmdDiagram", kNoIndex, false);
        cmdDiagram2->setEnabled(false);
        // Two kinds of failure: a run-time error gets the general error message, while a result
        // outside the range that can be shown is refused with its own text.
        if (run.error) sayCalcError("Meldung von Sub cmdCalc/CalcCascade");
        else if (!run.beyond.empty()) refuse(run.beyond, kNotPossible);
        if (txtNKask->isVisible()) txtNKask->setFocus();
        return;
    }

    // The conversion after the last stage is that of the whole cascade.
    const double UN = UStufe_[static_cast<std::size_t>(N)];
    // Each mode shows the quantity that was not prescribed: mode 2 the total time, mode 3 the
    // volume flow, mode 4 the volume of one tank. In mode 2, three tanks of 0.1 m^3 at 0.001 m^3/s
    // give 3 * 0.1 / 0.001 = 300 s.
    if (mode == 2) {
        showResult(vel::kBoxU, UN);
        showResult(vel::kBoxTau, ws.tReaktor);
    } else if (mode == 3) {
        showResult(vel::kBoxVStrom, ws.VStrom);
        showResult(vel::kBoxU, UN);
    } else {
        showResult(vel::kBoxV, VKessel);
        showResult(vel::kBoxU, UN);
    }
    setEnabled("cmdDiagram", kNoIndex, true);
    cmdDiagram2->setEnabled(true);

    // The rows take the values as the boxes show them, so this has to come after the computed
    // quantities have been written into their boxes.
    vel::CascadeShown shown;
    for (int i = 0; i <= 4; ++i) shown.feed[static_cast<std::size_t>(i)] = shownValue(i);
    for (int i = 0; i <= 2; ++i) shown.k[static_cast<std::size_t>(i)] = shownValue(10 + i);
    shown.tTotal = shownValue(vel::kBoxTau);
    shown.V = shownValue(vel::kBoxV);
    shown.VStrom = shownValue(vel::kBoxVStrom);
    vel::StoreCascadeRows(ws, N, cStufe_, UStufe_, shown);
    // Rows to record: the protocol button comes back with every result while
    // the protocol window is closed, not only after the first run.
    if (!ctx_.app.registry.IsFormLoaded("frmProtokoll")) setEnabled("cmdProtocol", kNoIndex, true);
    FirstCalc = 0;

    // the tanks turn from yellow to their colour one after another
    picture_->clear();
    reactors::drawTankPipes(*picture_, N);
    // All tanks are redrawn empty in order to be coloured one after another; the real conversions
    // stay in UStufe_ meanwhile.
    for (int k = 1; k <= N; ++k) DrawCascadeStage(k, 0);
    FillCascadeStage(1);
    // Tank 1 is coloured at once, so the timer begins with the second. Input stays blocked until
    // the last tank is done.
    sequenceNext_ = 2;
    beginSequence(Sequence::Colour, kColourPauseMs);
}

// ---------------------------------------------------------------- diagrams

void frmKaskade::cmdDiagram_Click() {
    auto& ws = ws_;
    // Tells the two diagrams apart in the workspace: 0 for the course over the stages, kTrue for
    // the one over the residence time. It is set before the calculation starts.
    ws.KaskadeTauAchse = 0;
    takeShownFeedAndConstants();
    readContiQuantities(VKessel);
    // Uses the stage concentrations of the last run; if the calculation fails, nothing is handed
    // to the chart.
    if (!runEngineOrSay([&](int16_t& flag) { vel::CalcCascadeStageDiagram(ws, cStufe_, ws.NKaskade, flag); },
                        "Meldung von Sub cmdDiagram"))
        return;
    // The focus first: given afterwards it would bring this window back over the chart.
    if (txtNKask->isVisible()) txtNKask->setFocus();
    handCurvesToChart();
}

void frmKaskade::cmdDiagram2_Click() {
    auto& ws = ws_;
    // Set before the sweep, in contrast to the stage diagram, which sets it to 0.
    ws.KaskadeTauAchse = vel::kTrue;
    takeShownFeedAndConstants();
    readContiQuantities(VKessel);
    // The sweep's stages are its own: those shown (and drawn by "Diagramm
    // c(N)") stay those of the run.
    vel::Array2D<double> sweep;
    if (!runEngineOrSay([&](int16_t& flag) { vel::CalcCascadeTimeDiagram(ws, ws.ModelNr, ws.tReaktor, sweep, flag); },
                        "Meldung von Sub cmdDiagram2"))
        return;
    if (txtNKask->isVisible()) txtNKask->setFocus(); // before the chart comes to the front
    handCurvesToChart();
    // Comes after the curves have been handed over, because the mark belongs to the chart they
    // produce.
    markResidenceTime();
}

// Closing is possible in the middle of a sequence, so the timer, the shield and the busy scope are
// released before the base class handles the event.
void frmKaskade::closeEvent(QCloseEvent* e) {
    // the drawing sequence and the blades end with the window
    stopSequence();
    stirrers_->stop();
    ReactorWindowBase::closeEvent(e);
}
