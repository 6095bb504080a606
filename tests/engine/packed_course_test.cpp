// The integrator of the numerical models against references of its own
// kind: the exponential of the linear models (any stiffness), the Taylor
// series of the others, the closed form of model 20; and the course asked
// in any order gives the same numbers.
#include "engine/packed_course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/numerical_models.h"
#include "exact_course.h"
#include "linear_reference.h"
#include "model_setup.h"
#include "support/property.h"
#include "taylor_reference.h"

namespace {

using engine_test::LongSpecies;
using vel::PackedState;

/** A hundredth of a unit in the seventh digit: the integrator keeps far more. */
constexpr double kDigits = 1e-9;
constexpr long double kBelowShown = 1e-46L;
/** A tenth of a unit in the seventh digit. */
constexpr double kShown = 1e-8;
/** What the errors of a course's steps, each held to the tolerance, add up
 *  to over the value table's times. */
constexpr double kFewUnits = 3 * vel::kCourseTolerance;

vel::Workspace modelWith(int model, const std::array<double, 4>& k, const std::array<double, 6>& c0, float order = 1.5f) {
    vel::Workspace ws;
    ws.nOrdnung = order;
    engine_test::chooseModel(ws, model);
    ws.kConst = k;
    for (std::size_t s = 0; s < 6; ++s) ws.c0[s] = c0[s];
    return ws;
}

PackedState packed(const vel::Workspace& ws) {
    PackedState y{};
    const auto slots = vel::PackedSlots(ws.ModelNr);
    for (std::size_t i = 0; i < slots.size(); ++i) y[i + 1] = ws.c0[static_cast<std::size_t>(slots[i])];
    return y;
}

testing::AssertionResult sameDigits(long double exact, double got, double rel = kDigits) {
    if (std::fabs(got - exact) <= rel * std::fabs(exact) + kBelowShown) return testing::AssertionSuccess();
    std::ostringstream s;
    s.precision(15);
    s << "got " << got << ", exact " << static_cast<double>(exact) << ", relative error "
      << static_cast<double>(std::fabs(got - exact) / std::fabs(exact));
    return testing::AssertionFailure() << s.str();
}

/** Every packed slot of y against the exact concentrations. */
void expectState(const vel::Workspace& ws, const LongSpecies& exact, const PackedState& y, const std::string& where) {
    const auto slots = vel::PackedSlots(ws.ModelNr);
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_TRUE(sameDigits(exact[static_cast<std::size_t>(slots[i])], y[i + 1])) << where << " slot " << slots[i];
}

struct LinearCase {
    int model;
    std::array<double, 4> k;
    std::array<double, 6> c0;
    double at = 0;  // a time of its own beside the common ones (0: none)
};

// Stiff both ways, coinciding constants, species a billion times below the
// others, and equilibria far to one side, up to the batch's longest time.
TEST(PackedCourse, LinearModelsFollowTheirExponentialAtAnyStiffness) {
    const LinearCase cases[] = {
        {14, {0, 0.15, 0.1, 0.005}, {0, 1, 0, 0, 0, 0}},
        {14, {0, 1, 1e12, 1e12}, {0, 1, 0, 0, 0, 0}},
        {14, {0, 1e12, 1e-12, 1}, {0, 1e-12, 0, 1e3, 0, 0}},
        {14, {0, 2, 1, 1}, {0, 1, 0, 0, 0, 0}},           // k1 = k2 + k3
        {14, {0, 1e7, 0.1, 0.005}, {0, 1, 0, 0, 0, 0}},   // the "Überlauf" of k3 = 1e7's kind
        {14, {0, 0.1, 1e-12, 1e12}, {0, 1e3, 1e-12, 0, 0, 0}},
        // C formed up to 0.21 and gone again to 6E-12 (t 1.44) beside a
        // slow C <=> P: what C gained, summed on the way, keeps the rounding
        // of 0.21, which C's net rate to P must not take up
        {14, {0, 17.504578404088598, 57.519166906725594, 1e-12}, {0, 1.1433112008888837, 0, 2.3325389638455061e-12, 6.3418886096517699, 0},
         1.4401553172593238},
        {15, {0, 1e9, 1e9, 0.1}, {0, 1, 0, 0, 0, 0}},
        {15, {0, 1e12, 1e12, 1e12}, {0, 1, 0, 0, 0, 0}},
        {15, {0, 1e-12, 1e12, 1e-3}, {0, 5, 0, 0, 0, 0}},
        {15, {0, 0.15, 0.2, 0.15}, {0, 1, 0, 0, 0, 0}},
        {15, {0, 3, 1e-12, 3}, {0, 1e-12, 0, 0, 0, 0}},
    };
    for (const LinearCase& c : cases) {
        const vel::Workspace ws = modelWith(c.model, c.k, c.c0);
        const engine_test::LinearCourse exact(c.model, c.k, c.c0);
        vel::PackedCourse course(ws, packed(ws));
        for (double t : {1e-13, 1e-9, 1e-4, 0.37, 1.0, c.at, 25.0, 1e3, 1e5}) {
            if (t == 0) continue;
            std::ostringstream where;
            where << "model " << c.model << " k " << c.k[1] << " " << c.k[2] << " " << c.k[3] << " t " << t;
            expectState(ws, exact.At(t), course.At(t), where.str());
        }
    }
}

TEST(PackedCourse, NumericalModelsFollowTheirTaylorSeries) {
    for (int model : {7, 9, 10, 13, 18}) {
        vel::Workspace ws;
        engine_test::standardValues(ws, model);
        engine_test::TaylorCourse exact(model, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]},
                                        {0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]}, 1.5L);
        vel::PackedCourse course(ws, packed(ws));
        for (double t : {1e-6, 0.5, 3.0, 44.4, 200.0, 1000.0})
            expectState(ws, exact.At(t), course.At(t), "model " + std::to_string(model) + " t " + std::to_string(t));
    }
}

