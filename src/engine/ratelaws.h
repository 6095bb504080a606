#pragma once
// Rate laws of the 20 catalogue models: dc(i)/dt of every species slot for
// one concentration vector. Pure functions: they keep no state, allocate
// nothing and write only r(1..5).
#include <cstdint>
#include <span>

#include "shared/workspace.h"

namespace vel {

/** Rates r(1..5) of model `model` (1..20; any other number gives all zeros)
 *  for rate constants k(1..3) (the caller passes kConst) and concentrations
 *  c(1..5); nOrdnung is the reaction order of model 20. r(0) is not touched.
 *  Negative concentrations are used as they are, except that model 20 gives
 *  all zeros for c(A) <= 0. A rate that overflows raises the overflow error,
 *  which the calling computation's handler reports. r, k and c must hold the
 *  slots used (r and c at least 6 elements, k at least 4). */
void CalcReaktionsgeschw(int model, std::span<double> r, std::span<const double> k,
                         std::span<const double> c, float nOrdnung);

/** The Michaelis constant KM = (k2 + k3) / k1 in mol/L of the enzyme model
 *  (k1 forward, k2 backward of E + S <=> ES, k3 of ES => P + E) for the
 *  current kConst; 0 while k1 is not above 0. No time unit is in it. */
double MichaelisConstant(const Workspace& ws);

/** The same laws for row n of a stage array (n, species 1..5), such as
 *  cKaskade. */
void CalcReaktionsgeschwStufe(int n, int model, std::span<double> r, std::span<const double> k,
                              const Array2D<double>& stage, float nOrdnung);

} // namespace vel
