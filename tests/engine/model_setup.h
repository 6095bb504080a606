#pragma once
// Test-side model set-up: the species mask and the stoichiometric matrix of a
// model, as the model window leaves them in the workspace before the engine
// runs, and the standard constants and start values of each model.
#include <array>
#include <string>

#include "shared/workspace.h"

namespace engine_test {

inline std::string speciesMask(int model) {
    switch (model) {
    case 1: case 2: case 3: case 5: case 8: case 20: return "10010";
    case 4: case 12: case 17: return "11010";
    case 6: case 14: case 15: return "10110";
    case 7: case 9: case 10: case 13: case 18: return "11110";
    case 11: case 16: return "10011";
    case 19: return "11011";
    default: return "00000";
    }
}

/** Sets ModelNr, SpeziesMaske and the stoichiometric coefficients of reaction 1
 *  for species A (all that the extents read besides model 7 and 11). */
inline void chooseModel(vel::Workspace& ws, int model) {
    ws.ModelNr = static_cast<int16_t>(model);
    ws.SpeziesMaske = speciesMask(model);
    for (auto& row : ws.StoichMatrix) row.fill(0);
    ws.StoichMatrix[1][1] = model == 3 ? -2.0f : model == 20 ? -ws.nOrdnung : -1.0f;
}

/** Standard constants per second and start values of a model. */
inline void standardValues(vel::Workspace& ws, int model) {
    chooseModel(ws, model);
    static constexpr std::array<std::array<double, 3>, 21> k{{
        {0, 0, 0},          {0.15, 0, 0},      {0.15, 0, 0},     {0.15, 0, 0},
        {0.15, 0, 0},       {0.15, 0.2, 0},    {0.15, 0.1, 0},   {0.15, 0.05, 0},
        {0.5, 0.1, 0},      {0.15, 0.1, 0},    {1.5, 0.01, 0.005}, {0.15, 0.05, 0},
        {0.15, 0.01, 0},    {0.15, 0.1, 0.005}, {0.15, 0.1, 0.005}, {0.15, 0.2, 0.15},
        {0.15, 0.2, 0},     {0.15, 0.01, 0},   {0.15, 0.1, 0.005}, {0.15, 0.01, 0},
        {0.15, 0, 0},
    }};
    ws.kConst = {0, k[model][0], k[model][1], k[model][2]};
    ws.c0 = {0, 1, 0, 0, 0, 0};
    const std::string mask = speciesMask(model);
    if (mask[1] == '1') ws.c0[2] = 0.8;
    if (model == 5 || model == 16) ws.c0[4] = 0.002;  // catalyst seed
    if (model == 7) ws.c0 = {0, 2, 1, 0, 0, 0};
    if (model == 10) ws.c0 = {0, 0.5, 5, 0, 0, 0};
    ws.tMax = 100;
}

} // namespace engine_test
