#pragma once
#include "shared/workspace.h"

namespace vel {

/** c0Exp(1..5) = the concentrations of the first measured point (list order,
 *  excluded points too) with t < 1e-8, rounded to Single; 0 when there is none. */
void SetC0FromExpData(Workspace& ws);

} // namespace vel
