#include "engine/half_life.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/batch_closed_form.h"
#include "platform/numtext.h"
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

namespace {

/** The time the reversible second-order models 12 (A + B <=> 2P) and 17
 *  (A + B <=> P) need for the extent x to reach `x1`: the integral of dx over
 *  the net rate r(x) from 0 to x1, in long double by 5-point Gauss-Legendre
 *  on 400 panels (the rate stays well above 0 before the half-value). */
long double reversibleTime(int model, long double A0, long double B0, long double P0, long double k1, long double k2,
                           long double x1) {
    auto rate = [&](long double x) {
        const long double back = model == 12 ? k2 * (P0 + 2 * x) * (P0 + 2 * x) : k2 * (P0 + x);
        return k1 * (A0 - x) * (B0 - x) - back;
    };
    static const long double node[] = {0.0L, 0.538469310105683091036314420700208805L, 0.906179845938663992797626878299392965L};
    static const long double weight[] = {0.568888888888888888888888888888888889L, 0.478628670499366468041291514835638192L,
                                         0.236926885056189087514264040719917363L};
    const int panels = 400;
    const long double h = x1 / panels;
    long double t = 0;
    for (int p = 0; p < panels; ++p) {
        const long double mid = (p + 0.5L) * h;
        t += weight[0] / rate(mid);
        for (int i = 1; i < 3; ++i)
            t += weight[i] * (1 / rate(mid - node[i] * h / 2) + 1 / rate(mid + node[i] * h / 2));
    }
    return t * h / 2;
}

} // namespace

// The half-lives shown for the reversible second-order models, each against
// the time integrated in the test, to every shown digit. The first row is the
// worked example whose last digit changed when the stand-in for K = 4 (k1 =
// 4 k2) went: c(A,0) = 1, c(B,0) = 0.8, c(P,0) = 0.1, k1 = 0.4, k2 = 0.1 give
// 4.022554 for B; the others are the same inputs beside and at K = 4 and the
// window's standard constants.
TEST(HalfLife, ReversibleModelsToEveryShownDigit) {
    const struct {
        int model;
        char species;
        double A0, B0, P0, k1, k2;
        const char* shown; // the worked example's digits, where there is one
    } cases[] = {
        {12, 'B', 1, 0.8, 0.1, 0.4, 0.1, " 4.022554"},
        {12, 'B', 1, 0.8, 0.1, 0.4 * (1 + 1e-9), 0.1, nullptr},
        {12, 'B', 1, 0.8, 0.1, 0.4 * (1 - 1e-6), 0.1, nullptr},
        {12, 'A', 0.8, 1, 0.1, 0.4, 0.1, " 4.022554"}, // the same with A and B changed
        {12, 'A', 1, 1, 0, 0.15, 0.01, nullptr},
        {12, 'B', 0.8, 0.6, 0.1, 1, 0.01, nullptr},
        {17, 'A', 1, 1, 0, 0.15, 0.01, nullptr},
        {17, 'B', 1, 0.8, 0.1, 0.4, 0.1, nullptr},
        {17, 'A', 0.8, 0.6, 0.1, 1, 0.01, nullptr},
        {17, 'B', 0.8, 0.6, 0.1, 1, 0.01, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " " << c.species << ": " << c.A0 << ", " << c.B0
                                        << ", " << c.P0 << ", k " << c.k1 << " / " << c.k2);
        HalfLife h;
        h.ws.c0 = {0, c.A0, c.B0, 0, c.P0, 0};
        const float t = c.species == 'A' ? h.a(c.model, c.A0, c.B0, c.P0, c.k1, c.k2)
                                         : h.b(c.model + 50, c.A0, c.B0, c.P0, c.k1, c.k2);
        const long double half = (c.species == 'A' ? c.A0 : c.B0) / 2.0L;
        const long double ref = reversibleTime(c.model, c.A0, c.B0, c.P0, c.k1, c.k2, half);
        EXPECT_EQ(num::singleText(t), num::singleText(static_cast<float>(ref))) << "reference " << double(ref);
        if (c.shown) {
            EXPECT_EQ(num::singleText(t), c.shown);
        }
        EXPECT_TRUE(h.msgs.shown.empty());
    }
}
