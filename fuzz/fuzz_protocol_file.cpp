// The result protocol's read-back for the clipboard: arbitrary bytes as a
// protocol file must be read or refused with the system's run-time error, and
// a protocol written from arbitrary rows must read back as written, with tabs
// for its separators. Everything stays in memory: the replacing writer's
// flush to the disk would cost more than the rest of a run.
#include "reactors/protocol_file.h"
#include "reactors/reactor_calc.h"
#include "platform/run_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)vel::ProtClipboardTextOf(bytes, ";");
    } catch (const vel::RunError&) {
    }

    // rows of floats taken from the bytes, written and read back
    vel::Workspace ws;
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
    const std::string written = vel::ProtFileBytes(ws, 3, 2024, 3, 13, '.');
    std::string expected = vel::ProtFileText(ws, 3, 2024, 3, 13, '.');
    if (ws.ListSep != "\t")
        for (char& ch : expected)
            if (ch == ';') ch = '\t';
    if (vel::ProtClipboardTextOf(written, ws.ListSep) != expected) std::abort();
    return 0;
}