// A course through the value table's 201 times, each read between two of its
// steps where the steps go on past it: every concentration against the
// Taylor series to the integrator's own dozen digits, not only the seven
// shown. Constants and feeds over three decades each way and spans of up to
// a few hundred of the fastest time scale: steps that pass over many times
// and steps far longer than a reaction, whose polynomial would lose its
// digits to the rounding of its terms.
VELORAN_PROP(PackedCourseProperty, EveryTimeBetweenTheStepsKeepsTheIntegratorsDigits, 60, [] {
    const int model = *rc::gen::element(7, 9, 10, 13, 14, 15, 18);
    const double k1 = *testing_support::logUniform(1e-3, 1e3), k2 = *testing_support::logUniform(1e-3, 1e3),
                 k3 = *testing_support::logUniform(1e-3, 1e3);
    const double a = *testing_support::logUniform(1e-3, 1e3), b = *testing_support::logUniform(1e-3, 1e3);
    vel::Workspace ws = modelWith(model, {0, k1, k2, k3}, {0, a, b, 0, 0, 0});
    engine_test::TaylorCourse exact(model, {0, k1, k2, k3}, {0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]}, 1.5L);
    // the fastest rate per concentration, as the reference's steps need it
    const double fastest = std::max({k1, k2, k3}) * (1 + 2 * (a + b));
    const double tEnd = *testing_support::logUniform(1e-2, 3e2) / fastest, dt = tEnd / 200;
    RC_LOG() << "model " << model << ", k " << k1 << " / " << k2 << " / " << k3 << ", c0 " << a << " / " << b << ", t "
             << tEnd << "\n";
    std::vector<double> times;
    for (double t = 0; t <= tEnd + dt && times.size() <= 201; t += dt) times.push_back(t);
    std::vector<PackedState> followed(times.size());
    vel::IntegratePackedState(ws, packed(ws), 0, times, followed);
    const auto slots = vel::PackedSlots(model);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LongSpecies& e = exact.At(times[i]);
        for (std::size_t q = 0; q < slots.size(); ++q) {
            const long double want = e[static_cast<std::size_t>(slots[q])];
            if (!sameDigits(want, followed[i][q + 1], kFewUnits))
                RC_FAIL("t " + std::to_string(times[i]) + " slot " + std::to_string(slots[q]) + ": " +
                        sameDigits(want, followed[i][q + 1], kFewUnits).message());
        }
    }
});

