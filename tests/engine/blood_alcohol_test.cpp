#include "engine/blood_alcohol.h"

#include <gtest/gtest.h>

#include "engine/time_course.h"

namespace {

// One drink of 20 g, 70 kg, r = 0.7, RD 20 %, beta60 0.15 g/(L h), absorption 5 per hour.
vel::Workspace oneDrink() {
    vel::Workspace ws;
    ws.BAKAlkMasse[1] = 20;
    ws.BAKStart[1] = 0;
    ws.BAKkRes[1] = 5;
    ws.BAKKoerpermasse = 70;
    ws.BAKr = 0.7f;
    ws.BAKRD = 20;
    ws.BAKbeta60 = 0.15f;
    return ws;
}

TEST(BloodAlcohol, OneDrinkRisesFallsAndStaysAtZero) {
    auto ws = oneDrink();
    vel::CalcBAKCurve(ws, 300);
    EXPECT_EQ(ws.BAKKurve[0], 0);
    EXPECT_NEAR(ws.BAKKurve[1], 0.023608, 1e-6);
    EXPECT_NEAR(ws.BAKKurve[60], 0.174330, 1e-6);
    EXPECT_GT(ws.BAKKurve[130], 0);
    for (int i = 131; i <= 300; ++i) EXPECT_EQ(ws.BAKKurve[i], 0) << i;
}

TEST(BloodAlcohol, ADrinkAfterSoberingUpStartsFromZero) {
    auto ws = oneDrink();
    ws.BAKAlkMasse[2] = 20;
    ws.BAKStart[2] = 200;
    ws.BAKkRes[2] = 5;
    vel::CalcBAKCurve(ws, 400);
    EXPECT_EQ(ws.BAKKurve[150], 0);
    EXPECT_NEAR(ws.BAKKurve[200], 0, 1e-6);
    EXPECT_NEAR(ws.BAKKurve[201], 0.023608, 2e-6);
    EXPECT_NEAR(ws.BAKKurve[260], 0.174330, 2e-6);
}

TEST(BloodAlcohol, NoEliminationOnlyRises) {
    auto ws = oneDrink();
    ws.BAKOhneAbbau = -1;
    vel::CalcBAKCurve(ws, 300);
    for (int i = 1; i <= 300; ++i) EXPECT_GE(ws.BAKKurve[i], ws.BAKKurve[i - 1]);
    EXPECT_NEAR(ws.BAKKurve[300], 20.0 / 49 * 0.8, 1e-6);
}

TEST(BloodAlcohol, DrinksThatAreNoDrinksContributeNothing) {
    auto ws = oneDrink();
    ws.BAKAlkMasse[1] = 0;
    ws.BAKAlkMasse[2] = 30;
    ws.BAKStart[2] = -1;
    vel::CalcBAKCurve(ws, 100);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(ws.BAKKurve[i], 0);
}

TEST(BloodAlcohol, FaultsAndTheTimeCourseHandOver) {
    auto ws = oneDrink();
    EXPECT_THROW(vel::CalcBAKCurve(ws, 1000), vel::RunError);
    ws.BAKKoerpermasse = 0;
    EXPECT_THROW(vel::CalcBAKCurve(ws, 10), vel::RunError);

    ws = oneDrink();
    ws.ModelNr = 500;
    ws.Graf.xmax = 120.5f;  // rounds half to even: 120 minutes
    int16_t err = 99;
    vel::CalcZeitverlauf(ws, 500, 0, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ws.AnzIntervalle, 120);
    EXPECT_EQ(ws.tSim[60], 60);
    EXPECT_NEAR(ws.cSimA[60], 0.174330, 1e-6);
    EXPECT_EQ(ws.cSimB.size(), 1000u);
}

} // namespace
