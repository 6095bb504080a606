// The minimiser on plain residual functions whose least-squares solutions
// are known in closed form or were computed independently.
#include "evaluation/marquardt_nash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/run_error.h"
#include "platform/numtext.h"
#include "support/fuzzy.h"
#include "support/scripted_messages.h"

namespace {

using vel::FitRun;
using vel::FitSettings;
using vel::FitVector;

struct FunctionProblem : vel::FitProblem {
    int m = 0;
    int active = -1; // -1: all m
    std::function<double(int, const FitVector&)> r;
    int pointCount() const override { return m; }
    int activePointCount() const override { return active < 0 ? m : active; }
    double residual(int i, FitVector& p) override { return r(i, p); }
};

// c = exp(-k t) against measured first-order decay data
const std::vector<double> kT{0, 10, 20, 30, 40, 50};
const std::vector<double> kC{1.0, 0.6105, 0.3649, 0.2251, 0.1333, 0.0831};

FunctionProblem decayData() {
    FunctionProblem f;
    f.m = 6;
    f.r = [](int i, const FitVector& p) { return std::exp(-p[1] * kT[i - 1]) - kC[i - 1]; };
    return f;
}

// a·exp(-b t) against 2·exp(-0.3 t), t = 0..10
FunctionProblem twoParameterDecay() {
    FunctionProblem f;
    f.m = 11;
    f.r = [](int i, const FitVector& p) {
        const double t = i - 1;
        return p[1] * std::exp(-p[2] * t) - 2.0 * std::exp(-0.3 * t);
    };
    return f;
}

struct Fit {
    FitVector p{};
    FitVector se{};
    int16_t fehler = 99;
    FitRun run;
    testing_support::ScriptedMessages msgs;
};

void fit(Fit& f, int n, vel::FitProblem& prob, const FitSettings& s = FitSettings{}) {
    f.run = vel::MarquardtNashFitting(n, f.p, f.se, f.fehler, prob, s, f.msgs);
}

TEST(MarquardtNash, FitsFirstOrderDecayToTheIndependentOptimum) {
    // optimum, S and standard error from a bisection on dS/dk in double precision
    auto prob = decayData();
    Fit f;
    f.p = {0, 0.15, 0, 0};
    fit(f, 1, prob);
    EXPECT_EQ(0, f.fehler);
    EXPECT_TRUE(f.run.converged);
    EXPECT_FUZZY(0.049953428695197, f.p[1], 1e-7);
    EXPECT_FUZZY(1.9109293756888e-4, f.se[1], 1e-4);
    EXPECT_FUZZY(3.329008115610687e-5, prob.sumOfSquares(f.p), 1e-6);
    EXPECT_TRUE(f.msgs.shown.empty());
}

TEST(MarquardtNash, RecoversATwoParameterExponentialFromFarAway) {
    auto prob = twoParameterDecay();
    Fit f;
    f.p = {0, 1, 1, 0};
    fit(f, 2, prob);
    EXPECT_EQ(0, f.fehler);
    EXPECT_FUZZY(2.0, f.p[1], 1e-9);
    EXPECT_FUZZY(0.3, f.p[2], 1e-9);
}

TEST(MarquardtNash, StraightLineGivesTheRegressionEstimatesAndStandardErrors) {
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> y{3.1, 4.9, 7.2, 8.8, 11.1, 13.2, 14.8};
    FunctionProblem prob;
    prob.m = 7;
    prob.r = [&](int i, const FitVector& p) { return p[1] + p[2] * x[i - 1] - y[i - 1]; };
    // closed form
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 7; ++i) {
        sx += x[i]; sy += y[i]; sxx += x[i] * x[i]; sxy += x[i] * y[i];
    }
    const double det = 7 * sxx - sx * sx;
    const double b = (7 * sxy - sx * sy) / det;
    const double a = (sy - b * sx) / 7;
    double rss = 0;
    for (int i = 0; i < 7; ++i) rss += std::pow(a + b * x[i] - y[i], 2);
    const double s2 = rss / (7 - 2);
    Fit f;
    f.p = {0, 1, 1, 0};
    fit(f, 2, prob);
    EXPECT_EQ(0, f.fehler);
    // The estimates to the digits the boxes show: seven-digit values (within
    // two units of the estimates, as the two are correlated) from which no
    // change of one unit of the last digit lowers the sum of squares.
    auto S = [&](double a1, double b1) {
        long double s = 0;
        for (int i = 0; i < 7; ++i) s += std::pow((long double)a1 + b1 * x[i] - y[i], 2);
        return s;
    };
    const double unitA = 1e-6, unitB = 1e-6; // 1.071429, 1.985714
    EXPECT_EQ(f.p[1], num::val(num::singleText(float(f.p[1]))));
    EXPECT_EQ(f.p[2], num::val(num::singleText(float(f.p[2]))));
    EXPECT_NEAR(a, f.p[1], 2 * unitA);
    EXPECT_NEAR(b, f.p[2], 2 * unitB);
    for (double d : {-1.0, 1.0}) {
        EXPECT_GE(S(f.p[1] + d * unitA, f.p[2]), S(f.p[1], f.p[2]));
        EXPECT_GE(S(f.p[1], f.p[2] + d * unitB), S(f.p[1], f.p[2]));
    }
    EXPECT_FUZZY(std::sqrt(s2 * sxx / det), f.se[1], 1e-6);
    EXPECT_FUZZY(std::sqrt(s2 * 7 / det), f.se[2], 1e-6);

