// Values the program holds as Single are rounded to float and widened again
// wherever they are stored beside Doubles. Whether that rounding survives is a
// question of the build, not of the source: g++ 12 at -O2 and above folds a
// vectorised pair double -> float -> double back into the unrounded doubles.
// These functions are written as the program writes such pairs; the test fails
// on any build whose flags let that fold happen.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace {

struct Pair {
    double x, y;
};

// noinline: each is compiled on its own, as a routine of the program is
[[gnu::noinline]] Pair singlePair(const double* v) { return Pair{static_cast<float>(v[0]), static_cast<float>(v[1])}; }

[[gnu::noinline]] void singleInto(const double* v, Pair& out) {
    out.x = static_cast<float>(v[0]);
    out.y = static_cast<float>(v[1]);
}

[[gnu::noinline]] std::array<double, 3> singleTriple(const std::array<double, 3>& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

[[gnu::noinline]] void singleRow(const double* v, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(v[i]);
}

} // namespace

TEST(SingleRounding, EveryWayThePairsAreWrittenKeepsTheRounding) {
    volatile double seed = 0.1; // not known to the compiler
    const double v[8] = {seed, 2 * seed, 3 * seed, 7 * seed, 1.6622490610775484, seed / 3, 1e-11, 1e30};
    auto single = [](double d) { return static_cast<double>(static_cast<float>(d)); };
    for (std::size_t i = 0; i + 1 < 8; ++i) {
        const Pair p = singlePair(v + i);
        EXPECT_EQ(p.x, single(v[i])) << i;
        EXPECT_EQ(p.y, single(v[i + 1])) << i;
        Pair q{};
        singleInto(v + i, q);
        EXPECT_EQ(q.x, single(v[i])) << i;
        EXPECT_EQ(q.y, single(v[i + 1])) << i;
    }
    const std::array<double, 3> t = singleTriple({v[0], v[4], v[5]});
    EXPECT_EQ(t[0], single(v[0]));
    EXPECT_EQ(t[1], single(v[4]));
    EXPECT_EQ(t[2], single(v[5]));
    for (std::size_t n : {2u, 3u, 4u, 8u}) {
        double out[8] = {};
        singleRow(v, out, n);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(out[i], single(v[i])) << n << ": " << i;
    }
}
