// Properties of the batch and the tube reactor with the time given (the tube
// also with its length given) over every input their boxes accept: the
// outlet concentrations, the conversion of A and the extents the window
// shows, against the exact course computed in the test (exact_course.h); or
// the refusal the window gives, and only where it names a true reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>

#include "engine/exact_course.h"
#include "engine/numerical_models.h"
#include "engine/linear_reference.h"
#include "engine/property_draws.h"
#include "engine/taylor_reference.h"
#include "mainwindow/model_choice.h"
#include "reactors/conti_calc.h"
#include "reactors/outlet_reference.h"
#include "reactors/reactor_calc.h"
#include "support/scripted_messages.h"

namespace {

using engine_test::KineticsDraw;
using engine_test::LongSpecies;
using reactor_test::beyondTheBoxes;
using reactor_test::extents;
constexpr auto shows = reactor_test::showsSpecies;


/** Every value the window shows of a run against the exact ones. */
testing::AssertionResult runRight(const vel::Workspace& run, const LongSpecies& exact, const LongSpecies& change) {
    for (std::size_t s = 1; s <= 5; ++s) {
        if (!shows(run, s)) continue;
        if (auto r = engine_test::seventhDigit(exact[s], run.cEnd[s]); !r) return r << " (c_end slot " << s << ")";
    }
    const long double U = -change[1] / run.c0[1];
    if (auto r = engine_test::seventhDigit(U, run.UA); !r) return r << " (U(A))";
    const auto ksi = extents(run, change);
    for (std::size_t i = 1; i <= 2; ++i)
        if (auto r = engine_test::seventhDigit(ksi[i], run.ksi[i]); !r) return r << " (ksi " << i << ")";
    return testing::AssertionSuccess();
}

/** The batch (window 0) or the tube (1: time given, 2: length given at
 *  velocity v) run of d at t or l against the exact course; or the refusal
 *  the window gives, and only where it names a true reason. */
testing::AssertionResult runAgainstExact(const KineticsDraw& d, int window, double tReactor, double v = 0, double l = 0) {
    vel::Workspace ws;
    d.Into(ws);
    vel::SetModelFlags(ws);
    ws.tReaktor = tReactor;
    ws.vRohr = v;
    ws.lRohr = l;
    const vel::ReactorInputsShown shown{shows(ws, 2), ws.ParMaske[1] == '1', ws.ParMaske[2] == '1'};
    bool reset = false;
    const std::string refused = window == 0 ? vel::CheckBatchInputs(ws, vel::kBatchTimeGiven, shown, reset)
                                            : vel::CheckTubeInputs(ws, window == 1 ? vel::kTubeTimeGiven : vel::kTubeLengthGiven, shown, reset);
    if (!refused.empty()) {
        // the length l = t v (or the time l / v) beyond what its box holds
        // is the one refusal these draws may meet, and it says so
        if (window > 0 && refused.find("außerhalb des Zahlenbereichs") != std::string::npos) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "refused: " << refused;
    }
    if (const std::string r = vel::CheckEquilibrium(ws, window == 0 ? vel::ReactorKind::Batch : vel::ReactorKind::Tube, false).refusal;
        !r.empty())
        return testing::AssertionFailure() << "refused: " << r;

    testing_support::ScriptedMessages msgs;
    vel::Workspace run = ws;
    const vel::CalcOutcome r = window == 0 ? vel::RunBatch(run, msgs, false)
                                           : vel::RunTube(run, msgs, window == 1 ? vel::kTubeTimeGiven : vel::kTubeLengthGiven);
    const double t = window == 2 ? ws.lRohr / ws.vRohr : ws.tReaktor;
    if (vel::IsNumericalModel(d.model) && d.model != 20 && t > vel::kMaxNumericalTime) {
        // the documented bound of the integrated models, with its hint
        if (r == vel::CalcOutcome::TooMuchWork) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no hint of the bound of the integrated models";
    }
    if (!msgs.shown.empty()) return testing::AssertionFailure() << "message: " << msgs.last().text;
    engine_test::ExactCourse exact(d.model, d.k, d.c0, d.order, t);
    if (r == vel::CalcOutcome::ResultOutOfRange) {
        // right where a value the window shows lies beyond (or at the edge
        // of) what its Single box holds: U(A) of 1E+44 where 3.4E+38 of P
        // gives back A fed at 1E-06
        const LongSpecies y = exact.At(t);
        if (beyondTheBoxes(run, y, exact.Change())) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "refused as beyond the boxes, but every value fits them";
    }
    if (r != vel::CalcOutcome::Ok) return testing::AssertionFailure() << "no result";
    if (run.tReaktor != t) return testing::AssertionFailure() << "the time " << run.tReaktor << " for " << t;

    const LongSpecies y = exact.At(t);
    auto right = runRight(run, y, exact.Change());
    if (!right && exact.CanRecheck()) {
        const LongSpecies q = exact.Recheck(t);
        right = runRight(run, q, exact.Change());
    }
    if (!right && exact.CanSeries(t)) {
        const LongSpecies q = exact.Series(t);
        right = runRight(run, q, exact.Change());
    }
    if (!right)
        if (const auto q = exact.Closed(t)) right = runRight(run, *q, exact.Change());
    return right;
}

// 0: the batch window, 1: the tube with its time given, 2: with its length given
VELORAN_PROP(TimeGivenProperty, BatchAndTubeShowTheExactOutletConversionAndExtents, 150, [] {
    const KineticsDraw d = *engine_test::drawKinetics();
    const int window = *testing_support::anyOf(0, 3);
    const double t = *engine_test::drawTime(1e-30, 3.4e38);
    double v = 0, l = 0;
    if (window > 0) {
        v = *testing_support::logUniform(1e-6, 1e6);
        l = *engine_test::drawTime(1e-30, 3.4e38);
    }
    RC_LOG() << d.Text() << std::setprecision(17) << ", window " << window << ", t " << t << ", v " << v << ", l " << l
             << "\n";
    RC_TAG(d.model);
    if (auto right = runAgainstExact(d, window, t, v, l); !right) RC_FAIL(right.message());
});

/** The batch run of d at t against the Taylor series of its course, which
 *  carries what has reacted with its own digits however far below the
 *  concentrations that lies; a model of first-order steps against its
 *  exponential (the series loses digits of a stiff one's deep tail). */
testing::AssertionResult batchAgainstSeries(const KineticsDraw& d, double t) {
    vel::Workspace ws;
    d.Into(ws);
    vel::SetModelFlags(ws);
    ws.tReaktor = t;
    testing_support::ScriptedMessages msgs;
    vel::Workspace run = ws;
    const vel::CalcOutcome r = vel::RunBatch(run, msgs, false);
    LongSpecies y{}, change{};
    if (engine_test::IsLinearModel(d.model)) {
        y = engine_test::LinearCourse(d.model, d.k, d.c0).At(t, &change);
    } else {
        engine_test::TaylorCourse series(d.model, d.k, d.c0, d.order);
        y = series.At(t);
        change = series.Change();
    }
    // a value beyond its Single box (U(A) of -8E+38 where C of 6E+34 gives
    // back A fed at 6E-06) is refused as such
    if (r == vel::CalcOutcome::ResultOutOfRange && msgs.shown.empty() && beyondTheBoxes(run, y, change))
        return testing::AssertionSuccess();
    if (r != vel::CalcOutcome::Ok)
        return testing::AssertionFailure() << "no result" << (msgs.shown.empty() ? "" : ": " + msgs.last().text);
    return runRight(run, y, change);
}

/** A fixed batch case of the tables below. */
struct BatchCase {
    int model;
    std::array<double, 4> k;
    std::array<double, 6> c0;
    double t;
    KineticsDraw Draw() const {
        KineticsDraw d;
        d.model = model;
        d.k = k;
        d.c0 = c0;
        return d;
    }
};

} // namespace

