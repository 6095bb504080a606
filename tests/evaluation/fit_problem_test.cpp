// The fitting window's residual function on stand-in engines and on the
// temperature fits, which need no engine.
#include "evaluation/fit_problem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/catalogue.h"
#include "evaluation/fitting.h"
#include "platform/run_error.h"
#include "support/fit_reference.h"
#include "support/fuzzy.h"
#include "support/property.h"
#include "support/scripted_messages.h"

namespace {

using vel::FitEngine;
using vel::FitVector;
using vel::KineticFitProblem;
using vel::SpeciesChoice;
using vel::Workspace;

void addPoint(Workspace& ws, double t, std::vector<double> c, double T = 0, int16_t exclude = 0) {
    vel::MessPunkt pt;
    pt.t = t;
    for (std::size_t j = 0; j < c.size(); ++j) pt.c[j + 1] = c[j];
    pt.T = T;
    pt.exclude = exclude;
    ++ws.AnzMesspunkte;
    vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
    ws.ExpData[ws.AnzMesspunkte] = pt;
}

// A stand-in engine: c(j) = j·k1·t from the constants of the last
// "simulation" (numerical models) or of kConst (closed forms).
struct LinearEngine {
    int simulations = 0;
    int lookups = 0;
    double simulatedK1 = 0;
    bool failAtTwo = false;
    FitEngine bind() {
        return {[this](Workspace& ws, int, double, int16_t& err) {
                    ++simulations;
                    simulatedK1 = ws.kConst[1];
                    err = 0;
                },
                [this](Workspace& ws, int, double t, vel::SpeciesArray& c, int16_t& err) {
                    ++lookups;
                    err = 0;
                    if (failAtTwo && t == 2.0) {
                        err = -1;
                        return;
                    }
                    const double k = ws.NumModell != 0 ? simulatedK1 : ws.kConst[1];
                    for (int j = 1; j <= 5; ++j) c[j] = j * k * t;
                },
                {},
                {},
                {}};
    }
};

TEST(KineticFitProblem, ResidualSumsTheAbsoluteDeviationsOfTheChosenSpecies) {
    Workspace ws;
    ws.AuswModus = 1;
    addPoint(ws, 1.0, {0.4, 0.3});            // model 0.5 / 1.0 at k = 0.5, t = 1: +0.1 and +0.7
    addPoint(ws, 2.0, {0.9, 2.1});            // +0.1 and -0.1
    addPoint(ws, 3.0, {0.0, 0.0}, 0, -1);     // excluded
    LinearEngine eng;
    SpeciesChoice both{false, true, true, false, false, false};
    KineticFitProblem prob(ws, eng.bind(), both);
    FitVector p{0, 0.5, 0, 0};
    EXPECT_NEAR(0.8, prob.residual(1, p), 1e-12);
    // deviations +0.1 and -0.1 add (0.1 + 0.1)² = 0.04 to S
    EXPECT_NEAR(0.2, prob.residual(2, p), 1e-12);
    EXPECT_EQ(0.0, prob.residual(3, p));
    EXPECT_NEAR(0.64 + 0.04, prob.sumOfSquares(p), 1e-12);
    EXPECT_EQ(0.5, ws.kConst[1]);
    EXPECT_EQ(2, prob.activePointCount());

    // a failed evaluation drops the point's species; no species chosen, no point enters
    eng.failAtTwo = true;
    EXPECT_EQ(0.0, prob.residual(2, p));
    KineticFitProblem none(ws, eng.bind(), SpeciesChoice{});
    EXPECT_EQ(0.0, none.sumOfSquares(p));
    EXPECT_EQ(0, none.activePointCount());
}

TEST(KineticFitProblem, NumericalModelsSimulateOncePerSumAndForEveryResidualOfTheJacobian) {
    Workspace ws;
    ws.AuswModus = 1;
    ws.NumModell = vel::kTrue;
    for (int i = 1; i <= 4; ++i) addPoint(ws, i, {0.3 * i});
    LinearEngine eng;
    KineticFitProblem prob(ws, eng.bind(), SpeciesChoice{false, true});
    FitVector p{0, 0.2, 0.1, 0};
    prob.sumOfSquares(p);
    EXPECT_EQ(1, eng.simulations);
    FitVector D{};
    eng.simulations = 0;
    const double r = prob.derivatives(2, 3, p, D);
    EXPECT_EQ(4, eng.simulations); // 2n
    EXPECT_NEAR(std::fabs(0.2 * 3 - 0.9), r, 1e-12);
    EXPECT_NEAR(-3.0, D[1], 1e-6); // r = |3k - 0.9| falls with k below 0.3
    EXPECT_EQ(0.0, D[2]);
    EXPECT_EQ(0.2, p[1]); // restored exactly

    // the whole Jacobian simulates once per column, with the same numbers
    std::vector<std::pair<double, FitVector>> pointwise, columnwise;
    prob.vel::FitProblem::derivativeRows(2, p, [&](double r, const FitVector& d) { pointwise.push_back({r, d}); });
    eng.simulations = 0;
    prob.derivativeRows(2, p, [&](double r, const FitVector& d) { columnwise.push_back({r, d}); });
    EXPECT_EQ(3, eng.simulations);
    EXPECT_EQ(pointwise, columnwise);
    EXPECT_EQ(0.2, p[1]);
    EXPECT_EQ(0.1 + vel::derivativeStep(0.1), ws.kConst[2]); // the last column's constants stay, as pointwise
}

TEST(KineticFitProblem, OrderFitWritesTheOrderAsSingle) {
    Workspace ws;
    ws.AuswModus = 2;
    addPoint(ws, 1.0, {0.5});
    LinearEngine eng;
    KineticFitProblem prob(ws, eng.bind(), SpeciesChoice{false, true});
    FitVector p{0, 0.1, 2.0000001, 0};
    prob.sumOfSquares(p);
    EXPECT_EQ(2.0000001f, ws.nOrdnung);
    EXPECT_EQ(2.0000001, ws.kConst[2]);
}

// Temperature fits: c(A)/c(A,0) of first- or second-order decay at three
// temperatures, k(T) by Arrhenius (A·e) or Eyring (A·T·e), e = exp(-E/(R T)).
struct TemperatureCase {
    int mode;
    int law;
    double A, E;
    FitVector start;
};

void fillTemperatureData(Workspace& ws, const TemperatureCase& tc) {
    ws.AuswModus = static_cast<uint8_t>(tc.mode);
    ws.kTGesetz = static_cast<uint8_t>(tc.law);
    ws.c0Exp[1] = 1.0f;
    for (double T : {300.0, 320.0, 340.0})
        for (double t : {0.0, 2.0, 5.0, 10.0, 20.0}) {
            const double e = std::exp(-tc.E / (vel::kGasConstant * T));
            const double k = tc.law == 2 ? tc.A * T * e : tc.A * e;
            const double c = tc.mode == 6 ? std::exp(-k * t) : 1.0 / (1.0 + 2.0 * k * t);
            addPoint(ws, t, {c}, T);
        }
    addPoint(ws, 5.0, {0.99}, 0.0);        // no temperature
    addPoint(ws, 5.0, {0.01}, 330.0, -1);  // excluded
}

TEST(KineticFitProblem, TemperatureFitsRecoverTheirParameters) {
    const std::vector<TemperatureCase> cases{
        {6, 1, 1e7, 50000, {0, 5e6, 48000, 0}},
        {6, 2, 3e4, 50000, {0, 1e4, 48000, 0}},
        {7, 1, 1e7, 50000, {0, 5e6, 48000, 0}},
        {7, 2, 3e4, 50000, {0, 1e4, 48000, 0}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << tc.mode << " law " << tc.law);
        Workspace ws;
        fillTemperatureData(ws, tc);
        KineticFitProblem prob(ws, FitEngine{}, SpeciesChoice{});
        EXPECT_EQ(15, prob.activePointCount());
        FitVector p = tc.start, se{};
        int16_t fehler = 0;
        testing_support::ScriptedMessages msgs;
        auto run = vel::MarquardtNashFitting(2, p, se, fehler, prob,
                                             vel::FitSettings::forMode(tc.mode, {}), msgs);
        EXPECT_EQ(0, fehler);
        EXPECT_FALSE(run.runError);
        EXPECT_FUZZY(tc.A, p[1], 1e-6);
        EXPECT_FUZZY(tc.E, p[2], 1e-7);
    }
}

TEST(KineticFitProblem, FirstOrderArrheniusDerivativesAreAnalytic) {
    Workspace ws;
    fillTemperatureData(ws, {6, 1, 1e7, 50000, {}});
    KineticFitProblem prob(ws, FitEngine{}, SpeciesChoice{});
    FitVector p{0, 2e7, 51000, 0};
    for (int i : {2, 8, 15}) {
        FitVector D{}, Dnum{};
        const double r = prob.derivatives(2, i, p, D);
        const double rnum = prob.vel::FitProblem::derivatives(2, i, p, Dnum);
        EXPECT_EQ(rnum, r);
        EXPECT_FUZZY(Dnum[1], D[1], 1e-5);
        EXPECT_FUZZY(Dnum[2], D[2], 1e-5);
    }
    FitVector D{0, 9, 9, 9};
    prob.derivatives(2, 16, p, D); // the point without temperature
    EXPECT_EQ(0.0, D[1]);
    EXPECT_EQ(0.0, D[2]);
}

TEST(KineticFitProblem, SecondOrderFitWithoutInitialConcentrationEndsInTheErrorMessage) {
    Workspace ws;
    fillTemperatureData(ws, {7, 1, 1e7, 50000, {}});
    ws.c0Exp[1] = 0.0f;
    KineticFitProblem prob(ws, FitEngine{}, SpeciesChoice{});
    FitVector p{0, 5e6, 48000, 0}, se{};
    int16_t fehler = 5;
    testing_support::ScriptedMessages msgs;
    auto run = vel::MarquardtNashFitting(2, p, se, fehler, prob, vel::FitSettings::forMode(7, {}), msgs);
    EXPECT_TRUE(run.runError);
    EXPECT_EQ(0, fehler);
    EXPECT_EQ(-9999.0, se[1]);
    EXPECT_EQ(-9999.0, se[2]);
    ASSERT_EQ(1u, msgs.shown.size());
    EXPECT_EQ("Fehler aufgetreten: \r\nDivision durch Null", msgs.last().text);
    EXPECT_EQ("Meldung von Sub MarquardtNashFitting", msgs.last().title);
}

// A fit keeps the model's values and residuals of points it has evaluated
// and takes its Jacobians and the rows of its standard errors from them where
// it comes back: after any sums of squares, the rows at a point (one of them,
// the lowest or not, or a new one) and its S are those of a problem that
// evaluates it afresh, over closed forms of one and two constants and one or
// several species.
// A fit of k1 alone on model 2's A or P takes its Jacobian from the law's
// slopes: each row the residual |c - c measured| and its slope with the
// deviation's sign (rising either way where the point lies on the course),
// against the test's own -t A0 e^-kt; points above and below the course,
// on it, excluded, and more than a block of them.
TEST(KineticFitProblem, SlopeRowsOfModel2FollowTheDeviationsSigns) {
    const struct {
        int slot;
        double k;
    } cases[] = {{1, 0.05}, {4, 0.05}, {1, 1.7}, {4, 3e-4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", k " << c.k);
        Workspace ws;
        ws.ModelNr = 2;
        ws.AuswModus = 1;
        vel::SetCurveMask(2, ws);
        ws.c0 = {0, 1.3, 0, 0, 0.2, 0};
        const int points = 300;
        const auto law = [&](double t) { // c and dc/dk1 of the slot
            const double left = 1.3 * std::exp(-c.k * t);
            return c.slot == 1 ? std::pair{left, -t * left} : std::pair{0.2 + 1.3 * -std::expm1(-c.k * t), t * left};
        };
        for (int i = 0; i < points; ++i) {
            const double t = 0.37 * i + 0.5;
            // every third point on the course, the others above or below it
            const double off = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 1 : -1) * 0.01 * (1 + std::sin(1.3 * i));
            std::vector<double> conc(5, 0.0);
            conc[static_cast<std::size_t>(c.slot - 1)] = law(t).first + off;
            addPoint(ws, t, conc, 0, i % 41 == 7 ? -1 : 0);
        }
        SpeciesChoice species{};
        species[static_cast<std::size_t>(c.slot)] = true;
        KineticFitProblem prob(ws, species);
        FitVector p{0, c.k, 0, 0};
        std::vector<std::pair<double, FitVector>> rows;
        prob.derivativeRows(1, p, [&](double r, const FitVector& D) { rows.push_back({r, D}); });
        ASSERT_EQ(static_cast<std::size_t>(points), rows.size());
        for (int i = 0; i < points; ++i) {
            const vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i + 1)];
            const auto [value, slope] = law(pt.t);
            const double dev = value - pt.c[static_cast<std::size_t>(c.slot)];
            const double r = pt.exclude != 0 ? 0 : std::fabs(dev);
            const double d = pt.exclude != 0 ? 0 : dev > 0 ? slope : dev < 0 ? -slope : std::fabs(slope);
            const auto& [rowR, rowD] = rows[static_cast<std::size_t>(i)];
            EXPECT_NEAR(r, rowR, 1e-15) << "point " << i + 1;
            EXPECT_NEAR(d, rowD[1], 1e-13 * std::fabs(d)) << "point " << i + 1 << ", deviation " << dev;
        }
    }
}

