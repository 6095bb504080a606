// Two consecutive reactions of which one is reversible: 10 E + S <=> ES => P + E,
// 13 A + B => C <=> P, 14 A => C <=> P, 15 A <=> C => P, 18 A + B <=> C => P.
// Models 10 and 18 share one case: slots 1..4 as A, B, C, P of
// "A + B <=> C => P" (for model 10 the enzyme is not given back to slot 1).
#include <cmath>

#include "engine/mass_action.h"
#include "engine/steady_cases.h"

namespace vel::steady {

namespace {

/** The second step C <=> P of models 13 and 14 after x1 of C was formed:
 *  with d = 1 + tau (k2 + k3), c(C) = ((c_in(C) + x1)(1 + tau k3) + tau k3
 *  c_in(P)) / d and c(P) = (c_in(P)(1 + tau k2) + tau k2 (c_in(C) + x1)) / d,
 *  sums of one sign. The balance of the first step, which vanishes at the
 *  steady state, is not added in: formed from a rounded extent, its
 *  remainder would swamp a small second extent. */
void secondStepReversible(Tank& t, double x1, double tau) {
    const double k2 = t.k[2], k3 = t.k[3];
    const double c3 = t.in[3], c4 = t.in[4];
    const double formed = c3 + x1;
    const double b = fin(tau * k2), c = fin(tau * k3);
    const double d = fin(1 + b + c);
    t.ksi[1] = t.reacted = fin(x1);
    t.ksi[2] = dv(fin(b * formed - c * c4), d);
    t.out[3] = dv(fin(formed * (1 + c) + c * c4), d);
    t.out[4] = dv(fin(c4 * (1 + b) + b * formed), d);
}

/** The residence time that a conversion needs in models 15, 10 and 18: a
 *  root above 0 of alpha tau^2 + beta tau - x1 = 0 (x1 the extent of the
 *  first step, alpha = k1 k3 times the reactants' outlet). Where A reacts
 *  (x1 > 0) there is one, from a discriminant beta^2 + 4 alpha x1 that is a
 *  sum. Where A is formed (x1 < 0, a feed of C going back) A passes the
 *  conversion twice, rising and falling, when beta < 0 and the
 *  discriminant, a difference now, is not below 0: the later time is taken.
 *  Otherwise, or with alpha not above 0, no residence time reaches it. */
bool tauFromQuadratic(double alpha, double beta, double x1, double& tau) {
    if (!(alpha > 0)) return false;
    const double disc = fin(beta * beta + 4 * alpha * x1);
    if (x1 > 0) {
        tau = fin(UpwardRoot(alpha, beta, -x1, disc));
        return true;
    }
    if (!(x1 < 0 && beta < 0 && disc >= 0)) return false;
    tau = fin((std::sqrt(disc) - beta) / (2 * alpha));
    return true;
}

} // namespace

CaseEnd tauGivenEnzyme(int model, Tank& t) {
    const double c1 = t.in[1], c3 = t.in[3], c4 = t.in[4];
    const double k1 = t.k[1], k2 = t.k[2], k3 = t.k[3];
    const double tau = t.tau;
    switch (model) {
    case 13: {
        const MassActionBalance b = firstStep(t, 0);
        if (!(b.Disc() > 0)) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        t.out[1] = fin(b.RestConc(1));
        t.out[2] = fin(b.RestConc(2));
        secondStepReversible(t, fin(b.RestExtent()), tau);
        return CaseEnd::Complete;
    }
    case 14: {
        const double d = fin(1 + tau * k1);
        t.out[1] = dv(c1, d);
        secondStepReversible(t, dv(fin(tau * k1 * c1), d), tau);
        return CaseEnd::Complete;
    }
    case 15: {
        // A <=> C => P, linear: with a, b, c = tau k1, tau k2, tau k3 and
        // d = 1 + a + b + c + a c (the determinant, as a sum of one sign)
        const double a = fin(tau * k1), b = fin(tau * k2), c = fin(tau * k3);
        const double d = fin(1 + a + b + c + a * c);
        const double cC = dv(fin(c3 * (1 + a) + a * c1), d);
        t.out[1] = dv(fin(c1 * (1 + b + c) + b * c3), d);
        t.out[3] = cC;
        // what reacted, a (1 + c) c_in(A) - b c_in(C), as a c c_in(A) + tau
        // (k1 c_in(A) - k2 c_in(C)), the difference of products taken whole:
        // a feed near the equilibrium of A <=> C keeps the digits of what C
        // draws off
        const double kc3 = k2 * c3;
        const double near =
            (std::fma(k1, c1, -kc3) - std::fma(k2, c3, -kc3)) + (k1 * t.inLow[1] - k2 * t.inLow[3]);
        t.ksi[1] = t.reacted = dv(fin(a * c * c1 + tau * near), d);
        t.ksi[2] = fin(c * cC);
        t.out[4] = t.ksi[2] + c4;
        return CaseEnd::Complete;
    }
    case 10: case 18: {
        // C formed by the first step leaves by k3 and the outflow, so the
        // first step sees it through (c_in(C) + x1) / (1 + tau k3): a back
        // reaction of k2 / (1 + tau k3) on c_in(C) + x1
        const double c = fin(tau * k3);
        const MassActionBalance b = firstStep(t, dv(k2, 1 + c));
        if (!(b.Disc() > 0)) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        const double cC = dv(fin(b.RestConc(3)), 1 + c);
        t.ksi[1] = t.reacted = fin(b.RestExtent());
        t.ksi[2] = fin(c * cC);
        t.out[1] = fin(b.RestConc(1));
        t.out[2] = fin(b.RestConc(2));
        t.out[3] = cC;
        t.out[4] = t.ksi[2] + c4;
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

CaseEnd uGivenEnzyme(int model, Tank& t, double U, plat::Messages& msg) {
    const double c1 = t.in[1], c2 = t.in[2], c3 = t.in[3];
    const double k1 = t.k[1], k2 = t.k[2], k3 = t.k[3];
    // what is left of A, and what has reacted, each as given
    const double left = fin(c1 * t.restOf(U));
    const double x1 = fin(c1 * U);
    // The conversion cannot be reached: tau 0, message M2 and the
    // not-reachable flag, so that the window shows no result for it.
    auto notReachable = [&] {
        t.tau = 0;
        showM2(msg);
        t.notReachable = kTrue;
        return CaseEnd::Stop;
    };

    switch (model) {
    case 13: {
        const double leftB = t.leftAfter(c2, 1, U);
        t.ksi[1] = x1;
        t.out[1] = left;
        t.out[2] = leftB;
        // B used up exactly needs an endless residence time (none is written)
        if (leftB != 0) t.tau = dv(x1, fin(k1 * left * leftB));
        if (!(leftB > 0)) {
            showM1(msg);
            t.notReachable = kTrue;
            return CaseEnd::Stop;
        }
        secondStepReversible(t, x1, t.tau);
        return CaseEnd::Complete;
    }
    case 14:
        t.tau = dv(x1, fin(k1 * left));
        t.out[1] = left;
        secondStepReversible(t, x1, t.tau);
        return CaseEnd::Complete;
    case 15: {
        // the outlet of A as the residence time gives it (tau-given case)
        // equals the given one: k1 k3 c(A) tau^2 + (k1 c(A) - (k2 + k3) x1 -
        // k2 c_in(C)) tau - x1 = 0
        t.out[1] = left;
        t.ksi[1] = x1;
        // beta = k1 c(A) - k2 c_in(C) - (k2 + k3) x1 nearly vanishes where the
        // feed stands near the equilibrium of A <=> C: its terms kept whole
        const Wide X = wideProduct(c1, U);  // x1 whole
        const Wide beta = Wide(k1) * t.leftWide(c1, 1, U) - wideProduct(k2, c3) - Wide(k2) * X - Wide(k3) * X;
        if (!tauFromQuadratic(fin(k1 * k3 * left), fin(beta.value()), x1, t.tau)) return notReachable();
        const double a = fin(t.tau * k1), c = fin(t.tau * k3);
        const double cC = dv(fin(c3 * (1 + a) + a * c1), fin(1 + a + t.tau * k2 + c + a * c));
        t.ksi[2] = fin(c * cC);
        t.out[3] = cC;
        t.out[4] = t.ksi[2] + t.in[4];
        return CaseEnd::Complete;
    }
    case 10: case 18: {
        // x1 = tau (k1 c(A) c(B) - k2 c(C)) with c(C) = (c_in(C) + x1) / (1 +
        // tau k3): k1 k3 c(A) c(B) tau^2 + (k1 c(A) c(B) - k2 (c_in(C) + x1) -
        // k3 x1) tau - x1 = 0
        t.ksi[1] = x1;
        const double leftB = t.leftAfter(c2, 1, U);
        const double rate = fin(k1 * left * leftB);
        // beta = k1 c(A) c(B) - k2 (c_in(C) + x1) - k3 x1 nearly vanishes where
        // the given conversion is what the first step's equilibrium alone
        // gives: its terms kept whole, c(A) and c(B) among them
        const Wide X = wideProduct(c1, U);  // x1 whole
        const Wide beta = Wide(k1) * t.leftWide(c1, 1, U) * t.leftWide(c2, 1, U) - wideProduct(k2, c3) - Wide(k2) * X -
                          Wide(k3) * X;
        if (!tauFromQuadratic(fin(k3 * rate), fin(beta.value()), x1, t.tau)) return notReachable();
        const double c = fin(t.tau * k3);
        const double cC = dv(c3 + x1, 1 + c);
        t.ksi[2] = fin(c * cC);
        t.out[1] = left;
        t.out[2] = leftB;
        t.out[3] = cC;
        t.out[4] = t.ksi[2] + t.in[4];
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

} // namespace vel::steady
