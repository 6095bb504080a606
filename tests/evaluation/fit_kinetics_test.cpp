// Fits of the kinetic models on the kinetics engine, against data whose
// parameters are known, or against the minimum of the fit's objective found
// by an independent search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chart/catalogue.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "evaluation/fit_problem.h"
#include "evaluation/fitting.h"
#include "shared/numerics.h"
#include "platform/numtext.h"
#include "support/fuzzy.h"
#include "engine/taylor_reference.h"
#include "support/fit_reference.h"
#include "support/kinked_minimum.h"
#include "support/scripted_messages.h"

namespace {

using vel::FitVector;
using vel::SpeciesChoice;
using vel::Workspace;

struct KineticFit {
    Workspace ws;
    FitVector p{}, se{};
    int16_t fehler = 99;
    vel::FitRun run;
    double S = 0;
    testing_support::ScriptedMessages msgs;

    KineticFit(int model, int mode) {
        ws.ModelNr = static_cast<int16_t>(model);
        ws.AuswModus = static_cast<uint8_t>(mode);
        ws.NumModell = vel::toFlag(model == 7 || model == 9 || model == 10 || model == 13 || model == 14 ||
                                   model == 15 || model == 18 || model == 20);
        vel::SetCurveMask(model, ws);
        ws.c0 = {0, 1, 0, 0, 0, 0};
    }
    void point(double t, std::vector<double> c) {
        ++ws.AnzMesspunkte;
        vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
        auto& pt = ws.ExpData[ws.AnzMesspunkte];
        pt.t = t;
        for (std::size_t j = 0; j < c.size(); ++j) pt.c[j + 1] = c[j];
        ws.tMax = std::max(ws.tMax, t);
    }
    void fit(int n, FitVector start, const SpeciesChoice& species, int searchEvaluations = -1) {
        p = start;
        vel::KineticFitProblem prob(ws, species);
        vel::FitSettings settings = vel::FitSettings::forMode(ws.AuswModus, {});
        if (searchEvaluations >= 0) settings.searchEvaluationsPerParameter = searchEvaluations;
        run = vel::MarquardtNashFitting(n, p, se, fehler, prob, settings, msgs);
        S = prob.sumOfSquares(p);
    }
};

const SpeciesChoice kSpeciesA{false, true};

TEST(KineticFit, FirstOrderRateConstantOfModel2) {
    // optimum, S and standard error from an independent bisection on dS/dk
    KineticFit f(2, 1);
    const std::vector<double> t{0, 10, 20, 30, 40, 50};
    const std::vector<double> c{1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831};
    for (std::size_t i = 0; i < t.size(); ++i) f.point(t[i], {c[i]});
    f.fit(1, {0, 0.15, 0, 0}, kSpeciesA);
    EXPECT_EQ(0, f.fehler);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    EXPECT_TRUE(f.run.converged);
    EXPECT_FUZZY(0.049953429, f.p[1], 1e-7);
    EXPECT_FUZZY(3.32901e-5, f.S, 1e-5);
    EXPECT_FUZZY(1.9109e-4, f.se[1], 1e-4);
    EXPECT_TRUE(f.msgs.shown.empty());

    // excluded points enter neither S nor the degrees of freedom
    KineticFit g(2, 1);
    for (std::size_t i = 0; i < t.size(); ++i) g.point(t[i], {c[i]});
    for (double tx : {5.0, 15.0, 25.0}) {
        g.point(tx, {0.9});
        g.ws.ExpData[g.ws.AnzMesspunkte].exclude = vel::kTrue;
    }
    g.fit(1, {0, 0.15, 0, 0}, kSpeciesA);
    EXPECT_EQ(6, vel::CountFitPoints(g.ws, kSpeciesA));
    EXPECT_EQ(f.p[1], g.p[1]);
    EXPECT_EQ(f.se[1], g.se[1]);
}

TEST(KineticFit, BothConstantsOfTheEquilibriumModel8) {
    // A <=> P from c0(A) = 1 with k1 = 0.5, k2 = 0.1: x = 5/6 (1 - exp(-0.6 t))
    KineticFit f(8, 1);
    for (int i = 0; i <= 10; ++i) {
        const double t = 0.5 * i;
        const double x = 5.0 / 6.0 * (1.0 - std::exp(-0.6 * t));
        f.point(t, {1.0 - x, 0, 0, x});
    }
    f.fit(2, {0, 1, 1, 0}, SpeciesChoice{false, true, false, false, true});
    EXPECT_EQ(0, f.fehler);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    EXPECT_FUZZY(0.5, f.p[1], 1e-6);
    EXPECT_FUZZY(0.1, f.p[2], 1e-6);

    // deviations +0.1 and -0.1 of the two species at one point add 0.04 to S
    FitVector exact{0, 0.5, 0.1, 0};
    f.ws.ExpData[3].c[1] += 0.1;
    f.ws.ExpData[3].c[4] -= 0.1;
    vel::KineticFitProblem prob(f.ws, SpeciesChoice{false, true, false, false, true});
    EXPECT_NEAR(0.04, prob.sumOfSquares(exact), 1e-12);
}

TEST(KineticFit, RateConstantAndOrderOfModel20) {
    // The order goes through the Single nOrdnung between evaluations, which
    // rounds its derivative step near n = 2; the fit must still get there
    // from starts on both sides without running into a limit.
    const std::vector<FitVector> starts{{0, 0.15, 1.5, 0}, {0, 0.5, 3.0, 0}, {0, 0.1, 1.1, 0}, {0, 0.01, 2.5, 0}};
    for (const auto& start : starts) {
        SCOPED_TRACE(testing::Message() << "start " << start[1] << ", " << start[2]);
        KineticFit f(20, 2);
        for (double t : {0.0, 5.0, 10.0, 20.0, 40.0, 60.0}) f.point(t, {1.0 / (1.0 + 0.05 * t)});
        f.fit(2, start, kSpeciesA);
        EXPECT_EQ(0, f.fehler);
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_TRUE(f.run.converged);
        EXPECT_FUZZY(0.05, f.p[1], 1e-5);
        EXPECT_FUZZY(2.0, f.p[2], 1e-5);
        EXPECT_EQ(static_cast<float>(f.p[2]), f.ws.nOrdnung);
    }
}

TEST(KineticFit, ThreeConstantsOfTheNumericalModel14) {
    // A => C <=> P on 30 points of the engine's own course
    KineticFit f(14, 1);
    f.ws.tMax = 58;
    f.ws.kConst = {0, 0.15, 0.1, 0.005};
    int16_t err = 0;
    vel::CalcZeitverlauf(f.ws, 14, f.ws.tMax, err);
    ASSERT_EQ(0, err);
    for (int i = 0; i < 30; ++i) {
        vel::SpeciesArray c{};
        vel::CalcConcAtTime(f.ws, 14, 2.0 * i, c, err);
        f.point(2.0 * i, {c[1], c[2], c[3], c[4], c[5]});
    }
    f.fit(3, {0, 0.2, 0.05, 0.01}, SpeciesChoice{false, true, false, true, true});
    EXPECT_EQ(0, f.fehler);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    EXPECT_FUZZY(0.15, f.p[1], 1e-6);
    EXPECT_FUZZY(0.1, f.p[2], 1e-6);
    EXPECT_FUZZY(0.005, f.p[3], 1e-5);
}

TEST(KineticFit, StartsWhereTheModelDoesNotDependOnKFindTheMinimum) {
    // first-order data of k = 0.1: from 100 or 1000, and within a factor 10
    // of them, every model value after t = 0 is below 1e-21 and no derivative
    // survives: the fit searches the range of k from there (it said "not
    // moved" before, though the data fix k); from 5 or 10 too, but within a
    // factor 10 of them the model depends on k; from 0.15 or 1.5 it fits at
    // once. The minimum is the same from each, the one a start near it gives.
    for (const double start : {100.0, 1000.0, 5.0, 10.0, 0.15, 1.5}) {
        SCOPED_TRACE(start);
        KineticFit f(2, 1);
        const std::vector<double> t{0, 5, 10, 20, 30, 40, 60};
        const std::vector<double> conc{1.000, 0.610, 0.365, 0.138, 0.050, 0.018, 0.0025};
        for (std::size_t i = 0; i < t.size(); ++i) f.point(t[i], {conc[i]});
        f.fit(1, {0, start, 0, 0}, kSpeciesA);
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_FUZZY(0.0997802, f.p[1], 1e-6);
    }
}

/** First-order decay at 300, 330 and 360 K (A = 1e6, EA = 30 kJ/mol), t = 0 .. 1. */
void measureAtThreeTemperatures(KineticFit& f) {
    for (double T : {300.0, 330.0, 360.0})
        for (int i = 0; i <= 6; ++i) {
            const double t = i / 6.0;
            f.point(t, {std::exp(-1e6 * std::exp(-30000 / (vel::kGasConstant * T)) * t)});
            f.ws.ExpData[f.ws.AnzMesspunkte].T = T;
        }
}

TEST(KineticFit, EyringFromStartsWhereEveryModelValueUnderflows) {
    // first-order decay at three temperatures (A = 1e6, EA = 30 kJ/mol, t up
    // to 1): the Eyring factor 1 or 100 with h# = 1 or 100 makes k about
    // 3e2 to 3e4, and exp(-k t) is 0 or nearly so after t = 0. Within a
    // factor 10 of 1 the model depends on the parameters; within a factor 10
    // of 100 it does not, and the fit searches from the values the data
    // suggest (h# from the slope of ln(k/T) over 1/T) and the range. Both
    // find the minimum, where the data are met to their rounding.
    for (double start : {1.0, 100.0}) {
        SCOPED_TRACE(start);
        KineticFit f(2, 6);
        f.ws.kTGesetz = 2;
        measureAtThreeTemperatures(f);
        f.fit(2, {0, start, start, 0}, SpeciesChoice{});
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_EQ(0, f.fehler);
        EXPECT_LT(f.S, 1e-8);
    }
}

// A parameter that ends at a bound of its range was not fitted there: the
// fit says so instead of showing the bound as its result.
TEST(KineticFit, AParameterThatEndsAtABoundWasNotFitted) {
    const std::vector<double> t{0, 5, 10, 20, 30, 45, 60};
    const std::vector<double> firstOrder{1, 0.779, 0.607, 0.368, 0.223, 0.105, 0.050};
    struct Case {
        const char* what;
        std::vector<double> c;
        double start;
        vel::FitOutcome outcome;
        int state;
        std::optional<double> suggested;
    } cases[] = {
        // from 2e5 (or 1e30) k is lowered to its upper bound 1e5, where every
        // model value after t = 0 is 0 and S does not change: the fit
        // searches the range from there, and finds the minimum
        {"from 2e5", firstOrder, 2e5, vel::FitOutcome::Fitted, vel::kParFree, 0.1},
        {"from 1e30", firstOrder, 1e30, vel::FitOutcome::Fitted, vel::kParFree, 0.1},
        // data that stay at 0.5: the optimum k = 0 lies below the range
        {"constant data", std::vector<double>(7, 0.5), 0.15, vel::FitOutcome::AtBound, vel::kParAtLower, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticFit f(2, 1);
        f.ws.c0[1] = c.c[0];
        for (std::size_t i = 0; i < t.size(); ++i) f.point(t[i], {c.c[i]});
        f.fit(1, {0, c.start, 0, 0}, kSpeciesA);
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(f.run.outcome));
        EXPECT_EQ(c.state, f.run.state[1]);
        if (c.outcome == vel::FitOutcome::Fitted) { // the least sum of squares, by bisection on its slope
            long double lo = 0.01L, hi = 1.0L;
            for (int i = 0; i < 200; ++i) {
                const long double k = (lo + hi) / 2;
                long double slope = 0;
                for (std::size_t j = 0; j < t.size(); ++j)
                    slope += (std::exp(-k * t[j]) - c.c[j]) * -t[j] * std::exp(-k * t[j]);
                (slope < 0 ? lo : hi) = k;
            }
            EXPECT_FUZZY(static_cast<double>(lo), f.p[1], 1e-6);
        }
        vel::KineticFitProblem prob(f.ws, kSpeciesA);
        const auto better = vel::SuggestFitStart(1, {0, c.start, 0, 0}, prob, vel::FitSettings::forMode(1, {}));
        ASSERT_EQ(c.suggested.has_value(), better.has_value());
        if (c.suggested) {
            EXPECT_EQ(*c.suggested, (*better)[1]);
        }
    }

    // Eyring, from the lower bounds of both parameters (a typed 0): the
    // closed form's own slopes carry h# off its bound (its forward
    // differences had left it there) to the minimum that a start near it
    // gives; so does the start the message names from there
    KineticFit g(2, 6);
    g.ws.kTGesetz = 2;
    measureAtThreeTemperatures(g);
    const FitVector bounds{0, 1e-8, 1e-8, 0};
    g.fit(2, bounds, SpeciesChoice{});
    ASSERT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(g.run.outcome));
    const FitVector fromBounds = g.p;
    vel::KineticFitProblem prob(g.ws, SpeciesChoice{});
    const auto better = vel::SuggestFitStart(2, bounds, prob, vel::FitSettings::forMode(6, {}));
    ASSERT_TRUE(better.has_value());
    g.fit(2, *better, SpeciesChoice{});
    ASSERT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(g.run.outcome));
    const FitVector suggested = g.p;
    g.fit(2, {0, 1000, 27000, 0}, SpeciesChoice{});
    ASSERT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(g.run.outcome));
    for (std::size_t j = 1; j <= 2; ++j) {
        EXPECT_EQ(num::singleText(float(g.p[j])), num::singleText(float(suggested[j])));
        EXPECT_EQ(num::singleText(float(g.p[j])), num::singleText(float(fromBounds[j])));
    }
}

