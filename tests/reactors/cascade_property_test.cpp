// Properties of the stirred-tank cascade over everything its boxes accept:
// random models, 2 to 7 tanks, feeds, rate constants, orders and each of
// its modes, typed as texts, run through the cascade's own calculation
// (CheckCascadeInputs, RunCascade) and read as its boxes and labels would
// show them; each shown value against the tanks' steady states the test
// solves itself stage by stage, or a refusal that names its reason.
#include <gtest/gtest.h>

#include <string>

#include "reactors/conti_property.h"

namespace {

using namespace reactor_test;

/** Runs the cascade as its "Start" does and judges what it shows. */
void checkCascade(const Typed& t) {
    RC_TAG(t.model);
    RC_LOG() << t.describe() << "\n";
    const RunShown<CascadeTexts> r = runCascadeCore(t);
    RC_ASSERT(r.checks == std::string());
    RC_ASSERT(!r.notReachable);  // the engine shows no box for it: every stage has a steady state
    outcomeTally().add("cascade", t.mode, t.model, r.outcome);
    const std::string wrong = judgeCascade(t, r.outcome, r.texts);
    if (!wrong.empty()) RC_FAIL(wrong);
}

} // namespace

VELORAN_PROP(CascadeProperty, EveryStageShowsItsSteadyState, 400, [] { checkCascade(ownDraw(3, [] { return drawTyped({2, 3, 4}, true); })); });
