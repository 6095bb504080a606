/*
 * Computes an isothermal tube reactor from the inlet concentrations, the rate constants, the flow
 * velocity and one prescribed quantity out of time, length and conversion. A click on Start copies
 * the boxes into the shared workspace, lets the input and equilibrium checks refuse, and only then
 * hands the run to runCalculation. The run works on the workspace it is given; its length,
 * conversion and extents come back into the window's own workspace before showCalculation fills
 * the boxes. RohrInpSelect decides throughout which boxes are input and which are result, so it
 * has to be set before results are cleared or shown. Typing and failed runs both lead back through
 * InitRohr to the state without a result.
 */
#include "reactors/ui/frm_rohrreaktor.h"

#include "platform/ui/rgb_colour.h"
#include "platform/ui/twips_picture.h"
#include "reactors/conti_calc.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/tank_picture.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <numbers>

using plat::kNoIndex;

namespace {
constexpr const char* kNotPossible = " Ausführung nicht möglich ";
constexpr const char* kRefusedTitle = "keine Ausführung möglich";
constexpr const char* kErrorTitle = "Message from Sub cmdCalcRohr";
constexpr NoResultMessages kNoResult{kErrorTitle, true};
} // namespace

// Form_Load uses Label8 and the radio buttons, which are bare pointers until build has created
// them, so build has to run first.
frmRohrreaktor::frmRohrreaktor(SimContext& ctx)
    : ReactorWindowBase(ctx, kName, ctx.app.ws.RohrreaktorTop, ctx.app.ws.RohrreaktorLeft) {
    fitHeight_ = true;
    build();
    wireFamily();
    Form_Load();
}

// The box numbers given here are relied on by the rest of the class: 5 to 9 take the outlet
// concentrations, 10 to 12 the rate constants, 13 the conversion U(A), 14 the reaction time, 15
// the tube length and 16 the velocity.
void frmRohrreaktor::build() {
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetMinimumSize); // the window never squeezes its controls
    Label7 = makeModelCaption();
    top->addWidget(Label7);

    auto* columns = new QHBoxLayout;
    // the tube: x 410..1690, y 2100..4150 twips of the window
    picture = new plat::TwipsPicture(350, 2050, 1400, 2150);
    columns->addLayout(makeSpeciesColumn(
        {{{"Label1", "Eingangs-Konzentration"}, {"Label12", "c(i)(0) /(mol/L)"}, {"Label3", "Produkt-Konzentr."}, {"Label11", "c/(mol/L)"}}},
        picture));

    auto* right = new QVBoxLayout;
    right->addWidget(makeRateConstants(cmdReset_k));
    QWidget* frame1 = makePrescribedFrame({" Reaktionszeit", " Rohrlänge l/m", " Umsatz U(A)"}, optInpSelect);
    // The cast is unchecked: it relies on makePrescribedFrame giving its frame a QGridLayout.
    auto* g1 = static_cast<QGridLayout*>(frame1->layout());
    QLayout* timeRow = makeTimeRow("Label10");
    g1->addWidget(optInpSelect[0], 0, 0);
    g1->addLayout(timeRow, 1, 0);
    g1->addWidget(optInpSelect[1], 2, 0);
    g1->addWidget(makeInp(15), 3, 0);
    auto* uRow = new QHBoxLayout;
    uRow->addWidget(optInpSelect[2]);
    uRow->addWidget(makeLabel("Label5", "(0 < U(A) < 1)"));
    g1->addLayout(uRow, 4, 0);
    g1->addWidget(makeInp(13), 5, 0);
    right->addWidget(frame1);

    auto* frame2 = new QGroupBox("Vorgabe der");
    registerControl("Frame2", kNoIndex, frame2);
    frame2->setStyleSheet("QGroupBox { background-color: rgb(192, 255, 192); }");
    auto* g2 = new QGridLayout(frame2);
    g2->addWidget(makeLabel("Label4", "Strömungsgeschwindigkeit"), 0, 0, 1, 2);
    Label8 = makeLabel("Label8", "v/ (m/s)");
    g2->addWidget(Label8, 1, 0);
    g2->addWidget(makeInp(16), 1, 1);
    g2->setColumnStretch(1, 1);
    right->addWidget(frame2);
    right->addWidget(makeShowKsi("Zeige Reaktionsfortschritt(e)"));
    right->addWidget(makeKsiFrame());
    right->addStretch();
    columns->addLayout(right, 1);
    top->addLayout(columns);

    top->addWidget(makeDiagramFrame("Diagramm Konzentrationsprofil", "...des Konzentrationsprofils im Rohr ",
                                    "neue Kurven hinzufügen"));

    cmdCalcRohr = new QPushButton("Start");
    cmdCalcRohr->setStyleSheet("background-color: #c0ffc0; font-weight: bold;");
    registerControl("cmdCalcRohr", kNoIndex, cmdCalcRohr);
    top->addLayout(makeBottomRow({makeEscButton("Schließen <Esc>"), makeHelpButton(7010), makeProtocolButton(), cmdCalcRohr}));
    addPlaceholder("lblVPunktInput", kNoIndex, "nicht löschen! not visible");

    connect(cmdCalcRohr, &QPushButton::clicked, this, [this] { cmdCalcRohr_Click(); });
}