using LD = long double;
using testing_support::SearchPoint;


/** The courses of the models with closed forms from c(A,0) = 1 (the other
 *  species 0), in long double: c(1..5) at t for the constants k. */
std::array<LD, 6> closedForm(int model, const std::array<LD, 4>& k, LD t) {
    std::array<LD, 6> c{};
    switch (model) {
    case 6: // A => C => P
        c[1] = std::exp(-k[1] * t);
        c[3] = k[1] / (k[2] - k[1]) * (std::exp(-k[1] * t) - std::exp(-k[2] * t));
        c[4] = 1 - c[1] - c[3];
        break;
    case 8: // A <=> P
        c[1] = (k[2] + k[1] * std::exp(-(k[1] + k[2]) * t)) / (k[1] + k[2]);
        c[4] = 1 - c[1];
        break;
    case 11: { // A => P; A => Q
        const LD K = k[1] + k[2], e = std::exp(-K * t);
        c[1] = e;
        c[4] = k[1] / K * (1 - e);
        c[5] = k[2] / K * (1 - e);
        break;
    }
    case 14: { // A => C <=> P: C' = (k1 - k3) A + k3 - (k2 + k3) C
        const LD s = k[2] + k[3], a = (k[1] - k[3]) / (s - k[1]);
        c[1] = std::exp(-k[1] * t);
        c[3] = k[3] / s + a * c[1] - (k[3] / s + a) * std::exp(-s * t);
        c[4] = 1 - c[1] - c[3];
        break;
    }
    default: break;
    }
    return c;
}

