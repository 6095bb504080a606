/*
 * Builds and runs the window from which concentration-time curves, reaction rates over time or a
 * Michaelis-Menten diagram are drawn or listed. Edits in the boxes go into the shared workspace
 * ws_, the computation reads its inputs from there, and the chart or the modal table shows the
 * result. The constructor creates the controls before Form_Load fills them, and Form_Activate
 * brings them back in line with the workspace on activation. The Michaelis buttons set the
 * MMDiagramm flag and then run the same draw or table routine as the plain buttons.
 */
#include "reactors/ui/frm_prepare_time_diagram.h"

#include "platform/ui/number_box.h"

#include "chart/ui/grafik.h"
#include "engine/time_course.h"
#include "reactors/sim_family.h"
#include "reactors/time_diagram.h"
#include "reactors/ui/frm_sim_tabelle.h"
#include "shared/axis_ranges.h"
#include "platform/numtext.h"
#include "shared/model_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>

using plat::kNoIndex;
using plat::Prop;

namespace {

constexpr const char* kNotPossible = " Ausführung nicht möglich ";

QString q(const std::string& s) { return QString::fromStdString(s); }

void colour(QPushButton* b, const char* css) { b->setStyleSheet(QString("background-color: %1;").arg(css)); }

} // namespace

frmPrepareTimeDiagram::frmPrepareTimeDiagram(SimContext& ctx)
    : SimWindowBase(ctx, kName, ctx.app.ws.PrepareTimeDiagramTop, ctx.app.ws.PrepareTimeDiagramLeft) {
    setWindowTitle("Konzentrations-Zeit-Funktionen");
    build();
    wireFamily();
    Form_Load();
}