    // points that do not enter S give no degrees of freedom: with 3 of them
    // inactive (residual 0) the errors are those of the 7 real points
    FunctionProblem padded = prob;
    padded.m = 10;
    padded.active = 7;
    padded.r = [&](int i, const FitVector& p) { return i > 7 ? 0.0 : p[1] + p[2] * x[i - 1] - y[i - 1]; };
    Fit g;
    g.p = {0, 1, 1, 0};
    fit(g, 2, padded);
    EXPECT_FUZZY(f.se[1], g.se[1], 1e-9);
    EXPECT_FUZZY(f.se[2], g.se[2], 1e-9);
}

TEST(MarquardtNash, TooFewActivePointsGiveNoStandardErrors) {
    FunctionProblem prob;
    prob.m = 5;
    prob.active = 2;
    prob.r = [](int i, const FitVector& p) { return i > 2 ? 0.0 : p[1] + p[2] * i - 3.0 * i; };
    Fit f;
    f.p = {0, 1, 1, 0};
    fit(f, 2, prob);
    EXPECT_EQ(0, f.fehler);
    EXPECT_EQ(-9999.0, f.se[1]);
    EXPECT_EQ(-9999.0, f.se[2]);
}

TEST(MarquardtNash, StartBelowTheLowerBoundIsRaisedAndHeldUntilTheGradientPointsInward) {
    // the optimum is inside: released at the first Jacobian, then fitted
    auto prob = decayData();
    Fit f;
    f.p = {0, 1e-8, 0, 0};
    fit(f, 1, prob);
    EXPECT_EQ(0, f.fehler);
    EXPECT_FUZZY(0.049953428695197, f.p[1], 1e-7);
    EXPECT_EQ(vel::kParFree, f.run.state[1]);

    // the optimum (-1) lies below the bound: held there, converged at once, error 0
    FunctionProblem below;
    below.m = 3;
    below.r = [](int, const FitVector& p) { return p[1] + 1.0; };
    Fit g;
    g.p = {0, 1e-8, 0, 0};
    fit(g, 1, below);
    EXPECT_EQ(0, g.fehler);
    EXPECT_TRUE(g.run.converged);
    EXPECT_EQ(1e-7, g.p[1]);
    EXPECT_EQ(vel::kParAtLower, g.run.state[1]);
    EXPECT_EQ(0.0, g.se[1]);
    EXPECT_EQ(1, g.run.jacobians);
    // but a parameter held at its bound was not fitted
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::AtBound), static_cast<int>(g.run.outcome));

    // a start above the upper bound is lowered to it
    FunctionProblem above;
    above.m = 3;
    above.r = [](int, const FitVector& p) { return p[1] - 1e6; };
    Fit h;
    h.p = {0, 5e5, 0, 0};
    fit(h, 1, above);
    EXPECT_EQ(1e5, h.p[1]);
    EXPECT_EQ(vel::kParAtUpper, h.run.state[1]);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::AtBound), static_cast<int>(h.run.outcome));
    // the temperature fits allow p(1) up to 1e18
    Fit h6;
    h6.p = {0, 5e5, 0, 0};
    fit(h6, 1, above, FitSettings::forMode(6, {}));
    EXPECT_FUZZY(1e6, h6.p[1], 1e-9);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(h6.run.outcome));
}

