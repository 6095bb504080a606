#include "engine/steady_state.h"

#include <cmath>

#include "engine/ratelaws.h"
#include "engine/steady_cases.h"

namespace vel {

namespace steady {

void showM1(plat::Messages& msg) {
    msg.msgBox(std::string(kMsgBNichtAusreichend) + "\r\n" + kMsgTestTau, plat::Critical, kTitelNichtMoeglich);
}
void showM1a(plat::Messages& msg) { msg.msgBox(kMsgBNichtAusreichend, plat::Critical, kTitelNichtMoeglich); }
void showM2(plat::Messages& msg) {
    msg.msgBox(std::string(kMsgUmsatzNichtErreichbar) + "\r\n" + kMsgTestTau, plat::Critical,
               kTitelNichtMoeglich);
}

bool hasOwnUGivenCase(int model) {
    switch (model) {
    case 6: case 7: case 9: case 10: case 11: case 13: case 14: case 15: case 18: return true;
    default: return false;
    }
}

namespace {

bool isConsecutive(int model) { return model == 6 || model == 7 || model == 9 || model == 11; }

/** An outlet below zero beyond rounding is no steady state but a failed
 *  calculation (the solution of the balances has lost its precision); one
 *  below zero within rounding is zero. */
bool outsidePossibleRange(const SpeciesArray& in, std::span<double> out) {
    double scale = 0;
    for (int i = 1; i <= 5; ++i) scale += std::fabs(in[i]);
    for (int i = 1; i <= 5; ++i)
        if (!(out[i] >= -1e-9 * scale)) return true;
    for (int i = 1; i <= 5; ++i)
        if (out[i] < 0) out[i] = 0;
    return false;
}

CaseEnd tauGiven(int model, Tank& t) {
    switch (model) {
    case 6: case 7: case 9: case 11: return tauGivenConsecutive(model, t);
    case 10: case 13: case 14: case 15: case 18: return tauGivenEnzyme(model, t);
    default: return tauGivenSingle(model, t);
    }
}

/** The tau-given case of a tank or a stage; false when it stopped, or when
 *  its outlet lies outside what is possible (an error then). */
bool solveTauGiven(int model, Tank& t) {
    if (tauGiven(model, t) == CaseEnd::Stop) return false;
    if (t.notReachable == kFalse && t.error == kFalse && outsidePossibleRange(t.in, t.out)) {
        t.error = kTrue;
        return false;
    }
    return true;
}

/** Conversion given, one reaction: the extent follows from the conversion
 *  through the stoichiometry of reaction 1, tau from the rate of A at the
 *  outlet. */
CaseEnd generalUGiven(const Workspace& ws, int model, Tank& t, double U, plat::Messages& msg) {
    const auto& s = ws.StoichMatrix;
    // Model 20 carries minus the order for A in the matrix; its rate law turns
    // one A into one P, so the extent and P follow that 1:1 balance here, as on
    // the tau-given path.
    const double nuA = model == 20 ? -1.0 : s[1][1];
    const double nuB = s[2][1], nuP = s[4][1], nuQ = s[5][1];
    const SpeciesArray& in = t.in;
    auto& c = t.out;

    const double x = fin(dv(in[1] * U, -nuA));
    t.ksi[1] = x;
    c[1] = fin(t.restOf(U) * in[1]);
    // B reacts nuB / nuA per A (nuB 0 where the model has no B)
    c[2] = fin(t.leftAfter(in[2], nuB / nuA, U));
    // B used up exactly needs an endless residence time: as far out of
    // reach as a conversion B falls short of
    if (!(c[2] > 0) && (model == 4 || model == 12 || model == 19)) {
        showM1a(msg);
        t.notReachable = kTrue;
        return CaseEnd::Stop;
    }
    c[4] = fin(nuP * x + in[4]);
    c[5] = fin(nuQ * x + in[5]);
    // a conversion below 0 turns the products back into A: not beyond what
    // the feed holds of them
    if (!(c[2] >= 0 && c[4] >= 0 && c[5] >= 0)) {
        t.tau = 0;
        showM2(msg);
        t.notReachable = kTrue;
        return CaseEnd::Stop;
    }

    SpeciesArray r{};
    CalcReaktionsgeschw(model, r, t.k, c, t.order);
    // no net rate at the outlet: the conversion is the equilibrium's, which
    // an endless residence time reaches (beyond it the rate turns and tau
    // comes out below 0: the frame says the same)
    if (r[1] == 0) {
        t.tau = 0;
        showM2(msg);
        t.notReachable = kTrue;
        return CaseEnd::Stop;
    }
    // what has reacted as given, not the feed less what is left
    t.tau = dv(fin(in[1] * U), -r[1]);
    return CaseEnd::Complete;
}

} // namespace

void tankSteadyState(Workspace& ws, plat::Messages* msg, int16_t model, int16_t mode, double& UA, double& V,
                     double& VStrom, double& tau, std::span<double> c, std::array<double, 4>& ksi,
                     int16_t& notReachable, int16_t& error, double rest) {
    notReachable = kFalse;
    error = kFalse;
    for (int j = 1; j <= 3; ++j)
        ksi[j] = 0;
    for (int i = 1; i <= 5; ++i)
        c[i] = 0;

    const SpeciesArray in = ws.c0;
    if (mode == 0 || mode == 1) {
        Tank t{in, c, ksi, ws.kConst, ws.nOrdnung, tau, false, notReachable, error};
        t.rest = rest;
        const double U = UA;
        CaseEnd end;
        if (isConsecutive(model))
            end = uGivenConsecutive(model, t, U, *msg);
        else if (hasOwnUGivenCase(model))
            end = uGivenEnzyme(model, t, U, *msg);
        else
            end = generalUGiven(ws, model, t, U, *msg);
        if (end == CaseEnd::Stop) return;
        // A conversion beyond the equilibrium (or beyond what the feed allows)
        // yields a negative residence time: that is no steady state.
        if (notReachable == kFalse && error == kFalse && tau < 0) {
            tau = 0;
            showM2(*msg);
            notReachable = kTrue;
            return;
        }
        if (notReachable == kFalse && error == kFalse && outsidePossibleRange(in, c)) {
            error = kTrue;
            return;
        }
        if (mode == 0)
            VStrom = dv(V, tau);
        else
            V = fin(VStrom * tau);
        return;
    }
    if (mode < 2 || mode > 4) return;

    if (mode == 2)
        tau = dv(V, VStrom);
    else if (mode == 3)
        VStrom = dv(V, tau);
    else
        V = fin(VStrom * tau);
    if (model < 1 || model > 20) return;

    Tank t{in, c, ksi, ws.kConst, ws.nOrdnung, tau, false, notReachable, error};
    if (!solveTauGiven(model, t)) return;
    UA = conversionOf(t);
}

} // namespace steady

void CalcRKcontiSteadyState(Workspace& ws, plat::Messages& msg, int16_t model, int16_t mode, double& UA,
                            double& V, double& VStrom, double& tau, SpeciesArray& c,
                            std::array<double, 4>& ksi, int16_t& notReachable, int16_t& error, double rest) {
    steady::tankSteadyState(ws, &msg, model, mode, UA, V, VStrom, tau, c, ksi, notReachable, error, rest);
}

namespace steady {

namespace {

/** What a stage changes of each slot, by the extents the cases write, and
 *  the size of the terms each change sums (what its rounding scales
 *  with); false for a model not listed. Model 10 as its stage balances it:
 *  the enzyme taken by the first step is not given back to slot 1. */
bool stageChange(int model, const std::array<double, 4>& ksi, SpeciesArray& d, SpeciesArray& size) {
    const double x = ksi[1], y = ksi[2];
    d = {};
    bool known = true;
    switch (model) {
    case 1: case 2: case 5: case 8: case 20: d[1] = -x; d[4] = x; break;
    case 3: d[1] = -2 * x; d[4] = x; break;
    case 4: case 17: d[1] = d[2] = -x; d[4] = x; break;
    case 12: d[1] = d[2] = -x; d[4] = 2 * x; break;
    case 16: d[1] = -x; d[4] = d[5] = x; break;
    case 19: d[1] = d[2] = -x; d[4] = d[5] = x; break;
    case 6: case 14: case 15: d[1] = -x; d[3] = x - y; d[4] = y; break;
    case 9: case 10: case 13: case 18: d[1] = d[2] = -x; d[3] = x - y; d[4] = y; break;
    case 7: d[1] = -x - y; d[2] = -x; d[3] = x - y; d[4] = y; break;
    case 11: d[1] = -x - y; d[4] = x; d[5] = y; break;
    default: known = false;
    }
    for (int i = 1; i <= 5; ++i) size[i] = std::fabs(d[i]);
    // a change of two extents that nearly cancel is known to their size
    if (known && (model == 6 || model == 7 || model == 9 || model == 10 || model == 13 || model == 14 || model == 15 ||
                  model == 18))
        size[3] = std::fabs(x) + std::fabs(y);
    return known;
}

/** The outlet of stage n as its inlet (with its low part) plus what the
 *  stage changed: where that sum agrees with the outlet the case formed, to
 *  a few units of its last place, and the change is known more closely than
 *  the outlet's last place, the outlet is the sum rounded and its low part
 *  goes on with it; elsewhere (a slot the extents do not decide as closely,
 *  or one that a stage changes as much as it holds) the outlet stays as
 *  formed and is carried as a Double. */
void carryChange(int model, const Tank& t, int16_t n, StageCarry& carry) {
    SpeciesArray d{}, size{};
    const bool known = stageChange(model, t.ksi, d, size);
    for (int i = 1; i <= 5; ++i) {
        const double out = t.out[i];
        const Wide sum = Wide(t.in[i]) + Wide(t.inLow[i]) + Wide(d[i]);
        const Wide off = sum - Wide(out);
        const bool agrees = known && std::isfinite(off.value()) && std::fabs(off.value()) <= 0x1p-50 * std::fabs(out);
        // the change to its own rounding; the sums of small parts to theirs
        const double grows = 0x1p-51 * (size[i] + std::fabs(t.inLow[i]) + std::fabs(off.value()));
        if (agrees && grows < 0x1p-53 * std::fabs(out)) {
            const Wide whole = Wide(out) + off;
            t.out[i] = whole.hi;
            carry.low(n + 1, i) = whole.lo;
            carry.spread(n + 1, i) = carry.spread(n, i) + grows;
        } else {
            carry.low(n + 1, i) = 0;
            carry.spread(n + 1, i) = 0x1p-53 * std::fabs(out);
        }
    }
    // Where A and B react only with each other, mole for mole, B - A is the
    // feed's at every stage; in model 7 each stage adds its second extent
    // to it (A + C => P takes A alone). The one known less closely follows
    // from the other and that difference, so that the two inlets of the
    // next stage differ as they must, however close both come to 0.
    const auto next = static_cast<std::size_t>(n + 1);
    const bool rows = carry.tie.size() > next && carry.follower.size() > next;
    if (rows) carry.follower[next] = 0;
    if (!TiedDifference(model) || !t.feed) return;
    const int from = carry.spread(n + 1, 1) <= carry.spread(n + 1, 2) ? 1 : 2, to = 3 - from;
    Wide diff = Wide((*t.feed)[to]) - Wide((*t.feed)[from]);
    double off = 0;  // how far diff may be off
    double terms = std::fabs(t.out[from]) + diff.magnitude();  // what the sums' own rounding scales with
    if (!TiedAB(model)) {
        // the inlet's difference whole (its low parts in it), plus the change
        const double y = to == 2 ? t.ksi[2] : -t.ksi[2];
        const Wide inTo = Wide(t.in[to]) + Wide(t.inLow[to]), inFrom = Wide(t.in[from]) + Wide(t.inLow[from]);
        diff = inTo - inFrom + Wide(y);
        // the feed's difference is as typed; one carried tied is off by its
        // own spread, one of untied inlets by both of theirs
        double before = carry.spread(n, 1) + carry.spread(n, 2);
        if (n == 1) before = 0;
        else if (rows && carry.follower[static_cast<std::size_t>(n)] != 0) before = carry.tie[static_cast<std::size_t>(n)];
        off = before + 0x1p-51 * std::fabs(y);
        // the sum of two Doubles is whole; the difference of two such sums
        // rounds only their low parts and what their high parts leave
        off += 0x1p-50 * (std::fabs(inTo.lo) + std::fabs(inFrom.lo));
        terms += std::fabs(inTo.hi - inFrom.hi);
    }
    // a difference that the change nearly cancels, or a slot that holds
    // more digits than the sums of two Doubles keep beside the other, is
    // known more closely by itself
    off += 0x1p-100 * terms;
    if (!(off < carry.spread(n + 1, to))) return;
    const Wide whole = Wide(t.out[from]) + Wide(carry.low(n + 1, from)) + diff;
    if (!(whole.value() >= 0)) return;
    t.out[to] = whole.hi;
    carry.low(n + 1, to) = whole.lo;
    carry.spread(n + 1, to) = carry.spread(n + 1, from);
    if (rows) {
        carry.follower[next] = to;
        carry.tie[next] = off;
    }
}

} // namespace

void cascadeStage(Workspace& ws, const Array2D<double>& inlets, std::array<double, 4>& ksi, double& stageU,
                  int16_t n, int16_t model, int16_t mode, double cA0, std::span<double> U, double& V,
                  double& VStrom, double tau, Array2D<double>& stage, int16_t& notReachable, int16_t& error,
                  StageCarry* carry) {
    notReachable = kFalse;
    error = kFalse;
    for (int j = 1; j <= 3; ++j)
        ksi[j] = 0;

    if (mode == 2)
        tau = dv(V, VStrom);
    else if (mode == 3)
        VStrom = dv(V, tau);
    else if (mode == 4)
        V = fin(tau * VStrom);
    else
        return;  // a stage is computed from its residence time only
    if (model < 1 || model > 20) return;

    if (n < 1 || !inlets.inBounds(n, 5) || !stage.inBounds(n, 5) || static_cast<std::size_t>(n) >= U.size())
        raise(RunErrorCode::Subscript);
    SpeciesArray in{};
    for (int i = 1; i <= 5; ++i)
        in[i] = inlets(n, i);
    std::span<double> out = stage[n];

    // Zero-order stage without A left: nothing reacts, and the stage
    // conversion would be 0/0.
    if (model == 1 && in[1] == 0) {
        out[1] = 0;
        out[4] = in[4];
        stageU = 0;
        U[n] = 1;
        return;
    }

    Tank t{in, out, ksi, ws.kConst, ws.nOrdnung, tau, true, notReachable, error};
    t.feed = &ws.c0;
    const bool carried = carry && carry->low.inBounds(n + 1, 5) && carry->spread.inBounds(n + 1, 5);
    if (carried)
        for (int i = 1; i <= 5; ++i) {
            t.inLow[i] = carry->low(n, i);
            t.inSpread[i] = carry->spread(n, i);
        }
    if (!solveTauGiven(model, t)) return;
    if (carried) carryChange(model, t, n, *carry);
    // A stage that no A reaches (the stage before left less than a Double
    // holds) has no conversion of its own; the overall one is complete.
    stageU = in[1] == 0 ? 0 : conversionOf(t);
    U[n] = dv(cA0 - out[1], cA0);
    if (model == 20 && stageU > 1) error = kTrue;
}

} // namespace steady

void CalcCascade(Workspace& ws, int16_t n, int16_t model, int16_t mode, double cA0, std::span<double> U,
                 double& V, double& VStrom, double tau, Array2D<double>& stage, int16_t& notReachable,
                 int16_t& error, StageCarry* carry) {
    steady::cascadeStage(ws, ws.cKaskade, ws.ksi, ws.UA, n, model, mode, cA0, U, V, VStrom, tau, stage,
                         notReachable, error, carry);
}

bool TiedAB(int model) {
    switch (model) {
    case 4: case 9: case 10: case 12: case 13: case 17: case 18: case 19: return true;
    default: return false;
    }
}

bool TiedDifference(int model) { return TiedAB(model) || model == 7; }

} // namespace vel