// What has reacted far below the concentrations it is read beside (1e-15 of
// a feed of 1e-3, a slow reaction's extent beside a fast one's, a product
// formed beside a large feed of it, a feed of 1e12 beside ones of 1e-12):
// U(A) and both extents keep their seven digits, for every integrated model. Times from a tiny part of the fastest
// time scale up to where the Taylor series of the course (the reference)
// reaches.
VELORAN_PROP(TimeGivenProperty, WhatHasReactedFarBelowTheConcentrationsKeepsItsDigits, 60, [] {
    KineticsDraw d = *engine_test::drawKinetics({7, 9, 10, 13, 14, 15, 18});
    // now and then one feed far beyond the others (up to 1e12)
    const int huge = *testing_support::anyOf(0, 12);
    if (huge >= 1 && huge <= 4 && d.c0[static_cast<std::size_t>(huge)] > 0)
        d.c0[static_cast<std::size_t>(huge)] = *testing_support::logUniform(1e3, 1e12);
    long double feeds = 0, rate = 0;  // the fastest rate per concentration
    for (std::size_t s = 1; s <= 5; ++s) feeds += d.c0[s];
    for (const engine_test::Reaction& x : engine_test::reactionsOf(d.model)) {
        const long double k = d.k[static_cast<std::size_t>(x.k)];
        rate = std::max(rate, x.j == 0 ? k : k * 2 * feeds);
    }
    const double reach = *testing_support::logUniform(1e-20, 1e3);
    const double t = std::clamp(static_cast<double>(reach / rate), std::numeric_limits<double>::min(), vel::kMaxNumericalTime);
    RC_LOG() << d.Text() << std::setprecision(17) << ", t " << t << "\n";
    RC_TAG(d.model);
    if (auto right = batchAgainstSeries(d, t); !right) RC_FAIL(right.message());
});

