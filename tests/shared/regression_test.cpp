#include "shared/regression.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "support/fuzzy.h"

using vel::Array2D;
using vel::RunError;
using vel::RunErrorCode;

namespace {

// Inputs as the chart hands them over: Single arrays with entry 0 unused, a
// matrix of its own and the basis work vector (1 To 5).
struct Fit {
    std::vector<float> x{0.0f}, y{0.0f}, w{0.0f};
    Array2D<double> A{6, 7};
    std::vector<double> regKoeff = std::vector<double>(6, 0.0);
    // Sentinels: a statistic the routine did not write keeps them.
    float stdError = -1.0f, relRMS = -1.0f, rSquared = -1.0f;
    bool singular = false;

    Fit& add(double xi, double yi, double wi = 1.0) {
        x.push_back(static_cast<float>(xi));
        y.push_back(static_cast<float>(yi));
        w.push_back(static_cast<float>(wi));
        return *this;
    }
    void run(int m, int kind, int noConstant = 0) {
        vel::PolyRegression(x, y, w, m, kind, noConstant, A, regKoeff, stdError, relRMS, rSquared, singular);
    }
    double coef(int j, int m) const { return A(j, m + 1); }
};

Fit fiveLinePoints() {
    Fit f;
    f.add(1, 2.1).add(2, 4.0).add(3, 6.2).add(4, 7.9).add(5, 10.1);
    return f;
}

// Tolerance for results computed from Single inputs against exact decimals.
constexpr double kTol = 2e-6;

} // namespace

// Closed forms for the five points, x̄ = 3, ȳ = 6.06:
//   Sxx = 10, Sxy = 19.9 -> a2 = 1.99, a1 = 6.06 - 3·1.99 = 0.09;
//   residuals 0.02, -0.07, 0.14, -0.15, 0.06 -> SSE = 0.051,
//   stdError = √(0.051 / (5 - 2)) = 0.1303840;
//   SST = 39.652, SSR = a2²·Sxx = 39.601 -> R² = 0.9987138;
//   Σ(100·r/y)² = 13.02648 -> relRMS = √(13.02648 / 5) = 1.614093 %.
TEST(PolyRegression, StraightLineWithStatistics) {
    Fit f = fiveLinePoints();
    f.run(2, 2);
    EXPECT_FALSE(f.singular);
    EXPECT_FUZZY_ABS(0.09, f.coef(1, 2), 0, 1e-5);
    EXPECT_FUZZY(1.99, f.coef(2, 2), kTol);
    EXPECT_FUZZY(0.13038405, f.stdError, 1e-4); // SSE is a small difference of Singles
    EXPECT_FUZZY(1.6140931, f.relRMS, 1e-4);
    EXPECT_FUZZY(0.99871381, f.rSquared, kTol);
    // The work vector holds the basis of the last point.
    EXPECT_EQ(1.0, f.regKoeff[1]);
    EXPECT_EQ(5.0, f.regKoeff[2]);
}

TEST(PolyRegression, PointOfWeightZeroChangesNothing) {
    Fit ref = fiveLinePoints();
    ref.run(2, 2);

    Fit f;
    f.add(1, 2.1).add(2, 4.0).add(2.5, 1000.0, 0.0).add(3, 6.2).add(4, 7.9).add(5, 10.1);
    f.run(2, 2);
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(ref.coef(j, 2), f.coef(j, 2));
    EXPECT_EQ(ref.stdError, f.stdError);
    EXPECT_EQ(ref.relRMS, f.relRMS);
    EXPECT_EQ(ref.rSquared, f.rSquared);
}

