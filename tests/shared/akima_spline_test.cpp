#include "shared/akima_spline.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "support/fuzzy.h"

using vel::Array2D;
using vel::RunError;
using vel::RunErrorCode;

namespace {

// Spline tables dimensioned as the workspace does: x (0 To n + 5), the
// ordinates and coefficients (0 To 5, 0 To n + 5); column kCol is filled.
constexpr int kCol = 2;

struct SplineFixture {
    int n;
    std::vector<double> x;
    Array2D<double> y, k1, k2, k3, k4;

    SplineFixture(const std::vector<double>& xs, const std::vector<double>& ys)
        : n(static_cast<int>(xs.size())), x(xs.size() + 6, 0.0), y(5, n + 5), k1(5, n + 5),
          k2(5, n + 5), k3(5, n + 5), k4(5, n + 5) {
        for (int i = 1; i <= n; ++i) {
            x[i] = xs[i - 1];
            y(kCol, i) = ys[i - 1];
        }
    }
    static SplineFixture of(const std::vector<double>& xs, const std::function<double(double)>& f) {
        std::vector<double> ys;
        for (double v : xs) ys.push_back(f(v));
        return SplineFixture(xs, ys);
    }
    void build(float s = 0.0f) { vel::BuildAkimaSpline(kCol, n, s, x, y, k1, k2, k3, k4); }
    double value(double at) const { return vel::EvalAkimaSpline(0, kCol, at, n, x, k1, k2, k3, k4); }
    double slope(double at) const { return vel::EvalAkimaSpline(1, kCol, at, n, x, k1, k2, k3, k4); }
};

std::vector<double> range(int count, double from = 0.0, double step = 1.0) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i * step);
    return v;
}

} // namespace

// On a parabola with even spacing the weights of the neighbouring slopes are
// equal, so every point slope is the exact derivative and the cubic Hermite
// pieces reproduce x² exactly.
TEST(AkimaSpline, ReproducesParabolaInsideAndContinuesStraightOutside) {
    auto s = SplineFixture::of(range(6), [](double v) { return v * v; });
    s.build();

    EXPECT_FUZZY(6.25, s.value(2.5), 1e-14);
    EXPECT_FUZZY(5.0, s.slope(2.5), 1e-14);
    for (double at : {0.0, 0.3, 1.0, 3.7, 4.99}) {
        EXPECT_FUZZY_ABS(at * at, s.value(at), 1e-13, 1e-14) << "x = " << at;
        EXPECT_FUZZY_ABS(2 * at, s.slope(at), 1e-13, 1e-14) << "x = " << at;
    }
    // The last abscissa belongs to the straight continuation: y(n), t(n).
    EXPECT_DOUBLE_EQ(25.0, s.value(5.0));
    EXPECT_DOUBLE_EQ(10.0, s.slope(5.0));
    // Beyond the ends: tangent lines at x = 5 (slope 10) and x = 0 (slope 0).
    EXPECT_DOUBLE_EQ(35.0, s.value(6.0));
    EXPECT_DOUBLE_EQ(10.0, s.slope(7.5));
    EXPECT_DOUBLE_EQ(0.0, s.value(-1.0));
    EXPECT_DOUBLE_EQ(0.0, s.slope(-3.0));

    // Without smoothing the caller's points and count are as they were.
    for (int i = 1; i <= s.n; ++i) {
        EXPECT_EQ(i - 1.0, s.x[i]);
        EXPECT_EQ((i - 1.0) * (i - 1.0), s.y(kCol, i));
    }
    // Other columns are not touched.
    EXPECT_EQ(0.0, s.k3(kCol - 1, 1));
}

TEST(AkimaSpline, StraightLineStaysStraightWithUnevenSpacing) {
    auto line = [](double v) { return 2.5 - 0.75 * v; };
    auto s = SplineFixture::of({-1.0, 0.2, 0.5, 2.0, 2.1, 4.0, 7.5}, line);
    s.build();
    for (double at : {-10.0, -1.0, 0.0, 0.35, 1.0, 2.05, 3.0, 7.5, 20.0}) {
        EXPECT_FUZZY_ABS(line(at), s.value(at), 1e-13, 1e-13) << "x = " << at;
        EXPECT_FUZZY(-0.75, s.slope(at), 1e-13) << "x = " << at;
    }
}

