// Residence time given, models with one reaction: a closed form, the steady
// state of one mass-action reaction, or (order n) a stepping search.
#include <cmath>
#include <limits>

#include "engine/batch_closed_form.h"
#include "engine/checked_math.h"
#include "engine/mass_action.h"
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
    const double cA = t.in[1], cP = t.in[4], cQ = t.in[5];
    const double tau = t.tau;
    const double k1 = t.k[1];
    auto& c = t.out;

    switch (model) {
    case 1: {
        double x = fin(k1 * tau);
        if (x > cA) x = cA;
        t.ksi[1] = t.reacted = x;
        c[1] = cA - x;
        c[4] = cP + x;
        return CaseEnd::Complete;
    }
    case 20: {
        const double x = fin(searchOrderN(t));
        t.ksi[1] = t.reacted = x;
        c[1] = fin(cA - x);
        c[4] = cP + x;
        return CaseEnd::Complete;
    }
    case 5: case 16: {
        // x = k1 tau (cA - x)(cP + x). The extent from the root next to 0 of
        // x^2 + p x + q, q = -cA cP; what is left of A from its own
        // quadratic z^2 - (S + r) z + r cA = 0 (r = 1/(k1 tau), S = cA + cP),
        // whose discriminant (S - r)^2 + 4 r cP is a sum: both keep their
        // digits when A burns nearly away or hardly starts.
        const double r = dv(1, k1 * tau);
        const double p = fin(r - cA + cP);
        const double q = -cA * cP;
        const double d = fin(p * p / 4 - q);
        if (!(d > 0)) {
            t.error = kTrue;
            return CaseEnd::Stop;
        }
        const double w = std::sqrt(d);
        const double x = fin(p > 0 ? -q / (p / 2 + w) : -p / 2 + w);
        const double sum = cA + cP;
        const double zd = std::sqrt(fin((sum - r) * (sum - r) + 4 * r * cP));
        t.ksi[1] = t.reacted = x;
        c[1] = dv(2 * r * cA, sum + r + zd);
        c[4] = cP + x;
        c[5] = cQ + x;
        return CaseEnd::Complete;
    }
    case 2: case 3: case 4: case 8: case 12: case 17: case 19:
        break;
    default:
        return CaseEnd::Stop;
    }

    // One reaction of mass action: its steady state with every falling
    // concentration from its own quadratic (no feed minus extent).
    const MassActionReaction reaction = ModelReaction(model, k1, t.k[2]);
    const MassActionBalance b(reaction, t.in, dv(1, tau));
    if (!(b.Disc() > 0)) {
        t.error = kTrue;
        return CaseEnd::Stop;
    }
    t.ksi[1] = fin(b.RestExtent());
    t.reacted = -reaction.nu[1] * t.ksi[1];
    for (int s : ClosedFormSlots(model))
        c[static_cast<std::size_t>(s)] = fin(b.RestConc(s));
    if ((model == 3 || model == 4 || model == 12 || model == 19) && c[1] < 0) t.error = kTrue;
    return CaseEnd::Complete;
}

} // namespace vel::steady
