// Every number box of both programs as on a German system: a decimal value
// typed with a comma, one typed with a point and one pasted with a comma
// (a paste keeps it) go through the window's own accept path to its store and
// to the next window as meant; a value the box cannot hold is refused with a
// message or a beep and never shown as "inf".
//
// The system's separator is read once per process, so on a system that writes
// a decimal point the table runs in a child of this executable on de_DE.
#include "chart/ui/frm_vgraph2d.h"
#include "evaluation/ui/data_editor_windows.h"
#include "evaluation/ui/evaluation_windows.h"
#include "evaluation/ui/frm_vfitting.h"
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
#include "reactors/ui/sim_windows.h"
#include "shared/numtext.h"
#include "support/ui/real_app.h"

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
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildFlag = "VELORAN_GERMAN_BOXES_CHILD";

bool germanSystem() { return QLocale::system().decimalPoint() == QStringLiteral(","); }

void key(QWidget* to, int k, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(to, &press);
}

/** Replaces the box's text by typing it key by key. */
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    key(box, Qt::Key_Backspace, Qt::NoModifier, "\b");
    for (QChar c : text) key(box, 0, Qt::NoModifier, QString(c));
}

/** Replaces the box's text by a paste (Ctrl+V) of `text`. */
void pasteInto(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    key(box, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
}

/** The number a window shows, read as a reader of either separator would. */
double shownNumber(const QString& text) { return num::val(text.toStdString()); }

/** A text shows a value a box cannot hold. */
bool showsNonFinite(const QString& text) {
    static const QRegularExpression re("(^|[^A-Za-z])(inf|nan)($|[^A-Za-z])", QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

class GermanBoxes : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        if (!germanSystem()) GTEST_SKIP() << "runs as on a German system, in the child of GermanBoxesOnThisSystem";
        ASSERT_TRUE(dir.isValid());
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1600, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        InstallEvaluationCommands(*main, chartCtx);
        InstallEvaluationWindows(*main, sim);
        InstallFittingCommands(*main, chartCtx);
        main->registerWindowFactory("frmDatedit", [this]() -> QWidget* {
            auto* w = new QWidget;
            registry.registerForm("frmDatedit", w);
            return w;
        });
        main->startUp(dir.path().toStdString(), {});
        ASSERT_NE(ws.DezimalKomma, 0) << "the start-up finds the decimal comma";
    }
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // ---- opening windows as the menus do
    template <class W>
    W* form() const {
        return registry.formAs<W>(W::kName);
    }
    void trigger(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    /** Chooses the model with feeds every model can start from. */
    void chooseModel(int model) {
        ws.c0 = {0, 1, 1, 0, 0, 0};
        ws.kConst = {0, 0.1, 0.05, 0.02};
        main->modelWindow()->optTyp(vel::OptionIndexOf(model))->click();
        QApplication::processEvents();
    }
    /** First-order measured data, k = 0.1 per time unit. */
    void firstOrderData() {
        const double t[] = {0, 5, 10, 20, 30, 40, 60};
        vel::redim(ws.ExpData, 7);
        ws.AnzMesspunkte = 7;
        for (int i = 0; i < 7; ++i) {
            ws.ExpData[std::size_t(i + 1)].t = t[i];
            ws.ExpData[std::size_t(i + 1)].c[1] = std::exp(-0.1 * t[i]);
        }
        services.AnalyseExpData();
        services.SetC0FromExpData();
    }
    frmVGraph2D* chart() const { return form<frmVGraph2D>(); }
    /** A click on the chart and back: the window is activated again. */
    void activateAgain(QWidget* w) {
        QMdiArea* area = main->mdiArea();
        if (chart()) area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chart()->parentWidget()));
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
};

/** One number box: how its window opens, how the box is found, two values
 *  it takes, how the window accepts them, where the value is stored and what
 *  the next window shows of it; `beyond` is a value the box cannot hold. */
struct BoxCase {
    const char* name;
    std::function<QWidget*()> open;
    std::function<QLineEdit*(QWidget*)> box;
    const char* comma;
    double commaValue;
    const char* point;
    double pointValue;
    std::function<void(QWidget*)> accept;
    std::function<double(QWidget*)> stored;
    std::function<double()> next; // may be empty
    const char* beyond;           // may be null
};

/** Every text the window shows in its boxes and labels. */
QStringList shownTexts(QWidget* w) {
    QStringList t;
    for (auto* e : w->findChildren<QLineEdit*>())
        if (e->isVisible()) t << e->text();
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisible()) t << l->text();
    return t;
}

