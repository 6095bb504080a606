/*
 * Checks the small helpers of shared/general.h. Key filtering, messages, paths and character
 * deletion are tested as plain input and output. The folder test needs a fixture because the
 * current directory is shared by the whole process. The pointer tests hand a FakeCursor to
 * Hourglass, and BusyScope drives that same Hourglass from its constructor and destructor, so
 * count and pointer together show whether On and Off stayed balanced.
 */
#include "shared/general.h"
#include "platform/run_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace vel;
namespace fs = std::filesystem;

TEST(CheckNumKey, AcceptsNumberKeysRewritesCommaRejectsTheRest) {
    struct Case {
        int key;
        bool accepted;
        int after;
    };
    // The rejected keys include the neighbours of the digit range, '/' (47) and ':' (58), so a
    // range check that is off by one shows. Of the control codes, 8, 13 and 127 pass, while 9, 10
    // and 27 do not.
    const Case cases[] = {
        {',', true, '.'}, {'.', true, '.'}, {'0', true, '0'}, {'9', true, '9'}, {'-', true, '-'},
        {'E', true, 'E'}, {'e', true, 'e'}, {8, true, 8},       {13, true, 13},   {127, true, 127},
        {'+', false, '+'}, {' ', false, ' '}, {'d', false, 'd'}, {'/', false, '/'}, {':', false, ':'},
        {0, false, 0},     {1, false, 1},     {3, false, 3},     {9, false, 9},     {10, false, 10},
        {22, false, 22},   {27, false, 27},   {31, false, 31},   {228, false, 228},
    };
    for (const Case& c : cases) {
        // CheckNumKey changes its argument in place (',' comes back as '.'), so it gets a copy of
        // the const table entry.
        int key = c.key;
        EXPECT_EQ(CheckNumKey(key), c.accepted) << "key " << c.key;
        EXPECT_EQ(key, c.after) << "key " << c.key;
    }
}

TEST(OutOfRange, OneTextForTypedNumbersAndForLinesOfAValueHeld) {
    const std::string beyond = " liegt außerhalb des Zahlenbereichs.";
    EXPECT_EQ(OutOfRangeText(" 1E40 ", "die Zeit t"), "Die Zahl \"1E40\" für die Zeit t" + beyond);
    EXPECT_EQ(OutOfRangeText("-1e400", ""), "Die Zahl \"-1e400\"" + beyond);
    // a value held is written as a Double; beyond even that, left out
    EXPECT_EQ(OutOfRangeLine(1E40, "k1", "\r\n"), "- Die Zahl \"1E+40\" für k1" + beyond + "\r\n");
    // -3.5E38 fits a double but lies beyond the float limit of about 3.4E38, so the number can
    // still be printed; an infinity leaves no number to show.
    EXPECT_EQ(OutOfRangeLine(-3.5E38, "k1", "\n"), "- Die Zahl \"-3.5E+38\" für k1" + beyond + "\n");
    EXPECT_EQ(OutOfRangeLine(-INFINITY, "k1", "\n"), "- Die Zahl für k1" + beyond + "\n");
}

TEST(ShortenPath, KeepsHeadAndTailFromFirstSeparatorInWindow) {
    // 70 characters; L - n + 6 = 16: the backslash at 13 is before the window,
    // the first one at or after 16 is at 21.
    const std::string path = "C:\\Programme\\VELORAN\\Messdaten\\Versuchsreihe\\Kinetik\\Probe_A_12345.VE3";
    ASSERT_EQ(path.size(), 70u);
    EXPECT_EQ(ShortenPath(path, 60), "C:\\...\\Messdaten\\Versuchsreihe\\Kinetik\\Probe_A_12345.VE3");

    struct Case {
        std::string path;
        std::string shortened;
    };
    const std::string sixty(60, 'a');
    // The window start moves with the length: for the 71-character /home path it is 17, so the
    // separator at 12 is too early, while for the 65-character one it is 11 and the separator at
    // 15 is found.
    const Case cases[] = {
        {sixty, sixty},                                            // exactly n: unchanged
        {"/ab" + std::string(67, 'x'), "/ab..."},                  // no separator in the window
        {"C:\\" + std::string(11, 'x') + "\\" + std::string(55, 'y'), "C:\\..."}, // separator at 15: too early
        {"C:\\" + std::string(12, 'x') + "\\" + std::string(54, 'y'), "C:\\...\\" + std::string(54, 'y')}, // at 16
        {"/home/" + std::string(5, 'u') + "/" + std::string(59, 'f'), "/ho..."},
        {"/home/u/" + std::string(6, 'x') + "/" + std::string(50, 'z'), "/ho.../" + std::string(50, 'z')},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenPath(c.path, 60), c.shortened) << c.path;
}

