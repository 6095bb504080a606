/*
 * Drives the loading, saving, previewing and dialogs of the measurement data file against real
 * files in a temporary folder. Tests write raw bytes, load them into a Workspace and check its
 * fields, or save a Workspace and compare the bytes on disk. Dialog and message answers come from
 * scripted queues used up in order, and the messages shown pile up in a list that tests clear
 * before counting. ExpData is filled from index 1, so point 3 of the example is ExpData[3].
 */
#include "shared/data_file.h"

#include "engine/exp_c0.h"
#include "shared/axis_ranges.h"
#include "shared/exp_statistics.h"
#include "support/fake_forms.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using namespace vel;
using namespace testing_support;

namespace {

// The three points differ on purpose: the second is excluded, the third alone has k, lambda and
// lambda_inf, and there are two temperatures. The counts expected from the analysis follow from
// this, so changing a value here changes several tests.
const std::string kExample =
    "Versuch 1\r\n"
    "min\r\n"
    "t, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n"
    "3\r\n"
    "0,0.1,0,0,0,0,0,298.15,0,0,0,0,0\r\n"
    "5,0.08,0,0,0.02,0,0,298.15,0,0,0,0,-1\r\n"
    "12.5,0.05,0,0,0.05,0,0.0123,300,1.5,2.5,0,0,0\r\n";

// The example as the program writes it: items without a zero before the point.
const std::string kExampleWritten =
    "Versuch 1\r\n"
    "min\r\n"
    "t, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n"
    "3\r\n"
    "0,.1,0,0,0,0,0,298.15,0,2.5,0,0,0\r\n"
    "5,.08,0,0,.02,0,0,298.15,0,2.5,0,0,-1\r\n"
    "12.5,.05,0,0,.05,0,.0123,300,1.5,2.5,0,0,0\r\n";

// A decimal comma in every C++ stream and, where the system has it, in C too:
// the files must not notice.
class GermanLocale {
public:
    // old_ has to be taken in the initializer, before the body replaces the global locale;
    // otherwise the destructor would restore the comma.
    GermanLocale() : old_(std::locale()) {
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
            char do_thousands_sep() const override { return '.'; }
        };
        // Starting from the classic locale changes the number punctuation alone. The locale owns
        // the facet by reference count, so nothing here deletes it.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
        // If the system lacks this locale, setlocale returns null and leaves the C locale as it
        // was; the test then still covers the C++ streams.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~GermanLocale() {
        std::locale::global(old_);
        // The earlier C locale is not saved; \"C\" is what a program starts with.
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale old_;
};

// GoogleTest builds a new fixture for each test, so folder, workspace and messages start fresh and
// no test depends on another.
struct DataFileTest : ::testing::Test {
    TempDir dir;
    Workspace ws;
    ScriptedMessages msgs;

    // Writes the example anew on each call and returns its path, so a test can load it without
    // preparing anything.
    std::string example() {
        const std::string p = dir.file("example.VE3");
        writeBytes(p, kExample);
        return p;
    }
};

} // namespace

