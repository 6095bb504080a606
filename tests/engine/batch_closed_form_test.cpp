#include "engine/batch_closed_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/run_error.h"
#include "property_draws.h"
#include "reference_kinetics.h"
#include "support/fuzzy.h"

namespace {

using vel::BatchClosedForm;
using vel::ClosedFormResult;
using vel::ClosedFormUse;
using vel::RateConstArray;
using vel::SpeciesArray;

SpeciesArray at(int model, const SpeciesArray& c0, const RateConstArray& k, double t,
                ClosedFormUse use = ClosedFormUse::TimeCourse) {
    SpeciesArray c;
    c.fill(-99);  // slots the model does not write keep this
    EXPECT_EQ(BatchClosedForm(model, c0, k, use).At(t, c), ClosedFormResult::Ok) << "model " << model;
    return c;
}

TEST(BatchClosedForm, WorkedValues) {
    const auto c4 = at(4, {0, 0.5, 0.2, 0, 0, 0}, {0, 1, 0, 0}, 2);
    EXPECT_NEAR(c4[1], 0.38438114, 5e-9);
    EXPECT_NEAR(c4[2], 0.08438114, 5e-9);
    EXPECT_NEAR(c4[4], 0.11561886, 5e-9);
    EXPECT_EQ(c4[3], -99);
    EXPECT_EQ(c4[5], -99);
    EXPECT_NEAR(at(2, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0, 0}, 10)[1], 0.22313016, 5e-9);
}

// Every closed form against a fine numerical integration of the rate laws,
// from mixed start values, at a short and a long time (model 1 only before A
// is used up; Q of model 5 is not one of its species).
TEST(BatchClosedForm, AgreesWithTheIntegratedRateLaws) {
    const SpeciesArray c0{0, 0.9, 0.6, 0.2, 0.3, 0.1};
    const RateConstArray k{0, 0.7, 0.4, 0};
    for (int model : {1, 2, 3, 4, 5, 6, 8, 11, 12, 16, 17, 19}) {
        for (double t : {0.4, 3.0}) {
            if (model == 1 && t > 1) continue;
            const auto c = at(model, c0, k, t);
            const auto ref = engine_test::referenceAt(model, k, c0, t);
            for (int s : vel::ClosedFormSlots(model))
                if (model != 5 || s != 5) {
                    EXPECT_NEAR(c[s], ref[s], 1e-9) << "model " << model << " t " << t << " slot " << s;
                }
        }
    }
}

TEST(BatchClosedForm, SpecialCasesOfTheFormulas) {
    // model 1 after A is used up
    const auto c1 = at(1, {0, 1, 0, 0, 0.5, 0}, {0, 0.5, 0, 0}, 3);
    EXPECT_EQ(c1[1], 0);
    EXPECT_EQ(c1[4], 1.5);
    // model 4 with equal start values copies A into B
    const auto c4 = at(4, {0, 0.5, 0.5, 0, 0, 0}, {0, 2, 0, 0}, 1);
    EXPECT_DOUBLE_EQ(c4[1], 0.25);
    EXPECT_EQ(c4[2], c4[1]);
    // model 4 with the exponent beyond its limit
    const auto c4l = at(4, {0, 0.5, 0.2, 0, 0, 0}, {0, 1, 0, 0}, 5000);
    EXPECT_NEAR(c4l[1], 0.3, 1e-12);
    EXPECT_NEAR(c4l[2], 0, 1e-12);
    // autocatalysis without seed: nothing reacts, model 5 writes Q too
    const auto c5 = at(5, {0, 1, 0, 0, 0, 0.25}, {0, 1, 0, 0}, 10);
    EXPECT_EQ(c5[1], 1);
    EXPECT_EQ(c5[5], 0.25);
    // model 6 with k1 = k2: c(C) = k A0 t exp(-k t), to the precision the
    // offset of 1e-12 on k2 leaves
    const auto c6 = at(6, {0, 1, 0, 0, 0, 0}, {0, 0.5, 0.5, 0}, 2);
    EXPECT_NEAR(c6[3], 0.5 * 2 * std::exp(-1.0), 1e-5);
    // model 12 with k1 = 4 k2: equilibrium P^2 / (A B) = 4 reached
    const auto c12 = at(12, {0, 1, 1, 0, 0, 0}, {0, 0.4, 0.1, 0}, 200);
    EXPECT_NEAR(c12[4] * c12[4] / (c12[1] * c12[2]), 4, 1e-4);
    // model 19 with k1 = k2 (linear case): equilibrium P Q = A B
    const auto c19 = at(19, {0, 1, 0.5, 0, 0, 0}, {0, 0.3, 0.3, 0}, 300);
    EXPECT_NEAR(c19[4] * c19[5], c19[1] * c19[2], 1e-9);
    EXPECT_NEAR(c19[4], 1.0 / 3, 1e-9);
}