// A corner between two straight runs (m1 = m2 ≠ m3 = m4) gets the mean slope.
TEST(AkimaSpline, CornerGetsMeanOfBothSlopes) {
    auto s = SplineFixture(range(7), {0, 1, 2, 3, 1, -1, -3});
    s.build();
    EXPECT_DOUBLE_EQ(3.0, s.value(3.0));
    EXPECT_DOUBLE_EQ(-0.5, s.slope(3.0)); // (1 + (-2)) / 2
    EXPECT_DOUBLE_EQ(1.0, s.slope(1.0));  // still inside the left run
}

// Weights over a window of ±3 points with mean spacing h = 1:
// w(1) = 1 - (1/3)^0.5 = 0.4226497, w(2) = 1 - (2/3)^0.5 = 0.1835034, w(3) = 0,
// so a unit spike becomes 1 / (1 + 2 w(1) + 2 w(2)) = 0.4520170 and spreads
// w(1) / (...) = 0.1910449 and w(2) / (...) = 0.0829467 to its neighbours.
// The first and last points use ±2 and never see the spike.
TEST(AkimaSpline, SmoothingReplacesOrdinatesAndSplinePassesThroughThem) {
    auto s = SplineFixture(range(7, 1.0), {0, 0, 0, 1, 0, 0, 0});
    s.build(0.5f);
    const double expected[] = {0.0, 0.0829467, 0.1910449, 0.4520170, 0.1910449, 0.0829467, 0.0};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FUZZY_ABS(expected[i - 1], s.y(kCol, i), 1e-6, 1e-15) << "point " << i;
        EXPECT_EQ(static_cast<double>(i), s.x[i]);
        EXPECT_DOUBLE_EQ(s.y(kCol, i), s.value(i)); // through the smoothed points
    }

    // Symmetric weights leave points on a straight line where they are.
    auto line = SplineFixture::of(range(9, 0.0, 0.5), [](double v) { return 1.0 + 3.0 * v; });
    line.build(0.25f);
    for (int i = 1; i <= line.n; ++i) EXPECT_FUZZY(1.0 + 1.5 * (i - 1), line.y(kCol, i), 1e-13);
}

TEST(AkimaSpline, PointLimitIsAnErrorNotACrash) {
    auto ok = SplineFixture::of(range(vel::kAkimaMaxPoints), [](double v) { return std::sin(v / 30); });
    EXPECT_NO_THROW(ok.build());
    EXPECT_FUZZY(std::sin(100.5 / 30), ok.value(100.5), 1e-5);

    auto tooMany = SplineFixture::of(range(vel::kAkimaMaxPoints + 1), [](double v) { return v; });
    try {
        tooMany.build();
        FAIL() << "398 points must be refused";
    } catch (const RunError& e) {
        EXPECT_EQ(RunErrorCode::Subscript, e.code());
        EXPECT_STREQ("Index außerhalb des gültigen Bereichs", e.what());
    }
    // Refused before anything moved.
    EXPECT_EQ(0.0, tooMany.x[1]);
    EXPECT_EQ(397.0, tooMany.y(kCol, 398));
}

TEST(AkimaSpline, BadInputRaisesRunErrors) {
    struct Case {
        const char* what;
        std::vector<double> xs, ys;
        RunErrorCode code;
    };
    const Case cases[] = {
        {"repeated abscissa", {0, 1, 1, 2}, {0, 1, 2, 3}, RunErrorCode::DivisionByZero},
        {"all abscissae equal", {1, 1, 1}, {0, 0, 0}, RunErrorCode::Overflow}, // 0/0
        {"two points", {0, 1}, {0, 1}, RunErrorCode::InvalidCall},
        {"overflow", {0, 1e-300, 2e-300}, {0, 1e300, 0}, RunErrorCode::Overflow},
    };
    for (const auto& c : cases) {
        SplineFixture s(c.xs, c.ys);
        try {
            s.build();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RunError& e) {
            EXPECT_EQ(c.code, e.code()) << c.what << ": " << e.what();
        }
    }
    // Column outside the tables and tables shorter than n + 4.
    SplineFixture s(range(5), range(5));
    EXPECT_THROW(vel::BuildAkimaSpline(6, s.n, 0.0f, s.x, s.y, s.k1, s.k2, s.k3, s.k4), RunError);
    std::vector<double> shortX(s.x.begin(), s.x.begin() + s.n + 2);
    EXPECT_THROW(vel::BuildAkimaSpline(kCol, s.n, 0.0f, shortX, s.y, s.k1, s.k2, s.k3, s.k4), RunError);
}

