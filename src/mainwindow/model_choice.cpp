#include "mainwindow/model_choice.h"

#include "chart/catalogue.h"
#include "platform/numtext.h"

#include <algorithm>

namespace vel {

float ReadOrderText(const std::string& text) { return static_cast<float>(num::val(text)); }

EvalMenus EvalMenusOf(int model) {
    EvalMenus m;
    switch (model) {
    case 2: m.ctAusw[1] = m.nonIsotherm[1] = m.lambdaAusw[1] = true; break;
    case 3: m.ctAusw[2] = m.nonIsotherm[2] = m.lambdaAusw[2] = true; break;
    case 4: m.ctAusw[3] = m.lambdaAusw[3] = true; break;
    case 10: m.michMent = true; break;
    default: break;
    }
    return m;
}

std::array<std::optional<std::string>, 3> ConstantNamesOf(int model) {
    switch (model) {
    case 8: case 12: case 17: case 19: return {"k>", "k<", std::nullopt};
    case 10: case 15: case 18: return {"k>", "k<", "k3"};
    case 13: case 14: return {"k1", "k>", "k<"};
    default: return {};
    }
}

std::string_view SchemeLabelOf(int optionIndex) {
    switch (optionIndex) {
    case 7: return "lbl7";
    case 10: return "lbl10";
    case 13: return "lbl13";
    case 14: return "Label3";
    case 15: return "Label2";
    case 18: return "lbl18";
    default: return "";
    }
}

void SetModelFlags(Workspace& ws) {
    // EineReaktion, Umkehrbar, GleichgewichtsModell, NumModell of models 1..20
    static constexpr std::array<std::array<bool, 4>, 21> flags{{
        {}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0},
        {0, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 1},
        {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1},
        {1, 0, 0, 0}, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 0, 1},
    }};
    if (ws.ModelNr < 1 || ws.ModelNr > 20) return;
    const auto& f = flags[static_cast<std::size_t>(ws.ModelNr)];
    ws.EineReaktion = toFlag(f[0]);
    ws.Umkehrbar = toFlag(f[1]);
    ws.GleichgewichtsModell = toFlag(f[2]);
    ws.NumModell = toFlag(f[3]);
}

void SetDefaultConcentrations(Workspace& ws) {
    auto& c = ws.c0;
    auto whenZero = [&c](int i, double v) { if (c[i] == 0) c[i] = v; };
    switch (ws.ModelNr) {
    case 1: case 2: case 3: case 6: case 11: case 14: case 15: case 20: whenZero(1, 1); break;
    case 4: case 9: case 13: case 18: whenZero(1, 1); whenZero(2, 1); break;
    case 5: case 16: whenZero(1, 1); whenZero(4, 0.002); break; // seed of the catalyst P
    case 7: whenZero(1, 2); whenZero(2, 1); break;
    case 8:
        if (c[1] == 0 && c[4] == 0) c[1] = 0.5; // a run may start from the product
        break;
    case 10: whenZero(1, 0.5); whenZero(2, 5); break;
    case 12: case 17: case 19:
        if (c[1] == 0 && c[4] == 0) c[1] = 0.5;
        if (c[2] == 0 && c[4] == 0) c[2] = 0.5;
        break;
    default: break;
    }
}

void SetDefaultChoiceConstants(Workspace& ws) {
    double k2 = 0, k3 = 0;
    switch (ws.ModelNr) {
    case 5: case 16: k2 = 0.2; break;
    case 15: k2 = 0.2; k3 = 0.15; break;
    case 6: case 8: case 9: k2 = 0.1; break;
    case 7: case 11: k2 = 0.05; break;
    case 10: k2 = 0.01; k3 = 0.005; break;
    case 12: case 17: case 19: k2 = 0.01; break;
    case 13: case 14: case 18: k2 = 0.1; k3 = 0.005; break;
    default: break;
    }
    if (ws.kConst[2] == 0) ws.kConst[2] = k2;
    if (ws.kConst[3] == 0) ws.kConst[3] = k3;
}

void ApplyModelChoice(Workspace& ws, int index, const std::string& orderText) {
    ws.ModelNr = static_cast<int16_t>(ModelOfOption(index));
    ws.GleichgewichtsModell = kFalse;
    ws.MMDiagramm = kFalse;
    if (index == 0) ws.nOrdnung = ReadOrderText(orderText);
    const double toUnit = ws.ZeitFaktor[0][static_cast<std::size_t>(std::clamp<int>(ws.ZeitIndex, 0, 4))];
    // a time no box can show (refused as typed, or carried past the Single
    // range by a unit change) counts as none: the default takes its place
    const auto none = [](double t) { return t == 0 || !num::fitsSingle(t); };
    if (none(ws.tReaktor)) ws.tReaktor = 60 * toUnit;
    if (ws.AuswModus == 0) {
        if (ws.RateModus != 0) {
            ws.DiagrammTyp = static_cast<int16_t>(ws.ModelNr + 50);
            if (none(ws.tMax)) ws.tMax = 60 * toUnit;
        } else {
            ws.DiagrammTyp = ws.ModelNr;
            if (none(ws.tMax)) ws.tMax = 100 * toUnit;
        }
    } else if (ws.DiagrammTyp != -9) {
        ws.DiagrammTyp = ws.ModelNr;
    }
    SetCurveMask(ws.ModelNr, ws);
    ws.NumModell = kFalse;
    ws.Umkehrbar = kFalse;
    SetModelFlags(ws);
    SetDefaultConcentrations(ws);
    if (ws.ModelNr == 20 && ws.AuswModus == 2) ws.kConst[2] = ws.nOrdnung; // the order is the second fitted parameter
    SetDefaultChoiceConstants(ws);
}

} // namespace vel
