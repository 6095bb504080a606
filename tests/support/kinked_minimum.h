#pragma once
// An independent minimiser for checking the fitting window's fits against, in
// long double: its objective sums, per measured point, the absolute
// deviations of the ticked species and squares the sum, so it has a kink
// wherever a deviation changes sign, and its minimum often lies on such kinks.
// A grid search finds the region; then the minimum is solved for on the kinks
// that are (nearly) zero there, with every other deviation smooth.
#include <functional>
#include <vector>

namespace testing_support {

using SearchPoint = std::vector<long double>;

/** Σ over the points of (Σ over the point's deviations of |d|)². */
struct KinkedObjective {
    /** The deviations d(p) (model − measured) of every point and ticked species. */
    std::function<std::vector<long double>(const SearchPoint&)> deviations;
    /** The point each deviation belongs to. */
    std::vector<int> point;
    long double operator()(const SearchPoint& p) const;
};

/** How much KinkedMinimum tries: less where an evaluation is dear. */
struct SearchEffort {
    int gridHalf = 0; // 0: 10, or 4 for three coordinates
    int nearest = 5;  // the deviations closest to zero that may be held there
};

/** The minimum of f near `start` (every coordinate positive, at most three):
 *  a grid x_j·(1 + i·h), |i| <= gridHalf, moves to its lowest point and
 *  shrinks by a third when that is inside, from h = 1e-2 to 1e-7. Then, where
 *  a point has several deviations, every set of up to dim of the `nearest`
 *  deviations closest to zero there is held at zero (as many coordinates
 *  solved for by Newton's method) while Nelder and Mead's simplex minimises
 *  over the others; the lowest point of all wins. */
SearchPoint KinkedMinimum(const KinkedObjective& f, const SearchPoint& start, SearchEffort effort = {});

} // namespace testing_support
