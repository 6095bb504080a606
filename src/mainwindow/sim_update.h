#pragma once
// The open simulation window follows a model choice: species boxes and
// labels, captions, rate-constant names and boxes, initial values, the
// extents frame and, on the concentration-time window, the Michaelis frame
// and the window height. Runs after the workspace part of the choice.
#include "platform/sim_form.h"
#include "shared/workspace.h"

namespace vel {

/** Rewrites window W of kind 1..6 for the current model; `kaskade` is the
 *  cascade window when it is loaded (else nullptr). Sets UA = 0 and the
 *  catalyst seed c0(4) of models 5 and 16. */
void UpdateSimFormForModel(Workspace& ws, plat::SimForm& W, int kind, plat::SimForm* kaskade);

/** Cascade stage controls after InitCascade: boxes and labels of the species
 *  of the model shown in each of the NKaskade stages, the stage boxes and the
 *  total conversion emptied. */
void UpdateCascadeStages(const Workspace& ws, plat::SimForm& kaskade);

/** Single text of a number in a box after a model choice: rounded to Single,
 *  in the system's number format, shortest form; "" beyond the Single range. */
std::string ChoiceBoxText(const Workspace& ws, double v);

/** The system's decimal separator as the workspace knows it. */
inline char DecimalSep(const Workspace& ws) { return ws.DezimalKomma != 0 ? ',' : '.'; }

} // namespace vel
