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
    // X less c_in(B), c_in(C) and what B and C could take, each kept whole
    // for a conversion typed close to 1
    const double XB = -t.leftAfter(cB, 1, U), XC = -t.leftAfter(cC, 1, U);
    const double W = t.leftWide(Wide(cC) + Wide(2 * cB), 1, U).value();  // c(C) where B is used up
    if (!(W >= 0)) return false;
    const double lead = k1 - 2 * k2;
    const double m = k1 * XB - k2 * XC;
    const double disc = fin(m * m + 4 * k1 * k2 * cB * (X + cC));
    o.x1 = UpwardRoot(-lead, k1 * (X + cB) - k2 * XC, -k1 * X * cB, disc);
    o.x2 = UpwardRoot(lead, -k1 * XB + k2 * (cC + 3 * X), -k2 * X * (cC + X), disc);
    o.cB = UpwardRoot(lead, k1 * XB + k2 * (2 * cB + W), -k2 * cB * W, disc);
    o.cC = UpwardRoot(-lead / 4, (k1 * (cB + cC) + k2 * XC) / 2, -k1 * (X + cC) * W / 4, disc / 4);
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
    t.out[1] = t.in[1] * t.restOf(U);
    t.out[2] = o.cB;
    t.out[3] = o.cC;
    return dv(fin(U * t.in[1]), -rateA(7, t));
}

/** Model 7 in a tank with residence time tau, at an outlet c(A) = a: B
 *  and C follow from their own balances as sums of one sign, c(B) =
 *  c_in(B) / (1 + tau k1 a) and c(C) = (c_in(C) + tau k1 a c(B)) / (1 +
 *  tau k2 a), and the balance of A leaves a remainder that falls with a:
 *  the steady state is its root in (0, c_in(A)]. */
struct Tank7 {
    double cA, cB, cC, t1, t2;  // inlet, tau k1, tau k2
    Wide AB;                    // c_in(A) - c_in(B)
    Wide AC;                    // c_in(A) - c_in(C)
    Wide K;                     // c_in(A) - 2 c_in(B) - c_in(C), which neither reaction changes

    void outlet(double a, double& b, double& c) const {
        b = cB / (1 + t1 * a);
        c = (cC + t1 * a * b) / (1 + t2 * a);
    }
    /** c_in(A) - a - x1 - x2 in the one of four equal forms whose terms
     *  are smallest where it is evaluated: as it stands (little reacted),
     *  with x1 = c_in(B) - c(B) (A and B nearly used up alike), with x2 =
     *  c_in(C) + x1 - c(C) (A fed like C takes the place of the C it
     *  uses), or with both (A, B and C all nearly used up).
     *  Each form's size is what its rounding errors scale with. */
    double remainder(double a) const {
        double b, c;
        outlet(a, b, c);
        const double x1 = t1 * a * b, x2 = t2 * a * c;
        // c_in(A) - a is exact where a lies within a factor 2 of c_in(A)
        const double sizeDirect = (2 * a >= cA ? cA - a : cA + a) + x1 + x2;
        const double sizeAB = AB.magnitude() + a + b + x2;
        const double sizeAC = AC.magnitude() + a + 2 * x1 + c;
        const double sizeAll = K.magnitude() + a + 2 * b + c;
        const double smallest = std::fmin(std::fmin(sizeDirect, sizeAB), std::fmin(sizeAC, sizeAll));
        if (sizeDirect == smallest) return cA - a - x1 - x2;
        if (sizeAB == smallest) return ((AB.hi - a) + b - x2) + AB.lo;
        if (sizeAC == smallest) return ((AC.hi - a) - 2 * x1 + c) + AC.lo;
        return ((K.hi - a) + 2 * b + c) + K.lo;
    }
};

/** Residence time given, model 7: the outlet of A from the balance's root,
 *  B and C from theirs, the extents from the rates there; what reacted is
 *  the sum of the extents, so a tiny conversion keeps its digits. */
CaseEnd tauGiven7(Tank& t) {
    // A - 2 B - C as the feed has it: a stage's rounded inlet would carry
    // the roundings of every stage before into it
    const SpeciesArray& f = t.feed ? *t.feed : t.in;
    const Wide K = Wide(f[1]) - Wide(2 * f[2]) - Wide(f[3]);
    // the inlets' difference with what a stage's inlets hold beyond their
    // Doubles: where A and B are both nearly used up it decides the outlet
    const Wide AB = exactDifference(t.in[1], t.in[2]) + (Wide(t.inLow[1]) - Wide(t.inLow[2]));
    // A - C likewise, or as K + 2 c_in(B) where the inlets of A and C are
    // known less closely than twice that of B (A and C used up alike from
    // a large feed: their Doubles lose the difference the feed's K keeps)
    const Wide AC = t.inSpread[1] + t.inSpread[3] > 2 * t.inSpread[2]
                        ? K + Wide(2 * t.in[2]) + Wide(2 * t.inLow[2])
                        : exactDifference(t.in[1], t.in[3]) + (Wide(t.inLow[1]) - Wide(t.inLow[3]));
    const Tank7 m{t.in[1], t.in[2], t.in[3], fin(t.tau * t.k[1]), fin(t.tau * t.k[2]), AB, AC, K};
    const double a = m.cA > 0 ? bracketedRoot([&m](double v) { return -m.remainder(v); }, 0, m.cA) : 0;
    double b, c;
    m.outlet(a, b, c);
    t.ksi[1] = fin(m.t1 * a * b);
    t.ksi[2] = fin(m.t2 * a * c);
    t.reacted = fin(t.ksi[1] + t.ksi[2]);
    t.out[1] = a;
    t.out[2] = b;
    t.out[3] = c;
    t.out[4] = t.in[4] + t.ksi[2];
    return CaseEnd::Complete;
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
        return tauGiven7(t);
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
    const double left = fin(cA * t.restOf(U));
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
        const double leftB = t.leftAfter(cB, 1, U);
        t.ksi[1] = x1;
        t.out[1] = left;
        t.out[2] = leftB;
        // B used up exactly needs an endless residence time (none is
        // written): no more reachable than a conversion beyond the feed's B
        if (leftB != 0) t.tau = dv(x1, fin(k1 * left * leftB));
        if (!(leftB > 0)) {
            showM1(msg);
            t.notReachable = kTrue;
            return CaseEnd::Stop;
        }
        if (t.tau == 0) {
            t.error = kTrue;
            return CaseEnd::Complete;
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
