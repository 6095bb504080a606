// The numerically integrated models against their Taylor series in long
// double: every row of the value table (concentrations and rates), the
// concentrations between the rows, and the batch reactor, to seven
// significant digits, for t(max) = 1, 100 and 1000.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/batch_reactor.h"
#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "exact_course.h"
#include "model_setup.h"
#include "support/scripted_messages.h"
#include "shown_digits.h"
#include "taylor_reference.h"

namespace {

using engine_test::LongSpecies;
using engine_test::TaylorCourse;

constexpr int kNumericalModels[] = {7, 9, 10, 13, 14, 15, 18, 20};
constexpr double kEndTimes[] = {1, 100, 1000};

TaylorCourse referenceOf(const vel::Workspace& ws) {
    return TaylorCourse(ws.ModelNr, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]},
                        {0, ws.c0[1], ws.c0[2], ws.c0[3], ws.c0[4], ws.c0[5]}, ws.nOrdnung);
}

bool shown(const vel::Workspace& ws, int slot) { return ws.SpeziesMaske[static_cast<std::size_t>(slot - 1)] == '1'; }

using engine_test::seventhDigit;

/** The concentrations of the model's species in c against the exact ones. */
void expectShownRight(const vel::Workspace& ws, const LongSpecies& exact, const vel::SpeciesArray& c, double t) {
    for (int s = 1; s <= 5; ++s) {
        if (!shown(ws, s)) continue;
        EXPECT_TRUE(seventhDigit(exact[static_cast<std::size_t>(s)], c[static_cast<std::size_t>(s)]))
            << "t " << t << " slot " << s;
    }
}

// Every row of the value table of every numerical model at its standard
// constants, and in between: the single-point calculator's and the fit's
// concentrations at any time.
TEST(NumericalCourse, EveryRowAndEveryTimeBetweenToSevenDigits) {
    for (int model : kNumericalModels)
        for (double tMax : kEndTimes) {
            SCOPED_TRACE("model " + std::to_string(model) + ", t(max) " + std::to_string(tMax));
            vel::Workspace ws;
            engine_test::standardValues(ws, model);
            int16_t err = 99;
            vel::CalcZeitverlauf(ws, model, tMax, err);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(ws.AnzIntervalle, 200);
            const std::array<const std::vector<double>*, 6> conc{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
            const std::array<const std::vector<float>*, 6> rate{nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ};

            TaylorCourse ref = referenceOf(ws);
            int wrong = 0;
            for (int i = 0; i <= ws.AnzIntervalle && wrong < 5; ++i) {
                ASSERT_NEAR(ws.tSim[static_cast<std::size_t>(i)], i * tMax / 200, 1e-12 * tMax);  // dt added up
                const LongSpecies& y = ref.At(ws.tSim[static_cast<std::size_t>(i)]);
                LongSpecies r{}, terms{};
                ref.Rates(y, r, terms);
                for (int s = 1; s <= 5; ++s) {
                    if (!shown(ws, s)) continue;
                    const auto us = static_cast<std::size_t>(s), ui = static_cast<std::size_t>(i);
                    const auto c = seventhDigit(y[us], (*conc[us])[ui]);
                    const auto v = engine_test::rateToItsTerms(r[us], terms[us], (*rate[us])[ui]);
                    EXPECT_TRUE(c) << "row " << i << " slot " << s;
                    EXPECT_TRUE(v) << "rate, row " << i << " slot " << s;
                    wrong += !c + !v;
                }
            }

            // between the rows, and beyond the last one
            TaylorCourse between = referenceOf(ws);
            for (double f : {0.0, 1e-4, 0.1234, 0.5, 0.61803, 0.997, 1.0, 1.01}) {
                const double t = f * tMax;
                vel::SpeciesArray c{};
                vel::CalcConcAtTime(ws, model, t, c, err);
                ASSERT_EQ(err, 0);
                const LongSpecies& y = between.At(t);
                expectShownRight(ws, y, c, t);
            }
        }
}

// A fast second reaction (model 9, k 0.15 / 1e4) and a fast equilibrium
// before a slow reaction (model 18, k 1e4 / 1e4 / 0.1): the steps grow to
// the slow reaction's time scale, and every row keeps its seven digits, as
// does the batch reactor out to the longest time it integrates to.
TEST(NumericalCourse, StiffCoursesToSevenDigits) {
    struct Case {
        int model;
        std::array<double, 4> k;
    };
    for (const Case& c : {Case{9, {0, 0.15, 1e4, 0}}, Case{18, {0, 1e4, 1e4, 0.1}}}) {
        vel::Workspace ws;
        engine_test::standardValues(ws, c.model);
        ws.kConst = c.k;
        for (double tMax : kEndTimes) {
            SCOPED_TRACE("model " + std::to_string(c.model) + ", t(max) " + std::to_string(tMax));
            int16_t err = 99;
            vel::CalcZeitverlauf(ws, c.model, tMax, err);
            ASSERT_EQ(err, 0);
            const std::array<const std::vector<double>*, 5> conc{nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP};
            engine_test::ExactCourse exact(c.model, c.k, ws.c0, 1.5L, ws.tSim[200]);
            for (std::size_t i = 0; i <= 200; ++i) {
                const LongSpecies y = exact.At(ws.tSim[i]);
                for (std::size_t s = 1; s <= 4; ++s)
                    EXPECT_TRUE(seventhDigit(y[s], (*conc[s])[i])) << "row " << i << " slot " << s;
            }
        }
        testing_support::ScriptedMessages msgs;
        vel::BatchRun run(c.model);
        engine_test::ExactCourse exact(c.model, c.k, ws.c0, 1.5L, 1e5);
        for (double t : {0.37, 623.1, 1e5}) {
            vel::SpeciesArray got{};
            int16_t err = 99;
            run.At(ws, msgs, t, got, err);
            ASSERT_EQ(err, 0);
            expectShownRight(ws, exact.At(t), got, t);
        }
    }
}

// The rates of the value table beside a fast equilibrium (model 18,
// A + B <=> C => P): the terms of the pair are the equilibrium's (4E+10 at
// k2 6.9E+29), the rate of A is what drains it, k3 c(C) and the drift of
// c(C); each keeps its seven digits. The reference takes P's rate k3 c(C)
// from the exact course, A's from what A + C + P conserves, with the drift
// of c(C) as the course's central difference.
TEST(NumericalCourse, RatesBesideAFastEquilibriumKeepTheirDigits) {
    struct Case {
        std::array<double, 4> k;
        double tMax;
    };
    for (const Case& c : {Case{{0, 5e10, 6.9e29, 0.1}, 100}, Case{{0, 3.3e12, 6.9e29, 2.5}, 1},
                          Case{{0, 6.2e8, 6.9e29, 1e-3}, 1000}}) {
        SCOPED_TRACE("k " + std::to_string(c.k[1]) + " / " + std::to_string(c.k[2]) + " / " + std::to_string(c.k[3]));
        vel::Workspace ws;
        engine_test::standardValues(ws, 18);
        ws.kConst = c.k;
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, 18, c.tMax, err);
        ASSERT_EQ(err, 0);
        const double h = c.tMax * 1e-5;
        engine_test::ExactCourse exact(18, c.k, ws.c0, 1.5L, ws.tSim[200] + h);
        const std::array<const std::vector<float>*, 5> rate{nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP};
        for (std::size_t i = 1; i <= 200; ++i) {
            const double t = ws.tSim[i];
            const long double before = exact.At(t - h)[3];  // the course is asked in ascending times
            const long double cC = exact.At(t)[3];
            const long double drift = (exact.At(t + h)[3] - before) / (2 * h);
            const long double drain = c.k[3] * cC;
            const std::array<long double, 5> r{0, -(drain + drift), -(drain + drift), drift, drain};
            for (std::size_t s : {1u, 2u, 4u})  // a Single: to its rounding and the seventh digit
                EXPECT_NEAR((*rate[s])[i], static_cast<double>(r[s]),
                            static_cast<double>((std::ldexp(1.0L, -24) + engine_test::kSeventh) * std::fabs(r[s])))
                    << "rate, row " << i << " slot " << s;
            // the drift itself, to what the difference of the long double course resolves
            const long double resolved = 8 * std::numeric_limits<long double>::epsilon() * cC / h;
            EXPECT_NEAR((*rate[3])[i], static_cast<double>(drift),
                        static_cast<double>(1e-7L * std::fabs(drift) + resolved + engine_test::kBelowShown)) << "row " << i;
        }
    }
}

