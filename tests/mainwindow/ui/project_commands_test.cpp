// Projects and sessions through the main window on the real file routines:
// the menu and toolbar with scripted dialogs, data files found beside the
// project, the command line and the session written at exit.
#include "mainwindow/ui/frm_vel_model.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/textfile.h"
#include "shared/general.h"
#include "support/file_size_limit.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

// Test cases drive one main window through its menu items, toolbar buttons and start arguments,
// then compare the shared workspace `ws`, the recorded message boxes and the bytes on disk. A case
// writes its input files into a temporary folder tree, calls `start`, queues the answers the
// scripted dialogs will give, and only then triggers the command that uses them. Restart cases
// destroy the window and replace the workspace before starting again, so that what they find
// afterwards must have come from a file. The sample below declares 3 rows and the unit min, which
// is why a successful load is recognised by 3 measured points.
const std::string kData =
    "Esterverseifung\r\n"
    "min\r\n"
    "t, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n"
    "3\r\n"
    "0,0.1,0,0,0,0,0,298.15,0,0,0,0,0\r\n"
    "5,0.08,0,0,0.02,0,0,298.15,0,0,0,0,0\r\n"
    "12.5,0.05,0,0,0.05,0,0,298.15,0,0,0,0,0\r\n";

// Gives each test its own folder tree, with the program folder and the project folder kept apart
// so that a test can tell in which of them a file was found. The window is not created in `SetUp`:
// tests first place files or change permissions, then call `start` themselves.
class ProjectCommandsTest : public ::testing::Test, protected testing_support::RealApp {
protected:
    // The scripted comment dialog returns this text, and the save test looks for it in the written
    // project file.
    ProjectCommandsTest() { comment.text = "Reihe 3"; }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("prog"));
        // The blank in the folder name makes every project path used here contain a space.
        ASSERT_TRUE(QDir(dir.path()).mkpath("meine projekte"));
    }
    // The window goes first, while its folders still exist. The current directory, which start-up
    // leaves at the program folder, is then moved out of the temporary tree before that tree is
    // deleted.
    void TearDown() override {
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    std::string prog() const { return dir.filePath("prog").toStdString(); }
    std::string projects() const { return dir.filePath("meine projekte").toStdString(); }
    // Binary mode keeps the CR LF pairs of the test data as they are on every platform. The stream
    // is a temporary that closes at the end of the statement, so the file is complete when the
    // next command reads it.
    static void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string readAll(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A restart needs `main.reset()` beforehand: `make_unique` builds the new window before the
    // assignment destroys the old one, so two windows would otherwise exist for a moment.
    void start(std::vector<std::string> args = {}) {
        main = std::make_unique<MDIVEL>(ctx);
        main->resize(1400, 900);
        main->startUp(prog(), args);
    }
    // Searches the boxes recorded since the last `clear`, for cases where the wanted box need not
    // be the last one.
    bool shown(const std::string& title) const {
        for (const auto& b : msgs.shown)
            if (b.title == title) return true;
        return false;
    }

    QTemporaryDir dir;
    std::unique_ptr<MDIVEL> main;
};

} // namespace