/** The value table of a model at its standard values over the longest span
 *  the window offers, 201 times, each concentration against the Taylor
 *  series to `bound` of itself. */
void expectLongTable(int model, double bound) {
    vel::Workspace ws;
    engine_test::standardValues(ws, model);
    engine_test::TaylorCourse exact(model, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]},
                                    {0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]}, 1.5L);
    std::vector<double> times(201);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = 5.0 * static_cast<double>(i);
    std::vector<PackedState> followed(times.size());
    vel::IntegratePackedState(ws, packed(ws), 0, times, followed);
    const auto slots = vel::PackedSlots(model);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LongSpecies& e = exact.At(times[i]);
        for (std::size_t q = 0; q < slots.size(); ++q)
            EXPECT_TRUE(sameDigits(e[static_cast<std::size_t>(slots[q])], followed[i][q + 1], bound))
                << "model " << model << " t " << times[i] << " slot " << slots[q];
    }
}

// The value table of every integrated model over the longest span, most of
// its times passed by a step that goes on: the errors of hundreds of steps
// each held to the tolerance add up to no more than a few units of it.
TEST(PackedCourse, ALongCourseThroughTheTableKeepsAFewUnitsOfTheTolerance) {
    for (int model : {7, 9, 10, 13, 14, 15, 18}) expectLongTable(model, kFewUnits);
}

// The same tables where the steps go on past several times each and a
// reversible pair relaxes several times over a step: a time read between two
// steps carries the error of the step's end, read back through the end's
// Taylor series, and the rounding of the polynomial's terms; both stay below
// the tolerance itself, not only a few units of it. So does a step that
// goes on free of the times towards them (the enzyme's free E beside its
// complex).
TEST(PackedCourse, TimesReadBetweenLongStepsKeepTheTolerance) {
    for (int model : {10, 15, 18}) expectLongTable(model, vel::kCourseTolerance);
}

// The enzyme's value table over a span in which S runs out late: free E,
// settled beside its complex within each step to a time of the table, comes
// out of two columns of the tableau that agree by chance before they settle
// unless a step ending below the column count asked for has two columns in a
// row meet the tolerance (E 1.6E-10 of itself off at t = 60954.8 s, 4.8E-05
// mol/L). A species far down its decay carries the sum of its steps' errors
// over many e-folds: those below 1E-15 mol/L are left to the long table.
TEST(PackedCourse, AStepToATimeOfTheTableEndsOnTwoColumnsInARow) {
    const std::array<double, 4> k{0, 8.3951545280182476, 0.0013451841801876523, 0.004118198049231238};
    const std::array<double, 6> c0{0, 0.0010820062173449952, 0.28459888574336079, 0, 0, 0};
    const double tEnd = 468883.02729423466;
    const vel::Workspace ws = modelWith(10, k, c0);
    std::vector<double> times(201);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = tEnd / 200 * static_cast<double>(i);
    std::vector<PackedState> followed(times.size());
    vel::IntegratePackedState(ws, packed(ws), 0, times, followed);
    engine_test::ExactCourse exact(10, k, c0, 1.5L, tEnd);
    const auto slots = vel::PackedSlots(10);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LongSpecies e = exact.At(times[i]);
        for (std::size_t q = 0; q < slots.size(); ++q) {
            const long double want = e[static_cast<std::size_t>(slots[q])];
            if (std::fabs(want) < 1e-15L) continue;
            EXPECT_TRUE(sameDigits(want, followed[i][q + 1], kFewUnits)) << "t " << times[i] << " slot " << slots[q];
        }
    }
}

