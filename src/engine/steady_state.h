#pragma once
// Isothermal steady state of ideal continuous stirred tanks: one tank, and
// stage n of a cascade of equal tanks. A frame around a dispatch by model: it
// clears the outputs, chooses the path by the input mode (ContiModus), lets the
// model's case solve the tank balances and derives what the mode leaves open.
//
// Modes: 0 U(A) and V, 1 U(A) and V*, 2 V and V*, 3 tau and V, 4 tau and V*;
// tau = V / V*. Modes 0 and 1 give tau from the conversion, 2..4 the
// conversion from tau.
//
// Failures: two flags, 0 on entry and -1 when set. notReachable: the
// requested conversion cannot be reached (mostly with a message box titled
// " Ausführung nicht möglich "). error: the calculation failed (no message; the
// caller reports it). A floating-point fault (division by zero, overflow, log
// of a bad value) throws vel::RunError with the outputs written so far.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/messages.h"
#include "shared/workspace.h"

namespace vel {

/** One stirred tank. Reads the inlet from ws.c0, the rate constants from
 *  ws.kConst, ws.StoichMatrix for the general
 *  conversion-given balance and ws.nOrdnung for model 20. In/out by mode:
 *  UA in for 0, 1 and out for 2..4; V in for 0, 2, 3 and out for 1, 4; VStrom
 *  in for 1, 2, 4 and out for 0, 3; tau out for 0..2 and in for 3, 4. c(1..5)
 *  and ksi(1..3) are cleared and receive the outlet and the extents. Any other
 *  mode only clears c and ksi. Message boxes go through msg. `rest` is 1 - UA
 *  as the typed digits give it (modes 0 and 1; NaN: 1 - UA), so that c(A) =
 *  c0(A) rest keeps its digits for a conversion typed close to 1. */
void CalcRKcontiSteadyState(Workspace& ws, plat::Messages& msg, int16_t model, int16_t mode,
                            double& UA, double& V, double& VStrom, double& tau, SpeciesArray& c,
                            std::array<double, 4>& ksi, int16_t& notReachable, int16_t& error,
                            double rest = std::numeric_limits<double>::quiet_NaN());

/** What a cascade carries from stage to stage beyond the Doubles of its
 *  inlets (rows 1..N+1, slots 1..5): each stage's change, taken from its
 *  extents, apart from the inlet it is added to, so that a small change of
 *  a large inlet is not lost. `low` is what the inlet holds beyond
 *  cKaskade, `spread` how far that sum may be off (what the extents' own
 *  rounding leaves open, summed over the stages before). Row 1 (the feed)
 *  is zero; CalcCascade reads row n and writes row n + 1. */
struct StageCarry {
    Array2D<double> low, spread;
    /** Per row: the slot (1 or 2) that the cascade carried as the other
     *  plus their difference (see TiedDifference), 0 where A and B were not
     *  tied; and how far that difference may be off beyond the other's
     *  spread (0 where it is the feed's). Row 1, the feed: none. */
    std::vector<int> follower;
    std::vector<double> tie;
};

/** Whether A and B of the model react only with each other, mole for
 *  mole, so that B - A stays the feed's: the cascade carries the one known
 *  less closely as the other plus that difference (the spread of both is
 *  the other's). */
bool TiedAB(int model);

/** Whether the cascade carries B - A of the model as its own quantity:
 *  the models of TiedAB (the feed's), and model 7, where A + C => P takes
 *  A without B, so that each stage adds its second extent to it. */
bool TiedDifference(int model);

/** Stage n of a cascade (modes 2, 3 and 4 only; tau is the mean residence
 *  time of one stage, a copy: mode 2 replaces it by V / V* for this call).
 *  The inlet is ws.cKaskade row n; the outlet goes to row n of stage (slots
 *  1..5; slots the model does not use keep what the row held), the extents to
 *  ws.ksi, the stage conversion to ws.UA, the overall conversion
 *  (cA0 - c_out(A)) / cA0 to U[n]. Rows or entries missing in cKaskade, stage
 *  or U raise the subscript error. With `carry`, the inlet is cKaskade row n
 *  plus carry->low row n, and the outlet's own low part and spread go to
 *  row n + 1 (the outlet in stage is that sum rounded). */
void CalcCascade(Workspace& ws, int16_t n, int16_t model, int16_t mode, double cA0,
                 std::span<double> U, double& V, double& VStrom, double tau, Array2D<double>& stage,
                 int16_t& notReachable, int16_t& error, StageCarry* carry = nullptr);

} // namespace vel
