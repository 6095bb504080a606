#pragma once
// The single-point calculator's rules without its window.

namespace vel {

/** True when x lies in 0..xmax of the chart (x taken to single precision for
 *  the upper end; xmax itself is accepted). */
bool SingleCalcAccepts(double x, float xmax);

/** Left edge (twips) that lets the calculator cover the right edge of the
 *  chart window: chart Left + Width - own width / 1.045. */
int SingleCalcLeft(int chartLeft, int chartWidth, int ownWidth);

} // namespace vel