// The cases the sweeps found, each a change far below the concentrations:
// model 7 with B's loss 1e-41 beside a second reaction 1e11 times faster and
// 1e-15 beside a feed of 4 of C; model 10 with P formed at 1e-30 beside 1e3
// of it while the complex dissociates 2000 times over; model 15 with a feed
// of 1.3e6 of C whose fast equilibrium lifts A to 2e4 before both drain to
// 4e-4 (what A gained, summed step by step, kept the rounding of 2e4).
TEST(TimeGivenBatch, WhatHasReactedFarBelowTheConcentrationsKeepsItsDigits) {
    for (const BatchCase& c : {
             BatchCase{7, {0, 1.000000000000001e-12, 14.272928170303178, 0},
                  {0, 2.5131504452726936e-11, 6.424653261616685e-11, 1.5657719418532294e-12, 1.000000000000001e-12, 0},
                  1.1237962918789009e-14 / 1.0000000000000004e-06},
             BatchCase{7, {0, 9.9999999999999998e-13, 2.2535615276342678e-09, 0},
                  {0, 0.0043911376845827618, 0.0043911376845827774, 4.0999096261573689, 1.000000000000001e-12, 0},
                  143.65030285404248 / 0.31303940846232037},
             BatchCase{10, {0, 1.000000000000001e-12, 219780.75691460259, 1.000000000000001e-12},
                  {0, 9.9999999999999998e-13, 1.000000000000001e-12, 9.9999999999999998e-13, 1000, 0},
                  9.0999777600053177e-09 / 1.0000000000000004e-06},
             BatchCase{15, {0, 13894.564544667261, 251.4720048972161, 251.4720048972161},
                  {0, 9.9999999999999998e-13, 0, 1256999.9954323724, 6.2747858464717931e-08, 0}, 0.071970589418996964},
             // E + S <=> ES => E + P with S bound within the first steps,
             // down by 1E+12 and more of its feed while its rate terms stay
             // at that feed's size: c(S) to its own digits, not to the
             // rounding of the feed (mpmath at 40 digits: 3.122460141501E-18;
             // 5.418312149613E-18; held at 1.001001001203E-12 beside terms
             // of 1E+03; from 2.7E-12 to 8.528421952565E-27 as k1 E0 =
             // 8.1E+37 binds it 3E+05 times over)
             BatchCase{10, {0, 1e6, 1e-12, 1}, {0, 2, 1, 0, 0, 0}, 4e-5},
             BatchCase{10, {0, 1e12, 1e-3, 1}, {0, 1000, 1, 0, 0, 0}, 4e-14},
             BatchCase{10, {0, 1e12, 1e3, 1}, {0, 1000, 1, 0, 0, 0}, 5e-14},
             BatchCase{10, {0, 0.91753284272611413, 6734694864.6146088, 0.23247375544044221},
                  {0, 8.8533087212036684e+37, 2.7360171087262177e-12, 102.8674521238694, 1.884701724880136e-05, 0},
                  3.9577267795401714e-33},
             // C of 6.4E+34 gives back 5.478837E+33 of A fed at 6.5E-06
             // within 4.8E-14 s: U(A) = -8.462623E+38 (exponential at 50
             // digits) lies beyond the Single box, and the window says so
             BatchCase{15, {0, 98.6362156411776, 1873768412260.6624, 49.395349508664737},
                  {0, 6.4741594974428006e-06, 0, 6.4172352194481177e+34, 0, 0}, 4.7627669849346851e-14},
         }) {
        EXPECT_TRUE(batchAgainstSeries(c.Draw(), c.t)) << c.Draw().Text() << ", t " << c.t;
    }
}

