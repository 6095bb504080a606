/*
 * Drives the window of the isothermal batch reactor. An edited box goes through Inp_Change, which
 * clears the results and stores the value; the button handler reads the boxes anew, turns bad
 * inputs away and hands the run to runCalculation, whose ending comes back to showCalculation.
 * BatchInpSelect in the workspace decides throughout whether the time (box 14) or the conversion
 * (box 13) is the input, the other one being a result. Results go into the boxes first and from
 * there into the result row.
 */
#include "reactors/ui/frm_batch.h"

#include "platform/ui/rgb_colour.h"
#include "platform/ui/twips_picture.h"
#include "reactors/reactor_calc.h"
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

#include <cmath>

using plat::kNoIndex;

namespace {
constexpr const char* kRefusedTitle = "keine Ausführung möglich";
constexpr NoResultMessages kNoResult{"Message from Sub cmdCalcBatch", false};
}

frmBatch::frmBatch(SimContext& ctx) : ReactorWindowBase(ctx, kName, ctx.app.ws.BatchTop, ctx.app.ws.BatchLeft) {
    fitHeight_ = true;
    // The order matters: Form_Load enables, checks and fills controls that build() has to create
    // and register first.
    build();
    wireFamily();
    Form_Load();
}

void frmBatch::build() {
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetMinimumSize); // the window never squeezes its controls
    Label7 = makeModelCaption();
    top->addWidget(Label7);

    auto* columns = new QHBoxLayout;
    // the vessel: x 500..1900, y 1800..3750 twips of the window
    picture = new plat::TwipsPicture(400, 1700, 1600, 2150);
    columns->addLayout(makeSpeciesColumn(
        {{{"Label1", "Anfangs-Konzentration"}, {"Label8", "c(i)(0) /(mol/L)"}, {"Label3", "End- Konzentration"}, {"Label9", "c/(mol/L)"}}},
        picture));

    auto* right = new QVBoxLayout;
    right->addWidget(makeRateConstants(cmdReset_k));
    QWidget* frame1 = makePrescribedFrame({"Reaktionszeit", " Umsatz U/A)"}, optInpSelect);
    // The cast relies on makePrescribedFrame giving its frame a QGridLayout; the two options and
    // their input rows then take grid rows 0 to 3.
    auto* g1 = static_cast<QGridLayout*>(frame1->layout());
    QLayout* timeRow = makeTimeRow("Label4");
    auto* uRow = new QHBoxLayout;
    uRow->addWidget(makeLabel("Label5", "(0 < U(A) < 1)"));
    uRow->addWidget(makeInp(13), 1);
    inp(13)->setToolTip(" Umsatz auf Stoff A (bzw. E) bezogen ");
    g1->addWidget(optInpSelect[0], 0, 0);
    g1->addLayout(timeRow, 1, 0);
    g1->addWidget(optInpSelect[1], 2, 0);
    g1->addLayout(uRow, 3, 0);
    right->addWidget(frame1);
    right->addWidget(makeShowKsi("Zeige Reaktionsfortschritt(e)"));
    right->addWidget(makeKsiFrame());
    right->addWidget(makeDiagramFrame("Konzentration-Zeit-Diagramm", "...der Konzentrations-Zeit-Kurven ",
                                      "neue Kurven hinzufügen (Skalierung fixiert)"));
    right->addStretch();
    columns->addLayout(right, 1);
    top->addLayout(columns);

    cmdCalcBatch = new QPushButton("Berechnen");
    cmdCalcBatch->setStyleSheet("background-color: #c0ffc0;");
    registerControl("cmdCalcBatch", kNoIndex, cmdCalcBatch);
    top->addLayout(makeBottomRow({makeEscButton("Schließen <Esc>"), makeHelpButton(7005), makeProtocolButton(),
                                            cmdCalcBatch}));

    addPlaceholder("Inp", 15);
    addPlaceholder("Inp", 16);
    setText("Inp", 15, plat::Prop::Text, "invisible");
    setText("Inp", 16, plat::Prop::Text, "invisible");
    addPlaceholder("lblVPunktInput", kNoIndex, "nicht löschen! not visible");

    connect(cmdCalcBatch, &QPushButton::clicked, this, [this] { cmdCalcBatch_Click(); });
}

// ---------------------------------------------------------------- load and activation