class GermanBoxesTable : public GermanBoxes {
protected:
    template <class W>
    static W* as(QWidget* w) {
        return static_cast<W*>(w);
    }
    /** Types a start value into each of a simulation window's boxes that takes one. */
    static void fill(SimWindowBase* w, std::initializer_list<std::pair<int, const char*>> values) {
        for (const auto& [i, text] : values)
            if (QLineEdit* e = w->inp(i); e && !e->isReadOnly() && !e->isHidden()) typeInto(e, text);
    }
    static std::function<QLineEdit*(QWidget*)> inp(int i) {
        return [i](QWidget* w) { return static_cast<SimWindowBase*>(w)->inp(i); };
    }
    void runCase(const BoxCase& c);
    std::vector<BoxCase> simulationCases();
};

void GermanBoxesTable::runCase(const BoxCase& c) {
    SCOPED_TRACE(c.name);
    const struct {
        const char* how;
        const char* text;
        double value;
        bool paste;
    } entries[] = {{"typed with a comma", c.comma, c.commaValue, false},
                   {"typed with a point", c.point, c.pointValue, false},
                   {"pasted with a comma", c.comma, c.commaValue, true}};
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.how) + ": " + e.text);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        QLineEdit* box = c.box(w);
        ASSERT_NE(box, nullptr);
        msgs.shown.clear();
        (e.paste ? pasteInto : typeInto)(box, QString::fromLatin1(e.text));
        c.accept(w);
        EXPECT_TRUE(msgs.shown.empty()) << (msgs.shown.empty() ? "" : msgs.last().title + ": " + msgs.last().text);
        EXPECT_FLOAT_EQ(float(c.stored(w)), float(e.value));
        if (c.next) {
            EXPECT_FLOAT_EQ(float(c.next()), float(e.value)) << "in the next window";
        }
    }
    if (!c.beyond) return;
    SCOPED_TRACE(std::string("beyond the box: ") + c.beyond);
    QWidget* w = c.open();
    ASSERT_NE(w, nullptr);
    msgs.shown.clear();
    const int beeps = msgs.beeps;
    typeInto(c.box(w), QString::fromLatin1(c.beyond));
    c.accept(w);
    EXPECT_TRUE(!msgs.shown.empty() || msgs.beeps > beeps) << "refused";
    for (const QString& t : shownTexts(w)) EXPECT_FALSE(showsNonFinite(t)) << t.toStdString();
    if (chart()) {
        EXPECT_FALSE(showsNonFinite(chart()->Chart2D1->subtitle().text)) << chart()->Chart2D1->subtitle().text.toStdString();
    }
}

