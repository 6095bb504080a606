// Every number box of both programs as on a German system: a decimal value
// typed with a comma, one typed with a point and one pasted with a comma go
// through the window's own accept path to its store and to the next window
// as meant, and the window shows one decimal separator all the while; a value the box cannot hold, pasted, is
// refused, with a message naming the input, a beep or the window's own "Err"
// or "Überlauf", is never shown as "inf", and leaves the stored value as it was.
//
// The system's separator is read once per process, so on a system that writes
// a decimal point the tables run in a child of this executable on de_DE.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/calculators.h"
#include "evaluation/ui/data_editor_windows.h"
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/exp_data_grid.h"
#include "evaluation/ui/frm_arrhenius_rechner.h"
#include "evaluation/ui/frm_calc_tangente.h"
#include "evaluation/ui/frm_datedit.h"
#include "evaluation/ui/frm_vfitting.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "labcalc/dosmo_state.h"
#include "labcalc/ui/frm_gemische.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "mainwindow/model_choice.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/chart2d.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/frm_kaskade.h"
#include "reactors/ui/frm_prepare_time_diagram.h"
#include "reactors/ui/frm_rkconti.h"
#include "reactors/ui/frm_rohrreaktor.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/frm_verweilzeit.h"
#include "reactors/ui/frm_vgraph_calc.h"
#include "reactors/ui/sim_windows.h"
#include "platform/numtext.h"
#include "support/scripted_messages.h"
#include "support/ui/german_child.h"
#include "support/ui/loop_until.h"
#include "support/ui/one_separator.h"
#include "support/ui/real_app.h"
#include "teaching/blood_alcohol_inputs.h"
#include "teaching/ui/frm_blutalkohol.h"
#include "teaching/ui/teaching_context.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Passed with the test filter to runAsOnAGermanSystem in the last test of this file.
constexpr const char* kChildFlag = "VELORAN_GERMAN_BOXES_CHILD";

using testing_support::germanSystem;

// Sends a single key press straight to the widget. sendEvent delivers synchronously and takes no
// ownership, so the event can live on the stack and the box has handled the key by the time this
// returns. No release follows.
void key(QWidget* to, int k, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(to, &press);
}
// Accepts the boxes that have no button of their own: the grids' cell editors and the input of the
// converter.
void pressEnter(QWidget* to) { key(to, Qt::Key_Return, Qt::NoModifier, "\r"); }

