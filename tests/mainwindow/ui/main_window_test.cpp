// The main window and the model window, driven as a user would: menus,
// toolbar buttons, options and boxes; message boxes answered by script.
#include "engine/time_unit.h"
#include "mainwindow/ui/core_services.h"
#include "mainwindow/ui/frm_matrix.h"
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/control_store.h"
#include "platform/ui/mdi_menus.h"
#include "platform/ui/qt_help.h"
#include "platform/window_commands.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/ui/system_decimal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::sysDecQ;

/** Shared routines as the tests need them: scripted results, every call recorded. */
struct FakeServices : vel::SharedServices {
    explicit FakeServices(vel::Workspace& w, plat::Messages& m) : ws(w), msgs(m) {}
    // References to the fixture's objects, so whatever a fake routine writes here is seen at once
    // by the windows and by the test.
    vel::Workspace& ws;
    plat::Messages& msgs;
    std::vector<std::string> calls;
    std::string readPath, projectData;
    // Switches for the failure paths. A test sets them before the step that reads the file, for a
    // project given on the command line that means before start().
    bool projectOk = true, dataOk = true;
    int dataPoints = 4;
    std::string writtenPath, saveAsPath;

    // Success is reported as -1 and failure as 0. On failure dataFile is left untouched and the
    // message comes from here, so the caller has nothing more to report.
    void ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) override {
        calls.push_back("ReadProjectFile");
        readPath = path;
        if (!projectOk) {
            msgs.msgBox("Datei nicht gefunden", plat::Critical, " Ausführung nicht möglich ");
            ok = 0;
            return;
        }
        // Differs from model 2, which a fresh start selects, so a test can tell that the model
        // window really took the number from the project.
        ws.ModelNr = 4;
        dataFile = projectData;
        ok = -1;
    }
    bool WriteProjectFile(const std::string& path) override {
        calls.push_back("WriteProjectFile");
        writtenPath = path;
        return true;
    }
    // Goes through ReadProjectFile, so one dialog leaves two entries in calls and projectOk =
    // false makes this route fail as well.
    void LoadProjectDialog(std::string& path, std::string& dataFile, int16_t& ok, int16_t& cancelled) override {
        calls.push_back("LoadProjectDialog");
        path = "/p/neu.VC3";
        ReadProjectFile(path, dataFile, ok);
        cancelled = 0;
    }
    // An empty saveAsPath plays the user's Cancel: the result is false and chosen comes back
    // empty.
    bool SaveProjectDialog(std::string& chosen) override {
        calls.push_back("SaveProjectDialog");
        chosen = saveAsPath;
        return !chosen.empty();
    }
    void LoadExpFile(const std::string&, bool, int16_t& loaded) override {
        calls.push_back("LoadExpFile");
        // The points are dropped before the file is tried, so a failed load leaves none behind. In
        // that case loaded keeps the value the caller gave it.
        ws.AnzMesspunkte = 0;
        if (!dataOk) {
            msgs.msgBox("Lesefehler", plat::Critical, "Meldung von LoadExpFile");
            return;
        }
        ws.AnzMesspunkte = static_cast<int16_t>(dataPoints);
        ws.ExpGeaendert = 0;
        loaded = -1;
    }
    // Answers from fixed values without looking at dataOk and without an entry in calls. The
    // project status text is checked against this comment and unit.
    void ViewExpFile(const std::string&, std::string& comment, std::string& unit, int& count, int16_t& ok) override {
        comment = "Esterverseifung";
        unit = "min";
        count = dataPoints;
        ok = -1;
    }
    // Only the Cancel answer sets cancel to -1. Yes and No both return 0 and let the caller go on;
    // nothing is saved here on Yes.
    void AskSaveChangedData(int16_t& cancel) override {
        calls.push_back("AskSaveChangedData");
        cancel = 0;
        const int a = msgs.msgBox("Die experimentellen Daten wurden geändert.\r\nJetzt speichern?",
                                  plat::Exclamation | plat::YesNoCancel, "WARNUNG");
        if (a == plat::AnsCancel) cancel = -1;
    }
    void AnalyseExpData() override { calls.push_back("AnalyseExpData"); }
    void SetC0FromExpData() override { calls.push_back("SetC0FromExpData"); }
    void SetStoichMatrix(float n) override {
        // enough of the matrix for the viewer: A => P of the simple models
        ws.StoichMatrix = {};
        // The order n enters only for ModelNr 20: with n = 2.5 row 1 holds -2.5, while each other
        // model gets -1 whatever n is.
        ws.StoichMatrix[1][1] = ws.ModelNr == 20 ? -n : -1;
        ws.StoichMatrix[4][1] = 1;
    }
    void SetDefaultRateConstants() override { calls.push_back("SetDefaultRateConstants"); }
    void UpdateTimeUnitLabels() override {}
    // Sets the unit name alone. The old index is ignored, so no stored times are converted while
    // this fake is in use.
    void ChangeTimeUnit(int index, int) override { ws.ZeitEinheit = vel::kZeitEinheiten[static_cast<std::size_t>(index)]; }
};

