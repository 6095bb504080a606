#pragma once
// The diagram kinds of the chart: for every kind the title, the axis captions,
// the number of curves to draw and whether the chart window opens at its
// second place; plus the starting axis range of a kind and the species and
// rate-constant masks that follow a kind or a model.
#include "shared/workspace.h"

#include <string>

namespace vel {

struct DiagramEntry {
    bool found = false;      // false: the kind has no entry, nothing is changed
    std::string title, xTitle, yTitle;
    int16_t curves = 1;
    bool posB = false;       // kinds 110, 112..115, 500
};

/** Catalogue entry of `kind` under the current conditions of the workspace
 *  (reactor view, time unit, KM, evaluation mode, ...). */
DiagramEntry DiagramCatalogue(int kind, const Workspace& ws);

/** Starting x and y range of a new chart of `kind` into graf, from its cells of
 *  `ranges` or from fixed values; a kind without row leaves graf as it is. */
void RestoreAxisRange(int kind, const AchsenBereiche& ranges, GrafDaten& graf, const Workspace& ws);

/** Writes the range of graf back into the cells of `kind` (tube-reactor view). */
void StoreAxisRange(int kind, AchsenBereiche& ranges, const GrafDaten& graf, const Workspace& ws);

/** Widens the cells of evaluation `kind` (< 0) in ws.Bereiche, where the range
 *  they give would not hold them, to hold every measured point the chart of
 *  the kind places, whatever their magnitude. A range that holds them stays;
 *  a straight line drawn beyond it is clipped at the chart's frame. */
void HoldDrawnInRange(Workspace& ws, int kind);

/** Whether diagram `kind` runs over the length of the tube reactor (its
 *  concentration kinds while the tube is the reactor shown): only such a
 *  chart turns the times of its curves into lengths. */
bool IsTubeLengthAxis(int kind, const Workspace& ws);

/** Whether the curves of diagram `kind` (> 0) run over the time of the
 *  measured points: the batch and concentration-time views of the model
 *  kinds and the spline kind 100. Only such a chart takes the measured points
 *  and their range; the tube's length, the stirred tank's and the cascade's
 *  residence times or stages, the residence-time, tracer, rate, Michaelis-Menten
 *  and blood-alcohol axes do not. */
bool IsMeasuringTimeAxis(int kind, const Workspace& ws);

/** Whether a chart of `kind`, set up with the workspace as it is, offers the
 *  measured points of the data editor ("Messpunkte aus dem Editor für exp.
 *  Daten"): the evaluation and point kinds (up to 0), whose axes are the
 *  points' own, and the model kinds whose x axis is the measuring time (the
 *  rule of IsMeasuringTimeAxis); not the tube's length, the stirred tank's
 *  residence time, the cascade's stages, nor any kind above 50. */
bool OffersMeasuredPoints(int kind, const Workspace& ws);

/** Which half-life markers a chart of `kind` offers: A (or E) for the model
 *  kinds 1..20, their rate views 51..70 and the evaluations -8..-5; B (or S)
 *  only where a second starting species falls. Neither for the stirred tank
 *  or the cascade, whose x axis is no reaction time. */
struct HalfLifeMenus {
    bool a = false, b = false;
};
HalfLifeMenus HalfLifeMenusOf(int kind, const Workspace& ws);

/** Species mask, rate-constant mask and the k-T / enzyme flags of a kind or model. */
void SetCurveMask(int kind, Workspace& ws);

} // namespace vel
