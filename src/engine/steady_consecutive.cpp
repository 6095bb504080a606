// Models with two reactions in series or side by side: 6 A => C => P,
// 7 A + B => C; A + C => P, 9 A + B => C => P, 11 A => P; A => Q.
#include <cmath>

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

/** Second extent of models 6 and 9: the balance of A (which vanishes at the
 *  steady state) plus k2 (c_in(C) + ksi1), over 1/tau + k2. */
double secondExtent6(const Tank& t, double x1, double tau) {
    const double cA = t.in[1], cC = t.in[3], k1 = t.k[1], k2 = t.k[2];
    return dv(dv(x1, tau) - cA * k1 + x1 * k1 + cC * k2 + x1 * k2, dv(1, tau) + k2);
}
double secondExtent9(const Tank& t, double x1, double tau) {
    const double cA = t.in[1], cB = t.in[2], cC = t.in[3], k1 = t.k[1], k2 = t.k[2];
    return dv(dv(x1, tau) - k1 * cA * cB + k1 * cA * x1 + k1 * cB * x1 - k1 * x1 * x1 + k2 * cC + k2 * x1,
              dv(1, tau) + k2);
}

void writeOutlet6(Tank& t, double x1, double x2) {
    t.ksi[1] = fin(x1);
    t.ksi[2] = fin(x2);
    t.out[1] = t.in[1] - x1;
    t.out[3] = x1 + t.in[3] - x2;
    t.out[4] = x2 + t.in[4];
}

void writeOutlet9(Tank& t, double x1, double x2) {
    writeOutlet6(t, x1, x2);
    t.out[2] = t.in[2] - x1;
}

// ---- model 7

enum class Extent7 { Ok, NoRoot };

/** First extent of model 7 for a conversion U, from
 *  (k1 - 2 k2) x^2 + (k2 X - k1 X - k1 c_in(B) - k2 c_in(C)) x + k1 X c_in(B) = 0
 *  with X = c_in(A) U (both reactions at the same c(A); extents summing to X).
 *  The usual root choice can take a root that uses more B than the feed holds
 *  while the other root is the physical steady state (0 <= x <= X, c(B) and
 *  c(C) not negative); that one is taken then. k1 = 2 k2 leaves a linear
 *  equation. */
Extent7 extent7(const Tank& t, double U, double& x) {
    const double cA = t.in[1], cB = t.in[2], cC = t.in[3], k1 = t.k[1], k2 = t.k[2];
    const double X = cA * U;
    const double lead = k1 - 2 * k2;
    const double lin = k2 * X - k1 * X - k1 * cB - k2 * cC;
    const double cst = k1 * X * cB;
    if (lead == 0) {
        if (lin == 0) return Extent7::NoRoot;
        x = fin(-cst / lin);
        return Extent7::Ok;
    }
    const Roots r = solveQuadratic(lead, lin, cst);
    if (!r.ok) return Extent7::NoRoot;
    x = chooseExtent(r, cA);
    if (!(cB - x >= 0)) {
        const double other = x == r.x1 ? r.x2 : r.x1;
        if (other >= 0 && other <= X && cB - other >= 0 && 2 * other + cC - X >= 0) x = other;
    }
    return Extent7::Ok;
}

/** Outlet of model 7 with every slot 0: the not-reachable exit. */
void clearOutlet7(Tank& t) {
    for (int i = 1; i <= 4; ++i)
        t.out[i] = 0;
    if (!t.stage) t.tau = 0;
    t.notReachable = kTrue;
}

/** One trial of the model 7 search: the outlet (A, B, C), the extents and the
 *  residence time that conversion U needs. False (nothing written) when U is
 *  beyond what the feed's B allows. */
