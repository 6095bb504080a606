// The model of the search that goes on where the damped steps stall: its
// value, subgradient and lowest point over a box, against finite differences
// and a fine grid over the same box.
#include "evaluation/kinked_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using vel::KinkedModel;
using vel::ModelStep;

/** A model of `points` points with 1..3 terms each, its numbers from a fixed
 *  sequence in -1..1 (terms scaled by `termScale`, which moves the kinks
 *  into or out of the box). */
KinkedModel sampleModel(int parameters, int points, double termScale, std::uint32_t seed) {
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    };
    KinkedModel m;
    m.parameters = parameters;
    for (int i = 1; i <= points; ++i) {
        const int terms = 1 + i % 3;
        for (int k = 0; k < terms; ++k) {
            m.terms.push_back(termScale * next());
            m.point.push_back(i);
            ModelStep s{};
            for (int c = 0; c < parameters; ++c) s[static_cast<std::size_t>(c)] = next();
            m.slopes.push_back(s);
        }
    }
    return m;
}

/** The lowest value of m on a grid of `per` points a side over lo..hi. */
double gridMinimum(const KinkedModel& m, const ModelStep& lo, const ModelStep& hi, int per) {
    const auto f = static_cast<std::size_t>(m.parameters);
    double best = std::numeric_limits<double>::infinity();
    std::size_t cells = 1;
    for (std::size_t c = 0; c < f; ++c) cells *= static_cast<std::size_t>(per);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        ModelStep z{};
        for (std::size_t c = 0, rest = cell; c < f; ++c, rest /= static_cast<std::size_t>(per))
            z[c] = lo[c] + (hi[c] - lo[c]) * static_cast<double>(rest % static_cast<std::size_t>(per)) / (per - 1);
        best = std::min(best, m.at(z));
    }
    return best;
}

TEST(KinkedModel, LowestPointOverABoxIsBelowEveryPointOfAFineGrid) {
    struct Case {
        const char* what;
        int parameters, points;
        double termScale;
        ModelStep lo, hi;
        int grid;
    } cases[] = {
        {"one parameter, kinks inside", 1, 6, 0.3, {-1}, {1}, 4001},
        {"one parameter, the box a corner of the range", 1, 6, 3.0, {-0.2}, {0.05}, 4001},
        {"two parameters, kinks inside", 2, 8, 0.3, {-1, -1}, {1, 1}, 401},
        {"two parameters, an uneven box", 2, 8, 1.0, {-0.1, -2}, {0.3, 0.5}, 401},
        {"three parameters, kinks inside", 3, 10, 0.3, {-1, -1, -1}, {1, 1, 1}, 61},
        {"three parameters, the minimum on the box", 3, 10, 5.0, {-0.2, -0.2, -0.2}, {0.2, 0.2, 0.2}, 61},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            const KinkedModel m = sampleModel(c.parameters, c.points, c.termScale, seed);
            double value = 0;
            const ModelStep z = m.minimum(c.lo, c.hi, value);
            for (int i = 0; i < c.parameters; ++i) {
                EXPECT_GE(z[std::size_t(i)], c.lo[std::size_t(i)]);
                EXPECT_LE(z[std::size_t(i)], c.hi[std::size_t(i)]);
            }
            EXPECT_EQ(value, m.at(z));
            EXPECT_LE(value, m.at(ModelStep{})) << "never worse than no step";
            const double grid = gridMinimum(m, c.lo, c.hi, c.grid);
            EXPECT_LE(value, grid * (1 + 1e-12)) << "grid " << grid;
        }
    }
}

