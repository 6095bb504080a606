// Residence time given, models with one reaction: a closed form, a quadratic
// with a fixed choice of root, or (order n) a stepping search.
#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "engine/steady_cases.h"

namespace vel::steady {

namespace {

/** The root the search has narrowed to 1e-8, to the last digit: Newton's
 *  method on the balance in the outlet a = c_in(A) - x, a + k1 tau a^n =
 *  c_in(A), whose left side rises with a; every step stays inside the
 *  bracket that the signs of the balance have left (halving it otherwise). */
double polishOrderN(double cA, double kTau, double n, double x) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    double lo = 0, hi = cA;
    double a = cA - x;
    if (!(a > lo && a < hi)) a = cA / 2;
    for (int i = 0; i < 200; ++i) {
        const double p = fin(kTau * std::pow(a, n));
        const double g = a + p - cA;
        if (g == 0) break;
        (g > 0 ? hi : lo) = a;
        double next = a - g / (1 + n * p / a);
        if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
        const bool last = std::fabs(next - a) <= 2 * eps * a || next == lo || next == hi;
        a = next;
        if (last) break;
    }
    return cA - a;
}

/** Extent of model 20 (order n) from x = k1 tau (c_in(A) - x)^n: steps x up
 *  from 0 on the logarithmic balance and turns back with a tenth of the step
 *  at each change of sign, then takes the root to the last digit. Sets the
 *  error flag when a trial leaves 0 < x < c_in(A) or the pass limit runs out;
 *  returns the last x anyway. */
double searchOrderN(Tank& t) {
    const double cA = t.in[1];
    const double n = t.order;
    const int limit = t.stage ? 10000 : 1000;
    double h = cA / 100;
    double fOld = -1.0;
    double f = 1.0;
    double x = 1e-8 - h;
    int counter = 0;
    do {
        ++counter;
        x += h;
        if (x > cA && h > 0) {
            x -= h;
            h /= 2;
            x += h;
        }
        if (cA - x > 0 && x > 0)
            f = std::log(x) - checkedLog(t.tau) - checkedLog(t.k[1]) - n * std::log(cA - x);
        else
            t.error = kTrue;
        if (f == 0) break;  // the balance holds exactly at this x
        if (fOld / f < 0) h = -0.1 * h;
        fOld = f;
    } while (std::fabs(h) >= 1e-8 && counter <= limit && t.error == kFalse);
    if (counter > limit) t.error = kTrue;
    if (t.error != kFalse) return x;
    return polishOrderN(cA, fin(t.k[1] * t.tau), n, x);
}

} // namespace

CaseEnd tauGivenSingle(int model, Tank& t) {
    const double cA = t.in[1], cB = t.in[2], cP = t.in[4], cQ = t.in[5];
    const double tau = t.tau;
    const double k1 = t.k[1];
    const double k2 = t.k[2];
    double x = 0;

    switch (model) {
    case 1:
        x = fin(k1 * tau);
        if (x > cA) x = cA;
        break;
    case 2:
        x = dv(cA * k1, k1 + dv(1, tau));
        break;
    case 8:
        x = dv(tau * k1 * cA - tau * k2 * cP, tau * k1 + 1 + tau * k2);
        break;
    case 20:
        x = searchOrderN(t);
        break;
    case 3: case 4: case 5: case 12: case 16: case 17: case 19: {
        double lead = 1, p = 0, q = 0;
        bool linear = false;
        switch (model) {
        case 3:
            p = -cA - dv(1, 4 * k1 * tau);
            q = cA * cA / 4;
            break;
        case 4:
            p = -cA - cB - dv(1, k1 * tau);
            q = cA * cB;
            break;
        case 5: case 16:
            p = dv(1, k1 * tau) - cA + cP;
            q = -cA * cP;
            break;
        case 12: {
            const double b = -cA - cB - 4 * cP * dv(k2, k1) - dv(1, tau * k1);
            const double c = cA * cB - cP * cP * dv(k2, k1);
            const double a = 1 - dv(4 * k2, k1);
            // k1 = 4 k2 leaves a linear balance, not a quadratic.
            if (a == 0) {
                x = dv(-c, b);
                linear = true;
            } else {
                lead = a;
                p = b;
                q = c;
            }
            break;
        }
        case 17:
            p = -cA - cB - dv(k2, k1) - dv(1, tau * k1);
            q = cA * cB - cP * dv(k2, k1);
            break;
        case 19:
            // Equal constants make the leading coefficient vanish; the
            // three-coefficient roots take that limit without a division.
            lead = k2 - k1;
            p = (cA + cB) * k1 + dv(1, tau) + (cP + cQ) * k2;
            q = cP * cQ * k2 - k1 * cA * cB;
            break;
        }
        if (!linear) {
            // x^2 + p x + q = 0; models 12 and 19 keep their leading
            // coefficient, which nearly vanishes as their constants meet
            const Roots r = lead == 1 ? solveQuadratic(fin(p), fin(q)) : solveQuadratic(lead, fin(p), fin(q));
            if (!r.ok) {
                t.error = kTrue;
                return CaseEnd::Stop;
            }
            const double test = model == 3 ? 2 * r.x1 : r.x1;
            x = test > cA ? r.x2 : r.x1;
        }
        break;
    }
    default:
        return CaseEnd::Stop;
    }

    x = fin(x);
    t.ksi[1] = x;
    auto& c = t.out;
    c[1] = fin(model == 3 ? cA - 2 * x : cA - x);
    switch (model) {
    case 4: case 17:
        c[2] = cB - x;
        c[4] = cP + x;
        break;
    case 5: case 16:
        c[4] = cP + x;
        c[5] = cQ + x;
        break;
    case 12:
        c[2] = cB - x;
        c[4] = cP + 2 * x;
        break;
    case 19:
        c[2] = cB - x;
        c[4] = cP + x;
        c[5] = cQ + x;
        break;
    default:  // 1, 2, 3, 8, 20
        c[4] = cP + x;
        break;
    }
    if ((model == 3 || model == 4 || model == 12 || model == 19) && c[1] < 0) t.error = kTrue;
    return CaseEnd::Complete;
}

} // namespace vel::steady
