// The fit's course of the numerically integrated models at the measured
// times, against the Taylor series of the tests' own reactions in long double
// and the closed forms of the linear models and of the n-th order.
#include "evaluation/fit_course.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/numerical_models.h"
#include "evaluation/marquardt_nash.h"
#include "engine/taylor_reference.h"
#include "support/fit_reference.h"

namespace {

using LD = long double;

struct Course {
    int model;
    std::array<double, 4> k;
    std::array<double, 6> c0;
    double tEnd;
};

vel::Workspace workspaceOf(const Course& c) {
    vel::Workspace ws;
    ws.ModelNr = static_cast<int16_t>(c.model);
    ws.kConst = c.k;
    for (std::size_t s = 1; s <= 5; ++s) ws.c0[s] = c.c0[s];
    return ws;
}

/** The largest deviation of the fit's course from the series at `points`
 *  times, relative to the total concentration. */
LD worstDeviation(const Course& c, bool seriesOnly, int points = 12) {
    const vel::Workspace ws = workspaceOf(c);
    std::vector<double> times;
    for (int i = 1; i <= points; ++i) times.push_back(c.tEnd * i * i / (static_cast<double>(points) * points));
    std::vector<vel::PackedState> y(times.size());
    if (seriesOnly) EXPECT_TRUE(vel::TaylorCourseAt(ws, times, y));
    else vel::FitCourseAt(ws, times, y);
    engine_test::TaylorCourse reference(c.model, c.k, c.c0, 1.0L);
    const auto slots = vel::PackedSlots(c.model);
    LD total = 0, worst = 0;
    for (double v : c.c0) total += v;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const engine_test::LongSpecies& r = reference.At(times[i]);
        for (std::size_t q = 0; q < slots.size(); ++q)
            worst = std::max(worst, std::fabs(r[static_cast<std::size_t>(slots[q])] - y[i][q + 1]) / total);
    }
    return worst;
}

TEST(FitCourse, SeriesOfEveryNumericalModelHoldsTheDigitsOfADouble) {
    const Course cases[] = {
        {7, {0, 0.15, 0.05, 0}, {0, 1, 1, 0, 0, 0}, 20},
        {7, {0, 82.07, 5.778, 0}, {0, 1e-3, 3.051e-4, 0, 0, 0}, 3655},
        {9, {0, 1022, 36.07, 0}, {0, 0.6226, 0.821, 0, 0, 0}, 0.1},
        {10, {0, 1.5, 0.01, 0.005}, {0, 0.1, 1, 0, 0, 0}, 100},
        {13, {0, 5431, 4.273, 227.8}, {0, 0.01099, 0.003297, 0, 0, 0}, 0.005},
        {14, {0, 0.3, 0.05, 0.02}, {0, 1, 0, 0, 0, 0}, 58},
        {15, {0, 1e-6, 1e-6, 2.134e-6}, {0, 1.515e-3, 0, 0, 0, 0}, 1e7},
        {18, {0, 1, 10, 1}, {0, 1, 1, 0, 0, 0}, 10},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_LT(worstDeviation(c, true), 1e-14L);
    }
}

// A fit of thousands of points: a course through more measured times than
// the series may take steps of its own, none of them stiff, keeps the digits
// of a double as the course through a few does (each time ends a step; the
// engine's integrator holds its tolerance of 1E-12 alone).
TEST(FitCourse, ACourseThroughThousandsOfMeasuredTimesKeepsTheSeriesDigits) {
    const Course cases[] = {
        {14, {0, 0.3, 0.05, 0.02}, {0, 1, 0, 0, 0, 0}, 20},
        {18, {0, 1, 10, 1}, {0, 1, 1, 0, 0, 0}, 10},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_LT(worstDeviation(c, false, 6000), 1e-14L);
    }
}

