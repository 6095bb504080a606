#include "mainwindow/sim_update.h"

#include "mainwindow/model_choice.h"
#include "shared/model_setup.h"
#include "platform/numtext.h"

#include <array>

namespace vel {

using plat::kNoIndex;
using plat::Prop;

namespace {

bool maskHas(const std::string& mask, int k) {
    return static_cast<int>(mask.size()) >= k && mask[static_cast<std::size_t>(k - 1)] == '1';
}

constexpr std::array<const char*, 5> kSpecies{"A", "B", "C", "P", "Q"};
constexpr std::array<const char*, 3> kEnzyme{"E", "S", "ES"};

} // namespace

std::string ChoiceBoxText(const Workspace& ws, double v) { return boxText(ws, v); }

void UpdateSimFormForModel(Workspace& ws, plat::SimForm& W, int kind, plat::SimForm* kaskade) {
    const bool reactor = kind >= 2 && kind <= 5;
    const bool enzyme = ws.ModelNr == 10;

    W.setVisible("fraKsi", kNoIndex, false);
    if (kind == 1) {
        W.setVisible("lblMichaelisK1", kNoIndex, enzyme);
        W.setVisible("lblMichaelisK2", kNoIndex, enzyme);
        W.setVisible("fraMichaelis", kNoIndex, enzyme);
    }
    for (int i = 5; i <= 9; ++i) {
        W.setVisible("Inp", i, false);
        W.setBoxText("Inp", i, "");
        W.setVisible("lblStoff", i, false);
    }
    for (int k = 1; k <= 5; ++k) {
        const bool v = maskHas(ws.SpeziesMaske, k);
        W.setVisible("Inp", k - 1, v);
        W.setVisible("lblStoff", k - 1, v);
        if (reactor) {
            W.setVisible("Inp", k + 4, v);
            W.setVisible("lblStoff", k + 4, v);
        }
    }
    ws.UA = 0;
    W.setEnabled("cmdShowKsi", kNoIndex, false);
    W.setEnabled("cmdDiagram", kNoIndex, false);
    W.setVisible("fraKsi", kNoIndex, false);
    const std::string tip = ws.EineReaktion == 0 ? "... beide nach rechts => " : "";
    for (const char* n : {"cmdShowKsi", "fraKsi", "lblTextKsi_1", "lblTextKsi_2"}) W.setToolTip(n, kNoIndex, tip);
    if (reactor) W.focusWindow();

    std::string label = "kinet. Modell:  " + ws.ModelText[static_cast<std::size_t>(ws.ModelNr)];
    W.setCaption("Label7", kNoIndex, label);
    // the order with the point, as the boxes beside it write their numbers
    if (ws.ModelNr == 20)
        W.setCaption("Label7", kNoIndex, W.caption("Label7") + " (n = " + num::formatSingle(ws.nOrdnung, "0.00", '.') + ")");
    for (int i = 5; i <= 9; ++i) W.setLocked("Inp", i, true);

    // species captions
    for (int col : {0, 5})
        for (int k = 0; k < 5; ++k)
            W.setCaption("lblStoff", col + k, enzyme && k < 3 ? kEnzyme[static_cast<std::size_t>(k)] : kSpecies[static_cast<std::size_t>(k)]);
    if (kaskade) {
        for (int s = 1; s <= ws.NKaskade; ++s)
            for (int k = 0; k < 5; ++k) {
                if (enzyme && k >= 3) continue; // P and Q keep their captions
                kaskade->setCaption("lblStoff_a", 5 * s - 4 + k,
                                    enzyme ? kEnzyme[static_cast<std::size_t>(k)] : kSpecies[static_cast<std::size_t>(k)]);
            }
        for (int i = 5; i <= 9; ++i) kaskade->setCaption("lblStoff", i, "");
    }

    if (kind != 6) {
        const bool scaling = W.num("chkSpecialScaling", kNoIndex, Prop::Value) == 1;
        for (int k = 1; k <= 5; ++k)
            W.setEnabled("optSpecialScaling", k - 1, scaling && maskHas(ws.SpeziesMaske, k));
        for (int k = 0; k < 3; ++k)
            W.setCaption("optSpecialScaling", k, enzyme ? kEnzyme[static_cast<std::size_t>(k)] : kSpecies[static_cast<std::size_t>(k)]);
    }

    const bool use2 = maskHas(ws.ParMaske, 2);
    const bool use3 = maskHas(ws.ParMaske, 3);
    if (kind == 1) {
        const int height = enzyme ? 9000 : 7000;
        W.setNum("", kNoIndex, Prop::Height, height);
        W.setNum("cmdClose", kNoIndex, Prop::Top, height - 1100);
        W.setVisible("kCombo", 2, use2);
    } else {
        W.setVisible("Inp", 11, use2);
    }
    W.setVisible("Bz", 6, use2);
    W.setVisible("unit2", kNoIndex, W.visible("Bz", 6));
    if (kind == 1) W.setVisible("kCombo", 3, use3);
    else W.setVisible("Inp", 12, use3);
    W.setVisible("Bz", 7, use3);
    W.setVisible("unit3", kNoIndex, W.visible("Bz", 7));

    W.setCaption("Bz", 5, ws.AuswModus > 5 ? "Arrhenius-A" : "k1");
    W.setCaption("Bz", 6, "k2");
    if (ws.AuswModus == 2) W.setCaption("Bz", 6, "n");
    else if (ws.AuswModus > 5) W.setCaption("Bz", 6, "EA");
    const auto names = ConstantNamesOf(ws.ModelNr);
    for (int i = 0; i < 3; ++i)
        if (names[static_cast<std::size_t>(i)]) W.setCaption("Bz", 5 + i, *names[static_cast<std::size_t>(i)]);

    // Catalyst seed of the autocatalysis models. The test reads the P box
    // (Inp(3), c0 of species 4): reading the hidden C box would overwrite a
    // c0(P) the user typed at every choice.
    if (ws.ModelNr == 5 || ws.ModelNr == 16) {
        if (num::val(W.boxText("Inp", 3)) == 0) ws.c0[4] = 0.002;
    } else if (ws.c0[4] == 0.002) {
        ws.c0[4] = 0;
    }
    for (int k = 1; k <= 5; ++k) W.setBoxText("Inp", k - 1, ChoiceBoxText(ws, ws.c0[static_cast<std::size_t>(k)]));
    if (ws.AuswModus > 5) {
        W.setBoxText("Inp", 10, ChoiceBoxText(ws, ws.ArrhA));
        W.setBoxText("Inp", 11, ChoiceBoxText(ws, ws.EA));
    } else if (ws.AuswModus == 2) {
        W.setBoxText("Inp", 11, ChoiceBoxText(ws, ws.nOrdnung));
    }
    if (kind != 2 && kind != 5) W.setBoxText("Inp", 14, ChoiceBoxText(ws, ws.tReaktor));
    if (kind == 1) W.setBoxText("kCombo", 0, ChoiceBoxText(ws, ws.tMax));
    if (kind == 1 || kind == 6) W.setBoxText("Inp", 14, ChoiceBoxText(ws, ws.tMax));
    if (kind == 6) {
        for (int k = 1; k <= 5; ++k) {
            W.setVisible("chkConcFQS", k, maskHas(ws.SpeziesMaske, k));
            const bool on = ws.ExpSpezies[static_cast<std::size_t>(k)] != 0;
            W.setEnabled("chkConcFQS", k, on);
            if (on) W.setNum("chkConcFQS", k, Prop::Value, 1);
        }
    }
}

void UpdateCascadeStages(const Workspace& ws, plat::SimForm& kas) {
    const int n = ws.NKaskade;
    for (int i = 1; i <= 5 * n; ++i) {
        kas.setVisible("lblStoff_a", i, false);
        kas.setVisible("cA", i, false);
    }
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= 5; ++k) {
            const bool v = maskHas(ws.SpeziesMaske, k);
            kas.setVisible("cA", 5 * (s - 1) + k, v);
            kas.setVisible("lblStoff_a", 5 * (s - 1) + k, v);
        }
    kas.setBoxText("Inp", 13, "");
    for (int s = 1; s <= n; ++s)
        for (int i = 5 * s - 4; i <= 5 * s; ++i) kas.setBoxText("cA", i, "");
}

} // namespace vel