/** The window's objective of `f`'s points for the ticked species, from the
 *  closed forms, or for the numerically integrated models from the Taylor
 *  series of their reactions (the tests' own statement of the rate laws). */
testing_support::KinkedObjective objectiveOf(const KineticFit& f, const SpeciesChoice& species, int n) {
    testing_support::KinkedObjective obj;
    const int model = f.ws.ModelNr;
    obj.deviations = [&f, species, n, model](const SearchPoint& x) {
        std::array<LD, 4> k{0, 0, 0, 0};
        for (int j = 1; j <= 3; ++j) k[std::size_t(j)] = j <= n ? x[std::size_t(j - 1)] : LD(f.ws.kConst[std::size_t(j)]);
        // the points in the order of their times, as the series goes forward
        std::vector<int> order;
        for (int i = 1; i <= f.ws.AnzMesspunkte; ++i) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&f](int a, int b) { return f.ws.ExpData[std::size_t(a)].t < f.ws.ExpData[std::size_t(b)].t; });
        std::vector<std::array<LD, 6>> c(std::size_t(f.ws.AnzMesspunkte) + 1);
        if (model == 7) {
            std::array<double, 6> c0{};
            for (std::size_t s = 1; s <= 5; ++s) c0[s] = f.ws.c0[s];
            engine_test::TaylorCourse course(model, {0, double(k[1]), double(k[2]), double(k[3])}, c0, 1.0L);
            for (int i : order) {
                const engine_test::LongSpecies& y = course.At(f.ws.ExpData[std::size_t(i)].t);
                for (std::size_t s = 1; s <= 5; ++s) c[std::size_t(i)][s] = y[s];
            }
        } else {
            for (int i : order) c[std::size_t(i)] = closedForm(model, k, f.ws.ExpData[std::size_t(i)].t);
        }
        std::vector<LD> d;
        for (int i = 1; i <= f.ws.AnzMesspunkte; ++i)
            for (std::size_t j = 1; j <= 5; ++j)
                if (species[j]) d.push_back(c[std::size_t(i)][j] - LD(f.ws.ExpData[std::size_t(i)].c[j]));
        return d;
    };
    for (int i = 1; i <= f.ws.AnzMesspunkte; ++i)
        for (std::size_t j = 1; j <= 5; ++j)
            if (species[j]) obj.point.push_back(i);
    return obj;
}

