#include "shared/project_file.h"

#include "support/fake_forms.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vel;
using namespace testing_support;

namespace {

struct CountingComment : CommentInput {
    int asked = 0;
    std::string answer = "Kommentar";
    void askProjectComment(Workspace& ws) override {
        ++asked;
        ws.ProjKommentar = answer;
    }
};

struct ProjectFileTest : ::testing::Test {
    TempDir dir;
    Workspace ws;
    ScriptedMessages msgs;
    FakeForms forms;
    CountingComment comment;

    void SetUp() override {
        ws.ModelNr = 10;
        ws.EnzymRS = kTrue;
        ws.kConst = {0, 1.5, 0.01, 0.333333333333333};
        ws.c0 = {0, 0.5, 5, 0, 0, 1e-20};
        ws.SpecialScaling = 5;
        ws.SpecialScalingNr = 2;
        ws.FitAutomatik = 1;
        ws.tMax = 100;
        ws.tReaktor = 12.5;
        ws.ZeitEinheit = "min";
        ws.DatFile = "/irgendwo/Messung.VE3";
    }
};

} // namespace

TEST_F(ProjectFileTest, WritesTwentyLines) {
    forms.open(plat::frmRKconti);
    forms.open(plat::frmKaskade);
    ws.ProjKommentar = "Größe";
    const std::string bytes = projectFileBytes(ws, forms, "05.03.2024");
    EXPECT_EQ(bytes,
              "05.03.2024\r\nGr\xF6\xDF" "e\r\nMessung.VE3\r\n 100\r\n1.5,.01,.333333333333333\r\n4\r\n5\r\n"
              ".5\r\n5\r\n0\r\n0\r\n1E-20\r\n2\r\n-1\r\n1,0,0,0\r\n100\r\n12.5\r\n0,0\r\nmin\r\n\r\n");
    ws.EnzymRS = 0;
    ws.DatFile.clear();
    ws.SpecialScaling = 0;
    const std::string plain = projectFileBytes(ws, FakeForms{}, "d");
    EXPECT_NE(plain.find("\r\n\r\n 10\r\n"), std::string::npos);  // empty data name, model 10
    EXPECT_NE(plain.find("\r\n0\r\n5\r\n"), std::string::npos);       // no window open
    int lines = 0;
    for (std::size_t p = plain.find("\r\n"); p != std::string::npos; p = plain.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 20);
}

TEST_F(ProjectFileTest, WriteReadWriteIsByteIdentical) {
    const std::string path = dir.file("p.VC3");
    ASSERT_TRUE(WriteProjectFile(ws, path, forms, comment, msgs, "05.03.2024"));
    EXPECT_EQ(comment.asked, 1);
    const std::string first = readBytes(path);

    Workspace back;
    std::string dataName;
    ASSERT_TRUE(ReadProjectFile(back, path, dataName, msgs));
    EXPECT_EQ(dataName, "Messung.VE3");
    EXPECT_EQ(back.ModelNr, 10);
    EXPECT_EQ(back.EnzymRS, kTrue);
    EXPECT_EQ(back.kConst, ws.kConst);
    EXPECT_EQ(back.c0, ws.c0);
    EXPECT_EQ(back.SpecialScaling, kTrue);
    EXPECT_EQ(back.SpecialScalingNr, 2);
    EXPECT_EQ(back.FitAutomatik, 1);
    EXPECT_EQ(back.tMax, 100);
    EXPECT_EQ(back.tReaktor, 12.5);
    EXPECT_EQ(back.ZeitEinheit, "min");
    EXPECT_EQ(back.ProjKommentar, "Kommentar");

    back.DatFile = dataName;
    const std::string path2 = dir.file("q.VC3");
    ASSERT_TRUE(WriteProjectFile(back, path2, forms, comment, msgs, "05.03.2024"));
    EXPECT_EQ(readBytes(path2), first);

    ws.EnzymRS = 0;
    ASSERT_TRUE(WriteProjectFile(ws, path, forms, comment, msgs, "x"));
    ASSERT_TRUE(ReadProjectFile(back, path, dataName, msgs));
    EXPECT_EQ(back.ModelNr, 10);
    EXPECT_EQ(back.EnzymRS, 0);
}

