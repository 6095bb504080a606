#include "engine/residence_time.h"

#include <gtest/gtest.h>

#include <cmath>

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
    FuVerweilzeitE(1e6, 120, 1, err);  // the power overflows
    EXPECT_EQ(err, -1);
    FuVerweilzeitE(1, 200, 1, err);  // (N-1)! beyond the double range
    EXPECT_EQ(err, -1);

    EXPECT_EQ(FuFakultaet(0), 1);
    EXPECT_EQ(FuFakultaet(1), 1);
    EXPECT_EQ(FuFakultaet(-5), 1);
    EXPECT_NEAR(FuFakultaet(170), 7.257415615307994e306, 1e293);
    EXPECT_EQ(FuFakultaet(171), -1);
    EXPECT_EQ(FuFakultaet(300), -1);
}

} // namespace