/** The program's own routines, with scripted file dialogs. */
struct RealRoutines {
    RealRoutines(vel::Workspace& ws, plat::Messages& msgs, plat::WindowRegistry& registry)
        : forms(registry), services(ws, msgs, forms, dialogs, openDialog, comments) {}
    plat::RegistryForms forms;
    testing_support::ScriptedFileDialogs dialogs;
    testing_support::ScriptedFileOpen openDialog;
    vel::QtActiveComment comments;
    // Declared last because members are built in declaration order: the forms, dialogs and
    // comments exist before the services receive them, and they outlive the services on
    // destruction.
    vel::CoreSharedServices services;
};

// Records the topic numbers instead of opening pages, so a test can compare the whole sequence of
// requests.
struct RecordingHelp : plat::Help {
    std::vector<int> topics;
    int closed = 0;
    void showTopic(int id) override { topics.push_back(id); }
    void closeAll() override { ++closed; }
};

class MainWindowTest : public ::testing::Test {
protected:
    // Relies on the member order below: ws and msgs stand before services, and cursor before
    // hourglass, so each is constructed before it is handed on.
    MainWindowTest() : services(ws, msgs), hourglass(cursor) {}
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Moves the working directory out of dir before the fixture is destroyed, since some systems
    // refuse to remove a directory that is still the current one.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    // Builds and shows the window at a fixed size, then runs startUp with the temporary folder as
    // program folder. Whatever startUp should find in ws or services must be set before this call.
    void start(std::vector<std::string> args = {}) {
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 900);
        main->show();
        main->startUp(folder(), args);
    }
    std::string folder() const { return dir.path().toStdString(); }
    frmVelModel* model() const { return main->modelWindow(); }
    // Searches every message so far, not just the latest, so it also finds one that was followed
    // by others.
    bool shown(const std::string& title) const {
        for (const auto& b : msgs.shown)
            if (b.title == title) return true;
        return false;
    }

    // Keeps the hourglass from touching the real mouse pointer while tests run.
    struct NoCursor : plat::CursorControl {
        int current() const override { return 0; }
        void set(int) override {}
    };

    QTemporaryDir dir;
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    FakeServices services;
    NoCursor cursor;
    vel::Hourglass hourglass;
    plat::WindowRegistry registry;
    RecordingHelp help;
    plat::QtProgramStarter starter;
    // Bundles the objects above for the window. Any test that needs other services builds its own
    // AppContext from the same parts.
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};
    // The last member and so the first destroyed: the window goes while the context and the
    // objects it borrows still exist.
    std::unique_ptr<MDIVEL> main;
};

