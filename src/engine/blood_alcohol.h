#pragma once
// Blood-alcohol concentration (g/L) per minute after a series of up to eight
// drinks (Widmark): each drink absorbed with first-order kinetics, the total
// reduced by the absorption deficit, alcohol eliminated at a constant rate from
// minute 0 on; a drink taken after the person became sober starts from zero.
#include <array>
#include <cstdint>

#include "shared/workspace.h"

namespace vel {

/** Level at one minute from the drinks (masses in g, start minutes, absorption
 *  constants per hour), body mass m (kg), absorption deficit RD (%),
 *  distribution factor r (L/kg) and elimination beta60 (g/(L h)); elimination
 *  applies unless ws.BAKOhneAbbau is set. Writes the minutes since each
 *  drink's start into ws.BAKdtMin. The result may be negative. A fault (m r = 0)
 *  raises vel::RunError. */
float CalcBAKAtTime(Workspace& ws, int minute, float m, const std::array<float, 9>& alkMasse,
                    const std::array<int16_t, 9>& start, const std::array<float, 9>& kRes,
                    int16_t RD, float r, float beta60);

/** Fills ws.BAKKurve(0..nMax) from the workspace's drink and person values and
 *  lifts the curve where a later drink starts after the level fell below 0.
 *  nMax outside 0..999 raises the subscript error. */
void CalcBAKCurve(Workspace& ws, int nMax);

} // namespace vel