TEST_F(DataFileTest, ExampleLoadsAndAnalyses) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_EQ(ws.ZeitIndexAlt, 1);
    EXPECT_EQ(ws.DatKommentar, "Versuch 1");
    EXPECT_EQ(ws.ExpData[2].exclude, -1);
    // Exact comparison with the double literal: a k that had passed through a float would fail,
    // since 0.0123 has no exact binary form.
    EXPECT_EQ(ws.ExpData[3].k, 0.0123);
    EXPECT_EQ(ws.ExpData[3].T, 300);
    EXPECT_EQ(ws.ExpData[3].lambda, 1.5f);
    // The first two points carry 0 in this column and the third 2.5. The set keeps one value,
    // which the writer then repeats on every point line.
    EXPECT_EQ(ws.LambdaInf, 2.5);

    // The analysis results have to exist before the start concentrations and axis ranges are
    // worked out from the set, so these calls keep this order.
    AnalyseExpData(ws, nullptr);
    // The excluded point is counted here too: the file has just three points. It appears again in
    // AnzAus.
    EXPECT_EQ(ws.Anzct, 3);
    EXPECT_EQ(ws.AnzkT, 1);
    EXPECT_EQ(ws.AnzAus, 1);
    EXPECT_EQ(ws.AnzTemp, 2);
    EXPECT_EQ(ws.HatLambda, -1);
    EXPECT_EQ(ws.cA0Exp, 0.1f);
    EXPECT_EQ(ws.tMaxExp, 12.5f);

    SetC0FromExpData(ws);
    CalcAxisRanges(ws, -5);
    EXPECT_EQ(ws.Bereiche.ZeitMin, 0);
    // The limits are the data widened by 5 %: 12.5 * 1.05 = 13.125. For ln cA the data run from ln
    // 0.05 = -2.995732 to ln 0.1 = -2.302585, a span of 0.693147, so 0.034657 is added at both
    // ends. The time axis still starts at 0.
    EXPECT_FLOAT_EQ(ws.Bereiche.ZeitMax, 13.125f);
    EXPECT_NEAR(ws.Bereiche.LncAMin, -3.030390, 1e-6);
    EXPECT_NEAR(ws.Bereiche.LncAMax, -2.267928, 1e-6);
}

TEST_F(DataFileTest, WritesTheLayoutWithPointDecimalsInAnyLocale) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    const std::string out = dir.file("out.VE3");
    {
        // Lives until the closing brace, so the save runs with the decimal comma and the reading
        // below does not.
        GermanLocale german;
        ASSERT_TRUE(WriteDataFile(ws, out, msgs));
    }
    EXPECT_EQ(readBytes(out), kExampleWritten);

    // write -> read -> write is byte-identical
    Workspace again;
    // Reading into a fresh workspace means that a field lost in the file cannot be covered up by a
    // value left from the first load.
    ASSERT_TRUE(LoadExpFile(again, out, false, msgs));
    EXPECT_EQ(dataFileBytes(again), kExampleWritten);
}

// Checks the text of numbers at the edges of the format: a zero before the point is dropped,
// exponents have a sign and at least two digits, and digits beyond 7 or 15 are rounded away.
TEST_F(DataFileTest, DigitsOfSingleAndDoubleItems) {
    ws.AnzMesspunkte = 1;
    MessPunkt& p = ws.ExpData[1];
    p.t = 1.0 / 3;           // Single item: 7 digits
    p.c[1] = 1.0 / 3;        // Double item: 15 digits
    p.c[2] = -2.5e-20;
    p.c[3] = 1e300;
    p.k = 123456789012345678.0;
    p.lambda = 1e-7f;
    p.exclude = -1;
    ws.LambdaInf = 0.1;
    std::string line;
    {
        GermanLocale german;
        const std::string bytes = dataFileBytes(ws);
        // Cuts out the last line. The final line end begins at size - 2, so searching backwards
        // from size - 3 skips it and finds the one before; + 2 steps past that to the first
        // character of the point.
        line = bytes.substr(bytes.rfind("\r\n", bytes.size() - 3) + 2);
    }
    EXPECT_EQ(line, ".3333333,.333333333333333,-2.5E-20,1E+300,0,0,1.23456789012346E+17,0,1E-07,.1,0,0,-1\r\n");

    const std::string path = dir.file("digits.VE3");
    ASSERT_TRUE(WriteDataFile(ws, path, msgs));
    Workspace back;
    ASSERT_TRUE(LoadExpFile(back, path, false, msgs));
    // The text .3333333 reads back as the float just below that of 1/3. EXPECT_FLOAT_EQ allows 4
    // units in the last place, so this passes where exact equality would not.
    EXPECT_FLOAT_EQ(static_cast<float>(back.ExpData[1].t), static_cast<float>(1.0 / 3));  // 7 digits
    // The value comes back as its 15-digit text, not as 1.0 / 3; this loss is part of the format.
    EXPECT_EQ(back.ExpData[1].c[1], 0.333333333333333);
    EXPECT_EQ(back.ExpData[1].c[3], 1e300);
    EXPECT_FLOAT_EQ(back.ExpData[1].lambda, 1e-7f);
}

