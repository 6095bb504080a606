/*
 * Checks the rate laws as pure arithmetic: a model number, constants, concentrations and an order
 * go in, and the change per species in slots 1 to 5 comes out. One helper calls the law on an
 * array pre-filled with stale numbers, another compares the five slots, and most tests are built
 * from these two. A table of models 1 to 20 at one common state serves both the expected rates and
 * the conservation sums. The remaining tests call the law directly, where reuse of the result
 * array, the variant reading a stage row, or the error raised is the point.
 */
#include "engine/ratelaws.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

using vel::CalcReaktionsgeschw;
using vel::CalcReaktionsgeschwStufe;
using vel::RateConstArray;
using vel::SpeciesArray;

constexpr double kSentinel = 12345;  // r(0) must never be written

// A slot the law leaves unwritten comes back as 99 and fails the caller's comparison, so expected
// zeros are real checks too.
SpeciesArray rates(int model, const RateConstArray& k, const SpeciesArray& c, float n = 1.5f) {
    SpeciesArray r;
    r.fill(99);  // stale values that every call must overwrite
    r[0] = kSentinel;
    CalcReaktionsgeschw(model, r, k, c, n);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning an
    // array cannot do.
    EXPECT_EQ(r[0], kSentinel) << "model " << model;
    return r;
}

// The expected list starts at slot 1, hence the shift by one; slot 0 is checked where the rates
// are computed.
void expectRates(const SpeciesArray& r, std::array<double, 5> expected, int model) {
    for (int i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(r[i], expected[i - 1]) << "model " << model << " slot " << i;
}

// Model 12 by hand: forward 1 * 1 * 1 = 1, back 1 * 0.5 * 0.5 = 0.25, net 0.75; A and B lose that
// much and P gains it twice, 1.5.
TEST(RateLaws, WorkedExamples) {
    expectRates(rates(12, {0, 1, 1, 0}, {0, 1, 1, 0, 0.5, 0}), {-0.75, -0.75, 0, 1.5, 0}, 12);
    expectRates(rates(20, {0, 2, 0, 0}, {0, 0.25, 0, 0, 0, 0}, 1.5f), {-0.25, 0, 0, 0.25, 0}, 20);
    expectRates(rates(3, {0, 0.5, 0, 0}, {0, 2, 0, 0, 0, 0}), {-4, 0, 0, 2, 0}, 3);
    expectRates(rates(11, {0, 1, 3, 0}, {0, 0.5, 0, 0, 0, 0}), {-2, 0, 0, 0.5, 1.5}, 11);
}

// k1 = 2, k2 = 3, k3 = 5; c = (A 0.5, B 0.25, C 1.5, P 0.75, Q 2): every
// product is exact in binary, so the expected rates are exact too.
struct ModelCase {
    int model;
    std::array<double, 5> r;
    // Weights w(1..5) per conserved quantity: sum w(i) r(i) = 0.
    std::vector<std::array<double, 5>> balances;
};

// Model 7 traced: the first step runs at 2 * 0.5 * 0.25 = 0.25, the second at 3 * 0.5 * 1.5 =
// 2.25, so A loses 2.5, C changes by 0.25 - 2.25 = -2, and the weights 1, 1, 2 on A, C, P give
// -2.5 - 2 + 4.5 = 0.
const std::vector<ModelCase> kModels{
    {1, {-2, 0, 0, 2, 0}, {{1, 0, 0, 1, 0}}},
    {2, {-1, 0, 0, 1, 0}, {{1, 0, 0, 1, 0}}},
    {3, {-1, 0, 0, 0.5, 0}, {{1, 0, 0, 2, 0}}},
    {4, {-0.25, -0.25, 0, 0.25, 0}, {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}}},
    {5, {-0.75, 0, 0, 0.75, 0}, {{1, 0, 0, 1, 0}}},
    {6, {-1, 0, -3.5, 4.5, 0}, {{1, 0, 1, 1, 0}}},
    {7, {-2.5, -0.25, -2, 2.25, 0}, {{1, 0, 1, 2, 0}, {0, 1, 1, 1, 0}}},
    {8, {1.25, 0, 0, -1.25, 0}, {{1, 0, 0, 1, 0}}},
    {9, {-0.25, -0.25, -4.25, 4.5, 0}, {{1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}}},
    {10, {11.75, 4.25, -11.75, 7.5, 0}, {{1, 0, 1, 0, 0}, {0, 1, 1, 1, 0}}},  // E, S, ES, P
    {11, {-2.5, 0, 0, 1, 1.5}, {{1, 0, 0, 1, 1}}},
    {12, {1.4375, 1.4375, 0, -2.875, 0}, {{2, 0, 0, 1, 0}, {0, 2, 0, 1, 0}}},
    {13, {-0.25, -0.25, -0.5, 0.75, 0}, {{1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}}},
    {14, {-1, 0, 0.25, 0.75, 0}, {{1, 0, 1, 1, 0}}},
    {15, {3.5, 0, -11, 7.5, 0}, {{1, 0, 1, 1, 0}}},
    {16, {-0.75, 0, 0, 0.75, 0.75}, {{1, 0, 0, 1, 0}, {1, 0, 0, 0, 1}}},
    {17, {2, 2, 0, -2, 0}, {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 0}}},
    {18, {4.25, 4.25, -11.75, 7.5, 0}, {{1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}}},
    {19, {4.25, 4.25, 0, -4.25, -4.25}, {{1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}}},
    {20, {-0.5, 0, 0, 0.5, 0}, {{1, 0, 0, 1, 0}}},  // order 2 here
};

