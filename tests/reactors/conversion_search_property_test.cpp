// Properties of the batch and tube runs with the conversion U(A) given, over
// every model (drawn uniformly, or the one VELORAN_PROP_MODEL names) and
// everything their boxes accept: feeds and constants from 1e-12 up to 3.4e38
// (mostly below 1e3 and 1e12), orders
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

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using reactor_test::ConversionCase;

/** Runs a printed case in the batch (v = 0) or in the tube at velocity v;
 *  `after` is the workspace it leaves. */
vel::CalcOutcome runTyped(const ConversionCase& c, double v, vel::Workspace& after) {
    after = c.ws;
    after.vRohr = v;
    testing_support::ScriptedMessages msgs;
    return v > 0 ? vel::RunTube(after, msgs, vel::kTubeConversionGiven, vel::TypedConversionOf(c.U.text))
                 : vel::RunBatch(after, msgs, true, vel::TypedConversionOf(c.U.text));
}

/** Runs a drawn case in the batch or, with a velocity drawn, in the tube,
 *  and counts its verdict under "batch, <kind>" or "tube, <kind>"; a run
 *  without a result leaves the workspace as it was. */
void runInBatchOrTube(const ConversionCase& c, int model, bool tube, const std::string& kind) {
    vel::Workspace ws = c.ws;
    if (tube) ws.vRohr = *testing_support::logUniform(1e-20, 1e20);
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = tube ? vel::RunTube(ws, msgs, vel::kTubeConversionGiven, vel::TypedConversionOf(c.U.text))
                                      : vel::RunBatch(ws, msgs, true, vel::TypedConversionOf(c.U.text));
    RC_TAG(model, tube ? "tube" : "batch", reactor_test::outcomeName(out));
    reactor_test::countConversion((tube ? "tube, " : "batch, ") + kind, model, out,
                                  reactor_test::judgeConversion(c, out, ws, tube ? ws.vRohr : 0),
                                  c.Describe() + (tube ? ", v " + reactor_test::shortest(ws.vRohr) : ""));
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
}