// A => P of order n: 1 / A^(n-1) grows by (n - 1) k t; below the first order A
// runs out at a finite time.
TEST(PackedCourse, OrderNFollowsItsClosedForm) {
    struct Case {
        float n;
        double k, A0, P0;
    };
    for (const Case& c : {Case{1.5f, 0.15, 1, 0}, Case{3, 1e12, 1e3, 0}, Case{0.25f, 1e-3, 1e-12, 2},
                          Case{0.5f, 0.15, 1, 0}, Case{1, 1e7, 2, 0.5}, Case{2.75f, 1e-12, 1e-12, 0},
                          Case{1.0000001f, 3, 1, 0}}) {
        const vel::Workspace ws = modelWith(20, {0, c.k, 0, 0}, {0, c.A0, 0, 0, c.P0, 0}, c.n);
        vel::PackedCourse course(ws, packed(ws));
        const long double n = c.n, A0 = c.A0;
        for (double t : {1e-12, 0.1, 13.0, 13.4, 1e3, 1e5, 1e30}) {
            // the converted part x from ln(A / A0), so that it keeps its digits when little has reacted
            long double lnRatio;
            if (n == 1) {
                lnRatio = -c.k * static_cast<long double>(t);
            } else {
                const long double z = (n - 1) * c.k * t * std::pow(A0, n - 1);
                lnRatio = n < 1 && z <= -1 ? -INFINITY : -std::log1p(z) / (n - 1);
            }
            const long double A = A0 * std::exp(lnRatio), x = -A0 * std::expm1(lnRatio);
            const PackedState y = course.At(t);
            EXPECT_TRUE(sameDigits(A, y[1], 1e-12)) << "n " << c.n << " t " << t;
            EXPECT_TRUE(sameDigits(c.P0 + x, y[2], 1e-12)) << "n " << c.n << " t " << t;
        }
    }
}

TEST(PackedCourse, AnswersDependOnTheTimeAloneAndFollowingAGridAgrees) {
    const double times[] = {500.3, 25.6, 25.6 + 1e-9, 3000, 3000 + 1e-6, 77.7, 1234.5, 1234.4, 1e-3, 99982.64};
    std::vector<double> ascending(std::begin(times), std::end(times));
    std::sort(ascending.begin(), ascending.end());
    for (int model : {7, 9, 10, 13, 14, 15, 18, 20}) {
        vel::Workspace ws;
        engine_test::standardValues(ws, model);
        vel::PackedCourse kept(ws, packed(ws));
        for (double t : times) {
            vel::PackedCourse fresh(ws, packed(ws));
            EXPECT_EQ(kept.At(t), fresh.At(t)) << "model " << model << " t " << t;
        }
        EXPECT_EQ(kept.Asked(), 99982.64) << model;
        // one integration through the grid, each time reached by a step of its own
        std::vector<PackedState> followed(ascending.size());
        vel::IntegratePackedState(ws, packed(ws), 0, ascending, followed);
        for (std::size_t i = 0; i < ascending.size(); ++i) {
            const PackedState a = kept.At(ascending[i]);
            for (int s = 1; s <= vel::PackedStateSize(model); ++s)
                EXPECT_NEAR(followed[i][s], a[s], 1e-10 * a[s] + 1e-46) << "model " << model << " t " << ascending[i];
        }
    }
}

} // namespace

