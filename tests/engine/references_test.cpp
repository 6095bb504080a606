// The tests' own references against each other where two of them reach:
// the implicit extrapolation (stiff courses) against the exponential of the
// linear models and against the Taylor series of the others.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>

#include "implicit_reference.h"
#include "linear_reference.h"
#include "taylor_reference.h"

namespace {

using engine_test::LongSpecies;

testing::AssertionResult agree(const LongSpecies& a, const LongSpecies& b, long double rel) {
    for (std::size_t s = 1; s <= 5; ++s)
        if (!(std::fabs(a[s] - b[s]) <= rel * std::fabs(b[s]) + 1e-50L)) {
            std::ostringstream m;
            m.precision(18);
            m << "slot " << s << ": " << a[s] << " against " << b[s];
            return testing::AssertionFailure() << m.str();
        }
    return testing::AssertionSuccess();
}

struct Case {
    int model;
    std::array<double, 4> k;
    std::array<double, 6> c0;
};

TEST(References, TheImplicitExtrapolationMeetsTheLinearExponentialAtAnyStiffness) {
    for (const Case& c : {Case{14, {0, 1, 1e12, 1e12}, {0, 1, 0, 0, 0, 0}}, Case{14, {0, 1e12, 1e-12, 1}, {0, 1e-12, 0, 1e3, 0, 0}},
                          Case{15, {0, 1e9, 1e9, 0.1}, {0, 1, 0, 0, 0, 0}}, Case{15, {0, 1e-12, 1e12, 1e-3}, {0, 5, 0, 0, 0, 0}},
                          Case{6, {0, 3, 3, 0}, {0, 2, 0, 0.5, 0, 0}}, Case{8, {0, 1e12, 1e11, 0}, {0, 1, 0, 0, 1e-3, 0}}}) {
        engine_test::ImplicitCourse implicit(c.model, c.k, c.c0);
        const engine_test::LinearCourse linear(c.model, c.k, c.c0);
        for (long double t : {1e-13L, 1e-6L, 0.5L, 7.0L, 300.0L, 1e5L})
            EXPECT_TRUE(agree(implicit.At(t), linear.At(t), 1e-11L)) << "model " << c.model << " t " << static_cast<double>(t);
    }
}

TEST(References, TheImplicitExtrapolationMeetsTheTaylorSeries) {
    for (const Case& c : {Case{7, {0, 0.15, 0.05, 0}, {0, 2, 1, 0, 0, 0}}, Case{9, {0, 0.5, 0.1, 0}, {0, 1, 0.8, 0, 0, 0}},
                          Case{10, {0, 1.5, 0.01, 0.005}, {0, 0.5, 5, 0, 0, 0}}, Case{13, {0, 0.15, 0.1, 0.005}, {0, 1, 0.8, 0, 0, 0}},
                          Case{18, {0, 0.15, 0.1, 0.005}, {0, 1, 0.8, 0, 0, 0}}, Case{12, {0, 2, 0.3, 0}, {0, 1, 0.7, 0, 0.1, 0}},
                          Case{19, {0, 1, 0.5, 0}, {0, 1, 2, 0, 0.2, 0.1}}, Case{5, {0, 1, 0, 0}, {0, 1, 0, 0, 0.01, 0}}}) {
        engine_test::ImplicitCourse implicit(c.model, c.k, c.c0);
        engine_test::TaylorCourse taylor(c.model, c.k, c.c0, 1.0L);
        const auto start = std::chrono::steady_clock::now();
        for (long double t : {1e-3L, 0.5L, 7.0L, 60.0L, 300.0L})
            EXPECT_TRUE(agree(implicit.At(t), taylor.At(t), 1e-11L)) << "model " << c.model << " t " << static_cast<double>(t);
        std::printf("model %d: %ld steps, %.1f ms\n", c.model, implicit.Steps(),
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace
