// The stirred-tank cascade's stages to seven significant digits: every model
// for 2 to 7 tanks in each of the cascade's modes, against the balances of
// each tank solved by Newton's method in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model_setup.h"
#include "engine/reaction_schemes.h"
#include "engine/steady_state.h"
#include "mainwindow/model_choice.h"
#include "reactors/conti_calc.h"
#include "support/scripted_messages.h"

namespace {

using engine_test::LongSpecies;
using engine_test::Reaction;

/** The reactions whose balances a tank of the model solves. The enzyme model
 *  10 is balanced as A + B <=> C => P on E, S, ES, P: its second step does
 *  not give the enzyme back to slot 1. */
std::vector<Reaction> balancedReactions(int model) {
    std::vector<Reaction> rs = engine_test::reactionsOf(model);
    if (model == 10) rs[2].nu[1] = 0;
    return rs;
}

/** Solves x = b by Gaussian elimination with partial pivoting (slots 1..5). */
LongSpecies solve(std::array<LongSpecies, 6> a, LongSpecies b) {
    for (std::size_t col = 1; col <= 5; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r <= 5; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = col + 1; r <= 5; ++r) {
            const long double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c <= 5; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    LongSpecies x{};
    for (std::size_t r = 5; r >= 1; --r) {
        long double s = b[r];
        for (std::size_t c = r + 1; c <= 5; ++c) s -= a[r][c] * x[c];
        x[r] = s / a[r][r];
    }
    return x;
}

/** The outlet of one tank, c = in + tau sum nu R(c), by Newton's method in
 *  long double, followed along the residence time from 0 (where c = in) so
 *  that it stays on the steady state that grows from the feed. */
LongSpecies tankOutlet(int model, const std::array<long double, 4>& k, long double order, const LongSpecies& in,
                       long double tau) {
    if (model == 1) {  // zero order: nothing reacts once A is gone
        LongSpecies c = in;
        const long double x = std::min(k[1] * tau, in[1]);
        c[1] -= x;
        c[4] += x;
        return c;
    }
    const std::vector<Reaction> rs = balancedReactions(model);
    LongSpecies c = in;
    constexpr int kSteps = 32;
    for (int step = 1; step <= kSteps; ++step) {
        const long double t = tau * step / kSteps;
        for (int iteration = 0; iteration < 60; ++iteration) {
            LongSpecies f{};
            std::array<LongSpecies, 6> jac{};
            for (std::size_t s = 1; s <= 5; ++s) {
                f[s] = c[s] - in[s];
                jac[s][s] = 1;
            }
            for (const Reaction& x : rs) {
                const long double kx = k[static_cast<std::size_t>(x.k)];
                const long double rate = engine_test::rateOfReaction(x, kx, c, order);
                // d rate / d c(i) and d rate / d c(j)
                LongSpecies d{};
                const auto i = static_cast<std::size_t>(x.i), j = static_cast<std::size_t>(x.j);
                if (x.power)
                    d[i] = c[i] > 0 ? order * kx * std::pow(c[i], order - 1) : 0.0L;
                else if (j == 0)
                    d[i] = kx;
                else {
                    d[i] += kx * c[j];
                    d[j] += kx * c[i];
                }
                for (std::size_t s = 1; s <= 5; ++s) {
                    if (x.nu[s] == 0) continue;
                    f[s] -= t * x.nu[s] * rate;
                    for (std::size_t q = 1; q <= 5; ++q) jac[s][q] -= t * x.nu[s] * d[q];
                }
            }
            LongSpecies delta = solve(jac, f);
            // no step beyond zero: a concentration is not negative at a steady state
            for (int halving = 0; halving < 200; ++halving) {
                bool inside = true;
                for (std::size_t s = 1; s <= 5; ++s) inside = inside && !(c[s] - delta[s] < 0 && c[s] >= 0);
                if (inside) break;
                for (long double& d : delta) d /= 2;
            }
            bool done = true;
            for (std::size_t s = 1; s <= 5; ++s) {
                c[s] -= delta[s];
                if (std::fabs(delta[s]) > 1e-19L * std::fabs(c[s]) + 1e-40L) done = false;
            }
            if (done) break;
        }
    }
    return c;
}

/** An outlet is the inlet less what reacted: the double it is formed in holds
 *  it to a few units in the last place of the feed. */
constexpr long double kRounding = 1e-15L;

struct CascadeCase {
    int model;
    LongSpecies feed;
    std::array<double, 4> k;
    double total;  // mean residence time of the whole cascade
};

/** The standard constants and feeds of every model, two total times, and the
 *  two cascades the stage searches met. */
std::vector<CascadeCase> cascadeCases() {
    std::vector<CascadeCase> cases;
    for (int model = 1; model <= 20; ++model) {
        vel::Workspace ws;
        engine_test::standardValues(ws, model);
        LongSpecies feed{};
        for (std::size_t s = 1; s <= 5; ++s) feed[s] = ws.c0[s];
        for (double total : {4.0, 40.0}) cases.push_back({model, feed, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]}, total});
    }
    cases.push_back({7, {0, 1, 1, 0, 0, 0}, {0, 0.15, 0.2, 0}, 4});
    return cases;
}

std::string shortText(long double v) {
    std::ostringstream s;
    s.precision(10);
    s << static_cast<double>(v);
    return s.str();
}