// Sends one key press per character with key code 0, so the receiver can go by the text alone.
// sendEvent delivers at once, which lets the caller check the result without running the event
// loop.
void typeInto(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST_F(MainWindowTest, FreshStartShowsModelTwoInSecondsAndNoStatus) {
    start();
    ASSERT_NE(model(), nullptr);
    QRadioButton* opt2 = model()->optTyp(2);
    EXPECT_EQ(opt2->text(), "1. Ordnung A => P");
    EXPECT_TRUE(opt2->isChecked());
    EXPECT_TRUE(opt2->font().bold());
    EXPECT_FALSE(model()->optTyp(3)->font().bold());
    EXPECT_TRUE(model()->optZeit(0)->isChecked());
    EXPECT_TRUE(model()->optZeit(0)->font().bold());
    EXPECT_EQ(ws.ZeitEinheit, "s");
    EXPECT_FALSE(shown("Projektstatus"));
    // Button 8 depends on a loaded project, button 16 and mnuEditDat on loaded data. A fresh start
    // has neither, so all three are off.
    EXPECT_FALSE(main->toolButton(8)->isEnabled());
    EXPECT_FALSE(main->toolButton(16)->isEnabled());
    EXPECT_FALSE(main->item("mnuEditDat")->isEnabled());
    EXPECT_TRUE(main->item("mnuctAusw(1)")->isEnabled());
    EXPECT_FALSE(model()->txtOrdnung()->isEnabled());
    EXPECT_TRUE(registry.IsFormLoaded("frmPhantomV"));
    EXPECT_EQ(ws.ProtFileName.size(), 12u);
    EXPECT_EQ(ws.LastSessionFile, folder() + "/VelLastSession.VC3");
    // The default rate constants have to come before any other shared routine that start-up calls.
    EXPECT_EQ(services.calls.front(), "SetDefaultRateConstants");
    EXPECT_EQ(main->cmdErstnutzer()->text(), "Was tun?  Erste Schritte");
    // the menus stand in the window; no desktop's global menu bar is looked for
    EXPECT_FALSE(main->mainMenuBar()->isNativeMenuBar());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
    // VELORAN's own icon, on the main window and on its children's frames
    const QIcon icon = main->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
    auto* sub = qobject_cast<QMdiSubWindow*>(model()->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Copies of one QIcon share their cache key, so equal keys show that the child frame carries
    // the main window's icon without comparing pixels.
    EXPECT_EQ(sub->windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(MainWindowTest, CommandLineProjectWithBlanksLoadsAndShowsStatus) {
    services.projectData = "daten.VE3";
    // The path contains a blank and therefore arrives in quotation marks. The marks must be gone
    // both in the path that is read and in ProjFile.
    start({"\"" + folder() + "/mein projekt.VC3\""});
    EXPECT_EQ(services.readPath, folder() + "/mein projekt.VC3");
    EXPECT_EQ(ws.ProjFile, folder() + "/mein projekt.VC3");
    ASSERT_TRUE(shown("Projektstatus"));
    const std::string& t = msgs.last().text;
    EXPECT_EQ(msgs.last().style, plat::Information);
    // The match stops at the opening of the file date, so the test does not depend on what follows
    // it.
    EXPECT_NE(t.find("    Datenfile daten.VE3  (Filedatum "), std::string::npos) << t;
    EXPECT_NE(t.find("    Zeiteinheit der Daten: min\r\n    Filekommentar: Esterverseifung"), std::string::npos) << t;
    EXPECT_EQ(ws.DatFile, folder() + "/daten.VE3") << "a bare name is looked up in the program folder";
    EXPECT_TRUE(main->toolButton(8)->isEnabled());
    EXPECT_TRUE(main->toolButton(16)->isEnabled());
    EXPECT_TRUE(main->item("mnuEditDat")->isEnabled());
    EXPECT_TRUE(model()->optTyp(4)->isChecked()) << "the model window took up the project's model";
}

TEST_F(MainWindowTest, UnreadableProjectReportsAndStartGoesOn) {
    services.projectOk = false;
    start({"/nicht/da.VC3"});
    // Exactly one message: the one from ReadProjectFile. The window must not add a second report
    // or a status box.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_FALSE(shown("Projektstatus"));
    EXPECT_FALSE(main->toolButton(8)->isEnabled());
    // The path stays in ProjFile although the read failed.
    EXPECT_EQ(ws.ProjFile, "/nicht/da.VC3");
    EXPECT_NE(model(), nullptr);
}

TEST_F(MainWindowTest, ExitAsksWritesSessionAndDeletesEmptyProtocol) {
    start();
    // The temporary stream is closed at the end of the statement and leaves a file of zero bytes,
    // the empty protocol that the exit is expected to delete.
    std::ofstream(dir.filePath(QString::fromStdString(ws.ProtFileName)).toStdString());
    // The question needs both the changed flag and at least one point; with the flag set and no
    // points the exit asks nothing, as the next test shows.
    ws.ExpGeaendert = -1;
    ws.AnzMesspunkte = 3;

    msgs.answers = {plat::AnsCancel};
    EXPECT_FALSE(main->mnuExit_Click()) << "Cancel keeps the program and its data";
    EXPECT_EQ(msgs.last().text, "Die experimentellen Daten wurden geändert.\r\nJetzt speichern?");
    EXPECT_EQ(msgs.last().title, "WARNUNG");
    EXPECT_TRUE(services.writtenPath.empty());
    EXPECT_FALSE(main->ended());

    // No discards the changes to the data but does not stop the exit: the session file is still
    // written, the protocol removed and help closed.
    msgs.answers = {plat::AnsNo};
    EXPECT_TRUE(main->mnuExit_Click());
    EXPECT_EQ(services.writtenPath, ws.LastSessionFile);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromStdString(ws.ProtFileName))));
    EXPECT_EQ(help.closed, 1);
    EXPECT_TRUE(main->ended());
}

TEST_F(MainWindowTest, ExitWithoutPointsAsksNothing) {
    start();
    ws.ExpGeaendert = -1;
    ws.AnzMesspunkte = 0;
    // Uses the window's own close instead of the menu handler, so the session must be written on
    // this way out too.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(services.writtenPath, ws.LastSessionFile);
}

TEST_F(MainWindowTest, ModelChoiceSetsMenusAndOrderBox) {
    start();
    model()->optTyp(4)->click();
    EXPECT_EQ(ws.ModelNr, 4);
    // Of the three entries in each menu only number 3 may be enabled for model 4. At the start
    // with model 2 it was mnuctAusw(1), so the earlier choice has to be switched off as well.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(main->item(QString("mnuctAusw(%1)").arg(i))->isEnabled(), i == 3);
        EXPECT_EQ(main->item(QString("mnuLambdaAusw(%1)").arg(i))->isEnabled(), i == 3);
    }
    EXPECT_FALSE(main->item("mnuNonIsothermFitting(1)")->isEnabled());
    EXPECT_FALSE(main->item("mnuNonIsothermFitting(2)")->isEnabled());
    EXPECT_TRUE(model()->optTyp(4)->font().bold());
    EXPECT_FALSE(model()->optTyp(2)->font().bold());

    model()->optTyp(14)->click();
    // Label3 turns bold with option 14 and must return to normal with option 10, so the marking of
    // the previous choice is undone outside the option buttons too.
    EXPECT_TRUE(model()->schemeLabel("Label3")->font().bold());
    model()->optTyp(10)->click();
    EXPECT_FALSE(model()->schemeLabel("Label3")->font().bold());
    EXPECT_TRUE(model()->optMichMent(0)->isEnabled());
    EXPECT_TRUE(main->item("mnuMichMent")->isEnabled());
    model()->optTyp(0)->click();
    EXPECT_TRUE(model()->txtOrdnung()->isEnabled());
    EXPECT_FALSE(model()->optMichMent(0)->isEnabled());
}