std::vector<BoxCase> GermanBoxesTable::simulationCases() {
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
    auto combo = [](int i) {
        return [i](QWidget* w) { return as<frmPrepareTimeDiagram>(w)->kCombo(i)->lineEdit(); };
    };
    auto drawCt = [](QWidget* w) { as<frmPrepareTimeDiagram>(w)->cmdDrawctDiagram->click(); };
    auto orderWindow = [this]() -> QWidget* {
        trigger("mnuctGraph");
        chooseModel(20);
        return main->modelWindow();
    };
    auto fitting = [this]() -> QWidget* {
        firstOrderData();
        ws.ModelNr = 2;
        trigger("mnuctFitting");
        auto* w = form<frmVFitting>();
        if (w) w->optManuAuto(0)->click();
        return w;
    };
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
    auto startCascade = [](QWidget* w) {
        auto* k = as<frmKaskade>(w);
        k->cmdStart->click();
        for (int i = 0; i < 50 && k->sequenceRunning(); ++i) k->sequenceStep();
    };
    auto c0A = [this](QWidget*) { return ws.c0[1]; };
    auto k1 = [this](QWidget*) { return ws.kConst[1]; };
    auto time = [this](QWidget*) { return ws.tReaktor; };
    return {
        {"model window: order n", orderWindow, [this](QWidget*) { return main->modelWindow()->txtOrdnung(); }, "2,5", 2.5,
         "0.5", 0.5, [this](QWidget*) { form<frmPrepareTimeDiagram>()->cmdDrawctDiagram->click(); },
         [this](QWidget*) { return double(ws.nOrdnung); },
         [this] {
             const QString caption = form<frmPrepareTimeDiagram>()->Label7->text();
             return shownNumber(caption.mid(caption.lastIndexOf("n = ") + 4));
         },
         "1E39"},
        {"c-t window: c0(A)", ct(2), inp(0), "0,25", 0.25, "1.5", 1.5, drawCt, c0A, {}, "1E40"},
        {"c-t window: t(max)", ct(2), combo(0), "12,5", 12.5, "40.5", 40.5, drawCt, [this](QWidget*) { return ws.tMax; },
         [this] { return chart() ? chart()->Chart2D1->axisMax(plat::ChartAxis::X) : std::nan(""); }, "1E40"},
        {"c-t window: k1", ct(2), combo(1), "0,25", 0.25, "1.5", 1.5, drawCt, k1, {}, "1E40"},
        {"c-t window: k2", ct(6), combo(2), "0,05", 0.05, "0.75", 0.75, drawCt, [this](QWidget*) { return ws.kConst[2]; },
         {}, "-1E40"},
        {"c-t window: c(S)max", ct(10),
         [](QWidget* w) {
             auto* ct = as<frmPrepareTimeDiagram>(w);
             if (ct->chkNormiert->isChecked()) ct->chkNormiert->click();
             return ct->txtS0max;
         },
         "0,25", 0.25,
         "0.5", 0.5, [](QWidget* w) { as<frmPrepareTimeDiagram>(w)->cmdMMdiagram->click(); },
         [this](QWidget*) { return double(ws.cSMax); }, {}, nullptr},
        {"r-t window: c0(A)", rt, inp(0), "0,75", 0.75, "2.5", 2.5, drawCt, c0A, {}, "1E40"},
        {"r-t window: k1", rt, combo(1), "0,02", 0.02, "0.5", 0.5, drawCt, k1, {}, "1E40"},
        {"fitting: k1", fitting, inp(10), "0,02", 0.02, "0.25", 0.25,
         [this](QWidget* w) {
             as<frmVFitting>(w)->cmdDrawNewCurve->click();
             activateAgain(w);
         },
         k1,
         [this] {
             trigger("mnuctGraph");
             auto* ct = form<frmPrepareTimeDiagram>();
             return ct ? shownNumber(ct->kCombo(1)->currentText()) : std::nan("");
         },
         "1E40"},
        {"batch: c0(A)", batch(0), inp(0), "0,5", 0.5, "2.5", 2.5, calcBatch, c0A, {}, "1E40"},
        {"batch: k1", batch(0), inp(10), "0,05", 0.05, "0.5", 0.5, calcBatch, k1, {}, "1E40"},
        {"batch: t", batch(0), inp(14), "2,5", 2.5, "7.5", 7.5, calcBatch, time, {}, "1E40"},
        {"batch: U(A)", batch(1), inp(13), "0,25", 0.25, "0.75", 0.75, calcBatch, [this](QWidget*) { return ws.UA; },
         {}, "1E40"},
        {"tube: c0(A)", tube(0), inp(0), "0,5", 0.5, "2.5", 2.5, calcTube, c0A, {}, "1E40"},
        {"tube: k1", tube(0), inp(10), "0,05", 0.05, "0.5", 0.5, calcTube, k1, {}, "1E40"},
        {"tube: t", tube(0), inp(14), "2,5", 2.5, "7.5", 7.5, calcTube, time, {}, "1E40"},
        {"tube: l", tube(1), inp(15), "2,5", 2.5, "7.5", 7.5, calcTube, [this](QWidget*) { return ws.lRohr; }, {},
         "1E40"},
        {"tube: v", tube(0), inp(16), "0,5", 0.5, "1.5", 1.5, calcTube, [this](QWidget*) { return ws.vRohr; }, {},
         "1E40"},
        {"tube: U(A)", tube(2), inp(13), "0,25", 0.25, "0.75", 0.75, calcTube, [this](QWidget*) { return ws.UA; }, {},
         "1E40"},
        {"stirred tank: c0(A)", tank(3), inp(0), "0,5", 0.5, "2.5", 2.5, calcTank, c0A, {}, "1E40"},
        {"stirred tank: k1", tank(3), inp(10), "0,05", 0.05, "0.5", 0.5, calcTank, k1, {}, "1E40"},
        {"stirred tank: U(A)", tank(0), inp(13), "0,25", 0.25, "0.75", 0.75, calcTank,
         [this](QWidget*) { return ws.UA; }, {}, "1E40"},
        {"stirred tank: V", tank(3), inp(14), "0,25", 0.25, "1.5", 1.5, calcTank,
         [](QWidget* w) { return as<frmRKconti>(w)->VReaktor; }, {}, "1E40"},
        {"stirred tank: V*", tank(4), inp(15), "0,25", 0.25, "1.5", 1.5, calcTank,
         [this](QWidget*) { return ws.VStrom; }, {}, "1E40"},
        {"stirred tank: tau", tank(3), inp(16), "2,5", 2.5, "7.5", 7.5, calcTank, time, {}, "1E40"},
        {"cascade: c0(A)", cascade(3), inp(0), "0,5", 0.5, "2.5", 2.5, startCascade, c0A, {}, "1E40"},
        {"cascade: k1", cascade(3), inp(10), "0,05", 0.05, "0.5", 0.5, startCascade, k1, {}, "1E40"},
        {"cascade: V", cascade(3), inp(14), "0,25", 0.25, "1.5", 1.5, startCascade,
         [](QWidget* w) { return shownNumber(as<frmKaskade>(w)->inp(14)->text()); }, {}, "1E40"},
        {"cascade: V*", cascade(4), inp(15), "0,25", 0.25, "1.5", 1.5, startCascade,
         [this](QWidget*) { return ws.VStrom; }, {}, "1E40"},
        {"cascade: tau", cascade(3), inp(16), "2,5", 2.5, "7.5", 7.5, startCascade, time, {}, "1E40"},
    };
}

TEST_F(GermanBoxesTable, SimulationWindows) {
    for (const BoxCase& c : simulationCases()) runCase(c);
}

// On a system that writes a decimal point the table runs once more in a child
// as on a German system; on a German system it has run above.
TEST(GermanBoxesOnThisSystem, RunAsOnAGermanSystem) {
    if (germanSystem()) GTEST_SKIP() << "the table runs directly on this system";
    if (qEnvironmentVariableIsSet(kChildFlag)) FAIL() << "the child did not get the German locale";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANG", "de_DE.UTF-8");
    env.insert(kChildFlag, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GermanBoxesTable.*"});
    ASSERT_TRUE(child.waitForFinished(600000)) << "the child did not finish";
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains("[  SKIPPED ]")) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ]")) << out.toStdString();
}

} // namespace
