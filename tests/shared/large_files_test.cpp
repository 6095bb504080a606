// Files far larger than their format can hold (a 1 GB line, a wrong file
// chosen) are refused before they are read, with the file and the reason;
// files of the largest size a format can hold still load.
#include "shared/data_file.h"
#include "shared/file_open.h"
#include "shared/project_file.h"
#include "platform/textfile.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

using namespace vel;
using namespace testing_support;

namespace {

constexpr std::uintmax_t kGigabyte = 1024ull * 1024 * 1024;

/** A file of `bytes` zero bytes, one line without an end, that takes no room on the disk. */
void sparseFile(const std::string& path, std::uintmax_t bytes) {
    writeBytes(path, "");
    std::filesystem::resize_file(path, bytes);
}

} // namespace

TEST(LargeFiles, EveryReaderRefusesAGigabyteLineWithFileAndReason) {
    TempDir dir;
    const std::string path = dir.file("riesig.VE3");
    sparseFile(path, kGigabyte);
    Workspace ws;
    ws.DatKommentar = "vorher";
    std::string a, b, c;
    int16_t n = 0;
    const struct {
        const char* reader;
        std::function<bool(ScriptedMessages&)> read;
    } cases[] = {
        {"data file", [&](ScriptedMessages& m) { return LoadExpFile(ws, path, false, m); }},
        {"data file appended", [&](ScriptedMessages& m) { return LoadExpFile(ws, path, true, m); }},
        {"data file preview", [&](ScriptedMessages& m) { return ViewExpFile(path, a, b, n, m); }},
        {"project file", [&](ScriptedMessages& m) { return ReadProjectFile(ws, path, a, m); }},
        {"project file preview", [&](ScriptedMessages& m) { return ReadProjectInfo(path, a, b, c, m); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.reader);
        ScriptedMessages msgs;
        EXPECT_FALSE(k.read(msgs));
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_NE(msgs.last().text.find("zu groß"), std::string::npos) << msgs.last().text;
        EXPECT_NE(msgs.last().text.find(path), std::string::npos) << msgs.last().text;
    }
    EXPECT_EQ(ws.DatKommentar, "vorher");
}

namespace {

/** The number of a "1,07 MB" text (decimal comma), and its count of decimals. */
std::pair<long double, int> megabytesOf(const std::string& text) {
    std::string t = text.substr(0, text.find(" MB"));
    const std::size_t comma = t.find(',');
    const int decimals = comma == std::string::npos ? 0 : int(t.size() - comma - 1);
    if (comma != std::string::npos) t[comma] = '.';
    return {std::stold(t), decimals};
}

} // namespace

// The refusal states size and limit in megabytes (2^20 bytes) as they are:
// each cut, not rounded, after the same count of decimals, the fewest that
// show the size above the limit. 1.07 MB is no "2 MB", a byte beyond 1 MB
// is no "1 MB".
TEST(LargeFiles, TheRefusalStatesSizeAndLimitWithTheDigitsTheyNeed) {
    TempDir dir;
    constexpr std::uintmax_t kMB = 1u << 20;
    const struct {
        std::uintmax_t bytes, limit;
    } cases[] = {
        {kMB * 107 / 100 + 1, kMB},  // 1.07 MB, as the session
        {kMB + 1, kMB},              // one byte too many
        {kMB * 3 / 2, kMB},          // 1.5 MB
        {2 * kMB, kMB},              // exactly 2 MB
        {16 * kMB + 1, 16 * kMB},    // a data file one byte too large
        {kGigabyte, 16 * kMB},       // a wrong file chosen
        {37921234 + 1, 37921234},    // a limit of no whole megabytes
        {5 * kGigabyte + 12345, kMB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = dir.file("gross.DS2");
        sparseFile(path, c.bytes);
        std::string text;
        try {
            readFileBytes(path, FileLimit{c.limit, "eine Probedatei"});
            ADD_FAILURE() << "read";
        } catch (const FileTooLargeError& e) {
            text = e.what();
        }
        const std::string head = "Die Datei ist zu groß für eine Probedatei (";
        ASSERT_EQ(text.substr(0, head.size()), head) << text;
        const std::size_t most = text.find(", höchstens ");
        ASSERT_NE(most, std::string::npos) << text;
        ASSERT_EQ(text.substr(text.size() - 5), " MB).") << text;
        const auto [size, sizeDecimals] = megabytesOf(text.substr(head.size(), most - head.size()));
        const auto [limit, limitDecimals] = megabytesOf(text.substr(most + 12));
        const long double trueSize = static_cast<long double>(c.bytes) / kMB, trueLimit = static_cast<long double>(c.limit) / kMB;
        const int d = std::max(sizeDecimals, limitDecimals);
        const long double unit = std::pow(10.0L, -d);
        // cut after d decimals (trailing zeros dropped)
        EXPECT_LE(size, trueSize * (1 + 1e-15L)) << text;
        EXPECT_GT(size + unit, trueSize) << text;
        EXPECT_LE(limit, trueLimit * (1 + 1e-15L)) << text;
        EXPECT_GT(limit + unit, trueLimit) << text;
        EXPECT_GT(size, limit) << text;
        // with one decimal fewer the two would read alike
        if (d > 0) {
            const long double fewer = std::pow(10.0L, d - 1);
            EXPECT_EQ(std::floor(trueSize * fewer), std::floor(trueLimit * fewer)) << text;
        }
    }
}

// 32,767 points with every value as long as the writer makes it.
TEST(LargeFiles, TheLargestDataFileStillLoads) {
    TempDir dir;
    Workspace ws;
    ws.AnzMesspunkte = 32767;
    redim(ws.ExpData, ws.AnzMesspunkte);
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
        MessPunkt& p = ws.ExpData[std::size_t(i)];
        p.t = -1.23456789e-30;
        for (double& c : p.c) c = -1.2345678901234567e-300;
        p.k = p.T = -1.2345678901234567e-300;
        p.lambda = p.res3 = p.res4 = -1.2345678e-30f;
        p.exclude = -1;
    }
    ws.LambdaInf = -1.2345678901234567e-300;
    ws.DatKommentar = std::string(200, 'x');
    ScriptedMessages msgs;
    const std::string path = dir.file("voll.VE3");
    ASSERT_TRUE(WriteDataFile(ws, path, msgs));
    Workspace back;
    EXPECT_TRUE(LoadExpFile(back, path, false, msgs)) << (msgs.shown.empty() ? "" : msgs.last().text);
    EXPECT_EQ(back.AnzMesspunkte, 32767);
}
