#pragma once
// Residence-time distribution of a cascade of N equal ideal stirred tanks with
// the mean residence time tm of the whole cascade (N = 1: one tank): density
// E(t) and cumulative F(t), over t and over theta = t/tm.
//
// Both are the Erlang distribution of N stages; they are computed from
// Poisson terms in log space, so no power or factorial leaves the Double
// range for any N, and in O(N) per point.
#include <cstdint>

namespace vel {

/** n! in double precision; 1 for n <= 1; -1 when it leaves the double range
 *  (n >= 171). */
double FuFakultaet(int n);

/** E(t) in 1 per time unit (0 before t = 0). err = -1 and 0 when tm/N is not
 *  above 0. */
double FuVerweilzeitE(double t, int N, double tm, int16_t& err);
/** tm E over theta = t/tm; err = -1 and 0 when tm is not above 0 or N < 1. */
double FuVerweilzeitEdimlos(double t, int N, double tm, int16_t& err);
/** F(t) (0 before t = 0, 1 for N < 1); err = -1 and 0 when tm is not above 0. */
double FuVerweilzeitF(double t, int N, double tm, int16_t& err);
/** F over theta = t/tm; failures as FuVerweilzeitF. */
double FuVerweilzeitFdimlos(double t, int N, double tm, int16_t& err);

} // namespace vel
