#pragma once
// Akima spline through one column of tabulated points (simulated curves and
// measured concentrations), with optional distance-weighted smoothing of the
// ordinates. The routines keep no state: the caller passes the abscissae, the
// ordinate table (slot, point) and the four coefficient tables (slot, segment),
// all indexed from 1 like the workspace tables (index 0 unused here).
//
// Faults (equal abscissae, more than kAkimaMaxPoints points, fewer than three,
// arrays too short, overflow) throw vel::RunError for the caller's handler.
#include <span>

#include "shared/array2d.h"

namespace vel {

/** The segment-slope table holds indices 0..400, which bounds a spline to 397 points. */
inline constexpr int kAkimaSlopeTableUpper = 400;
inline constexpr int kAkimaMaxPoints = kAkimaSlopeTableUpper - 3;

/** Builds column c of the coefficient tables from points 1..n of x and y(c, .).
 *  Segment i is p(dx) = koeff1·dx³ + koeff2·dx² + koeff3·dx + koeff4 with
 *  dx = x - x(i); koeff3/koeff4 of point n carry the straight continuation.
 *  With s ≠ 0 (smoothing 0..0.5) the smoothed ordinates replace y(c, 1..n).
 *  x and y(c, .) must reach index n + 4: entries n+1..n+4 are working space. */
void BuildAkimaSpline(int c, int n, float s, std::span<double> x, Array2D<double>& y,
                      Array2D<double>& koeff1, Array2D<double>& koeff2,
                      Array2D<double>& koeff3, Array2D<double>& koeff4);

/** Builder step: moves the points up by two places, adds two extrapolated points
 *  at each end and fills the segment slopes m(1..n + 3) of the extended list. */
void AddSplineEndPoints(int c, int n, std::span<double> x, Array2D<double>& y, std::span<double> m);

/** Value (order 0) or first derivative (order 1) of the spline at xv; straight
 *  continuation with the end slope outside x(1)..x(n); 0 when no segment is found. */
double EvalAkimaSpline(int order, int c, double xv, int n, std::span<const double> x,
                       const Array2D<double>& koeff1, const Array2D<double>& koeff2,
                       const Array2D<double>& koeff3, const Array2D<double>& koeff4);

/** ((a·dx + b)·dx + t)·dx + y of segment i. */
double EvalSegmentPoly(int c, int i, double dx, const Array2D<double>& koeff1,
                       const Array2D<double>& koeff2, const Array2D<double>& koeff3,
                       const Array2D<double>& koeff4);

/** (3a·dx + 2b)·dx + t of segment i. */
double EvalSegmentDerivative(int c, int i, double dx, const Array2D<double>& koeff1,
                             const Array2D<double>& koeff2, const Array2D<double>& koeff3);

/** Sorts points 1..n by x (y(c, .) moves along) and returns -1 when two
 *  neighbouring abscissae differ by less than 1e-30 (repeated times), else 0. */
int SortAndCheckX(int c, std::span<double> x, Array2D<double>& y, int n);

/** Stable bubble sort of x(1..n) ascending, moving y(c, .) along; n <= 0 does nothing. */
void SortByX(int c, std::span<double> x, Array2D<double>& y, int n);

} // namespace vel