TEST_F(DataFileTest, CommentIsCodePage1252OnDisk) {
    ws.DatKommentar = "Größe € ä";
    const std::string path = dir.file("umlaut.VE3");
    ASSERT_TRUE(WriteDataFile(ws, path, msgs));
    // The first line is nine one-byte characters plus the line end, 11 bytes. The literal is split
    // after \\xDF because the following e would otherwise be read as a hex digit of the same
    // escape.
    EXPECT_EQ(readBytes(path).substr(0, 11), "Gr\xF6\xDF" "e \x80 \xE4\r\n");
    Workspace back;
    ASSERT_TRUE(LoadExpFile(back, path, false, msgs));
    EXPECT_EQ(back.DatKommentar, "Größe € ä");
}

// The unit text is kept exactly as read, while the index falls back to 0 for a text such as
// \"Std\" that is not in the list.
TEST_F(DataFileTest, UnitTextSetsTheOldIndex) {
    const std::pair<const char*, int> cases[] = {{"s", 0}, {"min", 1}, {"h", 2}, {"d", 3}, {"a", 4}, {"S", 0}, {"Std", 0}};
    for (auto [unit, index] : cases) {
        const std::string p = dir.file("u.VE3");
        writeBytes(p, std::string("x\r\n") + unit + "\r\nheader\r\n0\r\n");
        // 9 is none of the expected indexes, so a load that fails to set the index is noticed even
        // where 0 is expected.
        ws.ZeitIndexAlt = 9;
        ASSERT_TRUE(LoadExpFile(ws, p, false, msgs)) << unit;
        EXPECT_EQ(ws.ZeitEinheit, unit);
        EXPECT_EQ(ws.ZeitIndexAlt, index) << unit;
    }
}

TEST_F(DataFileTest, BadFilesLeaveTheLoadedDataIntact) {
    // An array, not a pointer, so that sizeof gives the full length. Its first byte is zero: a
    // string built from the bare pointer would be empty and merely repeat the empty-file case.
    static constexpr char kGarbage[] = "\x00\xFF\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR\x00\x01";
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    // Comment and unit differ from those of the loaded example, so a load that copies the head
    // before the points have proved good shows up in the checks below.
    const std::string head = "Neu\r\ns\r\nheader\r\n";
    // The number cases sit just outside their types: 40000 and 99999 exceed the 16-bit limit of
    // 32767, and 1E+39 exceeds the largest Single, about 3.4E+38.
    const std::pair<const char*, std::string> cases[] = {
        {"missing line", head + "3\r\n0,1,0,0,0,0,0,0,0,0,0,0,0\r\n5,1,0,0,0,0,0,0,0,0,0,0,0\r\n"},
        {"count larger than the lines", head + "2\r\n0,1,0,0,0,0,0,0,0,0,0,0,0\r\n"},
        {"short point line at the end", head + "1\r\n0,1,0,0,0\r\n"},
        {"non-number", head + "1\r\n0,abc,0,0,0,0,0,0,0,0,0,0,0\r\n"},
        {"count of 40000", head + "40000\r\n"},
        {"negative count", head + "-3\r\n"},
        {"count not a number", head + "drei\r\n"},
        {"no count", head},
        {"empty file", ""},
        {"binary garbage", std::string(kGarbage, sizeof kGarbage - 1)},
        {"lambda beyond Single", head + "1\r\n0,1,0,0,0,0,0,0,1E+39,0,0,0,0\r\n"},
        {"exclude beyond Integer", head + "1\r\n0,1,0,0,0,0,0,0,0,0,0,0,99999\r\n"},
    };
    for (const auto& [name, bytes] : cases) {
        msgs.shown.clear();
        const std::string p = dir.file("bad.VE3");
        writeBytes(p, bytes);
        EXPECT_FALSE(LoadExpFile(ws, p, false, msgs)) << name;
        // Stops the test here if no message came, before last() is used, and also rules out a
        // second message for the same failure.
        ASSERT_EQ(msgs.shown.size(), 1u) << name;
        EXPECT_EQ(msgs.last().title, "Meldung von LoadExpFile") << name;
        EXPECT_EQ(msgs.last().style, plat::Critical) << name;
        EXPECT_EQ(ws.AnzMesspunkte, 3) << name;
        EXPECT_EQ(ws.DatKommentar, "Versuch 1") << name;
        EXPECT_EQ(ws.ZeitEinheit, "min") << name;
        EXPECT_EQ(ws.LambdaInf, 2.5) << name;
        EXPECT_EQ(ws.ExpData[3].k, 0.0123) << name;
    }
    msgs.shown.clear();
    EXPECT_FALSE(LoadExpFile(ws, dir.file("missing.VE3"), true, msgs));
    // Nothing was read, so the message names the file but no line.
    EXPECT_EQ(msgs.last().text, "Datei nicht gefunden\r\nDatei: " + dir.file("missing.VE3"));
    EXPECT_EQ(ws.AnzMesspunkte, 3);
}