void frmBatch::Form_Load() {
    auto& ws = ws_;
    FirstCalc = -1;
    setWindowTitle("Batch-Reaktor, isotherm");
    ws.KurvenZufuegen = 0;
    setEnabled("cmdShowKsi", kNoIndex, false);
    setEnabled("cmdDiagram", kNoIndex, false);
    setVisible("fraKsi", kNoIndex, false);
    setEnabled("cmdProtocol", kNoIndex, false);
    optInpSelect[ws.BatchInpSelect == 1 ? 1 : 0]->setChecked(true);
    // Called directly as well, because setChecked emits no signal for a button that is already
    // checked, and the mode must be applied either way.
    optInpSelect_Click(ws.BatchInpSelect == 1 ? 1 : 0);
    loadSpecialScaling();
    InitBatch();
}

void frmBatch::Form_Activate() {
    optInpSelect[ws_.BatchInpSelect == 1 ? 1 : 0]->setChecked(true);
    showOrderInModelCaption();
    activateAddCurves();
    showConversionRange(1);
}

void frmBatch::InitBatch() {
    showOrderInModelCaption();
    DrawBatchReactor(0);
    setEnabled("cmdDiagram", kNoIndex, false);
    setEnabled("cmdShowKsi", kNoIndex, false);
    // Boxes 5 to 9 hold the five end concentrations; showCalculation fills them from cEnd[1] to
    // cEnd[5].
    for (int i = 5; i <= 9; ++i) setText("Inp", i, plat::Prop::Text, "");
    // the quantity the run computes, t or U(A), goes with the concentrations
    setText("Inp", resultBox(), plat::Prop::Text, "");
}

int frmBatch::resultBox() const { return ws_.BatchInpSelect == vel::kBatchConversionGiven ? 14 : 13; }

// Besides the boxes, the workspace value of the computed quantity goes back to 0: the time when
// the conversion is given, otherwise the conversion. The prescribed quantity keeps its value.
void frmBatch::dropResults() {
    InitBatch();
    // nor does the workspace keep one for the other reactor windows
    (ws_.BatchInpSelect == vel::kBatchConversionGiven ? ws_.tReaktor : ws_.UA) = 0;
}

void frmBatch::optInpSelect_Click(int index) {
    auto& ws = ws_;
    ws.BatchInpSelect = static_cast<int16_t>(index);
    markPrescribed({13, 14}, {index == 1 ? 13 : 14});
    // With the time as input again, its box shows the workspace's time, which may be the one a
    // conversion run computed.
    if (index == 0) showResult(14, ws.tReaktor);
    setVisible("fraKsi", kNoIndex, false);
}

void frmBatch::Inp_Change(int index) {
    if (!takeInputTyped()) return;
    auto& ws = ws_;
    // The results belong to the inputs before this edit, so they go as soon as a box changes.
    InitBatch();
    const double v = shownValue(index);
    // Boxes 10 to 12 are the rate constants 1 to 3, so box 11 goes to kConst[2]. A change in a box
    // outside 10 to 14 only clears the results here.
    if (index >= 10 && index <= 12) ws.kConst[static_cast<std::size_t>(index - 9)] = v;
    else if (index == 13) ws.UA = v;
    else if (index == 14) ws.tReaktor = v;
    setVisible("fraKsi", kNoIndex, false);
}

std::string frmBatch::inputName(int index) const {
    return index == 14 ? "die Reaktionszeit t" : ReactorWindowBase::inputName(index);
}

// ---------------------------------------------------------------- calculation