// Every stage of every model for 2 to 7 tanks, in the modes 2 (V and V*), 3
// (tau and V) and 4 (tau and V*), with c(A,0) and the time of the cascade as
// the window passes them.
TEST(CascadeStages, EveryModelTankCountAndModeToSevenDigits) {
    for (const CascadeCase& cc : cascadeCases())
        for (int N = 2; N <= 7; ++N) {
            vel::Workspace ws;
            engine_test::standardValues(ws, cc.model);
            vel::SetModelFlags(ws);
            // the stages as they are, one tank after another
            const long double tau = static_cast<long double>(cc.total) / N;
            std::vector<LongSpecies> exact{cc.feed};
            for (int n = 1; n <= N; ++n)
                exact.push_back(tankOutlet(cc.model, {0, cc.k[1], cc.k[2], cc.k[3]}, ws.nOrdnung, exact.back(), tau));
            long double feed = 0;
            for (long double v : cc.feed) feed += v;

            for (int mode : {2, 3, 4}) {
                SCOPED_TRACE("model " + std::to_string(cc.model) + ", " + std::to_string(N) + " tanks, mode " +
                             std::to_string(mode) + ", total time " + shortText(cc.total));
                for (std::size_t s = 1; s <= 5; ++s) ws.c0[s] = static_cast<double>(cc.feed[s]);
                ws.kConst = {0, cc.k[1], cc.k[2], cc.k[3]};
                ws.tReaktor = cc.total;
                double V = 1, VStrom = N / cc.total;
                if (mode == 3) VStrom = 0;
                if (mode == 4) V = 0;
                vel::Array2D<double> stage;
                std::vector<double> U;
                const vel::CascadeRun run = vel::RunCascade(ws, N, mode, V, VStrom, stage, U);
                ASSERT_FALSE(run.error);
                ASSERT_FALSE(run.notReachable);
                for (int n = 1; n <= N; ++n) {
                    const LongSpecies& out = exact[static_cast<std::size_t>(n)];
                    for (int s = 1; s <= 5; ++s) {
                        if (ws.SpeziesMaske[static_cast<std::size_t>(s - 1)] != '1') continue;
                        const long double e = out[static_cast<std::size_t>(s)];
                        const double got = stage(n, s);
                        EXPECT_LE(std::fabs(got - e), 1e-8L * std::fabs(e) + kRounding * feed)
                            << "stage " << n << " slot " << s << ": " << shortText(got) << ", exact " << shortText(e);
                    }
                    const long double conversion = (cc.feed[1] - out[1]) / cc.feed[1];
                    EXPECT_LE(std::fabs(U[static_cast<std::size_t>(n)] - conversion), 1e-8L * conversion + 1e-15L) << "U(" << n << ")";
                }
            }
        }
}

// A cascade that converts next to nothing shows how little: its conversion
// is what the stages took, not feed less outlet (which left 0).
TEST(CascadeStages, ATinyConversionKeepsItsDigits) {
    for (int N : {2, 5}) {
        vel::Workspace ws;
        engine_test::standardValues(ws, 2);
        vel::SetModelFlags(ws);
        ws.c0 = {0, 1, 0, 0, 0, 0};
        ws.kConst = {0, 1e-20, 0, 0};
        ws.tReaktor = N;  // one time unit per tank
        double V = 1, VStrom = 0;
        vel::Array2D<double> stage;
        std::vector<double> U;
        ASSERT_FALSE(vel::RunCascade(ws, N, 3, V, VStrom, stage, U).failed());
        for (int n = 1; n <= N; ++n) {
            const long double exact = -std::expm1(-n * std::log1p(1e-20L));
            EXPECT_LE(std::fabs(U[static_cast<std::size_t>(n)] - exact), 1e-9L * exact) << N << " tanks, U(" << n << ")";
        }
    }
}

// The single stirred tank runs the same two searches: model 7 on the
// conversion, model 20 (of any order) on the extent, from short residence
// times to long ones.
TEST(CascadeStages, TheStirredTanksSearchesToSevenDigits) {
    struct Case {
        int model;
        float order;
    };
    for (const Case& c : {Case{7, 1.5f}, Case{20, 0.5f}, Case{20, 1}, Case{20, 1.5f}, Case{20, 2.5f}})
        for (double tau : {0.1, 4.0, 40.0, 1000.0}) {
            SCOPED_TRACE("model " + std::to_string(c.model) + ", order " + shortText(c.order) + ", tau " + shortText(tau));
            vel::Workspace ws;
            engine_test::standardValues(ws, c.model);
            ws.nOrdnung = c.order;
            testing_support::ScriptedMessages msgs;
            double U = 0, V = 1, VStrom = 0, t = tau;
            vel::SpeciesArray out{};
            std::array<double, 4> ksi{};
            int16_t notReachable = 0, error = 0;
            vel::CalcRKcontiSteadyState(ws, msgs, static_cast<int16_t>(c.model), 3, U, V, VStrom, t, out, ksi, notReachable, error);
            ASSERT_EQ(error, 0);
            ASSERT_EQ(notReachable, 0);
            LongSpecies feed{};
            for (std::size_t s = 1; s <= 5; ++s) feed[s] = ws.c0[s];
            const LongSpecies exact = tankOutlet(c.model, {0, ws.kConst[1], ws.kConst[2], ws.kConst[3]}, c.order, feed, tau);
            for (int s = 1; s <= 5; ++s) {
                if (ws.SpeziesMaske[static_cast<std::size_t>(s - 1)] != '1') continue;
                const long double e = exact[static_cast<std::size_t>(s)];
                EXPECT_LE(std::fabs(out[static_cast<std::size_t>(s)] - e), 1e-8L * std::fabs(e) + kRounding * (feed[1] + feed[2]))
                    << "slot " << s << ": " << shortText(out[static_cast<std::size_t>(s)]) << ", exact " << shortText(e);
            }
        }
}

} // namespace
