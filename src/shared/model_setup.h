#pragma once
// What follows a change of the kinetic model or of the time unit: the
// stoichiometric matrix, the standard rate constants in the current unit and
// the unit captions of the open windows.
#include "platform/forms.h"
#include "shared/workspace.h"

#include <string>

namespace vel {

/** ZeitFaktor(i, j); an index outside 0..4 is a subscript error. */
double zeitFaktor(const Workspace& ws, int i, int j);

/** A value as a box shows it: rounded to Single, up to 7 significant digits,
 *  a digit before the decimal point ("0.15"); "" beyond the Single range.
 *  Always the point, as the results beside it, so that a window shows one
 *  decimal separator whatever the system writes. */
std::string boxText(const Workspace& ws, double v);

/** Fills StoichMatrix for ModelNr; `n` is the order of model 20 (nOrdnung).
 *  A model outside 1..20 leaves the matrix 0. */
void SetStoichMatrix(Workspace& ws, float n);

/** Standard k1..k3 of ModelNr in the current time unit (and EineReaktion, the
 *  enzyme start concentrations), written into the open simulation window; the
 *  concentration-time window also gets tMax = 100 s in the current unit. */
void SetDefaultRateConstants(Workspace& ws, plat::Forms& forms);

/** Rate-constant unit captions of the current model. */
struct UnitCaptions {
    std::string unit1, unit2, unit3;
};
UnitCaptions rateConstantUnits(const Workspace& ws);

/** Writes the time unit, the rate-constant units and k1..k3 into the open
 *  simulation windows and the time caption of the data editor. */
void UpdateTimeUnitLabels(Workspace& ws, plat::Forms& forms);

} // namespace vel
