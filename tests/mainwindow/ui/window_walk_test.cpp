// Random sequences of what a user does in VELORAN, one window after another:
// open windows from the menus, draw, calculate, type into boxes, load data,
// evaluate, fit, close windows and charts, change the model and the time unit.
// After every step:
// - no box reports a program fault ("kritischer Fehler", "Programmfehler");
// - no question comes twice within one action (one question, one answer);
// - every chart holds only curves of the diagram it was opened for: its axes
//   are those of the diagram drawn into it, each curve carries a label of that
//   diagram, and a residence-time chart holds exactly the curves pressed for,
//   each equal to E(t) or F(t) of its tanks and mean residence time, computed
//   here;
// - the results shown belong to the inputs beside them: tm of the residence
//   window is V / V* of its boxes; the result of a first-order or Arrhenius
//   evaluation is the least-squares line of the active points; the batch
//   reactor's concentrations of model 2 are the closed form of the time or U
//   beside them; the fitting window's c(A,0) is that of the data; each
//   computed here; a fit without a result leaves no RMS, no ± and no chart
//   line of its parameters.
// - a reactor window's "Diagramm" opens a chart of its own diagram (its
//   model's c-t or r-t), whatever an evaluation or a fit drew before;
// - every point a chart draws lies inside its axis ranges, also on data with
//   undefined and extreme points (values near 1E-30 and 1E30, zeros,
//   negatives); a first-order or Arrhenius evaluation of data with at least
//   two points its transform takes shows a result;
// - maximising, restoring, "Hauptmenü" and the Fenster menu leave every
//   window visible and reachable (no empty pane maximised over them);
// - a second program writing its protocol into the same folder replaces no
//   protocol file, and no protocol file holds its header alone.
// RapidCheck draws the sequences with a fixed seed and shrinks a failing one
// to a short sequence that still fails.
#include "chart/catalogue.h"
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/frm_vfitting.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "platform/numtext.h"
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_protokoll.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "simwindow/ui/sim_window.h"
#include "support/property.h"
#include "support/ui/whole_veloran.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace walk {

enum class Act {
    Open, Evaluate, Draw, Calculate, Type, Given, AddCurves, Load, Fit, Close, EscChart, Model, TimeUnit, XYPoint, XYClose,
    Window, ReactorDiagram, Protocol, SecondWriter, EvaluateData
};

/** One thing a user does; `which` and `value` choose among what the action offers. */
struct Step {
    Act act;
    int which;
    int value;
    Step(Act a, int w, int v) : act(a), which(w), value(v) {}
};

const char* const kWindowItems[] = {"mnuctGraph",   "mnuvtGraph",   "mnuBatchR",           "mnuRohrR",
                                    "mnuKontRK",    "mnuKaskade",   "mnuVerweilzeitVerteilung", "mnuVerweilzeitVisual",
                                    "mnuEditXY",    "mnuEditDat",   "mnuctFitting",        "mnuROFitting",
                                    "mnuNonIsothermFitting(1)", "mnuSubTangente(1)"};
// The fits a user opens to press "Start" in (when no fit is open).
const char* const kFitItems[] = {"mnuctFitting", "mnuROFitting", "mnuNonIsothermFitting(1)", "mnuNonIsothermFitting(2)"};
const char* const kEvaluationItems[] = {"mnuctAusw(1)", "mnuctAusw(2)",      "mnuctAusw(3)",      "mnuLambdaAusw(1)",
                                        "mnukT(1)",     "mnukT(2)",          "mnuSubMichMent(0)", "mnuSubMichMent(1)",
                                        "mnuSubMichMent(2)"};
const char* const kDataSets[] = {"first-order points",   "c-t-T points",           "enzyme rates",
                                 "k-T pairs with k = 0", "k-T pairs, all k equal", "c(A) staying at 0.5",
                                 "c(A) near 1E-30",      "c(A) with a 0 and a negative",
                                 "k-T pairs with k near 1E-25", "k-T pairs with a T = 0",
                                 "enzyme rates with r = 0 and a c(S) < 0", "c(A) near 1E30"};
// Data with undefined and extreme points and the evaluation a user runs on them.
const std::pair<int, const char*> kHardEvaluations[] = {{6, "mnuctAusw(1)"}, {7, "mnuctAusw(1)"}, {8, "mnukT(1)"},
                                                       {8, "mnukT(2)"},     {9, "mnukT(1)"},     {10, "mnuSubMichMent(0)"},
                                                       {10, "mnuSubMichMent(1)"}, {10, "mnuSubMichMent(2)"}, {11, "mnuctAusw(1)"}};
const char* const kWindowCommands[] = {"maximise", "restore", "chart Hauptmenü", "Fenster menu"};
const int kModels[] = {1, 2, 3, 4, 6, 7, 10, 14, 20};
// What a user types into a rate constant, a time or a number of tanks.
const char* const kTyped[] = {"0,05", "1", "0,3", "2,5", "1E-3", "0", "12", "3", "121", "-1", ""};

template <class T, std::size_t N>
const T& pick(const T (&a)[N], int i) {
    return a[std::size_t(i) % N];
}

void showValue(const Step& s, std::ostream& os) {
    static const char* const names[] = {"Open",     "Evaluate", "Draw",  "Calculate", "Type",     "Given",
                                        "AddCurves", "Load",    "Fit",   "Close",     "EscChart", "Model",
                                        "TimeUnit", "XYPoint",  "XYClose",   "Window",   "ReactorDiagram",
                                        "Protocol", "SecondWriter", "EvaluateData"};
    os << names[int(s.act)] << "(";
    switch (s.act) {
    case Act::Open: os << pick(kWindowItems, s.which); break;
    case Act::Evaluate: os << pick(kEvaluationItems, s.which); break;
    case Act::Load: os << pick(kDataSets, s.which); break;
    case Act::Fit: os << pick(kFitItems, s.which) << (s.value % 3 == 0 ? ", ended after one step" : ", to its end"); break;
    case Act::Model: os << "model " << pick(kModels, s.which); break;
    case Act::TimeUnit: os << "unit " << s.which % 5; break;
    case Act::Type: os << "window " << s.which << ", \"" << pick(kTyped, s.value) << "\""; break;
    case Act::XYClose: os << (s.value % 3 == 0 ? "Nein" : s.value % 3 == 1 ? "Ja" : "Abbrechen"); break;
    case Act::Window: os << pick(kWindowCommands, s.which) << ", " << s.value; break;
    case Act::EvaluateData:
        os << pick(kDataSets, pick(kHardEvaluations, s.which).first) << ", " << pick(kHardEvaluations, s.which).second;
        break;
    default: os << s.which << ", " << s.value; break;
    }
    os << ")";
}

rc::Gen<Step> step() {
    return rc::gen::construct<Step>(rc::gen::weightedElement<Act>({{6, Act::Open},
                                                                   {3, Act::Evaluate},
                                                                   {6, Act::Draw},
                                                                   {3, Act::Calculate},
                                                                   {4, Act::Type},
                                                                   {1, Act::Given},
                                                                   {1, Act::AddCurves},
                                                                   {3, Act::Load},
                                                                   {3, Act::Fit},
                                                                   {3, Act::Close},
                                                                   {2, Act::EscChart},
                                                                   {2, Act::Model},
                                                                   {1, Act::TimeUnit},
                                                                   {2, Act::XYPoint},
                                                                   {2, Act::XYClose},
                                                                   {3, Act::Window},
                                                                   {3, Act::ReactorDiagram},
                                                                   {1, Act::Protocol},
                                                                   {1, Act::SecondWriter},
                                                                   {2, Act::EvaluateData}}),
                                    testing_support::anyOf(0, 1000), testing_support::anyOf(0, 1000));
}

// --- references computed here --------------------------------------------------

