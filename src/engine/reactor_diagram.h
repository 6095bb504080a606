#pragma once
// Curve data of the continuous-reactor diagrams: outlet concentrations of a
// stirred tank over its mean residence time, the concentration staircase
// along a cascade, and the last stage of a cascade over the mean residence
// time of the whole cascade. They fill tSim, cSimA..cSimQ (all five slots),
// AnzIntervalle and the cells ZeitMin/ZeitMax/KonzMin/KonzMax of Bereiche,
// and nothing else of the workspace: the result a window shows stays there.
// The window that asked then hands the curves to the chart.
//
// The steady state of every point comes from steady_state.h in mode 3 (tau
// and V); the flags of a point are not examined (a failed point contributes
// what the routine left). A floating-point fault in a point throws
// vel::RunError.
#include <cstdint>

#include "shared/workspace.h"

namespace vel {

/** Stirred tank, 201 points from tau = 1e-6 to 2 tm + 1e-6 (AnzIntervalle
 *  200). Inlet ws.c0; the result of the tank (ws.UA, ws.cEnd, ws.ksi,
 *  ws.VStrom) stays as it was. With ws.SpecialScaling set the y range follows
 *  species SpecialScalingNr only. flag is set to 0 (nothing here fails
 *  through it). */
void CalcRKcontiDiagram(Workspace& ws, int16_t model, double tm, int16_t& flag);

/** Cascade staircase: the feed ws.c0 at x = 0 and x = N/280, then 280/N points
 *  (rounded, halves to even) per stage at the outlet of that stage (rows 1..N
 *  of stage, slots 1..5), x advancing by N/280; AnzIntervalle 280 (the last
 *  index written may be up to 283). flag is set to 0. */
void CalcCascadeStageDiagram(Workspace& ws, const Array2D<double>& stage, int16_t N, int16_t& flag);

/** Cascade of ws.NKaskade stages over the mean residence time of the whole
 *  cascade, 201 points from 1e-8 to 2 tm + 1e-8, every stage with tau / N.
 *  stage is re-dimensioned to (0..N, 0..5) and holds the stage outlets of the
 *  last point; the result of the cascade (ws.cKaskade, ws.UA, ws.ksi) stays
 *  as it was. flag is set to 0. */
void CalcCascadeTimeDiagram(Workspace& ws, int16_t model, double tm, Array2D<double>& stage, int16_t& flag);

} // namespace vel