// The rates of a fast pair of model 18 still relaxing: fifty relaxation
// times after the start the pair's remaining approach is still 1e-8 of its
// terms (k1 c(A) 5.9E+26 on c(B,0) 1E-12: a rate of A of -4.06E-10 beside
// terms of 0.042), far above what drains it (-9E-26); the table shows the
// approach. Once settled (k1 c(B) 2.2E+25 for 1E+18 relaxation times) it
// shows the drain, not the state's rounding (2E-10 of the terms). Against
// the exact course's rates to their terms.
TEST(NumericalCourse, RatesOfAPairStillRelaxingKeepItsApproach) {
    struct Case {
        int model;
        std::array<double, 4> k;
        std::array<double, 6> c0;
        double tMax;
    };
    const Case cases[] = {
        {18, {0, 3.5047815632811411e+25, 20963772651.411976, 2534.8985939553845},
         {0, 16.913259493687868, 1e-12, 0, 0.48419067810850458, 0},
         1.5909207649373327e-25},
        {18, {0, 9.330564603133181e-09, 0.0019816749482790071, 4227207.685226813},
         {0, 5.4220392391062827e-08, 2.3211759890935181e+33, 0, 0, 0},
         9.7995961735610786e-06},
        // E and S fed alike at 99.9, bound 0.0097 times a second once S is
        // down to 4.2E-07 beside 99.87 of ES: the rate of S, -1.500618E-12
        // at row 3 (30 digits outside the program by Runge-Kutta steps of
        // 2 s and 1 s, both alike), is 1.9E-04 of its terms, and c(S) needs
        // eleven digits for it (the last step to the row had 8 of them)
        {10, {0, 0.27731146568719167, 4.0547634887668579e-11, 1.2443728607254397e-09},
         {0, 99.902634609764434, 99.902634609764434, 0, 0, 0},
         18665147.235918149},
        // E and S fed alike at 306 bound at k1 3E+08: E down to 1.9E-07 and
        // S to 9.3E-08 by row 47, where E's rate of 1.429140972E-08 (40
        // digits outside the program by Taylor steps) is 1.4E-03 of its
        // terms; the long double course leaves 2E-07 of it open
        {10, {0, 301964136.50920743, 8.6425268481473393e-09, 8.6425268481473393e-09},
         {0, 305.77230480542482, 305.77230480542482, 0, 0, 0},
         0.15104714840050451},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", k1 " + std::to_string(c.k[1]) + ", t(max) " + std::to_string(c.tMax));
        vel::Workspace ws;
        engine_test::standardValues(ws, c.model);
        ws.kConst = c.k;
        ws.c0 = c.c0;
        int16_t err = 99;
        vel::CalcZeitverlauf(ws, c.model, c.tMax, err);
        ASSERT_EQ(err, 0);
        engine_test::ExactCourse exact(c.model, c.k, c.c0, 1.5L, ws.tSim[200]);
        const std::array<const std::vector<float>*, 5> rate{nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP};
        for (std::size_t i = 1; i <= 200; ++i) {
            const double t = ws.tSim[i];
            EXPECT_TRUE(exact.RatesRight(t, exact.At(t), {false, true, true, true, true, false},
                                         [&](std::size_t s) { return (*rate[s])[i]; }))
                << "row " << i;
        }
    }
}

