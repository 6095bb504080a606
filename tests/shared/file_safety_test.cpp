// What the files must never do: shift values into the wrong field, read
// another program's UTF-8 wrongly, lose a character or a file on saving, or
// write what they cannot read back.
#include "platform/codepage.h"
#include "shared/data_file.h"
#include "platform/numtext.h"
#include "shared/project_file.h"
#include "platform/run_error.h"
#include "platform/textfile.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vel;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::string kHead = "Alt\r\nmin\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n";
const std::string kPoint = "5,.08,0,0,.02,0,0,298.15,0,0,0,0,-1\r\n";

struct NoWindows : plat::WindowQuery {
    bool IsFormLoaded(std::string_view) const override { return false; }
};

struct FileSafety : ::testing::Test {
    TempDir dir;
    Workspace ws;
    ScriptedMessages msgs;

    void loadGood() {
        const std::string p = dir.file("gut.VE3");
        writeBytes(p, kHead + "2\r\n" + kPoint + kPoint);
        ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    }
};

} // namespace

TEST_F(FileSafety, DamagedDataFilesAreRefusedWithFileAndLine) {
    loadGood();
    const std::string thirteen = "0,1,0,0,0,0,0,0,0,0,0,0,0\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
        int line;
    } cases[] = {
        {"blank line among the points", kHead + "2\r\n" + thirteen + "\r\n" + thirteen, "Typen unverträglich", 6},
        {"one item too many", kHead + "2\r\n0,1,0,0,0,0,0,0,0,0,0,0,0,0\r\n" + thirteen, "Typen unverträglich", 5},
        {"one item too few", kHead + "2\r\n0,1,0,0,0,0,0,0,0,0,0,0\r\n" + thirteen, "Typen unverträglich", 6},
        {"exclusion neither 0 nor -1", kHead + "1\r\n0,1,0,0,0,0,0,0,0,0,0,0,2\r\n", "Typen unverträglich", 5},
        {"count smaller than the points", kHead + "1\r\n" + thirteen + thirteen, "Typen unverträglich", 6},
        {"empty count line", kHead + "\r\n" + thirteen, "Typen unverträglich", 4},
        {"count not a number", kHead + "zwei\r\n", "Typen unverträglich", 4},
        // A time the file cannot hold again (it is written as a Single).
        {"time beyond the Single range", kHead + "2\r\n" + thirteen + "1e39,1,0,0,0,0,0,0,0,0,0,0,0\r\n", "Überlauf", 6},
        {"negative time beyond it", kHead + "1\r\n-3.5E+38,1,0,0,0,0,0,0,0,0,0,0,0\r\n", "Überlauf", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = dir.file("kaputt.VE3");
        writeBytes(p, c.bytes);
        msgs.shown.clear();
        EXPECT_FALSE(LoadExpFile(ws, p, false, msgs));
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.last().text, std::string(c.text) + "\r\nDatei: " + p + "\r\nZeile: " + std::to_string(c.line));
        EXPECT_EQ(ws.AnzMesspunkte, 2);
        EXPECT_EQ(ws.DatKommentar, "Alt");
        EXPECT_EQ(ws.ExpData[2].exclude, -1);
    }
    // What the format allows still reads: a point over several lines, blank lines at the end.
    const std::string p = dir.file("gut2.VE3");
    writeBytes(p, kHead + " 1\r\n5,.08,0,0\r\n.02,0,0,298.15,0,0,0,0,0\r\n\r\n  \r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    EXPECT_EQ(ws.AnzMesspunkte, 1);
    EXPECT_EQ(ws.ExpData[1].c[4], 0.02);
}

// Appended points are converted into the unit of the data there: a time that
// leaves the Single range on the way could not be saved again.
TEST_F(FileSafety, AnAppendedTimeBeyondTheSingleRangeIsRefusedWithFileAndLine) {
    loadGood();
    ws.ZeitEinheit = "s";
    const std::string p = dir.file("minuten.VE3");
    writeBytes(p, "Neu\r\nmin\r\n" + std::string(kDataFileHeader) + "\r\n2\r\n1,1,0,0,0,0,0,0,0,0,0,0,0\r\n" +
                      "1e37,1,0,0,0,0,0,0,0,0,0,0,0\r\n");
    EXPECT_FALSE(LoadExpFile(ws, p, true, msgs));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().text, "Überlauf\r\nDatei: " + p + "\r\nZeile: 6");
    EXPECT_EQ(ws.AnzMesspunkte, 2);
}

