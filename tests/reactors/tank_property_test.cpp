// Properties of the continuous stirred tank over everything its boxes
// accept: random models, feeds, rate constants, orders, modes and
// quantities, typed as texts, run through the tank's own calculation
// (CheckContiInputs, RunTank) and read as its boxes would show them; each
// shown value against the steady state the test solves itself, or a refusal
// that names its reason where the inputs have no steady state in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "reactors/conti_property.h"

namespace {

using namespace reactor_test;
using testing_support::logUniform;
using testing_support::uniform;

/** Runs the tank as its "Start" does and judges what it shows. */
void checkTank(const Typed& t) {
    RC_TAG(t.model);
    RC_LOG() << t.describe() << "\n";
    const RunShown<TankTexts> r = runTankCore(t);
    RC_ASSERT(r.checks == std::string());
    outcomeTally().add("tank", t.mode, t.model, r.outcome);
    const std::string wrong = judgeTank(t, r.outcome, r.texts);
    if (!wrong.empty()) RC_FAIL(wrong);
}

/** A conversion as typed for the inputs of t: anywhere, from 1e-12 up,
 *  within 1e-12 of 1, up to 1e-12 below the equilibrium's (reversible
 *  models: mostly 1E-6..1E-14) or below what B fed short of A allows, or
 *  below 0 (reversible models). */
std::string drawConversion(const Typed& t) {
    return sizeFree([t]() -> std::string {
        const int digits = *rc::gen::element(3, 7, 15);
        switch (*rc::gen::inRange(0, reversibleModel(t.model) ? 8 : 5)) {
        case 0: return typed(*uniform(1e-3, 0.999), digits);
        case 1: return typed(*logUniform(1e-12, 0.5), digits);
        case 2: {
            // typed close to 1: 1 - U = m 10^-e with up to six digits in m
            const int e = *rc::gen::inRange(2, 18);
            const auto power = [](int p) { return static_cast<long long>(std::llround(std::pow(10.0, p))); };
            const long long lowest = e > 12 ? power(e - 12) : 1;  // 1 - U not below 1e-12
            const long long m = *rc::gen::inRange<long long>(lowest, std::min<long long>(999999, power(e) - 1) + 1);
            return conversionCloseToOne(m, e);
        }
        case 3: case 6: case 7: {
            // close to the conversion at equilibrium (single-equilibrium models:
            // the longest residence time's), from either side of 0; with an
            // equilibrium mostly 1E-6..1E-14 short of it, where the line lies
            const TankInputs in = referenceInputs(t);
            const R Ueq = conversionOf(in, tankAtTau(in, 1e60L));
            // the U box takes no number beyond the Single range: an
            // equilibrium beyond it is approached up to the box's end
            const R reach = std::clamp(Ueq, -R(FLT_MAX), R(FLT_MAX));
            const bool close = reversibleModel(t.model) && *rc::gen::inRange(0, 4) != 0;
            return typed(static_cast<double>(reach * (1 - (close ? *logUniform(1e-14, 1e-6) : *logUniform(1e-12, 0.1)))),
                         close ? 17 : 15);
        }
        case 4: {
            // close to what B fed short of A allows
            const R limit = meant(t.feed[2]) / meant(t.feed[1]);
            if (!bGoesWithA(t.model) || !(limit < 1)) return typed(*logUniform(1e-12, 0.5), digits);
            return typed(static_cast<double>(limit * (1 - *logUniform(1e-12, 0.1))), 15);
        }
        case 5: return typed(-*logUniform(1e-12, 10), digits);
        default: return {};
        }
    });
}

} // namespace

VELORAN_PROP(TankProperty, ResidenceTimeGivenShowsTheSteadyState, 500,
             [] { checkTank(ownDraw(1, [] { return drawTyped({2, 3, 4}, false); })); });

VELORAN_PROP(TankProperty, ConversionGivenShowsTheResidenceTimeThatReachesIt, 500, [] {
    const Typed t = ownDraw(2, [] {
        Typed drawn = drawTyped({0, 1}, false);
        drawn.U = drawConversion(drawn);
        return drawn;
    });
    if (num::val(t.U) == 0) return;
    checkTank(t);
});