TEST_F(MainWindowTest, ModelChoiceRewritesTheOpenSimulationWindow) {
    start();
    // a concentration-time window that carries the contract's names
    struct SimWindow : QWidget, plat::ControlStore {
        int inits = 0;
        void reinit() override { ++inits; }
    };
    auto* sim = new SimWindow;
    // Controls that the model choice may write to, declared by name before the window is
    // registered. The test reads back Inp 0, Inp 1 and Label7.
    sim->declareArray("Inp", 0, 16);
    sim->declareArray("lblStoff", 0, 9);
    sim->declareArray("Bz", 5, 7);
    sim->declareArray("kCombo", 0, 3);
    sim->declare("Label7");
    registry.registerForm(plat::frmBatch, sim);
    // Cleared first, so the 2 and 1 read from Inp below come from the choice of model 7 and not
    // from earlier values.
    ws.c0 = {};
    model()->optTyp(7)->click();
    EXPECT_EQ(sim->boxText("Inp", 0), "2");
    EXPECT_EQ(sim->boxText("Inp", 1), "1");
    EXPECT_EQ(sim->caption("Label7"), "kinet. Modell:  A + B => C; A + C => P");
    EXPECT_EQ(sim->inits, 1) << "the batch window is reset";
    EXPECT_EQ(sim->focusCount, 1);
    // Model 7 leaves the order box disabled for the user, but setText still signals the change, so
    // the new order reaches ws and the batch window is reset a second time.
    model()->txtOrdnung()->setText("3");
    EXPECT_EQ(ws.nOrdnung, 3.0f);
    EXPECT_EQ(sim->inits, 2) << "every change of the order resets the open windows";
    delete sim;
}

