// Models with two reactions in series or side by side: 6 A => C => P,
// 7 A + B => C; A + C => P, 9 A + B => C => P, 11 A => P; A => Q.
#include <cmath>

#include "engine/mass_action.h"
#include "engine/ratelaws.h"
#include "engine/steady_cases.h"

namespace vel::steady {

namespace {

/** Rate of A at the outlet (slots 1..5 of out). */
double rateA(int model, const Tank& t) {
    SpeciesArray r{};
    CalcReaktionsgeschw(model, r, t.k, t.out, t.order);
    return r[1];
}

/** The second step C => P of models 6 and 9 after x1 of C was formed: C
 *  leaves as (c_in(C) + x1) / (1 + tau k2), and what it gives to P is
 *  tau k2 c(C). The balance of A, which vanishes at the steady state, is not
 *  added in: formed from the rounded first extent it would leave a remainder
 *  that swamps the second extent where k2 is small against k1. */
void secondStepIrreversible(Tank& t, double x1, double tau) {
    const double k2 = t.k[2];
    const double cC = dv(t.in[3] + x1, fin(1 + tau * k2));
    const double x2 = fin(tau * k2 * cC);
    t.ksi[1] = t.reacted = fin(x1);
    t.ksi[2] = x2;
    t.out[3] = cC;
    t.out[4] = x2 + t.in[4];
}

// ---- model 7

/** The outlet of model 7 for a conversion U: both reactions use A at one
 *  c(A), their extents add up to X = c_in(A) U, and x2 / x1 = k2 c(C) /
 *  (k1 c(B)), a quadratic in x1. x1, x2, c(B) and c(C) are each the root of
 *  the quadratic written in themselves, the one that crosses where the
 *  outlet is possible (no concentration below 0), all with the discriminant
 *  (k1 (X - cB) - k2 (X - cC))^2 + 4 k1 k2 cB (X + cC), a sum of two terms:
 *  no digit is lost where k1 nears 2 k2, where X nears c_in(B), or where one
 *  constant dwarfs the other. */
struct Outlet7 {
    double x1 = 0, x2 = 0, cB = 0, cC = 0;
};

/** False when U asks more than the feed's B (and C) can convert. */
bool outlet7(const Tank& t, double U, Outlet7& o) {
    const double cB = t.in[2], cC = t.in[3], k1 = t.k[1], k2 = t.k[2];
    const double X = fin(t.in[1] * U);
    const double W = cC + 2 * cB - X;  // c(C) where B is used up
    if (!(W >= 0)) return false;
    const double lead = k1 - 2 * k2;
    const double m = k1 * (X - cB) - k2 * (X - cC);
    const double disc = fin(m * m + 4 * k1 * k2 * cB * (X + cC));
    o.x1 = UpwardRoot(-lead, k1 * (X + cB) + k2 * (cC - X), -k1 * X * cB, disc);
    o.x2 = UpwardRoot(lead, k1 * (cB - X) + k2 * (cC + 3 * X), -k2 * X * (cC + X), disc);
    o.cB = UpwardRoot(lead, k1 * (X - cB) + k2 * (2 * cB + W), -k2 * cB * W, disc);
    o.cC = UpwardRoot(-lead / 4, (k1 * (cB + cC) + k2 * (X - cC)) / 2, -k1 * (X + cC) * W / 4, disc / 4);
    return std::isfinite(o.x1) && std::isfinite(o.x2) && std::isfinite(o.cB) && std::isfinite(o.cC);
}

/** Outlet of model 7 with every slot 0: the not-reachable exit. */
void clearOutlet7(Tank& t) {
    for (int i = 1; i <= 4; ++i)
        t.out[i] = 0;
    if (!t.stage) t.tau = 0;
    t.notReachable = kTrue;
}

/** Writes the outlet (A, B, C) and the extents of conversion U and returns
 *  the residence time it needs; c(A) = c_in(A)(1 - U) as given. */
double write7(Tank& t, double U, const Outlet7& o) {
    t.ksi[1] = o.x1;
    t.ksi[2] = o.x2;
    t.reacted = t.in[1] * U;
    t.out[1] = t.in[1] * (1 - U);
    t.out[2] = o.cB;
    t.out[3] = o.cC;
    return dv(fin(U * t.in[1]), -rateA(7, t));
}

/** One trial of the model 7 search: the outlet (A, B, C), the extents and the
 *  residence time that conversion U needs. False (nothing written) when U is
 *  beyond what the feed's B allows. */
bool trial7(Tank& t, double U, double& tauU) {
    Outlet7 o;
    if (!outlet7(t, U, o)) return false;
    tauU = write7(t, U, o);
    return true;
}

/** The smallest step of the model 7 search: 1e-15 still moves any trial
 *  conversion below 1 (a few units in its last place), and leaves the
 *  conversion, and every concentration shown, final in its seventh digit. */
constexpr double kLastStep7 = 1e-15;

/** Residence time given, model 7: steps a trial conversion (kept in the
 *  conversion variable) until the residence time it needs meets tau, turning
 *  back with a tenth of the step at every change of sign. A trial beyond the
 *  reach of B counts as one that needs more than any tau, so the search steps
 *  back from it. */
CaseEnd search7(Tank& t) {
    double& U = t.conv;
    U = -0.099;
    double step = 0.1;
    double prevDiff = 1.0;
    double tauU = 0;
    int passes = 0;
    bool lastValid = false;
    bool anyValid = false;
    double lastValidU = 0;
    do {
        U += step;
        ++passes;
        if (U >= 1) U = 1 - 1e-7;
        double diff;
        if (trial7(t, U, tauU)) {
            anyValid = lastValid = true;
            lastValidU = U;
            diff = t.tau - tauU;
            if (diff == 0) break;  // this trial is the steady state
        } else {
            if (!anyValid) {  // not even the smallest trial conversion is reachable
                clearOutlet7(t);
                return CaseEnd::Stop;
            }
            lastValid = false;
            diff = -1.0;
        }
        const double ratio = prevDiff / diff;
        prevDiff = diff;
        if (ratio < 0 || std::isnan(ratio)) step *= -0.1;
    } while (std::fabs(step) >= kLastStep7 && passes <= 1000);

    if (passes > 1000) {
        t.error = kTrue;
        return CaseEnd::Stop;
    }
    if (!lastValid) {
        U = lastValidU;
        trial7(t, U, tauU);
    }
    t.out[4] = t.in[4] + t.ksi[2];
    // The stirred tank keeps the last trial as its conversion; a stage goes
    // on to the stage and overall conversions.
    return t.stage ? CaseEnd::Complete : CaseEnd::Stop;
}

} // namespace

CaseEnd tauGivenConsecutive(int model, Tank& t) {
    const double cA = t.in[1], cP = t.in[4], cQ = t.in[5];
    const double k1 = t.k[1], k2 = t.k[2], tau = t.tau;
    switch (model) {
    case 6: {
        const double d = fin(1 + tau * k1);
        t.out[1] = dv(cA, d);
        secondStepIrreversible(t, dv(fin(tau * k1 * cA), d), tau);
        return CaseEnd::Complete;
    }
    case 7:
        return search7(t);
    case 9: {
        const MassActionBalance b = firstStep(t, 0);
        if (!(b.Disc() > 0)) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        t.out[1] = fin(b.RestConc(1));
        t.out[2] = fin(b.RestConc(2));
        secondStepIrreversible(t, fin(b.RestExtent()), tau);
        return CaseEnd::Complete;
    }
    case 11: {
        // each share of A from the feed over 1 + tau (k1 + k2): what leaves
        // of A keeps its digits however fast it reacts
        const double d = fin(1 + tau * (k1 + k2));
        const double x1 = dv(fin(tau * k1 * cA), d);
        const double x2 = dv(fin(tau * k2 * cA), d);
        t.ksi[1] = x1;
        t.ksi[2] = x2;
        t.reacted = dv(fin(tau * (k1 + k2) * cA), d);
        t.out[1] = dv(cA, d);
        t.out[4] = x1 + cP;
        t.out[5] = x2 + cQ;
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

CaseEnd uGivenConsecutive(int model, Tank& t, double U, plat::Messages& msg) {
    const double cA = t.in[1], cB = t.in[2], cP = t.in[4];
    const double k1 = t.k[1], k2 = t.k[2];
    // what is left of A, and what has reacted, each as given
    const double left = fin(cA * (1 - U));
    const double x1 = fin(cA * U);
    switch (model) {
    case 6: {
        t.tau = dv(x1, k1 * left);
        if (t.tau == 0) {
            t.error = kTrue;
            return CaseEnd::Complete;
        }
        t.out[1] = left;
        secondStepIrreversible(t, x1, t.tau);
        return CaseEnd::Complete;
    }
    case 9: {
        const double leftB = cB - x1;
        t.tau = dv(x1, fin(k1 * left * leftB));
        if (t.tau == 0) {
            t.error = kTrue;
            return CaseEnd::Complete;
        }
        t.ksi[1] = x1;
        t.out[1] = left;
        t.out[2] = leftB;
        if (!(leftB >= 0)) {
            showM1(msg);
            t.notReachable = kTrue;
            return CaseEnd::Stop;
        }
        secondStepIrreversible(t, x1, t.tau);
        return CaseEnd::Complete;
    }
    case 11: {
        // the two reactions share the converted A in the ratio k1 : k2
        const double s = k1 + k2;
        t.ksi[1] = dv(x1 * k1, s);
        t.ksi[2] = dv(x1 * k2, s);
        t.out[1] = left;
        t.out[4] = t.ksi[1] + cP;
        t.out[5] = t.ksi[2] + t.in[5];
        t.tau = dv(x1, -rateA(11, t));
        return CaseEnd::Complete;
    }
    case 7: {
        Outlet7 o;
        if (!outlet7(t, U, o)) {
            clearOutlet7(t);
            return CaseEnd::Stop;
        }
        t.tau = write7(t, U, o);
        t.out[4] = o.x2 + cP;
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

} // namespace vel::steady
