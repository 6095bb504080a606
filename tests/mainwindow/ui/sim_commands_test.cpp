// The main window's commands that open the simulation, reactor and teaching
// windows: what each closes first and in which order, the chart flags it
// sets, and when it refuses. Windows that come with other parts of the
// program are stood in for by fakes registered under their names.
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/window_commands.h"
#include "reactors/ui/frm_batch.h"
#include "reactors/ui/sim_windows.h"
#include "support/temp_dir.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

/** A window of another part of the program: logs its closing. */
class FakeWindow : public QWidget, public plat::StoppableWindow {
public:
    // Keeps a reference to the log, so the vector has to outlive the window; the name is the one
    // the factory registers the window under.
    FakeWindow(const std::string& name, std::vector<std::string>& log) : name_(name), log_(log) {
        setObjectName(QString::fromStdString(name));
    }
    void stopRun() override { ++stopPresses; }
    int stopPresses = 0;

protected:
    // Appends at the moment of closing, so the shared log holds the names in closing order.
    // Accepting the event lets the close go through.
    void closeEvent(QCloseEvent* e) override {
        log_.push_back(name_);
        e->accept();
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// SetUp registers a factory for each name and openAll() shows them in this order. The order
// differs from the closing orders expected below, so a match there comes from the command and not
// from the order of opening.
const char* const kFakes[] = {"frmRKconti", "frmKaskade", "frmVerweilzeit", "frmVerweilCalc",
                              "frmMonteCarlo", "frmBlutalkohol", "frmVFitting"};

class SimCommandsTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    void SetUp() override {
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1500, 1000);
        main->show();
        InstallSimulationWindows(*main, sim);
        // `name` is captured by value because each factory runs long after this loop has ended.
        // `throwOn` is read through `this` at call time, so a test can still set it after SetUp.
        for (const char* name : kFakes)
            main->registerWindowFactory(name, [this, name]() -> QWidget* {
                // Throws before anything is created, registered or counted, so a failed window
                // leaves no trace in `registry` or `created`. An empty `throwOn` matches none of
                // the names.
                if (throwOn == name) throw std::runtime_error("no chart");
                auto* w = new FakeWindow(name, closed);
                registry.registerForm(name, w);
                ++created[name];
                return w;
            });
        main->startUp(dir.path().string(), {});
    }
    void TearDown() override {
        // Must happen here and not in the fixture's destructor: `closed` is declared after `main`
        // and would be destroyed first, leaving a window that closes during the teardown to log
        // into a dead vector.
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }
    // Triggers the menu action as a click would, then handles the events it posted, so that the
    // checks after run() see the settled windows.
    void run(const char* item) {
        main->item(item)->trigger();
        QApplication::processEvents();
    }
    // Gives a test its starting state: every fake loaded and an empty log, whatever an earlier
    // command closed or the opening itself logged.
    void openAll() {
        for (const char* name : kFakes) main->showForm(name);
        closed.clear();
    }
    // Null if the window registered under the name is not a fake.
    FakeWindow* fake(const char* name) const { return dynamic_cast<FakeWindow*>(registry.form(name)); }
    // The MDI area reports the frame around a window, not the window itself, hence the comparisons
    // with parentWidget() in the tests.
    QMdiSubWindow* active() const { return main->mdiArea()->activeSubWindow(); }

    testing_support::TempDir dir;
    SimContext sim{ctx, chartCtx, dialogs};
    std::unique_ptr<MDIVEL> main;
    std::vector<std::string> closed;
    // Factory calls per name; a second call shows that a window was loaded afresh and not merely
    // activated.
    std::map<std::string, int> created;
    std::string throwOn;
};

} // namespace

