// The Monte Carlo game: the board table, the predicted curves, the rules of
// the draws on a one-molecule board, the batch bookkeeping of a run and the
// statistics of many seeded games against the rate law.
#include "teaching/monte_carlo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using teach::BoardOfOption;
using teach::MonteCarloGame;

TEST(MonteCarloBoard, SixSizesWithDrawsPerPointAndTMax) {
    struct Row {
        long n0;
        int seite;
        long perPoint, tMax;
        bool squares;
    };
    const Row rows[] = {{100, 10, 7, 550, false},       {529, 23, 44, 2910, false},   {1024, 32, 102, 5632, false},
                        {4900, 70, 490, 26950, false},  {9025, 95, 902, 49638, true}, {90000, 300, 9000, 495000, true}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const teach::BoardSize b = BoardOfOption(i);
        EXPECT_EQ(b.N0, rows[i].n0);
        EXPECT_EQ(b.Seite, rows[i].seite);
        EXPECT_EQ(b.ZuegeProPunkt, rows[i].perPoint);
        EXPECT_EQ(b.tMaxZuege, rows[i].tMax);
        EXPECT_EQ(b.GrossesBrett, rows[i].squares);
    }
    EXPECT_DOUBLE_EQ(BoardOfOption(0).extraPause, 0.06);
    EXPECT_EQ(BoardOfOption(4).extraPause, 0.0);
}

TEST(MonteCarloCurve, FirstOrderOnHundredMoleculesEndsAtPointFourPercent) {
    std::vector<vel::PunktXY> buf(2001);
    teach::CalcMCKurve(1, 1, 100, 550, 0.5f, buf);
    ASSERT_EQ(buf[0].x, 101.0f);
    EXPECT_FLOAT_EQ(buf[1].y, 100.0f);
    EXPECT_FLOAT_EQ(buf[2].x, 5.5f);
    EXPECT_FLOAT_EQ(buf[101].x, 550.0f);
    EXPECT_NEAR(buf[101].y, 0.3975, 5e-5);
    teach::ScaleToPercent(buf, 550, 100);
    EXPECT_FLOAT_EQ(buf[101].x, 100.0f);
    EXPECT_NEAR(buf[101].y, 0.3975, 5e-5);

    teach::CalcMCKurve(2, 1, 100, 550, 0.5f, buf);
    EXPECT_FLOAT_EQ(buf[1].y, 0.0f);
    EXPECT_NEAR(buf[101].y, 100 - 0.3975, 5e-4);
}

TEST(MonteCarloCurve, EquilibriumCurvesEndAtTheirShareOfA) {
    const struct {
        float K;
        double endA; // percent
    } cases[] = {{0.5f, 66.67}, {1.0f, 50.0}, {2.0f, 33.33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.K);
        std::vector<vel::PunktXY> a(2001), p(2001);
        teach::CalcMCKurve(1, 2, 1024, 5632, c.K, a);
        teach::CalcMCKurve(2, 2, 1024, 5632, c.K, p);
        teach::ScaleToPercent(a, 5632, 1024);
        teach::ScaleToPercent(p, 5632, 1024);
        const int n = int(a[0].x);
        EXPECT_GE(n, 100);
        EXPECT_LE(n, 101);
        EXPECT_FLOAT_EQ(a[1].y, 100.0f);
        EXPECT_NEAR(a[n].y, c.endA, 0.05);
        EXPECT_NEAR(p[n].y, 100 - c.endA, 0.05);
    }
}

// On a board of one molecule every draw takes it: the kinds it shows after
// each draw spell out the rules, the equilibrium toggle included.
TEST(MonteCarloRules, KindsAfterEachDrawOnOneMolecule) {
    const struct {
        int modus;
        float K;
        std::vector<int> kinds; // 1 A, 0 P
    } cases[] = {
        {1, 0.5f, {0, 0, 0, 0}},
        {2, 1.0f, {0, 1, 0, 1, 0}},
        {2, 0.5f, {0, 1, 1, 0, 1, 1, 0}},  // every second drawn A reacts, the first one first
        {2, 2.0f, {0, 1, 0, 0, 1, 0, 0}},  // every second drawn P reacts back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.modus << " K " << c.K);
        MonteCarloGame g;
        g.setBoard(1);
        g.freshGame();
        g.beginRun();
        for (std::size_t d = 0; d < c.kinds.size(); ++d) {
            const MonteCarloGame::Draw r = g.draw(c.modus, c.K);
            EXPECT_EQ(r.index, 1);
            EXPECT_EQ(int(r.kind), c.kinds[d]) << "draw " << d + 1;
            EXPECT_EQ(g.NA, c.kinds[d]);
        }
        EXPECT_EQ(g.AnzZuege, long(c.kinds.size()));
    }
}

