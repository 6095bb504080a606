// The handlers and calculation conventions the reactor windows (batch, tube,
// stirred tank, cascade) share: extents frame, protocol and close buttons,
// result boxes and the protocol button's first enabling, the calculation
// beside the event loop, the engine run under the busy pointer with its error
// message, and the modes and quantities of the stirred tank and the cascade.
#include "reactors/ui/reactor_window.h"

#include "chart/catalogue.h"
#include "chart/ui/grafik.h"
#include "engine/time_course.h"
#include "reactors/conti_calc.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/background_calc.h"
#include "reactors/sim_family.h"
#include "reactors/time_diagram.h"
#include "engine/time_course.h"
#include "shared/axis_ranges.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "shared/model_setup.h"
#include "platform/run_error.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

using plat::kNoIndex;

namespace {
constexpr const char* kProtocolWindow = "frmProtokoll";
}

ReactorWindowBase::ReactorWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left)
    : SimWindowBase(ctx, name, top, left) {}

ReactorWindowBase::~ReactorWindowBase() = default;

QWidget* ReactorWindowBase::makeKsiFrame() {
    auto* fra = new QGroupBox;
    registerControl("fraKsi", kNoIndex, fra);
    fra->setStyleSheet("QGroupBox { background-color: rgb(224, 224, 224); }");
    auto* g = new QGridLayout(fra);
    auto* l1 = new QLabel;
    auto* l2 = new QLabel;
    registerControl("lblTextKsi_1", kNoIndex, l1);
    registerControl("lblTextKsi_2", kNoIndex, l2);
    auto* close = new QPushButton("Schließen");
    registerControl("cmdCloseKsi", kNoIndex, close);
    g->addWidget(l1, 0, 0);
    g->addWidget(l2, 1, 0);
    g->addWidget(close, 2, 0, Qt::AlignRight);
    fra->hide();
    connect(close, &QPushButton::clicked, this, [this] { cmdCloseKsi_Click(); });
    return fra;
}

QPushButton* ReactorWindowBase::makeShowKsi(const char* showCaption) {
    auto* b = new QPushButton(showCaption);
    registerControl("cmdShowKsi", kNoIndex, b);
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this] { cmdShowKsi_Click(); });
    return b;
}

QPushButton* ReactorWindowBase::makeEscButton(const char* caption) {
    auto* b = new QPushButton(caption);
    b->setToolTip(" schließt Reaktor- und ggf. Protokoll-Fenster ");
    registerControl("cmdEsc", kNoIndex, b);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, b, &QPushButton::click);
    connect(b, &QPushButton::clicked, this, [this] { cmdEsc_Click(); });
    return b;
}

QPushButton* ReactorWindowBase::makeHelpButton(int helpId) {
    auto* b = new QPushButton("Hilfe");
    registerControl("cmdHelp", kNoIndex, b);
    connect(b, &QPushButton::clicked, this, [this, helpId] { showHelp(helpId); });
    return b;
}

QPushButton* ReactorWindowBase::makeProtocolButton() {
    auto* b = new QPushButton("Protokollieren aktivieren");
    registerControl("cmdProtocol", kNoIndex, b);
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this] { cmdProtocol_Click(); });
    return b;
}

void ReactorWindowBase::cmdShowKsi_Click() {
    setVisible("fraKsi", kNoIndex, true);
    setCaption("lblTextKsi_1", kNoIndex, "ksi(1)/(mol/L) = " + vel::boxText(ws_, ws_.ksi[1]));
    if (ws_.EineReaktion != 0) {
        setVisible("lblTextKsi_2", kNoIndex, false);
    } else {
        setVisible("lblTextKsi_2", kNoIndex, true);
        setCaption("lblTextKsi_2", kNoIndex, "ksi(2)/(mol/L) = " + vel::boxText(ws_, ws_.ksi[2]));
    }
}

void ReactorWindowBase::cmdCloseKsi_Click() { setVisible("fraKsi", kNoIndex, false); }

void ReactorWindowBase::cmdProtocol_Click() {
    setEnabled("cmdProtocol", kNoIndex, false);
    QWidget* shown = ctx_.showForm ? ctx_.showForm(kProtocolWindow) : nullptr;
    // Without a protocol window the button must not stay dead.
    if (!shown) setEnabled("cmdProtocol", kNoIndex, true);
}