/** Points of `model` at t = 0 .. 20 from the constants `truth`: its course,
 *  each species after t = 0 off by up to `noise`, rounded to six decimals as
 *  a lab's table is. */
void measure(KineticFit& f, const FitVector& truth, double noise, int pattern) {
    Workspace course = f.ws;
    course.kConst = truth;
    course.tMax = 20;
    int16_t err = 0;
    vel::CalcZeitverlauf(course, f.ws.ModelNr, course.tMax, err);
    int i = 0;
    for (double t : {0.0, 1.0, 2.0, 4.0, 6.0, 9.0, 13.0, 20.0}) {
        vel::SpeciesArray c{};
        vel::CalcConcAtTime(course, f.ws.ModelNr, t, c, err);
        std::vector<double> v;
        for (int j = 1; j <= 5; ++j) {
            const double off = t > 0 ? noise * std::sin(12.9898 * (i * 5 + j) + 78.233 * pattern) : 0.0;
            v.push_back(std::round(std::max(0.0, c[std::size_t(j)] + off) * 1e6) / 1e6);
        }
        f.point(t, v);
        ++i;
    }
}

// The window's objective sums the absolute deviations of the ticked species
// of a point and squares the sum: it has a kink wherever a deviation changes
// sign, and its minimum often lies on such kinks. The fit must end at that
// minimum, to every digit shown, from the default start of the model.
TEST(KineticFit, FitsOfSeveralSpeciesEndAtTheMinimumOfTheirObjective) {
    const SpeciesChoice ACP{false, true, false, true, true}, AC{false, true, false, true}, CP{false, false, false, true, true},
        ABCP{false, true, true, true, true}, AP{false, true, false, false, true}, APQ{false, true, false, false, true, true},
        PQ{false, false, false, false, true, true};
    struct Case {
        const char* what;
        int model, n;
        FitVector truth, start;
        SpeciesChoice species;
        double noise;
        int pattern;
    } cases[] = {
        {"A => C => P, A, C and P", 6, 2, {0, 0.15, 0.05, 0}, {0, 0.15, 0.1, 0}, ACP, 0.002, 0},
        {"A => C => P, A and C", 6, 2, {0, 0.15, 0.05, 0}, {0, 0.15, 0.1, 0}, AC, 0.002, 1},
        {"A => C => P, C and P", 6, 2, {0, 0.3, 0.1, 0}, {0, 0.15, 0.1, 0}, CP, 0.01, 1},
        {"A + B => C; A + C => P, A, B, C and P", 7, 2, {0, 0.15, 0.1, 0}, {0, 0.15, 0.05, 0}, ABCP, 0.002, 3},
        {"A <=> P", 8, 2, {0, 0.15, 0.05, 0}, {0, 0.5, 0.1, 0}, AP, 0.002, 3},
        {"A <=> P, noisier", 8, 2, {0, 0.15, 0.05, 0}, {0, 0.5, 0.1, 0}, AP, 0.01, 1},
        {"A => P; A => Q, A, P and Q", 11, 2, {0, 0.15, 0.05, 0}, {0, 0.15, 0.05, 0}, APQ, 0.01, 0},
        {"A => P; A => Q, P and Q", 11, 2, {0, 0.1, 0.2, 0}, {0, 0.15, 0.05, 0}, PQ, 0.002, 0},
        {"A => C <=> P", 14, 3, {0, 0.3, 0.05, 0.02}, {0, 0.15, 0.1, 0.005}, ACP, 0.002, 0},
        {"A => C <=> P, noisier", 14, 3, {0, 0.3, 0.05, 0.02}, {0, 0.15, 0.1, 0.005}, ACP, 0.01, 0},
        {"A => C <=> P, slower", 14, 3, {0, 0.15, 0.1, 0.05}, {0, 0.15, 0.1, 0.005}, ACP, 0.002, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticFit f(c.model, 1);
        if (c.model == 7) f.ws.c0[2] = 1;
        measure(f, c.truth, c.noise, c.pattern);
        f.ws.kConst = c.start;
        f.fit(c.n, c.start, c.species);
        ASSERT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_EQ(0, f.fehler);

        SearchPoint from;
        for (int j = 1; j <= c.n; ++j) from.push_back(c.truth[std::size_t(j)]);
        // the series of model 7 is dear: a coarser grid, fewer kinks tried
        const testing_support::SearchEffort effort = c.model == 7 ? testing_support::SearchEffort{4, 3} : testing_support::SearchEffort{};
        const auto objective = objectiveOf(f, c.species, c.n);
        const SearchPoint minimum = testing_support::KinkedMinimum(objective, from, effort);
        SearchPoint shown;
        for (int j = 1; j <= c.n; ++j) shown.push_back(f.p[std::size_t(j)]);
        testing_support::ExpectShownMinimum(objective, shown, minimum, 4);
        for (int j = 1; j <= c.n; ++j) EXPECT_GE(f.se[std::size_t(j)], 0.0);
    }
}

// The example of the report: the damped iteration alone stopped at
// k1 = .1502042, k2 = .05009516, where the objective is 0.18 % above its
// minimum at .1501561, .05008067 (its slopes by sides now take it elsewhere,
// still short of the kink).
TEST(KineticFit, TheIterationStallsAtAKinkAndTheSearchGoesOnToTheMinimum) {
    KineticFit f(11, 1);
    const double data[8][4] = {{0, 1, 0, 0},
                               {1, .819475, .135227, .045403},
                               {2, .670845, .247874, .082376},
                               {4, .449201, .413332, .137123},
                               {6, .300874, .532206, .173002},
                               {9, .164947, .624017, .208717},
                               {13, .07378, .701631, .236126},
                               {20, .018309, .722779, .245548}};
    for (const auto& d : data) f.point(d[0], {d[1], 0, 0, d[2], d[3]});
    const SpeciesChoice APQ{false, true, false, false, true, true};
    f.fit(2, {0, 0.15, 0.05, 0}, APQ, 0);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::StoppedShort), static_cast<int>(f.run.outcome));
    const SearchPoint stalled{f.p[1], f.p[2]};

    f.fit(2, {0, 0.15, 0.05, 0}, APQ);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    const auto objective = objectiveOf(f, APQ, 2);
    const SearchPoint minimum = testing_support::KinkedMinimum(objective, {0.15L, 0.05L});
    // where the iteration alone stopped, the objective is clearly above the minimum
    EXPECT_GT(objective(stalled), objective(minimum) * (1 + 1e-6L));
    // the minimum lies on a kink at .1501561, .050080666: of the shown values
    // beside it, .05008066 comes lower than .05008067
    EXPECT_EQ(" .1501561", num::singleText(float(f.p[1])));
    EXPECT_EQ(" .05008066", num::singleText(float(f.p[2])));
    testing_support::ExpectShownMinimum(objective, {f.p[1], f.p[2]}, minimum, 1);
}

} // namespace