TEST_F(ProjectFileTest, TheSessionFileAsksNoComment) {
    const std::pair<const char*, bool> cases[] = {
        {"VelLastSession.VC3", false}, {"vellastsession.vc3", false}, {"MyVelLastSession.VC3", false},
        {"Projekt.VC3", true}, {"VelLastSession.VC3.bak", true}};
    for (auto [name, asks] : cases) {
        comment.asked = 0;
        ASSERT_TRUE(WriteProjectFile(ws, dir.file(name), forms, comment, msgs));
        EXPECT_EQ(comment.asked, asks ? 1 : 0) << name;
    }
}

TEST_F(ProjectFileTest, ReaderCleansTheDataName) {
    const std::string path = dir.file("n.VC3");
    auto withName = [&](const std::string& name) {
        ws.DatFile.clear();
        ws.ProjKommentar = "k";
        std::string bytes = projectFileBytes(ws, forms, "d");
        bytes.replace(bytes.find("\r\n\r\n") + 2, 0, name);
        writeBytes(path, bytes);
    };
    // A name the system would cut (a NUL ends it: "Mes\0sung.VE3" opened "Mes")
    // or that holds what no typed name does is refused like one of another type.
    const std::string wrongType = "Datenfile ist nicht vom Typ *.VE3 und kann nicht geladen werden";
    const std::string control = "Der Name des Datenfiles enthält ein Steuerzeichen; das Datenfile kann nicht geladen werden";
    // A name longer than a path can be (4096 bytes with its end) or with an
    // entry longer than a name can be (255 bytes) names no file.
    const std::string tooLong = "Der Name des Datenfiles ist länger, als ein Pfad sein kann; das Datenfile kann nicht geladen werden";
    const std::string entry(200, 'd'), name255 = std::string(251, 'n') + ".VE3";
    std::string longest;  // 4095 bytes: folders of 200 bytes, one shorter, then a name of 255
    while (longest.size() + 2 * (entry.size() + 1) + name255.size() <= 4095) longest += entry + "/";
    longest += std::string(4095 - longest.size() - name255.size() - 1, 'd') + "/" + name255;
    ASSERT_EQ(longest.size(), 4095u);
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {std::string(99996, 'x') + ".VE3", "", tooLong},
        {longest + "x", "", tooLong},
        {longest, longest.substr(longest.rfind('/') + 1), ""},
        {name255, name255, ""},
        {"n" + name255, "", tooLong},
        {"C:\\" + entry + "\\n" + name255, "", tooLong},
        {"\"Messung.VE3\"", "Messung.VE3", ""},
        {"C:\\Daten\\..\\Messung.ve3", "Messung.ve3", ""},
        {"../../etc/geheim.VE3", "geheim.VE3", ""},
        {"Messung.txt", "", wrongType},
        {std::string("Mes\0sung.VE3", 12), "", control},
        {"Mes\tsung.VE3", "", control},
        {"Mes\x7Fsung.VE3", "", control},
        {"", "", ""}};
    for (const auto& [line, expected, warning] : cases) {
        msgs.shown.clear();
        withName(line);
        std::string dataName = "old";
        ASSERT_TRUE(ReadProjectFile(ws, path, dataName, msgs)) << line;
        EXPECT_EQ(dataName, expected) << line;
        ASSERT_EQ(msgs.shown.size(), warning.empty() ? 0u : 1u) << line;
        if (!warning.empty()) {
            EXPECT_EQ(msgs.last().text, warning + "\r\nDatei: " + path + "\r\nZeile: 3");
            EXPECT_EQ(msgs.last().style, plat::Exclamation);
            EXPECT_EQ(msgs.last().title, "Warnung");
        }
    }
}

TEST_F(ProjectFileTest, DataFileIsLookedForBesideTheProjectThenInTheProgramFolder) {
    std::filesystem::create_directories(dir.path() / "proj");
    std::filesystem::create_directories(dir.path() / "prog");
    const std::string project = dir.file("proj/p.VC3");
    const std::string prog = dir.file("prog");
    EXPECT_EQ(ProjectDataFilePath(project, "", prog), "");
    EXPECT_EQ(ProjectDataFilePath(project, "m.VE3", prog), dir.file("prog/m.VE3"));
    writeBytes(dir.file("proj/m.VE3"), "x");
    EXPECT_EQ(ProjectDataFilePath(project, "m.VE3", prog), dir.file("proj/m.VE3"));
    EXPECT_EQ(ProjectDataFilePath(project, "../x/m.VE3", prog), dir.file("proj/m.VE3"));
}