TEST_F(DataFileTest, ErrorTextsAreTheSystems) {
    const std::string head = "x\r\ns\r\nh\r\n";
    const struct {
        std::string bytes;
        const char* text;
        int line;
    } cases[] = {
        {head + "2\r\n0,1,0,0,0,0,0,0,0,0,0,0,0\r\n", "Einlesen hinter Dateiende", 6},
        {head + "1\r\n0,x,0,0,0,0,0,0,0,0,0,0,0\r\n", "Typen unverträglich", 5},
        {head + "40000\r\n", "Überlauf", 4},
    };
    for (const auto& c : cases) {
        const std::string p = dir.file("e.VE3");
        writeBytes(p, c.bytes);
        EXPECT_FALSE(LoadExpFile(ws, p, false, msgs));
        EXPECT_EQ(msgs.last().text, std::string(c.text) + "\r\nDatei: " + p + "\r\nZeile: " + std::to_string(c.line));
    }
}

// Items are read as a stream, not line by line: the first point takes 3 items from one line and 10
// from the next, 13 in all. The third line is skipped whole, so its commas do no harm.
TEST_F(DataFileTest, ItemsMayBeQuotedOrSpreadOverLines) {
    const std::string p = dir.file("spread.VE3");
    writeBytes(p, "c\r\n\"h\"\r\nany third line, with commas\r\n 2\r\n1,2,3\r\n4,5,6,7,8,9,10,11,12,-1\r\n"
                  "  2.5E+01 , 1D-3,0,0,0,0,0,0,0,0,0,0,0\r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    EXPECT_EQ(ws.ZeitEinheit, "h");
    EXPECT_EQ(ws.AnzMesspunkte, 2);
    EXPECT_EQ(ws.ExpData[1].c[2], 3);
    EXPECT_EQ(ws.ExpData[1].k, 7);
    EXPECT_EQ(ws.ExpData[1].T, 8);
    // The second point has 0 in this column and does not overwrite the 10 from the first.
    EXPECT_EQ(ws.LambdaInf, 10);
    EXPECT_EQ(ws.ExpData[1].exclude, -1);
    EXPECT_EQ(ws.ExpData[2].t, 25);
    // An exponent written with D counts like one with E, and blanks around an item are ignored.
    EXPECT_EQ(ws.ExpData[2].c[1], 1e-3);
}

TEST_F(DataFileTest, CountZeroReplacesOrAppendsNothing) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    const std::string p = dir.file("zero.VE3");
    writeBytes(p, "leer\r\nmin\r\nh\r\n0\r\n");
    // Appending comes first, while there are still three points that an empty file could wrongly
    // clear.
    ASSERT_TRUE(LoadExpFile(ws, p, true, msgs));
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.DatKommentar, "Versuch 1");
    ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    EXPECT_EQ(ws.AnzMesspunkte, 0);
    EXPECT_EQ(ws.DatKommentar, "leer");
}