// Each control is registered under a name and index because setNum, setEnabled and shown find it
// by that pair later; a changed name here breaks those lookups without a compile error.
void frmPrepareTimeDiagram::build() {
    auto* top = new QVBoxLayout(this);
    Label7 = new QLabel;
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFrameShape(QFrame::Box);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    registerControl("Label7", kNoIndex, Label7);
    top->addWidget(Label7);

    auto* row = new QHBoxLayout;
    auto* rahmen4 = new QGroupBox("Vorgabe der Anfangs- ");
    registerControl("Rahmen4", kNoIndex, rahmen4);
    auto* g4 = new QGridLayout(rahmen4);
    auto* label1 = new QLabel(" konz.  [c(i)(0)] = mol/L");
    registerControl("Label1", kNoIndex, label1);
    g4->addWidget(label1, 0, 0, 1, 2);
    // The position in this list is the shared index of lblStoff, Inp and optSpecialScaling,
    // whereas ws.c0 counts from 1: B is index 1 here and c0[2] there.
    static const char* const kSpecies[] = {"A", "B", "C", "P", "Q"};
    for (int i = 0; i <= 4; ++i) {
        auto* l = new QLabel(kSpecies[i]);
        registerControl("lblStoff", i, l);
        g4->addWidget(l, i + 1, 0);
        g4->addWidget(makeInp(i), i + 1, 1);
    }
    g4->setRowStretch(6, 1); // the boxes stay under the caption when the frame is taller
    row->addWidget(rahmen4);

    auto* right = new QVBoxLayout;
    auto* rahmen6 = new QGroupBox("Zeitachse");
    registerControl("Rahmen6", kNoIndex, rahmen6);
    auto* g6 = new QHBoxLayout(rahmen6);
    auto* bz8 = new QLabel("t(max)/");
    registerControl("Bz", 8, bz8);
    unit4 = new QLabel;
    registerControl("unit4", kNoIndex, unit4);
    auto* rahmen5 = new QGroupBox(" Geschwindigkeitskonstante(n)");
    registerControl("Rahmen5", kNoIndex, rahmen5);
    auto* g5 = new QGridLayout(rahmen5);
    for (int i = 0; i <= 3; ++i) {
        auto* c = new QComboBox;
        c->setEditable(true);
        // Typed values do not enter the drop-down list by themselves; addHistory puts them there
        // when a diagram is drawn.
        c->setInsertPolicy(QComboBox::NoInsert);
        kCombo_[static_cast<std::size_t>(i)] = c;
        plat::fitNumberBox(c);
        registerControl("kCombo", i, c);
        filterKeys(c->lineEdit(), [this, i](int& key) { kCombo_KeyPress(i, key); });
        selectOnFocus(c->lineEdit());
        // editTextChanged also fires when code changes the text, so kCombo_Change runs for those
        // changes too unless the signal is blocked.
        connect(c, &QComboBox::editTextChanged, this, [this, i] { kCombo_Change(i); });
    }
    g6->addWidget(bz8);
    g6->addWidget(unit4);
    g6->addWidget(kCombo(0));
    right->addWidget(rahmen6);
    for (int i = 1; i <= 3; ++i) {
        auto* bz = new QLabel(QString("k%1/").arg(i));
        // The captions of k1 to k3 take the indexes 5 to 7 (i = 1 gives Bz 5), next to index 8,
        // which belongs to t(max).
        registerControl("Bz", 4 + i, bz);
        auto* u = new QLabel;
        registerControl("unit" + std::to_string(i), kNoIndex, u);
        g5->addWidget(bz, i - 1, 0);
        g5->addWidget(u, i - 1, 1);
        g5->addWidget(kCombo(i), i - 1, 2);
    }
    cmdReset_k = new QPushButton("Standardwerte setzen");
    cmdReset_k->setToolTip("...für die Geschwindigkeitskonstante(n) und t(max) ");
    registerControl("cmdReset_k", kNoIndex, cmdReset_k);
    g5->addWidget(cmdReset_k, 3, 0, 1, 3);
    right->addWidget(rahmen5);
    row->addLayout(right);
    top->addLayout(row);

    auto* frame3 = new QGroupBox;
    registerControl("Frame3", kNoIndex, frame3);
    auto* g3 = new QGridLayout(frame3);
    cmdDrawctDiagram = new QPushButton("c-t-Diagramm zeichnen");
    colour(cmdDrawctDiagram, "#c0ffc0");
    registerControl("cmdDrawctDiagram", kNoIndex, cmdDrawctDiagram);
    cmdListe = new QPushButton("Werte- Tabelle ");
    colour(cmdListe, "#d4d0c8");
    registerControl("cmdListe", kNoIndex, cmdListe);
    chkMitPunkten = new QCheckBox("gemeinsam mit experimentellen Punkten");
    chkMitPunkten->setToolTip(" wirksam erst nach Klick \"Diagramm zeichnen\"; Bearbeiten über Daten / Editor exper. Daten ");
    registerControl("chkMitPunkten", kNoIndex, chkMitPunkten);
    chkDelDiagram = new QCheckBox("neue Kurven hinzufügen (Skalierung fixiert)");
    registerControl("chkDelDiagram", kNoIndex, chkDelDiagram);
    chkSpecialScaling = new QCheckBox("spezielle y-Achsen-Skalierung, bestimmt durch");
    registerControl("chkSpecialScaling", kNoIndex, chkSpecialScaling);
    auto* label3 = new QLabel("Stoff");
    registerControl("Label3", kNoIndex, label3);
    auto* opts = new QHBoxLayout;
    opts->addWidget(label3);
    for (int i = 0; i <= 4; ++i) {
        auto* o = new QRadioButton(kSpecies[i]);
        registerControl("optSpecialScaling", i, o);
        opts->addWidget(o);
    }
    cmdHelpDiagramme = new QPushButton("Hilfe");
    registerControl("cmdHelpDiagramme", kNoIndex, cmdHelpDiagramme);
    g3->addWidget(cmdDrawctDiagram, 0, 0);
    g3->addWidget(cmdListe, 0, 1);
    g3->addWidget(chkMitPunkten, 1, 0, 1, 2);
    g3->addWidget(chkDelDiagram, 2, 0, 1, 2);
    g3->addWidget(chkSpecialScaling, 3, 0, 1, 2);
    g3->addLayout(opts, 4, 0, 1, 2);
    g3->addWidget(cmdHelpDiagramme, 5, 1);
    top->addWidget(frame3);

    auto* fra = new QGroupBox(" Michaelis-Menten-Diagramm (ohne Verwendung exp. Punkte)");
    fraMichaelis = fra;
    registerControl("fraMichaelis", kNoIndex, fra);
    auto* gm = new QGridLayout(fra);
    lblMichaelisK1 = new QLabel;
    registerControl("lblMichaelisK1", kNoIndex, lblMichaelisK1);
    lblMichaelisK2 = new QLabel;
    registerControl("lblMichaelisK2", kNoIndex, lblMichaelisK2);
    chkNormiert = new QCheckBox("x-Achse normiert");
    registerControl("chkNormiert", kNoIndex, chkNormiert);
    lblS0max = new QLabel("x-Achse: c(S),max/(mol/L) =");
    txtS0max = new QLineEdit;
    plat::fitNumberBox(txtS0max);
    // the numeric key filter of every box: a typed comma is the point
    filterKeys(txtS0max, [](int& key) {
        // Codes 3 and 22 skip the numeric check and pass unchanged; code 13 is dropped here
        // because this box has no next box to move to, unlike kCombo_KeyPress.
        if (key == 3 || key == 22) return;
        if (key == 13 || !vel::CheckNumKey(key)) key = 0;
    });
    selectOnFocus(txtS0max);
    for (QWidget* w : {static_cast<QWidget*>(lblS0max), static_cast<QWidget*>(txtS0max)})
        w->setToolTip(" Bemaßung der X-Achse für nicht-normiertes Diagramm (= x(max)) ");
    registerControl("lblS0max", kNoIndex, lblS0max);
    registerControl("txtS0max", kNoIndex, txtS0max);
    cmdMMdiagram = new QPushButton("Diagramm  r(P)_=_Fu(c(S)) ");
    cmdMMdiagram->setToolTip("...stellt Abhängigkeit der Reaktionsgeschwindigkeit von der Substratkonzentration dar ");
    colour(cmdMMdiagram, "#c0ffc0");
    registerControl("cmdMMdiagram", kNoIndex, cmdMMdiagram);
    cmdMichaelisListe = new QPushButton("Werte- Tabelle ");
    colour(cmdMichaelisListe, "#d4d0c8");
    registerControl("cmdMichaelisListe", kNoIndex, cmdMichaelisListe);
    cmdHelp = new QPushButton("Hilfe");
    registerControl("cmdHelp", kNoIndex, cmdHelp);
    gm->addWidget(lblMichaelisK1, 0, 0, 1, 3);
    gm->addWidget(lblMichaelisK2, 1, 0, 1, 3);
    gm->addWidget(chkNormiert, 2, 0);
    gm->addWidget(lblS0max, 3, 0);
    gm->addWidget(txtS0max, 3, 1);
    gm->addWidget(cmdMMdiagram, 4, 0);
    gm->addWidget(cmdMichaelisListe, 4, 1);
    gm->addWidget(cmdHelp, 4, 2);
    top->addWidget(fra);

    cmdClose = new QPushButton("Schließen <Esc>");
    registerControl("cmdClose", kNoIndex, cmdClose);
    top->addWidget(cmdClose);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the window only while the focus is in it or in one of its child widgets, so
    // other windows keep their own Escape.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);

    // names the outside routines address on every simulation window
    for (int i = 5; i <= 16; ++i) addPlaceholder("Inp", i);
    // Inp and lblStoff 0 to 4 are real controls from the loop above; the placeholders continue at
    // 5, so the index ranges have no gap.
    for (int i = 5; i <= 9; ++i) addPlaceholder("lblStoff", i, "c0(A) =");
    addPlaceholder("fraKsi", kNoIndex, "fraKsi = dummy");
    addPlaceholder("lblTextKsi_1");
    addPlaceholder("lblTextKsi_2");
    addPlaceholder("cmdShowKsi", kNoIndex, "Zeige Ksi (hier unsichtbar)");
    addPlaceholder("cmdDiagram", kNoIndex, "Diagramm (unsichtbar)");

    connect(txtS0max, &QLineEdit::textChanged, this, [this] { txtS0max_Change(); });
    connect(chkMitPunkten, &QCheckBox::toggled, this, [this] { chkMitPunkten_Click(); });
    connect(chkNormiert, &QCheckBox::toggled, this, [this] { chkNormiert_Click(); });
    connect(cmdMMdiagram, &QPushButton::clicked, this, [this] { cmdMMdiagram_Click(); });
    connect(cmdDrawctDiagram, &QPushButton::clicked, this, [this] { cmdDrawctDiagram_Click(); });
    connect(cmdMichaelisListe, &QPushButton::clicked, this, [this] { cmdMichaelisListe_Click(); });
    connect(cmdListe, &QPushButton::clicked, this, [this] { cmdListe_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { showHelp(7753); });
    connect(cmdHelpDiagramme, &QPushButton::clicked, this, [this] { showHelp(5773); });
    // A new check box is off and has emitted no toggled signal yet, so the handler is called once
    // by hand to set the tooltip and the state of the c(S),max box.
    chkNormiert_Click();
}

// ---------------------------------------------------------------- load and activation

void frmPrepareTimeDiagram::Form_Load() {
    auto& ws = ws_;
    ws.RohrAktiv = ws.KaskadeAktiv = ws.RKcontiAktiv = 0;
    ws.MitExpPunkten = vel::toFlag(chkMitPunkten->isChecked());
    chkMitPunkten->setEnabled(ws.RateModus == 0);
    // Setting the text fires txtS0max_Change, which writes cSMax back from the displayed text.
    txtS0max->setText(q(vel::boxText(ws, ws.cSMax)));
    // SpecialScalingNr counts the species from 1, and 0 means none chosen yet. That case becomes
    // species 1 with the scaling off, so the index Nr - 1 below cannot become -1; number 3, for
    // example, selects button 2, species C.
    if (ws.SpecialScalingNr == 0) {
        ws.SpecialScaling = 0;
        ws.SpecialScalingNr = 1;
    }
    chkSpecialScaling->setChecked(ws.SpecialScaling != 0);
    setNum("optSpecialScaling", ws.SpecialScalingNr - 1, Prop::Value, 1);
    for (int i = 0; i <= 4; ++i) setEnabled("optSpecialScaling", i, chkSpecialScaling->isChecked());
    // Start values and end time of the measurement replace the workspace values only when
    // positive, so a 0 leaves the present value alone. The end time is also left alone while
    // EnzymRS is set.
    if (ws.cA0Exp > 0) ws.c0[1] = ws.cA0Exp;
    if (ws.cB0Exp > 0) ws.c0[2] = ws.cB0Exp;
    if (ws.tMaxExp > 0 && ws.EnzymRS == 0) ws.tMax = ws.tMaxExp;
}

void frmPrepareTimeDiagram::Form_Activate() {
    auto& ws = ws_;
    ctx_.app.services.UpdateTimeUnitLabels();
    // cmdMMdiagram_Click leaves this flag set; clearing it on activation makes the next plain draw
    // a time diagram again.
    ws.MMDiagramm = 0;
    fraMichaelis->setVisible(ws.ModelNr == 10);
    const bool chartLoaded = ctx_.app.registry.IsFormLoaded(frmVGraph2D::kName);
    // Curves can only be added to existing ones, so the mode is switched off when there are none,
    // before the check box below takes its state from it.
    if (ws.KurvenZufuegen != 0 && ws.AnzKurven == 0) ws.KurvenZufuegen = 0;
    chkDelDiagram->setEnabled(ws.AnzKurven > 0 && chartLoaded);
    chkDelDiagram->setChecked(ws.KurvenZufuegen != 0);
    chkNormiert->setChecked(ws.MMNormiert != 0);
    if (ws.ModelNr == 20) InitSimulation();
    if (ws.RateModus != 0) {
        // Written directly as well, because setChecked(false) emits nothing when the box is
        // already off and the handler would then not clear the flag.
        ws.MitExpPunkten = 0;
        chkMitPunkten->setChecked(false);
        setWindowTitle("Reaktionsgeschwindigkeit-Zeit-Funktionen");
        cmdDrawctDiagram->setText("r(i)-t-Diagramm zeichnen");
        cmdDrawctDiagram->setToolTip(" Reaktionsgeschwindigkeiten vs. Zeit ");
        cmdListe->setToolTip(" Zeit | Reaktionsgeschwindigkeiten ");
    } else {
        setWindowTitle("Konzentrations-Zeit-Funktionen");
        cmdDrawctDiagram->setText("c-t-Diagramm zeichnen");
        cmdDrawctDiagram->setToolTip(" Konzentration(en) vs. Zeit ");
        cmdListe->setToolTip(" Zeit | Konzentration(en) ");
        // Measured points can be chosen if at least one of the species 1 to 5 has measured data
        // and also belongs to the current species mask; data for species 4 alone do not count when
        // the mask lacks 4.
        bool measured = false;
        for (int i = 1; i <= 5; ++i)
            if (ws.ExpSpezies[static_cast<std::size_t>(i)] != 0 && vel::MaskHas(ws.SpeziesMaske, i)) measured = true;
        chkMitPunkten->setEnabled(measured);
    }
    txtS0max->setText(q(vel::boxText(ws, ws.cSMax)));
}

void frmPrepareTimeDiagram::InitSimulation() {
    showOrderInModelCaption();
}

// ---------------------------------------------------------------- boxes

void frmPrepareTimeDiagram::kCombo_Change(int index) {
    auto& ws = ws_;
    QComboBox* c = kCombo(index);
    if (refuseBeyondSingle(c->lineEdit(), comboText_[static_cast<std::size_t>(index)],
                           index == 0 ? std::string("die Zeit t(max)") : "die Geschwindigkeitskonstante k" + std::to_string(index)))
        return;
    const double v = num::val(c->currentText().toStdString());
    if (index == 0) ws.tMax = v;
    else ws.kConst[static_cast<std::size_t>(index)] = v;
    // The Michaelis caption is renewed for rate constants only, a new t(max) leaves it as it is;
    // an empty caption keeps the old text.
    if (index >= 1) {
        const std::string caption = vel::MichaelisCaption(ws);
        if (!caption.empty()) {
            lblMichaelisK1->setText(q(caption));
            lblMichaelisK2->setText(vel::kMichaelisRange);
        }
    }
}

void frmPrepareTimeDiagram::kCombo_KeyPress(int index, int& key) {
    if (key == 3 || key == 22) return;
    if (!vel::CheckNumKey(key)) {
        key = 0;
        return;
    }
    if (key != 13) return;
    key = 0;
    // The focus goes from t(max) to k1, k2, k3 and then back to k1, so t(max) is not part of the
    // circle. If the next box is hidden, the focus stays where it is.
    const int next = index == 3 ? 1 : index + 1;
    if (!kCombo(next)->isHidden()) kCombo(next)->setFocus(Qt::TabFocusReason);
}

// The value is narrowed to single precision before it is stored.
void frmPrepareTimeDiagram::txtS0max_Change() { ws_.cSMax = static_cast<float>(num::val(txtS0max->text().toStdString())); }

void frmPrepareTimeDiagram::chkMitPunkten_Click() { ws_.MitExpPunkten = vel::toFlag(chkMitPunkten->isChecked()); }

// With a normalised axis the maximum c(S) has no effect on the scale, so its box and label are
// disabled; the typed number stays in the box and in cSMax.
void frmPrepareTimeDiagram::chkNormiert_Click() {
    const bool on = chkNormiert->isChecked();
    txtS0max->setEnabled(!on);
    lblS0max->setEnabled(!on);
    chkNormiert->setToolTip(on ? " normierte Gleichung r(P)/r(P),max = Fu(c(S)/KM)  (KM = Michaelis-Konstante) "
                               : " Gleichung r(P)/r(P),max = Fu(c(S))) ");
}

// ---------------------------------------------------------------- buttons

void frmPrepareTimeDiagram::addHistory() {
    const auto& ws = ws_;
    for (int i = 0; i <= 3; ++i) {
        QComboBox* c = kCombo(i);
        const double v = i == 0 ? ws.tMax : ws.kConst[static_cast<std::size_t>(i)];
        std::vector<std::string> list;
        for (int k = 0; k < c->count(); ++k) list.push_back(c->itemText(k).toStdString());
        vel::AddHistoryEntry(list, vel::boxText(ws, v));
        // the list changes, the text of the box stays
        const QString keep = c->currentText();
        // clear() also empties the edit line and addItem can select an entry. Without the blocker,
        // kCombo_Change would store these passing texts as t(max) or rate constant; it holds until
        // the kept text is back.
        QSignalBlocker block(c);
        c->clear();
        for (const auto& s : list) c->addItem(q(s));
        c->setEditText(keep);
    }
}

void frmPrepareTimeDiagram::cmdMMdiagram_Click() {
    // Both flags must be set before the call, because the draw routine picks the diagram kind and
    // treats the measured points according to them.
    ws_.MMDiagramm = vel::kTrue;
    ws_.MMNormiert = vel::toFlag(chkNormiert->isChecked());
    cmdDrawctDiagram_Click();
}

// Collects the inputs, checks them, computes the time course and then either replaces the chart or
// adds curves to it. A message from the check ends the routine before anything is computed, and
// the existing chart stays.
void frmPrepareTimeDiagram::cmdDrawctDiagram_Click() {
    auto& ws = ws_;
    auto& msgs = ctx_.app.msgs;
    try {
        // the window's own diagram, not the kind an evaluation left behind
        ws.DiagrammTyp = vel::ModelDiagramKind(ws);
        chkMitPunkten->setEnabled(ws.MMDiagramm == 0);
        if (ws.MMDiagramm != 0) {
            chkMitPunkten->setChecked(false);
            ws.MitExpPunkten = 0;
        }
        addHistory();
        takeFeeds();
        // The box texts are read once more after addHistory, which keeps them unchanged, so the
        // computation uses exactly what the boxes show.
        ws.tMax = num::val(kCombo(0)->currentText().toStdString());
        for (int i = 1; i <= 3; ++i)
            ws.kConst[static_cast<std::size_t>(i)] = num::val(kCombo(i)->currentText().toStdString());
        // The table routine sets the same number, so curves and listed values come from the same
        // division of time.
        ws.AnzIntervalle = 200;

        bool orderReset = false;
        // The flags tell the check whether the boxes for c0(B), k2 and k3 are visible. An empty
        // answer means that the computation may start.
        const std::string m = vel::CheckDrawInputs(ws, {shown("Inp", 1), shown("kCombo", 2), shown("kCombo", 3)}, orderReset);
        // The check can report a reset order separately from its message, so the model window's
        // box is updated even when the message then stops the drawing. Without such a window the
        // cast gives null and the step is skipped.
        if (orderReset)
            if (auto* model = dynamic_cast<plat::FormControls*>(ctx_.app.registry.form(plat::frmVelModel)))
                model->setText("txtOrdnung", kNoIndex, " 1.5");
        if (!m.empty()) {
            msgs.msgBox(m, plat::Critical, kNotPossible);
            return;
        }

        int16_t err = 0;
        vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tMax, err);
        // The engine reports no failure itself: say so here, and never draw
        // the curves of an earlier computation.
        auto engineFailed = [&] {
            if (err == 0) return false;
            msgs.msgBox("Berechnungsfehler aufgetreten", plat::Critical, "Meldung von Sub cmdDrawctDiagram");
            return true;
        };
        if (ws.KurvenZufuegen == 0) {
            // The old chart goes before the error test, so a failed computation leaves no outdated
            // curves on screen; the axes are then scaled afresh.
            ctx_.unloadForm(frmVGraph2D::kName);
            if (engineFailed()) return;
            vel::CalcAxisRanges(ws, ws.DiagrammTyp);
            GrafZentrale(ctx_.chart, ws.DiagrammTyp);
        } else {
            // When adding, a failure leaves the existing chart untouched. CalcAxisRanges is
            // skipped here on purpose of the fixed scale: new curves must fit the axes of those
            // already drawn.
            if (engineFailed()) return;
            GrafZentrale(ctx_.chart, ws.DiagrammTyp);
            if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->addPendingCurves();
        }
        // The chart is looked up again because the form found before may have been unloaded above,
        // and the pointer is tested since drawing need not leave a chart loaded.
        if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->hideParameterSwatch();
    } catch (const std::exception&) {
        // Exceptions from any step above end here as a message, since they must not travel out of
        // a Qt signal handler.
        msgs.msgBox(ChartModuleHint(ws.CrLf), plat::Critical, kNotPossible);
    }
}