// Whatever stops a save, the message says which file was not written.
TEST_F(FileSafety, SaveMessagesNameTheFile) {
    loadGood();
    const std::string data = dir.file("daten.VE3"), project = dir.file("projekt.VC3");
    NoWindows windows;
    struct NoComment : CommentInput {
        void askProjectComment(Workspace&) override {}
    } comments;
    {
        FileSizeLimit disk(16);
        EXPECT_FALSE(WriteDataFile(ws, data, msgs));
        EXPECT_FALSE(WriteProjectFile(ws, project, windows, comments, msgs, "01.01.2026"));
    }
    ws.ExpData[2].t = 1e39;  // typed into the editor: no Single holds it
    EXPECT_FALSE(WriteDataFile(ws, data, msgs));
    ASSERT_EQ(msgs.shown.size(), 3u);
    EXPECT_EQ(msgs.shown[0].text, "Datenträger voll\r\nDatei: " + data);
    EXPECT_EQ(msgs.shown[1].text, "Datenträger voll\r\nDatei: " + project);
    EXPECT_EQ(msgs.shown[2].text, "Überlauf\r\nDatei: " + data);
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(FileSafety, ProjectErrorsNameFileAndLine) {
    const std::string p = dir.file("p.VC3");
    writeBytes(p, "01.01.2026\r\nKommentar\r\n\r\n 3\r\n.1,x,0\r\n");
    std::string data;
    EXPECT_FALSE(ReadProjectFile(ws, p, data, msgs));
    EXPECT_EQ(msgs.last().text, "Typen unverträglich\r\nDatei: " + p + "\r\nZeile: 5");
    writeBytes(p, "01.01.2026\r\nKommentar\r\n\r\n 33\r\n.1,0,0\r\n1\r\n0\r\n0\r\n0\r\n0,0,0,0\r\n1\r\n2\r\n0,0\r\ns\r\n\r\n");
    EXPECT_FALSE(ReadProjectFile(ws, p, data, msgs));
    EXPECT_EQ(msgs.last().text, "Ungültige Modell-Nummer 33\r\nDatei: " + p + "\r\nZeile: 4");
}

TEST_F(FileSafety, Utf8FilesAndTheByteOrderMarkReadAsUtf8) {
    const struct {
        std::string firstLine;
        const char* comment;
    } cases[] = {
        {"\xEF\xBB\xBF" "Messung f\xC3\xBCr Ω", "Messung für Ω"},  // UTF-8 with its mark
        {"Messung f\xC3\xBCr 5 \xC2\xB0" "C", "Messung für 5 °C"},  // UTF-8 as other programs write it
        {"\xEF\xBB\xBF" "plain", "plain"},
        {"Messung f\xFCr 5 \xB0" "C", "Messung für 5 °C"},           // the code page, as before
    };
    for (const auto& c : cases) {
        const std::string p = dir.file("u.VE3");
        writeBytes(p, c.firstLine + "\r\ns\r\nh\r\n0\r\n");
        ASSERT_TRUE(LoadExpFile(ws, p, false, msgs)) << c.comment;
        EXPECT_EQ(ws.DatKommentar, c.comment);
        EXPECT_EQ(ws.ZeitEinheit, "s");
    }
}

TEST_F(FileSafety, CharactersTheCodePageLacksAreAskedForBeforeTheyAreLost) {
    const std::string p = dir.file("omega.VE3");
    writeBytes(p, "alt");
    ws.DatKommentar = "R in Ω, T in °C";
    msgs.answers = {plat::AnsNo};
    EXPECT_FALSE(WriteDataFile(ws, p, msgs));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.last().text.find("Ω"), std::string::npos) << msgs.last().text;
    EXPECT_NE(msgs.last().text.find(p), std::string::npos);
    EXPECT_EQ(msgs.last().style, plat::YesNo | plat::Exclamation);
    EXPECT_EQ(readBytes(p), "alt");

    msgs.answers = {plat::AnsYes};
    EXPECT_TRUE(WriteDataFile(ws, p, msgs));
    EXPECT_EQ(readBytes(p).substr(0, 17), "R in ?, T in \xB0" "C\r\n");

    // Code-page text that happens to form UTF-8 is kept as it was typed.
    ws.DatKommentar = "Ã¼";
    msgs.shown.clear();
    ASSERT_TRUE(WriteDataFile(ws, p, msgs));
    EXPECT_TRUE(msgs.shown.empty());
    Workspace back;
    ASSERT_TRUE(LoadExpFile(back, p, false, msgs));
    EXPECT_EQ(back.DatKommentar, "Ã¼");
}