namespace {

// Cases the property over random fits found (tests/evaluation/fit_property_test.cpp),
// each shrunk to a few points; the objective and the standard errors of the
// values shown come from the test's own model solutions.
TEST(KineticFit, CasesTheFitPropertyFound) {
    struct Point {
        double t, a, c, p, q;
    };
    struct Case {
        const char* what;
        int mode, model, n;
        double c0;
        std::vector<Point> points;
        SpeciesChoice species;
        FitVector start;
        vel::FitOutcome outcome;
    } cases[] = {
        // the standard error came from the minimum between the shown digits,
        // where S of these nearly exact points is a fifth of that at the digits
        {"zero order: the standard error of the values shown", 1, 1, 1, 1e-3,
         {{0, 1e-3, 0, 0, 0}, {100, 9e-4, 0, 1e-4, 0}, {200, 8e-4, 0, 2e-4, 0}, {300, 6.99999e-4, 0, 3e-4, 0}},
         SpeciesChoice{false, true}, {0, 1e-7, 0, 0}, vel::FitOutcome::Fitted},
        // P of A <=> C => P depends on k1 + k2 + k3 and k1 k3 alone: k1 and k3
        // trade places; a standard error was shown from rounding
        {"P of A <=> C => P: k1 and k3 not told apart", 1, 15, 3, 1e-3,
         {{0, 1e-3, 0, 0, 0},
          {2e6, 3.38549e-4, 2.05946e-4, 4.55504e-4, 0},
          {4e6, 1.5703e-4, 9.70318e-5, 7.45939e-4, 0},
          {6e6, 7.31461e-5, 4.52062e-5, 8.81648e-4, 0},
          {8e6, 3.40736e-5, 2.10585e-5, 9.44867e-4, 0},
          {1e7, 1.58727e-5, 9.81e-6, 9.74317e-4, 0}},
         SpeciesChoice{false, false, false, false, true}, {0, 1e-7, 1e-7, 1e-7}, vel::FitOutcome::NoStdErrors},
        // A and P of the n-th order between their measured values: |dA| + |dP|
        // is the same for any order there, and a standard error came from the
        // rounding of S where only that held; the result lies where the last
        // point tells the order
        {"order fit: S the same for a range of orders", 2, 20, 2, 0.006374,
         {{0, 0.006374, 0, 0, 0}, {5.637, 0.0047354, 0, 0.00163859, 0}, {11.27, 0.00322973, 0, 0.00314424, 0},
          {16.91, 0.00188283, 0, 0.0044912, 0}},
         SpeciesChoice{false, true, false, false, true}, {0, 0.001, 0.1, 0}, vel::FitOutcome::Fitted},
        // 1E-06 is shown; the next value down is 9.999999E-07, not 9.99999E-07
        {"P of A => P; A => Q at 1E-06: the next value below a power of ten", 1, 11, 2, 166.2,
         {{0, 166.2, 0, 0, 0}, {992300, 22.8418, 0, 71.6791, 71.6791}, {1985000, 3.13676, 0, 81.5316, 81.5316},
          {2977000, 0.431362, 0, 82.8843, 82.8843}},
         SpeciesChoice{false, false, false, false, true}, {0, 1e-7, 1e-7, 0}, vel::FitOutcome::Fitted},
        // every point after t = 0 at equilibrium from the start: only the
        // constants' ratio moved, and the course comes back with both scaled
        {"A <=> P at equilibrium from the start", 1, 8, 2, 0.003743,
         {{0, 0.003743, 0, 0, 0},
          {14400, 0.0030815, 0, 0, 0},
          {28790, 0.00308087, 0, 0, 0},
          {43190, 0.00307332, 0, 0, 0},
          {57590, 0.00308964, 0, 0, 0},
          {71980, 0.00306389, 0, 0, 0}},
         SpeciesChoice{false, true}, {0, 0.00137, 0.0006921, 0}, vel::FitOutcome::Fitted},
        // k and n trade off along a curved valley (k c0^(n-1) nearly fixed):
        // the iteration's limit ended it at 15425.61 / 2.010762
        {"order fit along its valley from a factor 4", 2, 20, 2, 0.0136,
         {{0, 0.0136, 0, 0, 0},
          {0.0002207, 0.0130379, 0, 0.000562057, 0},
          {0.0004414, 0.0125147, 0, 0.00108534, 0},
          {0.0006621, 0.0120265, 0, 0.00157353, 0},
          {0.0008828, 0.0115702, 0, 0.00202982, 0},
          {0.001104, 0.0111419, 0, 0.00245808, 0},
          {0.001324, 0.0107423, 0, 0.00285766, 0},
          {0.001545, 0.0103651, 0, 0.00323491, 0}},
         SpeciesChoice{false, true, false, false, true}, {0, 17690, 1.35, 0}, vel::FitOutcome::Fitted},
        // the same valley near the first order, where the order's Single
        // makes S a staircase: every run's search ran out of rounds on its
        // way down, the first at 9.386145E-05 / 1.067298 (S 0.35 % above the
        // minimum at 9.361164E-05 / 1.066956)
        {"order fit along its valley near the first order", 2, 20, 2, 0.001102,
         {{0, 0.001102, 0, 0, 0},
          {8682, 0.000663027, 0, 0.000437889, 0},
          {17360, 0.000407388, 0, 0.000694825, 0},
          {26050, 0.000253163, 0, 0.000848142, 0},
          {34730, 0.000158817, 0, 0.00094121, 0},
          {43410, 0.000101129, 0, 0.000999614, 0},
          {52090, 6.64206e-05, 0, 0.00103639, 0},
          {60780, 4.40223e-05, 0, 0.00105868, 0},
          {69460, 3.00515e-05, 0, 0.00107354, 0},
          {78140, 2.10545e-05, 0, 0.00108275, 0},
          {86820, 1.34322e-05, 0, 0.00108888, 0},
          {95510, 1.10808e-05, 0, 0.00109297, 0},
          {104200, 5.29745e-06, 0, 0.00109511, 0},
          {112900, 6.7216e-06, 0, 0.00109657, 0}},
         SpeciesChoice{false, true, false, false, true}, {0, 3.843e-05, 1.41, 0}, vel::FitOutcome::Fitted},
        // below the first order, A used up before the last point: stopped
        // short at 7.343110E-06 / .8602877, S 1.5E-04 of itself above the
        // minimum at 7.325212E-06 / .8585663
        {"order fit below the first order, A used up", 2, 20, 2, 2.157,
         {{0, 2.157, 0, 0, 0}, {270500, 0.266841, 0, 1.87849, 0}, {541000, 0.0154345, 0, 2.11181, 0}, {811500, 0, 0, 2.16253, 0}},
         SpeciesChoice{false, true, false, false, true}, {0, 7.529e-05, 1.04, 0}, vel::FitOutcome::Fitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticFit f(c.model, c.mode);
        f.ws.c0[1] = c.c0;
        f.ws.c0Exp[1] = static_cast<float>(c.c0);
        for (const Point& p : c.points) f.point(p.t, {p.a, 0, p.c, p.p, p.q});
        if (c.mode == 2) f.ws.nOrdnung = static_cast<float>(c.start[2]);
        f.fit(c.n, c.start, c.species);
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(f.run.outcome)) << f.p[1] << ' ' << f.p[2] << ' ' << f.p[3];
        if (c.outcome != vel::FitOutcome::Fitted || f.run.outcome != c.outcome) continue;
        testing_support::FitCase fc;
        fc.ws = f.ws;
        fc.species = c.species;
        fc.n = c.n;
        std::array<std::string, 4> stdDevs{};
        for (std::size_t j = 1; j <= std::size_t(c.n); ++j) stdDevs[j] = vel::StdDevText(f.se[j], '.');
        EXPECT_EQ("", testing_support::ResultFaults(fc, f.p, stdDevs));
    }
}

} // namespace

