#include "engine/residence_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/fuzzy.h"

namespace {

using vel::FuFakultaet;
using vel::FuVerweilzeitE;
using vel::FuVerweilzeitEdimlos;
using vel::FuVerweilzeitF;
using vel::FuVerweilzeitFdimlos;

TEST(ResidenceTime, ThreeTanks) {
    int16_t err = 99;
    EXPECT_NEAR(FuVerweilzeitE(4, 3, 6, err), 0.13533528, 5e-9);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(FuVerweilzeitF(4, 3, 6, err), 0.32332358, 5e-9);
    EXPECT_NEAR(FuVerweilzeitEdimlos(4, 3, 6, err), 6 * 0.13533528, 5e-8);
    EXPECT_NEAR(FuVerweilzeitFdimlos(4, 3, 6, err), 0.32332358, 5e-9);
    EXPECT_EQ(err, 0);
}

TEST(ResidenceTime, OneTankAndLimits) {
    int16_t err = 99;
    for (double t : {0.0, 0.5, 2.0, 7.0}) {
        EXPECT_NEAR(FuVerweilzeitE(t, 1, 2, err), std::exp(-t / 2) / 2, 1e-15);
        EXPECT_NEAR(FuVerweilzeitF(t, 1, 2, err), 1 - std::exp(-t / 2), 1e-15);
        EXPECT_NEAR(FuVerweilzeitEdimlos(t, 1, 2, err), std::exp(-t / 2), 1e-15);
        EXPECT_NEAR(FuVerweilzeitFdimlos(t, 1, 2, err), 1 - std::exp(-t / 2), 1e-15);
    }
    EXPECT_EQ(FuVerweilzeitE(0, 4, 2, err), 0);
    EXPECT_EQ(FuVerweilzeitF(0, 4, 2, err), 0);
    EXPECT_NEAR(FuVerweilzeitF(200, 5, 2, err), 1, 1e-12);

    // E integrates to 1 (trapezoids) and agrees with its dimensionless form
    double area = 0;
    for (int i = 0; i < 20000; ++i)
        area += 0.005 * (FuVerweilzeitE(i * 0.005, 5, 10.3, err) + FuVerweilzeitE((i + 1) * 0.005, 5, 10.3, err)) / 2;
    EXPECT_NEAR(area, 1, 1e-6);
    EXPECT_NEAR(FuVerweilzeitE(7, 5, 10.3, err) * 10.3, FuVerweilzeitEdimlos(7, 5, 10.3, err), 1e-6);
}

TEST(ResidenceTime, FailuresAndFactorial) {
    int16_t err = 0;
    for (double tm : {0.0, -1.0}) {
        EXPECT_EQ(FuVerweilzeitE(1, 3, tm, err), 0);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(FuVerweilzeitEdimlos(1, 3, tm, err), 0);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(FuVerweilzeitF(1, 3, tm, err), 0);
        EXPECT_EQ(err, -1);
        EXPECT_EQ(FuVerweilzeitFdimlos(1, 3, tm, err), 0);
        EXPECT_EQ(err, -1);
    }
    EXPECT_EQ(FuVerweilzeitE(1, 0, 5, err), 0);  // N = 0 divides by zero
    EXPECT_EQ(err, -1);
    // far in the tail the density is 0, not an overflow of its factors
    EXPECT_EQ(FuVerweilzeitE(1e6, 120, 1, err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(FuVerweilzeitF(1e6, 120, 1, err), 1);
    EXPECT_EQ(err, 0);

    EXPECT_EQ(FuFakultaet(0), 1);
    EXPECT_EQ(FuFakultaet(1), 1);
    EXPECT_EQ(FuFakultaet(-5), 1);
    EXPECT_NEAR(FuFakultaet(170), 7.257415615307994e306, 1e293);
    EXPECT_EQ(FuFakultaet(171), -1);
    EXPECT_EQ(FuFakultaet(300), -1);
}

// The Erlang distribution of N tanks in long double, by hand: the density
// x^(N-1) e^-x / (N-1)! with x = N t / tm, and F as whichever Poisson sum has
// no cancellation (the tail from N while it is below 1/2, else 1 - the head).
long double erlangDensity(int N, long double x) {
    long double f = 1;
    for (int i = 2; i <= N - 1; ++i) f *= i;
    return std::pow(x, static_cast<long double>(N - 1)) * std::exp(-x) / f;
}
long double erlangCumulative(int N, long double x) {
    long double term = std::exp(-x), head = 0, tail = 0;
    const long double last = N + x + 50 * std::sqrt(x) + 100;
    for (int i = 0; i < last; ++i) {
        (i < N ? head : tail) += term;
        term = term * x / (i + 1);
    }
    return tail < 0.5L ? tail : 1 - head;
}

TEST(ResidenceTime, ErlangDistributionForEveryTankCountTheCalculatorAllows) {
    // over the calculator's range (up to 6 tm, 10 tm after zooming out) and
    // far into the tail, where x^(N-1) and (N-1)! alone leave the Double range
    if (std::numeric_limits<long double>::max_exponent <= 1024) GTEST_SKIP() << "needs an extended long double";
    const double tm = 12.5;
    for (int N : {1, 2, 7, 50, 120}) {
        for (double theta : {0.004, 0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 3.3, 6.0, 10.0, 40.0}) {
            SCOPED_TRACE(testing::Message() << "N " << N << " theta " << theta);
            const double t = theta * tm;
            const long double x = static_cast<long double>(N) * theta;
            int16_t err = 99;
            const double F = FuVerweilzeitF(t, N, tm, err);
            EXPECT_EQ(err, 0);
            EXPECT_FUZZY_ABS(static_cast<double>(erlangCumulative(N, x)), F, 1e-12, 1e-300);
            EXPECT_FUZZY_ABS(static_cast<double>(erlangCumulative(N, x)), FuVerweilzeitFdimlos(t, N, tm, err), 1e-12, 1e-300);
            EXPECT_EQ(err, 0);
            const double E = static_cast<double>(N * erlangDensity(N, x));
            EXPECT_FUZZY_ABS(E, FuVerweilzeitEdimlos(t, N, tm, err), 1e-12, 1e-300);
            EXPECT_EQ(err, 0);
            // the dimensional density works with tm / N rounded to Single
            const long double ti = static_cast<float>(tm / N);
            EXPECT_FUZZY_ABS(static_cast<double>(erlangDensity(N, t / ti) / ti), FuVerweilzeitE(t, N, tm, err), 1e-12, 1e-300);
            EXPECT_EQ(err, 0);
        }
    }
}

} // namespace
