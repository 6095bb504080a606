#include "labcalc/project_file.h"

namespace dosmo {

// Stand-ins: no file is read or written yet, so a run starts from the start
// values and an exit leaves no trace.
void LoadProject(DosmoState&, const std::string&, plat::Messages&) {}
void SaveProject(DosmoState&, const std::string&, plat::Messages&) {}

} // namespace dosmo
