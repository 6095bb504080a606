// Property test: along every course of every model the stoichiometric balances
// of its species hold, for random rate constants and start values (seeded).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/batch_reactor.h"
#include "engine/time_course.h"
#include "model_setup.h"
#include "support/scripted_messages.h"

namespace {

using Weights = std::array<double, 6>;  // slot weights of one conserved sum

/** Conserved sums w·c of each model (slots 1..5 = A, B, C, P, Q). */
std::vector<Weights> balances(int model) {
    switch (model) {
    case 1: case 2: case 5: case 8: case 20: return {{0, 1, 0, 0, 1, 0}};
    case 3: return {{0, 1, 0, 0, 2, 0}};
    case 4: case 17: return {{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 0}};
    case 16: return {{0, 1, 0, 0, 1, 0}, {0, 0, 0, 0, -1, 1}};
    case 6: case 14: case 15: return {{0, 1, 0, 1, 1, 0}};
    case 7: return {{0, 0, 1, 1, 1, 0}, {0, 1, 0, 1, 2, 0}};
    case 9: case 13: case 18: return {{0, 1, 0, 1, 1, 0}, {0, 0, 1, 1, 1, 0}};
    case 10: return {{0, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 1, 0}};
    case 11: return {{0, 1, 0, 0, 1, 1}};
    case 12: return {{0, 2, 0, 0, 1, 0}, {0, 0, 2, 0, 1, 0}};
    case 19: return {{0, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 1, 0}, {0, 0, 0, 0, 1, -1}};
    default: return {};
    }
}

double dot(const Weights& w, const vel::SpeciesArray& c) {
    double s = 0;
    for (int i = 1; i <= 5; ++i) s += w[i] * c[i];
    return s;
}

struct RandomCase {
    vel::RateConstArray k;
    vel::SpeciesArray c0;
    double t;
};

RandomCase draw(std::mt19937& rng, int model) {
    std::uniform_real_distribution<double> logk(std::log(0.01), std::log(2.0)), conc(0.0, 2.0), time(1, 60);
    RandomCase rc;
    rc.k = {0, std::exp(logk(rng)), std::exp(logk(rng)), std::exp(logk(rng))};
    rc.c0 = {0, conc(rng), conc(rng), conc(rng), conc(rng), conc(rng)};
    if (model == 5 || model == 16) rc.c0[4] += 0.001;  // a seed of the catalyst
    rc.t = time(rng);
    return rc;
}

void setUp(vel::Workspace& ws, int model, const RandomCase& rc) {
    engine_test::chooseModel(ws, model);
    ws.kConst = rc.k;
    ws.c0 = rc.c0;
}

TEST(MassBalance, TimeCoursesOfEveryModel) {
    std::mt19937 rng(20240611);
    for (int model = 1; model <= 20; ++model) {
        for (int trial = 0; trial < 12; ++trial) {
            const auto rc = draw(rng, model);
            vel::Workspace ws;
            setUp(ws, model, rc);
            int16_t err = 99;
            vel::CalcZeitverlauf(ws, model, rc.t, err);
            ASSERT_EQ(err, 0) << "model " << model << " trial " << trial;
            const std::string& mask = ws.SpeziesMaske;
            for (const auto& w : balances(model)) {
                vel::SpeciesArray start{};
                for (int s = 1; s <= 5; ++s) start[s] = mask[s - 1] == '1' ? rc.c0[s] : 0;
                const double expected = dot(w, start);
                for (int i = 0; i <= ws.AnzIntervalle; ++i) {
                    const vel::SpeciesArray c{0, ws.cSimA[i], ws.cSimB[i], ws.cSimC[i], ws.cSimP[i], ws.cSimQ[i]};
                    ASSERT_NEAR(dot(w, c), expected, 1e-9 * (1 + std::fabs(expected)))
                        << "model " << model << " trial " << trial << " point " << i;
                }
            }
        }
    }
}

TEST(MassBalance, BatchReactorOfEveryModel) {
    std::mt19937 rng(77);
    testing_support::ScriptedMessages msgs;
    for (int model = 1; model <= 20; ++model) {
        for (int trial = 0; trial < 12; ++trial) {
            const auto rc = draw(rng, model);
            vel::Workspace ws;
            setUp(ws, model, rc);
            vel::SpeciesArray c = rc.c0;
            int16_t err = 99;
            vel::CalcBatchKessel(ws, msgs, model, rc.t * 4, c, err);
            ASSERT_EQ(err, 0) << "model " << model << " trial " << trial;
            for (const auto& w : balances(model))
                EXPECT_NEAR(dot(w, c), dot(w, rc.c0), 1e-9 * (1 + std::fabs(dot(w, rc.c0))))
                    << "model " << model << " trial " << trial;
        }
    }
    EXPECT_TRUE(msgs.shown.empty());
}

} // namespace
