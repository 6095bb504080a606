#pragma once
// The integrator of the models without a closed-form course (7, 9, 10, 13,
// 14, 15, 18, 20): the packed state of a model (numerical_models.h lists its
// slots) from a start time to any later time, each concentration to about
// twelve significant digits of its own, however small, and whatever the
// constants (stiff ones included); what has reacted of each, too, however
// far below its concentration, as far as the rounding of the terms of its
// rate leaves it digits (a change beside a fast equilibrium has those of
// the equilibrium's terms).
//
// Models 7..18 are stepped by extrapolation of the linearly implicit Euler
// method (order and step chosen per step from the error estimate of the
// extrapolation tableau), which follows a fast reaction at large steps as
// well as a slow one. The linear systems of the steps are solved in a form
// that loses no digits to a fast reversible reaction: see packed_course.cpp.
// Model 20 (A => P of order n) has its exact course and takes it.
//
// The course, the batch reactor, the concentrations at one time and the
// fits all take their numbers from here.
#include <array>
#include <span>
#include <vector>

#include "shared/workspace.h"

namespace vel {

/** A packed state: slots 1..m in the order PackedSlots gives, slot 0 unused. */
using PackedState = std::array<double, 5>;

/** The relative error each step of the engine's own courses may make: so
 *  that seven digits stay right after thousands of steps and in rates that
 *  are differences of their terms. */
inline constexpr double kCourseTolerance = 1e-12;

/** What has reacted since the start, per slot of the packed state: the sum
 *  of the steps' changes, and the largest magnitude that sum has had. The
 *  error control judges each step's change against it, so that a change far
 *  below its concentration (1e-15 of A beside 1e-3, say) keeps its own
 *  digits. */
struct PackedReacted {
    PackedState sum{}, peak{};
    void Add(const PackedState& d, int m);
};

/** The course of one numerical model from a start state. At(t) gives the
 *  state at any time t from the start on; the answer depends on t alone,
 *  not on the calls before (to the last bit), so a search may ask in any
 *  order. The steps go on from the start on their own and are kept; a time
 *  between two of them is reached by a last step from the one below it, so
 *  that asking costs little once the steps have passed it. The model, its
 *  constants and its order are read from ws once (ModelNr, kConst,
 *  nOrdnung). A step that leaves the double range, or a course that would
 *  need more steps than any in the accepted ranges, raises the overflow
 *  error (RunError) for the calling computation's handler. */
class PackedCourse {
public:
    PackedCourse(const Workspace& ws, const PackedState& y0, double t0 = 0,
                 double tolerance = kCourseTolerance);

    /** The state at t (t at or before the start: the start state); change
     *  (when given) receives the state at t less the start state, summed
     *  step by step, so that it keeps its own digits however little has
     *  reacted (a conversion of 1e-20, say). bound (when given) receives,
     *  slot by slot, how far the rounding may move that change: a sum
     *  carries that of the largest it has been on the way, so a species
     *  that rose and fell again (the enzyme bound and set free) may hold
     *  its change to fewer digits than another form of it. */
    PackedState At(double t, PackedState* change = nullptr, PackedState* bound = nullptr);

    /** The states at ascending times (each at or after the start), into
     *  out: one integration through them all. Its steps go on past the
     *  times as the error control has them (each making a tenth of the
     *  tolerance), and a time inside a step is read off the polynomial that
     *  meets the Taylor series of the course at the step's two ends, where
     *  that polynomial's error estimate, with the rounding of its terms and
     *  the error of the step's end the end's terms carry, leaves the tolerance's
     *  digits (the steps go no farther than that is foreseen to hold, and
     *  end below the column count asked for only where two columns in a
     *  row meet their tolerance); else it is reached by steps of its own
     *  from the step's start, and the next steps end at the times. The course on a
     *  grid of many times (the value table's 200 intervals) costs one run
     *  of about as many steps as its last time alone, where At() for each
     *  would start from the kept state below it. powers (when given, A => P
     *  of order n): A^(n-1) at each time, from the course's exact form
     *  (NaN where that form leaves the double range), for A's rate. */
    void Follow(std::span<const double> times, std::span<PackedState> out, std::span<double> powers = {});

    /** The farthest time asked for so far (the start time before): the
     *  steps have gone once up to there, and one step beyond. */
    double Asked() const { return asked_; }

    /** Number of packed slots of the model (0 for a model not integrated). */
    int Size() const { return m_; }

private:
    /** A state the steps reached, with the step and column count the next
     *  step from it starts with, and the length of the step taken from it. */
    struct Point {
        double t = 0;
        PackedState y{};
        PackedReacted reacted;
        double h = 0;
        int columns = 0;
        double taken = 0;
    };
    void advance();
    PackedState from(const Point& p, double t, PackedReacted& reacted) const;

    int model_ = 0, m_ = 0;
    double k1_ = 0, k2_ = 0, k3_ = 0, order_ = 1;
    double tolerance_ = kCourseTolerance;
    double asked_ = 0;
    PackedState start_{};  // the start state as given
    double excessOfA_ = 0;  // model 7: c(A) - 2 c(B) - c(C); 9, 13, 18: c(A) - c(B); the reactions keep it; 10: c(E) - c(S) at the start
    double apartOfC_ = 0;   // model 7: c(C) - c(A) at the start
    double floor_ = 1e-47;  // below this a concentration keeps only its size
    std::vector<Point> points_;
};

/** The packed state of ws.ModelNr from y0 at t0 at each of `times`
 *  (ascending, each at or after t0) into out (as many as times), by one
 *  integration through them (PackedCourse::Follow): the reusable form for
 *  fits and any caller that needs the course at chosen times. tolerance:
 *  the relative error each step may make. Raises RunError as PackedCourse
 *  does. */
void IntegratePackedState(const Workspace& ws, const PackedState& y0, double t0, std::span<const double> times,
                          std::span<PackedState> out, double tolerance = kCourseTolerance);

} // namespace vel