/** E(t), E tm over t/tm, F(t) or F over t/tm (kinds 112..115) of N equal tanks of total mean residence time tm. */
long double residenceFunction(int kind, int N, long double tm, long double x) {
    const bool overT = kind == 112 || kind == 114;
    const long double theta = overT ? x / tm : x, a = N * theta;  // a = t / ti
    if (kind == 112 || kind == 113) {
        const long double e = a == 0 ? (N == 1 ? 1.0L : 0.0L) : std::exp((N - 1) * std::log(a) - std::lgamma((long double)N) - a);
        return overT ? e * N / tm : e * N;
    }
    long double sum = 0;
    for (int i = 0; i < N; ++i) sum += a == 0 ? (i == 0 ? 1.0L : 0.0L) : std::exp(i * std::log(a) - std::lgamma(i + 1.0L) - a);
    return 1 - sum;
}

/** Slope of the least-squares line through the points. */
long double slope(const std::vector<std::pair<long double, long double>>& p) {
    long double sx = 0, sy = 0;
    for (const auto& [x, y] : p) sx += x, sy += y;
    const long double mx = sx / p.size(), my = sy / p.size();
    long double sxy = 0, sxx = 0;
    for (const auto& [x, y] : p) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
    return sxy / sxx;
}

/** Seconds in the time unit `u` (s, min, h, d, a of 365 days); 0 for none of them. */
long double secondsPer(const QString& u) {
    const std::map<QString, long double> seconds = {{"s", 1}, {"min", 60}, {"h", 3600}, {"d", 86400}, {"a", 365.0L * 86400}};
    const auto it = seconds.find(u);
    return it == seconds.end() ? 0 : it->second;
}

/** The number after `key` in a result text, read with either separator. */
bool numberAfter(const QString& text, const QString& key, long double& v) {
    const int at = text.indexOf(key);
    if (at < 0) return false;
    QString n = text.mid(at + key.size()).trimmed().section(' ', 0, 0);
    n.replace(',', '.');
    v = num::val(n.toStdString());
    return !n.isEmpty();
}

/** Sends the characters as key presses; "\r" is Enter. */
void typeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        const bool enter = c == '\r';
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QString("\r") : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// --- the program and what the walk knows of it -----------------------------------------

/** One press of a residence-time button and the curve it must give. */
struct Press {
    int kind, N;
    long double tm;
};

class Program : protected testing_support::WholeVeloran {
public:
    Program() {
        startVeloran();
        // keys go to the box with the focus, as a user's do (a box's history
        // completes only there)
        main->activateWindow();
        QTest::qWaitForWindowActive(main.get());
        // A second program started in the same folder on the same day: it
        // chose the same first free protocol name.
        other_.ProgramFolder = vel::ProtFolder(ws);
        other_.ModelNr = 2;
        other_.SpeziesMaske = "10010";
        other_.ProtFileName = freeProtName();
    }
    ~Program() { endVeloran(); }

    void run(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::ostringstream name;
            showValue(steps[i], name);
            now_ = "step " + std::to_string(i + 1) + " " + name.str();
            const std::size_t boxes = boxesFrom_ = msgs.shown.size();
            freeBefore_ = ws.KurveFrei;
            pressed_.reset();
            xyHandOver_ = false;
            ownKinds_.clear();
            evaluated_ = steps[i].act == Act::Evaluate || steps[i].act == Act::EvaluateData;
            expectedLine_ = 0;
            const auto before = visibleWindows();
            perform(steps[i]);
            settle();
            checkBoxes(boxes);
            checkCharts();
            checkPointsInRange();
            checkResults();
            checkWorkspace(before, steps[i].act == Act::Window);
            checkProtocols();
        }
    }

