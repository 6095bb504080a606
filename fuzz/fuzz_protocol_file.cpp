// The result protocol's read-back for the clipboard: arbitrary bytes in the
// file must be read or refused with the system's run-time error, and a
// protocol written from arbitrary rows must read back as written, with tabs
// for its separators.
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "shared/run_error.h"
#include "shared/textfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string folder() {
    static const std::string f = [] {
        const auto p = std::filesystem::temp_directory_path() / ("veloran_fuzz_protocol_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string raw = folder() + "/raw.CSV";
    try {
        vel::writeFileReplacing(raw, bytes);
        (void)vel::ProtClipboardText(raw, ";");
    } catch (const vel::RunError&) {
    }

    // rows of floats taken from the bytes, written and read back
    vel::Workspace ws;
    ws.ProgramFolder = folder();
    ws.ProtFileName = "24031301.CSV";
    ws.SpeziesMaske = size > 0 && (data[0] & 1) ? "11010" : "10010";
    ws.ListSep = size > 1 && (data[1] & 1) ? "\t" : ";";
    const std::size_t rowBytes = vel::kProtColumns * sizeof(float);
    for (std::size_t at = 2; at + rowBytes <= size && ws.AnzProtZeilen < 20; at += rowBytes) {
        vel::ClearResultRow(ws);
        for (int c = 0; c < vel::kProtColumns; ++c) {
            float v = 0;
            std::memcpy(&v, data + at + static_cast<std::size_t>(c) * sizeof(float), sizeof v);
            ws.ErgZeilen(c, 0) = v;
        }
        vel::RecordResultRows(ws, 0);
    }
    vel::WriteProtFile(ws, 3, 2024, 3, 13, '.');
    std::string expected = vel::ProtFileText(ws, 3, 2024, 3, 13, '.');
    if (ws.ListSep != "\t")
        for (char& ch : expected)
            if (ch == ';') ch = '\t';
    if (vel::ProtClipboardText(ws.ProtFileName, ws.ListSep) != expected) std::abort();
    return 0;
}
