#include "engine/conc_at_time.h"

#include <gtest/gtest.h>

#include "engine/batch_reactor.h"
#include "engine/time_course.h"
#include "model_setup.h"
#include "reference_kinetics.h"
#include "support/scripted_messages.h"

namespace {

using engine_test::chooseModel;
using engine_test::standardValues;

vel::SpeciesArray concAt(vel::Workspace& ws, double t, int16_t& err) {
    vel::SpeciesArray c;
    c.fill(-99);
    vel::CalcConcAtTime(ws, ws.ModelNr, t, c, err);
    return c;
}

TEST(ConcAtTime, ClosedFormsAgreeWithTheBatchReactor) {
    testing_support::ScriptedMessages msgs;
    for (int model : {1, 2, 3, 4, 5, 6, 8, 11, 12, 16, 17, 19}) {
        vel::Workspace ws;
        standardValues(ws, model);
        ws.c0 = {0, 0.9, 0.6, 0.2, 0.3, 0.1};
        int16_t err = 99, errK = 99;
        const auto c = concAt(ws, 3.5, err);
        vel::SpeciesArray k;
        k.fill(-99);
        vel::CalcBatchKessel(ws, msgs, model, 3.5, k, errK);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(errK, 0);
        for (int s = 1; s <= 5; ++s) EXPECT_DOUBLE_EQ(c[s], k[s]) << "model " << model << " slot " << s;
    }
}

TEST(ConcAtTime, NumericalModelsReadTheSplinesOfTheLastCourse) {
    vel::Workspace ws;
    standardValues(ws, 14);
    int16_t err = 99;
    vel::CalcZeitverlauf(ws, 14, 100, err);
    ASSERT_EQ(err, 0);
    const auto onGrid = concAt(ws, 10, err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(onGrid[1], ws.cSimA[20], 1e-12);
    EXPECT_NEAR(onGrid[4], ws.cSimP[20], 1e-12);
    EXPECT_EQ(onGrid[2], -99);  // B is not a species of model 14
    EXPECT_EQ(onGrid[5], -99);

    const auto between = concAt(ws, 7.3, err);
    const auto ref = engine_test::referenceAt(14, ws.kConst, ws.c0, 7.3);
    for (int s : {1, 3, 4}) EXPECT_NEAR(between[s], ref[s], 1e-5) << s;

    const auto start = concAt(ws, 0, err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(start[1], 1, 1e-12);
}

// The calculator goes on from the table's row before t. There an enzyme
// complex of 7E-32 sits at its equilibrium with a pair 1e35 times faster
// than the product forms: its net rate is the rounding of two terms of 4E4,
// which must not set the first step (it did: steps below the time's own
// resolution, refused without end). P grows as k3 c(ES) t with c(ES) at its
// equilibrium, E and S unmoved to their 7th digit.
TEST(ConcAtTime, AComplexAtItsEquilibriumBesideAHugeFastPairGoesOnFromEveryRow) {
    vel::Workspace ws;
    chooseModel(ws, 10);
    ws.kConst = {0, 0.084231019447563685, 5.4830570487240716e+35, 12098395764.566341};
    ws.c0 = {0, 0.0039869466846680244, 117112162.74868116, 0, 0, 0};
    const double tMax = 351049.8142033504;
    ws.tMax = tMax;
    ws.AnzIntervalle = 200;
    int16_t err = 99;
    vel::CalcZeitverlauf(ws, 10, tMax, err);
    ASSERT_EQ(err, 0);
    const long double E = ws.c0[1], S = ws.c0[2], k1 = ws.kConst[1], k2 = ws.kConst[2], k3 = ws.kConst[3];
    const long double complex = k1 * E * S / (k2 + k3 + k1 * S);
    for (int i = 1; i <= 397; ++i) {
        const double t = tMax * i / 397;
        SCOPED_TRACE("t = " + std::to_string(t));
        const auto c = concAt(ws, t, err);
        ASSERT_EQ(err, 0);
        EXPECT_NEAR(c[1], static_cast<double>(E - complex), 1e-7 * E);
        EXPECT_NEAR(c[2], ws.c0[2], 1e-7 * S);
        EXPECT_NEAR(c[3], static_cast<double>(complex), 1e-7 * complex);
        EXPECT_NEAR(c[4], static_cast<double>(k3 * complex * t), 1e-7 * k3 * complex * t);
    }
}

TEST(ConcAtTime, MichaelisMentenRatio) {
    vel::Workspace ws;
    chooseModel(ws, 10);
    ws.MMDiagramm = -1;
    ws.MMNormiert = 0;
    ws.kConst = {0, 20, 0.5, 0.5};  // KM = (k2 + k3) / k1 = 0.05
    int16_t err = 99;
    auto c = concAt(ws, 0.15, err);
    EXPECT_NEAR(c[1], 0.75, 1e-15);
    EXPECT_EQ(c[2], -99);
    ws.kConst[1] = 0;  // no Michaelis constant: c(S) as it comes
    EXPECT_DOUBLE_EQ(concAt(ws, 3, err)[1], 0.75);
    ws.kConst[1] = 20;
    ws.MMNormiert = -1;
    EXPECT_DOUBLE_EQ(concAt(ws, 3, err)[1], 0.75);
}

TEST(ConcAtTime, FailuresSetTheFlagWithoutAMessage) {
    vel::Workspace ws;
    chooseModel(ws, 9);
    ws.SplineX.clear();  // never simulated
    int16_t err = 99;
    concAt(ws, 1, err);
    EXPECT_EQ(err, -1);

    chooseModel(ws, 19);
    ws.kConst = {0, 1, 1, 0};
    ws.c0 = {};
    concAt(ws, 1, err);
    EXPECT_EQ(err, -1);

    chooseModel(ws, 21);
    const auto c = concAt(ws, 1, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(c[1], -99);
}

struct KsiCase {
    int model;
    vel::SpeciesArray c0, cEnd;
    double ksi1, ksi2;
};

TEST(Ksi, ExtentsOfReaction) {
    const KsiCase cases[] = {
        {2, {0, 1, 0, 0, 0, 0}, {0, 0.25, 0, 0, 0.75, 0}, 0.75, 0},
        {3, {0, 1, 0, 0, 0, 0}, {0, 0.4, 0, 0, 0.3, 0}, 0.3, 0},
        {6, {0, 1, 0, 0, 0.1, 0}, {0, 0.5, 0, 0.3, 0.3, 0}, 0.5, 0.2},
        {11, {0, 1, 0, 0, 0, 0.1}, {0, 0.2, 0, 0, 0.6, 0.3}, 0.6, 0.2},
        // feed with C: reaction 1 forms 0.4 C from B, reaction 2 uses 0.3 of it
        {7, {0, 2, 1, 0.5, 0, 0}, {0, 1.3, 0.6, 0.6, 0.3, 0}, 0.4, 0.3},
        // order 1.5: one A still gives one P, the extent is the A converted
        {20, {0, 1, 0, 0, 0, 0}, {0, 0.4, 0, 0, 0.6, 0}, 0.6, 0},
    };
    for (const auto& kc : cases) {
        vel::Workspace ws;
        chooseModel(ws, kc.model);
        ws.c0 = kc.c0;
        ws.cEnd = kc.cEnd;
        ws.ksi = {9, 9, 9, 9};
        vel::CalcKsi(ws, ws.ksi);
        EXPECT_NEAR(ws.ksi[1], kc.ksi1, 1e-12) << "model " << kc.model;
        EXPECT_NEAR(ws.ksi[2], kc.ksi2, 1e-12) << "model " << kc.model;
        EXPECT_EQ(ws.ksi[3], 9);
    }
}

TEST(Ksi, AMatrixWithoutACoefficientRaisesTheError) {
    vel::Workspace ws;
    ws.ModelNr = 2;
    ws.c0 = {0, 1, 0, 0, 0, 0};
    ws.cEnd = {0, 0.5, 0, 0, 0.5, 0};
    EXPECT_THROW(vel::CalcKsi(ws, ws.ksi), vel::RunError);
}

} // namespace