// ---------------------------------------------------------------- load and activation

void frmRohrreaktor::Form_Load() {
    auto& ws = ws_;
    FirstCalc = -1;
    setWindowTitle("Rohr-Reaktor, isotherm, volumenbest. Reaktion");
    ws.KurvenZufuegen = 0;
    Label8->setText(QString::fromStdString("v/ (m/" + ws.ZeitEinheit + ")"));
    setVisible("fraKsi", kNoIndex, false);
    setEnabled("cmdShowKsi", kNoIndex, false);
    setEnabled("cmdDiagram", kNoIndex, false);
    // A velocity of 0 counts as not yet set, so one kept from earlier stands. With the unit h the
    // box starts at 3600; a unit missing from the list leaves it at 0.
    if (ws.vRohr == 0) {
        // 1 m/s in the current unit; a year has no default
        static const std::pair<const char*, double> kPerUnit[] = {{"s", 1}, {"min", 60}, {"h", 3600}, {"d", 86400}};
        for (const auto& [unit, v] : kPerUnit)
            if (ws.ZeitEinheit == unit) ws.vRohr = v;
    }
    showResult(16, ws.vRohr);
    showResult(14, ws.tReaktor);
    // A stored mode outside 0 to 2 falls back to 0, since it indexes the three radio buttons.
    const int mode = ws.RohrInpSelect >= 0 && ws.RohrInpSelect <= 2 ? ws.RohrInpSelect : 0;
    optInpSelect[mode]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to store the mode and
    // mark the prescribed box.
    optInpSelect_Click(mode);
    setEnabled("cmdProtocol", kNoIndex, false);
    loadSpecialScaling();
    // Runs after the mode is settled because resultBoxes depends on it. In the length and
    // conversion modes it also empties the time box filled above.
    InitRohr();
}

// Selects the button from the workspace again without going through optInpSelect_Click, so an open
// extents frame is not hidden by a mere activation.
void frmRohrreaktor::Form_Activate() {
    const int mode = ws_.RohrInpSelect >= 0 && ws_.RohrInpSelect <= 2 ? ws_.RohrInpSelect : 0;
    optInpSelect[mode]->setChecked(true);
    activateAddCurves();
    showConversionRange(2);
}

// Clears what is shown, not what is stored: the numbers in the workspace stay until dropResults or
// a new run replaces them.
void frmRohrreaktor::InitRohr() {
    showOrderInModelCaption();
    DrawRohr(0);
    setEnabled("cmdDiagram", kNoIndex, false);
    setEnabled("cmdShowKsi", kNoIndex, false);
    for (int i = 5; i <= 9; ++i) setText("Inp", i, plat::Prop::Text, "");
    // the two of t, l and U(A) the run computes go with the concentrations
    for (int i : resultBoxes()) setText("Inp", i, plat::Prop::Text, "");
}

// Returns the complement of the prescribed box among 13, 14 and 15. With the length given (15),
// for example, conversion and time (13 and 14) are results. Any mode other than length or
// conversion is treated as time given.
std::array<int, 2> frmRohrreaktor::resultBoxes() const {
    switch (ws_.RohrInpSelect) {
    case vel::kTubeLengthGiven: return {13, 14};
    case vel::kTubeConversionGiven: return {14, 15};
    default: return {13, 15};
    }
}

void frmRohrreaktor::dropResults() {
    // InitRohr empties the boxes; the loop after it zeroes the workspace fields behind the same
    // two boxes. The prescribed quantity keeps its value.
    InitRohr();
    // nor does the workspace keep them for the other reactor windows
    for (int i : resultBoxes()) (i == 13 ? ws_.UA : i == 14 ? ws_.tReaktor : ws_.lRohr) = 0;
}

