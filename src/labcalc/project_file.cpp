#include "labcalc/project_file.h"

#include "labcalc/dosmo_project.h"
#include "labcalc/protocol.h"

namespace dosmo {

void LoadProject(DosmoState& s, const std::string& file, plat::Messages& msg) { ladeProjekt(s, file, msg); }

void SaveProject(DosmoState& s, const std::string& file, plat::Messages& msg) {
    speichereProjekt(s, file, heuteText(), msg);
}

} // namespace dosmo