// The change of the course over a derivative's step of each constant, which
// the standard errors take their columns from: the difference of two courses
// in double is as uncertain as a few units of the last place of the largest
// concentration (E + S <=> ES => E + P with S at 21, whose P moves by 8E-11
// over k3's step: 5E-05 of it); the changes hold to a few units of the last
// place of a long double (2048 times finer).
TEST(FitCourse, AChangeOverADerivativesStepHoldsItsOwnDigits) {
    const Course cases[] = {
        {10, {0, 0.2053783, 129.115, 0.1519602}, {0, 0.4193, 20.95, 0, 0, 0}, 0.2375},
        {7, {0, 0.15, 0.05, 0}, {0, 1, 1, 0, 0, 0}, 20},
        {18, {0, 1, 10, 1}, {0, 1, 1, 0, 0, 0}, 10},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.model);
        const vel::Workspace ws = workspaceOf(c);
        std::vector<double> times;
        for (int i = 1; i <= 12; ++i) times.push_back(c.tEnd * i / 12.0);
        const vel::TaylorChanges changes(ws, times);
        ASSERT_TRUE(changes.Taken());
        const auto slots = vel::PackedSlots(c.model);
        for (std::size_t j = 1; j <= 3; ++j) {
            if (c.k[j] == 0) continue;
            SCOPED_TRACE(j);
            std::array<double, 4> moved = c.k;
            moved[j] += vel::derivativeStep(c.k[j]);
            std::vector<vel::PackedState> y(times.size());
            ASSERT_TRUE(changes.At(moved, y));
            engine_test::TaylorCourse base(c.model, c.k, c.c0, 1.0L), there(c.model, moved, c.c0, 1.0L);
            std::vector<engine_test::LongSpecies> exact;
            LD total = 0;
            for (double v : c.c0) total += v;
            const LD digits = 32 * std::numeric_limits<LD>::epsilon() * total;
            for (double t : times) {
                const engine_test::LongSpecies b = base.At(t);
                engine_test::LongSpecies d = there.At(t);
                for (std::size_t s = 1; s <= 5; ++s) d[s] -= b[s];
                exact.push_back(d);
            }
            for (std::size_t i = 0; i < times.size(); ++i)
                for (std::size_t q = 0; q < slots.size(); ++q)
                    EXPECT_NEAR(double(exact[i][static_cast<std::size_t>(slots[q])]), y[i][q + 1], double(digits))
                        << "t " << times[i] << ", slot " << slots[q];
        }
    }
}

// A => C <=> P with k1 = 1e4 k2 over 2e5 lifetimes of A: the series would need
// a step per lifetime; the engine's integrator takes the course.
TEST(FitCourse, AStiffCourseIsLeftToTheEnginesIntegrator) {
    vel::Workspace ws;
    ws.ModelNr = 14;
    ws.kConst = {0, 1000, 0.1, 0.005};
    ws.c0 = {0, 1, 0, 0, 0, 0};
    const std::vector<double> times{1, 50, 100, 200};
    std::vector<vel::PackedState> y(times.size());
    EXPECT_FALSE(vel::TaylorCourseAt(ws, times, y));
    vel::FitCourseAt(ws, times, y);
    // C' = (k1 - k3) A + k3 - s C with s = k2 + k3:
    // C = k3/s + a e^-k1 t - (k3/s + a) e^-s t, a = (k1 - k3)/(s - k1)
    const LD k1 = 1000, s = 0.105L, k3 = 0.005L, a = (k1 - k3) / (s - k1);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LD t = times[i], A = std::exp(-k1 * t);
        const LD C = k3 / s + a * A - (k3 / s + a) * std::exp(-s * t);
        EXPECT_NEAR(double(A), y[i][1], 1e-11) << t;
        // the engine's integrator holds about eleven digits
        EXPECT_NEAR(double(C), y[i][2], 1e-10) << t;
        EXPECT_NEAR(double(1 - A - C), y[i][3], 1e-10) << t;
    }
}

