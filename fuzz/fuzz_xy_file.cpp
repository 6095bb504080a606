// Feeds arbitrary bytes to the x-y file reader: it reads them or refuses them
// with its error, never crashes; what it reads is written, and that file reads
// back to the same points and writes the same bytes again.
#include "evaluation/xy_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vel::xy::XYFileContents f;
    try {
        f = vel::xy::parseXYFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const vel::xy::XYFileError&) {
        return 0;
    }
    const std::string once = vel::xy::xyFileBytes(f.comment, f.points);
    const vel::xy::XYFileContents back = vel::xy::parseXYFile(once);
    const std::string twice = vel::xy::xyFileBytes(back.comment, back.points);
    if (once != twice || back.points.size() != f.points.size()) std::abort();
    return 0;
}