TEST_F(FileSafety, QuotedTextsAreWrittenBackAsTheyWereRead) {
    for (const std::string unit : {"m in", " s", "a,b", "Zeile\r\nzwei", "h "}) {
        SCOPED_TRACE(unit);
        ws.ZeitEinheit = unit;
        ws.AnzMesspunkte = 0;
        const std::string d = dir.file("q.VE3");
        ASSERT_TRUE(WriteDataFile(ws, d, msgs));
        Workspace back;
        ASSERT_TRUE(LoadExpFile(back, d, false, msgs));
        EXPECT_EQ(back.ZeitEinheit, unit);
        EXPECT_EQ(dataFileBytes(back), readBytes(d));

        const std::string p = dir.file("q.VC3");
        writeBytes(p, projectFileBytes(ws, NoWindows{}, "01.01.2026"));
        Workspace proj;
        std::string data;
        ASSERT_TRUE(ReadProjectFile(proj, p, data, msgs));
        EXPECT_EQ(proj.ZeitEinheit, unit);
    }
}

TEST(NumberItems, ReadBackToWhatWasWritten) {
    // Near 1E+28 two neighbouring floats printed alike with seven digits, and
    // the file changed at every save; now every text is a fixed point.
    const float up = std::nextafter(1e28f, 1e30f);
    for (float v : {1e28f, up, std::nextafter(1e28f, 0.0f), 1.0f / 3, FLT_MAX, -FLT_MAX, 0.1f, 1e-40f}) {
        const std::string s = num::singleItem(v);
        const double back = num::val(s);
        ASSERT_LE(std::fabs(back), FLT_MAX) << s;
        EXPECT_EQ(num::singleItem(static_cast<float>(back)), s);
    }
    EXPECT_EQ(num::singleItem(1.0f / 3), ".3333333");  // seven digits where they suffice
    EXPECT_EQ(num::singleItem(up), "1.0000001E+28");
    EXPECT_EQ(static_cast<float>(num::val(num::singleItem(up))), up);
    for (double v : {DBL_MAX, -DBL_MAX, 1.7976931348623e308}) {
        const std::string s = num::doubleItem(v);
        ASSERT_TRUE(std::isfinite(num::val(s))) << s;
        EXPECT_EQ(num::doubleItem(num::val(s)), s);
    }
    EXPECT_EQ(num::doubleItem(DBL_MAX), "1.79769313486231E+308");
}