void ReactorWindowBase::cmdEsc_Click() {
    if (ctx_.unloadForm) ctx_.unloadForm(kProtocolWindow);
    unloadSelf();
}

bool ReactorWindowBase::calculating() const { return calc_ && calc_->running(); }

void ReactorWindowBase::runCalculation(std::function<vel::CalcOutcome(vel::Workspace&, plat::Messages&)> calc,
                                   std::function<void(vel::CalcOutcome, const std::string&, const vel::Workspace&)> done) {
    if (!calc_) {
        calc_ = std::make_unique<BackgroundCalc>(ctx_.app.hourglass);
        connect(calc_.get(), &BackgroundCalc::finished, this, &SimWindowBase::calculationFinished);
    }
    calc_->start(ws_, std::move(calc), [this, done = std::move(done)](BackgroundCalc::Job& job) {
        // the engine writes only these, and only a result is taken: a
        // failed or refused run leaves nothing behind; the rest of the copy stays
        if (job.outcome == vel::CalcOutcome::Ok && job.error.empty()) {
            ws_.tReaktor = job.ws.tReaktor;
            ws_.cEnd = job.ws.cEnd;
        }
        job.msgs.replay(ctx_.app.msgs);
        done(job.outcome, job.error, job.ws);
    });
}

void ReactorWindowBase::showResult(int index, double value) {
    // the program's own write, never an edit: a key pressed in a locked box
    // may have left the flag set
    InputTyped = 0;
    // as every other writer of a box writes it (a digit before the point);
    // a stored value no Single holds (a time a unit change carried past the
    // range) is not shown as "inf"
    setText("Inp", index, plat::Prop::Text, vel::boxText(ws_, value));
}

double ReactorWindowBase::shownValue(int index) const { return num::val(text("Inp", index, plat::Prop::Text)); }

void ReactorWindowBase::refuse(const std::string& message, const std::string& title) {
    ctx_.app.msgs.msgBox(message, plat::Critical, title);
}

bool ReactorWindowBase::refuseInputs(const std::string& message, bool orderReset, const std::string& title) {
    if (orderReset) resetOrderBox();
    if (message.empty()) return false;
    refuse(message, title);
    return true;
}

vel::ReactorInputsShown ReactorWindowBase::shownInputs() const { return {boxShown(1), boxShown(11), boxShown(12)}; }

void ReactorWindowBase::storeShownConcentrationsAndConstants() {
    auto& ws = ws_;
    vel::ClearResultRow(ws);
    for (int i = 0; i <= 4; ++i) ws.ErgZeilen(vel::kColBegin + i, 0) = static_cast<float>(shownValue(i));
    for (int i = 0; i <= 4; ++i) ws.ErgZeilen(vel::kColEnd + i, 0) = static_cast<float>(shownValue(5 + i));
    for (int i = 0; i <= 2; ++i) ws.ErgZeilen(vel::kColK + i, 0) = static_cast<float>(shownValue(10 + i));
}

void ReactorWindowBase::resetOrderBox() {
    if (auto* model = dynamic_cast<plat::FormControls*>(ctx_.app.registry.form(plat::frmVelModel)))
        model->setText("txtOrdnung", kNoIndex, " 1.5");
}

void ReactorWindowBase::resultDone() {
    setEnabled("cmdShowKsi", kNoIndex, true);
    setEnabled("cmdDiagram", kNoIndex, true);
    if (FirstCalc != 0) {
        setEnabled("cmdProtocol", kNoIndex, true);
        FirstCalc = 0;
    }
}

void ReactorWindowBase::takeShownFeedAndConstants() {
    takeFeeds();
    takeShownConstants();
}

void ReactorWindowBase::takeShownConstants() {
    // an empty box keeps the stored constant: a value its box cannot show
    // (beyond the Single range after a change of the time unit) is named by
    // the checks; one the user erased was stored as 0 when erased
    for (int i = 1; i <= 3; ++i)
        if (boxShown(9 + i) && !inp(9 + i)->text().trimmed().isEmpty())
            ws_.kConst[static_cast<std::size_t>(i)] = shownValue(9 + i);
}