TEST_F(MainWindowTest, OrderTypedWithCommaAndMatrixViewer) {
    start();
    QLineEdit* box = model()->txtOrdnung();
    // Option 0 is the one that enables the order box; a disabled box could not take the focus in
    // the next step.
    model()->optTyp(0)->click();
    box->setFocus();
    box->clear();
    typeInto(box, "2x,5");
    EXPECT_EQ(box->text(), "2.5") << "letters dropped, the comma arrives as a point";
    EXPECT_EQ(ws.nOrdnung, 2.5f);
    model()->optTyp(0)->click(); // the matrix follows the order at the next choice
    model()->cmdShowMatrix()->click();
    auto* viewer = registry.formAs<frmmatrix>(frmmatrix::kName);
    ASSERT_NE(viewer, nullptr);
    // Expected texts with a decimal point go through sysDecQ to match the system's decimal sign.
    // Row 4 holds whole numbers and is compared as it stands.
    EXPECT_EQ(viewer->heading()->text(), sysDecQ("A => P, n-ter Ordnung  (n = 2.50)"));
    EXPECT_EQ(viewer->row(1)->text(), sysDecQ("-2.5                0                0"));
    EXPECT_EQ(viewer->row(4)->text(), "1                0                0");
    EXPECT_EQ(viewer->rowName(1)->text(), "A");

    model()->optTyp(10)->click();
    // Fetched again because the model choice replaces the viewer; the earlier pointer must not be
    // used after the click.
    viewer = registry.formAs<frmmatrix>(frmmatrix::kName);
    ASSERT_NE(viewer, nullptr) << "a model choice rebuilds the open viewer";
    EXPECT_EQ(viewer->heading()->text(), "E + S <=> ES => P + E");
    EXPECT_EQ(viewer->rowName(3)->text(), "ES");
    viewer->cmdHelp()->click();
    EXPECT_EQ(help.topics.back(), 8530);
    viewer->cmdClose()->click();
    EXPECT_FALSE(registry.IsFormLoaded(frmmatrix::kName));
}

TEST_F(MainWindowTest, TimeUnitMinutesAndEndTime) {
    start();
    // Zero leaves the end time open, so the model choice below has to fill it in.
    ws.tMax = 0;
    model()->optZeit(1)->click();
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_EQ(ws.ZeitIndex, 1);
    EXPECT_EQ(ws.ZeitIndexAlt, 0);
    EXPECT_TRUE(model()->optZeit(1)->font().bold());
    EXPECT_FALSE(model()->optZeit(0)->font().bold());
    model()->optTyp(3)->click();
    // The default is expressed in the unit in force: 100 s / 60 = 1.666667 min.
    EXPECT_NEAR(ws.tMax, 1.666667, 1e-6);

    // the c-t chart is drawn again in the new unit only while it is open beside its window
    int drawn = 0;
    struct Prepare : QWidget, plat::DiagramWindow {
        int& drawn;
        explicit Prepare(int& d) : drawn(d) {}
        void drawDiagram() override { ++drawn; }
    } prepare(drawn);
    QWidget chart;
    registry.registerForm(plat::frmPrepareTimeDiagram, &prepare);
    // Only the preparing window is registered at this point, so the change of unit must not draw.
    // Once frmVGraph2D is registered too, the next change draws once.
    model()->optZeit(2)->click();
    EXPECT_EQ(drawn, 0);
    registry.registerForm("frmVGraph2D", &chart);
    model()->optZeit(0)->click();
    EXPECT_EQ(drawn, 1);
    model()->optZeit_Click(0); // the same unit again converts nothing but draws again
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(ws.ZeitEinheit, "s");
    // Both windows live on this test's stack while the registry belongs to the fixture and lasts
    // longer, so their entries are removed before they go out of scope.
    registry.unregisterForm(&prepare);
    registry.unregisterForm(&chart);
}

