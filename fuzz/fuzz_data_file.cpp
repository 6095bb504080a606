// Feeds arbitrary bytes to the data-file reader: it must either read them or
// throw the system's run-time error, never crash.
#include "shared/data_file.h"
#include "shared/run_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vel::TextReader in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        vel::ExpFileContents f = vel::parseExpFile(in);
        vel::Workspace ws;
        ws.DatKommentar = f.comment;
        ws.ZeitEinheit = f.unit;
        ws.AnzMesspunkte = static_cast<int16_t>(f.points.size());
        vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte + 1);
        for (std::size_t i = 0; i < f.points.size(); ++i) ws.ExpData[i + 1] = f.points[i];
        (void)vel::dataFileBytes(ws);
    } catch (const vel::RunError&) {
    }
    return 0;
}
