#pragma once
// Dosmo's project and session file. The reader and writer are still to come;
// until then a session is neither restored nor written.
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"

#include <string>

namespace dosmo {

/** Restores a project or session (only `StartOption` while `NurStartOption`). */
void LoadProject(DosmoState& s, const std::string& file, plat::Messages& msg);

/** Saves the current state as a project or session file. */
void SaveProject(DosmoState& s, const std::string& file, plat::Messages& msg);

} // namespace dosmo