TEST_F(MainWindowTest, HelpTopicsInfoAndDosmo) {
    start();
    main->item("mnuAboutVel")->trigger();
    main->item("mnuIndex")->trigger();
    main->item("mnuTip")->trigger();
    main->cmdErstnutzer()->click();
    main->cmdUebungen()->click();
    main->item("mnuTip")->trigger();
    // The order of the clicks counts, and mnuTip appears twice because each request is passed on,
    // repeated or not.
    EXPECT_EQ(help.topics, (std::vector<int>{10260, 10270, 11124, 11223, 11225, 11124}));

    main->item("mnuHilfeHinweis")->trigger();
    EXPECT_EQ(msgs.last().title, "Hinweis zur HTML-Hilfe");
    EXPECT_EQ(msgs.last().style, plat::Exclamation);
    // The first 46 characters are the 45 of the opening line plus its carriage return; the rest of
    // the text is left open.
    EXPECT_EQ(msgs.last().text.substr(0, 46), "Die umfangreiche HTML-Hilfe ist ein wichtiger\r");
    main->item("mnuInfo")->trigger();
    EXPECT_EQ(msgs.last().title, "VELORAN");
    EXPECT_EQ(msgs.last().text, "0.1.0");

    main->item("mnuDosmo")->trigger(); // no dosmo beside the test program's folder
    EXPECT_EQ(msgs.last().text, "Datei Dosmo.EXE nicht im TARMINO-Verzeichnis gefunden");
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().style, plat::Critical);

    // The pages: one beside the program wins; the others are built in; a topic
    // without a page says so instead of doing nothing.
    plat::QtHelp pages(folder(), &msgs);
    // The stream is a temporary, so the page is written and closed before topicFile looks for it
    // on the next line.
    std::ofstream(dir.filePath("10260.html").toStdString()) << "<p>VELORAN</p>";
    EXPECT_EQ(pages.topicFile(10260), dir.filePath("10260.html").toStdString());
    for (int topic : {10270, 11124, 11223, 11225, 8530, 7753, 5773}) EXPECT_NE(pages.topicFile(topic), "") << topic;
    pages.setParent(main.get());
    pages.showTopic(11223);
    ASSERT_NE(pages.window(), nullptr);
    EXPECT_TRUE(pages.window()->toPlainText().contains("Erste Schritte"));
    // The help window opens on the screen beside the main window's menu, not over it, and Esc closes it.
    QApplication::processEvents();
    const QRect page = pages.window()->frameGeometry();
    const QRect menu(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size());
    EXPECT_FALSE(page.intersects(menu)) << page.y() << " " << menu.bottom();
    EXPECT_TRUE(pages.window()->screen()->availableGeometry().contains(page))
        << page.x() << "," << page.y() << " " << page.width() << "x" << page.height();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pages.window(), &esc);
    QApplication::processEvents();
    // Accepts either outcome of Esc: the window has been deleted, or it still exists but is
    // hidden.
    EXPECT_TRUE(pages.window() == nullptr || !pages.window()->isVisible());
    // Counted beforehand, so the check proves that the missing page causes exactly one new message
    // and not that an older one is still the last.
    const std::size_t shownBefore = msgs.shown.size();
    pages.showTopic(4711);
    ASSERT_EQ(msgs.shown.size(), shownBefore + 1);
    EXPECT_EQ(msgs.last().text, "Zu diesem Thema (Hilfe-Nr. 4711) gibt es noch keine Hilfeseite.");
    EXPECT_EQ(msgs.last().title, "Hilfe");
}