TEST(MarquardtNash, AllParametersFixedConvergeWithoutAStep) {
    auto prob = decayData();
    Fit f;
    f.p = {0, 0.07, 0.5, 0};
    fit(f, 2, prob, FitSettings::forMode(1, {0, -1, -1, 0}));
    EXPECT_EQ(0, f.fehler);
    EXPECT_TRUE(f.run.converged);
    EXPECT_EQ(1, f.run.evaluations);
    EXPECT_EQ(1, f.run.jacobians);
    EXPECT_EQ(0.07, f.p[1]);
    EXPECT_EQ(0.5, f.p[2]);
    EXPECT_EQ(0.0, f.se[1]);
    EXPECT_EQ(0.0, f.se[2]);
}

TEST(MarquardtNash, AFixedParameterKeepsItsValueWhileTheOtherIsFitted) {
    auto prob = twoParameterDecay();
    Fit f;
    f.p = {0, 2.0, 1.0, 0};
    fit(f, 2, prob, FitSettings::forMode(1, {0, -1, 0, 0}));
    EXPECT_EQ(2.0, f.p[1]);
    EXPECT_FUZZY(0.3, f.p[2], 1e-9);
    EXPECT_EQ(0.0, f.se[1]);
}

// A Jacobian `factor` times too large makes every step that many times too
// short: each step is accepted but the fit never converges.
struct SlowProblem : FunctionProblem {
    double factor = 1000.0;
    double derivatives(int n, int i, FitVector& p, FitVector& D) override {
        const double r = FitProblem::derivatives(n, i, p, D);
        for (int j = 1; j <= n; ++j) D[j] *= factor;
        return r;
    }
};

// A limit ends the damped iteration; the search goes on from its last point
// and reaches the minimum. Without evaluations for the search, the fit stopped
// short of it: that is no result. (Steps a twentieth of the way lower S by
// more than half over eight Jacobians: the iteration does not crawl, and
// runs to its limit.)
TEST(MarquardtNash, LimitsEndTheIterationAndTheSearchGoesOnToTheMinimum) {
    SlowProblem slow;
    slow.factor = 20.0;
    slow.m = 5;
    slow.r = [](int i, const FitVector& p) { return p[1] + p[2] * i - (4.0 + 2.0 * i); };
    auto decay = decayData();
    FitSettings threeEvaluations;
    threeEvaluations.evaluationsPerParameter = 3;
    struct Case {
        const char* what;
        vel::FitProblem& problem;
        int n;
        FitVector start, optimum;
        FitSettings settings;
        int jacobians, evaluations;
    } cases[] = {
        {"the 126th Jacobian", slow, 2, {0, 1, 1, 0}, {0, 4, 2, 0}, FitSettings{}, 126, 126},
        {"the temperature fits' 251st", slow, 2, {0, 1, 1, 0}, {0, 4, 2, 0}, FitSettings::forMode(7, {}), 251, 251},
        {"the 4th evaluation", decay, 1, {0, 0.15, 0, 0}, {0, 0.049953428695197, 0, 0}, threeEvaluations, -1, 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit f;
        f.p = c.start;
        fit(f, c.n, c.problem, c.settings);
        EXPECT_FALSE(f.run.converged);
        if (c.jacobians > 0) {
            EXPECT_EQ(c.jacobians, f.run.jacobians);
        }
        EXPECT_EQ(c.evaluations, f.run.evaluations);
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
        EXPECT_EQ(0, f.fehler);
        for (int j = 1; j <= c.n; ++j) {
            EXPECT_EQ(num::singleText(float(c.optimum[j])), num::singleText(float(f.p[j])));
            EXPECT_GE(f.se[j], 0.0);
        }

        Fit g;
        g.p = c.start;
        FitSettings none = c.settings;
        none.searchEvaluationsPerParameter = 0;
        fit(g, c.n, c.problem, none);
        EXPECT_EQ(static_cast<int>(vel::FitOutcome::StoppedShort), static_cast<int>(g.run.outcome));
        EXPECT_EQ(-1, g.fehler);
        EXPECT_EQ(-9999.0, g.se[1]);
        // the last point the iteration accepted, with its S
        EXPECT_LE(g.run.endS, g.run.startS);
        EXPECT_EQ(g.run.endS, c.problem.sumOfSquares(g.p));
    }
}

// Steps a thousandth of the way lower S by less than half over eight
// Jacobians: the iteration crawls, and instead of spending its 125 Jacobians
// so, it leaves the way to the scaled steps of the search, which reach the
// minimum. No limit ended it: without evaluations for the search the fit
// stops short, but says no "Maximale Iterationszahl".
TEST(MarquardtNash, ACrawlingIterationLeavesTheWayToTheSearchWithinItsBudget) {
    SlowProblem slow;
    slow.m = 5;
    slow.r = [](int i, const FitVector& p) { return p[1] + p[2] * i - (4.0 + 2.0 * i); };
    Fit f;
    f.p = {0, 1, 1, 0};
    fit(f, 2, slow);
    EXPECT_FALSE(f.run.converged);
    EXPECT_LT(f.run.jacobians, FitSettings{}.jacobianLimit);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    EXPECT_EQ(0, f.fehler);
    EXPECT_FALSE(f.run.iterationLimit);
    EXPECT_EQ(num::singleText(4.0f), num::singleText(float(f.p[1])));
    EXPECT_EQ(num::singleText(2.0f), num::singleText(float(f.p[2])));

    Fit g;
    g.p = {0, 1, 1, 0};
    FitSettings none;
    none.searchEvaluationsPerParameter = 0;
    fit(g, 2, slow, none);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::StoppedShort), static_cast<int>(g.run.outcome));
    EXPECT_FALSE(g.run.iterationLimit);
    EXPECT_LT(g.run.endS, g.run.startS);
}

