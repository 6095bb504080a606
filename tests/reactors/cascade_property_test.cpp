// Properties of the stirred-tank cascade over everything its boxes accept:
// random models, 2 to 7 tanks, feeds, rate constants, orders and each of
// its modes, typed as texts, run through the cascade's own calculation
// (CheckCascadeInputs, RunCascade) and read as its boxes and labels would
// show them; each shown value against the tanks' steady states the test
// solves itself stage by stage, or a refusal that names its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/conti_calc.h"
#include "reactors/conti_property.h"

namespace {

using namespace reactor_test;

/** Runs the cascade as its "Start" does and judges what it shows. */
void checkCascade(const Typed& t) {
    RC_TAG(t.model);
    RC_LOG() << t.describe() << "\n";
    vel::Workspace ws = workspaceOf(t);
    double V = num::val(t.V), VStrom = num::val(t.VStrom);
    bool reset = false;
    RC_ASSERT(vel::CheckCascadeInputs(ws, t.mode, V, inputsShown(t.model), reset) == std::string());
    vel::Array2D<double> stage;
    std::vector<double> U;
    const vel::CascadeRun run = vel::RunCascade(ws, t.N, t.mode, V, VStrom, stage, U);

    Outcome o;
    o.result = !run.failed();
    o.calcError = run.error;
    o.said = run.beyond;
    RC_ASSERT(!run.notReachable);  // the engine shows no box for it: every stage has a steady state
    CascadeTexts shown;
    auto text = [](double v) { return num::singleText(static_cast<float>(v)); };
    shown.quantity = text(t.mode == 2 ? ws.tReaktor : t.mode == 3 ? VStrom : V);
    shown.U = text(U.back());
    shown.stage.resize(static_cast<std::size_t>(t.N) + 1);
    shown.label.resize(static_cast<std::size_t>(t.N) + 1);
    for (int k = 1; k <= t.N; ++k) {
        for (int s = 1; s <= 5; ++s) shown.stage[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = text(stage(k, s));
        shown.label[static_cast<std::size_t>(k)] = vel::StageConversionText(U[static_cast<std::size_t>(k)], '.');
    }
    const std::string wrong = judgeCascade(t, o, shown);
    if (!wrong.empty()) RC_FAIL(wrong);
}

} // namespace

VELORAN_PROP(CascadeProperty, EveryStageShowsItsSteadyState, 400, [] {
    Typed t;
    t.model = *contiModel();
    t.mode = *rc::gen::inRange(2, 5);
    t.N = *rc::gen::inRange(2, 8);
    drawFeedsAndConstants(t);
    t.V = *typedQuantity();
    t.VStrom = *typedQuantity();
    t.tau = *typedQuantity();
    checkCascade(t);
});
