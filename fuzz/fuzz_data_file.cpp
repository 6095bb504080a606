// Feeds arbitrary bytes to the data-file reader: it must either read them or
// throw the system's run-time error, never crash. What it read can be written;
// reading that file and writing again must give the same bytes.
#include "shared/data_file.h"
#include "platform/run_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string readAndWrite(const std::string& bytes) {
    vel::TextReader in(bytes);
    const vel::ExpFileContents f = vel::parseExpFile(in);
    vel::Workspace ws;
    ws.DatKommentar = f.comment;
    ws.ZeitEinheit = f.unit;
    ws.LambdaInf = f.lambdaInf;
    ws.AnzMesspunkte = static_cast<int16_t>(f.points.size());
    vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte + 1);
    for (std::size_t i = 0; i < f.points.size(); ++i) ws.ExpData[i + 1] = f.points[i];
    try {
        return vel::dataFileBytes(ws);
    } catch (const vel::RunError&) {
        std::abort();  // the reader took what cannot be written (a time beyond the Single range)
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string once;
    try {
        once = readAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const vel::RunError&) {
        return 0;
    }
    std::string twice;
    try {
        twice = readAndWrite(once);
    } catch (const vel::RunError&) {
        std::abort();  // the program cannot read what it wrote
    }
    if (twice != once) std::abort();
    return 0;
}