// A parameter the data fix only through its sum with a sharply determined
// one (r1 = (p1 - a) + 1e-5 (p2 - 2)), and only weakly on its own
// (r2 = 1e-7 (p2 - 2)): once p1 shows its seven digits, the lowest S of the
// values a box can show has p2 some 3,333 units of its last digit away from
// 2, or, with a bound 2,000 units away, on that bound. One unit at a time,
// the search on the shown values crawled there for the whole of its 1000
// evaluations and stopped short; its moves now lengthen while S falls, and
// it ends on the lowest shown values, or at the bound, within a few hundred.
TEST(MarquardtNash, TheSearchOnTheShownValuesDoesNotCrawlAlongAParameterTheDataHardlyFix) {
    struct Row {
        const char* what;
        double a, lowerP2;
        vel::FitOutcome outcome;
    } rows[] = {
        {"the lowest shown values 3,333 units away", 1.0 / 3, 1e-7, vel::FitOutcome::Fitted},
        {"S falls all the way to the bound", 2.0 / 3, 1.998, vel::FitOutcome::AtBound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FunctionProblem sloppy;
        sloppy.m = 3;
        sloppy.r = [a = row.a](int i, const FitVector& p) {
            if (i == 1) return (p[1] - a) + 1e-5 * (p[2] - 2.0);
            if (i == 2) return 1e-7 * (p[2] - 2.0);
            return 0.0;
        };
        FitSettings s;
        s.lower[2] = row.lowerP2;
        Fit f;
        f.p = {0, 0.3, 2.02, 0};
        fit(f, 2, sloppy, s);
        EXPECT_EQ(static_cast<int>(row.outcome), static_cast<int>(f.run.outcome)) << f.p[1] << ' ' << f.p[2];
        EXPECT_LE(f.run.searchEvaluations, 300);
        if (f.run.outcome != row.outcome) continue;
        // the lowest S over shown values: p1 at its closest, p2 making up for
        // its rounding, to within a unit, or at its bound
        const double p1 = num::val(num::singleText(float(row.a)));
        const double p2 = std::max(row.lowerP2, 2.0 - (p1 - row.a) * 1e-5 / (1e-10 + 1e-14));
        EXPECT_EQ(num::singleText(float(p1)), num::singleText(float(f.p[1])));
        EXPECT_NEAR(p2, f.p[2], 1.5e-6);
        // and no change of one unit of the last digit, of either or both, lowers S
        const double S = sloppy.sumOfSquares(f.p);
        for (int d1 = -1; d1 <= 1; ++d1)
            for (int d2 = -1; d2 <= 1; ++d2) {
                FitVector q = f.p;
                q[1] = num::val(num::singleText(float(f.p[1] + d1 * 1e-7)));
                q[2] = std::max(row.lowerP2, num::val(num::singleText(float(f.p[2] + d2 * 1e-6))));
                EXPECT_GE(sloppy.sumOfSquares(q), S) << d1 << ' ' << d2;
            }
    }
}

TEST(MarquardtNash, ProbingBeyondTheEvaluationLimitLeavesAConvergedFitSuccessful) {
    // The decay data on a time scale of 1e12: the constant, near 5e-14, stops
    // moving by the convergence test's absolute 1e-15 while its last shown
    // digits are still open, so the probes run (within them they are left
    // to the search on the shown values).
    auto prob = decayData();
    prob.r = [](int i, const FitVector& p) { return std::exp(-p[1] * 1e12 * kT[i - 1]) - kC[i - 1]; };
    FitSettings s;
    s.lower[1] = 1e-20;
    Fit free;
    free.p = {0, 0.15e-12, 0, 0};
    fit(free, 1, prob, s);
    ASSERT_EQ(0, free.fehler);
    // the same fit with a limit that the last probe exceeds
    s.evaluationsPerParameter = free.run.evaluations - 1;
    Fit f;
    f.p = {0, 0.15e-12, 0, 0};
    fit(f, 1, prob, s);
    EXPECT_EQ(0, f.fehler);
    EXPECT_TRUE(f.run.converged);
    EXPECT_EQ(free.run.evaluations, f.run.evaluations);
    EXPECT_FUZZY(free.p[1], f.p[1], 1e-12);
    EXPECT_EQ(free.se[1], f.se[1]);
}

// A straight line through eight points whose two columns, 1 and 1 + s (t - 3.5),
// stand apart by a sine of 2E-03, far beyond what forward differences blur:
// yet where the values carry a rounding that their difference over the
// derivative's step does not clear tenfold, the standard errors would be that
// rounding, and none are shown; where it does, those of the regression.
TEST(MarquardtNash, ExactColumnsApartByLessThanTheirRoundingGiveNoStandardErrors) {
    constexpr int m = 8;
    constexpr long double s = 1e-3L;
    const std::array<double, m> scatter{1, -2, 0, 1, -1, 2, -1, 0};
    const auto q = [](int i) { return (i - 1) - 3.5L; };
    const auto y = [&](int i) {
        return static_cast<double>(2 + s * q(i) + 1e-4L * scatter[static_cast<std::size_t>(i - 1)]);
    };
    struct Rounded : FunctionProblem {
        double rho = 0;
        // rho at every point, for the changes of the residuals over a step
        Roundings roundings() const override {
            Roundings sum;
            for (int i = 1; i <= m; ++i) sum.change += rho * rho;
            sum.changeOrIntegration = sum.change;
            return sum;
        }
    };
    // the regression in long double: 1 ⊥ (t - 3.5), so p1 + p2 is the mean
    long double mean = 0, qq = 0, qy = 0;
    for (int i = 1; i <= m; ++i) {
        mean += y(i) / static_cast<long double>(m);
        qq += q(i) * q(i);
        qy += q(i) * y(i);
    }
    const long double p2 = qy / (s * qq), p1 = mean - p2;
    long double rss = 0;
    for (int i = 1; i <= m; ++i) rss += std::pow(p1 + p2 * (1 + s * q(i)) - y(i), 2);
    const long double det = m * s * s * qq; // of JᵀJ = [[m, m], [m, m + s² qq]]
    const long double inverse1 = (m + s * s * qq) / det, inverse2 = m / det;
    const long double sigma2 = rss / (m - 2);
    for (double rho : {1e-13, 3e-10}) {
        SCOPED_TRACE(rho);
        Rounded prob;
        prob.m = m;
        prob.rho = rho;
        prob.r = [&](int i, const FitVector& p) { return static_cast<double>(p[1] + p[2] * (1 + s * q(i)) - y(i)); };
        Fit f;
        f.p = {0, 0.5, 0.5, 0};
        fit(f, 2, prob);
        ASSERT_EQ(0, f.fehler);
        EXPECT_NEAR(static_cast<double>(p1), f.p[1], 1e-5);
        EXPECT_NEAR(static_cast<double>(p2), f.p[2], 1e-5);
        // each column's part outside the other's span (1/√inverse) over the
        // step against ten times the rounding summed in squares over the points
        const long double rounding = 10 * std::sqrt(static_cast<long double>(m)) * rho;
        const long double h1 = vel::derivativeStep(f.p[1]), h2 = vel::derivativeStep(f.p[2]);
        const bool apart = h1 / std::sqrt(inverse1) > rounding && h2 / std::sqrt(inverse2) > rounding;
        EXPECT_EQ(rho < 1e-12, apart) << double(h2 / std::sqrt(inverse2)) << " against " << double(rounding);
        if (!apart) {
            EXPECT_EQ(-9999.0, f.se[1]);
            EXPECT_EQ(-9999.0, f.se[2]);
            continue;
        }
        EXPECT_FUZZY(static_cast<double>(std::sqrt(sigma2 * inverse1)), f.se[1], 1e-4);
        EXPECT_FUZZY(static_cast<double>(std::sqrt(sigma2 * inverse2)), f.se[2], 1e-4);
    }
}

TEST(MarquardtNash, RunTimeErrorsEndTheFitWithTheMessageAndNoStandardErrors) {
    // an overflow raised by the problem and an infinite residual the
    // minimiser finds itself take the same path
    for (bool raises : {true, false}) {
        FunctionProblem prob;
        prob.m = 4;
        prob.r = [raises](int i, const FitVector& p) {
            if (raises && p[1] > 3.0) vel::raise(vel::RunErrorCode::Overflow);
            return std::exp(300.0 * p[1]) * i - 1e300;
        };
        Fit f;
        f.p = {0, 5.0, 1.0, 0};
        f.se = {0, 1, 1, 1};
        fit(f, 2, prob);
        EXPECT_TRUE(f.run.runError);
        EXPECT_EQ(0, f.fehler);
        EXPECT_EQ(-9999.0, f.se[1]);
        EXPECT_EQ(-9999.0, f.se[2]);
        ASSERT_EQ(1u, f.msgs.shown.size());
        EXPECT_EQ("Fehler aufgetreten: \r\nÜberlauf", f.msgs.last().text);
        EXPECT_EQ("Meldung von Sub MarquardtNashFitting", f.msgs.last().title);
        EXPECT_EQ(plat::Critical, f.msgs.last().style);
        EXPECT_EQ(5.0, f.p[1]);
    }
}

// Whether a fit's numbers may be shown as its result: one row per way a fit
// ends, each on the smallest problem that shows it.
TEST(MarquardtNash, OutcomeSaysWhetherTheNumbersAreAFittedResult) {
    using vel::FitOutcome;
    FunctionProblem unused = twoParameterDecay(); // p(2) does not enter: a·exp(-0.3 t)
    unused.r = [](int i, const FitVector& p) { return p[1] * std::exp(-0.3 * (i - 1)) - 2.0 * std::exp(-0.3 * (i - 1)); };
    FunctionProblem overshoot; // r = p² - 1: the first step from 0.1 lands at 5.05
    overshoot.m = 3;
    overshoot.r = [](int, const FitVector& p) { return p[1] * p[1] - 1.0; };
    FitSettings oneEvaluation;
    oneEvaluation.evaluationsPerParameter = 1;
    oneEvaluation.searchEvaluationsPerParameter = 0;
    FitSettings noEvaluation = oneEvaluation;
    noEvaluation.evaluationsPerParameter = 0;
    FunctionProblem below; // the least-squares optimum is p = -1
    below.m = 3;
    below.r = [](int, const FitVector& p) { return p[1] + 1.0; };
    FunctionProblem constant; // data that stay at 1: the optimum of exp(-k t) is k = 0
    constant.m = 6;
    constant.r = [](int i, const FitVector& p) { return std::exp(-p[1] * kT[i - 1]) - 1.0; };
    auto decay = decayData();
    struct Case {
        const char* what;
        vel::FitProblem& problem;
        int n;
        FitVector start;
        FitSettings settings;
        FitOutcome outcome;
    } cases[] = {
        {"from a good start", decay, 1, {0, 0.15, 0, 0}, {}, FitOutcome::Fitted},
        {"from its own result", decay, 1, {0, 0.049953428695197, 0, 0}, {}, FitOutcome::Fitted},
        {"all fixed", decay, 2, {0, 0.07, 0.5, 0}, FitSettings::forMode(1, {0, -1, -1, 0}), FitOutcome::Fitted},
        // exp(-k t) of k within a factor 10 of 50 is below 1e-21 for every
        // t > 0: no derivative survives, and the fit searches the range of k
        // from there, to the minimum the good start gives
        {"every model value vanishes", decay, 1, {0, 50, 0, 0}, {}, FitOutcome::Fitted},
        // from 5 too, but within a factor 10 of it the model depends on k
        {"the model depends on k near the start", decay, 1, {0, 5, 0, 0}, {}, FitOutcome::Fitted},
        {"a parameter without influence", unused, 2, {0, 1, 1, 0}, {}, FitOutcome::NoStdErrors},
        {"a limit before the first step, no search", overshoot, 1, {0, 0.1, 0, 0}, oneEvaluation, FitOutcome::StoppedShort},
        {"no evaluation beyond the start", overshoot, 1, {0, 0.1, 0, 0}, noEvaluation, FitOutcome::NotImproved},
        {"the optimum lies below the range", below, 1, {0, 0.5, 0, 0}, {}, FitOutcome::AtBound},
        // exp(-1e5 t) is 0 for every t > 0: S does not change at the upper
        // bound, and the fit searches the range from there
        {"held at the upper bound", decay, 1, {0, 2e5, 0, 0}, {}, FitOutcome::Fitted},
        {"ends on the value of the lower bound", constant, 1, {0, 0.15, 0, 0}, {}, FitOutcome::AtBound},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit f;
        f.p = c.start;
        fit(f, c.n, c.problem, c.settings);
        EXPECT_EQ(static_cast<int>(c.outcome), static_cast<int>(f.run.outcome));
        // a result never carries the flag of a limit
        if (c.outcome == FitOutcome::Fitted) {
            EXPECT_EQ(0, f.fehler);
        }
        // the run says when a limit ended the iteration, as the flag does
        EXPECT_EQ(f.fehler != 0, f.run.iterationLimit);
        EXPECT_EQ(f.run.startS, c.problem.sumOfSquares(c.start));
        EXPECT_EQ(f.run.endS, c.problem.sumOfSquares(f.p));
        EXPECT_TRUE(f.msgs.shown.empty());
    }

    // a run-time error says so itself
    FunctionProblem raising;
    raising.m = 2;
    raising.r = [](int, const FitVector&) -> double { vel::raise(vel::RunErrorCode::Overflow); };
    Fit g;
    g.p = {0, 1, 0, 0};
    fit(g, 1, raising);
    EXPECT_EQ(static_cast<int>(FitOutcome::RunError), static_cast<int>(g.run.outcome));
}

TEST(MarquardtNash, SuggestedStartIsAPowerOfTenFromWhichTheFitSucceeds) {
    auto decay = decayData();
    const auto start = vel::SuggestFitStart(1, {0, 5, 0, 0}, decay, FitSettings{});
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(0.1, (*start)[1]);
    Fit f;
    f.p = *start;
    fit(f, 1, decay);
    EXPECT_EQ(static_cast<int>(vel::FitOutcome::Fitted), static_cast<int>(f.run.outcome));
    EXPECT_FUZZY(0.049953428695197, f.p[1], 1e-7);

    // nothing to suggest where no start is better, or none leads to a result
    FunctionProblem flat;
    flat.m = 3;
    flat.r = [](int i, const FitVector&) { return 0.1 * i; };
    EXPECT_FALSE(vel::SuggestFitStart(1, {0, 5, 0, 0}, flat, FitSettings{}).has_value());
}

} // namespace
