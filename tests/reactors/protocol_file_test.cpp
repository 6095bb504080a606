// The result protocol without its window: automatic names, recorded rows,
// the CSV text, writing and reading it back.
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "platform/run_error.h"
#include "support/crlf_lines.h"
#include "support/property.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using testing_support::crlfLines;
using testing_support::TempDir;

std::vector<std::string> split(const std::string& line, const std::string& sep) {
    std::vector<std::string> fields;
    std::size_t a = 0;
    for (std::size_t e; (e = line.find(sep, a)) != std::string::npos; a = e + sep.size()) fields.push_back(line.substr(a, e - a));
    fields.push_back(line.substr(a));
    return fields;
}

/** A workspace with model 2 and the result row of the batch run c0 = 1,
 *  k1 = 0.1, t = 10 as the window stores it. */
vel::Workspace batchRun() {
    vel::Workspace ws;
    ws.ModelNr = 2;
    ws.SpeziesMaske = "10010";
    vel::ClearResultRow(ws);
    auto& r = ws.ErgZeilen;
    r(vel::kColBegin, 0) = 1;
    r(vel::kColEnd, 0) = 0.3678795f;
    r(vel::kColEnd + 3, 0) = 0.6321205f;
    r(vel::kColK, 0) = 0.1f;
    r(vel::kColU, 0) = 0.6321f;
    r(vel::kColT, 0) = 10;
    r(vel::kColKsi, 0) = 0.6321205f;
    return ws;
}

} // namespace

TEST(ProtName, CountsThroughTheDayAndStopsAfter99) {
    TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 13), "24031301.CSV");
    testing_support::writeBytes(dir.file("24031301.CSV"), "");
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 13), "24031302.CSV");
    for (int i = 2; i <= 9; ++i) testing_support::writeBytes(dir.file("2403130" + std::to_string(i) + ".CSV"), "");
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 13), "24031310.CSV");
    for (int i = 10; i <= 99; ++i) testing_support::writeBytes(dir.file("240313" + std::to_string(i) + ".CSV"), "");
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 13), "");
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 14), "24031401.CSV");
    EXPECT_NE(vel::NoProtNameLeftText(folder).find(folder), std::string::npos);
}

// The name chosen at start-up skips a name that anything took, as the
// writer does: a folder, a link into nothing, a named pipe.
TEST(ProtName, ANameTakenByAnythingButAFileIsSkippedToo) {
    TempDir dir;
    const std::string folder = dir.path().string();
    std::filesystem::create_directory(dir.file("24031301.CSV"));
    std::filesystem::create_symlink(dir.file("fehlt"), dir.file("24031302.CSV"));
    ASSERT_EQ(::mkfifo(dir.file("24031303.CSV").c_str(), 0600), 0);
    EXPECT_EQ(vel::FreeProtName(folder, 2024, 3, 13), "24031304.CSV");
}

TEST(ProtText, BatchRowOnADecimalPointSystem) {
    vel::Workspace ws = batchRun();
    ASSERT_EQ(vel::RecordResultRows(ws, 0), 1);
    const auto lines = crlfLines(vel::ProtFileText(ws, 3, 2024, 3, 13, '.'));
    ASSERT_EQ(lines.size(), 10u); // 7 preamble lines, header, one row, and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "VELORAN: Kinetics of chemical reactions");
    EXPECT_EQ(lines[1], "Record from 03-13-2024");
    EXPECT_EQ(lines[2], "Calculation of a Batch Reactor");
    EXPECT_EQ(lines[3], "kinetic model: " + ws.ModelText[2]);
    EXPECT_EQ(lines[4], "units: [c(i)] = mol/L   [k_1stO] = 1/s    [k_2ndO] = L/(mol s)   [U(A)] = 1    [t] = s");
    EXPECT_EQ(lines[5], "         [l] = m     [V] = m^3     [v] = m/s    [V*} = m^3/s    [ksi()] = mol/L   (extent of reaction)");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "c_beg(A);c_beg(P);c_end(A);c_end(P);k1;U(A);t; ksi(1);");
    EXPECT_EQ(lines[8], "1;0;0.3678795;0.6321205;0.1;0.6321;10;0.6321205;");
    EXPECT_EQ(lines[9], "");

    // a decimal comma and the cascade's title line with its time note
    ws.ListSep = ";";
    const auto comma = crlfLines(vel::ProtFileText(ws, 5, 2024, 3, 13, ','));
    EXPECT_EQ(comma[2], "Calculation of a Stirred Tank-in-series Reactor");
    EXPECT_EQ(comma[4].substr(comma[4].size() - 21), "  (time in each tank)");
    EXPECT_EQ(comma[8], "1;0;0,3678795;0,6321205;0,1;0,6321;10;0,6321205;");
    // the fitting window or no owner: no title line
    EXPECT_EQ(crlfLines(vel::ProtFileText(ws, 6, 2024, 3, 13, '.'))[2], "kinetic model: " + ws.ModelText[2]);
}