TEST(ShortenPath, CountsCharactersNotBytes) {
    // 61 characters with umlauts: the head keeps whole characters and the window
    // starts at character 7, where the separator is.
    const std::string path = "äöü/xx/" + std::string(54, 'k');
    EXPECT_EQ(ShortenPath(path, 60), "äöü.../" + std::string(54, 'k'));
    const std::string sixty = "ä" + std::string(59, 'k');
    // 60 characters but 61 bytes in UTF-8: a byte count would shorten this path.
    EXPECT_EQ(ShortenPath(sixty, 60), sixty);
}

TEST(StripPathAndDeleteChars, Table) {
    const std::string full = "/home/lab/daten/probe.VE3";
    const std::string copy = full;
    EXPECT_EQ(StripPath(full), "probe.VE3");
    EXPECT_EQ(full, copy);
    EXPECT_EQ(StripPath("probe.VE3"), "probe.VE3");
    EXPECT_EQ(StripPath("C:\\VELORAN\\daten\\probe.VE3"), "probe.VE3");
    EXPECT_EQ(StripPath("daten/"), "");
    EXPECT_EQ(StripPath(""), "");

    // The separator stays with the folder, so FolderOf(p) + StripPath(p) gives p again.
    EXPECT_EQ(FolderOf(full), "/home/lab/daten/");
    EXPECT_EQ(FolderOf("C:\\VELORAN\\probe.VE3"), "C:\\VELORAN\\");
    EXPECT_EQ(FolderOf("probe.VE3"), "");
    EXPECT_EQ(UpperCase("probe-ä.ve3"), "PROBE-ä.VE3"); // only ASCII letters change
    EXPECT_TRUE(SameFileName("/a/VelLastSession.ve3", "C:\\b\\VelLastSession.ve3"));
#ifndef _WIN32
    EXPECT_FALSE(SameFileName("/a/VelLastSession.ve3", "/a/VELLASTSESSION.VE3")); // two files here
#endif
    EXPECT_FALSE(SameFileName("/a/probe.VE3", "/a/probe2.VE3"));

    EXPECT_EQ(DeleteChars("\"C:\\a.VC3\"", 1, 1), "C:\\a.VC3\"");
    // Positions count from 1, so 9 is the closing quote of this 9-character text.
    EXPECT_EQ(DeleteChars("C:\\a.VC3\"", 9, 1), "C:\\a.VC3");
    EXPECT_EQ(DeleteChars("abcdef", 2, 3), "aef");
    EXPECT_EQ(DeleteChars("abc", 2, 0), "abc");
    EXPECT_EQ(DeleteChars("abc", 3, 5), "ab");
    EXPECT_EQ(DeleteChars("abc", 7, 1), "abc");
    // An invalid call is the program's run-time error 5, which the callers' handlers report.
    for (auto [pos, n] : {std::pair{0, 1}, std::pair{2, -3}}) {
        // Position 0 lies before the first character and -3 is a negative count; both must throw
        // rather than return the text unchanged.
        try {
            DeleteChars("abc", pos, n);
            ADD_FAILURE() << "no error for " << pos << ", " << n;
        } catch (const vel::RunError& e) {
            EXPECT_EQ(e.code(), vel::RunErrorCode::InvalidCall);
        }
    }
}

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "prog");
        fs::create_directories(root_ / "work");
        old_ = fs::current_path();
        fs::current_path(root_ / "work");
    }
    // The current directory belongs to the process, so without this step later tests would start
    // inside this test's folder.
    void TearDown() override { fs::current_path(old_); }
    std::string prog() const { return (root_ / "prog").string(); }
    // Must stay declared before root_: members are initialised in declaration order, and root_ is
    // built from tmp_.path().
    const testing_support::TempDir tmp_;
    const fs::path root_ = tmp_.path();
    fs::path old_;
};