// Model 7 (A + B => C; A + C => P) with little reacted: the second extent
// is what P has gained, 1e-34 here, not the difference of what B and C have
// changed (1e-18 each, whose rounding is as large). Exact to its leading
// terms in k t c (1e-12 of them): x1 = k1 A B t, x2 = k1 k2 A^2 B t^2 / 2.
TEST(TimeGivenBatch, Model7sSecondExtentIsWhatPGained) {
    struct Case {
        double a0, b0, t;
    };
    for (const Case& c : {Case{1e-6, 1e-3, 1e3}, Case{1e-12, 7.4589667224013746e-09, 20326.5}, Case{1e-3, 1e-6, 1e2}}) {
        vel::Workspace ws;
        engine_test::chooseModel(ws, 7);
        vel::SetModelFlags(ws);
        ws.kConst = {0, 1e-12, 1e-12, 0};
        ws.c0 = {0, c.a0, c.b0, 0, 1e-12, 0};
        ws.tReaktor = c.t;
        testing_support::ScriptedMessages msgs;
        ASSERT_EQ(vel::RunBatch(ws, msgs, false), vel::CalcOutcome::Ok);
        const long double k = 1e-12L, first = k * c.a0 * c.b0 * c.t, second = k * k * c.a0 * c.a0 * c.b0 * c.t * c.t / 2;
        EXPECT_TRUE(engine_test::seventhDigit(first, ws.ksi[1])) << "A0 " << c.a0;
        EXPECT_TRUE(engine_test::seventhDigit(second, ws.ksi[2])) << "A0 " << c.a0;
    }
}