TEST(ReplacingWriter, KeepsTheFileUnlessItCanWriteTheWhole) {
    TempDir dir;
    // A file marked read-only is refused, not replaced.
    const std::string ro = dir.file("fest.txt");
    writeBytes(ro, "alt");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        writeFileReplacing(ro, "neu");
        ADD_FAILURE() << "read-only file replaced";
    } catch (const RunError& e) {
        EXPECT_EQ(std::string(e.what()), "Zugriff verweigert");
    }
    EXPECT_EQ(readBytes(ro), "alt");

    // A symbolic link is written through: the link stays, its target changes.
    const std::string target = dir.file("ziel.txt");
    const std::string link = dir.file("verweis.txt");
    writeBytes(target, "alt");
    fs::create_symlink("ziel.txt", link);
    writeFileReplacing(link, "neu");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target), "neu");

    // Links in a circle have no file at their end: refused, every link stays a link.
    const std::string a = dir.file("kreis_a.txt"), b = dir.file("kreis_b.txt"), self = dir.file("selbst.txt");
    fs::create_symlink("kreis_b.txt", a);
    fs::create_symlink("kreis_a.txt", b);
    fs::create_symlink("selbst.txt", self);
    for (const std::string& loop : {a, b, self}) {
        try {
            writeFileReplacing(loop, "neu");
            ADD_FAILURE() << "saved through a circle of links: " << loop;
        } catch (const RunError& e) {
            EXPECT_EQ(std::string(e.what()), "Fehler beim Zugriff auf Pfad/Datei (Verweise im Kreis)");
        }
    }
    for (const std::string& link : {a, b, self}) EXPECT_TRUE(fs::is_symlink(link)) << link;
    // A long chain that ends at a file is written through, as the system opens it.
    writeBytes(dir.file("kette0.txt"), "alt");
    for (int i = 1; i <= 39; ++i)
        fs::create_symlink("kette" + std::to_string(i - 1) + ".txt", dir.file("kette" + std::to_string(i) + ".txt"));
    writeFileReplacing(dir.file("kette39.txt"), "neu");
    EXPECT_EQ(readBytes(dir.file("kette0.txt")), "neu");
    EXPECT_TRUE(fs::is_symlink(dir.file("kette39.txt")));
    for (int i = 0; i <= 39; ++i) fs::remove(dir.file("kette" + std::to_string(i) + ".txt"));
    for (const std::string& link : {a, b, self}) fs::remove(link);

    // A name near the 255-byte limit can be saved.
    const std::string longName = dir.file(std::string(251, 'x') + ".VE3");
    writeFileReplacing(longName, "lang");
    EXPECT_EQ(readBytes(longName), "lang");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);  // no temporary left

    // No room for the whole file: "Datenträger voll", and the old file stays whole.
    const std::string full = dir.file("voll.txt");
    writeBytes(full, "alt");
    std::string what;
    try {
        FileSizeLimit disk(16);
        writeFileReplacing(full, std::string(4096, 'n'));
    } catch (const RunError& e) {
        what = e.what();
    }
    EXPECT_EQ(what, "Datenträger voll");
    EXPECT_EQ(readBytes(full), "alt");
}

// A save through links in a circle is refused with the file named, as one
// through a link that leads nowhere is, and no link turns into a file.
TEST_F(FileSafety, SavesThroughACircleOfLinksAreRefusedWithTheFileNamed) {
    const std::string a = dir.file("Daten.VE3"), b = dir.file("Zweit.VE3");
    fs::create_symlink("Zweit.VE3", a);
    fs::create_symlink("Daten.VE3", b);
    const std::string nowhere = dir.file("Nirgends.VE3");
    fs::create_symlink("fehlt/Daten.VE3", nowhere);
    for (const std::string& path : {a, nowhere}) {
        msgs.shown.clear();
        EXPECT_FALSE(WriteDataFile(ws, path, msgs)) << path;
        ASSERT_EQ(msgs.shown.size(), 1u) << path;
        EXPECT_NE(msgs.last().text.find("Datei: " + path), std::string::npos) << msgs.last().text;
        EXPECT_EQ(msgs.last().style, plat::Critical);
    }
    EXPECT_NE(msgs.last().text.find("Pfad nicht gefunden"), std::string::npos) << msgs.last().text;
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_TRUE(fs::is_symlink(b));
    EXPECT_FALSE(fs::exists(dir.file("fehlt")));
}

