// Two consecutive reactions of which one is reversible: 10 E + S <=> ES => P + E,
// 13 A + B => C <=> P, 14 A => C <=> P, 15 A <=> C => P, 18 A + B <=> C => P.
// Models 10 and 18 share one case: slots 1..4 as A, B, C, P of
// "A + B <=> C => P" (for model 10 the enzyme is not given back to slot 1).
#include "engine/steady_cases.h"

namespace vel::steady {

namespace {

/** coef * (c1 - x) * (c2 - x), formed term by term. */
double coefP(double coef, double c1, double c2, double x) {
    return fin(coef * c1 * c2 - coef * c1 * x - coef * c2 * x + coef * x * x);
}

/** Outlet of models 13, 14, 15, 10 and 18 (slot 2 only where B takes part). */
void writeOutlet(Tank& t, int model, double x1, double x2) {
    t.ksi[1] = fin(x1);
    t.ksi[2] = fin(x2);
    t.out[1] = t.in[1] - x1;
    if (model != 14 && model != 15) t.out[2] = t.in[2] - x1;
    t.out[3] = x1 + t.in[3] - x2;
    t.out[4] = x2 + t.in[4];
}

/** Second extent of models 13 and 14: N / (1/tau + k2 + k3), N the balance of
 *  the first step (vanishing at the steady state) plus k2 (c_in(C) + x1)
 *  - k3 c_in(P). first = the rate term of step 1 (k1 P or k1 (c_in(A) - x1)). */
double secondExtent13(const Tank& t, double x1, double tau, double first) {
    const double k2 = t.k[2], k3 = t.k[3];
    const double n = dv(x1, tau) - first - k3 * t.in[4] + k2 * t.in[3] + k2 * x1;
    return dv(n, dv(1, tau) + k2 + k3);
}

/** Residence time from its quadratic: accepted when a root is not negative
 *  and the leading coefficient a of the case is not 0; then the positive root
 *  (else the other). D <= 0 sets the error flag and leaves tau as it was. */
enum class TauRoot { Ok, NoRoot, NotAccepted };
TauRoot tauFromQuadratic(double p, double q, double a, double& tau) {
    const Roots r = solveQuadratic(fin(p), fin(q));
    if (!r.ok) return TauRoot::NoRoot;
    if (!((r.x1 >= 0 || r.x2 >= 0) && a != 0)) return TauRoot::NotAccepted;
    tau = r.x1 > 0 ? r.x1 : r.x2;
    return TauRoot::Ok;
}

} // namespace

CaseEnd tauGivenEnzyme(int model, Tank& t) {
    const double c1 = t.in[1], c2 = t.in[2], c3 = t.in[3];
    const double k1 = t.k[1], k2 = t.k[2], k3 = t.k[3];
    const double tau = t.tau;
    switch (model) {
    case 13: {
        const Roots r = solveQuadratic(fin(-c1 - c2 - dv(1, k1 * tau)), c2 * c1);
        if (!r.ok) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        const double x1 = chooseExtent(r, c1);
        writeOutlet(t, model, x1, secondExtent13(t, x1, tau, coefP(k1, c1, c2, x1)));
        return CaseEnd::Complete;
    }
    case 14: {
        const double x1 = dv(tau * k1 * c1, tau * k1 + 1);
        writeOutlet(t, model, x1, secondExtent13(t, x1, tau, c1 * k1 - x1 * k1));
        return CaseEnd::Complete;
    }
    case 15: {
        const double K = dv(k1, k2), s = k3 + k2;
        const double w = dv(1, tau * k2 * tau) + dv(K, tau) + dv(s, tau * k2) + s * K - k1;
        const double x1 = dv(dv(K * c1, tau) - dv(c3, tau) + K * c1 * s - k1 * c1, w);
        const double x2 = dv(x1, k2 * tau) - K * c1 + K * x1 + c3 + x1;
        writeOutlet(t, model, x1, x2);
        return CaseEnd::Complete;
    }
    case 10: case 18: {
        const double K = dv(k1, k2), s = k3 + k2;
        const double m = dv(1, tau) + s;
        const double d = k1 - m * K;
        const double p = dv(dv(m, tau * k2) + m * K * c1 + m * K * c2 + m - dv(1, tau) - k1 * c1 - k1 * c2 - s, d);
        const double q = dv(-K * m * c1 * c2 + m * c3 + k1 * c1 * c2 - s * c3, d);
        const Roots r = solveQuadratic(p, q);
        if (!r.ok) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        const double x1 = chooseExtent(r, c1);
        const double x2 = dv(x1, k2 * tau) - coefP(K, c1, c2, x1) + c3 + x1;
        writeOutlet(t, model, x1, x2);
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

CaseEnd uGivenEnzyme(int model, Tank& t, double U, plat::Messages& msg) {
    const double c1 = t.in[1], c2 = t.in[2], c3 = t.in[3];
    const double k1 = t.k[1], k2 = t.k[2], k3 = t.k[3];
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
        const double x1 = fin(c1 * U);
        const double kP = coefP(k1, c1, c2, x1);
        t.tau = dv(x1, kP);
        const double x2 = secondExtent13(t, x1, t.tau, kP);
        t.ksi[1] = x1;
        t.ksi[2] = fin(x2);
        t.out[1] = c1 - x1;
        t.out[2] = c2 - x1;
        if (t.out[2] < 0) {
            showM1(msg);
            t.notReachable = kTrue;
            return CaseEnd::Stop;
        }
        t.out[3] = x1 + c3 - x2;
        t.out[4] = x2 + t.in[4];
        return CaseEnd::Complete;
    }
    case 14: {
        const double x1 = fin(c1 * U);
        t.tau = dv(x1, c1 * k1 - x1 * k1);
        writeOutlet(t, model, x1, secondExtent13(t, x1, t.tau, c1 * k1 - x1 * k1));
        return CaseEnd::Complete;
    }
    case 15: {
        const double K = dv(k1, k2), s = k3 + k2;
        t.out[1] = fin((1 - U) * c1);
        const double x1 = c1 - t.out[1];
        t.ksi[1] = x1;
        const double a = k1 * c1 - x1 * k1 - K * c1 * s + K * x1 * s;
        double p = 1, q = 0;
        if (a != 0) {
            p = -dv(c1 * K, a) + dv(K * x1, a) + dv(c3, a) + dv(s * x1, a * k2);
            q = dv(x1, a * k2);
        }
        switch (tauFromQuadratic(p, q, a, t.tau)) {
        case TauRoot::NoRoot:
            t.error = kTrue;
            return CaseEnd::Complete;
        case TauRoot::NotAccepted:
            return notReachable();
        case TauRoot::Ok:
            break;
        }
        const double x2 = fin(dv(x1, k2 * t.tau) - K * c1 + K * x1 + c3 + x1);
        t.ksi[2] = x2;
        t.out[3] = x1 + c3 - x2;
        t.out[4] = x2 + t.in[4];
        return CaseEnd::Complete;
    }
    case 10: case 18: {
        const double K = dv(k1, k2), s = k3 + k2;
        const double x1 = fin(c1 * U);
        t.ksi[1] = x1;
        const double a = coefP(k1, c1, c2, x1) - coefP(s * K, c1, c2, x1);
        const double b = coefP(K, c1, c2, x1) - c3 - dv(s * x1, k2);
        double p = b, q = 0;
        if (a != 0) {
            p = dv(b, -a);
            q = dv(x1, a * k2);
        }
        switch (tauFromQuadratic(p, q, a, t.tau)) {
        case TauRoot::NoRoot:
            t.error = kTrue;
            return CaseEnd::Complete;
        case TauRoot::NotAccepted:
            return notReachable();
        case TauRoot::Ok:
            break;
        }
        const double x2 = dv(x1, k2 * t.tau) - coefP(K, c1, c2, x1) + c3 + x1;
        writeOutlet(t, model, x1, x2);
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

} // namespace vel::steady