// kBox follows the order of the radio buttons: 0 is time (box 14), 1 length (15), 2 conversion
// (13). The index is not checked here, so callers must pass 0 to 2.
void frmRohrreaktor::optInpSelect_Click(int index) {
    ws_.RohrInpSelect = static_cast<int16_t>(index);
    static const int kBox[] = {14, 15, 13};
    markPrescribed({13, 14, 15}, {kBox[index]});
    setVisible("fraKsi", kNoIndex, false);
}

void frmRohrreaktor::Inp_Change(int index) {
    if (!takeInputTyped()) return;
    auto& ws = ws_;
    // The shown results belong to the old inputs, so they go as soon as one input changes.
    InitRohr();
    setEnabled("cmdDiagram", kNoIndex, false);
    const double v = shownValue(index);
    // Boxes 10 to 12 map to kConst[1] to kConst[3]; box 11, for instance, sets kConst[2].
    if (index >= 10 && index <= 12) ws.kConst[static_cast<std::size_t>(index - 9)] = v;
    else if (index == 13) ws.UA = v;
    else if (index == 14) ws.tReaktor = v;
    else if (index == 15) ws.lRohr = v;
    else if (index == 16) ws.vRohr = v;
    setVisible("fraKsi", kNoIndex, false);
}

void frmRohrreaktor::cmdDiagram_Click() {
    ws_.RohrAktiv = vel::kTrue;
    drawReactorDiagram();
}

// ---------------------------------------------------------------- calculation

std::string frmRohrreaktor::inputName(int index) const {
    switch (index) {
    case 14: return "die Reaktionszeit t";
    case 15: return "die Rohrlänge l";
    case 16: return "die Fließgeschwindigkeit v";
    default: return ReactorWindowBase::inputName(index);
    }
}

void frmRohrreaktor::cmdCalcRohr_Click() {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    // While a run is going, another click must not overwrite the inputs or start a second run.
    if (calculating()) return;
    takeShownFeedAndConstants();
    ws.vRohr = shownValue(16);
    ws.tReaktor = shownValue(14);
    ws.UA = shownValue(13);
    ws.lRohr = shownValue(15);
    const int mode = ws.RohrInpSelect;

    bool orderReset = false;
    // An empty text means the inputs are accepted. orderReset is a separate answer and is handled
    // before the refusal returns, so the order box is brought up to date even when nothing is
    // computed.
    const std::string m = vel::CheckTubeInputs(ws, mode, {boxShown(1), boxShown(11), boxShown(12)}, orderReset);
    if (orderReset) resetOrderBox();
    if (!m.empty()) {
        dropResults();
        refuse(m, kNotPossible);
        return;
    }
    try {
        const vel::EquilibriumCheck eq = vel::CheckEquilibrium(ws, vel::ReactorKind::Tube, mode == vel::kTubeConversionGiven);
        // A note only informs and the run goes on; a refusal or a RunError ends the attempt and
        // clears old results.
        if (!eq.note.empty()) msgs.msgBox(eq.note, plat::Exclamation, "Hinweis");
        if (!eq.refusal.empty()) {
            dropResults();
            refuse(eq.refusal, kRefusedTitle);
            return;
        }
    } catch (const vel::RunError& e) {
        dropResults();
        calcFailed(e.what(), kNoResult);
        return;
    }
    // 1 - U from the typed digits: near 1 the Double of U has lost them
    const vel::TypedConversion rest = vel::TypedConversionOf(text("Inp", 13, plat::Prop::Text));
    // Mode and typed conversion are captured by value, so run and display use the same mode even
    // if the radio button changes in between. The first function touches only the workspace passed
    // to it; the second carries results over into ws_.
    runCalculation([mode, rest](vel::Workspace& w, plat::Messages& m) { return vel::RunTube(w, m, mode, rest); },
                   [this, mode](vel::CalcOutcome r, const std::string& error, const vel::Workspace& run) {
                       // with a result its length, conversion and extents
                       if (r == vel::CalcOutcome::Ok && error.empty()) {
                           ws_.lRohr = run.lRohr;
                           ws_.UA = run.UA;
                           ws_.ksi = run.ksi;
                       }
                       showCalculation(r, error, mode);
                   });
}

