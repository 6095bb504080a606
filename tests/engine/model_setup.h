#pragma once
// Test-side model set-up: the species mask and the stoichiometric matrix of a
// model, as the model window leaves them in the workspace before the engine
// runs, and the standard constants and start values of each model.
#include <array>
#include <string>

#include "chart/catalogue.h"
#include "shared/model_setup.h"
#include "shared/workspace.h"

namespace engine_test {

/** Chooses a model as the model window does: number, species mask and
 *  stoichiometric matrix (order nOrdnung for model 20). */
inline void chooseModel(vel::Workspace& ws, int model) {
    ws.ModelNr = static_cast<int16_t>(model);
    vel::SetCurveMask(model, ws);
    vel::SetStoichMatrix(ws, ws.nOrdnung);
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
    if (ws.SpeziesMaske[1] == '1') ws.c0[2] = 0.8;
    if (model == 5 || model == 16) ws.c0[4] = 0.002;  // catalyst seed
    if (model == 7) ws.c0 = {0, 2, 1, 0, 0, 0};
    if (model == 10) ws.c0 = {0, 0.5, 5, 0, 0, 0};
    ws.tMax = 100;
}

} // namespace engine_test
