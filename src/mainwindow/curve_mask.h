#pragma once
// Axis-range memory of the chart hand-off and the species / rate-constant
// masks of a diagram kind or model.
#include "shared/workspace.h"

namespace vel {

/** Sets SpeziesMaske, ParMaske, kTDiagramm and EnzymDiagramm for a diagram
 *  kind or a model number (n = c-t kind n, n + 50 its rate kind). */
void SetCurveMask(Workspace& ws, int kind);

/** Starting range of a new chart of this kind into graf (xmin, xmax, ymin,
 *  ymax): from the cells of `ranges` that belong to the kind, or a fixed
 *  range; kinds without a rule leave graf as it is. Reads ModelNr,
 *  MMDiagramm, MMNormiert, cSMax and BAKxMax from ws. */
void RestoreAxisRange(const Workspace& ws, int kind, const AchsenBereiche& ranges, GrafDaten& graf);

/** Writes the range of graf back into the cells of the kind (the tube-reactor
 *  view of the chart). Reads ModelNr, MMDiagramm, AuswModus and c0Exp. */
void StoreAxisRange(const Workspace& ws, int kind, AchsenBereiche& ranges, const GrafDaten& graf);

} // namespace vel