TEST_F(ProjectCommandsTest, SaveAsMakesTheWrittenFileTheProjectAndTheMenuLoadsIt) {
    const std::string data = projects() + "/Messung.VE3";
    write(data, kData);
    start();
    main->modelWindow()->optTyp(7)->click();
    // Only the name is set and no data is read, so the 3 points checked further down can come only
    // from loading the project.
    ws.DatFile = data;

    // "speichern unter" to a folder that does not exist: reported, nothing changes
    dialogs.answers.push_back(plat::FileChoice{dir.filePath("fehlt/x.VC3").toStdString(), "x.VC3"});
    main->item("mnuSaveProject")->trigger();
    EXPECT_EQ(msgs.last().title, "Fehler beim Abspeichern der Projektdatei\r\n(evtl. fehlende Schreibrechte)");
    EXPECT_EQ(ws.ProjFile, "");

    const std::string project = projects() + "/versuch 1.VC3";
    dialogs.answers.push_back(plat::FileChoice{project, "versuch 1.VC3"});
    main->item("mnuSaveProject")->trigger();
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].title, "aktuelles Projekt speichern unter ...");
    // The comment was asked for in the failed attempt as well as in the successful one, hence 2.
    EXPECT_EQ(comment.asked, 2);
    EXPECT_EQ(ws.ProjFile, project);
    const std::string bytes = readAll(project);
    // The data file stands in the project by its bare name, because it lies in the same folder.
    // The model number follows with a leading blank, as the expected text " 7" shows.
    EXPECT_NE(bytes.find("\r\nReihe 3\r\nMessung.VE3\r\n 7\r\n"), std::string::npos) << bytes;

    // No answer is queued for this save dialog, which counts as a cancel.
    main->toolButton(8)->trigger(); // cancelled: the project stays
    EXPECT_EQ(ws.ProjFile, project);

    main->item("mnuStatus")->trigger();
    ASSERT_EQ(msgs.last().title, "Projektstatus");
    // the path as it is: upper-cased it would name no file on this platform
    EXPECT_NE(msgs.last().text.find("Projekt\r\n    " + vel::ShortenPath(project, 60) + "\r\n"), std::string::npos)
        << msgs.last().text;

    // another model and no data, then the project comes back through toolbar button 6
    main->modelWindow()->optTyp(4)->click();
    // Clearing the name and the point count removes what the first half of the test left, so the
    // checks after loading prove a real read.
    ws.DatFile.clear();
    ws.AnzMesspunkte = 0;
    openDialog.answers.push_back({false, project, "versuch 1.VC3", projects()});
    main->toolButton(6)->trigger();
    ASSERT_EQ(openDialog.asked.size(), 1u);
    EXPECT_EQ(openDialog.asked[0].caption, "Projekt laden (*.VC3)");
    EXPECT_EQ(openDialog.asked[0].presetPath, project);
    EXPECT_EQ(ws.ModelNr, 7);
    EXPECT_TRUE(main->modelWindow()->optTyp(7)->isChecked());
    EXPECT_EQ(ws.DatFile, data) << "found beside the project, not in the current folder";
    // Loading leaves the current directory at the program folder, which holds no data file in this
    // test. A bare name resolved against it would find nothing.
    EXPECT_EQ(QDir::currentPath().toStdString(), prog());
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_TRUE(main->item("mnuEditDat")->isEnabled());
    EXPECT_TRUE(main->toolButton(16)->isEnabled());
    ASSERT_EQ(msgs.last().title, "Projektstatus");
    EXPECT_NE(msgs.last().text.find("    Datenfile Messung.VE3  (Filedatum "), std::string::npos) << msgs.last().text;
    EXPECT_NE(msgs.last().text.find("    mit 3 Messpunkten\r\n    Zeiteinheit der Daten: min"), std::string::npos);

    // a cancelled open dialog changes nothing
    const std::size_t boxes = msgs.shown.size();
    main->item("mnuLoadProject")->trigger();
    EXPECT_EQ(msgs.shown.size(), boxes);
    EXPECT_EQ(ws.ProjFile, project);
}

