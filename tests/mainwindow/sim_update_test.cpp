/*
 * Checks how a simulation window follows a model choice: which boxes are visible, what they are
 * called and what they contain. A ControlStore stands for the window, so the tests read control
 * properties without a real form. Each step first applies the choice to the Workspace and then
 * updates the window from it, and the cascade window has its stages updated after that. Several
 * tests choose a second model in the same window, to show that the traces of the first are taken
 * back.
 */
#include "mainwindow/model_choice.h"
#include "mainwindow/sim_update.h"
#include "platform/control_store.h"

#include <gtest/gtest.h>

using plat::ControlStore;
using plat::kNoIndex;
using plat::Prop;
using vel::Workspace;

namespace {

/** A simulation window of the given kind carrying the contract's names. */
ControlStore simWindow(int kind) {
    // The window kinds differ in their controls: kind 6, used for fitting, has species checks
    // instead of the scaling options, and only kind 1 has the Michaelis frame and the entry with
    // the empty name, which stands for the window itself.
    ControlStore w;
    w.declareArray("Inp", 0, 16);
    w.declareArray("lblStoff", 0, 9);
    w.declareArray("Bz", 5, 7);
    for (const char* n : {"Label7", "unit1", "unit2", "unit3", "fraKsi", "cmdShowKsi", "lblTextKsi_1", "lblTextKsi_2",
                          "cmdDiagram", "lblZeitEinheit", "lblVPunktInput"})
        w.declare(n);
    if (kind != 6) {
        w.declareArray("optSpecialScaling", 0, 4);
        w.declare("chkSpecialScaling");
    }
    if (kind == 1) {
        w.declareArray("kCombo", 0, 3);
        for (const char* n : {"lblMichaelisK1", "lblMichaelisK2", "fraMichaelis", "cmdClose", ""}) w.declare(n);
    }
    if (kind == 6) w.declareArray("chkConcFQS", 1, 5);
    return w;
}

/** The model choice as the model window runs it, up to the window update. */
void choose(Workspace& ws, int model, ControlStore& w, int kind, ControlStore* kas = nullptr) {
    // The choice must come first, because the window update shows the values that it leaves in the
    // Workspace.
    vel::ApplyModelChoice(ws, vel::OptionIndexOf(model), " 1.5");
    vel::UpdateSimFormForModel(ws, w, kind, kas);
}

} // namespace

TEST(SimUpdate, CatalystSeedFollowsThePBox) {
    Workspace ws;
    ControlStore w = simWindow(1);
    // Box numbers run one behind the species: box 3 belongs to c0(4) and box 2 to c0(3).
    w.setBoxText("Inp", 3, " 0");
    w.setBoxText("Inp", 2, " 0");
    choose(ws, 5, w, 1);
    EXPECT_EQ(ws.c0[4], 0.002);
    EXPECT_EQ(w.boxText("Inp", 3), "0.002");
    choose(ws, 6, w, 1);
    EXPECT_EQ(ws.c0[4], 0) << "another model removes the seed";

    // A c0(P) the user typed stays, even though the hidden C box reads 0.
    ws.c0[4] = 0.3;
    w.setBoxText("Inp", 3, "0.3");
    w.setBoxText("Inp", 2, "");
    choose(ws, 16, w, 1);
    EXPECT_EQ(ws.c0[4], 0.3);
    EXPECT_EQ(w.boxText("Inp", 3), "0.3");
}

TEST(SimUpdate, TimeWindowMichaelisFrameAndHeight) {
    Workspace ws;
    ControlStore w = simWindow(1);
    choose(ws, 10, w, 1);
    EXPECT_EQ(w.num("", kNoIndex, Prop::Height), 9000);
    EXPECT_EQ(w.num("cmdClose", kNoIndex, Prop::Top), 7900);
    EXPECT_TRUE(w.visible("fraMichaelis"));
    EXPECT_EQ(w.caption("lblStoff", 0), "E");
    EXPECT_EQ(w.caption("lblStoff", 2), "ES");
    EXPECT_EQ(w.caption("lblStoff", 3), "P");
    EXPECT_EQ(w.caption("optSpecialScaling", 1), "S");
    EXPECT_TRUE(w.visible("kCombo", 3));
    // The same window goes back to a model without the frame, so height, frame and extra constant
    // boxes must all return.
    choose(ws, 2, w, 1);
    EXPECT_EQ(w.num("", kNoIndex, Prop::Height), 7000);
    EXPECT_FALSE(w.visible("fraMichaelis"));
    EXPECT_FALSE(w.visible("kCombo", 2));
    EXPECT_EQ(w.caption("Label7"), "kinet. Modell:  A => P   (n = 1)");
    EXPECT_EQ(w.focusCount, 0) << "only reactor windows get the focus";
}

