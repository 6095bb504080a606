// Properties of the batch and tube runs with the conversion U(A) given, over
// every model and everything their boxes accept: feeds 1e-12..1e3, constants
// 1e-12..1e12, orders 0.25..3, U typed down to 1e-12 and up to 1 - 1e-12,
// close to the equilibrium or to the B that is fed, below 0 where A may be
// formed. Every shown value is compared with the test's own solution at the
// first time its c(A) reaches c(A,0)(1 - U) of the typed digits; a refusal
// must name its true reason.
#include "reactors/conti_calc.h"
#include "reactors/conversion_property.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

using reactor_test::ConversionCase;

VELORAN_PROP(BatchConversionProperty, ShowsTheTimeAndOutletOfTheTypedConversionOrItsReason, 300, [] {
    const int model = *rc::gen::inRange(1, 21);
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    RC_TAG(model);
    vel::Workspace ws = c.ws;
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunBatch(ws, msgs, true, num::complement(c.U.text));
    const std::string verdict = reactor_test::judgeConversion(c, out, ws, 0);
    if (!verdict.empty()) RC_FAIL(c.Describe() + ": " + verdict);
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
});

VELORAN_PROP(TubeConversionProperty, ShowsTheTimeLengthAndOutletOfTheTypedConversionOrItsReason, 150, [] {
    const int model = *rc::gen::inRange(1, 21);
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    RC_TAG(model);
    vel::Workspace ws = c.ws;
    ws.vRohr = *testing_support::logUniform(1e-20, 1e20);
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunTube(ws, msgs, vel::kTubeConversionGiven, num::complement(c.U.text));
    const std::string verdict = reactor_test::judgeConversion(c, out, ws, ws.vRohr);
    if (!verdict.empty()) RC_FAIL(c.Describe() + ", v " + reactor_test::shortest(ws.vRohr) + ": " + verdict);
});

} // namespace