// Certified by closed form: y = x³ at x = -2..2 with the quadratic basis. By
// symmetry a1 = a3 = 0 and a2 = Σx⁴ / Σx² = 34 / 10 = 3.4; residuals
// -1.2, 2.4, 0, -2.4, 1.2 -> SSE = 14.4, stdError = √(14.4 / 2) = 2.6832816;
// SST = Σy² = 130, SSR = 3.4²·10 = 115.6 -> R² = 0.88923077; the point y = 0
// adds nothing to Σ(100·r/y)² = 2·15² + 2·240² = 115650 but counts in Sw = 5:
// relRMS = √(115650 / 5) = 152.08550.
// A line through the origin (no constant, one term) for the five line points:
// a1 = Σxy / Σx² = 110.8 / 55 = 2.0145455, SSE = 0.05836364 over 5 - 1
// degrees of freedom -> stdError 0.1207928; R² = SSR / SST = 1.0235366 (above
// 1: the ratio of sums, which equals 1 - SSE/SST only with a constant term);
// relRMS = 2.3465045.
TEST(PolyRegression, CertifiedClosedFormCases) {
    struct Case {
        const char* what;
        Fit fit;
        int m, kind, noConstant;
        std::vector<double> coef;
        double stdError, relRMS, rSquared;
    };
    Fit cubic;
    for (int i = -2; i <= 2; ++i) cubic.add(i, i * i * i);
    Fit exactQuartic; // y = 1 - x + 0.5x² + 2x³ - 0.25x⁴ through seven points
    for (int i = -3; i <= 3; ++i) exactQuartic.add(i, 1 - i + 0.5 * i * i + 2 * i * i * i - 0.25 * i * i * i * i);
    Fit twoPoints; // a line through two points: no degrees of freedom left
    twoPoints.add(1, 3).add(3, 7).add(2, 100, 0);

    std::vector<Case> cases = {
        {"x³ with a quadratic", cubic, 3, 3, 0, {0.0, 3.4, 0.0}, 2.6832816, 152.08550, 0.88923077},
        {"line through the origin", fiveLinePoints(), 1, 2, 1, {2.0145455}, 0.1207928, 2.3465045, 1.0235366},
        {"exact quartic", exactQuartic, 5, 5, 0, {1, -1, 0.5, 2, -0.25}, 0, 0, 1},
        {"two points", twoPoints, 2, 1, 0, {1, 2}, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.fit.run(c.m, c.kind, c.noConstant);
        ASSERT_FALSE(c.fit.singular);
        for (int j = 1; j <= c.m; ++j) EXPECT_FUZZY_ABS(c.coef[j - 1], c.fit.coef(j, c.m), 1e-5, 1e-9);
        EXPECT_FUZZY_ABS(c.stdError, c.fit.stdError, 1e-4, 1e-5);
        EXPECT_FUZZY_ABS(c.relRMS, c.fit.relRMS, 1e-4, 1e-4);
        EXPECT_FUZZY(c.rSquared, c.fit.rSquared, 1e-5);
    }
}

TEST(PolyRegression, SingularSystemIsReportedAndStatisticsKept) {
    Fit none = fiveLinePoints();
    for (auto& wi : none.w) wi = 0.0f;
    none.run(2, 2);
    EXPECT_TRUE(none.singular);
    EXPECT_EQ(-1.0f, none.stdError);
    EXPECT_EQ(-1.0f, none.relRMS);
    EXPECT_EQ(-1.0f, none.rSquared);

    Fit oneX; // every point at the same abscissa: no slope can be found
    oneX.add(2, 1).add(2, 3).add(2, 5);
    oneX.run(2, 2);
    EXPECT_TRUE(oneX.singular);
    EXPECT_EQ(-1.0f, oneX.rSquared);
}

// R² = SSR / SST has no value when all active ordinates are equal; the fault
// goes to the caller's handler as a run-time error, never as a NaN.
TEST(PolyRegression, FaultsRaiseRunErrors) {
    Fit flat;
    flat.add(1, 0.7).add(2, 0.7).add(3, 0.7).add(4, 5.0, 0);
    try {
        flat.run(2, 2);
        FAIL() << "all-equal y must raise";
    } catch (const RunError& e) {
        EXPECT_TRUE(e.code() == RunErrorCode::Overflow || e.code() == RunErrorCode::DivisionByZero);
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_FALSE(flat.singular);

    Fit huge; // x⁸ of the quartic basis leaves the Double range
    huge.add(3.0e38, 1).add(3.2e38, 2).add(3.4e38, 3);
    EXPECT_THROW(huge.run(5, 5), RunError);

    Fit f = fiveLinePoints();
    EXPECT_THROW(f.run(6, 5), RunError); // six terms: beyond the work vector
    f.A.redim(2, 2);                     // no column for the right-hand side
    EXPECT_THROW(f.run(2, 2), RunError);
    Fit empty;
    empty.x.clear();
    EXPECT_THROW(empty.run(2, 2), RunError);
}