// Once the exponent is limited a growing exponential is divided out, so
// concentrations above 1 mol/L reach their end state instead of overflowing.
TEST(BatchClosedForm, LongTimesWithConcentrationsAbove1MolPerLitre) {
    const auto c4 = at(4, {0, 3, 2, 0, 0, 0}, {0, 1, 0, 0}, 1000);
    EXPECT_NEAR(c4[1], 1, 1e-12);
    EXPECT_NEAR(c4[2], 0, 1e-12);
    const auto c5 = at(5, {0, 3, 0, 0, 2, 0}, {0, 1, 0, 0}, 1000);
    EXPECT_NEAR(c5[1], 0, 1e-12);
    EXPECT_NEAR(c5[4], 5, 1e-12);
    const auto c12 = at(12, {0, 2, 20, 0, 0, 0}, {0, 1, 1, 0}, 100);  // a = k1 - 4 k2 < 0
    EXPECT_NEAR(c12[4] * c12[4], c12[1] * c12[2], 1e-9);
    EXPECT_NEAR(2 - c12[1], 1.50805823, 1e-8);
}

TEST(BatchClosedForm, Model19FailsWithoutWritingAnything) {
    SpeciesArray c;
    c.fill(7);
    EXPECT_EQ(BatchClosedForm(19, {}, {0, 1, 1, 0}, ClosedFormUse::TimeCourse).At(0, c),
              ClosedFormResult::Failed);
    EXPECT_EQ(c[1], 7);
}

TEST(BatchClosedForm, Model8ByUse) {
    // started from the product only, the reaction runs backwards
    const auto back = at(8, {0, 0, 0, 0, 1, 0}, {0, 0.5, 0.1, 0}, 2, ClosedFormUse::ConcAtTime);
    EXPECT_GT(back[1], 0);
    EXPECT_NEAR(back[1] + back[4], 1, 1e-15);
    // the batch reactor flags c(A) above A0 + P0 and still writes both slots
    SpeciesArray c{};
    EXPECT_EQ(BatchClosedForm(8, {0, 1, 0, 0, -0.5, 0}, {0, 1, 1, 0}, ClosedFormUse::BatchKessel).At(0.1, c),
              ClosedFormResult::AboveTotal);
    EXPECT_GT(c[1], 0.5);
    EXPECT_NE(c[4], 0);
}

TEST(BatchClosedForm, FaultsRaiseTheRunTimeError) {
    SpeciesArray c{};
    // model 17 from negative concentrations has no real equilibrium
    EXPECT_THROW(BatchClosedForm(17, {0, -1, -1, 0, 0, 0}, {0, 1, 1, 0}, ClosedFormUse::TimeCourse),
                 vel::RunError);
    // model 4 with a concentration far above 1 mol/L once the exponent is limited
    EXPECT_THROW(BatchClosedForm(4, {0, 1e300, 2e300, 0, 0, 0}, {0, 1, 0, 0}, ClosedFormUse::TimeCourse)
                     .At(1, c),
                 vel::RunError);
}

} // namespace