TEST(RateLaws, EveryModelAndItsStoichiometry) {
    const RateConstArray k{0, 2, 3, 5};
    const SpeciesArray c{0, 0.5, 0.25, 1.5, 0.75, 2};
    for (const auto& m : kModels) {
        // Order 2 keeps model 20 exact in binary (0.5 squared is 0.25); the helper's default of
        // 1.5 would bring in an irrational power.
        const SpeciesArray r = rates(m.model, k, c, 2.0f);
        expectRates(r, m.r, m.model);
        for (const auto& w : m.balances) {
            double sum = 0;
            for (int i = 1; i <= 5; ++i)
                sum += w[i - 1] * r[i];
            // Compared with zero exactly, without a tolerance, which holds only while the inputs
            // stay short binary fractions.
            EXPECT_EQ(sum, 0) << "model " << m.model << " does not balance";
        }
    }
}

TEST(RateLaws, ModelsOutsideTheCatalogueGiveZero) {
    for (int model : {0, 21, 500, -1})
        expectRates(rates(model, {0, 1, 1, 1}, {0, 1, 1, 1, 1, 1}), {0, 0, 0, 0, 0}, model);
}

TEST(RateLaws, OrdersBelowTheFirstStopWhereAIsGone) {
    // model 20 (no power of a concentration not above zero) and the zeroth
    // order of model 1, whose reaction has stopped when A is used up: the
    // value table after that time shows rate 0, not k
    for (double cA : {0.0, -0.1}) {
        // The order here is the default 1.5, and a negative number to that power is NaN, which
        // would equal no expected rate.
        expectRates(rates(20, {0, 2, 0, 0}, {0, cA, 0, 0, 0, 0}), {0, 0, 0, 0, 0}, 20);
        expectRates(rates(1, {0, 0.5, 0, 0}, {0, cA, 0, 0, 0, 0}), {0, 0, 0, 0, 0}, 1);
    }
    // However small, a positive A still gives the full zeroth-order rate: the cut is at zero, not
    // at a threshold.
    expectRates(rates(1, {0, 0.5, 0, 0}, {0, 1e-300, 0, 0, 0, 0}), {-0.5, 0, 0, 0.5, 0}, 1);
    // model 2 takes a negative concentration as it is
    expectRates(rates(2, {0, 0.5, 0, 0}, {0, -1, 0, 0, 0, 0}), {0.5, 0, 0, -0.5, 0}, 2);
}

TEST(RateLaws, PreviousResultsDoNotLeak) {
    SpeciesArray r{};
    const RateConstArray k{0, 1, 2, 3};
    const SpeciesArray c{0, 1, 1, 1, 1, 1};
    CalcReaktionsgeschw(6, r, k, c, 1.5f);
    // Guards the check below: model 6 must first leave something in slot 3 (here 1 - 2 = -1), or a
    // zero there would prove nothing.
    ASSERT_NE(r[3], 0);
    CalcReaktionsgeschw(2, r, k, c, 1.5f);
    EXPECT_EQ(r[3], 0);
}

TEST(RateLaws, StageRowGivesTheSameRatesAsTheVector) {
    vel::Array2D<double> stages(3, 5);
    // Rows differ by 0.1 and columns by 0.37, so no two cells coincide and reading a wrong row or
    // column changes the rates.
    for (int row = 0; row <= 3; ++row)
        for (int i = 1; i <= 5; ++i)
            stages(row, i) = 0.1 * (row + 1) + 0.37 * i;
    const RateConstArray k{0, 1.3, 0.7, 0.4};
    for (int model = 1; model <= 20; ++model) {
        SpeciesArray c{}, rVec{}, rStage{};
        for (int i = 1; i <= 5; ++i)
            c[i] = stages(2, i);
        CalcReaktionsgeschw(model, rVec, k, c, 1.5f);
        CalcReaktionsgeschwStufe(2, model, rStage, k, stages, 1.5f);
        // Whole arrays compared for exact equality, slot 0 included, which starts at zero in both.
        EXPECT_EQ(rStage, rVec) << "model " << model;
    }
}

TEST(RateLaws, OverflowIsARunTimeError) {
    SpeciesArray r{};
    const double big = std::numeric_limits<double>::max();
    try {
        // The largest double times itself leaves the range; the try block is there because the
        // error's code is checked, not just its type.
        CalcReaktionsgeschw(4, r, RateConstArray{0, big, 0, 0}, SpeciesArray{0, big, big, 0, 0, 0}, 1.5f);
        FAIL() << "no error raised";
    } catch (const vel::RunError& e) {
        EXPECT_EQ(e.code(), vel::RunErrorCode::Overflow);
    }
}

} // namespace
