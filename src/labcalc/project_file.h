#pragma once
// Dosmo's project and session file, as the main window calls it (the file
// format and its reader and writer are in dosmo_project.h).
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"

#include <string>

namespace dosmo {

/** Restores a project or session (only `StartOption` while `NurStartOption`). */
void LoadProject(DosmoState& s, const std::string& file, plat::Messages& msg);

/** Saves the current state as a project or session file. */
void SaveProject(DosmoState& s, const std::string& file, plat::Messages& msg);

} // namespace dosmo
