// Fits of the kinetic models on the kinetics engine, against data whose
// parameters are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/catalogue.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "evaluation/fit_problem.h"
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
    EXPECT_FUZZY(0.15, f.p[1], 1e-6);
    EXPECT_FUZZY(0.1, f.p[2], 1e-6);
    EXPECT_FUZZY(0.005, f.p[3], 1e-5);
}

} // namespace