TEST_F(DataFileTest, ReplacingWithoutLambdaInfDropsTheOldValue) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    // Makes sure there is an old value, so that the 0 at the end proves a reset.
    ASSERT_EQ(ws.LambdaInf, 2.5);
    const std::string p = dir.file("nolambda.VE3");
    writeBytes(p, "x\r\nmin\r\nh\r\n1\r\n0,1,0,0,0,0,0,0,0,0,0,0,0\r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, true, msgs));
    EXPECT_EQ(ws.LambdaInf, 2.5);  // appending keeps the set's value
    ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    EXPECT_EQ(ws.LambdaInf, 0);    // a new set has none
}

TEST_F(DataFileTest, AppendingConvertsIntoTheCurrentUnit) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));  // min
    const std::string p = dir.file("seconds.VE3");
    writeBytes(p, "anderer\r\ns\r\nh\r\n1\r\n120,0.04,0,0,0,0,0.6,300,0,0,0,0,0\r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, true, msgs));
    EXPECT_EQ(ws.ZeitEinheit, "min");
    EXPECT_EQ(ws.DatKommentar, "Versuch 1");
    ASSERT_EQ(ws.AnzMesspunkte, 4);
    EXPECT_DOUBLE_EQ(ws.ExpData[4].t, 2);     // 120 s = 2 min
    EXPECT_DOUBLE_EQ(ws.ExpData[4].k, 36);    // 0.6 /s = 36 /min
    // The points already present keep their times; conversion applies to the appended ones.
    EXPECT_EQ(ws.ExpData[1].t, 0);
    EXPECT_EQ(ws.ExpData[3].t, 12.5);

    // r(P)-c(S) pairs carry a rate in t: divided
    ws.ModelNr = 10;
    ws.EnzymRS = kTrue;
    writeBytes(p, "rs\r\ns\r\nh\r\n1\r\n0.5,0,0.2,0,0,0,0,0,0,0,0,0,0\r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, true, msgs));
    // A rate per second grows when expressed per minute: 0.5 / (1/60) = 30. Treated as a time it
    // would have become 0.5 / 60.
    EXPECT_DOUBLE_EQ(ws.ExpData[5].t, 30);
}

TEST_F(DataFileTest, FailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    const std::string target = dir.file("keep.VE3");
    // The old content differs from what the writer produces, so the comparison after the save
    // proves that the file was replaced.
    writeBytes(target, kExample);
    // A save that cannot be written reports it and touches no file.
    const std::string missing = dir.file("gone/keep.VE3");
    EXPECT_FALSE(WriteDataFile(ws, missing, msgs));
    EXPECT_EQ(msgs.last().title, "Meldung von WriteDataFile");
    EXPECT_EQ(msgs.last().text, "Pfad nicht gefunden\r\nDatei: " + missing);
    // Writing over a file replaces it in one step and leaves no temporary file.
    ASSERT_TRUE(WriteDataFile(ws, target, msgs));
    EXPECT_EQ(readBytes(target), kExampleWritten);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // These are example.VE3 and keep.VE3. A leftover temporary file, or a folder created for the
    // failed save, would make it three.
    EXPECT_EQ(files, 2);
}

TEST_F(DataFileTest, LoadDialogReplacesOnlyAfterASuccessfulRead) {
    ScriptedFileOpen dialog;
    FakeForms forms;
    ws.DatDir = dir.path().string();
    ws.setProgramFolder(dir.path().string());
    ASSERT_TRUE(LoadExpFile(ws, example(), false, msgs));
    ws.DatFile = dir.file("example.VE3");
    // Marks the set as changed, so the cancelled and the failed load can be seen to keep the flag
    // and the good one to clear it.
    ws.ExpGeaendert = kTrue;

    // cancel: nothing changes
    auto r = LoadExpFileDialog(ws, false, dialog, msgs, &forms);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0].caption, "Laden experimenteller Daten");
    EXPECT_EQ(dialog.asked[0].pattern, "*.VE3");
    EXPECT_EQ(dialog.asked[0].presetPath, ws.DatFile);
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpGeaendert, kTrue);

    // a file that fails keeps the changed data and their name
    const std::string bad = dir.file("bad.VE3");
    // Announces five points and holds none, so the failure comes after the head has been read.
    writeBytes(bad, "x\r\ns\r\nh\r\n5\r\n");
    dialog.answers.push_back({false, bad, "bad.VE3", dir.path().string()});
    r = LoadExpFileDialog(ws, false, dialog, msgs, &forms);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(ws.AnzMesspunkte, 3);
    EXPECT_EQ(ws.ExpGeaendert, kTrue);
    EXPECT_EQ(ws.DatFile, dir.file("example.VE3"));

    // a good file replaces the set, analyses it and configures an open editor
    FakeForm& editor = forms.open(plat::frmDatedit);
    const std::string good = dir.file("VelLastSession.ve3");
    writeBytes(good, kExample);
    dialog.answers.push_back({false, good, "VelLastSession.ve3", dir.path().string()});
    r = LoadExpFileDialog(ws, false, dialog, msgs, &forms);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(ws.ExpGeaendert, 0);
    EXPECT_EQ(ws.DatFile, good);
    EXPECT_EQ(ws.DatTitel, "VelLastSession.ve3");
    // The test does not call AnalyseExpData itself; the count shows that the dialog function ran
    // it.
    EXPECT_EQ(ws.Anzct, 3);
    EXPECT_EQ(ws.LastSessionGeladen, 0);  // the session file is VelLastSession.VC3
    EXPECT_EQ(editor.captionOf("TSort"), "Zeit-Sortieren");

    dialog.answers.push_back({false, good, "VelLastSession.ve3", dir.path().string()});
    r = LoadExpFileDialog(ws, true, dialog, msgs, &forms);
    EXPECT_EQ(dialog.asked.back().caption, "Daten aus gewähltem File anfügen");
    // Three points from the replacement plus the same three appended.
    EXPECT_EQ(ws.AnzMesspunkte, 6);
}