TEST(ProtText, ColumnsOfEveryRecordedRowStay) {
    vel::Workspace ws = batchRun();
    vel::RecordResultRows(ws, 0);
    // a tube run of model 4 afterwards, with a conversion that cancels the first row's
    ws.ModelNr = 4;
    ws.SpeziesMaske = "11010";
    vel::ClearResultRow(ws);
    ws.ErgZeilen(vel::kColBegin, 0) = 1;
    ws.ErgZeilen(vel::kColBegin + 1, 0) = 1;
    ws.ErgZeilen(vel::kColU, 0) = -0.6321f;
    ws.ErgZeilen(vel::kColL, 0) = 20;
    ws.ErgZeilen(vel::kColVelocity, 0) = 2;
    vel::RecordResultRows(ws, 0);
    const auto lines = crlfLines(vel::ProtFileText(ws, 4, 2024, 3, 13, '.'));
    EXPECT_EQ(lines[7], "c_beg(A);c_beg(B);c_beg(P);c_end(A);c_end(B);c_end(P);k1;U(A);t; l;v; ksi(1);");
    EXPECT_EQ(lines[8], "1;0;0;0.3678795;0;0.6321205;0.1;0.6321;10;0;0;0.6321205;");
    EXPECT_EQ(lines[9], "1;1;0;0;0;0;0;-0.6321;0;20;2;0;");
}

TEST(ProtText, RecordingNeedsAResultAndTakesTheCascadeStages) {
    vel::Workspace ws;
    EXPECT_EQ(vel::RecordResultRows(ws, 0), 0) << "no run yet";
    EXPECT_EQ(ws.AnzProtZeilen, 0);
    ws.SpeziesMaske = "10010";
    ws.ErgZeilen.redim(21, 2);
    for (int s = 0; s <= 2; ++s) ws.ErgZeilen(vel::kColCascade, s) = static_cast<float>(s + 1);
    // a stage count that grew after the run does not read past the rows
    EXPECT_EQ(vel::RecordResultRows(ws, 5), 3);
    EXPECT_EQ(vel::RecordResultRows(ws, 2), 2);
    EXPECT_EQ(ws.AnzProtZeilen, 5);
    EXPECT_FLOAT_EQ(ws.ProtTab(vel::kColCascade, 5), 2);
    const auto lines = crlfLines(vel::ProtFileText(ws, 5, 2024, 3, 13, '.'));
    EXPECT_EQ(lines[7].substr(0, 9), "no. casc;");
}

TEST(ProtFile, WrittenFileReadsBackWithItsSeparator) {
    for (const std::string sep : {";", "\t", ","}) {
        TempDir dir;
        vel::Workspace ws = batchRun();
        ws.ProgramFolder = dir.path().string();
        ws.ProtFileName = "24031301.CSV";
        ws.ListSep = sep;
        vel::RecordResultRows(ws, 0);
        vel::WriteProtFile(ws, 3, 2024, 3, 13, '.');
        EXPECT_EQ(ws.ProtFileName, dir.file("24031301.CSV")) << "the full path once written";
        const auto lines = crlfLines(testing_support::readBytes(ws.ProtFileName));
        ASSERT_GE(lines.size(), 9u);
        const auto head = split(lines[7], sep);
        const auto row = split(lines[8], sep);
        ASSERT_EQ(head.size(), row.size()) << "every field ends with the separator";
        EXPECT_EQ(head.back(), "");
        EXPECT_EQ(head[2], "c_end(A)");
        EXPECT_EQ(row[2], "0.3678795");
        EXPECT_EQ(head[5], "U(A)");
        EXPECT_EQ(row[5], "0.6321");

        // the clipboard copy has tabs where the separators were
        const std::string clip = vel::ProtClipboardText(ws.ProtFileName, sep);
        EXPECT_EQ(crlfLines(clip)[8], "1\t0\t0.3678795\t0.6321205\t0.1\t0.6321\t10\t0.6321205\t");
    }
}

