#pragma once
// How far the rounding of the typed inputs moves each value a reactor window
// shows: a number read from its text is held as a Double, off by up to half
// the spacing of the Doubles there (a Single's where it is kept as one), and
// close to an equilibrium or to a species used up a result magnifies that
// many times over. Where it moves a shown value beyond the digits its box
// shows, the typed digits do not decide them and the window refuses.
#include "shared/numerics.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace vel {

/** How far a number read into a Double may lie from what was typed,
 *  relative to it: half the spacing of the Doubles there, 2^-54 to 2^-53
 *  of itself by where its binary mantissa lies. */
inline double HeldRounding(double v) {
    int e = 0;
    return 0x1p-54 / std::frexp(std::fabs(v), &e);
}

/** One typed number as a change of the inputs: `move` shifts it by about a
 *  share p of itself and returns the share it really moved it by (a number
 *  kept as a Single moves by a whole step of the Singles); `rounding` is how
 *  far the number held lies from the one typed, relative to it. */
template <class Inputs>
struct RoundedMove {
    double rounding;
    std::function<double(Inputs&, double)> move;
};

/** The probes of RoundingReach: small enough for the response to be
 *  linear, large against the rounding of the calculation itself (whose own
 *  uncertainty the ratio rounding / probe scales down with the response). */
inline constexpr double kReachProbes[] = {0x1p-33, 0x1p-43};

/** Half the least Single (2^-149): a box shows 0 for less. */
inline constexpr double kHalfLeastSingle = 0x1p-150;

/** The reach of each shown value (relative to it): the inputs each moved by
 *  a probe and every shown value's response scaled down to the input's
 *  rounding, summed over the inputs. `run` gives the shown values of moved
 *  inputs (none where the run gives no result). A move that gives no
 *  result, or one that moves a value by more than 2^-20 of itself (a
 *  response no longer in proportion to the move: B used up but for 1E-10
 *  of A's feed, moved by 1E-10), is tried again a thousand times smaller;
 *  one that gives no result at either makes every value undecided
 *  (infinity). A value 0 moved below half the least Single still shows 0. */
template <class Inputs, class Run>
std::vector<double> RoundingReach(const Inputs& base, const std::vector<RoundedMove<Inputs>>& moves, const std::vector<double>& shown,
                                  Run&& run) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> reach(shown.size(), 0.0);
    auto farMoved = [&](const std::vector<double>& again) {
        for (std::size_t j = 0; j < shown.size(); ++j)
            if (shown[j] != 0 && std::fabs((again[j] - shown[j]) / shown[j]) > 0x1p-20) return true;
        return false;
    };
    for (const RoundedMove<Inputs>& move : moves) {
        std::optional<std::vector<double>> again;
        double moved = 0;
        for (double p : kReachProbes) {
            Inputs at = base;
            const double m = move.move(at, p);
            if (!(m != 0)) continue;
            if (std::optional<std::vector<double>> got = run(at)) {
                again = std::move(got);
                moved = m;
                if (p == kReachProbes[0] && farMoved(*again)) continue;  // closer, if that gives a result
                break;
            }
        }
        if (!again) return std::vector<double>(shown.size(), inf);  // no later move lowers a reach
        for (std::size_t j = 0; j < shown.size(); ++j) {
            const double v = shown[j], w = (*again)[j];
            if (v == w || (v == 0 && std::fabs(w) < kHalfLeastSingle)) continue;
            reach[j] += v == 0 ? inf : std::fabs((w - v) / v) * (move.rounding / std::fabs(moved));
        }
    }
    return reach;
}

/** Whether a shown value v, which the typed inputs move by `reach` of
 *  itself, may show other digits: beyond `halfUnits` half units of its 7th
 *  digit. A value a box shows as 0 however far it moves within its reach
 *  is decided. */
inline bool DigitOpen(double v, double reach, double halfUnits) {
    if (!(reach < std::numeric_limits<double>::infinity())) return true;
    if (v == 0 || reach == 0) return false;
    const double a = std::fabs(v);
    if (a * (1 + reach) < kHalfLeastSingle) return false;
    return reach * a > halfUnits * HalfSeventhDigit(a);
}

} // namespace vel