TEST_F(FileSafety, SessionKeepsTheDataFileWithItsFolder) {
    const std::string data = dir.file("irgendwo.VE3");
    writeBytes(data, kHead + "0\r\n");
    ws.DatFile = data;
    const std::string session = dir.file("VelLastSession.VC3");
    const std::string project = dir.file("Projekt.VC3");
    const std::string bytes = projectFileBytes(ws, NoWindows{}, "01.01.2026", true);
    writeBytes(session, bytes);
    EXPECT_NE(bytes.find("\r\n" + data + "\r\n"), std::string::npos);
    std::string name;
    ASSERT_TRUE(ReadProjectFile(ws, session, name, msgs));
    EXPECT_EQ(name, data);
    EXPECT_EQ(ProjectDataFilePath(dir.file("anderswo/VelLastSession.VC3"), name, "/kein/programm"), data);
    // A project keeps only the name, as always; an older session too.
    writeBytes(project, projectFileBytes(ws, NoWindows{}, "01.01.2026"));
    ASSERT_TRUE(ReadProjectFile(ws, project, name, msgs));
    EXPECT_EQ(name, "irgendwo.VE3");
}

// A save killed mid-write (kill -9) leaves its hidden temporary file behind.
// The next save into that folder removes such files: only names of our own
// pattern, only this user's regular files, only those untouched for longer
// than kStaleTemporaryAge, and none a live writer holds.
TEST(ReplacingWriter, RemovesOnlyItsOwnStaleTemporaries) {
    TempDir dir;
    const auto old = fs::file_time_type::clock::now() - kStaleTemporaryAge - std::chrono::minutes(5);
    const auto place = [&](const std::string& name, bool stale) {
        writeBytes(dir.file(name), std::string(1000, 'x'));
        if (stale) fs::last_write_time(dir.file(name), old);
    };
    const struct {
        const char* name;
        bool stale, removed;
    } cases[] = {
        {".vel0.tmp", true, true},          {".vel123456.tmp", true, true},   {".vel42.tmp", false, false},  // too young
        {".vel1234567.tmp", true, false},   {".vel12a.tmp", true, false},     {".vel.tmp", true, false},
        {"vel123.tmp", true, false},        {".vel123.tmp.bak", true, false}, {".VEL123.TMP", true, false},
        {"Messung.VE3", true, false},
    };
    for (const auto& c : cases) place(c.name, c.stale);
    // one held by a writer that is still at work
    place(".vel777.tmp", true);
    const int held = ::open(dir.file(".vel777.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // a link and a folder of our pattern are not ours to remove
    fs::create_symlink("Messung.VE3", dir.file(".vel555.tmp"));
    fs::create_directory(dir.file(".vel556.tmp"));

    writeFileReplacing(dir.file("neu.VE3"), "neu");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir.file(".vel777.tmp"))) << "held by a live writer";
    EXPECT_TRUE(fs::is_symlink(dir.file(".vel555.tmp")));
    EXPECT_TRUE(fs::is_directory(dir.file(".vel556.tmp")));
    ::close(held);
    // the writer's own temporary is gone once the file stands
    EXPECT_EQ(readBytes(dir.file("neu.VE3")), "neu");
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) temporaries += e.path().filename().string().ends_with(".tmp");
    EXPECT_EQ(temporaries, 8) << ".vel42, .vel1234567, .vel12a, .vel, vel123, .vel777, .vel555, .vel556 (and no new one)";
}

// The writer that never replaces: a name taken by a file, a link or even an
// empty file keeps it, and nothing of ours is left beside it.
TEST(ReplacingWriter, AWriterOfNewFilesNeverReplaces) {
    TempDir dir;
    EXPECT_TRUE(writeFileNew(dir.file("a.CSV"), "erstes"));
    EXPECT_EQ(readBytes(dir.file("a.CSV")), "erstes");
    EXPECT_FALSE(writeFileNew(dir.file("a.CSV"), "zweites"));
    EXPECT_EQ(readBytes(dir.file("a.CSV")), "erstes");
    writeBytes(dir.file("leer.CSV"), "");
    EXPECT_FALSE(writeFileNew(dir.file("leer.CSV"), "zweites"));
    EXPECT_EQ(readBytes(dir.file("leer.CSV")), "");
    fs::create_symlink("nirgends.CSV", dir.file("verweis.CSV"));
    EXPECT_FALSE(writeFileNew(dir.file("verweis.CSV"), "zweites"));
    EXPECT_FALSE(fs::exists(dir.file("nirgends.CSV")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3) << "no temporary left";
    EXPECT_THROW(writeFileNew(dir.file("fehlt/a.CSV"), "x"), RunError);
}