TEST(MonteCarloRun, FirstOrderEndsOnlyAfterAWholeBatch) {
    MonteCarloGame g;
    g.setBoard(1);
    g.freshGame();
    g.beginRun();
    // the only A goes at the first draw; the end shows after the batch of 7
    for (int d = 1; d <= 6; ++d) {
        const MonteCarloGame::Step s = g.step(1, 0.5f, 7, 550);
        EXPECT_FALSE(s.point);
        EXPECT_FALSE(s.finished);
    }
    const MonteCarloGame::Step s = g.step(1, 0.5f, 7, 550);
    EXPECT_TRUE(s.point);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(g.PunktNr, 2);
    EXPECT_EQ(g.AnzZuege, 7);
}

TEST(MonteCarloRun, FirstOrderEndsAfterTenTMaxDraws) {
    MonteCarloGame g;
    g.setBoard(1000000);
    g.seed(1);
    g.freshGame();
    g.beginRun();
    long draws = 0;
    bool finished = false;
    while (!finished && draws < 100) {
        finished = g.step(1, 0.5f, 1, 2).finished;
        ++draws;
    }
    EXPECT_EQ(draws, 21); // more than 10 x 2 draws
}

TEST(MonteCarloRun, EquilibriumNeverEndsByItself) {
    MonteCarloGame g;
    g.setBoard(4);
    g.seed(3);
    g.freshGame();
    g.beginRun();
    for (int d = 0; d < 2000; ++d) ASSERT_FALSE(g.step(2, 1.0f, 1, 2).finished);
    EXPECT_EQ(g.PunktNr, 2001);
}

TEST(MonteCarloRun, ResizedBoardKeepsItsMolecules) {
    MonteCarloGame g;
    g.setBoard(4);
    g.freshGame();
    g.Brett[2] = 0;
    g.setBoard(9);
    EXPECT_EQ(g.Brett[2], 0);
    EXPECT_EQ(g.Brett[9], 1);
}

TEST(MonteCarloPause, FirstOrderPausesOnlyAfterAConversion) {
    EXPECT_EQ(teach::PauseAfterDraw(1, false, 0.25f, 0.06), 0.0);
    EXPECT_NEAR(teach::PauseAfterDraw(1, true, 0.25f, 0.06), 0.31, 1e-9);
    EXPECT_NEAR(teach::PauseAfterDraw(2, false, 0.25f, 0.06), 0.31, 1e-9);
}

// After t draws each molecule is still A with the probability (1 - 1/N0)^t, so
// N(A) is binomial; the mean of 200 seeded games at the half-life lies within
// four standard errors of N0 q.
TEST(MonteCarloStatistics, FirstOrderGamesFollowTheRateLawAtTheHalfLife) {
    const long n0 = 1024;
    const double k = std::log(double(n0)) - std::log(double(n0 - 1));
    const long tHalf = std::lround(std::log(2.0) / k); // 709 draws
    const double q = std::pow(1 - 1.0 / n0, double(tHalf));
    const int runs = 200;
    double sum = 0;
    for (int r = 0; r < runs; ++r) {
        MonteCarloGame g;
        g.setBoard(n0);
        g.seed(uint32_t(1000 + r));
        g.freshGame();
        g.beginRun();
        for (long d = 0; d < tHalf; ++d) g.step(1, 0.5f, 102, 5632);
        sum += double(g.NA);
    }
    const double mean = sum / runs;
    const double se = std::sqrt(n0 * q * (1 - q) / runs);
    EXPECT_NEAR(mean, n0 * q, 4 * se);
    EXPECT_NEAR(mean, 512, 4 * se + 1);
}

TEST(MonteCarloStatistics, EquilibriumSettlesAtK) {
    const struct {
        float K;
        double meanA;
    } cases[] = {{0.5f, 1024 * 2.0 / 3}, {1.0f, 512}, {2.0f, 1024 / 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.K);
        MonteCarloGame g;
        g.setBoard(1024);
        g.seed(7);
        g.freshGame();
        g.beginRun();
        for (long d = 0; d < 20000; ++d) g.step(2, c.K, 102, 5632);
        double sum = 0;
        const long n = 500000;
        for (long d = 0; d < n; ++d) {
            g.step(2, c.K, 102, 5632);
            sum += double(g.NA);
        }
        EXPECT_NEAR(sum / n, c.meanA, 3);
    }
}

} // namespace