TEST(SimUpdate, BatchWindowModel13ThenModel6) {
    Workspace ws;
    ControlStore w = simWindow(3);
    choose(ws, 13, w, 3);
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(w.visible("Inp", i)) << i;
    // Boxes 0 to 4 and 5 to 9 are two rows of the same five species, so the unused fifth species
    // hides both 4 and 9.
    for (int i : {4, 9}) EXPECT_FALSE(w.visible("Inp", i)) << i;
    for (int i = 5; i <= 9; ++i) EXPECT_EQ(w.num("Inp", i, Prop::Locked), 1);
    EXPECT_EQ(w.caption("Bz", 5), "k1");
    EXPECT_EQ(w.caption("Bz", 6), "k>");
    EXPECT_EQ(w.caption("Bz", 7), "k<");
    EXPECT_EQ(w.text("fraKsi", kNoIndex, Prop::ToolTipText), "... beide nach rechts => ");
    EXPECT_EQ(w.focusCount, 1);
    choose(ws, 6, w, 3);
    // Model 6 has no special name for its second constant, so the k> left by model 13 must give
    // way to the plain k2.
    EXPECT_EQ(w.caption("Bz", 6), "k2");
    EXPECT_FALSE(w.visible("Bz", 7));
    EXPECT_FALSE(w.visible("unit3"));
    EXPECT_FALSE(w.visible("Inp", 12));
    // This window shows the reactor time in box 14, while the fitting window shows tMax there.
    EXPECT_EQ(w.boxText("Inp", 14), ChoiceBoxText(ws, ws.tReaktor));
}

TEST(SimUpdate, FittingModesNameTheConstants) {
    Workspace ws;
    // In this mode the first two constant boxes carry ArrhA and EA instead of rate constants.
    ws.AuswModus = 6;
    ws.ArrhA = 1e6;
    ws.EA = 50000;
    ControlStore w = simWindow(6);
    choose(ws, 2, w, 6);
    EXPECT_EQ(w.caption("Bz", 5), "Arrhenius-A");
    EXPECT_EQ(w.caption("Bz", 6), "EA");
    EXPECT_EQ(w.boxText("Inp", 10), "1000000");
    EXPECT_EQ(w.boxText("Inp", 11), "50000");

    Workspace order;
    order.AuswModus = 2;
    order.DezimalKomma = -1;
    ControlStore f = simWindow(6);
    // Called directly, since choose() passes a fixed order text and this case needs its own.
    vel::ApplyModelChoice(order, 0, "2,5");
    vel::UpdateSimFormForModel(order, f, 6, nullptr);
    EXPECT_EQ(f.caption("Bz", 6), "n");
    // where the system writes a decimal comma the window still writes the
    // point of its results: one separator per window
    EXPECT_EQ(f.boxText("Inp", 11), "2.5");
    EXPECT_EQ(f.caption("Label7"), "kinet. Modell:  A => P, n-ter Ordnung  (n = 2.50)");
    EXPECT_EQ(f.boxText("Inp", 14), vel::ChoiceBoxText(order, order.tMax));
}

TEST(SimUpdate, FittingWindowSpeciesChecks) {
    Workspace ws;
    // Only species 1 has measured data (index 0 is unused), so only its check is enabled and
    // ticked; species 3 is in the model but stays disabled.
    ws.ExpSpezies = {0, -1, 0, 0, 0, 0};
    ControlStore w = simWindow(6);
    w.setNum("chkConcFQS", 3, Prop::Value, 0);
    choose(ws, 6, w, 6);
    EXPECT_TRUE(w.visible("chkConcFQS", 1));
    EXPECT_FALSE(w.visible("chkConcFQS", 2));
    EXPECT_TRUE(w.visible("chkConcFQS", 3));
    EXPECT_TRUE(w.enabled("chkConcFQS", 1));
    EXPECT_EQ(w.num("chkConcFQS", 1, Prop::Value), 1);
    EXPECT_FALSE(w.enabled("chkConcFQS", 3));
    EXPECT_EQ(w.num("chkConcFQS", 3, Prop::Value), 0) << "a disabled box keeps its tick";
    EXPECT_FALSE(w.hasControl("optSpecialScaling", 0));
}

TEST(SimUpdate, CascadeStagesAndNamesWithoutRegardToCase) {
    Workspace ws;
    ws.NKaskade = 4;
    ControlStore kas = simWindow(5);
    kas.declareArray("lblStoff_a", 1, 45);
    kas.declareArray("cA", 1, 45);
    // Stage s uses indices 5s - 4 to 5s, so box 7 is the second species of stage 2; the model
    // change must empty it.
    kas.setBoxText("cA", 7, "0.5");
    // The scaling options depend on this tick: with it, option 1 is enabled, while option 4 stays
    // off because model 10 has only four species.
    kas.setNum("chkSpecialScaling", kNoIndex, Prop::Value, 1);
    choose(ws, 10, kas, 5, &kas);
    vel::UpdateCascadeStages(ws, kas);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(kas.caption("lblStoff_a", 5 * s - 4), "E");
        EXPECT_EQ(kas.caption("lblStoff_a", 5 * s - 2), "ES");
    }
    for (int i = 5; i <= 9; ++i) EXPECT_EQ(kas.caption("lblStoff", i), "");
    EXPECT_EQ(kas.boxText("cA", 7), "");
    EXPECT_EQ(kas.num("", kNoIndex, Prop::Height), 0) << "the height is the time window's only";
    EXPECT_TRUE(kas.enabled("optSpecialScaling", 1));
    EXPECT_FALSE(kas.enabled("optSpecialScaling", 4));

    choose(ws, 6, kas, 5, &kas);
    vel::UpdateCascadeStages(ws, kas);
    for (int s = 1; s <= 4; ++s) {
        // The names are written in another case than declared, so each lookup also shows that case
        // does not matter.
        EXPECT_TRUE(kas.visible("CA", 5 * s - 4));
        EXPECT_FALSE(kas.visible("ca", 5 * s - 3)) << "B hidden in stage " << s;
        EXPECT_FALSE(kas.visible("LBLSTOFF_A", 5 * s)) << "Q hidden in stage " << s;
    }
    EXPECT_EQ(kas.boxText("inp", 13), "");
}
