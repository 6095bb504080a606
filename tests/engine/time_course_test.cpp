/*
 * Runs the simulated course of a reaction model on a fresh workspace and checks what it leaves
 * there: curve arrays, rates, half-value times, axis ranges and the error code. A test puts the
 * model, constants and start values into the workspace, calls run, and reads the results back from
 * that same workspace. Some tests run one Course several times, so they also check that nothing
 * stale survives from the run before. Expected values come from closed forms or from separately
 * computed reference courses.
 */
#include "engine/time_course.h"

#include <gtest/gtest.h>

#include <cmath>

#include "implicit_reference.h"
#include "model_setup.h"
#include "reference_kinetics.h"
#include "support/fuzzy.h"

namespace {

using engine_test::chooseModel;
using engine_test::standardValues;

// err starts at 99, a value no test expects, so a later 0 or -1 shows that the call itself wrote
// it.
struct Course {
    vel::Workspace ws;
    int16_t err = 99;
    void run(double tEnd) { vel::CalcZeitverlauf(ws, ws.ModelNr, tEnd, err); }
};

TEST(TimeCourse, ClosedFormGridAndRates) {
    Course c;
    standardValues(c.ws, 2);
    c.run(100);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.ws.AnzIntervalle, 200);
    // 200 intervals over 100 give a step of 0.5, so row 20 is t = 10 and c(A) = exp(-0.15 * 10) =
    // 0.22313016.
    EXPECT_DOUBLE_EQ(c.ws.tSim[20], 10);
    EXPECT_NEAR(c.ws.cSimA[20], 0.22313016, 5e-9);
    EXPECT_NEAR(c.ws.cSimP[20], 1 - 0.22313016, 5e-9);
    // The product is rounded to Single before the exact comparison; compared as a Double it would
    // differ in the last digits.
    EXPECT_EQ(c.ws.rSimA[20], static_cast<float>(-0.15 * c.ws.cSimA[20]));
    EXPECT_EQ(c.ws.cSimB[20], 0);  // not a species of model 2
    EXPECT_EQ(c.ws.cSimA[201], 0);
    // A halves at ln 2 / 0.15 = 4.62, inside the run, yet the value stays 0 on this branch.
    EXPECT_EQ(c.ws.tHalbA, 0);
    EXPECT_EQ(c.ws.Bereiche.ZeitMax, 100);
    // The upper end is the largest value plus 2 %: 1 * 1.02. The lower end lies 2 % of that upper
    // end below the smallest value: 0 - 0.02 * 1.02 = -0.0204.
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMax, 1.02f);
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMin, -0.0204f);
}

TEST(TimeCourse, NumericalBranchRecords202PointsAndKeeps200Intervals) {
    Course c;
    standardValues(c.ws, 9);
    c.run(100);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.ws.AnzIntervalle, 200);
    // Element 0 of SplineX carries the number of points, so row i of tSim is found at SplineX[i +
    // 1]: row 201 and SplineX[202] are both 100.5, one step past the end time.
    EXPECT_EQ(c.ws.SplineX[0], 202);
    EXPECT_DOUBLE_EQ(c.ws.tSim[201], 100.5);
    EXPECT_DOUBLE_EQ(c.ws.SplineX[202], 100.5);
    EXPECT_EQ(c.ws.tSim[202], 0);
    EXPECT_EQ(c.ws.Bereiche.ZeitMax, 100);
    // Q holds a copy of C
    EXPECT_EQ(c.ws.cSimQ[50], c.ws.cSimC[50]);
}

// Model 20 with n = 1.5, k = 0.15, c0(A) = 1: c(A) = 1 / (1 + 0.075 t)^2.
TEST(TimeCourse, Model20FollowsItsOrderAndFindsTheHalfValue) {
    Course c;
    standardValues(c.ws, 20);
    c.run(100);
    // Rows 20 and 40 are t = 10 and t = 20: 1 / 1.75^2 = 0.32653061 and 1 / 2.5^2 = 0.16.
    EXPECT_NEAR(c.ws.cSimA[20], 0.32653061, 1e-7);
    EXPECT_NEAR(c.ws.cSimA[40], 0.16, 1e-7);
    EXPECT_EQ(c.ws.cSimP[40], c.ws.cSimB[40]);  // B holds P
    EXPECT_NEAR(c.ws.cSimP[40], 0.84, 1e-7);
    // Half is reached where (1 + 0.075 t)^2 = 2, at t = 5.52. The tolerance is wide because the
    // crossing is interpolated on a straight line between grid points.
    EXPECT_NEAR(c.ws.tHalbA, (std::sqrt(2.0) - 1) / 0.075, 0.01);
}