TEST_F(DataFileTest, SaveDialogAndTheQuestionBeforeExit) {
    ScriptedFileDialogs dialogs;
    ws.DatFile = "/old/x.VE3";
    ws.DatTitel = "x.VE3";
    ws.DatDir = "/old/";
    // With an empty queue the dialog counts as cancelled, and file name and folder have to stay as
    // they were.
    EXPECT_FALSE(SaveExpFileDialog(ws, dialogs, msgs));  // cancelled
    EXPECT_EQ(ws.DatFile, "/old/x.VE3");
    EXPECT_EQ(ws.DatDir, "/old/");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Datenfile speichern unter ...");
    EXPECT_EQ(dialogs.asked[0].filter, "Datenfile (*.VE3)|*.VE3");
    EXPECT_EQ(dialogs.asked[0].defaultExt, ".VE3");
    EXPECT_EQ(dialogs.asked[0].initialDir, "/old/");
    EXPECT_EQ(dialogs.asked[0].fileName, "/old/x.VE3");

    const std::string path = dir.file("neu.VE3");
    dialogs.answers.push_back(plat::FileChoice{path, "neu.VE3"});
    EXPECT_TRUE(SaveExpFileDialog(ws, dialogs, msgs));
    EXPECT_EQ(ws.DatFile, path);
    EXPECT_EQ(ws.DatTitel, "neu.VE3");
    // The folder is stored with a closing slash, in the same form as \"/old/\" above.
    EXPECT_EQ(ws.DatDir, dir.path().string() + "/");

    // Yes saves (cancelled dialog -> cancel), No goes on, Cancel cancels.
    msgs.answers = {plat::AnsYes, plat::AnsNo, plat::AnsCancel, plat::AnsYes};
    // True means that the caller must stop. The four answers are used up in order: Yes with a
    // cancelled save dialog stops, No goes on, Cancel stops, and Yes with a completed save goes
    // on.
    EXPECT_TRUE(AskSaveChangedData(ws, dialogs, msgs));
    EXPECT_EQ(msgs.last().text, "Die experimentellen Daten wurden geändert.\r\nJetzt speichern?");
    EXPECT_EQ(msgs.last().style, 51);
    EXPECT_EQ(msgs.last().title, "WARNUNG");
    EXPECT_FALSE(AskSaveChangedData(ws, dialogs, msgs));
    EXPECT_TRUE(AskSaveChangedData(ws, dialogs, msgs));
    dialogs.answers.push_back(plat::FileChoice{path, "neu.VE3"});
    EXPECT_FALSE(AskSaveChangedData(ws, dialogs, msgs));
}

