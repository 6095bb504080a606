#pragma once
// Batch time course: concentration-time and rate-time curves of the current
// model up to an end time, left in the workspace's curve arrays (tSim,
// cSimA..cSimQ, rSimA..rSimQ, points 0..AnzIntervalle) with the axis ranges of
// the chart. Closed-form models on 200 equal intervals; the numerical models
// through the engine's integrator (PackedCourse, packed_course.h) in one run
// over the same grid, with their half-value crossings (tHalbA/tHalbB) and an
// Akima spline of every species for CalcConcAtTime;
// model 10 in its Michaelis-Menten mode; the blood-alcohol curve (model 500).
#include <cstdint>

#include "shared/workspace.h"

namespace vel {

/** Fills the curve arrays for `model` (callers pass ws.ModelNr) up to tEnd.
 *  err is 0 on success and -1 when the computation failed: model 19's negative
 *  discriminant or zero denominator, an end time not above 0, a blood-alcohol
 *  span outside 0..999 minutes, or an arithmetic fault. After a failure the
 *  axis ranges are not computed and the arrays hold the points written so far.
 *  No message is shown. */
void CalcZeitverlauf(Workspace& ws, int model, double tEnd, int16_t& err);

/** Abscissa at which the line through (x1, y1) and (x2, y2) reaches yStar,
 *  as a Single; 0 when |y2 - y1| is not above 0. */
float FuLinInterpol(double yStar, double x1, double y1, double x2, double y2);

/** Widens the time, concentration and rate ranges of b to hold those of
 *  `other` as well (a run's curves and measured points on one chart). */
void HoldCourseRanges(AchsenBereiche& b, const AchsenBereiche& other);

} // namespace vel