TEST_F(ProjectFileTest, BadFilesChangeNothing) {
    const std::string good = projectFileBytes(ws, forms, "d");
    auto replaceLine = [&](int line, const std::string& text) {
        std::string b = good;
        std::size_t start = 0;
        for (int i = 1; i < line; ++i) start = b.find("\r\n", start) + 2;
        b.replace(start, b.find("\r\n", start) - start, text);
        return b;
    };
    // A count or number outside its range is refused at its own line: the
    // fields after it would be read from the wrong lines (with -5
    // concentrations t(max) = -1 was read from a concentration line).
    const std::tuple<const char*, std::string, const char*, int> cases[] = {
        {"model 0", replaceLine(4, " 0"), nullptr, 0},
        {"model 21", replaceLine(4, " 21"), nullptr, 0},
        {"model 500", replaceLine(4, " 500"), nullptr, 0},
        {"model 99", replaceLine(4, "99"), nullptr, 0},
        {"six concentrations", replaceLine(7, "6"),
         "Index außerhalb des gültigen Bereichs: Anzahl der Anfangskonzentrationen 6 (0 bis 5)", 7},
        {"-5 concentrations", replaceLine(7, "-5"),
         "Index außerhalb des gültigen Bereichs: Anzahl der Anfangskonzentrationen -5 (0 bis 5)", 7},
        {"scaling species 6", replaceLine(13, "6"), "Index außerhalb des gültigen Bereichs: Stoff der Skalierung 6 (0 bis 5)", 13},
        {"scaling species -1", replaceLine(13, "-1"),
         "Index außerhalb des gültigen Bereichs: Stoff der Skalierung -1 (0 bis 5)", 13},
        {"non-number", replaceLine(5, "1.5,abc,3"), "Typen unverträglich", 5},
        {"short file", good.substr(0, good.find("100\r\n")), "Einlesen hinter Dateiende", 0},
        {"binary", std::string("\x00\x01\x02\xFF\r\n\x80", 7), "Einlesen hinter Dateiende", 0},
    };
    const std::string path = dir.file("bad.VC3");
    Workspace target;
    target.ModelNr = 4;
    target.ProjKommentar = "bleibt";
    for (const auto& [name, bytes, text, line] : cases) {
        msgs.shown.clear();
        writeBytes(path, bytes);
        std::string dataName = "vorher";
        EXPECT_FALSE(ReadProjectFile(target, path, dataName, msgs)) << name;
        ASSERT_FALSE(msgs.shown.empty()) << name;
        EXPECT_EQ(msgs.last().title, " Ausführung nicht möglich ") << name;
        EXPECT_EQ(msgs.last().style, plat::Critical) << name;
        if (text) {
            EXPECT_EQ(msgs.last().text.substr(0, msgs.last().text.find("\r\nDatei: " + path)), text) << name;
        }
        if (line) {
            EXPECT_EQ(msgs.last().text, text + ("\r\nDatei: " + path) + "\r\nZeile: " + std::to_string(line)) << name;
        }
        EXPECT_EQ(target.ModelNr, 4) << name;
        EXPECT_EQ(target.ProjKommentar, "bleibt") << name;
        EXPECT_EQ(target.kConst[1], 0.15) << name;
        EXPECT_EQ(target.ZeitEinheit, "s") << name;
        EXPECT_EQ(dataName, "vorher") << name;
    }
    // fewer concentrations than five: the rest keep their values
    writeBytes(path, replaceLine(7, "1"));  // shifts the following lines: c0(2) line is read as the scaling species
    target.c0[2] = 7;
    std::string dataName;
    EXPECT_TRUE(ReadProjectFile(target, path, dataName, msgs));
    EXPECT_EQ(target.c0[1], 0.5);
    EXPECT_EQ(target.c0[2], 7);
}

