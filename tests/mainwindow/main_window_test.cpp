/*
 * Checks the main window's logic without opening a window: naming and deleting protocol files,
 * taking a project path from the arguments, the project status text, and the matrix viewer's texts
 * and position. The protocol tests use real files in a temporary folder, because the files already
 * there decide the result. The other tests pass arguments or a filled Workspace and compare what
 * comes back.
 */
#include "mainwindow/main_window.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using vel::Workspace;

namespace {

// dir is built from tmp and so must be declared after it. saved is read when the fixture is built,
// before a test can change the current directory, and TearDown returns to it while tmp still
// exists, so that no later test starts in this folder.
class TempFolder : public ::testing::Test {
protected:
    void TearDown() override { fs::current_path(saved); }
    void touch(const std::string& name, const std::string& content = "") {
        testing_support::writeBytes((dir / name).string(), content);
    }
    const testing_support::TempDir tmp;
    const fs::path dir = tmp.path();
    const fs::path saved = fs::current_path();
};

} // namespace

using ProtName = TempFolder;

TEST_F(ProtName, CountsPastExistingNames) {
    const std::string folder = dir.string();
    // The name is the two-digit year, month and day plus a two-digit counter from 01: 2024, 3, 7
    // gives 240307 and then 01.
    EXPECT_EQ(vel::SetAutoProtName(folder, 2024, 3, 7), "24030701.CSV");
    touch("24030701.CSV");
    touch("24030702.CSV");
    EXPECT_EQ(vel::SetAutoProtName(folder, 2024, 3, 7), "24030703.CSV");
    for (int i = 3; i <= 9; ++i) touch("2403070" + std::to_string(i) + ".CSV");
    EXPECT_EQ(vel::SetAutoProtName(folder, 2024, 3, 7), "24030710.CSV");
    EXPECT_EQ(fs::current_path(), fs::path(folder)) << "the program folder becomes current";
    EXPECT_FALSE(fs::exists(dir / "24030710.CSV")) << "choosing a name creates no file";
    // With 01 to 09 already there, this uses up the last of the 99 numbers.
    for (int i = 10; i <= 99; ++i) touch("240307" + std::to_string(i) + ".CSV");
    EXPECT_EQ(vel::SetAutoProtName(folder, 2024, 3, 7), "") << "a full day has no name left";
}

TEST_F(ProtName, EmptyProtocolFileIsDeletedAtExit) {
    touch("empty.CSV");
    touch("full.CSV", "x;y\r\n");
    // True means that a file was deleted; a file with content and a missing one both give false.
    EXPECT_TRUE(vel::DeleteEmptyProtocolFile(dir.string(), "empty.CSV"));
    EXPECT_FALSE(fs::exists(dir / "empty.CSV"));
    EXPECT_FALSE(vel::DeleteEmptyProtocolFile(dir.string(), "full.CSV"));
    EXPECT_TRUE(fs::exists(dir / "full.CSV"));
    EXPECT_FALSE(vel::DeleteEmptyProtocolFile(dir.string(), "missing.CSV"));
}

TEST(CommandLine, QuotesRemovedWhereverTheyStand) {
    EXPECT_EQ(vel::ProjFileFromArgs({"\"/data/my project/a.VC3\""}), "/data/my project/a.VC3");
    // Arguments are joined with one blank, so an unquoted path that the shell split comes back
    // whole.
    EXPECT_EQ(vel::ProjFileFromArgs({"/data/my", "project/a.VC3"}), "/data/my project/a.VC3");
    EXPECT_EQ(vel::ProjFileFromArgs({"a\"b"}), "ab");
    EXPECT_EQ(vel::ProjFileFromArgs({}), "");
}

TEST(ProjectStatus, WithoutDataFile) {
    Workspace ws;
    ws.ProgramFolder = "/opt/veloran";
    ws.AnzMesspunkte = 12;
    const std::string t = vel::ProjectStatusText(ws, "", nullptr);
    EXPECT_EQ(t,
              "akt. Arbeitsverzeichnis von VELORAN\r\n    /opt/veloran\r\n\r\n"
              "Projekt\r\n    (Projekt noch unbenannt)\r\n\r\n"
              "eingestelltes kinetisches Modell => s. Fenster rechts \"kinetisches Modell\"\r\n\r\n"
              "exper. Daten\r\n    kein Datenfile (*.VE3) geladen\r\n    ein Datensatz mit 12 Messpunkten vorhanden\r\n\r\n"
              "Projekt-Kommentar:\r\n    (keiner)\r\n    (Kommentar kann beim Abspeichern des Projekts geändert werden)");
}

TEST(ProjectStatus, WithDataFileAndLongProjectPath) {
    Workspace ws;
    ws.ProgramFolder = "/p";
    ws.ProjFile = "/home/student/kinetik/praktikum/versuch_sieben/auswertung/projekt_a.vc3";
    ws.ProjKommentar = "Versuch 7";
    vel::DataFileHead head{"Ester", "min", 9, "07.03.2024 10:15:00"};
    const std::string t = vel::ProjectStatusText(ws, "/data/ester.ve3", &head);
    // The path of 71 characters keeps its first three, then dots, then whole folders from a slash
    // on: 56 characters.
    EXPECT_NE(t.find("Projekt\r\n    /ho.../praktikum/versuch_sieben/auswertung/projekt_a.vc3\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("    Datenfile ester.ve3  (Filedatum 07.03.2024 10:15:00)\r\n    mit 9 Messpunkten\r\n"
                     "    Zeiteinheit der Daten: min\r\n    Filekommentar: Ester\r\n\r\n\r\n"
                     "Die Tabelle der experimentellen Daten ist einsehbar unter Icon 5\r\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Projekt-Kommentar:\r\n    Versuch 7\r\n"), std::string::npos);
    // ProjFile is still set, so this shows that the last-session flag wins over the project path.
    ws.LastSessionGeladen = -1;
    EXPECT_NE(vel::ProjectStatusText(ws, "", nullptr).find("Projekt\r\n    Letzte Sitzung \r\n"), std::string::npos);
}

TEST(MatrixViewer, TextsAndPlace) {
    Workspace ws;
    ws.ModelNr = 20;
    ws.nOrdnung = 2.5f;
    ws.StoichMatrix[1] = {0, -2.5f, 0, 0};
    ws.StoichMatrix[4] = {0, 1, 0, 0};
    EXPECT_EQ(vel::MatrixHeading(ws), "A => P, n-ter Ordnung  (n = 2.50)");
    EXPECT_EQ(vel::MatrixRowText(ws, 1), "-2.5                0                0");
    EXPECT_EQ(vel::MatrixRowText(ws, 4), "1                0                0");
    ws.DezimalKomma = -1;
    EXPECT_EQ(vel::MatrixHeading(ws), "A => P, n-ter Ordnung  (n = 2,50)");
    EXPECT_EQ(vel::MatrixRowText(ws, 1), "-2,5                0                0");
    EXPECT_EQ(vel::MatrixRowNames(10)[2], "ES");
    EXPECT_EQ(vel::MatrixViewerLeft(2000, 6504, 3720), 8504);
    // On the right it would stand at 5000 + 6504 = 11504, so it goes left: 5000 - 3720 = 1280.
    EXPECT_EQ(vel::MatrixViewerLeft(5000, 6504, 3720), 1280);
}