bool trial7(Tank& t, double U, double& tauU) {
    double x1 = 0;
    if (extent7(t, U, x1) == Extent7::NoRoot) return false;
    const double X = U * t.in[1];
    const double x2 = X - x1;
    const double cB = t.in[2] - x1;
    if (!(cB >= 0)) return false;
    t.ksi[1] = x1;
    t.ksi[2] = fin(x2);
    t.out[1] = t.in[1] - x1 - x2;
    t.out[2] = cB;
    t.out[3] = t.in[3] + x1 - x2;
    tauU = dv(X, -rateA(7, t));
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
    const double cA = t.in[1], cB = t.in[2], cP = t.in[4], cQ = t.in[5];
    const double k1 = t.k[1], k2 = t.k[2], tau = t.tau;
    switch (model) {
    case 6: {
        const double x1 = dv(tau * k1 * cA, tau * k1 + 1);
        writeOutlet6(t, x1, secondExtent6(t, x1, tau));
        return CaseEnd::Complete;
    }
    case 7:
        return search7(t);
    case 9: {
        const Roots r = solveQuadratic(fin(-dv(1, k1 * tau) - cA - cB), cB * cA);
        if (!r.ok) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        const double x1 = chooseExtent(r, cA);
        writeOutlet9(t, x1, secondExtent9(t, x1, tau));
        return CaseEnd::Complete;
    }
    case 11: {
        const double m = dv(1, (k1 + k2) * tau) + dv(k2, k1) + 1 + dv(k2, (k1 + k2) * tau * k1);
        const double x1 = dv(cA, m);
        const double x2 = fin(x1 * dv(k2, k1));
        t.ksi[1] = x1;
        t.ksi[2] = x2;
        t.out[1] = cA - x1 - x2;
        t.out[4] = x1 + cP;
        t.out[5] = x2 + cQ;
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

CaseEnd uGivenConsecutive(int model, Tank& t, double U, plat::Messages& msg) {
    const double cA = t.in[1], cB = t.in[2], cC = t.in[3], cP = t.in[4];
    const double k1 = t.k[1], k2 = t.k[2];
    switch (model) {
    case 6: {
        const double x1 = fin(cA * U);
        t.tau = dv(x1, -k1 * x1 + cA * k1);
        if (t.tau == 0) {
            t.error = kTrue;
            return CaseEnd::Complete;
        }
        writeOutlet6(t, x1, secondExtent6(t, x1, t.tau));
        return CaseEnd::Complete;
    }
    case 9: {
        const double x1 = fin(cA * U);
        t.tau = dv(x1, k1 * cA * cB - k1 * cA * x1 - k1 * cB * x1 + x1 * k1 * x1);
        if (t.tau == 0) {
            t.error = kTrue;
            return CaseEnd::Complete;
        }
        const double x2 = secondExtent9(t, x1, t.tau);
        t.ksi[1] = x1;
        t.ksi[2] = x2;
        t.out[1] = cA - x1;
        t.out[2] = cB - x1;
        if (!(t.out[2] >= 0)) {
            showM1(msg);
            t.notReachable = kTrue;
            return CaseEnd::Stop;
        }
        t.out[3] = x1 + cC - x2;
        t.out[4] = x2 + cP;
        return CaseEnd::Complete;
    }
    case 11: {
        const double x1 = dv(cA * U, dv(k2, k1) + 1);
        const double x2 = fin(x1 * dv(k2, k1));
        t.ksi[1] = x1;
        t.ksi[2] = x2;
        t.out[1] = cA - x1 - x2;
        t.out[4] = x1 + cP;
        t.out[5] = x2 + t.in[5];
        t.tau = dv(cA * U, -rateA(11, t));
        return CaseEnd::Complete;
    }
    case 7: {
        double x1 = 0;
        if (extent7(t, U, x1) == Extent7::NoRoot) {
            t.error = kTrue;
            return CaseEnd::Complete;
        }
        const double x2 = fin(cA * U - x1);
        t.ksi[1] = x1;
        t.ksi[2] = x2;
        t.out[1] = cA - x1 - x2;
        t.out[2] = cB - x1;
        if (!(t.out[2] >= 0)) {
            clearOutlet7(t);
            return CaseEnd::Stop;
        }
        t.out[3] = x1 + cC - x2;
        t.tau = dv(cA * U, -rateA(7, t));
        t.out[4] = x2 + cP;
        return CaseEnd::Complete;
    }
    default:
        return CaseEnd::Stop;
    }
}

} // namespace vel::steady