bool ReactorWindowBase::boxShown(int index) const {
    const QLineEdit* e = inp(index);
    return e && !e->isHidden();
}

QWidget* ReactorWindowBase::makeDiagramFrame(const char* title, const char* diagramTip, const char* addCaption) {
    auto* fra = new QGroupBox(title);
    auto* g = new QGridLayout(fra);
    auto* draw = new QPushButton("Diagramm");
    draw->setToolTip(diagramTip);
    draw->setStyleSheet("background-color: #c0ffc0;");
    draw->setEnabled(false);
    registerControl("cmdDiagram", kNoIndex, draw);
    auto* add = new QCheckBox(addCaption);
    registerControl("chkDelDiagram", kNoIndex, add);
    auto* scaling = new QCheckBox("spezielle y-Achsen-Skalierung für");
    registerControl("chkSpecialScaling", kNoIndex, scaling);
    auto* opts = new QHBoxLayout;
    static const char* const kSpecies[] = {"A", "B", "C", "P", "Q"};
    for (int i = 0; i <= 4; ++i) {
        auto* o = new QRadioButton(kSpecies[i]);
        registerControl("optSpecialScaling", i, o);
        opts->addWidget(o);
    }
    opts->addStretch();
    g->addWidget(draw, 0, 0);
    g->addWidget(add, 1, 0);
    g->addWidget(scaling, 2, 0);
    g->addLayout(opts, 3, 0);
    connect(draw, &QPushButton::clicked, this, [this] { cmdDiagram_Click(); });
    return fra;
}

void ReactorWindowBase::loadSpecialScaling() {
    auto& ws = ws_;
    if (ws.SpecialScalingNr == 0) {
        ws.SpecialScaling = 0;
        ws.SpecialScalingNr = 1;
    }
    // the box's click handler sets SpecialScaling from it
    setNum("chkSpecialScaling", kNoIndex, plat::Prop::Value, ws.SpecialScaling != 0 ? 1 : 0);
    setNum("optSpecialScaling", ws.SpecialScalingNr - 1, plat::Prop::Value, 1);
    const bool ticked = num("chkSpecialScaling", kNoIndex, plat::Prop::Value) == 1;
    for (int i = 0; i <= 4; ++i) setEnabled("optSpecialScaling", i, ticked);
}

void ReactorWindowBase::activateAddCurves() {
    auto& ws = ws_;
    if (ws.KurvenZufuegen != 0 && ws.AnzKurven == 0) ws.KurvenZufuegen = 0;
    const bool chart = ctx_.app.registry.IsFormLoaded(frmVGraph2D::kName);
    setEnabled("chkDelDiagram", kNoIndex, chart && ws.AnzKurven > 0);
    setNum("chkDelDiagram", kNoIndex, plat::Prop::Value, ws.KurvenZufuegen != 0 ? 1 : 0);
}

void ReactorWindowBase::showConversionRange(int conversionOption) {
    const bool reversible = ws_.Umkehrbar != 0;
    setCaption("Label5", kNoIndex, reversible ? "U(A) < 1" : "0 < U(A) < 1");
    const std::string tip =
        reversible ? " im Fall U(A) < 0: negativer Umsatz U(A) bdeutet Zunahme von Stoff A (umkehrbare Reaktion!) " : "";
    setToolTip("optInpSelect", conversionOption, tip);
    setToolTip("Inp", 13, tip);
}

void ReactorWindowBase::markPrescribed(const std::vector<int>& boxes, const std::vector<int>& prescribed) {
    for (int i : boxes)
        if (QLineEdit* e = inp(i)) {
            const bool input = std::find(prescribed.begin(), prescribed.end(), i) != prescribed.end();
            e->setReadOnly(!input);
            e->setStyleSheet(input ? "background-color: rgb(255, 255, 255);" : "background-color: rgb(255, 255, 192);");
        }
}

void ReactorWindowBase::chooseContiMode(int mode) {
    ws_.ContiModus = static_cast<int16_t>(mode);
    const vel::ContiModeBoxes m = vel::ContiModeBoxesOf(mode);
    markPrescribed({vel::kBoxU, vel::kBoxV, vel::kBoxVStrom, vel::kBoxTau}, {m.given[0], m.given[1]});
    setVisible("fraKsi", kNoIndex, false);
}