// A residual beyond the Double range in the slopes' rows (a course of
// 1E+308 against a measured -1E+308, in the second block of rows; its
// slopes, up to t = 1, stay in range) ends them in an overflow before its
// block is handed over.
TEST(KineticFitProblem, SlopeRowsBeyondTheDoubleRangeEndInAnOverflow) {
    Workspace ws;
    ws.ModelNr = 2;
    ws.AuswModus = 1;
    vel::SetCurveMask(2, ws);
    ws.c0 = {0, 1e308, 0, 0, 0, 0};
    constexpr int points = 200, beyond = 150;
    for (int i = 1; i <= points; ++i) addPoint(ws, 0.005 * i, {i == beyond ? -1e308 : 1e307});
    KineticFitProblem prob(ws, SpeciesChoice{false, true});
    FitVector p{0, 0.05, 0, 0};
    std::size_t rows = 0;
    try {
        prob.derivativeRows(1, p, [&](double, const FitVector&) { ++rows; });
        ADD_FAILURE() << "no overflow";
    } catch (const vel::RunError& e) {
        EXPECT_EQ(vel::RunErrorCode::Overflow, e.code());
    }
    EXPECT_LT(rows, static_cast<std::size_t>(beyond));
}

TEST(KineticFitProblemProperty, RowsAndSumsAfterOtherEvaluationsAreThoseOfAFreshProblem) {
    testing_support::checkProperty(150, [] {
        const bool two = *testing_support::anyOf(0, 2) == 1; // model 11 (k1, k2) or model 2 (k1)
        const int model = two ? 11 : 2;
        const int n = two ? 2 : 1;
        Workspace ws;
        ws.ModelNr = static_cast<int16_t>(model);
        ws.AuswModus = 1;
        vel::SetCurveMask(model, ws);
        ws.c0 = {0, 1, 0, 0, 0, 0};
        const int points = *testing_support::anyOf(3, 40);
        for (int i = 0; i < points; ++i) {
            const double t = 2.0 * i, e = std::exp(-0.13 * t), off = 0.004 * std::sin(1.7 * i + 0.3);
            addPoint(ws, t, {e + off, 0, 0, 0.1 / 0.13 * (1 - e) - off, 0.03 / 0.13 * (1 - e) + off});
        }
        ws.tMax = 2.0 * points;
        SpeciesChoice species{};
        const int choice = *testing_support::anyOf(0, 3);
        species[1] = choice != 1;     // A alone, P alone, or A with P (and Q)
        species[4] = choice != 0;
        species[5] = two && choice == 2;
        std::vector<FitVector> tried;
        const int count = *testing_support::anyOf(1, 8);
        for (int e = 0; e < count; ++e)
            tried.push_back({0, *testing_support::logUniform(1e-3, 1.0), *testing_support::logUniform(1e-3, 1.0), 0});
        FitVector at = *testing_support::anyOf(0, 4) == 0
                           ? FitVector{0, *testing_support::logUniform(1e-3, 1.0), 0.03, 0}
                           : tried[static_cast<std::size_t>(*testing_support::anyOf(0, count))];
        if (!two) at[2] = 0;
        RC_TAG(two ? "two constants" : "one constant", species[1] && species[4] ? "several species" : "one species");
        const auto rows = [&](KineticFitProblem& prob, FitVector p, bool errors) {
            std::vector<std::pair<double, FitVector>> all;
            const auto take = [&](double r, const FitVector& D) { all.push_back({r, D}); };
            if (errors) prob.errorRows(n, p, take);
            else prob.derivativeRows(n, p, take);
            RC_ASSERT(p == at); // restored
            return all;
        };
        KineticFitProblem used(ws, species);
        for (FitVector p : tried) {
            if (!two) p[2] = 0;
            used.sumOfSquares(p);
        }
        KineticFitProblem fresh(ws, species);
        FitVector p = at, q = at;
        RC_ASSERT(used.sumOfSquares(p) == fresh.sumOfSquares(q));
        RC_ASSERT(rows(used, at, false) == rows(fresh, at, false));
        KineticFitProblem freshAgain(ws, species);
        for (FitVector r : tried) {
            if (!two) r[2] = 0;
            used.sumOfSquares(r);
        }
        RC_ASSERT(rows(used, at, true) == rows(freshAgain, at, true));
    });
}

