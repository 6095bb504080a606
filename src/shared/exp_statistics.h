#pragma once
// Statistics of the one measured data set, which the menus and windows use to
// decide what can be evaluated and how.
#include "platform/forms.h"
#include "shared/workspace.h"

namespace vel {

/** Empties the data set before a data file replaces it: zeroes t, c(1), c(2),
 *  T, k and exclude of the old points, AnzMesspunkte = 0, DatFile empty,
 *  ExpGeaendert = 0. */
void ClearExpData(Workspace& ws);

/** Recomputes cA0Exp, cB0Exp, tMaxExp(D), Lambda0, the point counts, the
 *  distinct temperatures, HatLambda and ExpSpezies from ExpData; then, when
 *  the data editor is loaded, configures it. `forms` may be null (no window). */
void AnalyseExpData(Workspace& ws, plat::Forms* forms);

} // namespace vel