void frmBatch::cmdCalcBatch_Click() {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    // A second press during a running calculation is ignored before it can alter the workspace.
    if (calculating()) return;
    takeShownFeedAndConstants();
    // Both quantities are read whatever the mode; the mode decides which of them the checks and
    // the run take as given.
    ws.tReaktor = shownValue(14);
    ws.UA = shownValue(13);
    const int mode = ws.BatchInpSelect;
    const bool conversion = mode == vel::kBatchConversionGiven;

    bool orderReset = false;
    const std::string m = vel::CheckBatchInputs(ws, mode, {boxShown(1), boxShown(11), boxShown(12)}, orderReset);
    if (orderReset) resetOrderBox();
    if (!m.empty()) {
        dropResults();
        refuse(m, kRefusedTitle);
        return;
    }
    try {
        // A refusal ends the press, while a note is only shown and the run goes on. A run-time
        // error in the check itself is reported like a failed calculation.
        const vel::EquilibriumCheck eq = vel::CheckEquilibrium(ws, vel::ReactorKind::Batch, conversion);
        if (!eq.refusal.empty()) {
            dropResults();
            refuse(eq.refusal, kRefusedTitle);
            return;
        }
        if (!eq.note.empty()) msgs.msgBox(eq.note, plat::Exclamation, "Hinweis");
    } catch (const vel::RunError& e) {
        dropResults();
        calcFailed(e.what(), kNoResult);
        return;
    }
    // 1 - U from the typed digits: near 1 the Double of U has lost them
    const vel::TypedConversion rest = vel::TypedConversionOf(text("Inp", 13, plat::Prop::Text));
    // The mode and the typed conversion are captured by value, because this handler may have
    // returned before the calculation ends. The work uses only the workspace it is handed, not the
    // window's.
    runCalculation([conversion, rest](vel::Workspace& w, plat::Messages& m) { return vel::RunBatch(w, m, conversion, rest); },
                   [this, conversion](vel::CalcOutcome r, const std::string& error, const vel::Workspace& run) {
                       // with a result its conversion and extents
                       if (r == vel::CalcOutcome::Ok && error.empty()) {
                           // Copied before showCalculation, which takes the conversion for its
                           // box, the vessel colour and the extents of the result row from ws_.
                           ws_.UA = run.UA;
                           ws_.ksi = run.ksi;
                       }
                       showCalculation(r, error, conversion);
                   });
}

void frmBatch::showCalculation(vel::CalcOutcome r, const std::string& error, bool conversion) {
    auto& ws = ws_;
    if (!calcGaveResult(r, error, conversion, ws.tReaktor, false, kNoResult)) {
        dropResults();
        return;
    }
    for (int i = 1; i <= 5; ++i) showResult(4 + i, ws.cEnd[static_cast<std::size_t>(i)]);
    showResult(conversion ? 14 : 13, conversion ? ws.tReaktor : ws.UA);
    // Must follow the lines that fill the boxes, since the row is built from the shown values of
    // boxes 13 and 14.
    storeResultRow();
    DrawBatchReactor(ws.UA);
    resultDone();
}

void frmBatch::storeResultRow() {
    auto& ws = ws_;
    storeShownConcentrationsAndConstants();
    // Rounds the conversion to four decimals: 0.123456 becomes 1234.56, then 1235, and is stored
    // as 0.1235.
    ws.ErgZeilen(vel::kColU, 0) = static_cast<float>(std::nearbyint(shownValue(13) * 1e4) / 1e4);
    ws.ErgZeilen(vel::kColT, 0) = static_cast<float>(shownValue(14));
    ws.ErgZeilen(vel::kColKsi, 0) = static_cast<float>(ws.ksi[1]);
    ws.ErgZeilen(vel::kColKsi + 1, 0) = static_cast<float>(ws.ksi[2]);
}

// ---------------------------------------------------------------- picture

void frmBatch::DrawBatchReactor(double U) {
    // Coordinates are twips of the window, not of the picture. Outlines come before fills, because
    // a fill spreads from its point until lines stop it; a gap in an outline would let the colour
    // run out.
    plat::TwipsPicture& p = *picture;
    p.clear();
    p.setForeColor(Qt::black);
    p.setPenWidth(2);
    p.line(1200, 3500, 500, 3000);
    p.line(500, 3000, 500, 2000);
    // The liquid level: it closes the lower part of the vessel at y 2500, so the fill below leaves
    // the space above it uncoloured.
    p.line(500, 2500, 1900, 2500);
    p.line(1900, 2000, 1900, 3000);
    p.line(1900, 3000, 1200, 3500);
    p.line(500, 3000, 500, 2000);
    p.line(1900, 2000, 1900, 3000);
    p.setFillColor(plat::colorOfRgb(vel::ConversionColour(U)));
    // The point lies between the level at 2500 and the tip at 3500, inside the liquid.
    p.floodFill(1200, 3400);
    p.setPenWidth(3);
    p.line(1200, 3500, 1200, 3750);
    p.setPenWidth(2);
    p.setFillColor(Qt::black);
    p.filledCircle(1200, 3625, 70);
    p.line(1080, 3625, 1320, 3625);
    p.setPenWidth(1);
    p.line(640, 2100, 1760, 2100);
    p.line(1760, 2100, 1200, 2300);
    p.line(1200, 2300, 640, 2100);
    p.line(640, 2100, 640, 1800);
    p.line(1760, 2100, 1760, 1800);
    p.setFillColor(QColor(255, 255, 0));
    // The point lies inside the triangle between y 2100 and its tip at 2300, so only that part
    // turns yellow.
    p.floodFill(1200, 2200);
}