private:
    // --- doing --------------------------------------------------------------------

    void perform(const Step& s) {
        switch (s.act) {
        case Act::Open: choose(pick(kWindowItems, s.which)); break;
        case Act::Evaluate: choose(pick(kEvaluationItems, s.which)); break;
        case Act::Draw: draw(s.which); break;
        case Act::Calculate: calculate(s.which); break;
        case Act::Type: type(s.which, pick(kTyped, s.value)); break;
        case Act::Given: given(s.which, s.value % 2); break;
        case Act::AddCurves: addCurves(); break;
        case Act::Load: load(s.which); break;
        case Act::Fit: fit(pick(kFitItems, s.which), s.value % 3 == 0); break;
        case Act::Close: close(s.which); break;
        case Act::EscChart: escChart(); break;
        case Act::Model: model(pick(kModels, s.which)); break;
        case Act::TimeUnit: timeUnit(s.which % 5); break;
        case Act::XYPoint: xyPoint(s.which, s.value); break;
        case Act::XYClose: xyClose(s.value % 3); break;
        case Act::Window: windowCommand(s.which % 4, s.value); break;
        case Act::ReactorDiagram: reactorDiagram(s.which); break;
        case Act::Protocol: protocol(s.which); break;
        case Act::SecondWriter: secondWriter(s.value); break;
        case Act::EvaluateData:
            load(pick(kHardEvaluations, s.which).first);
            settle();
            if (choose(pick(kHardEvaluations, s.which).second)) {
                const std::string item = pick(kHardEvaluations, s.which).second;
                expectedLine_ = item == "mnuctAusw(1)" ? -5 : item == "mnukT(1)" ? -3 : 0;
            }
            break;
        }
    }

    /** Chooses a menu item as a user does: only when the opened menus leave it enabled. */
    bool choose(const char* item) {
        QAction* a = main->item(item);
        if (!a) return false;
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(a)) emit m->aboutToShow();
        if (!a->isEnabled() || !a->isVisible()) return false;
        a->trigger();
        return true;
    }
    static bool usable(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
    static void click(QAbstractButton* b) {
        if (usable(b)) b->click();
    }
    template <class W = QWidget>
    W* form(const char* name) const {
        return qobject_cast<W*>(registry.form(name));
    }
    SimWindowBase* simWindow(const char* name) const { return form<SimWindowBase>(name); }
    /** The open windows among `names`, in this order. */
    std::vector<QWidget*> open(std::initializer_list<const char*> names) const {
        std::vector<QWidget*> w;
        for (const char* n : names)
            if (QWidget* f = registry.form(n); f && f->isVisible()) w.push_back(f);
        return w;
    }
    /** The window a user works in next, brought to the front as a click into it does. */
    QWidget* pickOne(const std::vector<QWidget*>& w, int which) const {
        if (w.empty()) return nullptr;
        QWidget* chosen = w[std::size_t(which) % w.size()];
        if (auto* sub = qobject_cast<QMdiSubWindow*>(chosen->parentWidget())) {
            main->mdiArea()->setActiveSubWindow(sub);
            QApplication::processEvents();
        }
        return registry.IsFormLoaded(chosen) && chosen->isVisible() ? chosen : nullptr;
    }

    void draw(int which) {
        QWidget* w = pickOne(open({"frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade",
                                   "frmVerweilCalc", "frmVFitting", "frmXYEdit"}),
                             which);
        if (!w) return;
        if (auto* r = qobject_cast<frmVerweilCalc*>(w)) return pressResidence(r, which % 2 == 0);
        if (auto* xy = qobject_cast<frmXYEdit*>(w)) {
            xyHandOver_ = usable(xy->cmdDrawXY) && !xy->points().empty();
            const auto before = seriesOfChart();
            click(xy->cmdDrawXY);
            // the user's own points and curves go where they are: a chart that
            // is open keeps its range (as for every hand-over of the editor)
            for (const auto& [slot, points] : seriesOfChart())
                if (auto b = before.find(slot); b == before.end() || b->second != points) handedOver_[slot] = points;
            return;
        }
        if (auto* sim = qobject_cast<SimWindowBase*>(w))
            for (const char* b : {"cmdDrawctDiagram", "cmdDiagram", "cmdDrawNewCurve"})
                if (auto* button = sim->controlAs<QPushButton>(b)) {
                    if (std::string(b) == "cmdDiagram") expectOwnDiagram(sim);
                    return click(button);
                }
    }
    /** The batch and tube reactor draw their model's c-t (or r-t) diagram. */
    void expectOwnDiagram(QWidget* w) {
        if (w->objectName() == "frmBatch" || w->objectName() == "frmRohrreaktor") ownKinds_ = {ws.ModelNr, ws.ModelNr + 50};
    }
    /** Berechnen, then Diagramm, in a batch or tube reactor window. */
    void reactorDiagram(int which) {
        if (open({"frmBatch", "frmRohrreaktor"}).empty()) {
            choose(which % 2 == 0 ? "mnuBatchR" : "mnuRohrR");
            settle();
        }
        auto* w = qobject_cast<SimWindowBase*>(pickOne(open({"frmBatch", "frmRohrreaktor"}), which));
        if (!w) return;
        for (const char* b : {"cmdCalcBatch", "cmdCalcRohr"})
            if (auto* button = w->controlAs<QPushButton>(b)) click(button);
        settle();
        if (!registry.IsFormLoaded(w) || !w->isVisible()) return;
        if (auto* d = w->controlAs<QPushButton>("cmdDiagram"); usable(d)) {
            expectOwnDiagram(w);
            d->click();
        }
    }
    /** Maximise or restore a window, the chart's "Hauptmenü", or a window chosen in the Fenster menu. */
    void windowCommand(int command, int value) {
        QMdiArea* area = main->mdiArea();
        const auto shown = visibleWindows();
        switch (command) {
        case 0:
            if (!shown.empty()) shown[std::size_t(value) % shown.size()]->showMaximized();
            break;
        case 1:
            if (QMdiSubWindow* a = area->activeSubWindow(); a && a->isMaximized()) a->showNormal();
            break;
        case 2:
            if (auto* c = form<frmVGraph2D>(frmVGraph2D::kName); c && c->isVisible()) c->mnuHaupt->trigger();
            break;
        default:
            if (QMenu* m = main->menu("mnuFenster")) {
                emit m->aboutToShow();
                const QList<QAction*> items = m->actions();
                if (!items.isEmpty()) items[value % items.size()]->trigger();
            }
            break;
        }
    }
    /** Records the result of a reactor window's run in the protocol and writes its file. */
    void protocol(int which) {
        if (open({"frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade"}).empty()) {
            choose(which % 2 == 0 ? "mnuBatchR" : "mnuKontRK");
            settle();
        }
        auto* w = qobject_cast<SimWindowBase*>(pickOne(open({"frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade"}), which));
        if (!w) return;
        for (const char* b : {"cmdCalcBatch", "cmdCalcRohr", "cmdCalc", "cmdStart"})
            if (auto* button = w->controlAs<QPushButton>(b)) {
                click(button);
                break;
            }
        settle();
        if (!registry.IsFormLoaded(w)) return;
        if (auto* b = w->controlAs<QPushButton>("cmdProtocol"); usable(b)) b->click();
        settle();
        auto* p = form<frmProtokoll>(frmProtokoll::kName);
        if (!p || !p->isVisible()) return;
        click(p->cmdRecordResult);
        click(p->cmdOpenNew);
        while (p && p->copying()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    /** The first free protocol name of today in the folder both programs share. */
    std::string freeProtName() const {
        const QDate d = QDate::currentDate();
        return vel::FreeProtName(vel::ProtFolder(ws), d.year(), d.month(), d.day());
    }
    /** The second program records a batch result and writes its protocol under the name it chose. */
    void secondWriter(int value) {
        if (other_.ProtFileName.empty()) return;
        vel::ClearResultRow(other_);
        other_.ErgZeilen(vel::kColBegin, 0) = 1;
        other_.ErgZeilen(vel::kColT, 0) = float(value + 1);
        vel::RecordResultRows(other_, 0);
        const QDate d = QDate::currentDate();
        try {
            vel::WriteProtFile(other_, 3, d.year(), d.month(), d.day(), '.');
        } catch (const vel::RunError& e) {
            RC_FAIL(now_ + ": the second program could not write its protocol: " + e.what());
        }
        vel::ClearProtocolTable(other_);
        other_.ProtFileName = freeProtName();
    }
    void pressResidence(frmVerweilCalc* r, bool density) {
        QPushButton* b = density ? r->cmdDiaE_RK : r->cmdDiaF_RK;
        if (!usable(b)) return;
        // The tanks and tm the press uses, read from the boxes beside the button.
        const double n = num::val(r->txtNKask->text().toStdString());
        const int tanks = n > 0 && n <= 120 ? int(std::nearbyint(n)) : 0;
        const int kind = (density ? 112 : 114) + (r->optxAchse[1]->isChecked() ? 1 : 0);
        pressed_ = Press{kind, tanks, residenceTm_};
        b->click();
    }
    void calculate(int which) {
        auto* w = qobject_cast<SimWindowBase*>(pickOne(open({"frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade"}), which));
        if (!w) return;
        for (const char* b : {"cmdCalcBatch", "cmdCalcRohr", "cmdCalc", "cmdStart"})
            if (auto* button = w->controlAs<QPushButton>(b)) return click(button);
    }
    /** Replaces a box's text by typing, as a user does; the box holds no more
     *  than was typed (its history, "12" after "121" was drawn, appends nothing). */
    void typeInto(QLineEdit* box, const QString& text) {
        if (!usable(box) || box->isReadOnly()) return;
        box->setFocus();
        box->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
        QApplication::sendEvent(box, &erase);
        for (QChar c : text) {
            if (c == '\r') QTest::keyClick(box, Qt::Key_Return);
            else QTest::keyClicks(box, QString(c));
        }
        // (Enter hands the row on, and the window may mark the box's text again)
        if (box->text().size() > text.size() || (!text.endsWith('\r') && box->hasSelectedText()))
            RC_FAIL(now_ + ": typed \"" + text.toStdString() + "\", the box holds \"" + box->text().toStdString() + "\"");
    }
    void type(int which, const char* text) {
        QWidget* w = pickOne(open({"frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade",
                                   "frmVerweilCalc"}),
                             which);
        if (!w) return;
        if (auto* r = qobject_cast<frmVerweilCalc*>(w)) {
            QLineEdit* boxes[] = {r->txtNKask, r->txtVR, r->txtVPunkt};
            return typeInto(boxes[std::size_t(which / 7) % 3], text);
        }
        if (auto* ct = qobject_cast<frmPrepareTimeDiagram*>(w)) return typeInto(ct->kCombo(1 + (which / 7) % 2)->lineEdit(), text);
        auto* sim = qobject_cast<SimWindowBase*>(w);
        if (!sim) return;
        const int boxes[] = {10, 11, 14, 0};  // k1, k2, the time, c(A,0)
        typeInto(sim->inp(boxes[std::size_t(which / 7) % 4]), text);
    }
    /** The batch or tube reactor computed from the time (0) or from the conversion (1). */
    void given(int which, int option) {
        if (auto* w = qobject_cast<SimWindowBase*>(pickOne(open({"frmBatch", "frmRohrreaktor"}), which)))
            click(w->controlAs<QRadioButton>("optInpSelect", option));
    }
    void addCurves() {
        for (QWidget* w : open({"frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade"}))
            if (auto* sim = qobject_cast<SimWindowBase*>(w))
                if (auto* c = sim->controlAs<QCheckBox>("chkDelDiagram"); usable(c)) c->click();
    }
    void load(int which) {
        static const std::string sets[] = {firstOrderData(),          temperatureData(),          enzymeData(),
                                           kTData(true),              kTData(false),              constantData(),
                                           scaledFirstOrderData(1e-30), undefinedFirstOrderData(), tinyKData(),
                                           zeroTData(),               undefinedEnzymeData(),      scaledFirstOrderData(1e30)};
        const std::string dataFile = dir.file("walk.VE3"), project = dir.file("walk.VC3");
        testing_support::writeBytes(dataFile, pick(sets, which));
        ws.DatFile = dataFile;
        if (!services.WriteProjectFile(project)) return;
        vel::FileOpenResult chosen;
        chosen.cancelled = false;
        chosen.fullPath = project;
        chosen.fileName = "walk.VC3";
        chosen.folder = dir.path().string();
        openDialog.answers.push_back(chosen);
        choose("mnuLoadProject");
        openDialog.answers.clear();
    }
    /** Ten first-order points of c(A,0) = `c0`: near 1E-30 or 1E30 the evaluation must still show them all. */
    static std::string scaledFirstOrderData(double c0) {
        std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (int i = 0; i < 10; ++i)
            s += QString("%1,%2,0,0,0,0,0,300,0,0,0,0,0\r\n").arg(10 * i).arg(c0 * std::exp(-0.5 * i), 0, 'g', 9).toStdString();
        return s;
    }
    /** First-order points whose third c(A) is 0 and sixth negative: ln c(A) cannot take them. */
    static std::string undefinedFirstOrderData() {
        std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (int i = 0; i < 10; ++i) {
            const double a = i == 2 ? 0 : i == 5 ? -0.1 : std::exp(-0.05 * 10 * i);
            s += QString("%1,%2,0,0,0,0,0,300,0,0,0,0,0\r\n").arg(10 * i).arg(a, 0, 'g', 9).toStdString();
        }
        return s;
    }
    /** k-T pairs of EA = 300 kJ/mol and A = 1.141936E+26: k from 7E-27 to 4E-22 (ln k -60 to -49). */
    static std::string tinyKData() {
        std::string s = "kT\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n4\r\n";
        for (int i = 0; i < 4; ++i) {
            const double T = 300 + 10 * i, k = 1.141936e26 * std::exp(-300000 / (8.3145 * T));
            s += QString("0,0,0,0,0,0,%1,%2,0,0,0,0,0\r\n").arg(k, 0, 'g', 9).arg(T).toStdString();
        }
        return s;
    }
    /** k-T pairs of EA = 30 kJ/mol, the second at T = 0. */
    static std::string zeroTData() {
        std::string s = "kT\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n";
        for (int i = 0; i < 5; ++i) {
            const double T = i == 1 ? 0 : 300 + 10 * i, k = 1e6 * std::exp(-30000 / (8.3145 * (300 + 10 * i)));
            s += QString("0,0,0,0,0,0,%1,%2,0,0,0,0,0\r\n").arg(k, 0, 'g', 9).arg(T).toStdString();
        }
        return s;
    }
    /** Enzyme rates, the second r = 0 and the fourth c(S) negative. */
    static std::string undefinedEnzymeData() {
        std::string s = "Enzym\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n6\r\n";
        for (int i = 1; i <= 6; ++i) {
            const double S = i == 4 ? -0.02 : 0.02 * i, r = i == 2 ? 0 : 0.01 * S / (0.05 + S);
            s += QString("%1,0,%2,0,0,0,0,0,0,0,0,0,0\r\n").arg(r, 0, 'g', 9).arg(S, 0, 'g', 9).toStdString();
        }
        return s;
    }
    static std::string enzymeData() {
        std::string s = "Enzym\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n6\r\n";
        for (int i = 1; i <= 6; ++i) {
            const double S = 0.02 * i, r = 0.01 * S / (0.05 + S);
            s += QString("%1,0,%2,0,0,0,0,0,0,0,0,0,0\r\n").arg(r, 0, 'g', 9).arg(S, 0, 'g', 9).toStdString();
        }
        return s;
    }
    /** k-T pairs of EA = 30 kJ/mol, the third with k = 0 (`withZero`), or all with one k. */
    static std::string kTData(bool withZero) {
        std::string s = "kT\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n5\r\n";
        for (int i = 0; i < 5; ++i) {
            const double T = 300 + 10 * i, k = withZero ? (i == 2 ? 0 : 1e6 * std::exp(-30000 / (8.3145 * T))) : 0.02;
            s += QString("0,0,0,0,0,0,%1,%2,0,0,0,0,0\r\n").arg(k, 0, 'g', 9).arg(T).toStdString();
        }
        return s;
    }
    /** c(A) that stays at 0.5: no rate constant fits it. */
    static std::string constantData() {
        std::string s = "Konstant\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n7\r\n";
        for (int t = 0; t <= 30; t += 5) s += std::to_string(t) + ",0.5,0,0,0,0,0,0,0,0,0,0,0\r\n";
        return s;
    }
    /** An automatic fit in the open fitting window, else in the one `item`
     *  opens; `oneStep`: its iteration ends after one step, as a user's limit would. */
    void fit(const char* item, bool oneStep) {
        if (open({"frmVFitting"}).empty()) {
            choose(item);
            settle();
        }
        auto* w = qobject_cast<frmVFitting*>(pickOne(open({"frmVFitting"}), 0));
        if (!w || !usable(w->optManuAuto(1))) return;
        const auto before = frmVFitting::adjustFitSettings;
        if (oneStep)
            frmVFitting::adjustFitSettings = [](vel::FitSettings& s) {
                s.jacobianLimit = 1;
                s.searchEvaluationsPerParameter = 0;
            };
        // the press hands the fit to the background; settle() waits for its end
        click(w->optManuAuto(1));
        click(w->cmdAutoFitting);
        frmVFitting::adjustFitSettings = before;
    }
    void close(int which) {
        QList<QMdiSubWindow*> subs;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            if (s->isVisible()) subs << s;
        if (subs.isEmpty()) return;
        subs[which % subs.size()]->close();
    }
    void escChart() {
        if (auto* c = form<frmVGraph2D>(frmVGraph2D::kName); c && c->isVisible()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(c, &esc);
        }
    }
    frmVelModel* shownModelWindow() {
        frmVelModel* m = main->modelWindow();
        if (!m || !m->isVisible()) {
            choose("mnuModel");
            m = main->modelWindow();
        }
        return m && m->isVisible() ? m : nullptr;
    }
    void model(int number) {
        if (frmVelModel* m = shownModelWindow()) click(m->optTyp(vel::OptionIndexOf(number)));
    }
    void timeUnit(int index) {
        if (frmVelModel* m = shownModelWindow()) click(m->optZeit(index));
    }
    void xyPoint(int which, int value) {
        auto* xy = qobject_cast<frmXYEdit*>(pickOne(open({"frmXYEdit"}), 0));
        if (!xy) return;
        typeInto(xy->y[0], QString::number(which % 50) + "\r");
        typeInto(xy->y[1], QString::number(value % 40 - 7) + ",5\r");
    }
    void xyClose(int answer) {
        auto* xy = qobject_cast<frmXYEdit*>(pickOne(open({"frmXYEdit"}), 0));
        if (!xy) return;
        msgs.answers.push_back(answer == 0 ? plat::AnsNo : answer == 1 ? plat::AnsYes : plat::AnsCancel);
        click(xy->cmdEsc);
        settle();
        msgs.answers.clear();
    }

    /** Lets the program finish what the step started: events, closings, calculations beside the windows. */
    void settle() {
        QElapsedTimer t;
        t.start();
        for (;;) {
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            bool busy = false;
            for (SimWindowBase* w : main->findChildren<SimWindowBase*>()) busy = busy || w->calculating();
            if (!busy) return;
            if (t.elapsed() > 60000) RC_FAIL(now_ + ": a calculation has not ended after a minute");
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // --- checking -----------------------------------------------------------------

    void checkBoxes(std::size_t from) {
        std::set<std::string> questions;
        for (std::size_t i = from; i < msgs.shown.size(); ++i) {
            const testing_support::ShownBox& b = msgs.shown[i];
            const std::string box = now_ + ": box \"" + b.title + "\": " + b.text;
            if (b.text.find("kritischer Fehler") != std::string::npos || b.title == "Programmfehler" || b.title == "ABBRUCH")
                RC_FAIL(box);
            const int buttons = plat::buttonsOf(b.style);
            const bool question = buttons == plat::YesNo || buttons == plat::YesNoCancel || buttons == plat::OkCancel;
            if (question && !questions.insert(b.title + "|" + b.text).second) RC_FAIL(now_ + ": asked twice: " + b.text);
        }
    }

    /** Labels a curve of `kind` may carry after "K.n  "; `perTemperature`: a non-isothermal fit's chart. */
    static bool labelOfKind(int kind, int slot, const QString& label, int tanks, bool perTemperature) {
        if (kind >= 112 && kind <= 115) return label == QString("N = %1").arg(tanks);
        if (perTemperature) return label.startsWith("T/K = ");
        // the fit's chart of measured concentrations holds the model's concentrations
        if (kind == -9) return label.startsWith("c(");
        // the fitted line and the spline keep their slot's number; the fit's
        // chart of the measured points (-9) holds the model's species curves
        if ((kind < 0 && kind != -9) || kind == 100) return label == QString::number(slot);
        static const QStringList species = {"c(A) ", "c(B) ", "c(C) ", "c(P) ", "c(Q) ", "r(A) ", "r(B) ", "r(C) ", "r(P) ",
                                            "r(Q) ", "c(E) ", "c(S) ", "c(ES) ", "r(E) ", "r(S) ", "r(ES) ", ""};
        return species.contains(label) || label.startsWith("T/K = ");
    }

    /** The axis captions of diagram `kind` as the catalogue gives them now; empty for a kind without entry. */
    QStringList axesOf(int kind) const {
        const vel::DiagramEntry e = vel::DiagramCatalogue(kind, ws);
        return e.found ? QStringList{QString::fromStdString(e.xTitle), QString::fromStdString(e.yTitle)} : QStringList{};
    }
    /** Whether curves of diagram `kind` belong into the chart the walk knows: its own diagram's, or
     *  the fit's model curves (kinds 1..20 of a batch view) in its chart of the measured points (-9). */
    bool belongs(int kind) const {
        if (kind == chartKind_) return axesOf(kind).isEmpty() || axesOf(kind) == axes_;
        const bool batchView = !ws.RohrAktiv && !ws.RKcontiAktiv && !ws.KaskadeAktiv && !ws.MMDiagramm;
        return chartKind_ == -9 && kind >= 1 && kind <= 20 && batchView && axesOf(kind).value(0) == axes_.value(0);
    }

    void checkCharts() {
        auto* c = form<frmVGraph2D>(frmVGraph2D::kName);
        if (c != chart_.data()) {
            // A new chart: it shows the diagram just drawn, or the fit's measured points.
            chart_ = c;
            xyChart_ = xyHandOver_;
            warned_.clear();
            presses_.clear();
            if (c) {
                axes_ = {c->Chart2D1->axisTitle(plat::ChartAxis::X), c->Chart2D1->axisTitle(plat::ChartAxis::Y)};
                // the fit's chart of its points: also where an evaluation beside
                // the open fit has ended its mode and new points reopen it; the
                // spline's chart over the same axes stays the spline's beside a fit
                const bool fitOpen = !open({"frmVFitting"}).empty();
                chartKind_ = axes_ == axesOf(-9) && (ws.AuswModus != 0 || fitOpen) && ws.DiagrammTyp != 100 ? -9 : ws.DiagrammTyp;
                perTemperature_ = chartKind_ == -9 && ws.AuswModus >= 6;
                const QStringList own = axesOf(chartKind_);
                if (!xyChart_ && !own.isEmpty() && axes_ != own)
                    RC_FAIL(now_ + ": the new chart's axes " + axes_.join(" | ").toStdString() + " are not those of diagram " +
                            std::to_string(chartKind_) + ", " + own.join(" | ").toStdString());
                // a reactor window's Diagramm shows its own diagram, not the last evaluation's or fit's
                if (!ownKinds_.empty() && std::none_of(ownKinds_.begin(), ownKinds_.end(), [&](int k) { return axesOf(k) == axes_; }))
                    RC_FAIL(now_ + ": the reactor's Diagramm opened a chart of " + axes_.join(" | ").toStdString() +
                            " (diagram " + std::to_string(ws.DiagrammTyp) + "), not its model's diagram " +
                            std::to_string(ownKinds_.front()));
            }
        } else if (c && !xyHandOver_ && changedSlots(*c) && !belongs(ws.DiagrammTyp)) {
            RC_FAIL(now_ + ": curves of diagram " + std::to_string(ws.DiagrammTyp) + " joined the chart of diagram " +
                    std::to_string(chartKind_) + " (" + axes_.join(" | ").toStdString() + ")");
        }
        xyChart_ = xyChart_ || xyHandOver_;
        if (!c) {
            slots_.clear();
            return;
        }
        if (pressed_ && pressed_->kind == chartKind_ && pressed_->N >= 1 && pressed_->tm > 0) presses_.push_back(*pressed_);
        snapshot(*c);
        if (xyChart_) return;  // the x-y editor's points and curves are the user's own
        const plat::Chart2D& ch = *c->Chart2D1;
        std::vector<int> used;
        for (int s = 1; s <= frmVGraph2D::kCurves; ++s)
            if (ch.pointCount(frmVGraph2D::kCurveGroup, s) > 0) used.push_back(s);
        const bool residence = chartKind_ >= 112 && chartKind_ <= 115;
        if (residence && used.size() != presses_.size())
            RC_FAIL(now_ + ": the residence-time chart holds " + std::to_string(used.size()) + " curves for " +
                    std::to_string(presses_.size()) + " presses");
        for (std::size_t j = 0; j < used.size(); ++j) {
            const int s = used[j];
            const QString legend = ch.seriesLabel(frmVGraph2D::kCurveGroup, s), head = QString("K.%1  ").arg(s);
            const int tanks = residence ? presses_[j].N : 0;
            if (!legend.startsWith(head) || !labelOfKind(chartKind_, s, legend.mid(head.size()), tanks, perTemperature_))
                RC_FAIL(now_ + ": curve " + std::to_string(s) + " \"" + legend.toStdString() + "\" is no curve of diagram " +
                        std::to_string(chartKind_));
            if (residence) checkResidenceCurve(ch, s, presses_[j]);
        }
    }
    /** Whether a curve slot changed since the last step (and remembers them all). */
    bool changedSlots(const frmVGraph2D& c) const {
        const plat::Chart2D& ch = *c.Chart2D1;
        for (int s = 1; s <= frmVGraph2D::kCurves; ++s) {
            const int n = ch.pointCount(frmVGraph2D::kCurveGroup, s);
            const auto it = slots_.find(s);
            const std::vector<double> now = n == 0 ? std::vector<double>{}
                                                   : std::vector<double>{double(n), ch.x(1, s, 1), ch.y(1, s, 1), ch.x(1, s, n), ch.y(1, s, n)};
            if ((it == slots_.end() ? std::vector<double>{} : it->second) != now) return true;
        }
        return false;
    }
    void snapshot(const frmVGraph2D& c) {
        slots_.clear();
        const plat::Chart2D& ch = *c.Chart2D1;
        for (int s = 1; s <= frmVGraph2D::kCurves; ++s)
            if (const int n = ch.pointCount(frmVGraph2D::kCurveGroup, s); n > 0)
                slots_[s] = {double(n), ch.x(1, s, 1), ch.y(1, s, 1), ch.x(1, s, n), ch.y(1, s, n)};
    }
    void checkResidenceCurve(const plat::Chart2D& ch, int s, const Press& p) {
        const int n = ch.pointCount(frmVGraph2D::kCurveGroup, s);
        if (n > 151) RC_FAIL(now_ + ": a residence-time curve of " + std::to_string(n) + " points");
        for (int i = 1; i <= n; ++i) {
            const double x = ch.x(frmVGraph2D::kCurveGroup, s, i), y = ch.y(frmVGraph2D::kCurveGroup, s, i);
            const long double ref = residenceFunction(p.kind, p.N, p.tm, x);
            if (std::fabs(y - double(ref)) > 1e-5 * std::fabs(double(ref)) + 1e-9)
                RC_FAIL(now_ + ": curve " + std::to_string(s) + " (N = " + std::to_string(p.N) + ", tm = " +
                        std::to_string(double(p.tm)) + ") shows " + std::to_string(y) + " at x = " + std::to_string(x) +
                        ", the function gives " + std::to_string(double(ref)));
        }
    }

    /** The points of every curve and point set of the open chart, by group and slot. */
    std::map<std::pair<int, int>, std::vector<double>> seriesOfChart() const {
        std::map<std::pair<int, int>, std::vector<double>> all;
        auto* c = form<frmVGraph2D>(frmVGraph2D::kName);
        if (!c) return all;
        const plat::Chart2D& ch = *c->Chart2D1;
        for (const int group : {int(frmVGraph2D::kCurveGroup), int(frmVGraph2D::kPointGroup)})
            for (int s = 1; s <= ch.seriesCount(group); ++s) {
                std::vector<double>& points = all[{group, s}];
                for (int i = 1; i <= ch.pointCount(group, s); ++i) {
                    points.push_back(ch.x(group, s, i));
                    points.push_back(ch.y(group, s, i));
                }
            }
        return all;
    }

    /** Every point of a shown curve or point set lies inside the chart's axis
     *  ranges (but those the x-y editor handed over, while they stand as it left them). */
    void checkPointsInRange() {
        auto* c = form<frmVGraph2D>(frmVGraph2D::kName);
        if (!c || !c->isVisible()) return;
        const plat::Chart2D& ch = *c->Chart2D1;
        const double x0 = ch.axisMin(plat::ChartAxis::X), x1 = ch.axisMax(plat::ChartAxis::X);
        const double y0 = ch.axisMin(plat::ChartAxis::Y), y1 = ch.axisMax(plat::ChartAxis::Y);
        // Within a ten-thousandth of the width a point is still drawn on the
        // edge pixel: the stirred tank's sweep, which must avoid tau = 0, ends
        // a twenty-millionth of its span beyond 2 tm, where its range ends.
        const double dx = 1e-4 * std::fabs(x1 - x0), dy = 1e-4 * std::fabs(y1 - y0);
        // A residence-time chart keeps the range of its first curve, and a
        // chart that curves are added to keeps its range: a later curve may
        // leave it, but not without the warning that says so.
        bool said = false;
        for (std::size_t i = boxesFrom_; i < msgs.shown.size(); ++i)
            said = said || msgs.shown[i].text.rfind("Kurve befindet sich außerhalb des Diagramms.", 0) == 0;
        const bool residence = chartKind_ >= 112 && chartKind_ <= 115;
        // A straight-line evaluation samples its line in 120 steps across the
        // x range and one step on where the steps' rounding leaves room, and
        // the range holds its points, not its line: the chart clips the line
        // at the frame, past the axis's end and above or below the y range.
        const bool evaluationLine = chartKind_ <= -3 && chartKind_ >= -14 && chartKind_ != -9;
        const double lineReach = evaluationLine ? std::fabs(x1 - x0) / 120 * (1 + 1e-6) : 0;
        for (const auto& [group, count] : {std::pair{frmVGraph2D::kCurveGroup, int(frmVGraph2D::kCurves)},
                                          std::pair{frmVGraph2D::kPointGroup, int(frmVGraph2D::kPointSets)}})
            for (int s = 1; s <= count && s <= ch.seriesCount(group); ++s) {
                if (ch.display(group, s) != plat::SeriesDisplay::Shown) continue;
                if (const auto h = handedOver_.find({int(group), s}); h != handedOver_.end()) {
                    if (seriesOfChart()[{int(group), s}] == h->second) continue;
                    handedOver_.erase(h);
                }
                const bool added = freeBefore_[std::size_t(s)] != 0;  // drawn by this step into a free slot
                if (group == frmVGraph2D::kCurveGroup && (warned_.count(s) || (said && (residence || added)))) {
                    warned_.insert(s);
                    continue;
                }
                for (int i = 1; i <= ch.pointCount(group, s); ++i) {
                    const double x = ch.x(group, s, i), y = ch.y(group, s, i);
                    if (y == plat::kChartHole) continue;
                    const bool line = group == frmVGraph2D::kCurveGroup && evaluationLine;
                    const double reach = group == frmVGraph2D::kCurveGroup ? lineReach : 0;
                    if (!(x >= x0 - dx && x <= x1 + dx + reach && ((y >= y0 - dy && y <= y1 + dy) || line)))
                        RC_FAIL(now_ + ": " + (group == frmVGraph2D::kCurveGroup ? "curve " : "point set ") + std::to_string(s) +
                                " draws (" + std::to_string(x) + ", " + std::to_string(y) + ") outside x " + std::to_string(x0) +
                                ".." + std::to_string(x1) + ", y " + std::to_string(y0) + ".." + std::to_string(y1) + " of " +
                                axes_.join(" | ").toStdString());
                }
            }
    }
    /** The workspace's windows that a user sees (the invisible "Hauptfenster" is none of them). */
    std::vector<QPointer<QMdiSubWindow>> visibleWindows() const {
        std::vector<QPointer<QMdiSubWindow>> w;
        QWidget* phantom = registry.form("frmPhantomV");
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            if (s->isVisible() && s->widget() != phantom) w.emplace_back(s);
        return w;
    }
    /** No empty pane lies maximised over the windows; a window command hides none. */
    void checkWorkspace(const std::vector<QPointer<QMdiSubWindow>>& before, bool windowCommand) {
        QWidget* phantom = registry.form("frmPhantomV");
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            if (s->widget() == phantom && s->isMaximized())
                RC_FAIL(now_ + ": the empty \"Hauptfenster\" lies maximised over the workspace");
        if (!windowCommand) return;
        const auto now = visibleWindows();
        for (const auto& s : before)
            if (s && std::find(now.begin(), now.end(), s) == now.end())
                RC_FAIL(now_ + ": the window \"" + s->windowTitle().trimmed().toStdString() + "\" is no longer visible");
    }
    /** No protocol file is replaced by another writer, and none holds its header alone. */
    void checkProtocols() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(vel::ProtFolder(ws), ec)) {
            if (e.path().extension() != ".CSV") continue;
            const std::string path = e.path().string(), bytes = testing_support::readBytes(path);
            const auto known = protocols_.find(path);
            if (known != protocols_.end() && known->second != bytes)
                RC_FAIL(now_ + ": the protocol file " + path + " was replaced");
            if (known == protocols_.end()) {
                // 7 lines before the column names, then at least one row
                if (std::count(bytes.begin(), bytes.end(), '\n') < 9) RC_FAIL(now_ + ": the protocol file " + path + " holds no row");
                protocols_[path] = bytes;
            }
        }
    }

    /** The points of the measured data that the line of diagram -5 (ln c(A) over t) or -3 (ln k over 1/T) takes. */
    std::vector<std::pair<long double, long double>> linePoints(int kind) const {
        std::vector<std::pair<long double, long double>> points;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& p = ws.ExpData[std::size_t(i)];
            if (p.exclude == -1) continue;
            if (kind == -5 && float(p.c[1]) > 0) points.emplace_back(p.t, std::log((long double)p.c[1]));
            if (kind == -3 && p.k > 0 && float(p.T) > 0) points.emplace_back(1.0L / p.T, std::log((long double)p.k));
        }
        return points;
    }
    /** A first-order or Arrhenius evaluation of data with points its transform cannot take computes its line
     *  from the others: with two of them at different x a chart of the evaluation shows a result. */
    void checkLineFromTheRest() {
        if (expectedLine_ == 0) return;
        std::set<long double> xs;
        for (const auto& pt : linePoints(expectedLine_)) xs.insert(pt.first);
        if (xs.size() < 2) return;
        auto* c = form<frmVGraph2D>(frmVGraph2D::kName);
        if (!c || !c->isVisible() || chartKind_ != expectedLine_ || !c->statusText().startsWith("Resultat:"))
            RC_FAIL(now_ + ": no result from " + std::to_string(xs.size()) + " points the evaluation takes" +
                    (msgs.shown.size() > boxesFrom_ ? " (\"" + msgs.shown.back().text + "\")" : std::string()));
    }

    void checkResults() {
        checkLineFromTheRest();
        checkResidenceTm();
        checkStraightLine();
        checkBatch();
        checkFitting();
    }
    /** Model 2 (A => P, first order) in the batch reactor: concentrations
     *  shown are those of the time and U beside them, computed in either
     *  direction: from t (U = 1 - e^(-k t)) or from U (t = -ln(1 - U) / k). */
    void checkBatch() {
        auto* b = simWindow("frmBatch");
        if (!b || !b->isVisible() || ws.ModelNr != 2) return;
        const auto text = [b](int i) { return b->inp(i)->text().trimmed(); };
        const auto value = [&](int i) { return (long double)num::val(text(i).toStdString()); };
        // Without concentrations there is no result: what the time (U) box
        // shows then (its start value, what a refused search leaves) waits for
        // the reactor windows' own mending (reported).
        if (text(5).isEmpty()) return;
        // Each box holds seven digits: a shown input may be off by 6e-7 of
        // itself, which the exponential carries on in proportion to k t.
        constexpr long double kDigits = 6e-7L;
        const auto near = [](long double shown, long double ref, long double carried) {
            return !std::isfinite(double(ref)) || std::fabs(ref) < 1e-30L ||
                   std::fabs(shown - ref) <= 4 * kDigits * std::fabs(ref) + carried;
        };
        const long double c0 = value(0), k = value(10), t = value(14), U = value(13), kt = k * t;
        const long double left = std::exp(-kt), dkt = 2 * kDigits * kt;  // e^(-k t) and what the digits of k and t carry
        const bool fromT = near(U, -std::expm1(-kt), left * dkt) && near(value(5), c0 * left, c0 * left * dkt) &&
                           (text(8).isEmpty() || near(value(8), -c0 * std::expm1(-kt), c0 * left * dkt));
        const long double dU = kDigits * U;
        const bool fromU = near(t, -std::log1p(-U) / k, dU / ((1 - U) * k)) && near(value(5), c0 * (1 - U), c0 * dU) &&
                           (text(8).isEmpty() || near(value(8), c0 * U, c0 * dU));
        if (!fromT && !fromU)
            RC_FAIL(now_ + ": the batch reactor shows c(A) = " + text(5).toStdString() + ", c(P) = " + text(8).toStdString() +
                    " beside c(A,0) = " + text(0).toStdString() + ", k1 = " + text(10).toStdString() + ", t = " +
                    text(14).toStdString() + ", U = " + text(13).toStdString());
    }
    /** The fitting window's c(A,0) is the one of the data it fits: c(A) of
     *  the first point at t = 0. After a fit without a result, nothing on the
     *  window or its chart reads as one: no RMS, no ±, no chart line. */
    void checkFitting() {
        auto* f = form<frmVFitting>("frmVFitting");
        if (!f || !f->isVisible()) return;
        for (std::size_t i = boxesFrom_; i < msgs.shown.size(); ++i) {
            if (msgs.shown[i].text.rfind("Das Fitting hat kein Ergebnis gefunden.", 0) != 0) continue;
            std::string left;
            if (!f->lblFQS->text().trimmed().isEmpty()) left += " RMS " + f->lblFQS->text().toStdString();
            for (int j = 1; j <= 3; ++j)
                if (!f->lblStdDev(j)->isHidden() || !f->lblPlusMinus(j)->isHidden()) left += " ± of parameter " + std::to_string(j);
            if (auto* c = form<frmVGraph2D>(frmVGraph2D::kName); c && c->Chart2D1->subtitle().shown)
                left += " chart line \"" + c->Chart2D1->subtitle().text.toStdString() + "\"";
            if (!left.empty()) RC_FAIL(now_ + ": after a fit without a result the window shows" + left);
        }
        if (ws.AuswModus == 2) return;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& p = ws.ExpData[std::size_t(i)];
            if (!(p.t < 1e-8)) continue;
            const float c0 = float(p.c[1]);
            if (float(num::val(f->inp(0)->text().toStdString())) != c0)
                RC_FAIL(now_ + ": the fitting window shows c(A,0) = " + f->inp(0)->text().toStdString() + " for data with c(A,0) = " +
                        num::singleText(c0));
            return;
        }
    }
    /** tm of the residence window is V / V* of its boxes; the last valid one stays while V* is not positive. */
    void checkResidenceTm() {
        auto* r = form<frmVerweilCalc>(frmVerweilCalc::kName);
        if (r != residence_.data()) {
            residence_ = r;
            residenceTm_ = 12.5L;  // the start values V = 0.05, V* = 0.004
        }
        if (!r) return;
        const float v = float(num::val(r->txtVR->text().toStdString())), vp = float(num::val(r->txtVPunkt->text().toStdString()));
        if (!(vp > 0) || !std::isfinite(v / vp)) {
            if (!r->txttm->text().isEmpty()) RC_FAIL(now_ + ": tm shown beside V* = " + r->txtVPunkt->text().toStdString());
            return;
        }
        residenceTm_ = v / vp;
        const double shown = num::val(r->txttm->text().toStdString());
        if (std::fabs(shown - double(residenceTm_)) > 1e-6 * std::fabs(double(residenceTm_)))
            RC_FAIL(now_ + ": tm " + r->txttm->text().toStdString() + " beside V = " + r->txtVR->text().toStdString() +
                    ", V* = " + r->txtVPunkt->text().toStdString());
    }
    /** The first-order k and the Arrhenius EA shown are those of the least-squares line of the active points. */
    void checkStraightLine() {
        auto* c = form<frmVGraph2D>(frmVGraph2D::kName);
        if (!c || c != chart_.data() || (chartKind_ != -5 && chartKind_ != -3) || ws.LambdaAuswertung) return;
        const QString text = c->statusText();
        const auto points = linePoints(chartKind_);
        if (!text.startsWith("Resultat:")) {
            // the line is computed from the points its transform takes: a point it cannot take drops only itself
            std::set<long double> xs;
            for (const auto& pt : points) xs.insert(pt.first);
            if (evaluated_ && xs.size() >= 2)
                RC_FAIL(now_ + ": no result from " + std::to_string(points.size()) + " points the evaluation takes (\"" +
                        text.toStdString() + "\")");
            return;
        }
        if (points.size() < 2) RC_FAIL(now_ + ": a result from fewer than two points: " + text.toStdString());
        long double shown = 0;
        if (chartKind_ == -5) {
            if (!numberAfter(text, "k = ", shown)) RC_FAIL(now_ + ": no k in " + text.toStdString());
            // The points are in the time unit now chosen; the result names
            // the unit it was computed in, which a later choice leaves.
            const QString unit = text.mid(text.indexOf("k = ") + 4).simplified().section(' ', 1, 1);
            const long double perShown = secondsPer(unit.mid(2)), perNow = secondsPer(QString::fromStdString(ws.ZeitEinheit).trimmed());
            if (!unit.startsWith("1/") || !(perShown > 0) || !(perNow > 0)) RC_FAIL(now_ + ": no time unit of k in " + text.toStdString());
            const long double k = -slope(points) * perShown / perNow;
            if (std::fabs(shown - k) > 2e-5L * std::fabs(k) + 1e-12L)
                RC_FAIL(now_ + ": k shown " + std::to_string(double(shown)) + ", the active points give " + std::to_string(double(k)) +
                        " (" + text.toStdString() + ")");
        } else {
            if (!numberAfter(text, "EA/(J/mol) = ", shown)) RC_FAIL(now_ + ": no EA in " + text.toStdString());
            const long double ea = -slope(points) * 8.3145L / 1000;
            if (std::fabs(shown - ea) > 0.0051L)
                RC_FAIL(now_ + ": EA shown " + std::to_string(double(shown)) + " E3, the active points give " + std::to_string(double(ea)));
        }
    }

    std::string now_;
    std::vector<int> ownKinds_;     // the diagrams the reactor window pressed in this step may open
    std::map<std::pair<int, int>, std::vector<double>> handedOver_;  // the editor's sets as it handed them over
    std::set<int> warned_;          // residence-time or added curves said to leave the chart's range
    std::array<int16_t, 25> freeBefore_{};  // the curve slots free when the step began
    bool evaluated_ = false;        // this step chose an evaluation from the menu
    int expectedLine_ = 0;          // the line (-5 or -3) this step's evaluation of hard data must show
    vel::Workspace other_;          // the second program writing its protocol into the same folder
    std::map<std::string, std::string> protocols_;  // every protocol file seen, as first seen
    std::size_t boxesFrom_ = 0;     // the first box this step showed
    std::optional<Press> pressed_;  // the residence-time press of this step
    bool xyHandOver_ = false;       // this step handed the x-y editor's list to the chart
    QPointer<frmVGraph2D> chart_;   // the chart the walk knows
    int chartKind_ = 0;             // the diagram it was opened for
    bool xyChart_ = false;          // it holds the x-y editor's points or curves
    bool perTemperature_ = false;   // it is a non-isothermal fit's chart: one curve per temperature
    QStringList axes_;              // its axis captions when it opened
    std::vector<Press> presses_;    // the residence-time curves it must hold
    std::map<int, std::vector<double>> slots_;  // its curve slots at the end of the last step
    QPointer<frmVerweilCalc> residence_;
    long double residenceTm_ = 12.5L;
};

} // namespace walk