namespace {

TEST(PackedCourse, PackedStatesHoldTheModelsSpeciesInOrder) {
    struct Row {
        int model;
        std::vector<int> slots;
    };
    for (const Row& r : {Row{7, {1, 2, 3, 4}}, Row{9, {1, 2, 3, 4}}, Row{10, {1, 2, 3, 4}}, Row{13, {1, 2, 3, 4}},
                         Row{14, {1, 3, 4}}, Row{15, {1, 3, 4}}, Row{18, {1, 2, 3, 4}}, Row{20, {1, 4}}, Row{2, {}},
                         Row{19, {}}, Row{21, {}}}) {
        const auto slots = vel::PackedSlots(r.model);
        EXPECT_EQ(std::vector<int>(slots.begin(), slots.end()), r.slots) << r.model;
        EXPECT_EQ(vel::PackedStateSize(r.model), static_cast<int>(r.slots.size())) << r.model;
        EXPECT_EQ(vel::IsNumericalModel(r.model), !r.slots.empty()) << r.model;
    }
}

// What the reactions conserve stays so to the rounding of the sums, through
// a fast equilibrium and to the batch's longest time: A - B and A + C + P in
// model 9 (A + B => C => P), E + ES and S + ES + P in model 10.
TEST(PackedCourse, ConservedSumsStayToTheirRounding) {
    struct Case {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
    };
    for (const Case& c : {Case{9, {0, 0.7, 0.3, 0}, {0, 1, 0.6, 0, 0, 0}}, Case{9, {0, 1e12, 1e-3, 0}, {0, 2, 1e3, 0, 0, 0}},
                          Case{10, {0, 1e12, 1e12, 1}, {0, 1e-3, 5, 0, 0, 0}}, Case{10, {0, 1.5, 0.01, 0.005}, {0, 0.5, 5, 0, 0, 0}}}) {
        const vel::Workspace ws = modelWith(c.model, c.k, c.c0);
        vel::PackedCourse course(ws, packed(ws));
        for (double t : {0.01, 3.0, 1e3, 1e5}) {
            const PackedState y = course.At(t);
            if (c.model == 9) {
                EXPECT_NEAR(y[2] - y[1], c.c0[2] - c.c0[1], 1e-13 * c.c0[2]) << t;
                EXPECT_NEAR(y[1] + y[3] + y[4], c.c0[1], 1e-12 * c.c0[1]) << t;
            } else {
                EXPECT_NEAR(y[1] + y[3], c.c0[1], 1e-12 * c.c0[1]) << t;
                EXPECT_NEAR(y[2] + y[3] + y[4], c.c0[2], 1e-12 * c.c0[2]) << t;
            }
        }
    }
}

// E + S <=> ES => E + P with E and S fed alike and k1 c0 far above the rest:
// both fall together, E - S is the product made since, and a rounding of
// that difference of the feeds' size on the way stays in E and S for good.
// The value table's grid through up to 1e7 times the binding's time scale,
// against the exact course.
TEST(PackedCourse, AnEnzymeAndItsSubstrateFedAlikeKeepTheirDifference) {
    for (double k1 : {1e22, 3e26, 8.5261446021502218e30})
        for (double e0 : {1e-10, 4.4834740602635112e-07})
            for (double k2 : {1e-3, 0.19})
                for (double k3 : {1e-4, 0.3})
                    for (double scale : {1e5, 1e7}) {
                        const std::array<double, 6> c0{0, e0, e0, 0.005 * e0, 0.03 * e0, 0};
                        const vel::Workspace ws = modelWith(10, {0, k1, k2, k3}, c0);
                        const double tMax = scale / (k1 * e0), dt = tMax / 200;
                        std::vector<double> times;
                        for (int i = 0; i <= 200; ++i) times.push_back(i * dt);
                        std::vector<PackedState> out(times.size());
                        vel::IntegratePackedState(ws, packed(ws), 0, times, out);
                        engine_test::ExactCourse exact(10, ws.kConst, c0, 1, tMax);
                        for (std::size_t i = 10; i < times.size(); i += 10) {
                            std::ostringstream where;
                            where << "k1 " << k1 << ", c0 " << e0 << ", k2 " << k2 << ", k3 " << k3 << ", t " << times[i];
                            LongSpecies e = exact.At(times[i]);
                            if (!sameDigits(e[1], out[i][1]) && exact.CanRecheck()) e = exact.Recheck(times[i]);
                            EXPECT_TRUE(sameDigits(e[1], out[i][1])) << where.str() << " E";
                            EXPECT_TRUE(sameDigits(e[2], out[i][2])) << where.str() << " S";
                        }
                    }
}

// A + B => C; A + C => P with A and C fed alike and used up together by a
// fast second reaction: C - A is twice what B lost, and a rounding of the
// steps at the feeds' size on the way would stay in it while A and C fall
// to a billionth of their feeds (A's decay at k2 C takes it up). A and C at
// the time A reaches 1000 (1 - U) for U = 0.9999999987846706 and
// 0.999999999097292, from the course as a closed form in the time integral
// of A (60 digits).
TEST(PackedCourse, AAndCFedAlikeKeepTheirDifference) {
    struct Case {
        std::array<double, 4> k;
        double B0, t;
        long double A, C;
    };
    for (const Case& c : {Case{{0, 9.9431922861647421e-07, 63674126.323680617, 0}, 218.24467390516844, 0.01292165083707980259868,
                               1.2153294e-06L, 1.215469322017740220e-06L},
                          Case{{0, 1.1727398459856765e-08, 2.7170212940826874e+25, 0}, 27.326349363140988, 4.077177944160956494e-20,
                               9.02708e-07L, 9.02708e-07L}}) {
        const vel::Workspace ws = modelWith(7, c.k, {0, 1000, c.B0, 1000, 0, 0});
        vel::PackedCourse course(ws, packed(ws));
        const PackedState y = course.At(c.t);
        EXPECT_TRUE(sameDigits(c.A, y[1])) << "k2 " << c.k[2] << ": A";
        EXPECT_TRUE(sameDigits(c.C, y[3])) << "k2 " << c.k[2] << ": C";
    }
}

// A reversible pair far faster than the rest (C <=> P of model 13 and 14,
// A <=> C of 15, A + B <=> C of 18, E + S <=> ES of 10), asked at times from
// within its own time scale to 1e25 times it or on the slow reaction's
// clock, so that the steps run on both sides of the length from which the
// pair's net rate is solved for apart from the rest: the pair's constants
// now and then up to the box's limit, one partner of 18 and 10 now and
// then 1e10..1e20 times the other, C now and then fed. Every slot and what
// has reacted of it against the exact course (the exponential of the
// linear models, else the stepped or held-pair references), to a tenth of
// a unit in the seventh digit (kShown; a change also to the rounding bound
// it comes with).
TEST(PackedCourseProperty, AFastPairOnBothSidesOfTheSplitStep) {
    testing_support::checkProperty(120, [] {
        using testing_support::anyOf;
        using testing_support::logUniform;
        const int models[] = {10, 13, 14, 15, 18};
        const int model = models[*anyOf(0, 5)];
        const bool linear = model == 14 || model == 15;
        // the pair's constants, forward and back (10, 15, 18: k1 and k2; 13, 14: k2 and k3)
        const std::size_t forward = model == 13 || model == 14 ? 2 : 1, back = forward + 1;
        std::array<double, 4> k{};
        // now and then up to the box's limit: the pair's terms far beyond 1e16
        // times their net rate
        k[forward] = *anyOf(0, 4) == 0 ? *logUniform(1e12, 3.4e38) : *logUniform(1, 1e12);
        k[back] = std::min(k[forward] * *logUniform(1e-4, 1e4), 3.4e38);
        const std::size_t slow = model == 13 || model == 14 ? 1 : 3;
        // the rest slower by 1e3 at least: by a ratio, or at a rate of its own
        // (0.1 beside a pair of 3.4E+38)
        const double slowest = 1e-3 * std::min(k[forward], k[back]);
        k[slow] = *anyOf(0, 2) == 0 ? std::min(*logUniform(1e-12, 1e3), slowest) : *logUniform(1e-9, 1) * slowest;
        std::array<double, 6> c0{};
        c0[1] = *logUniform(1e-9, 1e3);
        const bool partners = model == 10 || model == 13 || model == 18;
        if (partners) {
            c0[2] = c0[1] * *logUniform(1e-2, 1e2);
            if (model != 13 && *anyOf(0, 2) == 0) {
                // one partner far in excess (of either kind)
                const double excess = *logUniform(1e10, 1e20);
                if (*anyOf(0, 2) == 0) c0[2] = std::min(c0[1] * excess, 1e30);
                else c0[1] = std::min(c0[2] * excess, 1e30);
                k[1] = std::min(k[1], 1e12 / std::max(c0[1], c0[2]));
            }
        }
        if (*anyOf(0, 3) == 0) c0[3] = *logUniform(1e-9, 1e3);
        const double stiffness = model == 10 || model == 18 ? k[1] * (c0[1] + c0[2]) + k[2] : k[forward] + k[back];
        // within the pair's time scale to 1e25 times it, or on the rest's
        const double t = *anyOf(0, 2) == 0 ? *logUniform(1, 1e25) / stiffness : *logUniform(1e-3, 30) / k[slow];
        vel::Workspace ws = modelWith(model, k, c0);
        std::ostringstream text;
        text.precision(17);
        text << "model " << model << ", k " << k[1] << " / " << k[2] << " / " << k[3] << ", c0 " << c0[1] << " / " << c0[2]
             << " / " << c0[3] << " / " << c0[4] << ", t " << t;
        RC_LOG() << text.str() << "\n";
        engine_test::ExactCourse exact(model, k, c0, 1, t);
        LongSpecies e = exact.At(t);
        LongSpecies de = exact.Change();
        vel::PackedCourse course(ws, packed(ws));
        PackedState d{}, bound{};
        const PackedState y = course.At(t, &d, &bound);
        const auto slots = vel::PackedSlots(model);
        // the exact change: the reference's state less the feed where that
        // does not cancel (a species fed none has its own digits there, which
        // the reference's extent less its drain loses: C of 1.6E-18 left of
        // 1E-09 of A), else the change the reference summed
        auto exactChange = [&](std::size_t s) {
            const long double fed = c0[s], apart = e[s] - fed;
            return std::fabs(e[s]) + std::fabs(fed) <= 2 * std::fabs(apart) ? apart : de[s];
        };
        // a change keeps the digits its rounding leaves it: where a species
        // rose far above its change and fell again (A of 1e-9 beside B of
        // 10 freed to 0.1 by a feed of C), the bound the course gives
        auto changeRight = [&](long double exact, std::size_t i) {
            return sameDigits(exact, d[i], kShown + bound[i] / std::max(std::fabs(static_cast<double>(exact)), 1e-300));
        };
        auto right = [&] {
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const auto s = static_cast<std::size_t>(slots[i]);
                if (!sameDigits(e[s], y[i + 1], kShown) || !changeRight(exactChange(s), i + 1)) return false;
            }
            return true;
        };
        if (!right() && exact.CanRecheck()) {
            e = exact.Recheck(t);
            de = exact.Change();
        }
        RC_TAG(linear ? "exponential" : "stepped or held reference");
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto s = static_cast<std::size_t>(slots[i]);
            const auto slot = std::to_string(slots[i]);
            if (const auto r = sameDigits(e[s], y[i + 1], kShown); !r) RC_FAIL("slot " + slot + ": " + r.message());
            if (const auto r = changeRight(exactChange(s), i + 1); !r) RC_FAIL("change of slot " + slot + ": " + r.message());
        }
    });
}

// Rates beyond the double range have no course to follow: the overflow
// error, as from any arithmetic fault, for the calling computation to name.
TEST(PackedCourse, RatesBeyondTheDoubleRangeRaiseTheOverflowError) {
    const vel::Workspace ws = modelWith(7, {0, 1e300, 1e300, 0}, {0, 1e10, 1e10, 0, 0, 0});
    EXPECT_THROW(vel::PackedCourse(ws, packed(ws)).At(1), vel::RunError);
}

} // namespace