std::string ReactorWindowBase::contiInputName(int index, const char* volume, const char* residenceTime) const {
    if (index == vel::kBoxV) return volume;
    if (index == vel::kBoxVStrom) return "den Volumenstrom V*";
    if (index == vel::kBoxTau) return residenceTime;
    return SimWindowBase::inputName(index);
}

void ReactorWindowBase::readContiQuantities(double& V, bool withConversion) {
    if (withConversion) ws_.UA = shownValue(vel::kBoxU);
    V = shownValue(vel::kBoxV);
    ws_.VStrom = shownValue(vel::kBoxVStrom);
    ws_.tReaktor = shownValue(vel::kBoxTau);
}

bool ReactorWindowBase::runEngine(const std::function<void(int16_t&)>& calc) {
    int16_t failed = 0;
    try {
        const vel::BusyScope busy(ctx_.app.hourglass);
        calc(failed);
    } catch (const vel::RunError&) {
        failed = vel::kTrue;
    }
    return failed == 0;
}

bool ReactorWindowBase::runEngineOrSay(const std::function<void(int16_t&)>& calc, const std::string& title) {
    if (runEngine(calc)) return true;
    sayCalcError(title);
    return false;
}

void ReactorWindowBase::sayCalcError(const std::string& title, const std::string& error) {
    const std::string m = "Berechnungsfehler aufgetreten";
    ctx_.app.msgs.msgBox(error.empty() ? m : m + ws_.CrLf + error, plat::Critical, title);
}

void ReactorWindowBase::calcFailed(const std::string& error, const NoResultMessages& how) {
    // the user learns why no result follows, and the diagram waits for one
    if (how.diagramWaits) setEnabled("cmdDiagram", kNoIndex, false);
    sayCalcError(how.errorTitle, error);
}

bool ReactorWindowBase::calcGaveResult(vel::CalcOutcome r, const std::string& error, bool search, double t, bool tube,
                                       const NoResultMessages& how) {
    if (!error.empty()) {
        calcFailed(error, how);
        return false;
    }
    if (r == vel::CalcOutcome::Ok) return true;
    if (how.diagramWaits) setEnabled("cmdDiagram", kNoIndex, false);
    if (const vel::Refusal no = vel::RefusalOf(ws_, r, search, t, tube); !no.text.empty()) refuse(no.text, no.title);
    else sayCalcError(how.errorTitle);
    return false;
}

