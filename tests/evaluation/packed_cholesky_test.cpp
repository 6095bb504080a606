#include "evaluation/packed_cholesky.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using vel::PackedMatrix;
using vel::packedIndex;
using Dense = std::array<std::array<double, 4>, 4>;

Dense randomSpd(std::mt19937& gen, int n) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Dense b{}, a{};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) b[i][j] = u(gen);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            for (int k = 1; k <= n; ++k) a[i][j] += b[k][i] * b[k][j];
            if (i == j) a[i][j] += 0.1;
        }
    return a;
}

PackedMatrix pack(const Dense& a, int n) {
    PackedMatrix p{};
    for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= j; ++k) p[packedIndex(j, k)] = a[j][k];
    return p;
}

// Solves the free rows of a against b and checks A x = b there and x = 0 on masked rows.
void solveAndCheck(const Dense& a, int n, const std::array<int, 4>& state, std::mt19937& gen) {
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    std::array<double, 4> b{};
    for (int i = 1; i <= n; ++i) b[i] = u(gen);
    PackedMatrix p = pack(a, n);
    ASSERT_FALSE(vel::CholeskyDecompPacked(n, p, state));
    std::array<double, 4> x = b;
    vel::CholeskyBackSolve(n, state, p, x);
    for (int i = 1; i <= n; ++i) {
        if (state[i] <= 0) {
            EXPECT_EQ(0.0, x[i]) << "masked row " << i;
            continue;
        }
        double ax = 0.0, scale = std::fabs(b[i]);
        for (int j = 1; j <= n; ++j) {
            if (state[j] <= 0) continue;
            ax += a[i][j] * x[j];
            scale += std::fabs(a[i][j] * x[j]);
        }
        EXPECT_NEAR(b[i], ax, 1e-12 * scale) << "n " << n << " row " << i;
    }
}

TEST(PackedCholesky, SolvesRandomPositiveDefiniteSystems) {
    std::mt19937 gen(20240611);
    for (int n = 1; n <= 3; ++n)
        for (int rep = 0; rep < 50; ++rep) solveAndCheck(randomSpd(gen, n), n, {0, 1, 1, 1}, gen);
}

TEST(PackedCholesky, SkipsMaskedAndHeldParameters) {
    std::mt19937 gen(7);
    // every pattern of free (1), masked (0) and held (-1, -2) rows for n = 3
    const std::vector<std::array<int, 4>> states{
        {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, -1, 1, 1}, {0, 1, -2, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    for (const auto& st : states)
        for (int rep = 0; rep < 20; ++rep) solveAndCheck(randomSpd(gen, 3), 3, st, gen);
}

TEST(PackedCholesky, ReportsANonPositivePivotOfAFreeRowOnly) {
    // [[1, 2], [2, 1]] is indefinite: the second pivot is 1 - 4 < 0
    Dense a{};
    a[1][1] = 1; a[2][1] = a[1][2] = 2; a[2][2] = 1;
    PackedMatrix p = pack(a, 2);
    EXPECT_TRUE(vel::CholeskyDecompPacked(2, p, std::array<int, 4>{0, 1, 1, 0}));
    p = pack(a, 2);
    EXPECT_FALSE(vel::CholeskyDecompPacked(2, p, std::array<int, 4>{0, 1, 0, 0}));
    // a zero diagonal of a masked row is no fault
    Dense z{};
    z[1][1] = 4;
    p = pack(z, 2);
    std::array<int, 4> st{0, 1, 0, 0};
    EXPECT_FALSE(vel::CholeskyDecompPacked(2, p, st));
    std::array<double, 4> x{0, 8, 3, 0};
    vel::CholeskyBackSolve(2, st, p, x);
    EXPECT_DOUBLE_EQ(2.0, x[1]);
    EXPECT_EQ(0.0, x[2]);
}

} // namespace
