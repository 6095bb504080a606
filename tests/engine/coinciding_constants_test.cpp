// Closed forms and steady states where two rate constants coincide or nearly
// do (k2/k1 = 1, 1 +- 1e-12, 1 +- 1e-6, 1 +- 1e-3), against references in
// long double that do not divide by their difference: a series in it for the
// batch course, a Newton iteration on the balance itself for the tank.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/batch_closed_form.h"
#include "shared/model_setup.h"
#include "platform/numtext.h"
#include "support/fuzzy.h"
#include "support/reactor_windows_fake.h"
#include "support/scripted_messages.h"

namespace {

using vel::BatchClosedForm;
using vel::ClosedFormResult;
using vel::ClosedFormUse;
using vel::SpeciesArray;

const double kRatios[] = {1.0, 1 + 1e-12, 1 - 1e-12, 1 + 1e-6, 1 - 1e-6, 1 + 1e-3, 1 - 1e-3};

TEST(CoincidingConstants, ConsecutiveFirstOrderBatchCourse) {
    // A => C => P: c(C) = k1 A0 (e^-k1t - e^-k2t)/(k2 - k1) + C0 e^-k2t, with
    // the quotient as e^-k1t t sum (-d t)^n/(n+1)!, d = k2 - k1
    const double A0 = 1, C0 = 0.1, P0 = 0.05, k1 = 0.15, t = 10;
    for (double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "k2/k1 - 1 = " << ratio - 1);
        const double k2 = k1 * ratio;
        const long double d = static_cast<long double>(k2) - k1, x = -d * t;
        long double sum = 0, term = 1;
        for (int n = 0; n < 40; ++n) {
            sum += term;
            term *= x / (n + 2);
        }
        const long double eA = std::exp(-static_cast<long double>(k1) * t);
        const long double cC = k1 * A0 * t * eA * sum + C0 * std::exp(-static_cast<long double>(k2) * t);
        const long double cP = A0 + C0 + P0 - A0 * eA - cC;
        for (ClosedFormUse use : {ClosedFormUse::TimeCourse, ClosedFormUse::ConcAtTime, ClosedFormUse::BatchKessel}) {
            SpeciesArray c{};
            ASSERT_EQ(BatchClosedForm(6, {0, A0, 0, C0, P0, 0}, {0, k1, k2, 0}, use).At(t, c), ClosedFormResult::Ok);
            EXPECT_FUZZY(static_cast<double>(A0 * eA), c[1], 1e-14);
            EXPECT_FUZZY(static_cast<double>(cC), c[3], 1e-13);
            EXPECT_FUZZY(static_cast<double>(cP), c[4], 1e-13);
        }
    }
    // the reported case: k1 = k2 = 0.15, t = 10 gives c(C) = 1.5 e^-1.5
    SpeciesArray c{};
    BatchClosedForm(6, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0.15, 0}, ClosedFormUse::BatchKessel).At(10, c);
    EXPECT_EQ(num::singleText(static_cast<float>(c[3])), " .3346952");
}

/** The root of f next to x = 0, by Newton's method in long double. */
template <class F>
long double newtonRoot(F f) {
    long double x = 0;
    for (int i = 0; i < 100; ++i) {
        const long double h = 1e-6L * (std::fabs(x) + 1e-3L);
        x -= f(x) * 2 * h / (f(x + h) - f(x - h));
    }
    return x;
}

/** Outlet extent of A + B <=> P + Q (model 19) in one tank: the root of its balance. */
long double tankExtent19(long double k1, long double k2, long double tau, const SpeciesArray& in) {
    const long double A = in[1], B = in[2], P = in[4], Q = in[5];
    return newtonRoot([&](long double x) { return tau * (k1 * (A - x) * (B - x) - k2 * (P + x) * (Q + x)) - x; });
}

struct SteadyCase : ::testing::Test {
    vel::Workspace ws;
    testing_support::ScriptedMessages msg;

    void model(int m, double k1, double k2, const SpeciesArray& c0) {
        ws.ModelNr = static_cast<int16_t>(m);
        ws.kConst = {0, k1, k2, 0};
        ws.c0 = c0;
        vel::SetStoichMatrix(ws, ws.nOrdnung);
    }
};

