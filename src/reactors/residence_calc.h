#pragma once
// Curve points of the residence-time distribution calculator: E or F of a
// cascade of N equal tanks over t or over t/tm, about 150 points up to the
// chart's x maximum (6 tm when the chart has none).
#include "shared/workspace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel {

/** The four diagram kinds of the calculator. */
inline constexpr int16_t kKindEoverT = 112, kKindEtmOverTheta = 113, kKindFoverT = 114, kKindFoverTheta = 115;

/** The kind drawn by the E or F button for the chosen abscissa. */
int16_t residenceKind(bool densityE, bool overT);

struct ResidenceCurve {
    std::vector<PunktXY> points;  // element 0 x = count, points 1..n
    bool failed = false;          // the function failed at the point after the last one
};

/** Computes the curve of `kind` for N tanks and the mean residence time tm.
 *  grafXmax is the chart's current x maximum (0: no chart yet). The time runs
 *  from 0 in steps of t_end/150 (a Single) while it does not exceed t_end. */
ResidenceCurve residenceCurve(int16_t kind, int N, double tm, float grafXmax);

/** Mean residence time tm = V / V*; false when V* is not above 0 or the
 *  quotient lies beyond the Single range (tm unchanged). */
bool meanResidenceTime(float v, float vPunkt, double& tm);

/** The range check of N typed into the calculator's box: the number of tanks
 *  (halves to even), 0 for an empty box, or -1 when the value lies outside
 *  0 < v <= 120. */
int tanksFromText(const std::string& text);

/** "N muss zwischen 1 und 120 liegen" */
std::string tanksRangeText();

/** Why no curve can be drawn for N tanks and the mean residence time tm:
 *  no tank (an empty box) or a tm not above 0 (V not above 0); "" when the
 *  curve can be drawn. */
std::string residenceRefusal(int N, double tm);

} // namespace vel