// The standard errors of fits on hundreds of measured points, of one, two
// and three constants, are those of every row the points give (a few
// hundred to a few thousand, taken in blocks): to the digits shown, against
// the test's own, and the values shown are the minimum.
TEST(KineticFitProblem, FitsOnManyPointsShowTheStandardErrorsOfEveryRow) {
    struct Row {
        const char* what;
        int model, ticked, points;
        double step;
        FitVector truth, start;
    } rows[] = {
        {"model 2 on A", 2, 1 << 1, 1000, 0.06, {0, 0.05, 0, 0}, {0, 0.15, 0, 0}},
        {"model 11 on A, P and Q", 11, 1 << 1 | 1 << 4 | 1 << 5, 400, 0.1, {0, 0.1, 0.03, 0}, {0, 0.15, 0.05, 0}},
        {"model 14 on A, C and P", 14, 1 << 1 | 1 << 3 | 1 << 4, 150, 0.2, {0, 0.3, 0.05, 0.02}, {0, 0.2, 0.1, 0.01}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::FitCase c = testing_support::CourseFitCase(row.model, row.truth, 1, 0, row.step, row.points, 1, row.start);
        for (std::size_t j = 1; j <= 5; ++j) c.species[j] = (row.ticked >> j & 1) != 0;
        Workspace ws = c.ws;
        KineticFitProblem problem(ws, c.species);
        FitVector p = c.start, se{};
        int16_t fehler = 0;
        testing_support::ScriptedMessages msgs;
        const vel::FitRun run =
            vel::MarquardtNashFitting(c.n, p, se, fehler, problem, vel::FitSettings::forMode(1, c.fixed), msgs);
        ASSERT_EQ(vel::FitOutcome::Fitted, run.outcome);
        FitVector shown = p;
        std::array<std::string, 4> stdDevs{};
        for (std::size_t j = 1; j <= static_cast<std::size_t>(c.n); ++j) {
            shown[j] = testing_support::shownValue(p[j]);
            ASSERT_GT(se[j], 0) << "parameter " << j;
            stdDevs[j] = vel::StdDevText(se[j], '.');
        }
        EXPECT_EQ("", testing_support::ResultFaults(c, shown, stdDevs));
    }
}

// An integrated model's values and the columns of its standard errors at
// points given out of time order are those of the same points in order,
// whatever order and count the problems before it were given.
TEST(KineticFitProblem, PointsOutOfTimeOrderGiveTheValuesAndColumnsOfThePointsInOrder) {
    const FitVector at{0, 0.3, 0.05, 0.02};
    SpeciesChoice species{};
    species[1] = species[3] = species[4] = true;
    // the points in `order`: the i-th takes the time (and the values) of order[i]
    const auto problemData = [](const std::vector<int>& order) {
        Workspace ws;
        ws.ModelNr = 14;
        ws.AuswModus = 1;
        ws.NumModell = 1;
        vel::SetCurveMask(14, ws);
        ws.c0 = {0, 1, 0, 0, 0, 0};
        for (int i : order) {
            const double t = 0.5 * i, off = 0.004 * std::sin(1.7 * i + 0.3);
            addPoint(ws, t, {std::exp(-0.3 * t) + off, 0, 0.4 * (1 - std::exp(-0.2 * t)) - off, 0.3 * t / (1 + t) + off});
        }
        ws.tMax = 0.5 * static_cast<double>(order.size());
        return ws;
    };
    struct Seen {
        std::vector<double> residuals;
        std::vector<std::pair<double, FitVector>> rows;
    };
    const auto seen = [&](Workspace ws) {
        KineticFitProblem prob(ws, species);
        Seen s;
        FitVector p = at;
        prob.residuals(p, s.residuals);
        prob.accurateColumns(true);
        prob.errorRows(3, p, [&](double r, const FitVector& D) { s.rows.push_back({r, D}); });
        return s;
    };
    const auto permuted = [](int n, int stride, int shift) {
        std::vector<int> order;
        for (int i = 0; i < n; ++i) order.push_back((i * stride + shift) % n);
        return order;
    };
    // orders of one count one after the other, then of another count
    const std::vector<std::vector<int>> orders = {permuted(40, 39, 39), permuted(40, 7, 3), permuted(40, 11, 5),
                                                  permuted(25, 4, 1), permuted(40, 3, 2)};
    for (const auto& order : orders) {
        const int n = static_cast<int>(order.size());
        const Seen inOrder = seen(problemData(permuted(n, 1, 0)));
        const Seen got = seen(problemData(order));
        ASSERT_EQ(inOrder.residuals.size(), got.residuals.size());
        ASSERT_EQ(inOrder.rows.size(), got.rows.size());
        ASSERT_EQ(static_cast<std::size_t>(3 * n), got.rows.size());
        for (int i = 0; i < n; ++i) {
            const auto to = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
            const auto ii = static_cast<std::size_t>(i);
            EXPECT_EQ(inOrder.residuals[to + 1], got.residuals[ii + 1]) << "point " << i << " of " << n;
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(inOrder.rows[3 * to + k], got.rows[3 * ii + k]) << "point " << i << " of " << n;
        }
    }
}

} // namespace
