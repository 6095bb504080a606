// Properties of the batch and tube runs with the conversion U(A) given, over
// every model (drawn uniformly) and everything their boxes accept: feeds
// and constants from 1e-12 up to 3.4e38 (mostly below 1e3 and 1e12), orders
// 0.25..3, U typed down to 1e-12 and up to 1 - 1e-12, close to the
// equilibrium or to the B that is fed, below 0 where A may be formed. Every
// shown value is compared with the test's own solution at the first time its
// c(A) reaches c(A,0)(1 - U) of the typed digits; a refusal must name its
// true reason, "nicht genau genug" only where the typed inputs, moved within
// their rounding, move a shown digit (RapidCheck's tags count the outcomes
// per model; VELORAN_PROP_TALLY prints them by model family).
#include "reactors/conti_calc.h"
#include "reactors/conversion_property.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

using reactor_test::ConversionCase;

TEST(BatchConversionProperty, ShowsTheTimeAndOutletOfTheTypedConversionOrItsReason) {
    testing_support::checkProperty(300, [] {
    const int model = *testing_support::anyOf(1, 21);
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    vel::Workspace ws = c.ws;
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunBatch(ws, msgs, true, num::complement(c.U.text));
    RC_TAG(model, reactor_test::outcomeName(out));
    reactor_test::countConversion("batch", model, out, reactor_test::judgeConversion(c, out, ws, 0), c.Describe());
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["batch"], 0);
}

TEST(TubeConversionProperty, ShowsTheTimeLengthAndOutletOfTheTypedConversionOrItsReason) {
    testing_support::checkProperty(150, [] {
    const int model = *testing_support::anyOf(1, 21);
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    vel::Workspace ws = c.ws;
    ws.vRohr = *testing_support::logUniform(1e-20, 1e20);
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunTube(ws, msgs, vel::kTubeConversionGiven, num::complement(c.U.text));
    RC_TAG(model, reactor_test::outcomeName(out));
    reactor_test::countConversion("tube", model, out, reactor_test::judgeConversion(c, out, ws, ws.vRohr),
                                  c.Describe() + ", v " + reactor_test::shortest(ws.vRohr));
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["tube"], 0);
}

// A (+ B) <=> C => P with the back reaction from 1e20 up to the Single's
// top: a pair that turns over far more than it holds per unit time beside
// the slow C => P, its partners comparable or one far above the other, in
// the batch and the tube.
TEST(FastEquilibriumConversionProperty, ShowsTheTimeAndOutletOfTheTypedConversionOrItsReason) {
    testing_support::checkProperty(120, [] {
    const int model = *rc::gen::element(15, 18);
    const bool tube = *rc::gen::arbitrary<bool>();
    const ConversionCase c = *reactor_test::conversionCase(model, 1e20);
    RC_PRE(c.Checked());
    vel::Workspace ws = c.ws;
    if (tube) ws.vRohr = *testing_support::logUniform(1e-20, 1e20);
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = tube ? vel::RunTube(ws, msgs, vel::kTubeConversionGiven, num::complement(c.U.text))
                                      : vel::RunBatch(ws, msgs, true, num::complement(c.U.text));
    RC_TAG(model, tube ? "tube" : "batch", reactor_test::outcomeName(out));
    const std::string window = tube ? "tube, fast pair" : "batch, fast pair";
    reactor_test::countConversion(window, model, out, reactor_test::judgeConversion(c, out, ws, tube ? ws.vRohr : 0),
                                  c.Describe() + (tube ? ", v " + reactor_test::shortest(ws.vRohr) : ""));
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["batch, fast pair"] + reactor_test::conversionTally().wrong["tube, fast pair"], 0);
}

} // namespace