TEST_F(ProjectCommandsTest, CommandLineFindsTheDataBesideTheProjectOrInTheProgramFolder) {
    const std::string project = projects() + "/mit leerzeichen.VC3";
    {
        // A separate workspace describes the project to be written, so model 3 and the data name
        // reach `ws` only through the file.
        vel::Workspace w;
        w.ModelNr = 3;
        w.ProjKommentar = "Kommentar";
        w.DatFile = "Messung.VE3";
        write(project, vel::projectFileBytes(w, forms, "01.02.2024"));
    }
    write(projects() + "/Messung.VE3", kData);
    // The path arrives here in quotation marks and in the second start without them; both forms
    // must name the same project.
    start({"\"" + project + "\""});
    EXPECT_EQ(ws.ProjFile, project);
    EXPECT_EQ(ws.ModelNr, 3);
    EXPECT_EQ(ws.DatFile, projects() + "/Messung.VE3");
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    ASSERT_EQ(msgs.last().title, "Projektstatus");
    const std::string& t = msgs.last().text;
    // The prefix length is the 35 characters of the heading, 2 for CR LF, 4 blanks and 2 for the
    // final CR LF, 43 together, plus the length of the folder path.
    EXPECT_EQ(t.substr(0, 43 + prog().size()), "akt. Arbeitsverzeichnis von VELORAN\r\n    " + prog() + "\r\n") << t;
    EXPECT_NE(t.find("    Filekommentar: Esterverseifung\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Projekt-Kommentar:\r\n    Kommentar\r\n"), std::string::npos) << t;

    // not beside the project: the program folder's file
    ASSERT_TRUE(QFile::rename(QString::fromStdString(projects() + "/Messung.VE3"),
                              QString::fromStdString(prog() + "/Messung.VE3")));
    // Window, workspace and recorded boxes are renewed in turn, so neither the points nor the
    // status box of the first start can satisfy the checks below.
    main.reset();
    ws = vel::Workspace{};
    msgs.shown.clear();
    start({project});
    EXPECT_EQ(ws.DatFile, prog() + "/Messung.VE3");
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_TRUE(shown("Projektstatus"));
}

// A project saved onto a full disk is named as a project, the session at exit
// as the session; a project whose data-file name the system would cut at a
// NUL byte (it loaded "Mes" for "Mes\0sung.VE3") or whose count of initial
// concentrations is negative (every later field shifted) is refused with the
// file, the line and the reason, and the data and model stay as they were.
TEST_F(ProjectCommandsTest, ProjectFaultsAreNamedWithFileLineAndReason) {
    // A readable data file really exists under the shortened name. Were the name cut at the NUL
    // byte, it would load 3 points and the check for 0 would fail.
    const std::string data = projects() + "/Messung.VE3", cut = projects() + "/Mes";
    write(data, kData);
    write(cut, kData);
    start();
    main->modelWindow()->optTyp(7)->click();
    ws.DatFile = data;
    const std::string project = projects() + "/versuch.VC3";
    {
        // The size limit ends with this block, so the same save succeeds directly afterwards and
        // supplies the intact bytes that the damaged variants are made from.
        testing_support::FileSizeLimit disk(16);
        dialogs.answers.push_back(plat::FileChoice{project, "versuch.VC3"});
        main->item("mnuSaveProject")->trigger();
    }
    EXPECT_EQ(msgs.last().title, "Fehler beim Abspeichern der Projektdatei\r\n(evtl. fehlende Schreibrechte)");
    EXPECT_EQ(msgs.last().text, "Datenträger voll\r\nDatei: " + project);
    dialogs.answers.push_back(plat::FileChoice{project, "versuch.VC3"});
    main->item("mnuSaveProject")->trigger();
    const std::string good = readAll(project);
    ASSERT_NE(good.find("\r\nMessung.VE3\r\n"), std::string::npos) << good;

    main->modelWindow()->optTyp(4)->click();
    ws.DatFile.clear();
    ws.AnzMesspunkte = 0;
    // Overwrites the same project file with the given bytes and loads it from the toolbar. The
    // boxes are cleared first, so `msgs.shown[0]` is the first message of this load.
    auto load = [&](const std::string& bytes) {
        write(project, bytes);
        msgs.shown.clear();
        openDialog.answers.push_back({false, project, "versuch.VC3", projects()});
        main->toolButton(6)->trigger();
    };
    std::string named = good;
    // The offset 2 skips the CR LF before the name, and 11 is the length of "Messung.VE3". The
    // replacement needs its length of 12 spelled out, since a string built from the literal alone
    // would end at the NUL after "Mes".
    named.replace(named.find("\r\nMessung.VE3\r\n") + 2, 11, std::string("Mes\0sung.VE3", 12));
    load(named);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.shown[0].title, "Warnung");
    EXPECT_EQ(msgs.shown[0].text, "Der Name des Datenfiles enthält ein Steuerzeichen; das Datenfile kann nicht geladen werden"
                                  "\r\nDatei: " + project + "\r\nZeile: 3");
    EXPECT_EQ(ws.AnzMesspunkte, 0) << "no data from \"Mes\"";
    EXPECT_NE(ws.DatFile, cut);
    // The model was set to 4 before loading, so 7 must come from the line after the faulty name.
    EXPECT_EQ(ws.ModelNr, 7) << "the rest of the project is read";

    // a data-file name of 100,000 characters, longer than a path can be
    main->modelWindow()->optTyp(4)->click();
    std::string longName = good;
    // 99996 letters plus the 4 characters of ".VE3" give the 100,000 characters.
    longName.replace(longName.find("\r\nMessung.VE3\r\n") + 2, 11, std::string(99996, 'M') + ".VE3");
    load(longName);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.shown[0].title, "Warnung");
    EXPECT_EQ(msgs.shown[0].text, "Der Name des Datenfiles ist länger, als ein Pfad sein kann; das Datenfile kann nicht "
                                  "geladen werden\r\nDatei: " + project + "\r\nZeile: 3");
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(ws.ModelNr, 7) << "the rest of the project is read";

    main->modelWindow()->optTyp(4)->click();
    std::string counted = good;
    // The count stands alone on its line, so the search includes both line ends; the replacement
    // then touches just the digit and turns 5 into -5 without moving later lines.
    const std::size_t line7 = counted.find("\r\n5\r\n");
    ASSERT_NE(line7, std::string::npos);
    counted.replace(line7 + 2, 1, "-5");
    load(counted);
    // Unlike a bad data name, a bad count refuses the whole project: one box, no status, and the
    // model stays at the 4 chosen before.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().text, "Index außerhalb des gültigen Bereichs: Anzahl der Anfangskonzentrationen -5 (0 bis 5)"
                                "\r\nDatei: " + project + "\r\nZeile: 7");
    EXPECT_EQ(ws.ModelNr, 4);

    // The session at exit, on the same full disk.
    msgs.shown.clear();
    {
        testing_support::FileSizeLimit disk(16);
        // Exit still reports success when the session cannot be written, so a full disk does not
        // keep the program open.
        EXPECT_TRUE(main->mnuExit_Click());
    }
    EXPECT_TRUE(shown("Fehler beim Abspeichern der Sitzungs-Datei\r\n(evtl. fehlende Schreibrechte)"));
    EXPECT_FALSE(shown("Fehler beim Abspeichern der Projektdatei\r\n(evtl. fehlende Schreibrechte)"));
}

