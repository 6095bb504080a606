// Feeds arbitrary bytes to the project-file reader and the preview readers'
// item and line routines: read or the system's run-time error, never a crash.
#include "shared/project_file.h"
#include "shared/run_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        vel::TextReader in(bytes);
        (void)vel::parseProjectFile(in);
    } catch (const vel::RunError&) {
    }
    try {
        vel::TextReader in(bytes);
        (void)in.item();
        (void)in.lineInput();
        (void)in.lineInput();
    } catch (const vel::RunError&) {
    }
    return 0;
}
