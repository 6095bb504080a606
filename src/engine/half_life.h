#pragma once
// Half-lives of A and B in a batch run from given start values: the time at
// which c(A) has fallen to c(A,0)/2 (c(B) to c(B,0)/2). The formula follows
// the diagram kind ws.DiagrammTyp, so that the concentration-time kinds
// (1..20), the rate-time kinds (51..70) and the linearised evaluations (-5,
// -6, -8) share one table; the reversible second-order models 12 and 17 are
// solved by a Newton iteration on their closed-form extent.
#include "platform/messages.h"
#include "shared/workspace.h"

namespace vel {

/** Half-life of A in the current time unit; 0 when the kind has no formula
 *  or, for A + B, the half-life cannot be reached (with a beep); -1 after a
 *  message (unreachable equilibrium of models 8, 12, 17, or a run-time error,
 *  titled "Meldung von FuHalbwertszeitA"). */
float FuHalbwertszeitA(Workspace& ws, plat::Messages& msgs, double A0, double B0, double P0,
                       double k1, double k2);

/** The same for the diagram kind `kind` instead of ws.DiagrammTyp; a model
 *  number is its own concentration-time kind (the reactors ask by model). */
float HalfLifeOfA(int kind, plat::Messages& msgs, double A0, double B0, double P0, double k1, double k2);

/** Half-life of B, likewise; kinds without a formula beep and give 0, except
 *  the kinds 19 and 69 of A + B <=> P + Q, which give 0 silently. */
float FuHalbwertszeitB(Workspace& ws, plat::Messages& msgs, double A0, double B0, double P0,
                       double k1, double k2);

} // namespace vel