void frmPrepareTimeDiagram::cmdMichaelisListe_Click() {
    ws_.MMDiagramm = vel::kTrue;
    // This call also returns normally after a failed check or computation, so the flag is cleared
    // in those cases too.
    cmdListe_Click();
    ws_.MMDiagramm = 0;
}

// Unlike the draw routine, this one relies on t(max) and the rate constants as kCombo_Change
// stored them, and it adds nothing to the drop-down lists.
void frmPrepareTimeDiagram::cmdListe_Click() {
    auto& ws = ws_;
    takeFeeds();
    ws.AnzIntervalle = 200;
    const std::string m = vel::CheckListInputs(ws, {shown("Inp", 1), shown("kCombo", 2), shown("kCombo", 3)});
    if (!m.empty()) {
        ctx_.app.msgs.msgBox(m, plat::Critical, kNotPossible);
        return;
    }
    int16_t err = 0;
    vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tMax, err);
    if (err != 0) {
        ctx_.app.msgs.msgBox("Berechnungsfehler aufgetreten", plat::Critical, "Meldung von Sub cmdListe");
        return;
    }
    // The table window lives on the stack and is destroyed when the modal call returns.
    frmSimTabelle table(ctx_);
    table.showModal();
}

void frmPrepareTimeDiagram::cmdClose_Click() {
    // ctx_ is still used after this call, so unloadSelf must not destroy the object at once. The
    // chart is closed together with the window.
    unloadSelf();
    ctx_.unloadForm(frmVGraph2D::kName);
}