// Feeds and constants at the far end of their boxes: a reaction whose rate
// per concentration (its constant times a feed of 3e38) lies 1e22 beyond
// the time asked for runs to its end in that time; so does an autocatalysis
// whose seed of P grows at k c(A) = 6.5e26 per second; a fast pair holds
// its equilibrium while a slow reaction drains it.
TEST(TimeGivenBatch, LargeFeedsAndConstantsRunToTheirEnd) {
    for (const BatchCase& c : {
             BatchCase{9, {0, 0.07768024213018454, 81128.592262174745, 0}, {0, 9.4951574130897367e-09, 3.2581848924690787e+38, 0, 0, 0},
                  2.0132405477170194e-15},
             BatchCase{9, {0, 13.320829162208641, 13.320829162208641, 0}, {0, 4.5670705621610255e+28, 32.916985645390156, 0, 0, 0},
                  5681.7401968513814 / 200},
             BatchCase{5, {0, 1.491338306166273e-05, 0, 0}, {0, 4.3782797080694336e+31, 0, 0, 1.4614161693464459e-08, 0},
                  3.4966468634183325 / 11.718128791132912},
             // a feed of the largest Single, reached again a Double's rounding above it
             BatchCase{19, {0, 1e-38, 1e-38, 0}, {0, 1, 1, 0, 3.4028234663852886e+38, 1}, 100},
             // a pair of the largest Single constants settled beside k3 of 9e3,
             // and a feed of 3.5e28 of C dissociating at k2 5.3e33
             BatchCase{18, {0, 3.4028234663852886e+38, 3.4028234663852886e+38, 9087.3587549815511},
                  {0, 178.44488112252014, 0.040443131904987384, 0, 0, 0}, 0.00018085939660657629},
             BatchCase{18, {0, 92672247.610960945, 5.342932824635028e+33, 0.00013899043184701764},
                  {0, 1000, 14.948095922517954, 3.4967118414860028e+28, 0.00057519605979414201, 0}, 0.0011337284535161813},
             // 2P => A + B from a feed of the largest Single: A rises to 1.7E+38,
             // a conversion of -1E+50 of its feed of 1E-12, beyond its box
             BatchCase{12, {0, 4.1596031136752628e-10, 0.00022849870171114415, 0},
                  {0, 1.3833574057502765e-12, 0.00334671463202766, 0, 3.4028234663852886e+38, 0}, 531768565421.40631},
             // A + B => C; A + C => P with a feed of 3.4E+38 of C: A goes
             // to P within 1e-34 s, P ends at the feed of A (58.15929)
             BatchCase{7, {0, 1.4127320750898639e-07, 8.5394433748332982e-06, 0},
                  {0, 58.159289659532973, 58.159289659532973, 3.4028234663852886e+38, 0, 0}, 7.3696594816704924e-06},
             // A fed at exactly twice B, both near the largest Single: C is
             // taken 8E+05 times faster than it forms, and A and B run out
             // together as 1 / (k1 t): A 79083.84 at t = 6E+04
             BatchCase{7, {0, 2.1131071555519442e-10, 0.0001681489131806071, 0},
                  {0, 3.1243877709737251e+38, 1.5621938854868626e+38, 0, 0, 0}, 59839.883689949776},
             // E + S <=> ES => E + P using up 1.3E+24 of S at k3 E = 3.4E+41
             // by t = 4E-18, where the time moves by no less than 3E-33
             BatchCase{10, {0, 3.4028234663852886e+38, 762385142051.19995, 3.4028234663852886e+38},
                  {0, 1000, 1.3057394125993361e+24, 0.0022961402674188235, 0, 0}, 0.0016037351642607487},
             // A and C fed alike at 1E+03 drain together at k2 1E+12 while
             // A + B => C takes 2.5E-09 of B: C - A grows by twice that
             // alone, and C ends at 5.0206005E-09 once A has run out
             BatchCase{7, {0, 36333.885572376908, 1000000000000, 0}, {0, 1000, 0.0026535385075748767, 1000, 84.985448596023545, 0},
                  3.4075728192126684 / 200},
             // A + B <=> C => P with a pair of 3.9E+33 giving back C fed at
             // 13 beside B at 7.6E-12: B is gone by t = 8.4, and U(A) is
             // B0 / A0 = 9.064009689E-11 (A rose by 3 and fell back)
             BatchCase{18, {0, 3.8646241713000815e+33, 3.8646241713000815e+33, 1491.2811665486645},
                  {0, 0.084083282233971879, 7.6213168486884707e-12, 12.941830455280655, 0, 0}, 8.4308526121921492},
             // the same from C fed at the largest Single beside A at 1.7E-04
             // and B at 1.6E-11, both lifted to 1.8E+19 by the pair: U(A) =
             // B0 / A0 = 9.149921970E-08
             BatchCase{18, {0, 244172457.12225643, 244172457.12225643, 30430058789.654716},
                  {0, 0.00017388554583308151, 1.5910391760450643e-11, 3.4028234663852886e+38, 0, 0}, 245.0706807802207},
             // E + S <=> ES => E + P bound 1E+05 and 1E+07 times over within
             // the pair's start, beside a complex fed far above what changes:
             // E fed at 9.1E-12 falls to 3.711225E-31 by S at 1.4E+36, U(A)
             // = 1 - 4E-20; S fed at 2.7E-12 falls to 8.528422E-27 by E at
             // 8.9E+37, the first extent S0 - S = 2.736017E-12 (mpmath at 40
             // digits, the bound pair relaxed at k1 c + k2 + k3 beside a
             // partner that stays as fed)
             BatchCase{10, {0, 7.5864172542376993, 117.80623056826293, 296969.83278128976},
                  {0, 9.0865469505039208e-12, 1.4127308808793055e+36, 13.388404124489647, 0, 0}, 1.1488353437636432e-30},
             BatchCase{10, {0, 0.91753284272611413, 6734694864.6146088, 0.23247375544044221},
                  {0, 8.8533087212036684e+37, 2.7360171087262177e-12, 102.8674521238694, 1.884701724880136e-05, 0},
                  3.9577267795401714e-33},
             // C fed at 3.2E+37 beside A and B at 3.3E-10 gives them back at
             // k2 3E+12 and drains at k3 alike: A and B rise to 1E+23 and
             // fall back as 2 / (k1 t), U(A) = -16733.08304525 (40 digits)
             BatchCase{18, {0, 11530.870797069982, 3027584695255.8423, 3027584695255.8423},
                  {0, 3.2817983486486561e-10, 3.2817983486486561e-10, 3.2011430738033554e+37, 0, 0}, 31.583050715788868},
             // E fed at 2.3E-12 bound within 2E-27 s by S at the largest
             // Single beside 17 of the complex: U(A) = 1 - 5.383997907E-07
             // by t = 1.2E-10 (mpmath, 50 digits)
             BatchCase{10, {0, 1.466104031725909e-12, 36345589.519768424, 2.6077853416766425e-11},
                  {0, 2.3315891543706346e-12, 3.4028234663852886e+38, 17.230956997421593, 0, 0}, 1.1626325201215464e-10},
         }) {
        EXPECT_TRUE(runAgainstExact(c.Draw(), 0, c.t)) << c.Draw().Text() << ", t " << c.t;
    }
}