/** Replaces the box's text by typing it key by key. */
void typeInto(QLineEdit* box, const QString& text) {
    // The old text goes by a Backspace on the full selection, and the new one comes as single key
    // clicks, so the box's own key handling sees each step. A setText would bypass that handling
    // and test nothing of it.
    box->setFocus();
    box->selectAll();
    key(box, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QTest::keyClicks(box, text);
}

/** Replaces the box's text by a paste (Ctrl+V) of `text`. */
void pasteInto(QLineEdit* box, const QString& text) {
    // The clipboard must hold the text before the key arrives, since the paste reads it at once.
    // Character 22 is the control code that Ctrl+V produces, V being the 22nd letter. The full
    // selection makes the paste replace the old text instead of adding to it.
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    key(box, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
}

/** The number a window shows, read as a reader of either separator would. */
double shownNumber(const QString& text) { return num::val(text.toStdString()); }

/** A text shows a value a box cannot hold. */
bool showsNonFinite(const QString& text) {
    // A letter on either side rules a match out, so "-inf" and "NaN" are found, while "Einfluss",
    // which has "inf" between letters, is not. The expression is static, so it is compiled once
    // for all calls.
    static const QRegularExpression re("(^|[^A-Za-z])(inf|nan)($|[^A-Za-z])", QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

/** Every text the window shows in its boxes and labels. */
QStringList shownTexts(QWidget* w) {
    // isVisible also asks every parent, so texts on a page that is not showing are left out. The
    // order is all boxes first, then all labels.
    QStringList t;
    for (auto* e : w->findChildren<QLineEdit*>())
        if (e->isVisible()) t << e->text();
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    return t;
}

// An unchecked cast: the widget must really be a W. That holds because the functions of a BoxCase
// get the widget that the same case's `open` returned.
template <class W>
W* as(QWidget* w) {
    return static_cast<W*>(w);
}

/** What a window keeps of a value it refused: the value it had (as a rule),
 *  a value its own rule falls back to or that follows from what the box held
 *  before, or nothing besides the box, which shows what was entered (a
 *  calculator that stores nothing). */
struct Kept {
    // runCase compares the store with its earlier value for Stays and with `value` for ResetTo.
    // For BoxOnly it makes no comparison of the store at all.
    enum Kind { Stays, ResetTo, BoxOnly } kind = Stays;
    // Read for ResetTo only. The default Kept{} therefore means that the stored value stays.
    double value = 0;
    static Kept resetTo(double v) { return {ResetTo, v}; }
    static Kept boxOnly() { return {BoxOnly, 0}; }
};

/** One number box: how its window opens, how the box is found, two values
 *  (the comma one also pasted; none for a box of whole numbers) with the value each must give, how the window
 *  accepts them, where the value is stored and what the next window shows
 *  (`nextOf` the value expected there, the value itself when empty);
 *  `beyond` is a value the box cannot hold, `refusedShown` the window's own
 *  sign of a refusal besides a message or a beep, `named` what a message of
 *  the refusal names, and `kept` what the window keeps of the refused value;
 *  `storedOf` is the value stored for a number typed (the number itself when
 *  empty), for a prefix of an earlier entry. */
struct BoxCase {
    // The entries are positional, so a `{}` in a table keeps the place of a field that a case
    // leaves empty. Leaving one out shifts the following ones.
    const char* name;
    std::function<QWidget*()> open;
    std::function<QLineEdit*(QWidget*)> box;
    // Null for a box of whole numbers, which skips all the typed and pasted entries. When it is
    // set, `point` must be set too, since runCase reads both.
    const char* comma;
    double commaValue;
    const char* point;
    double pointValue;
    std::function<void(QWidget*)> accept;
    std::function<double(QWidget*)> stored;
    // Called after the stored value and the separators have been checked, so it may open another
    // window, as the case "fitting: k1" does.
    std::function<double()> next = {};
    // For a next window that shows something derived. A mole fraction of 40.5 gives a rest of 59.5
    // there, so that case passes 100 - v.
    std::function<double(double)> nextOf = {};
    // Null ends the case after its entries, without the refusal part, as for c(S)max.
    const char* beyond = nullptr;
    std::function<bool(QWidget*)> refusedShown = {};
    // Needed by every case whose refusal shows a message: runCase asserts it is set and looks for
    // it as a part of the message text.
    const char* named = nullptr;
    Kept kept = {};
    // Applied to prefixes only, because the two main entries carry their stored values in the
    // table. For the factor W the point has y = 2, so the prefix "2" of "2,5" must store 4.
    std::function<double(double)> storedOf = {};
};

/** The longest proper prefix of `text` that ends in a digit 1..9 (a number
 *  other than the entry's, and not 0); empty when there is none. */
QString prefixOf(const QString& text) {
    // Starting at size - 1 keeps the prefix shorter than the entry. "0,25" gives "0,2" and "2,5"
    // gives "2", as the comma is passed over. "0.5" gives nothing, since only the point and the 0
    // stand before its last digit.
    for (qsizetype n = text.size() - 1; n > 0; --n)
        if (text[n - 1] >= '1' && text[n - 1] <= '9') return text.left(n);
    return {};
}

/** The x-y editor's last point; NaN while it holds none. */
struct XY {
    double x, y;
};
// Returns a copy, so the result stays valid when the editor's points change afterwards. The NaN
// pair stands for an empty editor, and runCase treats NaN before and after a refusal as unchanged.
XY lastXY(QWidget* w) {
    const auto& p = static_cast<frmXYEdit*>(w)->points();
    return p.empty() ? XY{std::nan(""), std::nan("")} : XY{p.back().x, p.back().y};
}

/** Runs the entries of one box; `msgs` records the boxes the windows show. */
void runCase(const BoxCase& c, testing_support::ScriptedMessages& msgs, const std::function<QWidget*()>& chart) {
    // Puts the box's name on every failure below. A failed ASSERT leaves only this function, so
    // the other cases of the table still run.
    SCOPED_TRACE(c.name);
    struct Entry {
        std::string how;
        QString text;
        double value;
        bool paste;
        // A wish rather than a promise: the window is kept only if it is still there, still
        // visible, and its box belongs to a combo box. Otherwise the prefix goes into a newly
        // opened window.
        bool sameWindow = false; // typed into the window of the entry before, where its box has a history
    };
    std::vector<Entry> entries;
    // Each entry starts from a newly opened window, apart from the prefixes in a combo box, so an
    // entry cannot pass on the text that the one before it left in the box.
    if (c.comma) { // a box of whole numbers: only the value beyond it
        entries = {{"typed with a comma", QString::fromUtf8(c.comma), c.commaValue, false},
                   {"typed with a point", QString::fromUtf8(c.point), c.pointValue, false},
                   {"pasted with a comma", QString::fromUtf8(c.comma), c.commaValue, true}};
        // A prefix of an earlier entry, typed key by key, is taken as typed:
        // a box with a history completes nothing of it.
        for (const char* earlier : {c.comma, c.point}) {
            // An entry without a usable prefix, such as "0.5", adds nothing here. A typical case
            // with "0,25" and "1.5" runs five entries: the three above, then "0,2" and "1".
            const QString p = prefixOf(QString::fromUtf8(earlier));
            if (p.isEmpty()) continue;
            const double read = shownNumber(p);
            // The expected value is derived from the prefix itself. storedOf steps in where the
            // store holds something other than the number typed, such as a product or a value
            // rounded by the window.
            entries.push_back({std::string("a prefix of \"") + earlier + "\" typed", p, c.storedOf ? c.storedOf(read) : read, false, true});
        }
    }
    // a box with a history (a combo box's) keeps its window for the prefixes
    QPointer<QWidget> last;
    // QPointer turns null when its widget is destroyed. Some cases unload their form on opening,
    // and a grid's cell editor goes when the edit ends, so a plain pointer could dangle in the
    // test below.
    QPointer<QLineEdit> lastBox;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.how + ": " + e.text.toStdString());
        // The parent of an editable combo box's line edit is the combo box itself, which is how a
        // box with a history is recognised. Its history holds the earlier entries only while the
        // same window stays open, so reopening would leave nothing for a prefix to be completed
        // from.
        const bool keep = e.sameWindow && last && last->isVisible() && lastBox &&
                          qobject_cast<QComboBox*>(lastBox->parentWidget());
        QWidget* w = keep ? last.data() : c.open();
        last = w;
        ASSERT_NE(w, nullptr);
        // Finding the box may also prepare the window: some cases click an option or type into a
        // neighbouring box here. It therefore has to run after the window has opened and before
        // the messages are cleared.
        QLineEdit* box = c.box(w);
        ASSERT_NE(box, nullptr);
        lastBox = box;
        // Drops what opening and preparing have shown, so that the check after the accept counts
        // only messages caused by this entry.
        msgs.shown.clear();
        (e.paste ? pasteInto : typeInto)(box, e.text);
        // Compared as numbers, because the box may show another separator than the one typed:
        // "1.5" and "1,5" both read as 1.5. A pasted text is judged only by what is stored after
        // the accept.
        if (!e.paste) {
            EXPECT_EQ(shownNumber(box->text()), shownNumber(e.text)) << "the box holds the number typed: " << box->text().toStdString();
        }
        c.accept(w);
        // A value within range must go through without a word. On failure, the title and text of
        // the last message are added to the output.
        EXPECT_TRUE(msgs.shown.empty()) << (msgs.shown.empty() ? "" : msgs.last().title + ": " + msgs.last().text);
        // Both sides are narrowed to float, since several stores are floats and other values are
        // read back from rounded texts. The box is not touched after the accept, because a cell
        // editor may be gone by then.
        EXPECT_FLOAT_EQ(float(c.stored(w)), float(e.value));
        // typed, pasted and computed numbers alike show one separator in the window
        testing_support::expectOneSeparator(w->window() == w ? w : w->parentWidget(), std::string(c.name) + ", " + e.how);
        // The next window is read last. Without nextOf it must show the entered value itself.
        if (c.next) {
            EXPECT_FLOAT_EQ(float(c.next()), float(c.nextOf ? c.nextOf(e.value) : e.value)) << "in the next window";
        }
    }
    if (!c.beyond) return;
    SCOPED_TRACE(std::string("beyond the box: ") + c.beyond);
    QWidget* w = c.open();
    ASSERT_NE(w, nullptr);
    QLineEdit* box = c.box(w);
    ASSERT_NE(box, nullptr);
    // Read from the newly opened and prepared window before the paste, so it is the value a
    // refusal has to leave in place.
    const double before = c.stored(w);
    msgs.shown.clear();
    // The beep counter is not reset between entries, so a beep counts only if it raises the number
    // noted here.
    const int beeps = msgs.beeps;
    pasteInto(box, QString::fromUtf8(c.beyond));
    c.accept(w);
    // Any one of three signs will do: a message, a beep, or the window's own mark. Accepting the
    // value in silence fails.
    EXPECT_TRUE(!msgs.shown.empty() || msgs.beeps > beeps || (c.refusedShown && c.refusedShown(w))) << "refused";
    // nothing beyond the box is stored, and a message says which input it refused
    const double after = c.stored(w);
    // Two NaNs mean that nothing was stored before or after, as in an empty x-y editor. They are
    // left out because NaN equals nothing, itself included, and the comparison would fail. If only
    // one side is NaN the comparison runs and fails, which catches a point that was stored after
    // all.
    if (c.kept.kind == Kept::Stays && !(std::isnan(before) && std::isnan(after))) {
        EXPECT_FLOAT_EQ(float(after), float(before)) << "the stored value stays";
    }
    // Some windows fall back to a value of their own: the counts N go to 1, and the mixture keeps
    // the share of 40 that was in the box before the paste.
    if (c.kept.kind == Kept::ResetTo) {
        EXPECT_FLOAT_EQ(float(after), float(c.kept.value)) << "the window's own value";
    }
    // A refusal by a beep or by the window's own mark needs no name. If several messages came, one
    // of them naming the input is enough.
    if (!msgs.shown.empty()) {
        ASSERT_NE(c.named, nullptr);
        const bool named = std::any_of(msgs.shown.begin(), msgs.shown.end(),
                                       [&c](const auto& m) { return m.text.find(c.named) != std::string::npos; });
        EXPECT_TRUE(named) << "the message names " << c.named << ": " << msgs.last().text;
    }
    // The refused number must not turn up as "inf" or "nan" anywhere in the window, results and
    // labels included, nor in the chart's subtitle checked below.
    for (const QString& t : shownTexts(w)) EXPECT_FALSE(showsNonFinite(t)) << t.toStdString();
    // The chart is looked up only now, since the case may have created it. A null result, which
    // the Dosmo tables always give, casts to null and skips the check.
    if (auto* ch = qobject_cast<frmVGraph2D*>(chart())) {
        EXPECT_FALSE(showsNonFinite(ch->Chart2D1->subtitle().text)) << ch->Chart2D1->subtitle().text.toStdString();
    }
}

// ---------------------------------------------------------------- VELORAN

class GermanVeloranBoxes : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still follows. It copes
        // with that, as resetting an empty `main` does nothing.
        if (!germanSystem()) GTEST_SKIP() << "runs as on a German system, in the child of GermanBoxesOnThisSystem";
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        // The installers add the windows and menu commands that the tables open later, all of them
        // before startUp.
        InstallSimulationWindows(*main, sim);
        InstallTeachingWindows(*main, teaching);
        InstallResidenceWindows(*main, sim);
        InstallXYEditor(*main, sim);
        InstallTracerWindow(*main, sim);
        InstallEvaluationCommands(*main, chartCtx);
        InstallDataEditor(*main, editorCtx);
        InstallEvaluationWindows(*main, sim);
        InstallFittingCommands(*main, chartCtx);
        // Stands in for the choice of a printer: the print goes to a PDF in the temporary folder
        // and the choice counts as made. The left margin case relies on this when it clicks
        // cmdPrint.
        chartCtx.choosePrinter = [this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(dir.filePath("druck.pdf"));
            return true;
        };
        main->startUp(dir.path().toStdString(), {});
        // The whole table depends on this flag, so the set-up stops here rather than letting every
        // box fail on its own.
        ASSERT_NE(ws.DezimalKomma, 0) << "the start-up finds the decimal comma";
        // keys go to the box with the focus, as a user's do (a box's history
        // completes only there)
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override {
        main.reset();
        // The temporary folder is removed when the fixture is destroyed, which comes after this.
        // The process leaves it first, since Windows does not remove a folder that is a process's
        // current directory.
        QDir::setCurrent(QDir::tempPath());
    }
    // The chart is handed over as a function, not as a pointer, because it may not exist yet or
    // may be replaced while a case runs.
    void run(const std::vector<BoxCase>& cases) {
        for (const BoxCase& c : cases) runCase(c, msgs, [this]() -> QWidget* { return chart(); });
    }

    // ---- opening windows as the menus do
    template <class W>
    W* form() const {
        return registry.formAs<W>(W::kName);
    }
    // Triggers the menu entry and then lets the pending events run, so that the window is ready
    // when the caller looks it up.
    void trigger(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    /** Chooses the model with feeds and constants every model can start from. */
    void chooseModel(int model) {
        // Entries of earlier cases stay in `ws`, so every opening writes the same start values
        // again and no case depends on the order of the table. They are set before the click so
        // that the model starts from them.
        ws.c0 = {0, 1, 1, 0, 0, 0};
        ws.kConst = {0, 0.1, 0.05, 0.02};
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** First-order measured data, k = 0.1 per time unit. */
    void firstOrderData() {
        // Index 0 of ExpData is not used: the points lie at 1 to 7. With k = 0.1 the point at t =
        // 10 gets c(A) = e^-1, about 0.368. Setting the count to 7 also drops a point that an
        // earlier editor case appended.
        const double t[] = {0, 5, 10, 20, 30, 40, 60};
        vel::redim(ws.ExpData, 7);
        ws.AnzMesspunkte = 7;
        for (int i = 0; i < 7; ++i) {
            ws.ExpData[std::size_t(i + 1)].t = t[i];
            ws.ExpData[std::size_t(i + 1)].c[1] = std::exp(-0.1 * t[i]);
        }
        services.AnalyseExpData();
        services.SetC0FromExpData();
        // The points are written straight into `ws`, so the menu entry is enabled by hand.
        // Triggering a disabled action does nothing, and the data editor would not open.
        main->item("mnuEditDat")->setEnabled(true);
    }
    frmVGraph2D* chart() const { return form<frmVGraph2D>(); }
    /** The concentration-time chart of model 2 (k1 = 0.1, c0(A) = 1, t 0..100). */
    frmVGraph2D* ctChart() {
        // The diagram window must be open before the model is chosen and the curve drawn. The
        // result can be null, which the openers of the design dialog check.
        trigger("mnuctGraph");
        chooseModel(2);
        form<frmPrepareTimeDiagram>()->cmdDrawctDiagram->click();
        return chart();
    }
    /** A click on the chart and back: the window is activated again. */
    void activateAgain(QWidget* w) {
        // Gives the activation to the chart and takes it back, so the window goes through losing
        // and regaining it. Without a chart, only the second step is made.
        QMdiArea* area = main->mdiArea();
        if (chart()) area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chart()->parentWidget()));
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
    }
    /** Types a start value into each of a simulation window's boxes that takes one. */
    static void fill(SimWindowBase* w, std::initializer_list<std::pair<int, const char*>> values) {
        // Boxes that are absent, read-only or hidden are skipped, so one list serves every option
        // of a window. The option therefore has to be clicked before this is called, as it decides
        // which boxes take input.
        for (const auto& [i, text] : values)
            if (QLineEdit* e = w->inp(i); e && !e->isReadOnly() && !e->isHidden()) typeInto(e, text);
    }
    // Builds the `box` function of a case. The index is captured by value, so the function
    // outlives this call.
    static std::function<QLineEdit*(QWidget*)> inp(int i) {
        return [i](QWidget* w) { return static_cast<SimWindowBase*>(w)->inp(i); };
    }

    // The tables hold functions that capture `this`, so they are built inside each test and must
    // not outlive its fixture.
    std::vector<BoxCase> simulationCases();
    std::vector<BoxCase> evaluationCases();
    std::vector<BoxCase> chartAndTeachingCases();

    QTemporaryDir dir;
    // Members are built in this order, and `teaching` needs `sim`. `main` stands last, so the
    // contexts it was given and the temporary folder are destroyed after it.
    SimContext sim{ctx, chartCtx, dialogs};
    TeachingContext teaching{sim};
    DataEditorContext editorCtx{ctx, chartCtx, dialogs, openDialog};
    std::unique_ptr<MDIVEL> main;
};

std::vector<BoxCase> GermanVeloranBoxes::simulationCases() {
    // Called in two stages: ct(2) fixes the model while the table is built, and the inner function
    // opens the window anew for each entry.
    auto ct = [this](int model) {
        return [this, model]() -> QWidget* {
            trigger("mnuctGraph");
            chooseModel(model);
            return form<frmPrepareTimeDiagram>();
        };
    };
    auto rt = [this]() -> QWidget* {
        trigger("mnuvtGraph");
        chooseModel(2);
        return form<frmPrepareTimeDiagram>();
    };
    // The line edit of a combo box, hence a box with a history: runCase types the prefixes of
    // these cases into the window already open.
    auto combo = [](int i) {
        return [i](QWidget* w) { return as<frmPrepareTimeDiagram>(w)->kCombo(i)->lineEdit(); };
    };
    auto drawCt = [](QWidget* w) { as<frmPrepareTimeDiagram>(w)->cmdDrawctDiagram->click(); };
    // The order n is typed in the model window but accepted by the diagram window's button, so the
    // diagram window has to be opened first.
    auto orderWindow = [this]() -> QWidget* {
        trigger("mnuctGraph");
        chooseModel(20);
        return main->modelWindow();
    };
    // The measured points and the model number must be in `ws` before the menu entry runs, since
    // the fit opens on them. The option clicked last is the one under which k1 is typed by hand.
    auto fitting = [this]() -> QWidget* {
        firstOrderData();
        ws.ModelNr = 2;
        trigger("mnuctFitting");
        auto* w = form<frmVFitting>();
        if (w) w->optManuAuto(0)->click();
        return w;
    };
    // The option comes first, then the start values: c0(A) = 1, k1 = 0.1, U(A) = 0.5 and t = 10,
    // as far as the option leaves those boxes open. The entry under test then replaces one of
    // them.
    auto batch = [this](int option) {
        return [this, option]() -> QWidget* {
            trigger("mnuBatchR");
            chooseModel(2);
            auto* w = form<frmBatch>();
            w->optInpSelect[option]->click();
            fill(w, {{0, "1"}, {10, "0.1"}, {13, "0.5"}, {14, "10"}});
            return w;
        };
    };
    auto calcBatch = [](QWidget* w) { as<frmBatch>(w)->cmdCalcBatch->click(); };
    // The start values agree with each other: at v = 1 and t = 10 the length l is 10. Options 0, 1
    // and 2 are used by the cases that type t or v, l, and U(A).
    auto tube = [this](int option) {
        return [this, option]() -> QWidget* {
            trigger("mnuRohrR");
            chooseModel(2);
            auto* w = form<frmRohrreaktor>();
            w->optInpSelect[option]->click();
            fill(w, {{0, "1"}, {10, "0.1"}, {13, "0.5"}, {14, "10"}, {15, "10"}, {16, "1"}});
            return w;
        };
    };
    auto calcTube = [](QWidget* w) { as<frmRohrreaktor>(w)->cmdCalcRohr->click(); };
    // Box 14 is V, 15 is V* and 16 is tau here, and the start values fit together: 1 / 0.1 = 10.
    auto tank = [this](int option) {
        return [this, option]() -> QWidget* {
            trigger("mnuKontRK");
            chooseModel(2);
            auto* w = form<frmRKconti>();
            w->optCalcConti[option]->click();
            fill(w, {{0, "1"}, {10, "0.1"}, {13, "0.5"}, {14, "1"}, {15, "0.1"}, {16, "10"}});
            return w;
        };
    };
    auto calcTank = [](QWidget* w) { as<frmRKconti>(w)->cmdCalc->click(); };
    auto cascade = [this](int option) {
        return [this, option]() -> QWidget* {
            trigger("mnuKaskade");
            chooseModel(2);
            auto* w = form<frmKaskade>();
            w->optCalcKask[option]->click();
            fill(w, {{0, "1"}, {10, "0.1"}, {13, "0.5"}, {14, "1"}, {15, "0.1"}, {16, "10"}});
            return w;
        };
    };
    // The sequence is stepped by direct calls instead of waiting for it. The limit of 50 steps
    // ends the loop even if the sequence never reports its end.
    auto startCascade = [](QWidget* w) {
        auto* k = as<frmKaskade>(w);
        k->cmdStart->click();
        for (int i = 0; i < 50 && k->sequenceRunning(); ++i) k->sequenceStep();
    };
    // These three read the common store rather than the window, so they show what really arrived
    // there. The reaction time is one field shared by the batch, tube, tank and cascade cases.
    auto c0A = [this](QWidget*) { return ws.c0[1]; };
    auto k1 = [this](QWidget*) { return ws.kConst[1]; };
    auto time = [this](QWidget*) { return ws.tReaktor; };
    return {
        {"model window: order n", orderWindow, [this](QWidget*) { return main->modelWindow()->txtOrdnung(); }, "2,5", 2.5,
         "0.5", 0.5, [this](QWidget*) { form<frmPrepareTimeDiagram>()->cmdDrawctDiagram->click(); },
         [this](QWidget*) { return double(ws.nOrdnung); },
         [this] {
             // The caption holds more text than the number, so reading starts behind the last "n =
             // ", which is 4 characters long.
             const QString caption = form<frmPrepareTimeDiagram>()->Label7->text();
             return shownNumber(caption.mid(caption.lastIndexOf("n = ") + 4));
         },
         {}, "1E39", {}, "die Reaktionsordnung n"},
        {"c-t window: c0(A)", ct(2), inp(0), "0,25", 0.25, "1.5", 1.5, drawCt, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"c-t window: t(max)", ct(2), combo(0), "12,5", 12.5, "40.5", 40.5, drawCt, [this](QWidget*) { return ws.tMax; },
         [this] { return chart() ? chart()->Chart2D1->axisMax(plat::ChartAxis::X) : std::nan(""); }, {}, "1E40", {}, "die Zeit t(max)"},
        {"c-t window: k1", ct(2), combo(1), "0,25", 0.25, "1.5", 1.5, drawCt, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"c-t window: k2", ct(6), combo(2), "0,05", 0.05, "0.75", 0.75, drawCt,
         [this](QWidget*) { return ws.kConst[2]; }, {}, {}, "-1E40", {}, "die Geschwindigkeitskonstante k2"},
        {"c-t window: c(S)max", ct(10),
         [](QWidget* w) {
             // A click toggles the tick box, so it is made only when the tick is set. This case
             // works without normalising.
             auto* ct = as<frmPrepareTimeDiagram>(w);
             if (ct->chkNormiert->isChecked()) ct->chkNormiert->click();
             return ct->txtS0max;
         },
         "0,25", 0.25, "0.5", 0.5, [](QWidget* w) { as<frmPrepareTimeDiagram>(w)->cmdMMdiagram->click(); },
         [this](QWidget*) { return double(ws.cSMax); }, {}, {}, nullptr},
        {"r-t window: c0(A)", rt, inp(0), "0,75", 0.75, "2.5", 2.5, drawCt, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"r-t window: k1", rt, combo(1), "0,02", 0.02, "0.5", 0.5, drawCt, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"fitting: k1", fitting, inp(10), "0,02", 0.02, "0.25", 0.25,
         [this](QWidget* w) {
             // After the draw the window loses and regains the activation, so the k1 read
             // afterwards must have survived that as well.
             as<frmVFitting>(w)->cmdDrawNewCurve->click();
             activateAgain(w);
         },
         k1,
         [this] {
             // Opens the concentration-time window from the menu and reads the k1 it offers, which
             // must be the one typed in the fitting window.
             trigger("mnuctGraph");
             auto* ct = form<frmPrepareTimeDiagram>();
             return ct ? shownNumber(ct->kCombo(1)->currentText()) : std::nan("");
         },
         {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"batch: c0(A)", batch(0), inp(0), "0,5", 0.5, "2.5", 2.5, calcBatch, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"batch: k1", batch(0), inp(10), "0,05", 0.05, "0.5", 0.5, calcBatch, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"batch: t", batch(0), inp(14), "2,5", 2.5, "7.5", 7.5, calcBatch, time, {}, {}, "1E40", {}, "die Reaktionszeit t"},
        {"batch: U(A)", batch(1), inp(13), "0,25", 0.25, "0.75", 0.75, calcBatch, [this](QWidget*) { return ws.UA; },
         {}, {}, "1E40", {}, "den Umsatz U(A)"},
        {"tube: c0(A)", tube(0), inp(0), "0,5", 0.5, "2.5", 2.5, calcTube, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"tube: k1", tube(0), inp(10), "0,05", 0.05, "0.5", 0.5, calcTube, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"tube: t", tube(0), inp(14), "2,5", 2.5, "7.5", 7.5, calcTube, time, {}, {}, "1E40", {}, "die Reaktionszeit t"},
        {"tube: l", tube(1), inp(15), "2,5", 2.5, "7.5", 7.5, calcTube, [this](QWidget*) { return ws.lRohr; }, {}, {},
         "1E40", {}, "die Rohrlänge l"},
        {"tube: v", tube(0), inp(16), "0,5", 0.5, "1.5", 1.5, calcTube, [this](QWidget*) { return ws.vRohr; }, {}, {},
         "1E40", {}, "die Fließgeschwindigkeit v"},
        {"tube: U(A)", tube(2), inp(13), "0,25", 0.25, "0.75", 0.75, calcTube, [this](QWidget*) { return ws.UA; }, {},
         {}, "1E40", {}, "den Umsatz U(A)"},
        {"stirred tank: c0(A)", tank(3), inp(0), "0,5", 0.5, "2.5", 2.5, calcTank, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"stirred tank: k1", tank(3), inp(10), "0,05", 0.05, "0.5", 0.5, calcTank, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"stirred tank: U(A)", tank(0), inp(13), "0,25", 0.25, "0.75", 0.75, calcTank,
         [this](QWidget*) { return ws.UA; }, {}, {}, "1E40", {}, "den Umsatz U(A)"},
        {"stirred tank: V", tank(3), inp(14), "0,25", 0.25, "1.5", 1.5, calcTank,
         [](QWidget* w) { return as<frmRKconti>(w)->VReaktor; }, {}, {}, "1E40", {}, "das Reaktionsvolumen V"},
        {"stirred tank: V*", tank(4), inp(15), "0,25", 0.25, "1.5", 1.5, calcTank,
         [this](QWidget*) { return ws.VStrom; }, {}, {}, "1E40", {}, "den Volumenstrom V*"},
        {"stirred tank: tau", tank(3), inp(16), "2,5", 2.5, "7.5", 7.5, calcTank, time, {}, {}, "1E40", {}, "die mittlere Verweilzeit t"},
        {"cascade: c0(A)", cascade(3), inp(0), "0,5", 0.5, "2.5", 2.5, startCascade, c0A, {}, {}, "1E40", {}, "die Anfangskonzentration c(A,0)"},
        {"cascade: k1", cascade(3), inp(10), "0,05", 0.05, "0.5", 0.5, startCascade, k1, {}, {}, "1E40", {}, "die Geschwindigkeitskonstante k1"},
        {"cascade: V", cascade(3), inp(14), "0,25", 0.25, "1.5", 1.5, startCascade,
         [](QWidget* w) { return shownNumber(as<frmKaskade>(w)->inp(14)->text()); }, {}, {}, "1E40", {}, "das Volumen V eines Kessels"},
        {"cascade: V*", cascade(4), inp(15), "0,25", 0.25, "1.5", 1.5, startCascade,
         [this](QWidget*) { return ws.VStrom; }, {}, {}, "1E40", {}, "den Volumenstrom V*"},
        {"cascade: tau", cascade(3), inp(16), "2,5", 2.5, "7.5", 7.5, startCascade, time, {}, {}, "1E40", {}, "die mittlere Gesamt-Verweilzeit t"},
    };
}

std::vector<BoxCase> GermanVeloranBoxes::evaluationCases() {
    // The seven points are restored and the old editor is unloaded, so each entry starts with a
    // fresh window and the same data. The new point is appended as the eighth.
    auto editor = [this]() -> QWidget* {
        firstOrderData();
        main->unloadForm(frmDatedit::kName);
        trigger("mnuEditDat");
        auto* e = form<frmDatedit>();
        if (e) e->optInputMode(0)->click(); // a new point
        return e;
    };
    auto addRow = [](QWidget* w) { as<frmDatedit>(w)->button("OKinput")->click(); };
    // The count is read at each call. After an accepted row this is the new point, and after a
    // refused one still the seventh with t = 60, so the two comparisons in runCase work with one
    // function.
    auto lastPoint = [this]() -> vel::MessPunkt& { return ws.ExpData[std::size_t(ws.AnzMesspunkte)]; };
    // The grid's rows count from 0 and the points from 1, so row AnzMesspunkte - 1 is the same
    // point that lastPoint returns. Column 2 shows t and column 3 c(A).
    auto cell = [this](int column) {
        return [this, column] {
            auto* e = form<frmDatedit>();
            return shownNumber(e->model()->index(ws.AnzMesspunkte - 1, column).data().toString());
        };
    };
    // Both coordinates are filled, x = 1 and y = 2, so that the point is complete whichever of the
    // two boxes the case replaces.
    auto xy = [this]() -> QWidget* {
        main->unloadForm(frmXYEdit::kName);
        trigger("mnuEditXY");
        auto* w = form<frmXYEdit>();
        typeInto(w->y[0], "1");
        typeInto(w->y[1], "2");
        return w;
    };
    auto addXY = [](QWidget* w) { as<frmXYEdit>(w)->OKinput->click(); };
    // Leaves one point (1, 2) in the editor and selects the product with W. The factor "2,5"
    // therefore has to give y = 5, and "0.5" has to give 1.
    auto converted = [this]() -> QWidget* {
        main->unloadForm(frmXYEdit::kName);
        trigger("mnuEditXY");
        auto* w = form<frmXYEdit>();
        typeInto(w->y[0], "1");
        typeInto(w->y[1], "2");
        w->OKinput->click();
        w->cmdManip->click();
        w->optManip[2]->click(); // y = y * W
        return w;
    };
    auto spline = [this]() -> QWidget* {
        firstOrderData();
        trigger("mnuSubTangente(1)");
        return form<frmCalcTangente>();
    };
    // Types the two other inputs and leaves out the box under test. The values must be those of
    // arrheniusOf below, or the expected rate belongs to other inputs.
    auto arrhenius = [this](int box) {
        return [this, box]() -> QWidget* {
            main->toolButton(23)->trigger();
            QApplication::processEvents();
            auto* w = form<frmArrheniusRechner>();
            const char* start[] = {"1E10", "50000", "298.15"};
            for (int i = 0; i <= 2; ++i)
                if (i != box) typeInto(w->txtInpArrh(i), start[i]);
            return w;
        };
    };
    // Computes the expected rate with the program's own formula, with only the input under test
    // exchanged.
    auto arrheniusOf = [](int box) {
        return [box](double v) {
            double in[] = {1e10, 50000, 298.15};
            in[box] = v;
            return vel::ArrheniusRate(in[0], in[1], in[2], 1).k;
        };
    };
    auto rateShown = [this] { return shownNumber(form<frmArrheniusRechner>()->txtkResult->text()); };
    // The calculator works on a drawn curve, here c(A) = e^(-0.1 t). Its case turns the
    // concentration shown back into the time: c = 0.7788008 gives 2.5.
    auto singlePoint = [this]() -> QWidget* {
        ctChart();
        cmdSingleCalc_Click(sim);
        return form<frmVGraphCalc>();
    };
    // Unloading brings back the window's own start values, on which the expected tm rests: with V*
    // = 0.004 a volume of 0.25 gives 62.5, and with V = 0.05 a V* of 0.0025 gives 20.
    auto residence = [this]() -> QWidget* {
        main->unloadForm(frmVerweilCalc::kName);
        trigger("mnuVerweilzeitVerteilung");
        return form<frmVerweilCalc>();
    };
    auto drawE = [](QWidget* w) { as<frmVerweilCalc>(w)->cmdDiaE_RK->click(); };
    auto tm = [this] { return shownNumber(form<frmVerweilCalc>()->txttm->text()); };
    auto tracer = [this]() -> QWidget* {
        trigger("mnuVerweilzeitVisual");
        return form<frmVerweilzeit>();
    };
    // The rate box shows "Err" for a refused input, which counts as a sign of refusal besides a
    // message or a beep.
    auto errShown = [this](QWidget*) { return form<frmArrheniusRechner>()->txtkResult->text() == "Err"; };
    return {
        {"data editor: t", editor, [](QWidget* w) { return as<frmDatedit>(w)->y(0); }, "2,5", 2.5, "7.5", 7.5, addRow,
         [lastPoint](QWidget*) { return lastPoint().t; }, cell(2), {}, "1E40", {}, "die Zeit t"},
        {"data editor: c(A)", editor, [](QWidget* w) { return as<frmDatedit>(w)->y(1); }, "0,25", 0.25, "0.75", 0.75,
         addRow, [lastPoint](QWidget*) { return lastPoint().c[1]; }, cell(3), {}, "1E400", {}, "die Konzentration c(A)"},
        {"data editor: lambda(inf)", editor, [](QWidget* w) { return as<frmDatedit>(w)->lambdaInfin(); }, "2,5", 2.5,
         "7.5", 7.5, addRow, [this](QWidget*) { return ws.LambdaInf; }, {}, {}, "1E40", {}, "lambda nach unendlicher Zeit"},
        {"data editor: grid cell c(A)", editor,
         [this](QWidget* w) {
             // The box exists only while the cell is being edited, so finding it means starting
             // the edit. Row 1 of the grid is ExpData[2], the point that the case reads back.
             // Enter then commits the text and ends the edit.
             auto* e = as<frmDatedit>(w);
             e->grid()->setFocus();
             e->grid()->edit(e->model()->index(1, 3));
             return qobject_cast<QLineEdit*>(e->grid()->cellEditor());
         },
         "0,25", 0.25, "0.75", 0.75, [](QWidget* w) { pressEnter(as<frmDatedit>(w)->grid()->cellEditor()); },
         [this](QWidget*) { return ws.ExpData[2].c[1]; },
         [this] { return shownNumber(form<frmDatedit>()->model()->index(1, 3).data().toString()); }, {}, "1E400", {}, "die Konzentration c(A)"},
        {"x-y editor: x", xy, [](QWidget* w) { return as<frmXYEdit>(w)->y[0]; }, "2,5", 2.5, "7.5", 7.5, addXY,
         [](QWidget* w) { return lastXY(w).x; },
         [this] { return shownNumber(form<frmXYEdit>()->Grid->model()->index(0, 2).data().toString()); }, {}, "1E40", {}, "den x-Wert"},
        {"x-y editor: y", xy, [](QWidget* w) { return as<frmXYEdit>(w)->y[1]; }, "0,25", 0.25, "0.75", 0.75, addXY,
         [](QWidget* w) { return lastXY(w).y; },
         [this] { return shownNumber(form<frmXYEdit>()->Grid->model()->index(0, 3).data().toString()); }, {}, "1E40", {}, "den y-Wert"},
        {"x-y editor: grid cell y", converted,
         [](QWidget* w) {
             // The cell is selected before the edit starts. Row 0 is the only point that
             // `converted` has entered, so lastXY reads the same one.
             auto* g = as<frmXYEdit>(w)->Grid;
             g->setFocus();
             g->selectCell(0, 3);
             g->edit(g->model()->index(0, 3));
             return qobject_cast<QLineEdit*>(g->cellEditor());
         },
         "0,25", 0.25, "0.75", 0.75, [](QWidget* w) { pressEnter(as<frmXYEdit>(w)->Grid->cellEditor()); },
         [](QWidget* w) { return lastXY(w).y; },
         [this] { return shownNumber(form<frmXYEdit>()->Grid->model()->index(0, 3).data().toString()); }, {}, "1E40", {}, "den y-Wert"},
        {"x-y editor: W", converted, [](QWidget* w) { return as<frmXYEdit>(w)->txtW; }, "2,5", 5, "0.5", 1,
         [](QWidget* w) { as<frmXYEdit>(w)->cmdExecManip->click(); },
         [](QWidget* w) { return lastXY(w).y; }, {}, {}, "1E400", {}, "den Faktor W", Kept{},
         [](double w) { return 2 * w; }},
        {"spline calculator: t", spline, [](QWidget* w) { return as<frmCalcTangente>(w)->txtX; }, "2,5", 2.5, "7.5", 7.5,
         [](QWidget* w) { as<frmCalcTangente>(w)->cmdCalc->click(); },
         [this](QWidget* w) {
             // the time read is the one whose spline value the window shows
             const double c = shownNumber(as<frmCalcTangente>(w)->txtyResult->text());
             // The calculator keeps no time, so it is inferred: the candidate whose spline value,
             // written to seven digits, equals the one shown is the time that was read. A new
             // entry in this case needs its value and its prefix in this list.
             for (double t : {2.5, 7.5, 2.0, 7.0}) // the entries and their prefixes
                 if (shownNumber(QString::fromStdString(num::systemText(float(vel::SplineRateAt(ws, t).c), '.', 7))) == c)
                     return t;
             // NaN matches no expected value, so a result that belongs to none of the candidates
             // fails the case.
             return std::nan("");
         },
         {}, {}, "1E40", {}, "die Zeit t"},
        {"Arrhenius calculator: A", arrhenius(0), [](QWidget* w) { return as<frmArrheniusRechner>(w)->txtInpArrh(0); },
         "2,5E10", 2.5e10, "7.5E10", 7.5e10, [](QWidget* w) { as<frmArrheniusRechner>(w)->cmdCalc->click(); },
         [](QWidget* w) { return shownNumber(as<frmArrheniusRechner>(w)->txtInpArrh(0)->text()); }, rateShown,
         arrheniusOf(0), "1E40", errShown, "für A ", Kept::boxOnly()},
        {"Arrhenius calculator: EA", arrhenius(1), [](QWidget* w) { return as<frmArrheniusRechner>(w)->txtInpArrh(1); },
         "45000,5", 45000.5, "55000.5", 55000.5, [](QWidget* w) { as<frmArrheniusRechner>(w)->cmdCalc->click(); },
         [](QWidget* w) { return shownNumber(as<frmArrheniusRechner>(w)->txtInpArrh(1)->text()); }, rateShown,
         arrheniusOf(1), "-1E40", errShown, "für EA ", Kept::boxOnly()},
        {"Arrhenius calculator: T", arrhenius(2), [](QWidget* w) { return as<frmArrheniusRechner>(w)->txtInpArrh(2); },
         "310,5", 310.5, "350.5", 350.5, [](QWidget* w) { as<frmArrheniusRechner>(w)->cmdCalc->click(); },
         [](QWidget* w) { return shownNumber(as<frmArrheniusRechner>(w)->txtInpArrh(2)->text()); }, rateShown,
         arrheniusOf(2), "1E400", errShown, "für T ", Kept::boxOnly()},
        {"single-point calculator: t", singlePoint, [](QWidget* w) { return as<frmVGraphCalc>(w)->txtX; }, "2,5", 2.5,
         "7.5", 7.5, [](QWidget* w) { as<frmVGraphCalc>(w)->cmdGraphCalcExec->click(); },
         // (the time whose c(A) = e^(-0.1 t) the window shows to seven digits)
         [](QWidget* w) { return std::round(-std::log(shownNumber(as<frmVGraphCalc>(w)->lblResult[0]->text())) / 0.1 * 1e4) / 1e4; }, {}, {},
         "1E40", {}, "die Zeit t"},
        {"residence time: V", residence, [](QWidget* w) { return as<frmVerweilCalc>(w)->txtVR; }, "0,25", 0.25, "1.5",
         1.5, drawE, [](QWidget* w) { return double(as<frmVerweilCalc>(w)->VGesamt); }, tm,
         [](double v) { return float(v) / 0.004f; }, "1E40", {}, "das Gesamt-Volumen V"},
        // (tm of 20 s and 10 s: the curve's peak stays inside the chart's kept range, and no warning comes)
        {"residence time: V*", residence, [](QWidget* w) { return as<frmVerweilCalc>(w)->txtVPunkt; }, "0,0025", 0.0025,
         "0.005", 0.005, drawE, [](QWidget* w) { return double(as<frmVerweilCalc>(w)->VPunkt); }, tm,
         [](double v) { return 0.05f / float(v); }, "1E40", {}, "den Durchsatz V*"},
        {"residence time: N", residence, [](QWidget* w) { return as<frmVerweilCalc>(w)->txtNKask; }, "2,7", 3, "3.7", 4,
         drawE, [this](QWidget*) { return double(ws.NVerweil); }, {}, {}, "1E40", {}, "N muss", Kept::resetTo(1)},
        // a whole count of at most two characters: a separator typed after it ends the number
        {"tracer: N", tracer, [](QWidget* w) { return as<frmVerweilzeit>(w)->txtNKask; }, "2,", 2, "3.", 3,
         [](QWidget*) {}, [this](QWidget*) { return double(ws.NTracer); }, {}, {}, "-1", {}, "N muss", Kept::resetTo(1)},
    };
}

std::vector<BoxCase> GermanVeloranBoxes::chartAndTeachingCases() {
    // The design dialog's further tabs. (A call through a member pointer here
    // trips g++'s UBSan type check on a stack address, so the page is named.)
    auto designMore = [this]() -> QWidget* {
        // Each opening draws the diagram anew, so the dialog starts from a current chart. The
        // chart owns the dialog and only a plain pointer is returned. Without a chart the null
        // stops the case at its first ASSERT.
        frmVGraph2D* ch = ctChart();
        if (!ch) return nullptr;
        frmVGraph2D_Gestaltung* dlg = ch->objGestaltung.get();
        dlg->mnuDesignMore_Click();
        return dlg;
    };
    auto rangePage = [this]() -> QWidget* {
        frmVGraph2D* ch = ctChart();
        if (!ch) return nullptr;
        ch->mnuCoord_Click();
        return ch->objGestaltung.get();
    };
    auto dlg = [](QWidget* w) { return as<frmVGraph2D_Gestaltung>(w); };
    // NaN stands for an absent chart and lets the comparison fail instead of following a null
    // pointer.
    auto axisMax = [this](plat::ChartAxis a) {
        return [this, a] { return chart() ? chart()->Chart2D1->axisMax(a) : std::nan(""); };
    };
    auto bak = [this]() -> QWidget* {
        // Opened by its name after unloading, so the boxes hold the window's start values and not
        // the entry before.
        main->unloadForm(frmBlutalkohol::kName);
        main->showForm(frmBlutalkohol::kName);
        QApplication::processEvents();
        return form<frmBlutalkohol>();
    };
    auto drawBak = [](QWidget* w) { as<frmBlutalkohol>(w)->cmdDiagramm->click(); };
    // the mass as its box shows it, of 500 mL at the given vol-%
    auto massOf = [](double volPercent) { return shownNumber(QString::fromStdString(teach::MassText(teach::AlcoholMass(500, float(volPercent))))); };
    // A glass needs both volume and alcohol content, so the other one is typed first: 5 vol-% when
    // the volume is under test, 500 mL when the content is. massOf counts on those 500 mL.
    auto glass = [this](bool volume) {
        return [this, volume](QWidget* w) -> QLineEdit* {
            auto* b = as<frmBlutalkohol>(w);
            if (volume) typeInto(b->txtAlkGehalt[2], "5");
            else typeInto(b->txtGlasVol[2], "500");
            return volume ? b->txtGlasVol[2] : b->txtAlkGehalt[2];
        };
    };
    // A refused content leaves " 0" in its box, with the leading blank, and this exact text is the
    // window's own sign.
    auto noDrink = [](QWidget* w) { return as<frmBlutalkohol>(w)->txtAlkGehalt[2]->text() == " 0"; };
    auto mass = [this] { return shownNumber(form<frmBlutalkohol>()->AlkMas[2]->text()); };
    return {
        {"design dialog: x(max)", rangePage, [dlg](QWidget* w) { return dlg(w)->coord[2].box(); }, "12,5", 12.5, "40.5",
         40.5, [dlg](QWidget* w) { dlg(w)->cmdCoord_OK->click(); }, [this](QWidget*) { return double(ws.Graf.xmax); },
         axisMax(plat::ChartAxis::X), {}, "1E39", {}, "für x(max)"},
        {"design dialog: y(max) tab", designMore,
         [dlg](QWidget* w) {
             // The page is chosen by its number rather than by a click on the tab, before the
             // y(max) box of that page is used.
             dlg(w)->tabDesignCurrent = 5;
             return dlg(w)->Tabcoord[4].box();
         },
         "1,5", 1.5, "2.5", 2.5, [dlg](QWidget* w) { dlg(w)->cmdTabCoord_OK->click(); },
         [this](QWidget*) { return double(ws.Graf.ymax); }, axisMax(plat::ChartAxis::Y), {}, "-1E39", {}, "für y(max)"},
        {"design dialog: x grid spacing", designMore,
         [dlg](QWidget* w) {
             // The option for a spacing of one's own has to be chosen first. The accept step of
             // this case is empty because the chart takes the value over while it is entered, and
             // the store is read from the chart.
             dlg(w)->optScalingButton[1]->click();
             return dlg(w)->txtXGridValue;
         },
         "12,5", 12.5, "25.5", 25.5, [](QWidget*) {},
         [this](QWidget*) { return chart()->Chart2D1->currentGridStep(plat::ChartAxis::X); }, {}, {}, "1E39", {}, "den Gitter-Abstand der X-Achse"},
        {"design dialog: x origin", designMore,
         [dlg](QWidget* w) {
             // Two choices come before the box: an origin other than the standard one, then the
             // option that takes its position from the text box.
             dlg(w)->optStandardOrigin[1]->click();
             dlg(w)->optXOrigin[3]->click();
             return dlg(w)->txtXOrigin;
         },
         "12,5", 12.5, "25.5", 25.5, [](QWidget*) {},
         [this](QWidget*) { return chart()->Chart2D1->originValue(plat::ChartAxis::X); }, {}, {}, "1E39", {}, "Y-Achse bei X ="},
        {"design dialog: left margin (cm)", designMore,
         [this, dlg](QWidget* w) {
             // Opens the picture page of the dialog, which holds the margins, before the box is
             // handed out.
             chart()->mnuBild_Click(3);
             return dlg(w)->txtLeft_in_cm;
         },
         "2,5", 2.5, "3.5", 3.5,
         [dlg](QWidget* w) {
             dlg(w)->cmdPrint->click(); // printed beside the event loop, which takes no keys meanwhile
             // The next entry is typed only once the picture has been written, since keys sent
             // before that would be lost. A wait that runs out is reported as a failure, and the
             // case goes on.
             EXPECT_TRUE(testing_support::loopUntil([&] { return !dlg(w)->pictureWriting(); }));
         },
         [dlg](QWidget* w) { return vel::CentimetreValue(dlg(w)->txtLeft_in_cm->text().toStdString()); }, {}, {},
         "1E40", {}, "Rand links", Kept::boxOnly()},
        {"blood alcohol: r (man)", bak, [](QWidget* w) { return as<frmBlutalkohol>(w)->txt_r0; }, "0,75", 0.75, "0.78",
         0.78, drawBak, [this](QWidget*) { return double(ws.BAKr); }, {}, {}, "1E40", {}, "den Verteilungsfaktor r (Mann)"},
        {"blood alcohol: beta60", bak, [](QWidget* w) { return as<frmBlutalkohol>(w)->txtb60; }, "0,12", 0.12, "0.18",
         0.18, drawBak, [this](QWidget*) { return double(ws.BAKbeta60); }, {}, {}, "1E40", {}, "beta60"},
        {"blood alcohol: glass volume (whole mL)", bak, glass(true), nullptr, 0, nullptr, 0, drawBak,
         [this](QWidget*) { return double(ws.BAKVolumen[2]); }, {}, {}, "1E40", {}, "die Menge von Glas 2"},
        {"blood alcohol: vol-%", bak, glass(false), "4,5", 4.5, "12.5", 12.5, drawBak,
         [this](QWidget*) { return double(ws.BAKVolProzent[2]); }, mass, massOf, "1E40", noDrink, "den Alkoholgehalt von Glas 2"},
    };
}

// Each of the three tables runs in a program started by SetUp, so the windows and values of one do
// not reach the next.
TEST_F(GermanVeloranBoxes, SimulationWindows) { run(simulationCases()); }
TEST_F(GermanVeloranBoxes, EvaluationWindowsAndCalculators) { run(evaluationCases()); }
TEST_F(GermanVeloranBoxes, ChartDesignAndBloodAlcohol) { run(chartAndTeachingCases()); }

// ---------------------------------------------------------------- Dosmo

class GermanDosmoBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!germanSystem()) GTEST_SKIP() << "runs as on a German system, in the child of GermanBoxesOnThisSystem";
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<MDIDosmo>(s, msgs, nullptr, dir.path().toStdString());
        // Replaces what the program does at its end by nothing, so that closing the window does
        // not end the test process.
        w->setProgrammEnde([] {});
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_NE(s.DezimalKomma, 0) << "the start finds the decimal comma";
    }
    // Builds a complete mixture of two components, with 40 as the share of the first, so the
    // calculation succeeds whichever input the case then replaces. `menu` picks the kind of
    // mixture, and `volume` is typed only where one is given.
    frmGemische* mixture(int menu, const char* volume = nullptr) {
        w->mnuKonz_Click(menu);
        frmGemische* g = w->gemische();
        g->txtKompzahl()->setText("2");
        typeInto(g->txtFormel(1), "H2O");
        typeInto(g->txtFormel(2), "C2H5OH");
        typeInto(g->txtMolmasse(1), "18.015");
        typeInto(g->txtMolmasse(2), "46.07");
        // Asks whether the box would show if the form did, so the answer depends on the kind of
        // mixture and not on whether the form itself is on screen.
        if (g->txtDichte(1)->isVisibleTo(g)) {
            typeInto(g->txtDichte(1), "998");
            typeInto(g->txtDichte(2), "789");
        }
        if (volume) typeInto(g->txtVolumen(), volume);
        // The calculation fills in the rest to 100, which is 60 here. That is why a refused share
        // still reads as 40 in the mole fraction case.
        typeInto(g->txtVorgabe(1), "40");
        return g;
    }

    // The folder, the state and the messages are declared before the window that uses them, so
    // they are destroyed after it.
    QTemporaryDir dir;
    dosmo::DosmoState s;
    testing_support::ScriptedMessages msgs;
    std::unique_ptr<MDIDosmo> w;
};

