#pragma once
// Residence-time distribution of a cascade of N equal ideal stirred tanks with
// the mean residence time tm of the whole cascade (N = 1: one tank): density
// E(t) and cumulative F(t), over t and over theta = t/tm.
#include <cstdint>

namespace vel {

/** n! in double precision; 1 for n <= 1; -1 when it leaves the double range
 *  (n >= 171). */
double FuFakultaet(int n);

/** E(t) in 1 per time unit. err = -1 and 0 when tm/N is not above 0 or the
 *  computation overflows. */
double FuVerweilzeitE(double t, int N, double tm, int16_t& err);
/** tm E over theta = t/tm; err = -1 and 0 when tm is not above 0 or on overflow. */
double FuVerweilzeitEdimlos(double t, int N, double tm, int16_t& err);
/** F(t); err = -1 when tm is not above 0 (result 0) or on overflow (the
 *  exponential factor when the fault arises inside the sum). */
double FuVerweilzeitF(double t, int N, double tm, int16_t& err);
/** F over theta = t/tm; failures as FuVerweilzeitF. */
double FuVerweilzeitFdimlos(double t, int N, double tm, int16_t& err);

} // namespace vel