TEST_F(MainWindowTest, EditorContextMenusFollowCountsAndClipboard) {
    start();
    // The clipboard decides about Paste, the point count about Copy and Erase. Menu 1 goes by
    // AnzMesspunkte and menu 2 by AnzXYPunkte, and the two halves test opposite combinations.
    QGuiApplication::clipboard()->setText("1\t2");
    ws.AnzMesspunkte = 0;
    main->prepareEditMenu(1);
    EXPECT_TRUE(main->item("mnuPaste1")->isEnabled());
    EXPECT_FALSE(main->item("mnuCopy1")->isEnabled());
    EXPECT_FALSE(main->item("mnuErase1")->isEnabled());
    QGuiApplication::clipboard()->clear();
    ws.AnzXYPunkte = 3;
    main->prepareEditMenu(2);
    EXPECT_FALSE(main->item("mnuPaste2")->isEnabled());
    EXPECT_TRUE(main->item("mnuCopy2")->isEnabled());
    EXPECT_TRUE(main->item("mnuErase2")->isEnabled());

    // each item runs its command on its editor
    int pressed = 0;
    struct Editor : QWidget, plat::EditorGridCommands {
        int& erased;
        explicit Editor(int& e) : erased(e) {}
        void copyMarkedCells() override {}
        void pasteClipboard() override {}
        void zeroMarkedCells() override {}
        void removeMarkedRows() override { ++erased; }
    } editor(pressed);
    // The menu item finds its editor by this registered name and its EditorGridCommands interface;
    // removeMarkedRows is the one command that counts here.
    registry.registerForm("frmXYEdit", &editor);
    main->item("mnuSubDelLine2")->trigger();
    EXPECT_EQ(pressed, 1);
}

TEST_F(MainWindowTest, ChildMenuBarReplacesTheMainMenuWhileActive) {
    start();
    struct Chart : QWidget, plat::OwnMenuBar {
        QMenu loeschen{"&Löschen..."};
        QList<QAction*> menuBarActions() const override { return {loeschen.menuAction()}; }
    };
    auto* chart = new Chart;
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(chart);
    sub->show();
    main->mdiArea()->setActiveSubWindow(sub);
    EXPECT_TRUE(main->showingChildMenu());
    // The child offers a single action, so a count of 1 shows that the main menu's entries were
    // replaced and not merely added to.
    EXPECT_EQ(main->mainMenuBar()->actions().size(), 1);
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->phantom()->parentWidget()));
    EXPECT_FALSE(main->showingChildMenu()) << "the focus window brings the main menu back";
    EXPECT_EQ(main->mainMenuBar()->actions().first(), main->item("mnuDaten"));
    // The sub-window owns the chart and with it the menu, so it is deleted once the main menu is
    // back and the bar no longer shows that action.
    delete sub;
}

TEST_F(MainWindowTest, LoadingAProjectAsksBeforeReplacingChangedData) {
    start();
    ws.ExpGeaendert = -1;
    ws.AnzMesspunkte = 7;
    msgs.answers = {plat::AnsCancel};
    main->toolButton(6)->trigger();
    EXPECT_EQ(msgs.last().title, "WARNUNG");
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "LoadProjectDialog"), 0);
    EXPECT_EQ(ws.AnzMesspunkte, 7);

    msgs.answers = {plat::AnsCancel};
    main->item("mnuLoadLastSession")->trigger();
    // LoadProjectDialog would also have left a ReadProjectFile entry, so a count of 0 covers the
    // toolbar button above as well as this menu item.
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "ReadProjectFile"), 0);
}

TEST_F(MainWindowTest, FailedDataLoadIsReportedAsAFailure) {
    start();
    services.projectData = "kaputt.VE3";
    services.dataOk = false;
    main->item("mnuLoadProject")->trigger();
    EXPECT_TRUE(shown("Meldung von LoadExpFile"));
    // The project named kaputt.VE3, but a file that could not be read must not remain as the
    // current data file.
    EXPECT_EQ(ws.DatFile, "");
    EXPECT_FALSE(main->item("mnuEditDat")->isEnabled());
    EXPECT_FALSE(main->toolButton(16)->isEnabled());
    EXPECT_TRUE(main->toolButton(8)->isEnabled()) << "the project itself loaded";
    ASSERT_TRUE(shown("Projektstatus"));
    EXPECT_NE(msgs.last().text.find("kein Datenfile (*.VE3) geladen"), std::string::npos);
    EXPECT_EQ(ws.ProjFile, "/p/neu.VC3");
}

TEST_F(MainWindowTest, SaveAsMakesTheSavedFileTheProject) {
    start();
    services.saveAsPath = "/p/anders.VC3";
    main->item("mnuSaveProject")->trigger();
    EXPECT_EQ(ws.ProjFile, "/p/anders.VC3");
    // An empty path stands for Cancel, and the project name from the first save has to survive it.
    services.saveAsPath.clear(); // cancelled
    main->item("mnuSaveProject")->trigger();
    EXPECT_EQ(ws.ProjFile, "/p/anders.VC3");
}

