#pragma once
// What choosing a kinetic model does to the workspace: model flags, default
// initial concentrations and rate constants, diagram kind and end time, masks;
// and the per-model switches of the windows (evaluation menus, names of the
// rate constants, scheme label in bold).
#include "shared/workspace.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

/** Option index of a model on the model window: model 20 is option 0. */
inline int OptionIndexOf(int model) { return model == 20 ? 0 : model; }
/** Model of an option index: option 0 is model 20. */
inline int ModelOfOption(int index) { return index == 0 ? 20 : index; }

/** The order box's reading: every comma taken as a point, the leading number
 *  of the text (0 when none), as Single. */
float ReadOrderText(const std::string& text);

/** Evaluation menu items of the main window that fit a model (index 1..n;
 *  element 0 unused). */
struct EvalMenus {
    std::array<bool, 4> ctAusw{};          // mnuctAusw(1..3)
    std::array<bool, 3> nonIsotherm{};     // mnuNonIsothermFitting(1..2)
    std::array<bool, 4> lambdaAusw{};      // mnuLambdaAusw(1..3)
    bool michMent = false;                 // mnuMichMent (only ever enabled)
};
EvalMenus EvalMenusOf(int model);

/** Per-model captions of Bz(5), Bz(6), Bz(7); nullopt = keep the general name. */
std::array<std::optional<std::string>, 3> ConstantNamesOf(int model);

/** Name of the scheme label shown bold for an option index ("" for none). */
std::string_view SchemeLabelOf(int optionIndex);

/** The model flags EineReaktion, Umkehrbar, GleichgewichtsModell, NumModell of ModelNr. */
void SetModelFlags(Workspace& ws);
/** Default initial concentrations of ModelNr for the elements that are 0. */
void SetDefaultConcentrations(Workspace& ws);
/** Default k2, then k3 of ModelNr where they are 0 (k1 never). */
void SetDefaultChoiceConstants(Workspace& ws);

/** The workspace part of a model choice for option `index` (0..19), given
 *  the order box's text: ModelNr (and nOrdnung for option 0), flags, default
 *  tReaktor, DiagrammTyp and tMax, masks, defaults and, for model 20 in order
 *  fitting, kConst(2) = n. The stoichiometric matrix, the windows and the
 *  simulation window are left to the caller. */
void ApplyModelChoice(Workspace& ws, int index, const std::string& orderText);

} // namespace vel
