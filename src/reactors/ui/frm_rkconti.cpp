/*
 * Calculates a continuous stirred tank from two given quantities out of conversion, volume, flow
 * and mean residence time, and shows the other two with the product concentrations. Start copies
 * the boxes into the workspace and VReaktor, checks them, and lets RunTank compute into a separate
 * record; a successful record goes back to the workspace, the boxes, the result row and the
 * picture, in that order. Editing an input runs InitRKconti, which drops the shown results and
 * locks the diagram button until a new calculation. The chosen mode decides which boxes are given
 * and which are computed.
 */
#include "reactors/ui/frm_rkconti.h"

#include "engine/reactor_diagram.h"
#include "platform/numtext.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/twips_picture.h"
#include "reactors/conti_calc.h"
#include "reactors/ui/stirrer_animation.h"
#include "reactors/ui/tank_picture.h"
#include "shared/general.h"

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

#include <array>

using plat::kNoIndex;

namespace {
constexpr const char* kNotPossible = " Ausführung nicht möglich ";
constexpr const char* kErrorTitle = "Meldung von Sub cmdCalc";
// The position is the mode number: it is the index of the radio button, the value passed to
// chooseContiMode and what Form_Load compares with ContiModus. Reordering the texts would make
// them describe the wrong pair.
constexpr const char* kModeCaptions[5] = {
    "Umsatz U(A) und Reaktionsvolumen V", "Umsatz U(A) und Volumenstrom V*", "Reakt.-volumen V und Volumenstrom V*",
    "mittl. Verweilzeit t und Reaktionsvolumen V", "mittl. Verweilzeit t und Volumenstrom V*"};
} // namespace

// Form_Load checks radio buttons, fills boxes and stops the stirrer, all of which are created in
// build.
frmRKconti::frmRKconti(SimContext& ctx) : ReactorWindowBase(ctx, kName, ctx.app.ws.RKcontiTop, ctx.app.ws.RKcontiLeft) {
    build();
    wireFamily();
    Form_Load();
}

// Covers a window destroyed without a close event; closeEvent stops the animation in the usual
// case.
frmRKconti::~frmRKconti() { stirrer_->stop(); }