TEST_F(GermanDosmoBoxes, ConverterAndMixtures) {
    auto units = [this]() -> QWidget* { return w->units(); };
    auto calc = [](QWidget* g) { as<frmGemische>(g)->cmdCalc()->click(); };
    auto mix = [this](int menu, const char* volume = nullptr) {
        return [this, menu, volume]() -> QWidget* { return mixture(menu, volume); };
    };
    // The second component's share, which the program computes. For 40.5 typed in the first box it
    // must show 59.5.
    auto rest = [this] { return shownNumber(w->gemische()->txtVorgabe(2)->text()); };
    // The converter writes its overflow into the result box, so this text counts as the refusal
    // when no message comes.
    auto overflowShown = [this](QWidget*) { return w->units()->txtWert(2)->text().contains("Überlauf"); };
    // The stored values are scaled back to the unit typed: the converter's kilometre result is
    // multiplied by 1000, so 0.0025 reads as 2.5, and the density is kept in thousandths of the
    // number typed.
    const std::vector<BoxCase> cases = {
        {"converter: metres", units, [](QWidget* u) { return as<Frmunits>(u)->txtQuantInput(); }, "2,5", 2.5, "7.5",
         7.5, [](QWidget* u) { pressEnter(as<Frmunits>(u)->txtQuantInput()); },
         [](QWidget* u) { return shownNumber(as<Frmunits>(u)->txtWert(2)->text()) * 1000; },
         [this] { return shownNumber(w->units()->txtWert(3)->text()) / 100; }, {}, "1E400", overflowShown, "Meter", Kept::boxOnly()},
        {"mixture: mole fraction", mix(1), [](QWidget* g) { return as<frmGemische>(g)->txtVorgabe(1); }, "40,5", 40.5,
         "25.5", 25.5, calc, [](QWidget* g) { return 100 - shownNumber(as<frmGemische>(g)->txtVorgabe(2)->text()); },
         // refused, the rest to 100 % follows from the 40 the box held
         rest, [](double v) { return 100 - v; }, "1E40", {}, "die Vorgabe von Komponente 1", Kept::resetTo(40)},
        {"mixture: molar mass", mix(1), [](QWidget* g) { return as<frmGemische>(g)->txtMolmasse(1); }, "18,5", 18.5,
         "20.5", 20.5, calc, [this](QWidget*) { return double(s.KompMolmasse[1]); }, {}, {}, "1E40", {}, "die Molmasse von Komponente 1"},
        {"mixture: density", mix(5, "250"), [](QWidget* g) { return as<frmGemische>(g)->txtDichte(1); }, "998,5", 998.5,
         "789.5", 789.5, calc, [this](QWidget*) { return double(s.KompDichte[1]) * 1000; }, {}, {}, "1E43", {}, "die Dichte von Komponente 1"},
        {"mixture: sample volume", mix(5, "250"), [](QWidget* g) { return as<frmGemische>(g)->txtVolumen(); }, "250,5",
         250.5, "100.5", 100.5, calc, [this](QWidget*) { return s.ProbeVolumen; }, {}, {}, "1E400", {}, "das Probenvolumen"},
    };
    // Dosmo has no chart, so the null passed here skips the subtitle check at the end of runCase.
    for (const BoxCase& c : cases) runCase(c, msgs, [] { return nullptr; });
}

// On a system that writes a decimal point the tables run once more in a child
// as on a German system; on a German system they have run above.
TEST(GermanBoxesOnThisSystem, RunAsOnAGermanSystem) {
    if (germanSystem()) GTEST_SKIP() << "the tables run directly on this system";
    // The filter matches the three tests of GermanVeloranBoxes and the one of GermanDosmoBoxes,
    // four in all like the last argument. A test added to either class changes that number. This
    // test is not matched itself, so the child starts no further child.
    testing_support::runAsOnAGermanSystem(kChildFlag, "GermanVeloranBoxes.*:GermanDosmoBoxes.*", 4);
}

} // namespace