TEST_F(SteadyCase, ReversibleBimolecularTankAndCascade) {
    const double k1 = 1, tau = 0.75;
    for (const SpeciesArray& c0 : {SpeciesArray{0, 1, 1, 0, 0, 0}, SpeciesArray{0, 1, 0.6, 0, 0.2, 0.1}}) {
        for (double ratio : kRatios) {
            SCOPED_TRACE(testing::Message() << "k2/k1 - 1 = " << ratio - 1 << ", c0(B) = " << c0[2]);
            const double k2 = k1 * ratio;
            model(19, k1, k2, c0);
            ws.tReaktor = tau;
            testing_support::FakeStirredTank tank;
            tank.volume = 1;
            ASSERT_TRUE(tank.start(ws, msg, 19, 3));
            const long double x = tankExtent19(k1, k2, tau, c0);
            EXPECT_FUZZY(static_cast<double>(x), ws.ksi[1], 1e-13);
            EXPECT_FUZZY(static_cast<double>(c0[1] - x), ws.cEnd[1], 1e-13);
            EXPECT_FUZZY(static_cast<double>(c0[4] + x), ws.cEnd[4], 1e-13);
            EXPECT_EQ(ws.kConst[2], k2) << "the constants stay as typed";

            // three stages of tau/3, each fed by the one before
            model(19, k1, k2, c0);
            ws.NKaskade = 3;
            testing_support::FakeCascade cascade;
            cascade.volume = 1;
            ASSERT_TRUE(cascade.start(ws, 19, 3));
            SpeciesArray in = c0;
            for (int n = 1; n <= 3; ++n) {
                const double xs = static_cast<double>(tankExtent19(k1, k2, tau / 3, in));
                in = {0, in[1] - xs, in[2] - xs, 0, in[4] + xs, in[5] + xs};
                EXPECT_FUZZY(in[1], cascade.stages(n, 1), 1e-13) << "stage " << n;
                EXPECT_FUZZY(in[5], cascade.stages(n, 5), 1e-13) << "stage " << n;
            }
        }
    }
    // the reported case: k1 = k2 = 1, c0(A) = c0(B) = 1, tau = 0.75 gives 0.3
    model(19, 1, 1, {0, 1, 1, 0, 0, 0});
    ws.tReaktor = 0.75;
    testing_support::FakeStirredTank tank;
    tank.volume = 1;
    ASSERT_TRUE(tank.start(ws, msg, 19, 3));
    EXPECT_EQ(num::singleText(static_cast<float>(ws.cEnd[4])), " .3");
    EXPECT_EQ(num::singleText(static_cast<float>(ws.cEnd[1])), " .7");
}

TEST_F(SteadyCase, QuadraticBalancesWhoseLeadingCoefficientVanishes) {
    // A + B <=> 2P (model 12) at k1 = 4 k2 with tau given, and A + B => C;
    // A + C => P (model 7) at k1 = 2 k2 with the conversion given
    const SpeciesArray c0{0, 1, 0.8, 0.1, 0.2, 0};
    const double k1 = 0.4, tau = 3, U = 0.5;
    for (double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio - 1 = " << ratio - 1);
        testing_support::FakeStirredTank tank;
        tank.volume = 1;

        double k2 = k1 / 4 * ratio;
        model(12, k1, k2, c0);
        ws.tReaktor = tau;
        ASSERT_TRUE(tank.start(ws, msg, 12, 3));
        const long double A = c0[1], B = c0[2], P = c0[4];
        const long double x12 = newtonRoot([&](long double x) {
            return tau * (k1 * (A - x) * (B - x) - k2 * (P + 2 * x) * (P + 2 * x)) - x;
        });
        EXPECT_FUZZY(static_cast<double>(x12), ws.ksi[1], 1e-13);
        EXPECT_FUZZY(static_cast<double>(P + 2 * x12), ws.cEnd[4], 1e-13);

        // model 7: both reactions use A at one c(A), their extents add up to
        // X = c0(A) U, and each runs at its own rate: x1 / x2 = k1 c(B) / (k2 c(C))
        k2 = k1 / 2 * ratio;
        model(7, k1, k2, c0);
        ws.UA = U;
        ASSERT_TRUE(tank.start(ws, msg, 7, 0));
        const long double X = A * U, C = c0[3];
        const long double x7 = newtonRoot([&](long double x) {
            return x * k2 * (C + x - (X - x)) - (X - x) * k1 * (B - x);
        });
        EXPECT_FUZZY(static_cast<double>(x7), ws.ksi[1], 1e-13);
        EXPECT_FUZZY(static_cast<double>(X - x7), ws.ksi[2], 1e-13);
    }
}

} // namespace
