// Fits of the kinetic models on the kinetics engine, against data whose
// parameters are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/catalogue.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "evaluation/fit_problem.h"
#include "shared/numerics.h"
#include "support/fuzzy.h"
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
    void fit(int n, FitVector start, const SpeciesChoice& species) {
        p = start;
        vel::KineticFitProblem prob(ws, species);
        run = vel::MarquardtNashFitting(n, p, se, fehler, prob, vel::FitSettings::forMode(ws.AuswModus, {}), msgs);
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

TEST(KineticFit, StartsFromWhichTheFitCannotMoveAreNoResult) {
    // first-order data of k = 0.1: from 5 or 10 every model value after t = 0
    // is below 1e-10 and no derivative survives; from 0.15 or 1.5 it fits
    struct Case {
        double start;
        vel::FitOutcome outcome;
    } cases[] = {{5, vel::FitOutcome::NotMoved}, {10, vel::FitOutcome::NotMoved}, {0.15, vel::FitOutcome::Fitted},
                 {1.5, vel::FitOutcome::Fitted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        KineticFit f(2, 1);
        const std::vector<double> t{0, 5, 10, 20, 30, 40, 60};
        const std::vector<double> conc{1.000, 0.610, 0.365, 0.138, 0.050, 0.018, 0.0025};
        for (std::size_t i = 0; i < t.size(); ++i) f.point(t[i], {conc[i]});
        f.fit(1, {0, c.start, 0, 0}, kSpeciesA);
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(f.run.outcome));
        if (c.outcome == vel::FitOutcome::Fitted) {
            EXPECT_FUZZY(0.0997802, f.p[1], 1e-6);
            continue;
        }
        vel::KineticFitProblem prob(f.ws, kSpeciesA);
        const auto better = vel::SuggestFitStart(1, {0, c.start, 0, 0}, prob, vel::FitSettings::forMode(1, {}));
        ASSERT_TRUE(better.has_value());
        EXPECT_EQ(0.1, (*better)[1]);
    }
}

TEST(KineticFit, EyringFromStartsWhereEveryModelValueUnderflows) {
    // first-order decay at three temperatures (A = 1e6, EA = 30 kJ/mol, t up
    // to 1): the Eyring factor 1 or 100 with h# = 1 or 100 makes k about
    // 3e2 to 3e4, and exp(-k t) is 0 or nearly so after t = 0
    for (double start : {1.0, 100.0}) {
        SCOPED_TRACE(start);
        KineticFit f(2, 6);
        f.ws.kTGesetz = 2;
        for (double T : {300.0, 330.0, 360.0})
            for (int i = 0; i <= 6; ++i) {
                const double t = i / 6.0;
                f.point(t, {std::exp(-1e6 * std::exp(-30000 / (vel::kGasConstant * T)) * t)});
                f.ws.ExpData[f.ws.AnzMesspunkte].T = T;
            }
        f.fit(2, {0, start, start, 0}, SpeciesChoice{});
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::NotMoved), static_cast<int>(f.run.outcome));
        vel::KineticFitProblem prob(f.ws, SpeciesChoice{});
        const vel::FitSettings settings = vel::FitSettings::forMode(6, {});
        const auto better = vel::SuggestFitStart(2, {0, start, start, 0}, prob, settings);
        ASSERT_TRUE(better.has_value());
        f.fit(2, *better, SpeciesChoice{});
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_EQ(0, f.fehler);
        EXPECT_LT(f.S, 1e-8);
    }
}

} // namespace