TEST_F(DataFileTest, PreviewReadsTheHead) {
    std::string comment, unit;
    int16_t count = 0;
    ASSERT_TRUE(ViewExpFile(example(), comment, unit, count, msgs));
    EXPECT_EQ(comment, "Versuch 1");
    EXPECT_EQ(unit, "min");
    EXPECT_EQ(count, 3);
    const std::string p = dir.file("short.VE3");
    writeBytes(p, "nur Kommentar\r\n");
    // A marker value: it shows that a failed preview leaves the count alone, although the comment
    // read before the failure has already been handed over.
    count = 7;
    EXPECT_FALSE(ViewExpFile(p, comment, unit, count, msgs));
    EXPECT_EQ(msgs.last().title, "Meldung von ViewExpFile");
    EXPECT_EQ(comment, "nur Kommentar");
    EXPECT_EQ(count, 7);
    // A count the loader refuses is not shown as one: none, or a negative one.
    for (const char* line : {"\r\n", "-3\r\n"}) {
        writeBytes(p, std::string("Kommentar\r\nmin\r\nheader\r\n") + line);
        msgs.shown.clear();
        EXPECT_FALSE(ViewExpFile(p, comment, unit, count, msgs)) << line;
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_NE(msgs.last().text.find("\r\nDatei: " + p + "\r\nZeile: 4"), std::string::npos) << msgs.last().text;
        EXPECT_EQ(count, 7);
    }
}

TEST_F(DataFileTest, TimeIsReadAtDoublePrecisionAndWrittenAsASingle) {
    // A hand-made file may give t with more digits than a Single holds; the
    // point keeps them (the file's text read as a Double).
    const std::string p = dir.file("fine.VE3");
    writeBytes(p, "x\r\ns\r\nh\r\n2\r\n0.123456789,1,0,0,0,0,0,0,0,0,0,0,0\r\n"
                  "0.3333333,1,0,0,0,0,0,0,0,0,0,0,0\r\n");
    ASSERT_TRUE(LoadExpFile(ws, p, false, msgs));
    // Exact equality holds only if the text went straight to a double; a float in between would
    // change the later digits.
    EXPECT_EQ(ws.ExpData[1].t, 0.123456789);
    EXPECT_EQ(ws.ExpData[2].t, 0.3333333);

    // A time beyond the Single range cannot be written: the overflow is
    // reported and the old file stays as it was.
    const std::string target = dir.file("keep.VE3");
    writeBytes(target, kExample);
    // The first point can be written and the second cannot, so the unchanged file also shows that
    // nothing reaches the target before all points are converted.
    ws.ExpData[2].t = 1e39;
    EXPECT_FALSE(WriteDataFile(ws, target, msgs));
    EXPECT_EQ(msgs.last().title, "Meldung von WriteDataFile");
    EXPECT_EQ(msgs.last().text, "Überlauf\r\nDatei: " + target);
    EXPECT_EQ(readBytes(target), kExample);
}