void frmRKconti::build() {
    auto* top = new QVBoxLayout(this);
    Label7 = makeModelCaption();
    top->addWidget(Label7);

    auto* columns = new QHBoxLayout;
    // the tank with feed funnel and outflow drop: x 320..1720, y 2100..4700 twips
    picture = new plat::TwipsPicture(250, 2050, 1550, 2750);
    columns->addLayout(makeSpeciesColumn({{{"Label1", "Eingangs-Konzentration"},
                                           {"Label9", "c(i)(0) /(mol/L)"},
                                           {"Label3", "Produkt-Konzentration"},
                                           {"Label8", "c /(mol/L)"}}},
                                         picture));

    auto* right = new QVBoxLayout;
    right->addWidget(makeRateConstants(cmdReset_k));
    auto* frame1 = new QGroupBox(" Vorgabe von zwei Größen ");
    registerControl("Frame1", kNoIndex, frame1);
    auto* g1 = new QGridLayout(frame1);
    for (int i = 0; i < 5; ++i) {
        optCalcConti[i] = new QRadioButton(kModeCaptions[i]);
        registerControl("optCalcConti", i, optCalcConti[i]);
        g1->addWidget(optCalcConti[i], i, 0, 1, 3);
        // Changing the mode toggles two buttons, the old one off and the new one on. Reacting to
        // the one switched on gives a single call with the new index.
        connect(optCalcConti[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optCalcConti_Click(i);
        });
    }
    QLabel* label2 = makeLabel("Label2", "0 < U(A) < 1");
    label2->setToolTip(" Umsatz, auf Stoff A bezogen ");
    g1->addWidget(label2, 5, 0, 1, 2);
    // Boxes 13 to 16 hold U, V, V* and t in this order, and cmdCalc_Click relies on it when it
    // picks a result by its distance from kBoxU.
    g1->addWidget(makeInp(13), 5, 2);
    inp(13)->setToolTip(" Umsatz, auf Stoff A (bzw. E) bezogen ");
    g1->addWidget(makeLabel("Label5", " V/ m^3"), 6, 0, 1, 2);
    g1->addWidget(makeInp(14), 6, 2);
    g1->addWidget(makeLabel("lblVPunktInput", "V* /(m^3/s)"), 7, 0, 1, 2);
    g1->addWidget(makeInp(15), 7, 2);
    const char* fillTip = " entspricht \"Füllzeit\" des Reaktors ";
    QLabel* label4 = makeLabel("Label4", " t/");
    QLabel* unit = makeLabel("lblZeitEinheit", "s");
    g1->addWidget(label4, 8, 0);
    g1->addWidget(unit, 8, 1);
    g1->addWidget(makeInp(16), 8, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{label4, unit, inp(16)}) w->setToolTip(fillTip);
    g1->setColumnStretch(2, 1);
    right->addWidget(frame1);

    cmdCalc = new QPushButton("Start");
    cmdCalc->setStyleSheet("background-color: rgb(192, 255, 192); font-weight: bold;");
    registerControl("cmdCalc", kNoIndex, cmdCalc);
    cmdStop = new QPushButton("Stopp");
    registerControl("cmdStop", kNoIndex, cmdStop);
    chkAnimation = new QCheckBox("Rührer- Animation");
    registerControl("chkAnimation", kNoIndex, chkAnimation);
    auto* run = new QGridLayout;
    run->addWidget(cmdCalc, 0, 0);
    run->addWidget(chkAnimation, 0, 1);
    run->addWidget(cmdStop, 1, 0);
    run->addWidget(makeShowKsi("Zeige Reaktionsfortschritt(e)"), 1, 1);
    right->addLayout(run);
    right->addWidget(makeKsiFrame());
    QWidget* frame2 = makeDiagramFrame(" Konzentrations-Zeit-Diagramm",
                                       "...der Abhängigkeit der Konzentrationen von der mittl. Verweilzeit im Kessel ",
                                       "neue Kurven hinzufügen (Skalierung fixiert)");
    registerControl("Frame2", kNoIndex, frame2);
    right->addWidget(frame2);
    right->addStretch();
    columns->addLayout(right, 1);
    top->addLayout(columns);

    cmfHelp = new QPushButton("Hilfe");
    registerControl("cmfHelp", kNoIndex, cmfHelp);
    top->addLayout(makeBottomRow({makeEscButton("Schließen <Esc>"), cmfHelp, makeProtocolButton()}));

    // Works on the picture by reference, so the picture has to exist before this line.
    stirrer_ = std::make_unique<StirrerAnimation>(*picture, kBladeTop, kBladeBottom);

    connect(cmdCalc, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(chkAnimation, &QCheckBox::toggled, this, [this] { chkAnimation_Click(); });
    connect(cmfHelp, &QPushButton::clicked, this, [this] { showHelp(7015); });
}

// ---------------------------------------------------------------- load and activation

void frmRKconti::Form_Load() {
    auto& ws = ws_;
    FirstCalc = -1;
    ws.KurvenZufuegen = 0;
    setWindowTitle("Kontinuierlicher Rührreaktor, isotherm");
    setEnabled("cmdDiagram", kNoIndex, false);
    // A stored mode outside 0 to 4 would index past the five buttons; a value of 7, for example,
    // falls back to 3, mean residence time and volume.
    const int mode = ws.ContiModus >= 0 && ws.ContiModus <= 4 ? ws.ContiModus : 3;
    optCalcConti[mode]->setChecked(true);
    // setChecked emits toggled just when the state changes, so the direct call makes the mode take
    // effect in either case.
    optCalcConti_Click(mode);
    stirrer_->stop();
    chkAnimation->setEnabled(true);
    setVisible("fraKsi", kNoIndex, false);
    setEnabled("cmdProtocol", kNoIndex, false);
    chkAnimation->setChecked(ws.RuehrerAnimation != 0);
    // Zero counts as "not set yet". A calculation that failed leaves UA at 0 as well, so the next
    // opening offers 0.9 again.
    if (ws.UA == 0) ws.UA = 0.9;
    if (VReaktor == 0) VReaktor = 0.1;
    showResult(vel::kBoxU, ws.UA);
    showResult(vel::kBoxV, VReaktor);
    loadSpecialScaling();
    // Comes last so that the window opens with an empty product column and the tank drawn for
    // conversion 0.
    InitRKconti();
}

void frmRKconti::Form_Activate() {
    showOrderInModelCaption();
    activateAddCurves();
    const bool reversible = ws_.Umkehrbar != 0;
    // In a reversible reaction the mixture can start beyond equilibrium and form A, which makes
    // the conversion negative, so the lower limit disappears from the label.
    setCaption("Label2", kNoIndex, reversible ? "U(A) < 1" : "0 < U(A) < 1");
    const std::string tip =
        reversible ? " im Fall U(A) < 0: negativer Umsatz U(A) bdeutet Zunahme von Stoff A (umkehrbare Reaktion!) " : "";
    setToolTip("Label2", kNoIndex, tip);
    setToolTip("Inp", vel::kBoxU, tip);
}

// Returns the window to the state without a result. Used on loading, after an edit and after a
// refusal; the inputs in boxes 10 to 16 are left as they are.
void frmRKconti::InitRKconti() {
    showOrderInModelCaption();
    stirrer_->stop();
    DrawRKcontiReactor(0);
    chkAnimation->setEnabled(true);
    setVisible("fraKsi", kNoIndex, false);
    setEnabled("cmdDiagram", kNoIndex, false);
    setEnabled("cmdShowKsi", kNoIndex, false);
    // The five product concentrations, which are results; cmdCalc_Click maps them to cEnd[1] to
    // cEnd[5].
    for (int i = 5; i <= 9; ++i) setText("Inp", i, plat::Prop::Text, "");
}

void frmRKconti::optCalcConti_Click(int index) { chooseContiMode(index); }

void frmRKconti::Inp_Change(int index) {
    if (!takeInputTyped()) return;
    auto& ws = ws_;
    // Done before the new value is stored: the results on show belong to the old inputs from the
    // first keystroke on.
    InitRKconti();
    const double v = shownValue(index);
    // Boxes 10 to 12 are k1 to k3, and the constants count from 1: box 10 goes to kConst[1], box
    // 12 to kConst[3].
    if (index >= 10 && index <= 12) ws.kConst[static_cast<std::size_t>(index - 9)] = v;
    else if (index == vel::kBoxU) ws.UA = v;
    else if (index == vel::kBoxV) VReaktor = v;
    else if (index == vel::kBoxVStrom) ws.VStrom = v;
    else if (index == vel::kBoxTau) ws.tReaktor = v;
    setVisible("fraKsi", kNoIndex, false);
}

void frmRKconti::chkAnimation_Click() {
    // the next successful Start sets the stirrer turning
    ws_.RuehrerAnimation = vel::toFlag(chkAnimation->isChecked());
}

// ---------------------------------------------------------------- calculation

void frmRKconti::cmdCalc_Click() {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    takeShownFeedAndConstants();
    for (int i = 1; i <= 5; ++i) ws.cEnd[static_cast<std::size_t>(i)] = shownValue(4 + i);
    // VReaktor is a member of this window while the other three quantities live in the workspace,
    // which is why it is handed over separately here and below.
    readContiQuantities(VReaktor);
    const int mode = ws.ContiModus;
    // the enzyme model chosen beside the open window: refused as the menu refuses it
    if (refuseInputs(vel::ContinuousModelRefusal(ws), false, kNotPossible)) {
        InitRKconti();
        return;
    }

    // Passed to the check and then on to refuseInputs, so the refusal knows whether the order was
    // reset as well.
    bool orderReset = false;
    const std::string m = vel::CheckContiInputs(ws, mode, VReaktor, shownInputs(), orderReset);
    if (refuseInputs(m, orderReset, kNotPossible)) {
        InitRKconti();
        return;
    }
    // computed into its own record and taken only with a result: a failed
    // run leaves no half-computed time or flow behind for another window
    vel::TankRun run;
    {
        // The block ends the busy pointer before the messages further down can open.
        const vel::BusyScope busy(ctx_.app.hourglass);
        // The conversion goes in as the text of its box, not as the double in ws.UA.
        run = vel::RunTank(ws, msgs, mode, VReaktor, num::complement(text("Inp", vel::kBoxU, plat::Prop::Text)));
    }
    // no result: nothing in the boxes an earlier run computed stays beside these inputs
    const auto clearComputed = [this, mode] {
        // Leaves the two given boxes alone, so the user can correct the typed values and start
        // again.
        for (int box : vel::ContiModeBoxesOf(mode).computed) setText("Inp", box, plat::Prop::Text, "");
    };
    if (run.ending == vel::TankRun::Refused || run.ending == vel::TankRun::Unshown) {
        // The stale results are cleared before the message is shown, so it does not appear beside
        // numbers of an earlier run. The workspace keeps its inputs here, as nothing from the run
        // was taken over.
        InitRKconti();
        clearComputed();
        refuse(run.refusal, kNotPossible);
        return;
    }
    if (run.ending == vel::TankRun::Ok) {
        ws.UA = run.q.U;
        VReaktor = run.q.V;
        ws.VStrom = run.q.VStrom;
        ws.tReaktor = run.q.tau;
        ws.cEnd = run.c;
        ws.ksi = run.ksi;
        // Indexed by the distance from kBoxU: that box itself gives 0 and ws.UA, kBoxTau lies
        // three further and gives ws.tReaktor. Boxes the user filled in are not rewritten and keep
        // their text as typed.
        const double values[] = {ws.UA, VReaktor, ws.VStrom, ws.tReaktor};
        for (int box : vel::ContiModeBoxesOf(mode).computed) showResult(box, values[box - vel::kBoxU]);
        for (int i = 1; i <= 5; ++i) showResult(4 + i, ws.cEnd[static_cast<std::size_t>(i)]);
        // Reads the boxes, so it has to follow the showResult calls; earlier it would store the
        // previous numbers.
        storeResultRow();
        // The animation draws into the same picture. It is stopped before the tank is redrawn and
        // started again on the finished drawing.
        stirrer_->stop();
        DrawRKcontiReactor(ws.UA);
        if (ws.RuehrerAnimation != 0) {
            stirrer_->start(kBladeX);
            // Locked while the stirrer turns; InitRKconti unlocks it at the next change of an
            // input.
            chkAnimation->setEnabled(false);
        }
        // the protocol button only with a result to record
        resultDone();
        return;
    }
    // The run ended with neither a result nor a refusal. A conversion left from before would pass
    // for a result, so it is set to 0 along with the emptied boxes.
    ws.UA = 0;
    for (int i = 5; i <= 9; ++i) setText("Inp", i, plat::Prop::Text, "");
    clearComputed();
    setEnabled("cmdDiagram", kNoIndex, false);
    setEnabled("cmdShowKsi", kNoIndex, false);
    if (run.calcError) sayCalcError(kErrorTitle);
}

void frmRKconti::storeResultRow() {
    auto& ws = ws_;
    storeShownConcentrationsAndConstants();
    // The second index is the row, and a single tank fills just row 0. The cells are floats, good
    // for about seven significant digits.
    auto cell = [&ws](int column, double v) { ws.ErgZeilen(column, 0) = static_cast<float>(v); };
    // These four come from the boxes, so the protocol repeats the numbers on the screen; the
    // extents of reaction below come from the workspace.
    cell(vel::kColU, shownValue(vel::kBoxU));
    cell(vel::kColT, shownValue(vel::kBoxTau));
    cell(vel::kColV, shownValue(vel::kBoxV));
    cell(vel::kColVStrom, shownValue(vel::kBoxVStrom));
    cell(vel::kColKsi, ws.ksi[1]);
    cell(vel::kColKsi + 1, ws.ksi[2]);
}

void frmRKconti::cmdDiagram_Click() {
    auto& ws = ws_;
    takeShownFeedAndConstants();
    readContiQuantities(VReaktor);
    // If the curve calculation fails, the method ends here and the chart keeps what it had.
    if (!runEngineOrSay([&ws](int16_t& flag) { vel::CalcRKcontiDiagram(ws, ws.ModelNr, ws.tReaktor, flag); },
                        "Meldung von Sub cmdDiagram"))
        return;
    handCurvesToChart();
    // Follows the handover of the curves, as the mark belongs to the diagram they have just made.
    markResidenceTime();
}

void frmRKconti::closeEvent(QCloseEvent* e) {
    stirrer_->stop();
    ReactorWindowBase::closeEvent(e);
}

// ---------------------------------------------------------------- picture

void frmRKconti::DrawRKcontiReactor(double U) {
    plat::TwipsPicture& p = *picture;
    const QColor conversion = plat::colorOfRgb(vel::ConversionColour(U));
    p.clear();
    // the cascade's tank, drawn higher with its shaft up to the picture's top
    reactors::drawTankBody(p, {kBladeX, kTankUp, 300}, conversion);
    // the feed funnel into the tank, always yellow
    reactors::drawArrow(p, 620, 2300);
    p.setFillColor(QColor(255, 255, 0));
    // A flood fill spreads from its seed until it meets a boundary, so the arrow's outline must be
    // drawn first. It uses the colour set last, which is why setFillColor comes before it.
    p.floodFill(620, 2500);
    p.floodFill(620, 2330);
    // the outflow drop
    reactors::drawArrow(p, 1010, 4250);
    // The drop gets the colour of the tank's contents, since the outflow of an ideally mixed tank
    // has the composition inside it.
    p.setFillColor(conversion);
    p.floodFill(1010, 4460);
}
