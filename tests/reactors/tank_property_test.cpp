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
