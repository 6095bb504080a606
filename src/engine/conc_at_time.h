#pragma once
// Results read off rather than produced: the concentrations of the current
// model at one time (for the chart's single-point calculator and the fitting)
// and the extents of reaction of the last batch or tube calculation.
#include <cstdint>
#include <optional>
#include <span>

#include "shared/workspace.h"

namespace vel {

/** Concentrations of `model` (callers pass ws.ModelNr) at time t into c(1..5).
 *  Closed-form models: the integrated law at t from ws.c0, ws.kConst.
 *  Numerical models: the last CalcZeitverlauf integrated on from its last
 *  point at or before t (the Akima splines for t before 0), for the slots of
 *  ws.SpeziesMaske, so the caller must have simulated the current constants
 *  first; in the Michaelis-Menten diagram mode t is c(S) and c(1) receives
 *  r/rmax. Unwritten slots keep their values. err = -1 (no message)
 *  when a run-time error ended the computation or model 19 failed. */
void CalcConcAtTime(Workspace& ws, int model, double t, std::span<double> c, int16_t& err);

/** Extents of reaction ksi(1..2) (mol/L) of ws.ModelNr from ws.c0 and
 *  ws.cEnd (callers pass ws.ksi); from change = cEnd - c0 where the run
 *  gives it with its own digits (BatchRun::At), so that an extent keeps
 *  them however little has reacted; `reactedA`, where the caller knows it
 *  to more digits than the concentrations hold, is c(A,0) - c(A) (see
 *  ReactedA). A fault (a zero coefficient of A in ws.StoichMatrix) raises
 *  vel::RunError for the caller's handler. */
void CalcKsi(Workspace& ws, std::span<double> ksi, const SpeciesArray* change = nullptr,
             std::optional<double> reactedA = std::nullopt);

} // namespace vel