TEST(ProtFile, FailedWriteKeepsNameAndRows) {
    TempDir dir;
    vel::Workspace ws = batchRun();
    ws.ProtFileName = dir.file("missing/24031301.CSV");
    vel::RecordResultRows(ws, 0);
    ws.ProtOffen = -1;
    try {
        vel::WriteProtFile(ws, 3, 2024, 3, 13, '.');
        FAIL() << "written into a missing folder";
    } catch (const vel::RunError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/24031301.CSV"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ws.ProtFileName, dir.file("missing/24031301.CSV"));
    EXPECT_EQ(ws.AnzProtZeilen, 1);
    EXPECT_THROW(vel::ProtClipboardText(ws.ProtFileName, ";"), vel::RunError);
}

// A protocol file that something else made far larger than any protocol is
// not read into the clipboard: the refusal names the file.
TEST(ProtFile, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string path = dir.file("24031301.CSV");
    testing_support::writeBytes(path, "");
    std::filesystem::resize_file(path, 1ull << 30);
    try {
        (void)vel::ProtClipboardText(path, ";");
        FAIL() << "read";
    } catch (const vel::RunError& e) {
        EXPECT_NE(std::string(e.what()).find("zu groß"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// Protocols drawn with every separator, empty lines, every line end (CR LF,
// CR, LF, none at the end) and a letter of code page 1252: the clipboard copy
// has each line, its separators turned into tabs, ended by CR LF, in UTF-8.
VELORAN_PROP(ProtFileProperty, TheClipboardCopyHoldsEveryLineWithTabs, 300, [] {
    const std::string sep = *rc::gen::element<std::string>(";", ",", "\t");
    const auto piece = rc::gen::element<std::string>("0.3678795", "-1.5E-03", "c_end(A)", " ", ";", ",", "\t", "\xE4", "");
    const int n = *testing_support::anyOf(0, 30);
    std::string bytes, want;
    for (int i = 0; i < n; ++i) {
        std::string line, shown;
        for (const std::string& p : *rc::gen::container<std::vector<std::string>>(static_cast<std::size_t>(*testing_support::anyOf(0, 16)), piece)) {
            line += p;
            shown += p == sep ? "\t" : p == "\xE4" ? "\xC3\xA4" : p;
        }
        std::string end = *rc::gen::element<std::string>("\r\n", "\r", "\n");
        // An empty line's LF after a CR would end the line before it, as CR LF.
        if (line.empty() && !bytes.empty() && bytes.back() == '\r' && end == "\n") end = "\r";
        // The last line may go without its end, unless it is empty (then it is no line).
        const bool unended = i + 1 == n && !line.empty() && *rc::gen::arbitrary<bool>();
        bytes += line + (unended ? "" : end);
        want += shown + "\r\n";
    }
    RC_ASSERT(vel::ProtClipboardTextOf(bytes, sep) == want);
});

// Two programs in one folder on one day choose the same first free name when
// logging starts. Each writes later: the one that writes second finds the
// name taken and takes the next free one, and an outside file that took a
// name meanwhile (here far larger than a protocol) is never replaced.
TEST(ProtFile, ANameTakenSinceItWasChosenIsNeverReplaced) {
    TempDir dir;
    const std::string folder = dir.path().string();
    vel::Workspace first = batchRun(), second = batchRun();
    for (vel::Workspace* ws : {&first, &second}) {
        ws->ProgramFolder = folder;
        ws->ProtFileName = vel::FreeProtName(folder, 2026, 12, 15);
        vel::RecordResultRows(*ws, 0);
    }
    second.ProtTab(vel::kColT, 1) = 20;  // the second program's row differs
    ASSERT_EQ(first.ProtFileName, "26121501.CSV");
    ASSERT_EQ(second.ProtFileName, "26121501.CSV");
    // an outside file takes the next name meanwhile
    const std::string outside(1u << 20, 'o');
    testing_support::writeBytes(dir.file("26121502.CSV"), outside);

    EXPECT_EQ(vel::WriteProtFile(first, 3, 2026, 12, 15, '.'), "") << "its own name was free";
    EXPECT_EQ(first.ProtFileName, dir.file("26121501.CSV"));
    EXPECT_EQ(vel::WriteProtFile(second, 3, 2026, 12, 15, '.'), dir.file("26121501.CSV"));
    EXPECT_EQ(second.ProtFileName, dir.file("26121503.CSV")) << "the next free name, past the outside file";

    const auto lines1 = crlfLines(testing_support::readBytes(dir.file("26121501.CSV")));
    const auto lines3 = crlfLines(testing_support::readBytes(dir.file("26121503.CSV")));
    ASSERT_GE(lines1.size(), 9u);
    ASSERT_GE(lines3.size(), 9u);
    EXPECT_EQ(split(lines1[8], ";")[6], "10");
    EXPECT_EQ(split(lines3[8], ";")[6], "20");
    EXPECT_EQ(testing_support::readBytes(dir.file("26121502.CSV")), outside);
    EXPECT_EQ(vel::ProtNameTakenText(dir.file("26121501.CSV"), second.ProtFileName),
              "Unter dem Namen " + dir.file("26121501.CSV") +
                  " steht inzwischen eine andere Datei (z. B. von einem zweiten VELORAN); sie bleibt unverändert.\r\n"
                  "Das Protokoll steht in der Datei " + dir.file("26121503.CSV") + ".");

    // with every name of the day taken nothing is written and the rows stay
    for (int n = 4; n <= vel::kMaxProtNamesPerDay; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "261215%02d.CSV", n);
        testing_support::writeBytes(dir.file(name), "");
    }
    vel::Workspace third = batchRun();
    third.ProgramFolder = folder;
    third.ProtFileName = "26121501.CSV";
    vel::RecordResultRows(third, 0);
    try {
        vel::WriteProtFile(third, 3, 2026, 12, 15, '.');
        FAIL() << "written over a taken name";
    } catch (const vel::RunError& e) {
        EXPECT_EQ(std::string(e.what()), vel::NoProtNameLeftText(vel::ProtFolder(third)));
    }
    EXPECT_EQ(third.AnzProtZeilen, 1);
    EXPECT_EQ(third.ProtFileName, "26121501.CSV");
    EXPECT_EQ(split(crlfLines(testing_support::readBytes(dir.file("26121501.CSV")))[8], ";")[6], "10");
}