// A => C => P (model 6): the share of A that has reached P, 1 - (k2 e^-k1 t -
// k1 e^-k2 t) / (k2 - k1), against the series of the two-step course summed
// in the test (the share is the integral of k2 c(C), with c(C) of the first
// step from A alone), far apart and near each other.
TEST(BatchClosedForm, SecondStepShareIsTheShareOfAInP) {
    auto share = [](long double k1, long double k2, long double t) {
        // k1 k2 sum_{n>=0} (-1)^n t^(n+2) (k1^(n+1) - k2^(n+1)) / ((k1 - k2) (n+2)!), as a sum over i + j = n of
        // k1^i k2^j, so that k1 = k2 needs no division
        long double sum = 0, term = t * t / 2;  // t^(n+2)/(n+2)! for n = 0
        for (int n = 0; n < 200; ++n) {
            long double powers = 0, a = 1;
            for (int i = 0; i <= n; ++i) {
                powers += a * std::pow(k2, static_cast<long double>(n - i));
                a *= k1;
            }
            sum += (n % 2 ? -1 : 1) * term * powers;
            term *= t / (n + 3);
            if (std::fabs(term * powers) < 1e-30L * std::fabs(sum) && n > 10) break;
        }
        return k1 * k2 * sum;
    };
    const struct {
        double k1, k2, t;
    } cases[] = {{0.15, 0.1, 5}, {0.1, 0.15, 5}, {1, 1, 2}, {1, 1 + 1e-9, 2}, {2, 0.01, 0.5}, {1e-3, 1, 1}, {0.3, 0.2, 1e-4}};
    for (const auto& c : cases) {
        const double got = vel::SecondStepShare(c.k1, c.k2, c.t);
        const long double ref = share(c.k1, c.k2, c.t);
        EXPECT_NEAR(got, static_cast<double>(ref), 1e-13 * static_cast<double>(ref)) << c.k1 << " " << c.k2 << " " << c.t;
    }
}

// A fit that compares a few species asks for those slots alone: they get
// the very numbers At gives them, and the evaluation fails (or raises) exactly
// where At's does, over every closed-form model (mostly models 2, 6 and 11, which skip unwanted species), every choice of species and
// times far before and after the start.
TEST(BatchClosedFormProperty, AtSlotsGivesAtsNumbersInTheWantedSlots) {
    testing_support::checkProperty(600, [] {
        // the models with a shortcut drawn most often
        const auto draw = *engine_test::drawKinetics({1, 2, 2, 2, 2, 2, 3, 4, 5, 6, 6, 6, 6, 6, 8, 11, 11, 11, 11, 11, 12,
                                                      16, 17, 19});
        const double t = (*testing_support::anyOf(0, 4) == 0 ? -1.0 : 1.0) * *engine_test::drawTime(0, 1e300);
        std::array<bool, 6> wanted{};
        for (std::size_t s = 1; s <= 5; ++s) wanted[s] = *testing_support::anyOf(0, 2) == 1;
        SpeciesArray c0{};
        for (std::size_t s = 0; s < 6; ++s) c0[s] = draw.c0[s];
        struct Outcome {
            bool raised = false;
            ClosedFormResult result = ClosedFormResult::Ok;
            SpeciesArray c{};
        };
        auto evaluate = [&](bool slots) {
            Outcome o;
            o.c.fill(-99);
            try {
                const BatchClosedForm form(draw.model, c0, draw.k, ClosedFormUse::ConcAtTime);
                o.result = slots ? form.AtSlots(t, o.c, wanted) : form.At(t, o.c);
            } catch (const vel::RunError&) {
                o.raised = true;
            }
            return o;
        };
        const Outcome all = evaluate(false), some = evaluate(true);
        RC_TAG(draw.model == 2 || draw.model == 6 || draw.model == 11 ? "model 2, 6 or 11" : "another model",
               all.raised ? "raised" : "a number");
        RC_LOG() << draw.Text() << ", t " << t << "\n";
        RC_ASSERT(some.raised == all.raised);
        if (all.raised) return;
        RC_ASSERT(some.result == all.result);
        if (all.result == ClosedFormResult::Failed) return;
        for (std::size_t s = 1; s <= 5; ++s) {
            if (!wanted[s]) continue;
            RC_ASSERT(std::signbit(some.c[s]) == std::signbit(all.c[s]));
            RC_ASSERT(some.c[s] == all.c[s]);
        }
    });
}

