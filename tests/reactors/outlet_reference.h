#pragma once
// What the batch and tube windows show of a run with its time given, read
// from the exact changes of the concentrations: the extents of the model's
// reactions, and whether a shown value lies beyond what its Single box holds.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/exact_course.h"
#include "shared/workspace.h"

namespace reactor_test {

inline bool showsSpecies(const vel::Workspace& ws, std::size_t slot) {
    return ws.SpeziesMaske.size() >= slot && ws.SpeziesMaske[slot - 1] == '1';
}

/** The extents of reaction 1 and 2 as the window defines them, from the
 *  exact changes of the concentrations. */
inline std::array<long double, 3> extents(const vel::Workspace& ws, const engine_test::LongSpecies& change) {
    switch (ws.ModelNr) {
    case 7: return {0, -change[2], change[4]};
    case 11: return {0, change[4], change[5]};
    case 20: return {0, -change[1], 0};
    default: break;
    }
    const long double first = change[1] / ws.StoichMatrix[1][1];
    switch (ws.ModelNr) {
    case 6: case 9: case 10: case 13: case 14: case 15: case 18: return {0, first, change[4]};
    default: return {0, first, 0};
    }
}

/** True where a value the window shows lies beyond (or at the edge of)
 *  what its Single box holds, by the exact course's concentrations y and
 *  change: the one reason for "results out of range". */
inline bool beyondTheBoxes(const vel::Workspace& run, const engine_test::LongSpecies& y, const engine_test::LongSpecies& change) {
    const long double most = std::numeric_limits<float>::max() * (1 - 1e-6L);
    bool beyond = std::fabs(change[1] / run.c0[1]) > most;
    for (std::size_t s = 1; s <= 5; ++s) beyond = beyond || (showsSpecies(run, s) && std::fabs(y[s]) > most);
    for (const long double x : extents(run, change)) beyond = beyond || std::fabs(x) > most;
    return beyond;
}

} // namespace reactor_test