TEST(KinkedModel, SubgradientIsTheGradientAwayFromTheKinks) {
    const KinkedModel m = sampleModel(3, 5, 0.5, 3u);
    const ModelStep z{0.1, -0.2, 0.05};
    ModelStep g{};
    const double M = m.at(z, &g);
    for (std::size_t c = 0; c < 3; ++c) {
        const double h = 1e-7;
        ModelStep up = z, down = z;
        up[c] += h;
        down[c] -= h;
        EXPECT_NEAR((m.at(up) - m.at(down)) / (2 * h), g[c], 1e-6 * (1 + std::fabs(g[c])));
    }
    // at z = 0 the model is the sum of squares of the residuals
    double S = 0, r = 0;
    for (std::size_t k = 0; k < m.terms.size(); ++k) {
        r += std::fabs(m.terms[k]);
        if (k + 1 == m.terms.size() || m.point[k + 1] != m.point[k]) {
            S += r * r;
            r = 0;
        }
    }
    EXPECT_DOUBLE_EQ(S, m.at(ModelStep{}));
    EXPECT_GT(M, 0.0);
}

TEST(KinkedModel, ValueIsTheSumOverThePointsOfTheirLinearisedResidualsSquared) {
    for (int parameters = 1; parameters <= 3; ++parameters) {
        SCOPED_TRACE(parameters);
        const KinkedModel m = sampleModel(parameters, 7, 0.5, 5u);
        const ModelStep z{0.3, -0.2, 0.15};
        double expected = 0, r = 0;
        for (std::size_t k = 0; k < m.terms.size(); ++k) {
            double v = m.terms[k];
            for (std::size_t c = 0; c < std::size_t(parameters); ++c) v += m.slopes[k][c] * z[c];
            r += std::fabs(v);
            if (k + 1 == m.terms.size() || m.point[k + 1] != m.point[k]) {
                expected += r * r;
                r = 0;
            }
        }
        EXPECT_NEAR(m.at(z), expected, 1e-14 * expected);
    }
}

} // namespace

// The search compares values of M that differ in their last bits, so the
// value and the subgradient are the plain sums over each point's terms and
// then over the points, in their order, to the last bit: on points of one
// term, of three, and of mixed numbers, in counts that do not fill the
// evaluation's blocks, with terms that are exactly 0 at the step (whose sign
// adds nothing) and slopes of -0.
TEST(KinkedModel, ValueAndSubgradientAreTheSumsInThePointsOrderToTheLastBit) {
    struct Case {
        const char* what;
        int points;
        int termsOf(int i) const { return widths[static_cast<std::size_t>(i) % widths.size()]; }
        std::vector<int> widths;
    } cases[] = {
        {"one term a point", 203, {1}},
        {"three terms a point", 131, {3}},
        {"mixed", 157, {1, 3, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        for (int parameters = 1; parameters <= 3; ++parameters) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << parameters << " parameters");
            const ModelStep z{0.375, -0.25, 0.125};
            std::uint32_t seed = 11u + static_cast<std::uint32_t>(parameters);
            auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
            };
            KinkedModel m;
            m.parameters = parameters;
            for (int i = 0; i < c.points; ++i) {
                for (int k = 0; k < c.termsOf(i); ++k) {
                    ModelStep s{};
                    for (std::size_t j = 0; j < std::size_t(parameters); ++j) s[j] = next() * std::exp2(8 * next());
                    double t = next() * std::exp2(8 * next());
                    if ((i + k) % 7 == 0) { // exactly 0 at z: a slope of 1 on the first parameter, the rest 0 or -0
                        s = {1.0, -0.0, 0.0};
                        t = -z[0];
                    }
                    m.terms.push_back(t);
                    m.point.push_back(3 * i + 1);
                    m.slopes.push_back(s);
                }
            }
            double M = 0, r = 0;
            ModelStep g{}, o{};
            for (std::size_t k = 0; k < m.terms.size(); ++k) {
                double v = m.terms[k];
                for (std::size_t j = 0; j < std::size_t(parameters); ++j) v += m.slopes[k][j] * z[j];
                r += std::fabs(v);
                const double sign = v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
                for (std::size_t j = 0; j < std::size_t(parameters); ++j) o[j] += sign * m.slopes[k][j];
                if (k + 1 == m.terms.size() || m.point[k + 1] != m.point[k]) {
                    M += r * r;
                    for (std::size_t j = 0; j < std::size_t(parameters); ++j) g[j] += 2.0 * r * o[j];
                    r = 0;
                    o = {};
                }
            }
            ModelStep subgradient{};
            EXPECT_EQ(M, m.at(z, &subgradient));
            for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(g[j], subgradient[j]) << j;
        }
    }
}

