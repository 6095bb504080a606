#include "engine/half_life.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/batch_closed_form.h"
#include "support/scripted_messages.h"

namespace {

struct HalfLife {
    vel::Workspace ws;
    testing_support::ScriptedMessages msgs;
    float a(int kind, double A0, double B0, double P0, double k1, double k2 = 0) {
        ws.DiagrammTyp = static_cast<int16_t>(kind);
        return vel::FuHalbwertszeitA(ws, msgs, A0, B0, P0, k1, k2);
    }
    float b(int kind, double A0, double B0, double P0, double k1, double k2 = 0) {
        ws.DiagrammTyp = static_cast<int16_t>(kind);
        return vel::FuHalbwertszeitB(ws, msgs, A0, B0, P0, k1, k2);
    }
};

/** Time at which the closed form of `model` takes slot s to half its start. */
double bisectHalfLife(int model, const vel::SpeciesArray& c0, const vel::RateConstArray& k, int s,
                      double hi = 1000) {
    const vel::BatchClosedForm form(model, c0, k, vel::ClosedFormUse::ConcAtTime);
    double lo = 0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        vel::SpeciesArray c{};
        form.At(mid, c);
        (c[s] > c0[s] / 2 ? lo : hi) = mid;
    }
    return lo;
}

TEST(HalfLife, ClosedForms) {
    HalfLife h;
    EXPECT_NEAR(h.a(2, 1, 0, 0, 0.15), 4.620981, 1e-6);
    EXPECT_NEAR(h.a(-5, 1, 0, 0, 0.15), 4.620981, 1e-6);
    EXPECT_NEAR(h.a(8, 1, 0, 0, 0.5, 0.1), 1.527151, 1e-6);
    EXPECT_NEAR(h.a(54, 0.5, 0.4, 0, 1), 2.876821, 1e-6);
    EXPECT_NEAR(h.b(4, 0.5, 0.4, 0, 1), 1.823216, 1e-6);
    EXPECT_FLOAT_EQ(h.a(4, 0.5, 0.5, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(h.b(-8, 0.5, 0.5, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(h.a(1, 1, 0, 0, 0.25), 2.0f);
    EXPECT_FLOAT_EQ(h.a(3, 0.5, 0, 0, 1), 1.0f);
    EXPECT_NEAR(h.a(11, 1, 0, 0, 0.1, 0.2), std::log(2.0) / 0.3, 1e-6);
    EXPECT_NEAR(h.a(16, 1, 0, 0.002, 0.15), bisectHalfLife(16, {0, 1, 0, 0, 0.002, 0}, {0, 0.15, 0, 0}, 1), 1e-4);
    EXPECT_TRUE(h.msgs.shown.empty());
    EXPECT_EQ(h.msgs.beeps, 0);
}

TEST(HalfLife, UnreachableOrWithoutFormula) {
    HalfLife h;
    EXPECT_EQ(h.a(4, 1, 0.5, 0, 1), 0);  // B0 <= A0/2
    EXPECT_EQ(h.b(4, 0.5, 1, 0, 1), 0);  // A0 <= B0/2
    EXPECT_EQ(h.msgs.beeps, 2);
    EXPECT_EQ(h.a(100, 1, 1, 0, 1), 0);  // no formula: silent
    EXPECT_EQ(h.a(14, 1, 1, 0, 1), 0);
    EXPECT_EQ(h.msgs.beeps, 2);
    EXPECT_EQ(h.b(19, 1, 1, 0, 1), 0);  // silent too
    EXPECT_EQ(h.b(69, 1, 1, 0, 1), 0);
    EXPECT_EQ(h.msgs.beeps, 2);
    EXPECT_EQ(h.b(2, 1, 1, 0, 1), 0);   // any other kind beeps
    EXPECT_EQ(h.msgs.beeps, 3);
    EXPECT_TRUE(h.msgs.shown.empty());
}

TEST(HalfLife, EquilibriumBeyondHalfTheStart) {
    HalfLife h;
    EXPECT_EQ(h.a(8, 1, 0, 0, 0.1, 0.5), -1);  // c(A) stays at 5/6
    ASSERT_EQ(h.msgs.shown.size(), 1u);
    EXPECT_EQ(h.msgs.last().text, "c(A,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden");
    EXPECT_EQ(h.msgs.last().title, " Ausführung nicht möglich ");
    EXPECT_EQ(h.msgs.last().style, plat::Critical);

    EXPECT_EQ(h.a(17, 1, 1, 0, 0.1, 1), -1);
    EXPECT_EQ(h.msgs.last().text, "c(A) = c(A,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden");
    EXPECT_EQ(h.b(62, 1, 1, 0, 0.1, 1), -1);
    EXPECT_EQ(h.msgs.last().text, "c(B) = c(B,0)/2 kann bei dieser Gleichgewichtslage nicht erreicht werden");
}

// The reversible second-order models against a bisection on their closed form.
TEST(HalfLife, NewtonIterationOfTheReversibleModels) {
    struct Case {
        int model;
        double A0, B0, P0, k1, k2;
        bool withB;
    };
    const Case cases[] = {
        {12, 1, 1, 0, 0.15, 0.01, true}, {12, 0.8, 0.6, 0.1, 1, 0.01, true},
        {17, 1, 1, 0, 0.15, 0.01, true}, {17, 0.8, 0.6, 0.1, 1, 0.01, true},
        {17, 0.5, 0.5, 0, 50, 0.1, true},  // fast: settled long before the start time
        {12, 1, 2, 0, 0.4, 0.1, false},    // K = 4 exactly: the near value
    };
    for (const auto& c : cases) {
        HalfLife h;
        const vel::SpeciesArray c0{0, c.A0, c.B0, 0, c.P0, 0};
        const vel::RateConstArray k{0, c.k1, c.k2, 0};
        const double refA = bisectHalfLife(c.model, c0, k, 1);
        EXPECT_NEAR(h.a(c.model, c.A0, c.B0, c.P0, c.k1, c.k2), refA, 1e-5 * refA) << "model " << c.model;
        if (c.withB) {
            const double refB = bisectHalfLife(c.model, c0, k, 2);
            EXPECT_NEAR(h.b(c.model + 50, c.A0, c.B0, c.P0, c.k1, c.k2), refB, 1e-5 * refB)
                << "model " << c.model;
        }
        EXPECT_TRUE(h.msgs.shown.empty());
    }
}

// A + B <=> 2P with c(A,0) = 2, c(B,0) = 20, k1 = k2 = 1: the equilibrium
// extent is 1.508, above 1 mol/L, yet it is the root at which no
// concentration is negative; the half-life of A is reached.
TEST(HalfLife, EquilibriumRootIsThePhysicalOne) {
    HalfLife h;
    const float t = h.a(12, 2, 20, 0, 1, 1);
    EXPECT_NEAR(t, 0.038493, 1e-6);
    EXPECT_NEAR(t, bisectHalfLife(12, {0, 2, 20, 0, 0, 0}, {0, 1, 1, 0}, 1, 1), 1e-6);
    EXPECT_TRUE(h.msgs.shown.empty());
}

TEST(HalfLife, RunTimeErrorsGiveAMessageAndMinusOne) {
    HalfLife h;
    EXPECT_EQ(h.a(5, 1, 0, 0, 0.15), -1);  // no seed: division by zero
    EXPECT_EQ(h.msgs.last().title, "Meldung von FuHalbwertszeitA");
    EXPECT_EQ(h.msgs.last().text, "Division durch Null");
    EXPECT_EQ(h.b(17, 1e300, 1e300, 0, 1e300, 1), -1);  // beyond the Double range
    EXPECT_EQ(h.msgs.last().title, "Meldung von FuHalbwertszeitB");
}

} // namespace
