// Curve points and inputs of the residence-time distribution calculator.
#include "reactors/residence_calc.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vel;

TEST(ResidenceCalc, CurvesOfTheStartValues) {
    double tm = 0;
    ASSERT_TRUE(meanResidenceTime(0.05f, 0.004f, tm));
    EXPECT_EQ(tm, 12.5);

    // E over t into a fresh chart of kind 112 (x up to 40).
    const ResidenceCurve e = residenceCurve(residenceKind(true, true), 1, tm, 40.0f);
    EXPECT_FALSE(e.failed);
    ASSERT_EQ(e.points[0].x, 150.0f);
    EXPECT_FLOAT_EQ(e.points[1].y, 0.08f);
    EXPECT_NEAR(e.points[150].x, 39.733, 1e-3);

    const ResidenceCurve f = residenceCurve(residenceKind(false, true), 1, tm, 40.0f);
    EXPECT_FLOAT_EQ(f.points[1].y, 0.0f);
    EXPECT_NEAR(f.points[150].y, 0.95836, 1e-5);

    // Over t/tm, N = 3, no chart range yet: up to 6 tm, x up to about 5.96.
    const ResidenceCurve th = residenceCurve(residenceKind(true, false), 3, tm, 0.0f);
    EXPECT_EQ(residenceKind(true, false), kKindEtmOverTheta);
    EXPECT_GE(th.points[0].x, 150.0f);
    EXPECT_NEAR(th.points[150].x, 5.96, 0.01);
}

TEST(ResidenceCalc, FailuresKeepThePointsBefore) {
    const ResidenceCurve none = residenceCurve(kKindEoverT, 0, 12.5, 40.0f);   // N = 0
    EXPECT_TRUE(none.failed);
    EXPECT_EQ(none.points[0].x, 0.0f);
    const ResidenceCurve zero = residenceCurve(kKindFoverT, 1, 0.0, 40.0f);    // tm = 0
    EXPECT_TRUE(zero.failed);
    double tm = 7;
    EXPECT_FALSE(meanResidenceTime(1, 0, tm));
    EXPECT_EQ(tm, 7);
}

TEST(ResidenceCalc, TanksTyped) {
    struct Case {
        const char* text;
        int n;
    } cases[] = {{" 1", 1}, {"120", 120}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"  ", 0},
                 {"121", -1}, {"0", -1}, {"x", -1}, {"-3", -1}};
    for (const Case& c : cases) EXPECT_EQ(tanksFromText(c.text), c.n) << c.text;
    EXPECT_EQ(tanksRangeText(), "N muss zwischen 1 und 120 liegen");
}

TEST(ResidenceCalc, AsManyTanksAsTheBoxAllowsGiveWholeCurves) {
    // N = 120 up to 6 tm: every point, F rising to 1 and E back to 0
    for (int16_t kind : {kKindEoverT, kKindEtmOverTheta, kKindFoverT, kKindFoverTheta}) {
        SCOPED_TRACE(kind);
        const ResidenceCurve c = residenceCurve(kind, 120, 12.5, 0.0f);
        EXPECT_FALSE(c.failed);
        ASSERT_GE(c.points[0].x, 150.0f);
        const PunktXY& last = c.points[static_cast<std::size_t>(c.points[0].x)];
        const bool cumulative = kind == kKindFoverT || kind == kKindFoverTheta;
        EXPECT_EQ(last.y, cumulative ? 1.0f : 0.0f);
        for (const PunktXY& p : c.points) EXPECT_TRUE(std::isfinite(p.y));
    }
}