void ReactorWindowBase::drawReactorDiagram() {
    auto& ws = ws_;
    takeShownFeedAndConstants();
    ws.AnzIntervalle = 200;
    const bool ok = runEngine([&ws](int16_t& err) { vel::CalcZeitverlauf(ws, ws.ModelNr, ws.tReaktor, err); });
    if (ws.KurvenZufuegen == 0 && ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
    // The engine reports no failure itself: say so, and never draw the
    // curves of an earlier computation into the chart.
    if (!ok) {
        sayCalcError("Meldung von Sub cmdDiagram");
        return;
    }
    handCurvesToChart();
}

void ReactorWindowBase::handCurvesToChart() {
    auto& ws = ws_;
    // the window's own diagram, not the kind an evaluation left behind
    ws.DiagrammTyp = vel::ModelDiagramKind(ws);
    if (ws.KurvenZufuegen == 0) {
        if (ctx_.unloadForm) ctx_.unloadForm(frmVGraph2D::kName);
        vel::CalcAxisRanges(ws, ws.DiagrammTyp);
        // A chart over the measuring time that shows the measured points
        // holds them in their own range, whatever chart has used the range
        // cells since, and the run's curves in theirs: neither the points
        // beyond the run nor a run beyond the points are cut off.
        if (ws.MitExpPunkten && ws.AnzMesspunkte > 0 && vel::IsMeasuringTimeAxis(ws.DiagrammTyp, ws)) {
            const vel::AchsenBereiche run = ws.Bereiche;
            vel::CalcAxisRanges(ws, -9);
            vel::HoldCourseRanges(ws.Bereiche, run);
        }
        GrafZentrale(ctx_.chart, ws.DiagrammTyp);
    } else {
        // The chart keeps its range (the box promises a fixed scale): a run
        // reaching beyond it is drawn there all the same, and said.
        GrafZentrale(ctx_.chart, ws.DiagrammTyp);
        if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->addPendingCurves();
    }
}

void ReactorWindowBase::markResidenceTime() {
    if (auto* chart = ctx_.app.registry.formAs<frmVGraph2D>(frmVGraph2D::kName)) chart->cmdMarkConti_Click();
}

QLabel* ReactorWindowBase::makeModelCaption() {
    auto* l = new QLabel("Reaktionsschema");
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    l->setStyleSheet("background-color: rgb(255, 255, 0);");
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    registerControl("Label7", kNoIndex, l);
    return l;
}

QLabel* ReactorWindowBase::makeLabel(const char* name, const char* caption) {
    auto* l = new QLabel(caption);
    registerControl(name, kNoIndex, l);
    return l;
}

QLayout* ReactorWindowBase::makeSpeciesBoxes(int first) {
    static const char* const kSpecies[] = {"A", "B", "C", "P", "Q"};
    auto* g = new QGridLayout;
    for (int i = 0; i <= 4; ++i) {
        auto* l = new QLabel(kSpecies[i]);
        registerControl("lblStoff", first + i, l);
        QLineEdit* e = makeInp(first + i);
        if (first == 5) {
            e->setReadOnly(true);
            e->setStyleSheet("background-color: rgb(255, 255, 192);");
        }
        g->addWidget(l, i, 0);
        g->addWidget(e, i, 1);
    }
    g->setColumnStretch(1, 1);
    return g;
}

QWidget* ReactorWindowBase::makeRateConstants(QPushButton*& reset) {
    auto* fra = new QGroupBox("Geschwindigkeitskonstante(n)");
    registerControl("Rahmen5", kNoIndex, fra);
    auto* g = new QGridLayout(fra);
    reset = new QPushButton("Standardwerte setzen");
    registerControl("cmdReset_k", kNoIndex, reset);
    g->addWidget(reset, 0, 0, 1, 3);
    for (int i = 1; i <= 3; ++i) {
        auto* bz = new QLabel(QString("k%1").arg(i));
        registerControl("Bz", 4 + i, bz);
        auto* unit = new QLabel("/(1/s)");
        registerControl("unit" + std::to_string(i), kNoIndex, unit);
        g->addWidget(bz, i, 0);
        g->addWidget(unit, i, 1);
        g->addWidget(makeInp(9 + i), i, 2);
        // the stored constants from the start: a unit restored beside the
        // window as it opens takes what its boxes show
        showResult(9 + i, ws_.kConst[static_cast<std::size_t>(i)]);
    }
    g->setColumnStretch(2, 1);
    return fra;
}

QLayout* ReactorWindowBase::makeBottomRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QLayout* ReactorWindowBase::makeSpeciesColumn(const std::array<std::pair<const char*, const char*>, 4>& labels, QWidget* picture) {
    auto* column = new QVBoxLayout;
    column->addWidget(makeLabel(labels[0].first, labels[0].second));
    column->addWidget(makeLabel(labels[1].first, labels[1].second));
    column->addLayout(makeSpeciesBoxes(0));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel* results = makeLabel(labels[2].first, labels[2].second);
    results->setEnabled(false);
    column->addWidget(results);
    column->addWidget(makeLabel(labels[3].first, labels[3].second));
    column->addLayout(makeSpeciesBoxes(5));
    column->addStretch();
    return column;
}

QWidget* ReactorWindowBase::makePrescribedFrame(std::initializer_list<const char*> captions, QRadioButton** options) {
    auto* fra = new QGroupBox(" Vorgabe einer Größe ");
    registerControl("Frame1", kNoIndex, fra);
    new QGridLayout(fra);
    int i = 0;
    for (const char* caption : captions) {
        auto* o = new QRadioButton(caption, fra);
        options[i] = o;
        registerControl("optInpSelect", i, o);
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optInpSelect_Click(i);
        });
        ++i;
    }
    return fra;
}

QLayout* ReactorWindowBase::makeTimeRow(const char* labelName) {
    auto* row = new QHBoxLayout;
    row->addWidget(makeLabel(labelName, "t /"));
    row->addWidget(makeLabel("lblZeitEinheit", "s"));
    row->addWidget(makeInp(14), 1);
    return row;
}