// A + B <=> C => P with a fast pair (k1, k2 from 1e20 up to the largest
// Single) beside a slow k3: the pair holds c(C) = K c(A) c(B) at every
// instant (K = k1 / k2) and k3 drains it. The batch and the tube at time
// given show the course of that reduced system, integrated here in long
// double from the pair settled on the feeds.
TEST(TimeGivenBatch, ASettledFastPairDrainedBySlowReactionKeepsItsDigits) {
    const long double a0 = 1, b0 = 0.8, excess = a0 - b0, k3 = 0.1, t = 1;
    for (const double size : {1e20, 1e23, 1e30, 3.4e38, 3.4028234663852886e+38})
        for (const int form : {0, 1, 2}) {  // K = 1, 4, 1/4
            const double k = static_cast<float>(size);
            const double k1 = form == 2 ? k / 4 : k, k2 = form == 1 ? k / 4 : k;
            const long double K = static_cast<long double>(k1) / k2;
            // A (= B + excess) with C = K A B: A + C falls by k3 C
            auto slope = [&](long double x) { return -k3 * K * x * (x - excess) / (1 + K * (2 * x - excess)); };
            const long double lin = 1 - K * excess;
            long double x = 2 * a0 / (lin + std::sqrt(lin * lin + 4 * K * a0));
            const int n = 4000;
            const long double dt = t / n;
            for (int i = 0; i < n; ++i) {
                const long double s1 = slope(x), s2 = slope(x + dt / 2 * s1), s3 = slope(x + dt / 2 * s2), s4 = slope(x + dt * s3);
                x += dt / 6 * (s1 + 2 * s2 + 2 * s3 + s4);
            }
            const long double c = K * x * (x - excess);
            const LongSpecies y{0, x, x - excess, c, a0 - x - c, 0};
            const LongSpecies change{0, x - a0, x - a0, c, a0 - x - c, 0};
            for (const int window : {0, 1}) {
                vel::Workspace ws;
                KineticsDraw d;
                d.model = 18;
                d.k = {0, k1, k2, static_cast<double>(k3)};
                d.c0 = {0, static_cast<double>(a0), static_cast<double>(b0), 0, 0, 0};
                d.Into(ws);
                vel::SetModelFlags(ws);
                ws.tReaktor = static_cast<double>(t);
                testing_support::ScriptedMessages msgs;
                const vel::CalcOutcome r = window == 0 ? vel::RunBatch(ws, msgs, false) : vel::RunTube(ws, msgs, vel::kTubeTimeGiven);
                ASSERT_EQ(r, vel::CalcOutcome::Ok) << "k1 " << k1 << ", k2 " << k2 << ", window " << window
                                                   << (msgs.shown.empty() ? "" : ": " + msgs.last().text);
                EXPECT_TRUE(runRight(ws, y, change)) << "k1 " << k1 << ", k2 " << k2 << ", window " << window;
            }
        }
}