// Sequences of up to 30 actions, half of them after loading data; about
// twenty seconds per locale in CI.
TEST(WindowWalkProperty, EveryStepLeavesEachWindowSound) {
    testing_support::checkProperty(80, [] {
        auto steps = *rc::gen::container<std::vector<walk::Step>>(static_cast<std::size_t>(*testing_support::anyOf(0, 31)), walk::step());
        // Most users begin with their measured points: half of the walks load a data set first.
        if (const int data = *testing_support::anyOf(-12, 12); data >= 0) steps.insert(steps.begin(), walk::Step(walk::Act::Load, data, 0));
        walk::Program program;
        program.run(steps);
    });
}

// Walks the sweeps found, each a fault once:
// - an evaluation stores its k1 beside a batch reactor's run, and the time
//   unit in force, chosen again, wrote that k1 beside the run's results;
// - a temperature fit beside an evaluation took up new points and opened its
//   chart under the evaluation's mode, with the axes of an isothermal fit;
// - a measured point before the time's start (a column of rates read as
//   times) lay left of the reactor chart's time axis, which began at 0;
// - the spline's chart, opened beside a temperature fit, was taken for the fit's.
TEST(WindowWalk, WalksTheSweepsFoundLeaveEachWindowSound) {
    using walk::Act;
    using walk::Step;
    const std::vector<std::vector<Step>> walks = {
        {Step(Act::Load, 0, 0), Step(Act::SecondWriter, 0, 0), Step(Act::Open, 0, 0), Step(Act::ReactorDiagram, 0, 0),
         Step(Act::Evaluate, 0, 0), Step(Act::TimeUnit, 0, 0)},
        {Step(Act::Load, 0, 0), Step(Act::Close, 0, 0), Step(Act::Open, 12, 0), Step(Act::Type, 0, 0), Step(Act::Draw, 0, 0),
         Step(Act::Draw, 0, 0), Step(Act::EvaluateData, 0, 0), Step(Act::SecondWriter, 0, 0), Step(Act::Type, 0, 0),
         Step(Act::Load, 0, 0)},
        {Step(Act::Load, 0, 0), Step(Act::SecondWriter, 0, 0), Step(Act::Open, 0, 0), Step(Act::ReactorDiagram, 0, 0),
         Step(Act::Evaluate, 0, 0), Step(Act::TimeUnit, 1, 0), Step(Act::Open, 10, 0), Step(Act::Model, 0, 0),
         Step(Act::Close, 0, 0), Step(Act::TimeUnit, 0, 0), Step(Act::Draw, 0, 0)},
        {Step(Act::Open, 0, 0), Step(Act::Window, 0, 0), Step(Act::Evaluate, 0, 0), Step(Act::Fit, 0, 0), Step(Act::Open, 0, 0),
         Step(Act::Load, 0, 0), Step(Act::EscChart, 0, 0), Step(Act::Close, 0, 0), Step(Act::Fit, 0, 0), Step(Act::Open, 0, 0),
         Step(Act::Type, 0, 0), Step(Act::Close, 0, 0), Step(Act::Open, 0, 0), Step(Act::Close, 0, 0), Step(Act::Fit, 2, 0),
         Step(Act::Load, 2, 0), Step(Act::Model, 3, 0), Step(Act::Window, 0, 0), Step(Act::XYClose, 0, 0), Step(Act::Given, 0, 0),
         Step(Act::Load, 0, 0)},
        {Step(Act::Type, 0, 0), Step(Act::Evaluate, 0, 0), Step(Act::Open, 0, 0), Step(Act::Open, 0, 0), Step(Act::Model, 0, 0),
         Step(Act::Type, 0, 0), Step(Act::Given, 0, 0), Step(Act::Evaluate, 0, 0), Step(Act::XYPoint, 0, 0), Step(Act::Fit, 0, 0),
         Step(Act::Evaluate, 0, 0), Step(Act::Draw, 0, 0), Step(Act::Fit, 0, 0), Step(Act::ReactorDiagram, 0, 0),
         Step(Act::Type, 0, 0), Step(Act::Type, 14, 8), Step(Act::AddCurves, 0, 0), Step(Act::Window, 0, 0),
         Step(Act::ReactorDiagram, 0, 0)},
        {Step(Act::EvaluateData, 0, 0), Step(Act::Open, 13, 0), Step(Act::Model, 3, 0), Step(Act::EvaluateData, 5, 0),
         Step(Act::ReactorDiagram, 0, 0)},
        {Step(Act::Load, 0, 0), Step(Act::Model, 2, 0), Step(Act::Fit, 3, 0), Step(Act::Open, 13, 0)},
    };
    for (const auto& steps : walks) {
        std::ostringstream name;
        for (const Step& s : steps) walk::showValue(s, name), name << " ";
        SCOPED_TRACE(name.str());
        walk::Program program;
        try {
            program.run(steps);
        } catch (const rc::detail::CaseResult& r) {
            ADD_FAILURE() << r.description;
        }
    }
}