TEST_F(SimCommandsTest, EachRowClosesItsWindowsInOrderAndSetsItsFlags) {
    struct Row {
        const char* item;
        const char* target;
        std::vector<std::string> closes; // the loaded fakes, in the row's order
        int16_t rohr, rkConti, kaskade, rate;
    };
    // The lists are compared whole, so they also prove what stays open: no row closes
    // frmVerweilCalc or frmMonteCarlo, and mnuvtGraph leaves frmVerweilzeit alone. Real windows
    // such as frmBatch do not write to the log.
    const Row rows[] = {
        {"mnuBatchR", "frmBatch", {"frmBlutalkohol", "frmRKconti", "frmKaskade", "frmVFitting", "frmVerweilzeit"}, 0, 0, 0, 0},
        {"mnuRohrR", "frmRohrreaktor", {"frmBlutalkohol", "frmRKconti", "frmVFitting", "frmKaskade", "frmVerweilzeit"}, -1, 0, 0, 0},
        {"mnuKontRK", "frmRKconti", {"frmBlutalkohol", "frmKaskade", "frmVerweilzeit", "frmVFitting"}, 0, -1, 0, 0},
        {"mnuKaskade", "frmKaskade", {"frmBlutalkohol", "frmRKconti", "frmVerweilzeit", "frmVFitting"}, 0, 0, -1, 0},
        {"mnuctGraph", "frmPrepareTimeDiagram",
         {"frmBlutalkohol", "frmRKconti", "frmKaskade", "frmVerweilzeit", "frmVFitting"}, 0, 0, 0, 0},
        {"mnuvtGraph", "frmPrepareTimeDiagram", {"frmBlutalkohol", "frmRKconti", "frmKaskade", "frmVFitting"}, 0, 0, 0, -1},
    };
    for (const Row& r : rows) {
        openAll();
        // 7 is neither 0 nor -1, the two values the rows expect, so a flag the command failed to
        // write shows up as 7.
        ws.RohrAktiv = ws.RKcontiAktiv = ws.KaskadeAktiv = 7;
        ws.RateModus = 7;
        ws.AuswModus = 3;
        run(r.item);
        EXPECT_EQ(closed, r.closes) << r.item;
        EXPECT_EQ(ws.RohrAktiv, r.rohr) << r.item;
        EXPECT_EQ(ws.RKcontiAktiv, r.rkConti) << r.item;
        EXPECT_EQ(ws.KaskadeAktiv, r.kaskade) << r.item;
        EXPECT_EQ(ws.RateModus, r.rate) << r.item;
        // the reactor commands leave the evaluation mode, the diagram commands clear it
        EXPECT_EQ(ws.AuswModus, std::string(r.item).find("Graph") != std::string::npos ? 0 : 3) << r.item;
        QWidget* target = registry.form(r.target);
        ASSERT_NE(target, nullptr) << r.item;
        EXPECT_EQ(active(), target->parentWidget()) << r.item << ": the target has the focus";
        EXPECT_TRUE(registry.IsFormLoaded("frmVelModel")) << r.item;
    }
}

TEST_F(SimCommandsTest, ResidenceTimeTeachingAndModelRows) {
    openAll();
    run("mnuVerweilzeitVerteilung");
    EXPECT_EQ(closed, (std::vector<std::string>{"frmBlutalkohol", "frmRKconti", "frmKaskade", "frmVFitting"}));
    EXPECT_TRUE(registry.IsFormLoaded("frmVerweilCalc"));

    // the tracer window always comes fresh and stopped
    FakeWindow* before = fake("frmVerweilzeit");
    // frmVerweilzeit is still loaded here, since the command before did not close it; the next one
    // therefore has a window to replace.
    closed.clear();
    run("mnuVerweilzeitVisual");
    EXPECT_EQ(closed, std::vector<std::string>{"frmVerweilzeit"});
    ASSERT_NE(fake("frmVerweilzeit"), nullptr);
    // One creation by openAll(), the second by the command. Each fake starts counting its stop
    // presses at 0, so the 1 below belongs to the new window.
    EXPECT_EQ(created["frmVerweilzeit"], 2);
    EXPECT_EQ(fake("frmVerweilzeit")->stopPresses, 1);
    (void)before;

    for (int i = 0; i <= 1; ++i) {
        closed.clear();
        // Index 0 gives MCModus 1, index 1 gives 2. The first pass closes the window from
        // openAll(), the second the one loaded by the first pass.
        run(("mnuSubMonteCarlo(" + std::to_string(i) + ")").c_str());
        EXPECT_EQ(ws.MCModus, i + 1);
        EXPECT_EQ(closed, std::vector<std::string>{"frmMonteCarlo"}) << "always reloaded";
    }

    // the blood-alcohol exercise hides the model window and comes fresh
    openAll();
    run("Blutalkohol");
    EXPECT_EQ(closed, (std::vector<std::string>{"frmBlutalkohol", "frmRKconti", "frmKaskade", "frmVFitting", "frmVerweilzeit"}));
    EXPECT_TRUE(registry.IsFormLoaded("frmBlutalkohol"));
    ASSERT_NE(main->modelWindow(), nullptr);
    // The model window stays loaded; only its MDI frame is hidden, which is why mnuModel can show
    // it again below.
    EXPECT_FALSE(main->modelWindow()->parentWidget()->isVisible());
    // "kinetisches Modell" closes it and shows the model window again
    closed.clear();
    run("mnuModel");
    EXPECT_EQ(closed, std::vector<std::string>{"frmBlutalkohol"});
    EXPECT_TRUE(main->modelWindow()->parentWidget()->isVisible());
}

