#pragma once
// Where the course of a batch (and of a stirred tank at an endless residence
// time) comes to its end: an equilibrium's rest, or the end of a numerically
// integrated course (A or its partner used up, the enzyme all free again).
#include "reactors/reactor_calc.h"

namespace vel {

/** Whether the rounding of the typed numbers (half the spacing of each
 *  Double, U's typed digits where `typed` knows them) leaves open on which
 *  side of the course's end the conversion ws.UA lies: it moves the end by
 *  as much as the conversion lies from it, so that the inputs do not decide
 *  whether the course gets there at all. False where the course has no end
 *  short of c(A) = 0. */
bool ConversionEndOpen(const Workspace& ws, const TypedConversion& typed);

} // namespace vel