void frmRohrreaktor::showCalculation(vel::CalcOutcome r, const std::string& error, int mode) {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    // a given length stands for its time l / v (checked finite by the run)
    const double t = mode == vel::kTubeLengthGiven ? ws.lRohr / ws.vRohr : ws.tReaktor;
    // Without a usable result the old values must not stay beside the new inputs, so boxes and
    // workspace fields are both cleared.
    if (!calcGaveResult(r, error, mode == vel::kTubeConversionGiven, t, true, kNoResult)) {
        dropResults();
        return;
    }
    // cEnd counts species from 1, so species 1 to 5 land in boxes 5 to 9.
    for (int i = 1; i <= 5; ++i) showResult(4 + i, ws.cEnd[static_cast<std::size_t>(i)]);
    // Only the two computed quantities are written; the prescribed box keeps the digits the user
    // typed.
    if (mode == vel::kTubeConversionGiven) {
        showResult(14, ws.tReaktor);
        showResult(15, ws.lRohr);
    } else {
        if (mode == vel::kTubeTimeGiven) showResult(15, ws.lRohr);
        else showResult(14, ws.tReaktor);
        showResult(13, ws.UA);
    }
    setEnabled("cmdShowKsi", kNoIndex, true);
    setEnabled("cmdDiagram", kNoIndex, true);
    // Has to follow the showResult calls, because the row is read back from the boxes.
    storeResultRow();
    DrawRohr(ws.UA);
    // This message comes after the display, so the negative concentration stays visible as the
    // reason for it.
    if (ws.ModelNr == 7 && ws.cEnd[2] < 0)
        msgs.msgBox("Eingangskonzentration von B wurde zu niedrig gewählt", plat::Critical, "fehlerhaftes Ergebnis");
    resultDone();
}

void frmRohrreaktor::storeResultRow() {
    auto& ws = ws_;
    // Cleared first so that columns not written below keep nothing from an earlier run. Boxes 0 to
    // 15 go to consecutive columns from kColBegin; velocity and the two extents have columns of
    // their own.
    vel::ClearResultRow(ws);
    for (int i = 0; i <= 15; ++i) ws.ErgZeilen(vel::kColBegin + i, 0) = static_cast<float>(shownValue(i));
    ws.ErgZeilen(vel::kColVelocity, 0) = static_cast<float>(shownValue(16));
    ws.ErgZeilen(vel::kColKsi, 0) = static_cast<float>(ws.ksi[1]);
    ws.ErgZeilen(vel::kColKsi + 1, 0) = static_cast<float>(ws.ksi[2]);
}

// ---------------------------------------------------------------- picture

void frmRohrreaktor::DrawRohr(double U) {
    // The tube is three vertical legs joined by two half rings. The lower ring around x = 800 with
    // radii 300 and 200 meets the walls at 500, 1100 and 600, 1000; the upper one around x = 1300
    // meets 1000, 1600 and 1100, 1500. The coordinates must keep matching, or the outline opens.
    constexpr double pi = std::numbers::pi;
    plat::TwipsPicture& p = *picture;
    p.clear();
    p.setPenWidth(2);
    p.setForeColor(Qt::black);
    p.line(500, 2600, 600, 2600);
    p.line(500, 2600, 500, 3600);
    p.line(600, 2600, 600, 3600);
    p.line(1000, 2600, 1000, 3600);
    p.line(1100, 2600, 1100, 3600);
    p.arc(800, 3600, 300, pi, 2 * pi);
    p.arc(800, 3600, 200, pi, 2 * pi);
    p.line(1500, 2600, 1500, 3600);
    p.line(1600, 2600, 1600, 3600);
    // Closes the outlet end as the first line closes the inlet; through a gap the flood fill would
    // spill over the whole picture.
    p.line(1500, 3600, 1600, 3600);
    p.arc(1300, 2600, 300, 0, pi);
    p.arc(1300, 2600, 200, 0, pi);
    p.setFillColor(QColor(192, 192, 192));
    // One starting point in the left leg is enough, since legs and bends form a single connected
    // area.
    p.floodFill(550, 2650);

    p.setPenWidth(1);
    // the arrows' heads at y = 2300 and 3900, filled from there
    reactors::drawArrow(p, 550, 2100);
    p.setFillColor(QColor(255, 255, 0));
    p.floodFill(550, 2300);
    reactors::drawArrow(p, 1550, 3700);
    // With tReaktor at 0 the arrow takes the background colour and looks empty, so the time has to
    // be in the workspace before this is called.
    p.setFillColor(ws_.tReaktor != 0 ? plat::colorOfRgb(vel::ConversionColour(U)) : p.backColor());
    p.floodFill(1550, 3900);
}