// A fit evaluates the model at all its times in one call: at each time the
// numbers At gives the wanted slots, and an error mark exactly where At fails
// or raises, the other times untouched by it, over the same draws with
// several times, some far out (an overflow at one time spoils no other).
// The fit's evaluations take their exponentials side by side: the same
// numbers as `scale * std::exp(rate * x)` to the last bit, at arguments
// log-uniform over the whole range of both signs, among them those the
// side-by-side method hands to std::exp (below 2^-54, from 512 on, results
// below the normal Doubles, beyond the range, not numbers), in runs of
// every length, in place and into another array. With the GNU C library on
// a processor with AVX2 and FMA they come four at a time.
TEST(BatchClosedFormProperty, ExpEachGivesTheNumbersOfStdExp) {
#if defined(__GLIBC__) && defined(__x86_64__)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        EXPECT_TRUE(vel::ExpEachFourAtATime());
    }
#endif
    testing_support::checkProperty(300, [] {
        const double kInf = std::numeric_limits<double>::infinity();
        const std::vector<double> edges{0.0, -0.0, 0x1p-54, -0x1p-54, 0x1.fffffffffffffp-55, 512.0, -512.0,
                                        0x1.fffffffffffffp8, -0x1.fffffffffffffp8, 709.78, 709.79, -708.4,
                                        -745.1, -746.0, kInf, -kInf, std::nan("")};
        const auto eitherSign = [](double v) { return *testing_support::anyOf(0, 2) == 0 ? -v : v; };
        const int count = *testing_support::anyOf(1, 200);
        std::vector<double> x;
        for (int i = 0; i < count; ++i) {
            const int kind = *testing_support::anyOf(0, 20);
            if (kind == 0) {
                x.push_back(edges[static_cast<std::size_t>(*testing_support::anyOf(0, static_cast<int>(edges.size())))]);
                continue;
            }
            x.push_back(eitherSign(kind == 1 ? *testing_support::logUniform(1e-300, 1e300) : *testing_support::logUniform(1e-20, 750)));
        }
        // the bare exponential, or a rate and a factor as a decay takes them
        const bool bare = *testing_support::anyOf(0, 2) == 0;
        const double rate = bare ? 1 : eitherSign(*testing_support::logUniform(1e-3, 1e3));
        const double scale = bare ? 1 : eitherSign(*testing_support::logUniform(1e-300, 1e300));
        std::vector<double> apart(x.size()), inPlace = x;
        if (bare) {
            vel::ExpEach(x, apart);
            vel::ExpEach(inPlace, inPlace);
        } else {
            vel::ExpEach(x, apart, rate, scale);
            vel::ExpEach(inPlace, inPlace, rate, scale);
        }
        RC_LOG() << "rate " << rate << ", scale " << scale << "\n";
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double e = scale * std::exp(rate * x[i]);
            RC_LOG() << "x " << x[i] << " at " << i << "\n";
            RC_ASSERT(std::bit_cast<std::uint64_t>(apart[i]) == std::bit_cast<std::uint64_t>(e));
            RC_ASSERT(std::bit_cast<std::uint64_t>(inPlace[i]) == std::bit_cast<std::uint64_t>(e));
        }
    });
}

TEST(BatchClosedFormProperty, AtSlotsEachGivesAtsNumbersAtEveryTime) {
    testing_support::checkProperty(300, [] {
        const auto draw = *engine_test::drawKinetics({1, 2, 2, 2, 2, 2, 3, 4, 5, 6, 6, 6, 8, 11, 11, 11, 12, 16, 17, 19});
        const int count = *testing_support::anyOf(1, 6);
        std::vector<double> times;
        for (int i = 0; i < count; ++i)
            times.push_back((*testing_support::anyOf(0, 4) == 0 ? -1.0 : 1.0) * *engine_test::drawTime(0, 1e300));
        std::array<bool, 6> wanted{};
        for (std::size_t s = 1; s <= 5; ++s) wanted[s] = *testing_support::anyOf(0, 2) == 1;
        SpeciesArray c0{};
        for (std::size_t s = 0; s < 6; ++s) c0[s] = draw.c0[s];
        std::optional<BatchClosedForm> form;
        try {
            form.emplace(draw.model, c0, draw.k, ClosedFormUse::ConcAtTime);
        } catch (const vel::RunError&) {
            RC_DISCARD("no equilibrium");
        }
        std::vector<SpeciesArray> c(times.size());
        std::vector<int16_t> err(times.size(), 0);
        form->AtSlotsEach(times, c, err, wanted);
        RC_LOG() << draw.Text() << "\n";
        bool anyFailed = false;
        for (std::size_t i = 0; i < times.size(); ++i) {
            SpeciesArray all{};
            bool failed = false;
            try {
                failed = form->At(times[i], all) == ClosedFormResult::Failed;
            } catch (const vel::RunError&) {
                failed = true;
            }
            anyFailed = anyFailed || failed;
            RC_LOG() << "t " << times[i] << "\n";
            RC_ASSERT(err[i] == (failed ? -1 : 0));
            if (failed) continue;
            for (std::size_t s = 1; s <= 5; ++s) {
                if (!wanted[s]) continue;
                RC_ASSERT(std::signbit(c[i][s]) == std::signbit(all[s]));
                RC_ASSERT(c[i][s] == all[s]);
            }
        }
        RC_TAG(anyFailed ? "failed at a time" : "a number at every time");
    });
}

