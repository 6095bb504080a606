#pragma once
// The course of a numerically integrated model at the measured times, for
// the fit: a fit asks for it at every evaluation of its objective and every
// column of its Jacobian, so it is computed straight to the times asked for,
// by the Taylor series of the reactions (every step as long as the series
// reaches, to the last digits of a double), and A => P of order n by its
// closed form. Where the constants make the course stiff, the series would
// need a step per fast lifetime: the engine's integrator, which follows
// stiff constants, takes over.
#include <array>
#include <span>
#include <vector>

#include "engine/packed_course.h"
#include "shared/workspace.h"

namespace vel {

/** The packed state of numerical model ws.ModelNr (7, 9, 10, 13, 14, 15, 18,
 *  20) from ws.c0 at t = 0 at each of `times` (ascending, none before 0) into
 *  out, with ws.kConst (and ws.nOrdnung). Raises RunError where neither the
 *  series nor the engine's integrator can compute it. */
void FitCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out);

/** The same by the Taylor series alone (models 7..18), each step going on
 *  past the measured times within it: false, with out partly written, where
 *  the course would need more than `maxSteps` steps, or a step leaves the
 *  double range. */
bool TaylorCourseAt(const Workspace& ws, std::span<const double> times, std::span<PackedState> out,
                    int maxSteps = 4000);

/** How the packed state at `times` changes when the constants go from
 *  ws.kConst to others: both courses by the Taylor series in long double,
 *  the others on the steps of the first, so that a change carries neither
 *  a double's rounding of the values nor a change of the steps (the noise
 *  that a difference of two courses a derivative's step apart otherwise
 *  has). The course at ws.kConst is computed once, at construction. */
class TaylorChanges {
public:
    TaylorChanges(const Workspace& ws, std::span<const double> times, int maxSteps = 4000);
    /** Whether the series takes the course. */
    bool Taken() const { return taken_; }
    /** How many steps it took. */
    int Steps() const { return static_cast<int>(steps_.size()); }
    /** The change at each time into change (as many as the times) with the
     *  constants `moved`; false where the series does not take it. (One
     *  thread at a time: the course it takes is kept for the next call.) */
    bool At(const RateConstArray& moved, std::span<PackedState> change) const;

private:
    const Workspace& ws_;
    std::span<const double> times_;
    int maxSteps_;
    std::vector<std::array<long double, 5>> base_;
    mutable std::vector<std::array<long double, 5>> there_; // the course with the moved constants, kept from call to call
    std::vector<double> steps_;
    bool taken_ = false;
};

} // namespace vel
