#pragma once
// Axis ranges of the charts of measured points, stored in Bereiche, from where
// the chart window takes the range of its diagram kind.
#include "platform/messages.h"
#include "shared/workspace.h"

#include <string>

namespace vel {

/** Ranges of every evaluation kind (kind < 0) from all measured points,
 *  excluded ones included; kind >= 0 changes nothing. */
void CalcAxisRanges(Workspace& ws, int kind);

/** Checks that the times of the measured points are all different (the
 *  spline needs that) and sets the time and concentration range of species
 *  1..5. Returns "" when usable, "cancel" after telling the user when not. */
std::string TestSplineData(Workspace& ws, plat::Messages& msgs, int species);

/** Makes [lo, hi] a range the chart can draw: lo below hi also as the range
 *  boxes show them (seven digits), and by more than a hundred-thousandth of
 *  their size. A flat range (every value equal, or closer than that) or an
 *  empty one spreads around its middle by a twentieth of it each way, around
 *  0 to -1..1. */
void KeepRangeDrawable(float& lo, float& hi);

/** Ranges of the lambda evaluations of first (kind -10) and second order (-11).
 *  A point whose lambda gives no defined ordinate is left out of the range. */
void CalcLambdaRangesOrder1(Workspace& ws);
void CalcLambdaRangesOrder2(Workspace& ws);

} // namespace vel