TEST_F(ProjectCommandsTest, UnreadableProjectOnTheCommandLine) {
    // The fourth line should hold the model number; text there makes the project unreadable.
    write(projects() + "/kaputt.VC3", "01.02.2024\r\nx\r\n\r\nkein Modell\r\n");
    start({"\"" + projects() + "/kaputt.VC3\""});
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(msgs.last().style, plat::Critical);
    EXPECT_FALSE(shown("Projektstatus"));
    EXPECT_FALSE(main->toolButton(8)->isEnabled());
    EXPECT_FALSE(main->item("mnuEditDat")->isEnabled());
    // With the project refused, model 2 is the selected one and the save button and data editor
    // stay disabled.
    EXPECT_TRUE(main->modelWindow()->optTyp(2)->isChecked());
}

TEST_F(ProjectCommandsTest, SessionWithBloodAlcoholOpenKeepsTheChosenModel) {
    write(prog() + "/Messung.VE3", kData);
    start();
    main->modelWindow()->optTyp(15)->click();
    ws.DatFile = prog() + "/Messung.VE3";
    // The workspace now holds 500 while option 15 remains selected in the model window. The
    // session must record 15, the chosen model, and not the 500.
    ws.ModelNr = 500; // the blood-alcohol exercise is open
    ASSERT_TRUE(main->mnuExit_Click());
    EXPECT_EQ(comment.asked, 0) << "the session is written without the comment dialog";
    main.reset();

    // `ws` belongs to the fixture and outlives the window, so the session path can still be read
    // here. Unlike the project above, the session names its data file with the full path.
    const std::string bytes = readAll(ws.LastSessionFile);
    EXPECT_NE(bytes.find("\r\n" + prog() + "/Messung.VE3\r\n 15\r\n"), std::string::npos) << bytes;

    // the session loads again from the menu, with its data from the program folder
    ws = vel::Workspace{};
    msgs.shown.clear();
    start();
    main->item("mnuLoadLastSession")->trigger();
    EXPECT_FALSE(shown(" Ausführung nicht möglich "));
    EXPECT_EQ(ws.ModelNr, 15);
    EXPECT_EQ(ws.DatFile, prog() + "/Messung.VE3");
    EXPECT_EQ(ws.LastSessionGeladen, vel::kTrue);
    ASSERT_EQ(msgs.last().title, "Projektstatus");
    EXPECT_NE(msgs.last().text.find("Projekt\r\n    Letzte Sitzung \r\n"), std::string::npos) << msgs.last().text;
}