TEST(TimeCourse, NumericalModelsFollowTheirRateLaws) {
    for (int model : {7, 9, 10, 13, 14, 15, 18, 20}) {
        Course c;
        standardValues(c.ws, model);
        c.ws.kConst = {0, 0.4, 0.3, 0.2};
        // Start values and constants differ from slot to slot, so a mix-up of two species or two
        // constants shows in the curves.
        c.ws.c0 = {0, 1, 0.7, 0.1, 0.05, 0};
        c.run(20);
        const auto ref = engine_test::referenceAt(model, c.ws.kConst, c.ws.c0, 5, 1.5f, 2000);
        // The null entry at index 0 lets the slot numbers 1 to 5 index the curves directly,
        // whereas SpeziesMaske counts from 0. Row 50 of a run to 20 is t = 5, the time asked of
        // the reference.
        const std::array<const std::vector<double>*, 6> curves{nullptr, &c.ws.cSimA, &c.ws.cSimB,
                                                               &c.ws.cSimC, &c.ws.cSimP, &c.ws.cSimQ};
        for (int s = 1; s <= 5; ++s)
            if (c.ws.SpeziesMaske[s - 1] == '1') {
                EXPECT_NEAR((*curves[s])[50], ref[s], 1e-5) << "model " << model << " slot " << s;
            }
    }
}

TEST(TimeCourse, HalfValuesOfTheNumericalBranch) {
    Course c;
    standardValues(c.ws, 14);
    c.ws.kConst = {0, 100, 0, 0};
    c.run(10);  // A halves inside the first interval (dt = 0.05)
    // After one step c(A) is exp(-5) = 0.0067, so the straight line from (0, 1) crosses 0.5 at
    // about 0.025, although the true half-life is 0.0069. The test pins the interpolated value.
    EXPECT_EQ(c.ws.tHalbA, vel::FuLinInterpol(0.5, 0.05, c.ws.cSimA[1], 0, 1));
    EXPECT_GT(c.ws.tHalbA, 0);
    EXPECT_LT(c.ws.tHalbA, 0.05f);

    c.ws.kConst = {0, 1e-4, 0, 0};  // A never halves: the earlier value goes
    c.run(10);
    EXPECT_EQ(c.ws.tHalbA, 0);
    EXPECT_EQ(c.ws.tHalbB, 0);
}

TEST(TimeCourse, LinearInterpolationOfACrossing) {
    // The line through (1, 0.4) and (0, 0.6) reaches 0.5 halfway, at 0.5. Two equal ordinates have
    // no crossing to divide out and give 0.
    EXPECT_FLOAT_EQ(vel::FuLinInterpol(0.5, 1, 0.4, 0, 0.6), 0.5f);
    EXPECT_EQ(vel::FuLinInterpol(0.5, 1, 0.4, 0, 0.4), 0);
}

TEST(TimeCourse, Model19FailureLeavesOnlyTheStartValues) {
    Course c;
    chooseModel(c.ws, 19);
    c.ws.kConst = {0, 0.15, 0.01, 0};
    c.ws.c0 = {};
    // A marker: finding 33 again after the run shows that a failed run leaves the axis range
    // alone.
    c.ws.Bereiche.KonzMax = 33;
    c.run(100);
    EXPECT_EQ(c.err, -1);
    EXPECT_EQ(c.ws.Bereiche.KonzMax, 33);
    EXPECT_EQ(c.ws.tSim[1], 0);
}

TEST(TimeCourse, ModelOutsideTheCatalogueKeepsTheStartValues) {
    Course c;
    chooseModel(c.ws, 2);
    c.ws.c0 = {0, 0.5, 0, 0, 0, 0};
    c.ws.ModelNr = 21;
    c.run(100);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.ws.cSimA[0], 0.5);
    EXPECT_EQ(c.ws.cSimA[1], 0);
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMax, 0.51f);
}

TEST(TimeCourse, AxisRanges) {
    Course c;
    standardValues(c.ws, 2);
    c.ws.c0 = {};
    c.run(10);  // everything 0
    // With all curves at 0 the range would have no height, so it becomes 0 to 1.
    EXPECT_EQ(c.ws.Bereiche.KonzMax, 1);
    EXPECT_EQ(c.ws.Bereiche.KonzMin, 0);

    c.ws.c0 = {0, 0.5, 0, 0, 0, 0};
    c.ws.kConst[1] = 0;  // A constant at 0.5
    c.ws.SpecialScaling = -1;
    c.ws.SpecialScalingNr = 1;
    c.run(10);
    // Scaled to slot 1 alone, the margin is 1 %: 0.5 * 1.01 = 0.505 above and 0.5 - 0.01 * 0.505 =
    // 0.49495 below. P at 0 does not pull the lower end down.
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMax, 0.505f);
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMin, 0.49495f);

    // A fit keeps the range of its points where it holds the run ...
    c.ws.AuswModus = 1;
    c.ws.Bereiche = {};
    c.ws.Bereiche.ZeitMax = 100;
    c.ws.Bereiche.KonzMin = -1;
    c.ws.Bereiche.KonzMax = 2;
    c.run(10);
    EXPECT_EQ(c.ws.Bereiche.ZeitMax, 100);
    EXPECT_EQ(c.ws.Bereiche.KonzMin, -1);
    EXPECT_EQ(c.ws.Bereiche.KonzMax, 2);
    // ... and is widened where the run reaches beyond it
    c.ws.Bereiche = {};
    c.ws.Bereiche.ZeitMax = 5;
    c.ws.Bereiche.KonzMax = 0.1f;
    c.run(10);
    EXPECT_EQ(c.ws.Bereiche.ZeitMax, 10);
    EXPECT_FLOAT_EQ(c.ws.Bereiche.KonzMax, 0.505f);
    EXPECT_EQ(c.ws.Bereiche.KonzMin, 0) << "the kept lower end, below the run's own";
}

