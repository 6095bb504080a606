// Feeds arbitrary bytes to the project-file reader and the preview readers'
// item and line routines: read or the system's run-time error, never a crash.
// What the reader took is written as a project and as a session file; reading
// each back and writing again must give the same bytes.
#include "shared/project_file.h"
#include "platform/run_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct NoWindows : plat::WindowQuery {
    bool IsFormLoaded(std::string_view) const override { return false; }
};

std::string readAndWrite(const std::string& bytes, bool session) {
    vel::TextReader in(bytes);
    const vel::ProjectContents p = vel::parseProjectFile(in);
    vel::Workspace ws;
    vel::applyProjectContents(ws, p);
    ws.DatFile = session ? p.dataPath : p.dataName;
    return vel::projectFileBytes(ws, NoWindows{}, "01.01.2026", session);
}

void roundTrip(const std::string& bytes, bool session) {
    std::string once;
    try {
        once = readAndWrite(bytes, session);
    } catch (const vel::RunError&) {
        return;
    }
    try {
        if (readAndWrite(once, session) != once) std::abort();
    } catch (const vel::RunError&) {
        std::abort();  // the program cannot read what it wrote
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes, false);
    roundTrip(bytes, true);
    try {
        vel::TextReader in(bytes);
        (void)in.item();
        (void)in.lineInput();
        (void)in.lineInput();
    } catch (const vel::RunError&) {
    }
    return 0;
}