TEST(SortAndCheckX, SortsPointsAndRefusesRepeatedTimes) {
    // Unsorted, distinct times: sorted with their ordinates, accepted.
    SplineFixture s({3, 1, 2, 0.5}, {30, 10, 20, 5});
    EXPECT_EQ(0, vel::SortAndCheckX(kCol, s.x, s.y, s.n));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(i * 10.0, s.y(kCol, i + 1));
    EXPECT_EQ(0.5, s.x[1]);
    EXPECT_EQ(5.0, s.y(kCol, 1));

    // Repeated times (also after sorting, and closer than 1e-30): refused; equal
    // times keep their order.
    SplineFixture r({2, 1, 2, 0}, {21, 10, 22, 0});
    EXPECT_EQ(-1, vel::SortAndCheckX(kCol, r.x, r.y, r.n));
    EXPECT_EQ(21.0, r.y(kCol, 3));
    EXPECT_EQ(22.0, r.y(kCol, 4));
    SplineFixture tiny({1e-31, 5, 0}, {1, 2, 3});
    EXPECT_EQ(-1, vel::SortAndCheckX(kCol, tiny.x, tiny.y, tiny.n));

    // Sorted data then build a spline; n <= 0 does nothing.
    SplineFixture u({4, 0, 2, 1, 3}, {16, 0, 4, 1, 9});
    ASSERT_EQ(0, vel::SortAndCheckX(kCol, u.x, u.y, u.n));
    u.build();
    EXPECT_DOUBLE_EQ(6.25, u.value(2.5));
    EXPECT_EQ(0, vel::SortAndCheckX(kCol, u.x, u.y, 0));
}

// The segment search must find exactly the segment the walk from the first
// point finds: every value and slope equal to the last bit, on uneven points
// with repeated sampling at the knots, between them and at both ends.
TEST(AkimaSpline, SegmentSearchMatchesTheWalkToTheLastBit) {
    std::vector<double> xs;
    for (int i = 0; i < vel::kAkimaMaxPoints; ++i) xs.push_back(0.37 * i + 0.01 * std::sin(7.0 * i));
    auto s = SplineFixture::of(xs, [](double v) { return std::exp(-0.1 * v) * std::cos(v); });
    s.build();

    auto walk = [&](int order, double at) {
        int i = 1;
        for (;;) {
            if (s.x[i] <= at && at < s.x[i + 1]) break;
            i = at >= s.x[i + 1] ? i + 1 : i - 1;
        }
        const double dx = at - s.x[i];
        return order == 0 ? vel::EvalSegmentPoly(kCol, i, dx, s.k1, s.k2, s.k3, s.k4)
                          : vel::EvalSegmentDerivative(kCol, i, dx, s.k1, s.k2, s.k3);
    };
    std::vector<double> at;
    for (int i = 1; i < s.n; ++i) {
        at.push_back(s.x[i]);
        at.push_back(std::nextafter(s.x[i + 1], s.x[i]));
        at.push_back(0.5 * (s.x[i] + s.x[i + 1]));
    }
    for (double a : at) {
        EXPECT_EQ(walk(0, a), s.value(a)) << a;
        EXPECT_EQ(walk(1, a), s.slope(a)) << a;
    }
    EXPECT_EQ(s.k4(kCol, s.n), s.value(s.x[s.n])); // the last knot continues straight
}