TEST(TimeCourse, MichaelisMentenDiagram) {
    Course c;
    standardValues(c.ws, 10);
    c.ws.MMDiagramm = -1;
    c.ws.MMNormiert = -1;
    c.run(100);
    EXPECT_EQ(c.err, 0);
    // In the diagram tSim carries c(S) and rSimP the rate. Normalised, c(S) counts in units of KM,
    // so the end at 20 gives 20 / (1 + 20).
    EXPECT_EQ(c.ws.tSim[200], 20);
    EXPECT_EQ(c.ws.rSimP[200], static_cast<float>(20.0 / 21));
    EXPECT_EQ(c.ws.rSimP[0], 0);
    EXPECT_EQ(c.ws.cSimA[1], 0);

    c.ws.MMNormiert = 0;
    c.ws.kConst = {0, 20, 0.5, 0.5};  // KM = (k2 + k3) / k1 = 0.05
    c.ws.cSMax = 0.15f;
    c.run(100);
    EXPECT_FLOAT_EQ(static_cast<float>(c.ws.tSim[200]), 0.15f);
    EXPECT_NEAR(c.ws.rSimP[200], 0.75, 1e-6);  // c(S) = 3 KM
}

TEST(TimeCourse, BloodAlcoholSpanOfZeroMinutesGivesOnePoint) {
    Course c;
    c.ws.ModelNr = 500;
    c.ws.Graf.xmax = 0;
    // The span comes from Graf.xmax, not from the end time: the same argument 1 succeeds here and
    // fails below.
    c.run(1);
    EXPECT_EQ(c.err, 0);
    EXPECT_EQ(c.ws.AnzIntervalle, 0);
    EXPECT_EQ(c.ws.tSim.size(), 1u);
    EXPECT_EQ(c.ws.tSim[0], 0);

    c.ws.Graf.xmax = 1000;  // beyond the curve array
    c.run(1);
    EXPECT_EQ(c.err, -1);
}

// Bad end times and constants take the error path and never hang.
TEST(TimeCourse, ErrorPaths) {
    for (int model : {2, 14}) {
        // NaN makes every ordered comparison false, so a check for tEnd <= 0 alone would let it
        // through.
        for (double tEnd : {0.0, -5.0, std::nan("")}) {
            Course c;
            standardValues(c.ws, model);
            c.run(tEnd);
            EXPECT_EQ(c.err, -1) << "model " << model << " tEnd " << tEnd;
        }
    }
    // A + B => C, A + C => P both at 1e12: over in a picosecond, then the
    // tails of the second order, where A = 2 B + C (as fed) runs out with
    // B and C; computed, not refused, and to every digit of those tails
    Course huge;
    standardValues(huge.ws, 7);
    huge.ws.kConst = {0, 1e12, 1e12, 0};
    huge.run(100);
    EXPECT_EQ(huge.err, 0);
    engine_test::QuadImplicitCourse exact(7, huge.ws.kConst, huge.ws.c0);
    for (int i : {1, 2, 20, 200}) {
        const auto y = exact.At(huge.ws.tSim[static_cast<std::size_t>(i)]);
        const std::array<const std::vector<double>*, 5> c{nullptr, &huge.ws.cSimA, &huge.ws.cSimB, &huge.ws.cSimC, &huge.ws.cSimP};
        // The relative part of the tolerance checks the digits of the tails; the tiny absolute
        // part keeps it above zero where a concentration has all but vanished.
        for (std::size_t s = 1; s <= 4; ++s)
            EXPECT_NEAR((*c[s])[static_cast<std::size_t>(i)], static_cast<double>(y[s]), 1e-9 * static_cast<double>(y[s]) + 1e-46)
                << "row " << i << " slot " << s;
    }

    Course overflow;
    standardValues(overflow.ws, 4);
    // The product of the two start values, 2e600, is beyond the largest Double of about 1.8e308.
    overflow.ws.c0 = {0, 1e300, 2e300, 0, 0, 0};
    overflow.run(100);
    EXPECT_EQ(overflow.err, -1);
}

} // namespace