TEST_F(MainWindowTest, NewDataAsksBeforeDeletingPoints) {
    start();
    main->registerWindowFactory("frmDatedit", [] { return new QWidget; });  // the data go only when it can open
    ws.AnzMesspunkte = 5;
    ws.DatFile = "a.VE3";
    msgs.answers = {plat::AnsNo};
    // Buttons 14 and 2 lead to the same question: No keeps the 5 points, Yes clears the count and
    // the file name and cuts ExpData down to upper bound 1.
    main->toolButton(14)->trigger();
    EXPECT_EQ(msgs.last().title, "Warnung");
    EXPECT_EQ(ws.AnzMesspunkte, 5);
    msgs.answers = {plat::AnsYes};
    main->toolButton(2)->trigger();
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(ws.DatFile, "");
    EXPECT_EQ(vel::ubound(ws.ExpData), 1);
}

TEST_F(MainWindowTest, ScreenshotOfMainAndModelWindow) {
    // on the real routines, so that the matrix is the one a user sees
    RealRoutines real(ws, msgs, registry);
    // start() would use the context with the fake services, so this test builds the window itself
    // from a context that holds the real ones.
    AppContext realCtx{ws, registry, hourglass, msgs, real.services, help, starter};
    main = std::make_unique<MDIVEL>(realCtx);
    main->resize(1400, 900);
    main->show();
    main->startUp(folder(), {});
    model()->optTyp(10)->click();
    model()->cmdShowMatrix()->click();
    QApplication::processEvents();
    // Written to the system's temporary folder and not to dir, so the picture is still there after
    // the fixture has removed its own folder.
    const QString out = QDir::temp().filePath("veloran_main_window.png");
    ASSERT_TRUE(main->grab().save(out));
    std::cout << "screenshot: " << out.toStdString() << "\n";
    main.reset(); // before the routines it borrows go
}

TEST_F(MainWindowTest, RealRoutinesWriteTheSessionAndLoadItFromTheCommandLine) {
    RealRoutines real(ws, msgs, registry);
    plat::RegistryForms& forms = real.forms;
    AppContext realCtx{ws, registry, hourglass, msgs, real.services, help, starter};
    {
        // Lives in its own block because both windows use the same registry: the first must be
        // gone before the second registers its forms.
        MDIVEL first(realCtx);
        first.startUp(folder(), {});
        first.modelWindow()->optTyp(7)->click();
        EXPECT_EQ(ws.StoichMatrix[1][1], -1.0f) << "the real matrix of model 7";
        // another window changes the unit: the model window's option follows
        vel::ChangeTimeUnit(ws, forms, 1, 0);
        EXPECT_TRUE(first.modelWindow()->optZeit(1)->isChecked());
        EXPECT_EQ(ws.ZeitEinheit, "min");
        // Writes through the form's control interface as another window would. The leading blank
        // must not keep the text from being read as 1.5.
        forms.loadedForm(plat::frmVelModel)->setText("txtOrdnung", plat::kNoIndex, " 1.5");
        EXPECT_EQ(ws.nOrdnung, 1.5f);
        ASSERT_TRUE(first.mnuExit_Click());
    }
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(ws.LastSessionFile)));
    // A new workspace shares nothing with the first run, so model 7 can reach it only through the
    // session file.
    vel::Workspace fresh;
    RealRoutines freshReal(fresh, msgs, registry);
    AppContext ctx2{fresh, registry, hourglass, msgs, freshReal.services, help, starter};
    MDIVEL second(ctx2);
    second.startUp(folder(), {"\"" + ws.LastSessionFile + "\""});
    EXPECT_EQ(fresh.ModelNr, 7);
    EXPECT_TRUE(second.modelWindow()->optTyp(7)->isChecked());
    ASSERT_TRUE(shown("Projektstatus"));
    // The first run had no data loaded, so the session names no data file and the status has to
    // say so.
    EXPECT_NE(msgs.last().text.find("kein Datenfile (*.VE3) geladen"), std::string::npos);
}
