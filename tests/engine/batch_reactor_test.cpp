#include "engine/batch_reactor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "linear_reference.h"
#include "model_setup.h"
#include "reference_kinetics.h"
#include "support/scripted_messages.h"

namespace {

using engine_test::standardValues;

struct Kessel {
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    vel::SpeciesArray c{};
    int16_t err = 99;
    Kessel() { c.fill(-99); }
    void run(double t) { vel::CalcBatchKessel(ws, msgs, ws.ModelNr, t, c, err); }
};

TEST(BatchKessel, Model4WorkedValues) {
    Kessel k;
    standardValues(k.ws, 4);
    k.ws.c0 = {0, 0.5, 0.2, 0, 0, 0};
    k.ws.kConst = {0, 1, 0, 0};
    k.run(2);
    EXPECT_EQ(k.err, 0);
    EXPECT_NEAR(k.c[1], 0.38438114, 5e-9);
    EXPECT_NEAR(k.c[2], 0.08438114, 5e-9);
    EXPECT_NEAR(k.c[4], 0.11561886, 5e-9);
    EXPECT_EQ(k.c[3], -99);
    EXPECT_EQ(k.c[5], -99);
}

// Model 20 with n = 1.5, k = 0.15: c(A) = 1 / (1 + 0.075 t)^2, also beyond
// t = 150 where the intervals are 0.4 wide and the last one is shorter.
TEST(BatchKessel, Model20EndsExactlyAtTheReactionTime) {
    Kessel k;
    standardValues(k.ws, 20);
    for (double t : {10.0, 20.0, 300.1}) {
        k.run(t);
        EXPECT_EQ(k.err, 0);
        const double exact = 1 / std::pow(1 + 0.075 * t, 2);
        EXPECT_NEAR(k.c[1], exact, 1e-7 * std::max(1.0, exact * 10)) << t;
        EXPECT_NEAR(k.c[4], 1 - k.c[1], 1e-12);
    }
    k.run(10);
    EXPECT_NEAR(k.c[1], 0.32653061, 5e-8);
    k.run(20);
    EXPECT_NEAR(k.c[1], 0.16, 5e-8);
}

TEST(BatchKessel, NumericalModelsFollowTheirRateLaws) {
    for (int model : {7, 9, 10, 13, 14, 15, 18, 20}) {
        for (double t : {5.0, 160.3}) {
            Kessel k;
            standardValues(k.ws, model);
            k.ws.kConst = {0, 0.04, 0.03, 0.02};
            k.ws.c0 = {0, 1, 0.7, 0.1, 0.05, 0};
            k.run(t);
            EXPECT_EQ(k.err, 0);
            const auto ref = engine_test::referenceAt(model, k.ws.kConst, k.ws.c0, t, 1.5f, 4000);
            for (int s = 1; s <= 4; ++s)
                if (k.ws.SpeziesMaske[s - 1] == '1') {
                    EXPECT_NEAR(k.c[s], ref[s], 1e-5) << "model " << model << " t " << t << " slot " << s;
                }
            EXPECT_EQ(k.c[5], -99);
        }
    }
}

TEST(BatchKessel, SilentFailuresAndModelsOutsideTheCatalogue) {
    Kessel k;
    standardValues(k.ws, 19);
    k.ws.c0 = {};
    k.run(1);
    EXPECT_EQ(k.err, -1);
    EXPECT_EQ(k.c[1], -99);

    standardValues(k.ws, 8);  // c(A) above A0 + P0: flagged, still written
    k.ws.c0 = {0, 1, 0, 0, -0.5, 0};
    k.ws.kConst = {0, 1, 1, 0};
    k.run(0.1);
    EXPECT_EQ(k.err, -1);
    EXPECT_GT(k.c[1], 0.5);

    for (double t : {0.0, -1.0}) {
        Kessel z;
        standardValues(z.ws, 14);
        z.run(t);
        EXPECT_EQ(z.err, -1);
        EXPECT_EQ(z.c[1], -99);
    }

    Kessel outside;
    outside.ws.ModelNr = 21;
    outside.run(1);
    EXPECT_EQ(outside.err, 0);
    EXPECT_EQ(outside.c[1], -99);
    EXPECT_TRUE(k.msgs.shown.empty());
}

TEST(BatchKessel, RunTimeErrorsAreReportedInABox) {
    Kessel k;
    // 2A => P with 1 + 2 k1 A0 t = 0
    standardValues(k.ws, 3);
    k.ws.kConst = {0, -0.5, 0, 0};
    k.run(1);
    EXPECT_EQ(k.err, -1);
    ASSERT_EQ(k.msgs.shown.size(), 1u);
    EXPECT_EQ(k.msgs.last().title, "Meldung von CalcBatchKessel");
    EXPECT_EQ(k.msgs.last().style, plat::Critical);
    EXPECT_EQ(k.msgs.last().text,
              "Fehler aufgetreten: \r\nDivision durch Null\r\nÜberprüfen Sie die die Eingabewerte\r\n\r\n"
              "Tipp: Setzen Sie zur Orientierung die Standardwerte");

    // A <=> C both ways at 1e9 has its answer, smooth after a billionth
    // of a second: computed, not refused with "Überlauf"
    Kessel huge;
    standardValues(huge.ws, 15);
    huge.ws.kConst = {0, 1e9, 1e9, 0.005};
    huge.run(10);
    EXPECT_EQ(huge.err, 0);
    EXPECT_TRUE(huge.msgs.shown.empty());
    const auto exact = engine_test::LinearCourse(15, huge.ws.kConst, huge.ws.c0).At(10);
    for (int s : {1, 3, 4}) EXPECT_NEAR(huge.c[s], static_cast<double>(exact[s]), 1e-9 * static_cast<double>(exact[s])) << s;

    Kessel fast;  // A gone within the first interval: its halves follow it
    standardValues(fast.ws, 14);
    fast.ws.kConst = {0, 1e9, 0.1, 0.005};
    fast.run(10);
    EXPECT_EQ(fast.err, 0);
    EXPECT_TRUE(fast.msgs.shown.empty());
    EXPECT_EQ(fast.c[1], 0);
    // C from c(C,0) = 1: 0.1 / 0.105 + 0.005 / 0.105 exp(-1.05)
    const double C = (0.1 * std::exp(-1.05) + 0.005) / 0.105;
    EXPECT_NEAR(fast.c[3], C, 1e-9 * C);
    EXPECT_NEAR(fast.c[4], 1 - C, 1e-9);
}

TEST(BatchKessel, SpeciesThatDiedAwayAreZeroNotSubnormal) {
    // exp(-0.15 t) leaves the double range near t = 4700: the integration
    // must reach 0 instead of creeping on in subnormal steps
    struct Case {
        int model;
        double t;
        int slot;
    };
    for (const Case& c : {Case{14, 1e4, 1}, Case{15, 1e5, 1}, Case{9, 1e5, 2}, Case{13, 1e5, 2}}) {
        Kessel k;
        standardValues(k.ws, c.model);
        k.run(c.t);
        EXPECT_EQ(k.err, 0);
        EXPECT_EQ(k.c[c.slot], 0.0) << "model " << c.model << " slot " << c.slot;
    }
}

TEST(BatchRun, AnswersAsTheRunFromZeroInAnyOrder) {
    // forward, back, repeated, beside the kept states (every 64 intervals of
    // 0.4) and below 150, where every time has its own grid
    const double times[] = {500.3, 25.6, 25.6 + 1e-9, 3000, 3000 + 1e-6, 77.7, 1234.5, 1234.4, 150, 150.2, 9999.9, 0.001};
    for (int model : {7, 10, 14, 20}) {
        Kessel fromZero;
        standardValues(fromZero.ws, model);
        Kessel kept = fromZero;
        vel::BatchRun run(model);
        for (double t : times) {
            fromZero.run(t);
            run.At(kept.ws, kept.msgs, t, kept.c, kept.err);
            EXPECT_EQ(kept.err, 0);
            for (int s = 1; s <= 4; ++s) EXPECT_EQ(kept.c[s], fromZero.c[s]) << "model " << model << " t " << t << " slot " << s;
        }
        // 9999.9 once, and the returns to earlier times from kept states
        EXPECT_LT(run.Integrated(), 1.2 * 9999.9) << model;
    }
}

} // namespace
