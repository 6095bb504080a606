#pragma once
// Concentrations of every species after a reaction time t in the batch
// reactor (and in the plug-flow tube, t = residence time): the closed forms
// where the model has one, otherwise Runge-Kutta with step doubling from 0 to t.
#include <cstdint>
#include <span>

#include "platform/messages.h"
#include "shared/workspace.h"

namespace vel {

/** Writes the model's species slots of c(1..5) at time t from ws.c0 and
 *  ws.kConst (callers pass ws.ModelNr, the reaction time and ws.cEnd); other
 *  slots keep their values. err = 0, or -1 when:
 *  - an arithmetic fault ended the computation: a critical box titled
 *    "Meldung von CalcBatchKessel" names it (slots written before stay);
 *  - model 19 has a negative discriminant or a zero denominator (no message,
 *    nothing written);
 *  - model 8 gives c(A) above A0 + P0 (no message, both slots written);
 *  - t is not above 0 (no message, nothing written).
 *  A model outside 1..20 writes nothing and leaves err = 0. */
void CalcBatchKessel(Workspace& ws, plat::Messages& msgs, int model, double t, std::span<double> c,
                     int16_t& err);

} // namespace vel
