#pragma once
// The two evaluation calculators without their windows: k at a temperature
// from Arrhenius or Eyring parameters, and concentration and rate read off the
// smoothed Akima spline through one measured species.
#include <string>

#include "shared/workspace.h"

namespace vel {

/** k in the program's time unit and per second; ok false when the
 *  computation fails (T = 0, an overflow, a k beyond the Single range). */
struct RateConstantResult {
    bool ok = false;
    double k = 0;    // per time unit
    double kSec = 0; // per second
};

/** k = A·exp(−EA/(R·T)) per time unit; per second k·f, f = seconds→unit factor
 *  (ZeitFaktor(0, ZeitIndex), 1/60 for "min"). */
RateConstantResult ArrheniusRate(double A, double EA, double T, double f);
/** k per second = kB/h·T·exp(−h#/(R·T))·exp(s#/R); per time unit k / f. */
RateConstantResult EyringRate(double s, double h, double T, double f);

/** Result box texts: single text of each value, "Err" for both on failure. */
std::string RateResultText(const RateConstantResult& r, bool perSecond);

/** Units of k by evaluation mode: 7 second order, 6 first order, else order n. */
std::string RateUnit(int auswModus, const std::string& unit, bool perSecond);

/** kB/h in 1/(K s). */
double BoltzmannOverPlanck();

/** Concentration and slope of the measured-data spline at t. */
struct SplinePoint {
    bool cOk = false, rOk = false;
    double c = 0, r = 0;
};

/** True when t lies in 0..xmax of the chart (t taken to single precision). */
bool SplineTimeAccepted(double t, float xmax);

/** Value and first derivative of the spline of species SplineSpezies that the
 *  chart built for diagram kind 100. Tables that do not hold a spline of the
 *  current AnzMesspunkte points give no result (never a stale one). */
SplinePoint SplineRateAt(const Workspace& ws, double t);

/** Forgets the spline tables, so that a calculator opened without a chart
 *  cannot read an older spline. */
void ClearSplineTables(Workspace& ws);

/** "r(B) = dc(B)/dt =  " for species 2. */
std::string SplineRateCaption(int species);

} // namespace vel