// The batch reactor on both of its grids: t / 150 up to t = 150, intervals of
// 0.4 beyond (kept states, a shorter last interval).
TEST(NumericalCourse, BatchReactorToSevenDigits) {
    const double times[] = {0.37, 77.7, 150, 150.2, 623.1, 1000};
    for (int model : kNumericalModels) {
        SCOPED_TRACE("model " + std::to_string(model));
        vel::Workspace ws;
        engine_test::standardValues(ws, model);
        testing_support::ScriptedMessages msgs;
        vel::BatchRun run(model);
        TaylorCourse ref = referenceOf(ws);
        for (double t : times) {
            vel::SpeciesArray c{};
            int16_t err = 99;
            run.At(ws, msgs, t, c, err);
            ASSERT_EQ(err, 0);
            const LongSpecies& y = ref.At(t);
            expectShownRight(ws, y, c, t);
        }
    }
}

// Below the first order A runs out at a finite time: n = 0.5, k = 0.15,
// c(A,0) = 1 gives c(A) = (1 - 0.075 t)^2 up to t = 13.33 and 0 from then on.
TEST(NumericalCourse, AnOrderBelowOneRunsOutToTheLastDigit) {
    auto exactA = [](double t) { return t < 40.0 / 3 ? (1 - 0.075 * t) * (1 - 0.075 * t) : 0.0; };
    vel::Workspace ws;
    engine_test::standardValues(ws, 20);
    ws.nOrdnung = 0.5f;
    int16_t err = 99;
    vel::CalcZeitverlauf(ws, 20, 100, err);
    ASSERT_EQ(err, 0);
    for (int i = 0; i <= 200; ++i) {
        const double t = ws.tSim[static_cast<std::size_t>(i)];
        EXPECT_TRUE(seventhDigit(exactA(t), ws.cSimA[static_cast<std::size_t>(i)])) << "row " << i;
        EXPECT_TRUE(seventhDigit(1 - exactA(t), ws.cSimP[static_cast<std::size_t>(i)])) << "row " << i;
    }
    testing_support::ScriptedMessages msgs;
    for (double t : {13.0, 13.4, 20.0, 500.0}) {
        vel::SpeciesArray c{};
        vel::CalcBatchKessel(ws, msgs, 20, t, c, err);
        ASSERT_EQ(err, 0);
        EXPECT_TRUE(seventhDigit(exactA(t), c[1])) << "t " << t;
        EXPECT_TRUE(seventhDigit(1 - exactA(t), c[4])) << "t " << t;
    }
}

// The reference itself against the closed forms of two special cases:
// A => C alone (model 14 with k2 = k3 = 0) and order 1.5 (model 20).
TEST(NumericalCourse, TheReferenceMeetsTheClosedForms) {
    TaylorCourse first(14, {0, 0.15, 0, 0}, {0, 1, 0, 0, 0, 0}, 1.5L);
    TaylorCourse order(20, {0, 0.15, 0, 0}, {0, 1, 0, 0, 0, 0}, 1.5L);
    for (long double t : {0.5L, 40.0L, 333.3L, 1000.0L}) {
        const long double e = std::exp(-0.15L * t);
        EXPECT_NEAR(static_cast<double>(first.At(t)[1] / e - 1), 0, 1e-14) << static_cast<double>(t);
        const long double a = 1 / ((1 + 0.075L * t) * (1 + 0.075L * t));
        EXPECT_NEAR(static_cast<double>(order.At(t)[1] / a - 1), 0, 1e-15) << static_cast<double>(t);
    }
}

} // namespace