TEST(BatchConversionProperty, ShowsTheTimeAndOutletOfTheTypedConversionOrItsReason) {
    reactor_test::checkOwnProperty(300, [] {
    const int model = reactor_test::drawnModel();
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    vel::Workspace ws = c.ws;
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunBatch(ws, msgs, true, vel::TypedConversionOf(c.U.text));
    RC_TAG(model, reactor_test::outcomeName(out));
    reactor_test::countConversion("batch", model, out, reactor_test::judgeConversion(c, out, ws, 0), c.Describe());
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["batch"], 0);
}

// The tube draws its velocity first and its cases with a seed of its own:
// none is a batch draw with a velocity added.
TEST(TubeConversionProperty, ShowsTheTimeLengthAndOutletOfTheTypedConversionOrItsReason) {
    reactor_test::checkOwnProperty(150, [] {
    const double v = *testing_support::logUniform(1e-20, 1e20);
    const int model = reactor_test::drawnModel();
    const ConversionCase c = *reactor_test::conversionCase(model);
    RC_PRE(c.Checked());
    vel::Workspace ws = c.ws;
    ws.vRohr = v;
    testing_support::ScriptedMessages msgs;
    const vel::CalcOutcome out = vel::RunTube(ws, msgs, vel::kTubeConversionGiven, vel::TypedConversionOf(c.U.text));
    RC_TAG(model, reactor_test::outcomeName(out));
    reactor_test::countConversion("tube", model, out, reactor_test::judgeConversion(c, out, ws, ws.vRohr),
                                  c.Describe() + ", v " + reactor_test::shortest(ws.vRohr));
    if (out != vel::CalcOutcome::Ok) RC_ASSERT(ws.tReaktor == c.ws.tReaktor && ws.cEnd == c.ws.cEnd);
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["tube"], 0);
}

/** U typed for A + B => P fed c(A,0) and c(B,0) (round numbers of at most
 *  three decimals, c(A,0) one of 0.5, 1, 2, 4, 10, 100) so that what is
 *  left of B, c(B,0) - c(A,0) U, is exactly (m + (50 + off) / 100) 10^(e -
 *  6): `off` hundredths of a unit of its 7th digit beyond the turn between
 *  two shown values (m: its first seven digits). Empty where U's digits
 *  do not fit in 32 decimals. */
std::string typedLeavingB(double A0, double B0, int e, long long m, int off) {
    using Big = __int128;
    auto ten = [](int n) {
        Big p = 1;
        for (int i = 0; i < n; ++i) p *= 10;
        return p;
    };
    constexpr int places = 32;
    if (e - 8 + places < 2) return "";
    const Big left = static_cast<Big>(100 * m + 50 + off) * ten(e - 8 + places);
    Big reacted = static_cast<Big>(std::llround(B0 * 1000)) * ten(places - 3) - left;  // c(A,0) U
    if (A0 == 0.5) {
        reacted *= 2;
    } else {
        const auto a = static_cast<Big>(A0);
        if (reacted % a != 0) return "";
        reacted /= a;
    }
    std::string digits;
    for (int i = 0; i < places; ++i, reacted /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(reacted % 10)));
    if (reacted != 0) return "";
    digits.erase(digits.find_last_not_of('0') + 1);
    return "0." + digits;
}

// A (+ B) <=> C => P with the back reaction from 1e20 up to the Single's
// top: a pair that turns over far more than it holds per unit time beside
// the slow C => P, its partners comparable or one far above the other, in
// the batch and the tube. Drawn where the program answers: the pair's
// balance K = k1 / k2 (model 18: k1 c(B,0) / k2) from 1e-12 to 1e12, and
// k3 so that A goes at about k3 K / (1 + K) = 1e-2..1e4 per unit time,
// which reaches even 1 - U = 1e-12 well within the work bound; most draws
// check a value.
TEST(FastEquilibriumConversionProperty, ShowsTheTimeAndOutletOfTheTypedConversionOrItsReason) {
    reactor_test::checkOwnProperty(120, [] {
    const int model = *rc::gen::element(15, 18);
    const bool tube = *rc::gen::arbitrary<bool>();
    ConversionCase c = *reactor_test::conversionCase(model, 1e20);
    const double balance = *testing_support::logUniform(1e-12, 1e12), pace = *testing_support::logUniform(1e-2, 1e4);
    const double k2 = c.ws.kConst[2], partner = model == 18 ? c.ws.c0[2] : 1;
    c.ws.kConst[1] = balance * k2 / partner;
    c.ws.kConst[3] = pace * (1 + balance) / balance;
    RC_PRE(std::isfinite(c.ws.kConst[1]) && c.ws.kConst[1] <= num::kSingleMax && c.ws.kConst[1] >= 1e-12);
    RC_PRE(c.ws.kConst[3] <= num::kSingleMax);
    for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = c.ws.kConst[i];
    RC_PRE(c.Checked());
    runInBatchOrTube(c, model, tube, "fast pair");
    });
    auto& tally = reactor_test::conversionTally();
    EXPECT_EQ(tally.wrong["batch, fast pair"] + tally.wrong["tube, fast pair"], 0);
    const auto [batchShown, batchRuns] = tally.ShownOf("batch, fast pair");
    const auto [tubeShown, tubeRuns] = tally.ShownOf("tube, fast pair");
    EXPECT_GT(2 * (batchShown + tubeShown), batchRuns + tubeRuns) << "most draws check a value: " << batchShown + tubeShown << " of "
                                                                  << batchRuns + tubeRuns;
}

// The single equilibria run up to (or back towards) their rest, and A + B
// => P up to the B that is fed, 1E-06 to 1E-14 of the limit short of it:
// there the rounding of the typed inputs moves t (or what is left of B) by
// about half a unit of its last digit, and the line between a result and
// "nicht genau genug" is drawn from both sides. Half the draws are aimed
// at the line: the test's own measure, which grows about as one over the
// way still to go, taken 1E-09 short of the limit and the way scaled so
// that it falls between 0.5 and 2. A third lie at the end itself, 1E-19
// to 1E-12 of U short of it or beyond, typed to more digits than a
// Double holds: where the rounding of the inputs moves the end across
// the conversion, they do not decide whether it is reached at all. A +
// B => P fed round numbers leaves B beside the turn of a shown digit,
// where the digits typed beyond U's Double decide it. The batch and the
// tube draw apart.
TEST(NearTheLineConversionProperty, ShowsWhereTheTypedDigitsDecideAndRefusesWhereTheyDoNot) {
    reactor_test::checkOwnProperty(200, [] {
    const int model = *rc::gen::weightedElement<int>({{3, 4}, {1, 8}, {1, 12}, {1, 17}, {1, 19}});
    const bool tube = *rc::gen::arbitrary<bool>();
    ConversionCase c = *reactor_test::conversionCase(model);
    double limit = 0;
    bool roundFeeds = false;
    if (model == 4) {
        roundFeeds = *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
        if (roundFeeds) {
            // feeds typed as round numbers, held exactly: what is left of B
            // then owes its spread to U's rounding alone
            c.ws.c0[1] = *rc::gen::element(0.5, 1.0, 2.0, 4.0, 10.0, 100.0);
            c.ws.c0[2] = c.ws.c0[1] * *rc::gen::element(0.25, 0.5, 0.75);
            c.run.c0[1] = c.ws.c0[1];
            c.run.c0[2] = c.ws.c0[2];
        }
        RC_PRE(c.ws.c0[2] > 0 && c.ws.c0[2] < c.ws.c0[1]);
        limit = c.ws.c0[2] / c.ws.c0[1];
    } else {
        vel::Workspace probe = c.ws;
        probe.UA = 0.01;
        limit = vel::CheckEquilibrium(probe, vel::ReactorKind::Batch, true).limit;
    }
    RC_PRE(std::isfinite(limit) && limit != 0 && std::fabs(limit) < num::kSingleMax);
    auto shortOf = [&](double way) { return reactor_test::typedConversion(reactor_test::shortest(limit * (1 - way))); };
    if (roundFeeds) {
        // what is left of B a few hundredths of a unit of its 7th digit
        // beside the turn between two shown values, its first digit 1, at
        // the power of ten where U's rounding moves it by 0.3..0.9 half
        // units: the digits typed beyond U's Double decide the one shown
        const double U = c.ws.c0[2] / c.ws.c0[1], moves = 2 * c.ws.c0[1] * reactor_test::halfSpacing(std::min(U, 1 - U)) * 1e6;
        const int e = static_cast<int>(std::ceil(std::log10(moves / 0.9)));
        RC_PRE(moves / std::pow(10.0, e) >= 0.3);
        const int off = *rc::gen::element(-1, 1) * *rc::gen::inRange(6, 21);
        const std::string text = typedLeavingB(c.ws.c0[1], c.ws.c0[2], e, *rc::gen::inRange(1000000LL, 2000000LL), off);
        RC_PRE(!text.empty());
        c.U = reactor_test::typedConversion(text);
    } else if (const long double end = reactor_test::endOf(c.run, limit); std::isfinite(end) && *rc::gen::inRange(0, 3) == 0) {
        c.U = reactor_test::typedConversion(*reactor_test::aroundTheEnd(limit, end));
    } else {
        double way = *testing_support::logUniform(1e-14, 1e-6);
        if (*rc::gen::arbitrary<bool>()) {
            // the measure at a way still to go, and the way scaled by it
            // (twice: a value's last digit shown steps tenfold where it
            // passes a power of ten)
            const double target = *testing_support::logUniform(0.5, 2);
            const long double tMost = vel::IntegratedNumerically(model) ? vel::kMaxNumericalTime : num::kSingleMax;
            way = 1e-9;
            for (int pass = 0; pass < 2; ++pass) {
                ConversionCase aim = c;
                aim.U = shortOf(way);
                const auto truth = reactor_test::conversionTime(aim.run, aim.U.U, aim.U.rest, tMost);
                RC_PRE(truth.kind == reactor_test::ConversionTruth::Reached);
                const long double spread = reactor_test::inputSpread(aim, truth, tMost);
                RC_PRE(std::isfinite(spread) && spread > 0);
                way = std::clamp(static_cast<double>(way * spread / target), 1e-17, 0.1);
            }
        }
        c.U = shortOf(way);
    }
    c.ws.UA = num::val(c.U.text);
    RC_PRE(c.Checked());
    runInBatchOrTube(c, model, tube, "near the line");
    });
    EXPECT_EQ(reactor_test::conversionTally().wrong["batch, near the line"] + reactor_test::conversionTally().wrong["tube, near the line"], 0);
}

// Draws whose outcome the verdict once judged wrong, the program right, and
// an outcome the verdict must not take. The enzyme fed 8.1E+33 of ES binds
// 1.4E-09 of E at once: c(E) reaches U = 2.8E-12 at t = 1.184437E-48
// (mpmath, 40 digits), below the smallest Single; the bound on what ES can
// grow to, taken as the difference of two amounts near that feed, said it
// never gets there. The enzyme saturated by 3.4E+38 or 6.6E+37 of S, which
// ES => E + P turns over at no more than k3 c(ES) per unit time: E rises
// only as S runs out, after 7.8E+22 or 1.2E+12 time units, reachable but
// beyond the work bound. A + B <=> C => P fed 3.4E+38 of C, which splits
// into 6.7E+13 of A and B at once and drains by k3 = 3.1E-08 per second: A
// at the target would still rise while C stays above the pair's balance
// there, and the pool A + C, which C => P drains no faster than k3 (A + C),
// keeps it so beyond the work bound ("zu aufwendig", though the test's own
// course cannot follow a pair that turns over 2.4E+34 per second). The
// enzyme bound at once by 7.1E+34 of S, which ES => E + P turns over at no
// more than k3 (E0 + ES0) = 9.4E+27 per second: up to the work bound S stays
// so far above where E at the target would rise that E never gets there.
// The enzyme saturated by 3.6E+17 or 2.5E+21 of S and set free as it runs
// out, within 1E-26 or 1E-22 time units, below the last bit of t =
// 2.535168E-08 or 8.581406: E meets U = -1.594622E-06 or -2.420189E-09
// with c(S) = 1.649747E-35 or 8.556426E-11 left (mpmath, 60 digits), not
// the 0 the course shows a bit later.
TEST(ConversionVerdict, TakesTheRightOutcomeOfFoundDraws) {
    struct Case {
        reactor_test::TypedDraw draw;
        vel::CalcOutcome out, wrong;
    };
    const Case cases[] = {
        {{10, {0, 501.58628989902627, 1.6791991008183673, 8.0856978062899512e+33, 1.9553743251247667e-09, 0},
          {0, 1.4223566054282989e+36, 2.0514111607658994e-12, 3.0870359468040985e-06}, "0.000000000002828934"},
         vel::CalcOutcome::TimeBelowRange, vel::CalcOutcome::Ok},
        {{10, {0, 2.5026040712944576e-10, 3.4028234663852886e+38, 0.0070299940195225992, 1000, 0},
          {0, 199474948.34079328, 5.3716780101862375e-10, 6.1912185646215462e+17}, "-0.000000001328603"},
         vel::CalcOutcome::TooMuchWork, vel::CalcOutcome::NotReachable},
        {{10, {0, 41.645470036436578, 6.5607692229165671e+37, 2.2216513490366592, 1.1752845301580628e-07, 0},
          {0, 479376582190.11591, 0.38015594227844701, 1.2088556434495486e+24}, "-0.00000006207578"},
         vel::CalcOutcome::TooMuchWork, vel::CalcOutcome::NotReachable},
        {{18, {0, 1.8001674880697207e-11, 1.4914995409578641e-10, 3.4028234663852886e+38, 0.014913366040479603, 0},
          {0, 5408004.9313174207, 7.1736746725236243e-05, 3.1369001250130932e-08}, "0.0002372196"},
         vel::CalcOutcome::TooMuchWork, vel::CalcOutcome::NotReachable},
        {{10, {0, 1.2182449655482724e-10, 7.0613402830974166e+34, 2.4027907137239096e+32, 2.6489847723477227e-05, 0},
          {0, 6.4623119865695209e+30, 8.1016868853295883e-08, 3.9094105555166369e-05}, "-0.00000000003576162"},
         vel::CalcOutcome::TooMuchWork, vel::CalcOutcome::NotReachable},
        {{10, {0, 0.00017712618731785635, 3.6337293755042586e+17, 1.0512870967043716e-08, 1.090385285890703, 0},
          {0, 3.6171801796254967e+37, 10331704.757385919, 8.0916546245913457e+28}, "-0.000001594622"},
         vel::CalcOutcome::Ok, vel::CalcOutcome::NotReachable},
        {{10, {0, 2.2868573639136465e-07, 2.4564001696142511e+21, 9.9999999999999998e-13, 744.9655902408997, 0},
          {0, 6.3195236824166389e+31, 3.5811294944042797e-11, 1.2516983921756912e+27}, "-0.000000002420189"},
         vel::CalcOutcome::Ok, vel::CalcOutcome::NotReachable},
    };
    for (const Case& e : cases) {
        const ConversionCase c = reactor_test::typedCase(e.draw);
        ASSERT_TRUE(c.Checked()) << c.Describe();
        vel::Workspace after = c.ws;
        testing_support::ScriptedMessages msgs;
        const vel::CalcOutcome out = vel::RunBatch(after, msgs, true, num::complement(c.U.text));
        EXPECT_EQ(out, e.out) << c.Describe();
        EXPECT_EQ(reactor_test::judgeConversion(c, out, after, 0), "") << c.Describe();
        EXPECT_NE(reactor_test::judgeConversion(c, e.wrong, after, 0), "") << c.Describe();
    }
}

// The enzyme set free as the last of its substrate is bound: within a bit
// of t, S falls at k1 c(E) = 1.4E+25 or 6.4E+36 per unit time, and what
// is left of it where E meets its target follows from the inputs alone
// (mpmath, 60 digits). A clock restarted a bit of t before moves S by
// several millionths of itself with each of its own last bits; S must come
// out with far fewer than half a unit of its 7th digit open, whatever
// step sequence the course takes on the way there.
TEST(ConversionVerdict, ReadsWhatIsLeftOfTheSubstrateWhereTheEnzymeMeetsItsTarget) {
    struct Case {
        reactor_test::TypedDraw draw;
        long double S;
    };
    const Case cases[] = {
        {{10, {0, 0.00017712618731785635, 3.6337293755042586e+17, 1.0512870967043716e-08, 1.090385285890703, 0},
          {0, 3.6171801796254967e+37, 10331704.757385919, 8.0916546245913457e+28}, "-0.000001594622"},
         1.6497471876143e-35L},
        {{10, {0, 2.2868573639136465e-07, 2.4564001696142511e+21, 9.9999999999999998e-13, 744.9655902408997, 0},
          {0, 6.3195236824166389e+31, 3.5811294944042797e-11, 1.2516983921756912e+27}, "-0.000000002420189"},
         8.556426320356e-11L},
    };
    for (const Case& e : cases) {
        const ConversionCase c = reactor_test::typedCase(e.draw);
        vel::Workspace after = c.ws;
        testing_support::ScriptedMessages msgs;
        ASSERT_EQ(vel::RunBatch(after, msgs, true, num::complement(c.U.text)), vel::CalcOutcome::Ok) << c.Describe();
        // a fiftieth of half a unit of the 7th digit
        EXPECT_NEAR(static_cast<double>(after.cEnd[2] / e.S), 1.0, 1e-9) << c.Describe() << "c(S) " << after.cEnd[2];
    }
}

// The measure a refusal is judged by: a stored input lies on one side of
// the typed one, so each input counts once, with the larger of its moves
// up and down, by half the spacing of the Doubles there, h(x) = 2^(floor(
// log2 |x|) - 53). A => P (first order): t = -ln(1 - U) / k, which the
// Double rounding of k moves by t h(k) / k and that of U by h(U) / ((1 - U)
// k); c(A) = c(A,0) (1 - U) and c(P) = c(A,0) U, which those of c(A,0) and
// of U (the smaller of U and 1 - U, m) move by h(c(A,0)) (1 - U or U) +
// c(A,0) h(m), where a number typed as 1 is held exactly (h = 0). The enzyme binding S at 7.5E+12 per second down to c(S) =
// 1.003371E-10 of 0.22: E0, S0 and U each moved by 2^-53 of themselves move
// c(S) by 0.483 of half its last unit (mpmath, 30 digits); by half the
// spacing of their Doubles (0.531, 0.574 and 0.541 of that) 0.796 together.
TEST(ConversionInputSpread, CountsEachInputOnceOnTheSideItMovesMost) {
    struct Case {
        int model;
        std::array<double, 6> c0;
        std::array<double, 4> k;
        const char* U;
        long double spread;  // 0: t's closed form
    };
    const Case cases[] = {
        {2, {0, 1, 0, 0, 0, 0}, {0, 0.15, 0, 0}, "0.3", 0},
        {10, {0, 7.539318364733365, 0.21766417357830428, 2.7893848502103804e-06, 9.9999999999999998e-13, 0},
         {0, 1e12, 9.9999999999999998e-13, 0.10195571254642381}, "0.028870537487324033", 0.796L},
    };
    for (const Case& e : cases) {
        ConversionCase c;
        engine_test::chooseModel(c.ws, e.model);
        vel::SetModelFlags(c.ws);
        c.U = reactor_test::typedConversion(e.U);
        c.run.model = e.model;
        for (std::size_t i = 1; i <= 5; ++i) c.run.c0[i] = e.c0[i];
        for (std::size_t i = 1; i <= 3; ++i) c.run.k[i] = static_cast<float>(e.k[i]);
        const auto truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << "model " << e.model;
        long double expected = e.spread;
        if (expected == 0) {
            const long double k = c.run.k[1], t = -std::log(c.U.rest) / k, A0 = c.run.c0[1], U = c.U.U, rest = c.U.rest;
            // half the spacing of the Doubles at 0.15 and 0.3; 1 is held exactly
            const long double hk = 0x1p-56L, hA0 = 0, hU = 0x1p-55L;
            expected = std::max({(t * hk / k + hU / (rest * k)) / reactor_test::halfSeventhDigit(t),
                                 (rest * hA0 + A0 * hU) / reactor_test::halfSeventhDigit(A0 * rest),
                                 (U * hA0 + A0 * hU) / reactor_test::halfSeventhDigit(A0 * U)});
        }
        EXPECT_NEAR(static_cast<double>(reactor_test::inputSpread(c, truth, 1e30L) / expected), 1.0, 0.01) << "model " << e.model;
    }
}


// The spread measured by probing the test's own course, against A <=> P in
// closed form: A - Aeq = (A0 - Aeq) e^(-(k1 + k2) t), so t = ln(n / d) /
// (k1 + k2) with n = k1 A0 - k2 P0 and d = k1 A0 (1 - U) - k2 (A0 U + P0),
// and each input's effect its exact derivative times its rounding, summed
// over the inputs; n and d (a difference of nearly equal terms 1E-14 short
// of the rest) in 113-bit arithmetic. Up to 1E-14 short of the rest from
// both sides, a rest that leaves little of A, and the draw whose time
// 26114.03 was shown although half a spacing of c(A,0) alone moves it by
// 9.5 half units.
TEST(ConversionInputSpread, AgreesWithTheExactEffectOfEachInputUpToTheRest) {
    using Quad = __float128;
    struct Case {
        double A0, P0, k1, k2;
        long double shortOfRest;  // 1 - U / Ueq; 0: U as typed
        const char* U;
    };
    std::vector<Case> cases;
    for (long double d : {1e-3L, 1e-6L, 1e-9L, 1e-12L, 1e-14L}) {
        cases.push_back({0.37, 0.052, 0.0042, 0.0017, d, ""});
        cases.push_back({0.0061, 2.9, 83.5, 0.61, d, ""});  // A formed back, U < 0
    }
    // a rest that leaves 2E-06 of A, 3.7E-16 of A0 short of it: the way
    // still to go 1.8E-10 of what is left
    cases.push_back({1.782486472793757e-12, 0, 746548.74287602678, 1.518952002836458, 0, "0.9999979653720844"});
    cases.push_back({1.782486472793757e-12, 0, 746548.74287602678, 1.518952002836458, 1e-13L, ""});
    cases.push_back({5.314e-12, 5.425e-12, 0.0004083, 0.0005703, 0, "-0.177715667023"});
    for (const Case& e : cases) {
        std::string text = e.U;
        const long double n0 = static_cast<long double>(e.k1) * e.A0 - static_cast<long double>(e.k2) * e.P0;
        if (e.shortOfRest != 0) text = reactor_test::shortest(static_cast<double>(n0 / ((e.k1 + static_cast<long double>(e.k2)) * e.A0) * (1 - e.shortOfRest)));
        const ConversionCase c = reactor_test::typedCase({8, {0, e.A0, 0, 0, e.P0, 0}, {0, e.k1, e.k2, 0}, text.c_str()});
        ASSERT_TRUE(c.Checked()) << c.Describe();
        const auto truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << c.Describe();
        const Quad A0 = e.A0, P0 = e.P0, k1 = e.k1, k2 = e.k2, U = c.U.U, rest = c.U.rest, K = k1 + k2;
        const Quad n = k1 * A0 - k2 * P0, d = k1 * A0 * rest - k2 * (A0 * U + P0);
        const long double t = std::log(static_cast<long double>(n / d)) / static_cast<long double>(K);
        auto h = [](double x) { return reactor_test::typedRounding(x) * std::fabs(static_cast<long double>(x)); };
        const long double least = std::min(std::fabs(c.U.U), std::fabs(c.U.rest));
        const long double hU = reactor_test::typedRounding(least) * least;
        auto q = [](Quad x) { return std::fabs(static_cast<long double>(x)); };
        const long double byT = q((k1 / n - (k1 * rest - k2 * U) / d) / K) * h(e.A0) + q((k2 / d - k2 / n) / K) * h(e.P0) +
                                q((A0 / n - A0 * rest / d) / K - Quad(t) / K) * h(e.k1) +
                                q(((A0 * U + P0) / d - P0 / n) / K - Quad(t) / K) * h(e.k2) + q(A0 / d) * hU;
        const long double absU = std::fabs(c.U.U);
        const long double byA = h(e.A0) * std::fabs(c.U.rest) + e.A0 * hU, byP = h(e.P0) + h(e.A0) * absU + e.A0 * hU,
                          byKsi = h(e.A0) * absU + e.A0 * hU;
        const long double exact = std::max({byT / reactor_test::halfSeventhDigit(t), byA / reactor_test::halfSeventhDigit(e.A0 * c.U.rest),
                                            byP / reactor_test::halfSeventhDigit(e.P0 + e.A0 * c.U.U),
                                            byKsi / reactor_test::halfSeventhDigit(e.A0 * c.U.U)});
        // the course's own t, within a tenth of how far the inputs move it
        // (U held in long double leaves 1e-19 of it: 1E-05 of the way still
        // to go 1E-14 short of the rest)
        EXPECT_LE(std::fabs(truth.t - t), 0.1L * byT + 1e-15L * t) << c.Describe();
        EXPECT_NEAR(static_cast<double>(reactor_test::inputSpread(c, truth, 1e30L) / exact), 1.0, 0.01)
            << c.Describe() << ": exact " << static_cast<double>(exact);
    }
}


// Found draws on either side of the line, by the test's own measure: A + B
// <=> 2P run back 1E+33 times faster than forward, whose t = 9.324988E-19
// the inputs' rounding moves by 0.086 half units (a result); A <=> P formed
// back towards its rest, t = 26114.02, which half a spacing of c(A,0) alone
// moves by 9.5 half units, and A + B <=> P + Q, t = 4.027546, which that
// of c(A,0), c(P,0) or U moves by 2.4E-06 of itself (both refused).
TEST(ConversionInputSpread, PutsFoundDrawsOnTheirSideOfTheLine) {
    struct Case {
        reactor_test::TypedDraw draw;
        long double least, most;  // the spread, in half units of the 7th digit
        vel::CalcOutcome out;
    };
    const Case cases[] = {
        {{12, {0, 3.6859674142465777e-10, 0.024256759433559556, 0, 9.6792938661219015e-10, 0}, {0, 1e-12, 9.7655993328585141e+33, 0},
          "-1.3129922526779336"},
         0.05L, 0.2L, vel::CalcOutcome::Ok},
        {{8, {0, 5.314e-12, 0, 0, 5.425e-12, 0}, {0, 0.0004083, 0.0005703, 0}, "-0.177715667023"}, 9.5L, 1e3L, vel::CalcOutcome::Inaccurate},
        {{19, {0, 6.346e-10, 1.465, 0, 0.01973, 0.4243}, {0, 0.005676, 16.57, 0}, "-31051418.6319"}, 19, 1e3L,
         vel::CalcOutcome::Inaccurate},
    };
    for (const Case& e : cases) {
        const ConversionCase c = reactor_test::typedCase(e.draw);
        ASSERT_TRUE(c.Checked()) << c.Describe();
        const auto truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << c.Describe();
        const long double spread = reactor_test::inputSpread(c, truth, 1e30L);
        EXPECT_GE(spread, e.least) << c.Describe();
        EXPECT_LE(spread, e.most) << c.Describe();
        for (const double v : {0.0, 0.37}) {
            vel::Workspace after;
            const vel::CalcOutcome out = runTyped(c, v, after);
            EXPECT_EQ(out, e.out) << c.Describe() << ", v " << v << ": spread " << static_cast<double>(spread);
            EXPECT_EQ(reactor_test::judgeConversion(c, out, after, v), "") << c.Describe() << ", v " << v;
        }
    }
}

// The test's own time where the rest lies so close to where A runs out
// that the root in the amount reacted cannot tell them apart: A + B <=> P
// + Q whose rest leaves 2.7E-20 of A, reached 1E-15 of A short of the
// end, at t = 1.327014568788E-05 (the closed form, mpmath at 80 digits),
// not 1.3270135E-05 as if A ran out; and A + B <=> 2P whose rest leaves
// 4.5392404077567E-16 of A, where U asks for 9.7E-28 less (1 - U 9.8E-18
// beyond the rest): never reached, not reached at t = 1.656481882E-19 as
// the conversion as far short of the rest would be. And A <=> P whose rest
// lies at U = k1 / (k1 + k2) = 9.99000999000999E-04 (taken as the amount
// reacted, the smaller side), where U asks for 1E-18 more: never reached.
TEST(ConversionInputSpread, TheReferenceKeepsTheRestThatLeavesAlmostNoA) {
    struct Case {
        reactor_test::TypedDraw draw;
        long double t;  // 0: never reached
    };
    const Case cases[] = {
        {{19, {0, 1.9766888348040564e-07, 0.0044028167979217568, 0, 7.8495531598167966e-12, 7.968069164707672e-09},
          {0, 591180243.56185174, 3.38156198108939e-07, 0}, "0.999999999999999"},
         1.3270145687876722e-05L},
        {{12, {0, 9.857246464475755e-11, 1500590690.8660328, 0, 26.95621239026017, 0}, {0, 157556619473.16971, 147.69450830779292, 0},
          "0.9999953950219018"},
         0},
        {{8, {0, 1, 0, 0, 0, 0}, {0, 0.001, 1, 0}, "0.000999000999001"}, 0},
    };
    for (const Case& e : cases) {
        const ConversionCase c = reactor_test::typedCase(e.draw);
        const auto truth = reactor_test::conversionTime(c.run, c.U.U, c.U.rest, 1e30L);
        if (e.t == 0) {
            EXPECT_EQ(truth.kind, reactor_test::ConversionTruth::NotBy) << c.Describe() << ": t " << static_cast<double>(truth.t);
            if (e.draw.model == 8) {  // the rest of A <=> P, in quadruple precision
                const __float128 k1 = e.draw.k[1], k2 = e.draw.k[2];
                EXPECT_GT(static_cast<__float128>(c.U.U), k1 / (k1 + k2)) << c.Describe();
            }
            for (const double v : {0.0, 0.37}) {
                vel::Workspace after;
                const vel::CalcOutcome out = runTyped(c, v, after);
                EXPECT_EQ(reactor_test::judgeConversion(c, out, after, v), "") << c.Describe() << ", v " << v;
            }
            continue;
        }
        ASSERT_EQ(truth.kind, reactor_test::ConversionTruth::Reached) << c.Describe();
        EXPECT_NEAR(static_cast<double>(truth.t / e.t), 1.0, 1e-9) << c.Describe();
    }
}

} // namespace