namespace {

// The order fit below the first order, A used up before the last point:
// each round of the search lowers S by a sliver of itself (k and an order
// whose Single makes S a staircase, down a long curved valley), and the
// search ran out of its share of evaluations on the way, short of the
// minimum at 7.325212E-06 / .8585663. Where a stretch of the search ends
// still going down, it goes on from there: with a smaller share too the fit
// ends at the minimum.
TEST(KineticFit, AnOrderFitDownALongValleyReachesItsMinimumWithASmallerSearchShare) {
    for (const int perParameter : {250, 350}) {
        SCOPED_TRACE(perParameter);
        KineticFit f(20, 2);
        f.ws.c0[1] = 2.157;
        f.ws.c0Exp[1] = static_cast<float>(2.157);
        f.ws.nOrdnung = 1.04f;
        f.point(0, {2.157, 0, 0, 0, 0});
        f.point(270500, {0.266841, 0, 0, 1.87849, 0});
        f.point(541000, {0.0154345, 0, 0, 2.11181, 0});
        f.point(811500, {0, 0, 0, 2.16253, 0});
        const SpeciesChoice AP{false, true, false, false, true};
        f.fit(2, {0, 7.529e-05, 1.04, 0}, AP, perParameter);
        ASSERT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome))
            << f.p[1] << ' ' << f.p[2] << ", " << f.run.searchEvaluations << " evaluations";
        testing_support::FitCase fc;
        fc.ws = f.ws;
        fc.species = AP;
        fc.n = 2;
        EXPECT_EQ("", testing_support::ResultFaults(fc, f.p, {"", vel::StdDevText(f.se[1], '.'),
                                                             vel::StdDevText(f.se[2], '.'), ""}));
    }
}

} // namespace