namespace {

using Q = __float128;

Q absQ(Q v) { return v < 0 ? -v : v; }

/** The move of each shown value of model 8 (A <=> P) in a tank over half a
 *  unit of its seventh digit, from the steady state in closed form and its
 *  derivatives, in quadruple precision: x = tau (k1 A0 - k2 P0) / (1 + tau
 *  (k1 + k2)) with tau given; tau = A0 U / (k1 A0 (1 - U) - k2 (P0 + A0 U))
 *  with U given. Each typed number (numbers held alike moved as one) by half
 *  the spacing of its Double. */
R closedFormOpen(const Typed& t) {
    const Meant m = meantOf(t);
    const Q A0 = m.in.in[1], P0 = m.in.in[4], k1 = m.in.k[1], k2 = m.in.k[2], V = m.V;
    // the inputs as one vector: A0, P0, k1, k2, V, then tau or U
    const bool uGiven = t.mode == 0;
    const R sixth = uGiven ? m.U : m.tau;
    auto values = [&](const std::array<Q, 6>& in) {
        const Q a0 = in[0], p0 = in[1], c1 = in[2], c2 = in[3];
        Q x, tau;
        if (uGiven) {
            x = a0 * in[5];
            tau = x / (c1 * (a0 - x) - c2 * (p0 + x));
        } else {
            tau = in[5];
            x = tau * (c1 * a0 - c2 * p0) / (1 + tau * (c1 + c2));
        }
        // the values the tank shows: U, V*, tau, the extent, c(A), c(P)
        return std::array<Q, 6>{x / a0, in[4] / tau, tau, x, a0 - x, p0 + x};
    };
    const std::array<Q, 6> in{A0, P0, k1, k2, V, Q(sixth)};
    const std::array<Q, 6> at = values(in);
    // derivatives by a central difference in quadruple precision: a step of
    // 1E-20 of each input, far inside the response's linear range here
    std::map<double, std::pair<R, std::vector<int>>> groups;
    const R roundings[] = {heldAsDouble(m.in.in[1]), heldAsDouble(m.in.in[4]), heldAsDouble(m.in.k[1]),
                           heldAsDouble(m.in.k[2]),  heldAsDouble(m.V),
                           uGiven ? heldAsDouble(std::min(m.U, m.rest)) : heldAsDouble(m.tau)};
    const R sixthScale = uGiven ? std::min(m.U, m.rest) / m.U : 1;  // U moves as much as the smaller of U, 1 - U
    for (int i = 0; i < 6; ++i) {
        int e = 0;
        auto& g = groups[std::frexp(static_cast<double>(R(in[static_cast<std::size_t>(i)])), &e)];
        g.first = std::max(g.first, roundings[i]);
        g.second.push_back(i);
    }
    std::array<R, 6> moved{};
    for (const auto& [mantissa, group] : groups) {
        const Q h = Q(1e-20L);
        std::array<Q, 6> up = in, down = in;
        for (int i : group.second) {
            const Q by = in[static_cast<std::size_t>(i)] * h * (i == 5 ? Q(sixthScale) : Q(1));
            up[static_cast<std::size_t>(i)] += by;
            down[static_cast<std::size_t>(i)] -= by;
        }
        const std::array<Q, 6> vu = values(up), vd = values(down);
        for (std::size_t j = 0; j < 6; ++j)
            moved[j] += static_cast<R>(absQ((vu[j] - vd[j]) / (2 * h) / at[j])) * group.first;
    }
    R open = 0;
    for (std::size_t j = 0; j < 6; ++j) {
        const R v = static_cast<R>(at[j]);
        open = std::max(open, moved[j] * std::fabs(v) / halfUnitOfSeventh(v));
    }
    return open;
}

} // namespace

// The spread the properties judge by (the test's own steady state, its own
// probes) against the closed form of A <=> P differentiated in quadruple
// precision: with the feed, or the conversion asked for, 1E-6 to 1E-14 short
// of the equilibrium, over the line of half a unit and far on both sides.
TEST(TankSpread, TheTestsOwnSpreadMatchesTheClosedFormInQuadruplePrecision) {
    for (const double gap : {1e-6, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-14}) {
        for (const int mode : {0, 3}) {
            Typed t;
            t.model = 8;
            t.mode = mode;
            t.feed = {"", "1.37", "0", "0", "0", "0"};
            t.k = {"", "2.5", "0.75", "0"};
            t.V = "1.2";
            if (mode == 3) {
                t.feed[4] = typed(1.37 * 2.5 / 0.75 * (1 - gap), 17);  // P0 short of K A0
                t.tau = "7.3";
            } else {
                t.feed[4] = "0.1";
                const double Ueq = (2.5 / 0.75 * 1.37 - 0.1) / ((1 + 2.5 / 0.75) * 1.37);
                t.U = typed(Ueq * (1 - gap), 17);
            }
            SCOPED_TRACE(t.describe());
            const R exact = closedFormOpen(t);
            const R ours = digitsReach(t, [&t](const Meant& moved) {
                               std::vector<std::vector<R>> all;
                               for (const Expected& e : expectedOf(moved, t.mode)) all.push_back(valuesOf(e));
                               return all;
                           }).open;
            EXPECT_NEAR(static_cast<double>(ours / exact), 1.0, 1e-3) << "ours " << static_cast<double>(ours)
                                                                        << ", closed form " << static_cast<double>(exact);
        }
    }
}