// The title names the kind of file that was not saved: a project or the session.
TEST_F(ProjectFileTest, FailedWriteIsReported) {
    const std::pair<const char*, const char*> cases[] = {
        {"gone/p.VC3", "Fehler beim Abspeichern der Projektdatei\r\n(evtl. fehlende Schreibrechte)"},
        {"gone/VelLastSession.VC3", "Fehler beim Abspeichern der Sitzungs-Datei\r\n(evtl. fehlende Schreibrechte)"},
    };
    for (auto [name, title] : cases) {
        const std::string path = dir.file(name);
        EXPECT_FALSE(WriteProjectFile(ws, path, forms, comment, msgs)) << name;
        EXPECT_EQ(msgs.last().title, title) << name;
        EXPECT_EQ(msgs.last().text, "Pfad nicht gefunden\r\nDatei: " + path) << name;
        EXPECT_EQ(msgs.last().style, plat::Critical);
    }
}

TEST_F(ProjectFileTest, Dialogs) {
    ScriptedFileDialogs dialogs;
    ws.ProjDir = "/p/";
    ws.ProjFile = "/p/a.VC3";
    EXPECT_FALSE(SaveProjectDialog(ws, dialogs, forms, comment, msgs));  // cancelled
    EXPECT_EQ(comment.asked, 0);
    EXPECT_EQ(ws.ProjFile, "/p/a.VC3");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "aktuelles Projekt speichern unter ...");
    EXPECT_EQ(dialogs.asked[0].filter, "VELORAN-Projektdatei (*.VC3)|*.VC3");
    EXPECT_EQ(dialogs.asked[0].defaultExt, ".VC3");
    EXPECT_EQ(dialogs.asked[0].initialDir, "/p/");

    const std::string path = dir.file("b.VC3");
    dialogs.answers.push_back(plat::FileChoice{path, "b.VC3"});
    EXPECT_TRUE(SaveProjectDialog(ws, dialogs, forms, comment, msgs));
    EXPECT_EQ(comment.asked, 1);
    EXPECT_EQ(ws.ProjFile, path);
    EXPECT_EQ(ws.ProjTitel, "b.VC3");
    EXPECT_EQ(ws.ProjDir, dir.path().string() + "/");
    // a file that could not be written does not become the project
    dialogs.answers.push_back(plat::FileChoice{dir.file("gone/c.VC3"), "c.VC3"});
    EXPECT_FALSE(SaveProjectDialog(ws, dialogs, forms, comment, msgs));
    EXPECT_EQ(msgs.last().style, plat::Critical);
    EXPECT_EQ(ws.ProjFile, path);
    EXPECT_EQ(ws.ProjTitel, "b.VC3");

    ScriptedFileOpen open;
    Workspace other;
    std::string p = "/p/a.VC3", dataName;
    auto r = LoadProjectDialog(other, p, dataName, open, msgs);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(p, "/p/a.VC3");
    EXPECT_EQ(open.asked[0].caption, "Projekt laden (*.VC3)");
    EXPECT_EQ(open.asked[0].pattern, "*.VC3");
    EXPECT_EQ(open.asked[0].presetPath, "/p/a.VC3");
    open.answers.push_back({false, path, "b.VC3", dir.path().string()});
    r = LoadProjectDialog(other, p, dataName, open, msgs);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(p, path);
    EXPECT_EQ(other.ProjTitel, "b.VC3");
    EXPECT_EQ(other.ModelNr, 10);
    EXPECT_EQ(dataName, "Messung.VE3");
    EXPECT_EQ(FileTitleOf("/a/b/c.VC3"), "c.VC3");
}

TEST_F(ProjectFileTest, PreviewReadsTheHead) {
    const std::string path = dir.file("i.VC3");
    ws.ProjKommentar = "Versuchsreihe";
    writeBytes(path, projectFileBytes(ws, forms, "05.03.2024"));
    std::string date, text, data;
    ASSERT_TRUE(ReadProjectInfo(path, date, text, data, msgs));
    EXPECT_EQ(date, "05.03.2024");
    EXPECT_EQ(text, "Versuchsreihe");
    EXPECT_EQ(data, "Messung.VE3");
    EXPECT_FALSE(ReadProjectInfo(dir.file("none.VC3"), date, text, data, msgs));
    EXPECT_EQ(msgs.last().title, "FEHLER");
}