namespace {

// A fit of k1 alone takes model 2's Jacobian from its values: the slopes
// dc/dk1 against a central difference of the law taken in long double in
// the test, of A and P, at times far before and after the start; where a
// slope leaves the Double range there is none, and no other model has one.
TEST(BatchClosedFormProperty, SlopesByK1AreTheDerivativesOfTheLaw) {
    testing_support::checkProperty(300, [] {
        const auto draw = *engine_test::drawKinetics({2, 2, 2, 1, 3, 6, 11});
        const double t = *engine_test::drawTime(0, 1e6);
        SpeciesArray c0{};
        for (std::size_t s = 0; s < 6; ++s) c0[s] = draw.c0[s];
        SpeciesArray c{}, slope{};
        try {
            BatchClosedForm(draw.model, c0, draw.k, ClosedFormUse::ConcAtTime).At(t, c);
        } catch (const vel::RunError&) {
            RC_DISCARD("no values");
        }
        const double times[] = {t};
        bool has = true; // of A and P
        for (const int slot : {1, 4})
            has = vel::ClosedFormSlopesByK1(draw.model, times, std::span(&c, 1), slot, std::span(&slope[static_cast<std::size_t>(slot)], 1)) && has;
        RC_LOG() << draw.Text() << ", t " << t << "\n";
        if (draw.model != 2) {
            RC_ASSERT(!has);
            return;
        }
        using LD = long double;
        // a step of 3e-5 in k·t: truncation 1.5e-10, rounding 1e-15 of the slope
        const LD k = draw.k[1], A0 = c0[1], h = t > 0 ? 3e-5L / LD(t) : 1.0L;
        const LD dA = (A0 * std::exp(-(k + h) * LD(t)) - A0 * std::exp(-(k - h) * LD(t))) / (2 * h);
        RC_ASSERT(has == std::isfinite(double(dA)));
        if (!has) return;
        // and the slope and c(A) each within a rounding, however small they
        // are: the slope is t c(A), so a c(A) below the normal range (7E-322
        // after k t = 719) gives it t times the spacing of subnormal doubles
        const LD tol = 1e-9L * std::fabs(dA) + LD(t) * A0 * 1e-320L + LD(t) * 4.95e-324L + 1e-323L;
        RC_ASSERT(std::fabs(slope[1] - dA) <= tol);
        RC_ASSERT(std::fabs(slope[4] + dA) <= tol);
    });
}

// Where one slope of many leaves the Double range (t c(A) beyond it while
// c(A) is not), model 2 has none; just below it, every one.
TEST(BatchClosedForm, SlopesByK1BeyondTheDoubleRangeAreNone) {
    const SpeciesArray c0{0, 1e300, 0, 0, 0, 0};
    const RateConstArray k{0, 1e-30, 0, 0};
    for (const double last : {1e9, 1e8}) {
        const std::vector<double> times{0, 1, 1e3, last, 2};
        std::vector<SpeciesArray> c(times.size());
        BatchClosedForm form(2, c0, k, ClosedFormUse::ConcAtTime);
        for (std::size_t i = 0; i < times.size(); ++i) form.At(times[i], c[i]);
        std::vector<double> slope(times.size());
        const bool beyond = last * 1e300 > std::numeric_limits<double>::max();
        for (const int slot : {1, 4}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << ", t " << last);
            EXPECT_EQ(!beyond, vel::ClosedFormSlopesByK1(2, times, c, slot, slope));
        }
    }
}

