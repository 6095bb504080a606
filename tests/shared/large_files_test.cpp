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

#include <filesystem>
#include <functional>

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