TEST_F(ProjectCommandsTest, ReadOnlyProgramFolderKeepsTheSessionInTheUserFolder) {
    // Installed as a package installs it: the program folder is write-protected.
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
    // The old values are kept as byte arrays because a null one records that the variable was not
    // set at all, which an empty one does not.
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    const std::string data = projects() + "/Messung.VE3";
    write(data, kData);
    // Read and execute rights remain, so the folder can still be entered and listed but no file
    // can be created in it.
    QFile::setPermissions(QString::fromStdString(prog()), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    start();
    const std::string userFolder = (home + "/.local/share").toStdString();
    // `rfind` with position 0 tries only the start of the string, so a result of 0 means that the
    // path begins with the user folder.
    EXPECT_EQ(ws.LastSessionFile.rfind(userFolder, 0), 0u) << ws.LastSessionFile;
    EXPECT_EQ(ws.ProtFileName.rfind(userFolder, 0), 0u) << ws.ProtFileName;
    EXPECT_EQ(ws.DatDir, (home + "/Documents").toStdString());
    EXPECT_EQ(ws.ProjDir, ws.DatDir);
    int16_t loaded = 0;
    // The routine reports through its third argument; a value other than 0 means the file was
    // loaded.
    ctx.services.LoadExpFile(data, false, loaded);
    ASSERT_NE(loaded, 0);
    ws.DatFile = data;
    ASSERT_TRUE(main->mnuExit_Click());
    EXPECT_FALSE(shown("Fehler beim Abspeichern der Sitzungs-Datei\r\n(evtl. fehlende Schreibrechte)"));
    main.reset();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ws.LastSessionFile)));
    EXPECT_TRUE(QDir(QString::fromStdString(prog())).entryList(QDir::Files).isEmpty());

    // The next start finds the session, and its data file in the other folder.
    ws = vel::Workspace{};
    msgs.shown.clear();
    start();
    main->item("mnuLoadLastSession")->trigger();
    EXPECT_FALSE(shown(" Ausführung nicht möglich "));
    EXPECT_EQ(ws.DatFile, data);
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    // The window is closed before permissions and environment are restored, so the second start
    // runs wholly under the redirected home folder.
    main.reset();
    QFile::setPermissions(QString::fromStdString(prog()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
    // A variable that was unset before is removed again instead of being left empty, so later
    // tests in the same process see the environment they had.
    for (auto [name, value] : {std::pair{"HOME", oldHome}, {"XDG_DATA_HOME", oldData}, {"XDG_CONFIG_HOME", oldConfig}}) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
}

// A project whose rate constant, concentration or time lies beyond a Single
// (its box would show nothing) is refused as the data-file reader refuses
// such a value: with the file and the line; what was loaded stays as it was.
TEST_F(ProjectCommandsTest, AValueBeyondASingleIsRefusedWithFileAndLine) {
    const std::string data = projects() + "/Messung.VE3";
    write(data, kData);
    start();
    main->modelWindow()->optTyp(7)->click();
    ws.DatFile = data;
    const std::string project = projects() + "/versuch.VC3", other = projects() + "/anders.VC3";
    dialogs.answers.push_back(plat::FileChoice{project, "versuch.VC3"});
    main->item("mnuSaveProject")->trigger();
    std::vector<std::string> lines;
    const std::string good = readAll(project);
    // Splits the file at CR LF and drops the line ends; `a` moves past both characters each time.
    // File line n is then `lines[n - 1]`, and the 20 checked below keeps the line numbers of the
    // cases meaningful.
    for (std::size_t a = 0, e; (e = good.find("\r\n", a)) != std::string::npos; a = e + 2) lines.push_back(good.substr(a, e - a));
    ASSERT_EQ(lines.size(), 20u);
    // Loading the intact project once gives the baseline for the comparisons, with values already
    // read from a file and the 3 points in place.
    openDialog.answers.push_back({false, project, "versuch.VC3", projects()});
    main->toolButton(6)->trigger();
    ASSERT_EQ(ws.AnzMesspunkte, 3);
    const auto k = ws.kConst;
    const auto c0 = ws.c0;
    const double tMax = ws.tMax, tReaktor = ws.tReaktor;

    const struct {
        int line;
        std::string text;
    } cases[] = {{5, "3.5E+38,0,0"}, {5, "0.1,0,-3.5E+38"}, {8, "3.5E+38"}, {12, "-1E+39"}, {16, "1E+300"}, {17, "3.4028236E+38"}};
    for (const auto& c : cases) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) bytes += (int(i) + 1 == c.line ? c.text : lines[i]) + "\r\n";
        write(other, bytes);
        msgs.shown.clear();
        openDialog.answers.push_back({false, other, "anders.VC3", projects()});
        main->toolButton(6)->trigger();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.text;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ");
        EXPECT_EQ(msgs.last().text, "Überlauf\r\nDatei: " + other + "\r\nZeile: " + std::to_string(c.line));
        EXPECT_EQ(ws.ModelNr, 7);
        EXPECT_EQ(ws.kConst, k);
        EXPECT_EQ(ws.c0, c0);
        EXPECT_EQ(ws.tMax, tMax);
        EXPECT_EQ(ws.tReaktor, tReaktor);
        EXPECT_EQ(ws.AnzMesspunkte, 3);
        EXPECT_EQ(ws.DatFile, data);
    }
    // the largest Single is a value a box shows
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += (i == 4 ? std::string("3.402823E+38,0,0") : lines[i]) + "\r\n";
    write(other, bytes);
    openDialog.answers.push_back({false, other, "anders.VC3", projects()});
    main->toolButton(6)->trigger();
    EXPECT_EQ(ws.kConst[1], 3.402823E+38);
}