// Model 2's change where A0 e^-kt has fallen below the normal Doubles
// (1.9E-309 at k t = 683, A0 = 1E-12) while the change, with the constant
// a tenth smaller, is far above them (8.7E-280): to a few roundings,
// against the law's change taken in long double in the test (a case the
// property below found).
TEST(BatchClosedForm, ChangeOfModel2WhereWhatIsLeftOfAIsNoNormalDouble) {
    const SpeciesArray c0{0, 1.000000000000001e-12, 0, 0, 1.000000000000001e-12, 0};
    const RateConstArray k{0, 1.000000000000001e-12, 0, 0}, moved{0, 9.0000000000000091e-13, 0, 0};
    const std::vector<double> times{1, 683250309630448, 8e14};
    std::vector<SpeciesArray> change(times.size());
    ASSERT_TRUE(vel::ClosedFormChanges(2, c0, k, moved, times, change));
    using LD = long double;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LD dA = LD(c0[1]) * std::exp(-LD(k[1]) * times[i]) * std::expm1(-(LD(moved[1]) - LD(k[1])) * times[i]);
        EXPECT_NEAR(double(dA), change[i][1], 8 * 2.3e-16 * std::fabs(double(dA))) << "t " << times[i];
    }
}

// The change of model 2's values over a derivative's step, however small
// the step: against the law's change as one product taken in long double
// in the test, of A and P, from k·t far below 1 to where A has fallen to
// 1E-347 of its feed, the step up or down from 1E-15 to 1E-01 of k, at
// runs of up to 300 times, and to a constant more than twice k; the same
// numbers from the values the form gave at k, and at each time asked alone.
TEST(BatchClosedFormProperty, ChangesOfModel2HoldTheirOwnDigits) {
    testing_support::checkProperty(300, [] {
        const auto draw = *engine_test::drawKinetics({2});
        const double k = draw.k[1], A0 = draw.c0[1];
        std::vector<double> times;
        const int count = *testing_support::anyOf(1, 300);
        for (int i = 0; i < count; ++i) times.push_back(*testing_support::logUniform(1e-12, 800.0) / k);
        const double step = *testing_support::anyOf(0, 10) == 0
                                ? *testing_support::logUniform(1.01, 10.0)
                                : *testing_support::logUniform(1e-15, 0.1) * (*testing_support::anyOf(0, 2) == 0 ? -1 : 1);
        RateConstArray moved = draw.k;
        moved[1] = k * (1 + step);
        SpeciesArray c0{};
        for (std::size_t s = 0; s < 6; ++s) c0[s] = draw.c0[s];
        std::vector<SpeciesArray> change(times.size());
        RC_LOG() << draw.Text() << ", moved " << moved[1] << "\n";
        if (!vel::ClosedFormChanges(2, c0, draw.k, moved, times, change)) {
            // only where a change leaves the Double range
            RC_ASSERT(step > 1);
            return;
        }
        // the same numbers from the values the form gave at k
        std::vector<SpeciesArray> at(times.size()), fromValues(times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            BatchClosedForm(2, c0, draw.k, ClosedFormUse::ConcAtTime).At(times[i], at[i]);
        RC_ASSERT(vel::ClosedFormChanges(2, c0, draw.k, moved, times, fromValues, at));
        RC_ASSERT(fromValues == change);
        // and at each time asked alone: a time's change is the same whatever the others
        for (std::size_t i = 0; i < times.size(); ++i) {
            std::vector<SpeciesArray> alone(1);
            RC_ASSERT(vel::ClosedFormChanges(2, c0, draw.k, moved, std::span(times).subspan(i, 1), alone));
            RC_ASSERT(alone[0] == change[i]);
        }
        using LD = long double;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double t = times[i];
            const LD dA = LD(A0) * std::exp(-LD(k) * LD(t)) * std::expm1(-(LD(moved[1]) - LD(k)) * LD(t));
            RC_LOG() << "t " << t << "\n";
            // a few roundings, however far A has fallen
            const double tol = 8 * 2.3e-16 * std::fabs(double(dA)) + 1e-322;
            RC_ASSERT(std::fabs(change[i][1] - double(dA)) <= tol);
            RC_ASSERT(std::fabs(change[i][4] + double(dA)) <= tol);
        }
    });
}

} // namespace