// The same stiff course in the fit tests' own reference, which the fit
// properties judge a fit by: far beyond the series' reach (2e5 lifetimes of
// A) it takes the tests' exact course (for these first-order steps their
// exponentials, for others an implicit extrapolation), which gives the
// closed form's C, so the values a fit keeps on such a course are checked too.
TEST(FitCourse, TheTestsReferenceFollowsAStiffCourse) {
    testing_support::FitCase c;
    c.ws.AuswModus = 1;
    c.ws.ModelNr = 14;
    c.ws.NumModell = vel::toFlag(vel::IsNumericalModel(14));
    c.ws.c0 = {0, 1, 0, 0, 0, 0};
    c.n = 3;
    c.species[3] = true; // C, measured as 0: each residual is the model's C
    const std::vector<double> times{0, 1, 50, 100, 200};
    for (double t : times) {
        ++c.ws.AnzMesspunkte;
        vel::redimPreserve(c.ws.ExpData, c.ws.AnzMesspunkte);
        c.ws.ExpData[static_cast<std::size_t>(c.ws.AnzMesspunkte)].t = t;
    }
    const testing_support::FitReference ref(c);
    const vel::FitVector k{0, 1000, 0.1, 0.005};
    EXPECT_GT(ref.lifetimes(k), 1e5L);
    const std::vector<LD> r = ref.residuals(k);
    const LD k1 = 1000, s = 0.105L, k3 = 0.005L, a = (k1 - k3) / (s - k1);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const LD t = times[i];
        const LD C = k3 / s + a * std::exp(-k1 * t) - (k3 / s + a) * std::exp(-s * t);
        EXPECT_NEAR(double(C), double(r[i + 1]), 1e-14) << t;
    }
}

// A => P of order n: c(A)^(1-n) = c(A,0)^(1-n) + (n-1) k t, and c(A) = 0 once
// that reaches 0 below the first order; orders up to the range's 2e5, where
// c(A,0)^(n-1) alone leaves the double range.
TEST(FitCourse, TheNthOrderFromItsClosedFormAtEveryOrder) {
    struct Case {
        double A0, k, n, t;
    } cases[] = {{1, 0.05, 2, 20},       {1000, 1.778e-4, 102.5, 5.6}, {0.006374, 0.001066, 0.25, 16.91},
                 {0.006374, 0.001066, 0.25, 1e4}, {1e-3, 0.3, 1.0000001f, 7}, {2, 0.7, 1, 3}, {1e-3, 1e-6, 2e5, 1e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " t " << c.t);
        vel::Workspace ws;
        ws.ModelNr = 20;
        ws.kConst = {0, c.k, 0, 0};
        ws.nOrdnung = static_cast<float>(c.n);
        ws.c0 = {0, c.A0, 0, 0, 0, 0};
        const std::vector<double> times{c.t};
        std::vector<vel::PackedState> y(1);
        vel::FitCourseAt(ws, times, y);
        const LD A0 = c.A0, A = testing_support::orderNRemaining(A0, c.k, LD(ws.nOrdnung), c.t);
        EXPECT_NEAR(double(A), y[0][1], 1e-14 * c.A0);
        EXPECT_NEAR(double(A0 - A), y[0][2], 1e-14 * double(A0 - A) + 1e-300);
    }
}

} // namespace

// The steps do not depend on how many measured times there are, so the
// value at a time is the same, to the last bit, whether the course is asked
// for at thousands of times or at that one and the last: the sums at the
// times a step passes are each that time's own, wherever the time falls
// among those summed together.
TEST(FitCourse, AValueAtATimeDoesNotDependOnTheOtherTimesAskedFor) {
    const Course cases[] = {
        {14, {0, 0.3, 0.05, 0.02}, {0, 1, 0, 0, 0, 0}, 20},
        {18, {0, 1, 10, 1}, {0, 1, 1, 0, 0, 0}, 10},
        {7, {0, 0.15, 0.05, 0}, {0, 1, 1, 0, 0, 0}, 20},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.model);
        const vel::Workspace ws = workspaceOf(c);
        std::vector<double> times;
        for (int i = 1; i <= 1001; ++i) times.push_back(c.tEnd * i * i / (1001.0 * 1001.0));
        std::vector<vel::PackedState> all(times.size());
        ASSERT_TRUE(vel::TaylorCourseAt(ws, times, all));
        // every time: the sums go several times at once, each in its own place among them
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double pair[] = {times[i], times.back()};
            std::vector<vel::PackedState> alone(2);
            ASSERT_TRUE(vel::TaylorCourseAt(ws, pair, alone));
            for (std::size_t q = 1; q < alone[0].size(); ++q) EXPECT_EQ(all[i][q], alone[0][q]) << "time " << i << ", slot " << q;
        }
    }
}