TEST_F(FolderTest, GoToProgramFolderMakesItCurrent) {
    EXPECT_TRUE(GoToProgramFolder(prog()));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "prog"));
    EXPECT_FALSE(GoToProgramFolder((root_ / "missing").string()));
    // A failed change leaves the folder of the last successful one current.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / "prog"));
}

TEST(WaitSeconds, BlocksForAtLeastTheTime) {
    const auto t0 = std::chrono::steady_clock::now();
    WaitSeconds(0.02f);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));
    WaitSeconds(-1.0f); // nothing to wait for
}

namespace {

// Stands in for the system pointer: set() updates pointer, so the next current() returns it, and
// logs the value in sets, so a test also sees calls that change nothing.
struct FakeCursor : plat::CursorControl {
    int pointer = plat::PtrIBeam;
    std::vector<int> sets;
    int current() const override { return pointer; }
    void set(int p) override {
        pointer = p;
        sets.push_back(p);
    }
};

} // namespace

TEST(Hourglass, NestedCallsKeepItUntilTheOutermostOff) {
    FakeCursor cursor;
    Hourglass h(cursor);
    h.HourglassOn();
    h.HourglassOn();
    EXPECT_EQ(cursor.pointer, plat::PtrHourglass);
    EXPECT_EQ(cursor.sets.size(), 1u); // already the hourglass: not set again
    h.HourglassOff();
    EXPECT_EQ(cursor.pointer, plat::PtrHourglass);
    h.HourglassOff();
    EXPECT_EQ(cursor.pointer, plat::PtrIBeam);
    EXPECT_EQ(h.count(), 0);
}

TEST(BusyScope, GivesThePointerBackWhenItsScopeEndsByAnException) {
    FakeCursor cursor;
    Hourglass h(cursor);
    try {
        BusyScope outer(h);
        {
            BusyScope inner(&h);
            EXPECT_EQ(h.count(), 2);
        }
        EXPECT_EQ(cursor.pointer, plat::PtrHourglass);
        throw RunError(RunErrorCode::Overflow);
    } catch (const RunError&) {
    }
    EXPECT_EQ(h.count(), 0);
    EXPECT_EQ(cursor.pointer, plat::PtrIBeam);

    // a busy pointer that outlives the handler that started it
    std::optional<BusyScope> pending;
    // The optional moves the end of the busy state from a block's end to reset(), which destroys
    // the BusyScope and so gives the pointer back.
    pending.emplace(h);
    EXPECT_EQ(cursor.pointer, plat::PtrHourglass);
    pending.reset();
    EXPECT_EQ(cursor.pointer, plat::PtrIBeam);
    BusyScope none(nullptr); // no hourglass: nothing to switch
    EXPECT_EQ(h.count(), 0);
}

TEST(Hourglass, UnbalancedOffRestoresAndTheNextOnSavesNothing) {
    FakeCursor cursor;
    Hourglass h(cursor);
    h.HourglassOn();
    h.HourglassOff();
    h.HourglassOff(); // unbalanced: count -1, pointer set back to the saved I-beam
    EXPECT_EQ(h.count(), -1);
    EXPECT_EQ(cursor.pointer, plat::PtrIBeam);

    cursor.pointer = plat::PtrCross;
    h.HourglassOn(); // count 0: the cross is not saved
    EXPECT_EQ(cursor.pointer, plat::PtrHourglass);
    // The count has gone 1, 0, -1, 0 and now returns to -1; the pointer restored is the I-beam
    // saved by the first On, not the cross.
    h.HourglassOff();
    EXPECT_EQ(cursor.pointer, plat::PtrIBeam);
}