// What a stiff course forms far below the concentrations beside it, where
// the Taylor series cannot follow (a complex dissociating 1e9 times over
// the run): model 10 forms P at 9.2E-30 beside a feed of 8 of it
// (k3 k1 E S t / k2), in the tube with its length given; a complex fed at
// 1e-12 forms P at k3 ES0 / k2 beside a feed of 1E3.
TEST(TimeGivenTube, WhatAStiffCourseFormsFarBelowItsFeedKeepsItsDigits) {
    struct Case {
        BatchCase run;
        double v, l;
    };
    for (const Case& c : {
             Case{{10, {0, 0.002603499624944502, 188214198057.50754, 0.022798171720680917},
                   {0, 9.9999999999999998e-13, 3.2236767836084002, 0, 8.2548383891840906, 0}, 0},
                  0.0086122730982262068, 7.8371493656950115e-05},
             Case{{10, {0, 1e-12, 2e5, 1e-12}, {0, 1e-12, 1e-12, 1e-12, 1e3, 0}, 0}, 1, 1},
             // A + B => C <=> P with A fed beside 3.4E+38 of B and P as C
             // will hold it: A goes to C within 3E-29 s, and C <=> P moves
             // -k2 times the area under A's decay, -1.044473770E-25 (40
             // digits), beside C and P of 1E+03 each, whose roundings
             // differ by more than that in the pair's net rate
             Case{{13, {0, 1.1121184942174399e-10, 3.9526469053927742, 3.9526469053927742},
                   {0, 1000, 3.4028234663852886e+38, 0, 1000, 0}, 0},
                  0.20885975882074553, 1.0000000000000001e-15},
         })
        EXPECT_TRUE(runAgainstExact(c.run.Draw(), 2, 0, c.v, c.l)) << c.run.Draw().Text() << ", v " << c.v << ", l " << c.l;
}

// A reversible pair fed at its equilibrium, its sides of 1E+03 (or its
// product of them), moved only by a slower reaction beside it: what passes
// through the pair lies far below the rounding of its sides, and keeps its
// digits (exact to 12 digits by mpmath's Taylor integration of the changes
// at 40 digits). A <=> C => P: U(A) 5.0E-31 at 1E-12 s, 4.996668331E-13 at
// 1E-03 s; A => C <=> P: P gains 5.0E-34 from A fed at 1E-03; A + B <=> C
// => P: U(A) 4.99999999666E-28, 2.83766166697E-10.
TEST(TimeGivenBatch, APairHeldAtItsEquilibriumPassesOnWhatMovesItWithItsDigits) {
    for (const BatchCase& c : {
             BatchCase{15, {0, 1, 1, 1e-6}, {0, 1000, 0, 1000, 0, 0}, 1e-12},
             BatchCase{15, {0, 1, 1, 1e-6}, {0, 1000, 0, 1000, 0, 0}, 1e-3},
             BatchCase{14, {0, 1e-6, 1, 1}, {0, 1e-3, 0, 1000, 1000, 0}, 1e-12},
             BatchCase{18, {0, 1000, 1, 1e-6}, {0, 1, 1, 1000, 0, 0}, 1e-12},
             BatchCase{18, {0, 1000, 1, 1e-6}, {0, 1, 1, 1000, 0, 0}, 1e-3},
         }) {
        EXPECT_TRUE(runAgainstExact(c.Draw(), 0, c.t)) << c.Draw().Text() << ", t " << c.t;
    }
}
