#pragma once
// The course of a numerically integrated model at the measured times, for
// the fit: a fit asks for it at every evaluation of its objective and every
// column of its Jacobian, so it is computed straight to the times asked for,
// by the Taylor series of the reactions (every step as long as the series
// reaches, to the last digits of a double), and A => P of order n by its
// closed form. Where the constants make the course stiff, the series would
// need a step per fast lifetime: the engine's integrator, which follows
// stiff constants, takes over.
#include <span>

#include "engine/packed_course.h"
#include "shared/workspace.h"

namespace vel {

/** The packed state of numerical model ws.ModelNr (7, 9, 10, 13, 14, 15, 18,
 *  20) from ws.c0 at t = 0 at each of `times` (ascending, none before 0) into
 *  out, with ws.kConst (and ws.nOrdnung). Raises RunError where neither the
 *  series nor the engine's integrator can compute it. */
void FitCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out);

/** The same by the Taylor series alone (models 7..18): false, with out
 *  partly written, where the course would need more than `maxSteps` steps,
 *  or a step leaves the double range. */
bool TaylorCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out,
                    int maxSteps = 4000);

/** How the packed state at `times` changes when the constants go from
 *  ws.kConst to `moved`: both courses by the Taylor series in long double,
 *  the second on the steps of the first, so that the change carries
 *  neither a double's rounding of the values nor a change of the steps
 *  (the noise that a difference of two courses a derivative's step apart
 *  otherwise has); `steps`, where given, gets how many steps each took.
 *  False where the series does not take the course. */
bool TaylorChangesAt(const Workspace& ws, const RateConstArray& moved, std::span<const double> times,
                     std::span<PackedState> change, int* steps = nullptr, int maxSteps = 4000);

} // namespace vel
