/*
 * Checks what choosing a kinetic model does to a Workspace: it sets the model number, flags and
 * masks, and fills in start values where the user has none. Most tests begin with zeroed values,
 * apply a choice and read the fields back. The last test needs no Workspace, as it asks the lookup
 * functions for menus, constant names and labels by model number.
 */
#include "mainwindow/model_choice.h"

#include "support/fuzzy.h"

#include <gtest/gtest.h>

using vel::Workspace;

namespace {

/** A workspace with every initial concentration and rate constant at 0. */
Workspace zeros() {
    Workspace ws;
    // Defaults replace only values that are 0, so both arrays are cleared to let every default
    // show.
    ws.c0 = {};
    ws.kConst = {};
    return ws;
}

} // namespace

TEST(ModelChoice, DefaultsFromZeros) {
    struct Case { int index; std::array<double, 6> c0; double k2, k3; };
    const Case cases[] = {
        {7, {0, 2, 1, 0, 0, 0}, 0.05, 0},
        {15, {0, 1, 0, 0, 0, 0}, 0.2, 0.15},
        {10, {0, 0.5, 5, 0, 0, 0}, 0.01, 0.005},
        {5, {0, 1, 0, 0, 0.002, 0}, 0.2, 0},
        {12, {0, 0.5, 0.5, 0, 0, 0}, 0.01, 0},
        {1, {0, 1, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // A new workspace for each case: a default set by one model is no longer 0 and would stay
        // for the next.
        Workspace ws = zeros();
        vel::ApplyModelChoice(ws, c.index, " 1.5");
        EXPECT_EQ(ws.ModelNr, c.index);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(ws.c0[i], c.c0[i]) << "model " << c.index << " c0(" << i << ")";
        EXPECT_EQ(ws.kConst[1], 0) << "k1 never gets a default";
        EXPECT_EQ(ws.kConst[2], c.k2) << "model " << c.index;
        EXPECT_EQ(ws.kConst[3], c.k3) << "model " << c.index;
    }
}

TEST(ModelChoice, NonZeroValuesStayAndEquilibriaMayStartFromTheProduct) {
    Workspace ws = zeros();
    vel::ApplyModelChoice(ws, 15, "");
    // Model 15 has set k2 and k3, and from then on they count like values the user typed.
    vel::ApplyModelChoice(ws, 14, "");
    EXPECT_EQ(ws.kConst[2], 0.2);
    EXPECT_EQ(ws.kConst[3], 0.15);

    Workspace eq = zeros();
    // With product present, model 12 must not add the 0.5 for A and B that it gives an all-zero
    // start.
    eq.c0[4] = 0.3;
    vel::ApplyModelChoice(eq, 12, "");
    EXPECT_EQ(eq.c0[1], 0);
    EXPECT_EQ(eq.c0[2], 0);
    vel::ApplyModelChoice(eq, 8, "");
    EXPECT_EQ(eq.c0[1], 0);
}

TEST(ModelChoice, FlagsMasksAndDiagramKind) {
    Workspace ws = zeros();
    // Flags hold -1 for true and 0 for false; the masks have one character per species or
    // constant, 1 meaning in use.
    vel::ApplyModelChoice(ws, 18, "");
    EXPECT_EQ(ws.EineReaktion, 0);
    EXPECT_EQ(ws.Umkehrbar, -1);
    EXPECT_EQ(ws.GleichgewichtsModell, 0);
    EXPECT_EQ(ws.NumModell, -1);
    EXPECT_EQ(ws.SpeziesMaske, "11110");
    EXPECT_EQ(ws.ParMaske, "111");
    EXPECT_EQ(ws.DiagrammTyp, 18);

    ws.RateModus = -1;
    vel::ApplyModelChoice(ws, 19, "");
    // In rate mode the kind is the model number plus 50: 19 + 50 = 69.
    EXPECT_EQ(ws.DiagrammTyp, 69);
    EXPECT_EQ(ws.GleichgewichtsModell, -1);

    ws.AuswModus = 1;
    ws.DiagrammTyp = -9;
    vel::ApplyModelChoice(ws, 4, "");
    EXPECT_EQ(ws.DiagrammTyp, -9) << "a fitting keeps kind -9";
}

TEST(ModelChoice, EndTimeDefaultsInTheCurrentUnit) {
    Workspace ws = zeros();
    ws.ZeitIndex = 1;
    ws.ZeitEinheit = "min";
    vel::ApplyModelChoice(ws, 2, "");
    // The defaults are converted to the unit: 1.666667 min is 100 s, and the reactor's 1 min is 60
    // s.
    EXPECT_FUZZY(1.666667, ws.tMax, 1e-6);
    EXPECT_FUZZY(1.0, ws.tReaktor, 1e-12);

    Workspace rate = zeros();
    rate.ZeitIndex = 1;
    rate.RateModus = -1;
    vel::ApplyModelChoice(rate, 2, "");
    EXPECT_EQ(rate.tMax, 1.0);

    Workspace set = zeros();
    set.tMax = 42;
    vel::ApplyModelChoice(set, 3, "");
    EXPECT_EQ(set.tMax, 42) << "a non-zero end time is never changed";
}

TEST(ModelChoice, OrderOfModel20FromTheBox) {
    for (const char* text : {"2,5", "2.5", " 2.5"}) {
        Workspace ws = zeros();
        // Index 0 selects model 20, whose order is read from the text with a comma or a point,
        // leading blank allowed.
        vel::ApplyModelChoice(ws, 0, text);
        EXPECT_EQ(ws.ModelNr, 20);
        EXPECT_EQ(ws.nOrdnung, 2.5f) << text;
    }
    Workspace fit = zeros();
    fit.AuswModus = 2;
    vel::ApplyModelChoice(fit, 0, "1.75");
    EXPECT_EQ(fit.kConst[2], 1.75) << "order fitting carries n as second parameter";
    EXPECT_EQ(fit.ParMaske, "110");
    EXPECT_EQ(vel::ReadOrderText(""), 0.0f);
    EXPECT_EQ(vel::ReadOrderText("x"), 0.0f);
}

TEST(ModelChoice, EvaluationMenusConstantNamesAndLabels) {
    auto m4 = vel::EvalMenusOf(4);
    EXPECT_TRUE(m4.ctAusw[3]);
    EXPECT_TRUE(m4.lambdaAusw[3]);
    EXPECT_FALSE(m4.ctAusw[1] || m4.ctAusw[2] || m4.nonIsotherm[1] || m4.nonIsotherm[2] || m4.lambdaAusw[1] ||
                 m4.lambdaAusw[2] || m4.michMent);
    auto m2 = vel::EvalMenusOf(2);
    EXPECT_TRUE(m2.ctAusw[1] && m2.nonIsotherm[1] && m2.lambdaAusw[1]);
    EXPECT_TRUE(vel::EvalMenusOf(10).michMent);
    auto m6 = vel::EvalMenusOf(6);
    EXPECT_FALSE(m6.ctAusw[1] || m6.ctAusw[2] || m6.ctAusw[3] || m6.michMent);

    // Index 0 is the first constant; an entry that tests false holds no name.
    EXPECT_EQ(*vel::ConstantNamesOf(17)[0], "k>");
    EXPECT_EQ(*vel::ConstantNamesOf(17)[1], "k<");
    EXPECT_FALSE(vel::ConstantNamesOf(17)[2]);
    EXPECT_EQ(*vel::ConstantNamesOf(13)[2], "k<");
    EXPECT_FALSE(vel::ConstantNamesOf(6)[0]);
    EXPECT_EQ(vel::SchemeLabelOf(14), "Label3");
    EXPECT_EQ(vel::SchemeLabelOf(2), "");
}