namespace {

/** The steps of the series of a first-order model (14: A => C <=> P, 15:
 *  A <=> C => P) from c0 to tEnd by its rule, in the test's own sums: each
 *  step the longest whose terms of the 19th and 20th order in every slot
 *  stay below 1E-16 of the total concentration, the last ending at tEnd. */
int stepsOfTheRule(const Course& c) {
    const LD k1 = c.k[1], k2 = c.k[2], k3 = c.k[3];
    std::array<std::array<LD, 3>, 3> rates{}; // y' = rates · y on (A, C, P)
    if (c.model == 14) rates = {{{-k1, 0, 0}, {k1, -k2, k3}, {0, k2, -k3}}};
    else rates = {{{-k1, k2, 0}, {k1, -k2 - k3, 0}, {0, k3, 0}}};
    const auto slots = vel::PackedSlots(c.model);
    std::array<LD, 3> y{};
    LD total = 0;
    for (std::size_t q = 0; q < 3; ++q) {
        y[q] = c.c0[static_cast<std::size_t>(slots[q])];
        total += std::fabs(y[q]);
    }
    LD t = 0;
    for (int steps = 1;; ++steps) {
        std::array<std::array<LD, 3>, 21> a{};
        a[0] = y;
        for (std::size_t n = 0; n < 20; ++n)
            for (std::size_t q = 0; q < 3; ++q) {
                for (std::size_t r = 0; r < 3; ++r) a[n + 1][q] += rates[q][r] * a[n][r];
                a[n + 1][q] /= static_cast<LD>(n + 1);
            }
        LD h = HUGE_VALL;
        for (std::size_t n : {19u, 20u})
            for (std::size_t q = 0; q < 3; ++q)
                if (a[n][q] != 0) h = std::min(h, std::pow(1e-16L * total / std::fabs(a[n][q]), 1.0L / static_cast<LD>(n)));
        if (c.tEnd - t <= h) return steps;
        std::array<LD, 3> next{};
        for (std::size_t n = 21; n-- > 0;)
            for (std::size_t q = 0; q < 3; ++q) next[q] = next[q] * h + a[n][q];
        y = next;
        t += h;
    }
}

} // namespace

// Each step of the series is as long as the rule lets it be and no longer:
// the last two terms of every slot below 1E-16 of the total (a longer step
// would leave its error to the later steps, a shorter one costs steps).
TEST(FitCourse, EachStepIsTheLongestTheSeriesLastTermsAllow) {
    const Course cases[] = {
        {14, {0, 0.3, 0.05, 0.02}, {0, 1, 0, 0, 0, 0}, 58},
        {14, {0, 0.15, 0.1, 0.005}, {0, 1, 0, 0.4, 0.2, 0}, 58},
        {14, {0, 0.02, 3, 1.5}, {0, 2, 0, 0, 0, 0}, 97},
        {15, {0, 1e-6, 1e-6, 2.134e-6}, {0, 1.515e-3, 0, 0, 0, 0}, 1e7},
    };
    for (const Course& c : cases) {
        SCOPED_TRACE(c.model);
        const vel::Workspace ws = workspaceOf(c);
        const std::vector<double> end{c.tEnd};
        const vel::TaylorChanges series(ws, end);
        ASSERT_TRUE(series.Taken());
        EXPECT_EQ(series.Steps(), stepsOfTheRule(c));
    }
}