TEST_F(SimCommandsTest, OpenReactorWindowIsActivatedNotLoadedAfresh) {
    run("mnuBatchR");
    // A QPointer turns null when its widget is destroyed, so a reload is noticed even if the new
    // window were to get the old address.
    QPointer<QWidget> batch = registry.form("frmBatch");
    ASSERT_FALSE(batch.isNull());
    run("mnuctGraph");
    EXPECT_TRUE(batch.isNull()) << "another simulation window closes it";
    run("mnuBatchR");
    batch = registry.form("frmBatch");
    run("mnuBatchR");
    EXPECT_FALSE(batch.isNull());
    EXPECT_EQ(registry.form("frmBatch"), batch.data());
    EXPECT_EQ(active(), batch->parentWidget());
}

TEST_F(SimCommandsTest, ContinuousReactorsRefuseTheEnzymeModel) {
    main->modelWindow()->optTyp(10)->click();
    ASSERT_EQ(ws.ModelNr, 10);
    // With every fake loaded, an empty log after the command means that it refused before closing
    // anything.
    openAll();
    for (const char* item : {"mnuKontRK", "mnuKaskade"}) {
        msgs.shown.clear();
        run(item);
        ASSERT_EQ(msgs.shown.size(), 1u) << item;
        EXPECT_EQ(msgs.last().text, "Sorry, hieran wird noch gearbeitet");
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().style, plat::Critical);
        EXPECT_TRUE(closed.empty()) << item << ": no window is closed";
    }
    msgs.shown.clear();
    run("mnuBatchR");
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_TRUE(registry.IsFormLoaded("frmBatch"));
}

TEST_F(SimCommandsTest, ReactorMenuHintsWhenNoModelIsChosen) {
    ws.ModelNr = 0;
    // Emits the signal directly, so the hint is tested without opening a popup menu.
    emit main->menu("mnuReaktor")->aboutToShow();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "vorher ein kinetisches Modell wählen!");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    ws.ModelNr = 2;
    emit main->menu("mnuReaktor")->aboutToShow();
    // The messages are not cleared in between: a count still at 1 means the second emission, with
    // a model chosen, added none.
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST_F(SimCommandsTest, ConcentrationCommandKeepsTheChartRateCommandClosesIt) {
    for (const char* item : {"mnuctGraph", "mnuvtGraph"}) {
        auto* chart = new QWidget;
        chart->setWindowTitle("Diagramm-Grafik");
        main->mdiArea()->addSubWindow(chart)->show();
        registry.registerForm("frmVGraph2D", chart);
        run(item);
        const bool keeps = std::string(item) == "mnuctGraph";
        EXPECT_EQ(registry.IsFormLoaded("frmVGraph2D"), keeps) << item;
        // The kept chart has to go before the next pass registers another one under the same name.
        if (keeps) main->unloadForm("frmVGraph2D");
    }
}

TEST_F(SimCommandsTest, MonteCarloWindowThatCannotBeShownIsReported) {
    throwOn = "frmMonteCarlo";
    run("mnuSubMonteCarlo(1)");
    // The mode is set even though the window fails to load: index 1 gives 2.
    EXPECT_EQ(ws.MCModus, 2);
    // Exactly one message also shows that the factory's exception was caught and did not escape
    // from the menu action.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text.substr(0, 30), "Falls prinzipiell keine Diagra");
}