// A model of many points (as a fit on a long measured series has) is
// searched on its parts: the points whose terms keep their signs over the
// part of the box left to search sum to a quadratic. Its lowest point is
// still the model's own: by the test's own sum, no point of a grid over the
// box is lower, nor, beyond a tenth of what the model spans there, of grids
// over cubes of a hundredth and a ten-thousandth of the box around it (the
// search holds the minimum to a part of the box far below both).
TEST(KinkedModel, LowestPointOfAModelOfManyPointsIsTheModelsOwn) {
    struct Case {
        const char* what;
        int parameters, points;
        double termScale; // the kinks across the box, or in a part of it
        ModelStep lo, hi;
    } cases[] = {
        {"two parameters, kinks across the box", 2, 300, 0.5, {-1, -1}, {1, 1}},
        {"two parameters, few kinks in the box", 2, 300, 4.0, {-0.3, -0.1}, {0.2, 0.4}},
        {"three parameters, kinks across the box", 3, 400, 0.5, {-1, -1, -1}, {1, 1, 1}},
        {"three parameters, few kinks in the box", 3, 400, 6.0, {-0.2, -0.3, -0.2}, {0.3, 0.2, 0.1}},
        {"one parameter", 1, 500, 2.0, {-1}, {0.5}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed : {3u, 19u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            const KinkedModel m = sampleModel(c.parameters, c.points, c.termScale, seed);
            const auto f = static_cast<std::size_t>(c.parameters);
            // M by the plain sums, in long double
            auto plain = [&](const ModelStep& z) {
                long double M = 0, r = 0;
                for (std::size_t k = 0; k < m.terms.size(); ++k) {
                    long double v = m.terms[k];
                    for (std::size_t j = 0; j < f; ++j) v += static_cast<long double>(m.slopes[k][j]) * z[j];
                    r += std::fabs(v);
                    if (k + 1 == m.terms.size() || m.point[k + 1] != m.point[k]) {
                        M += r * r;
                        r = 0;
                    }
                }
                return static_cast<double>(M);
            };
            double value = 0;
            const ModelStep z = m.minimum(c.lo, c.hi, value);
            EXPECT_EQ(value, m.at(z));
            EXPECT_LE(value, m.at(ModelStep{}));
            for (double part : {1.0, 1e-2, 1e-4}) {
                constexpr std::size_t per = 9; // a side
                std::size_t cells = 1;
                for (std::size_t j = 0; j < f; ++j) cells *= per;
                double lowest = std::numeric_limits<double>::infinity(), highest = 0;
                for (std::size_t cell = 0; cell < cells; ++cell) {
                    ModelStep y{};
                    for (std::size_t j = 0, rest = cell; j < f; ++j, rest /= per) {
                        const double half = 0.5 * part * (c.hi[j] - c.lo[j]);
                        const double from = part < 1 ? std::max(c.lo[j], z[j] - half) : c.lo[j];
                        const double to = part < 1 ? std::min(c.hi[j], z[j] + half) : c.hi[j];
                        y[j] = from + (to - from) * static_cast<double>(rest % per) / (per - 1);
                    }
                    const double M = plain(y);
                    lowest = std::min(lowest, M);
                    highest = std::max(highest, M);
                }
                const double slack = part < 1 ? 0.1 * (highest - lowest) : 0.0;
                EXPECT_LE(value, lowest * (1 + 1e-12) + slack) << "a grid over " << part << " of the box";
            }
        }
    }
}