// Saves killed mid-write leave hidden temporary files in the folder; the
// session written at the exit removes the stale ones of our own and leaves
// every other file.
TEST_F(ProjectCommandsTest, TheSessionAtExitRemovesTemporariesLeftByKilledSaves) {
    start();
    // One hour beyond the age limit, so the files count as stale regardless of how long the test
    // takes.
    const auto old = std::filesystem::file_time_type::clock::now() - vel::kStaleTemporaryAge - std::chrono::hours(1);
    // The first two names have the form of the program's own temporaries, a number between ".vel"
    // and ".tmp". The third continues after ".tmp" and the fourth lacks the prefix, so age alone
    // must not remove them.
    for (const char* name : {".vel4711.tmp", ".vel815.tmp", ".vel99.tmp.txt", "meine.tmp"}) {
        write(prog() + "/" + name, std::string(4096, 'x'));
        // The time is set after writing, since writing would make the file new again.
        std::filesystem::last_write_time(prog() + "/" + name, old);
    }
    // The name fits but the file is fresh, as that of a save still in progress would be, so it has
    // to survive.
    write(prog() + "/.vel12.tmp", "eben begonnen");
    EXPECT_TRUE(main->mnuExit_Click());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ws.LastSessionFile)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(prog() + "/.vel4711.tmp")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(prog() + "/.vel815.tmp")));
    for (const char* name : {".vel99.tmp.txt", "meine.tmp", ".vel12.tmp"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(prog() + "/" + name))) << name;
}
