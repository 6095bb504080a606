// Residence time given, models with one reaction: a closed form, the steady
// state of one mass-action reaction, or (order n) the root of its balance.
#include <cmath>

#include "engine/batch_closed_form.h"
#include "engine/mass_action.h"
#include "engine/steady_cases.h"

namespace vel::steady {

namespace {

/** Model 20 (order n) with residence time tau: the outlet a of A from its
 *  balance a + k1 tau a^n = c_in(A), whose left side rises with a, as the
 *  root in (0, c_in(A)]; what reacted is k1 tau a^n, which keeps its
 *  digits where hardly anything reacts (c_in(A) - a would not). */
struct TankOrderN {
    double cA, kTau, n;
    double reacted(double a) const { return fin(kTau * std::pow(a, n)); }
    double balance(double a) const { return a + reacted(a) - cA; }
};

CaseEnd tauGivenOrderN(Tank& t) {
    const TankOrderN m{t.in[1], fin(t.k[1] * t.tau), t.order};
    // no rate of a non-positive constant (the windows refuse it)
    if (!(m.kTau > 0)) raise(RunErrorCode::InvalidCall);
    if (!(m.cA >= 0 && m.n > 0)) {
        t.error = kTrue;
        return CaseEnd::Stop;
    }
    const double a = m.cA > 0 ? bracketedRoot([&m](double v) { return m.balance(v); }, 0, m.cA) : 0;
    // what reacted: from the rate where little did, from what is left where
    // most did (there k1 tau a^n may pass c_in(A) by a rounding)
    const double x = m.cA > 0 ? (2 * a < m.cA ? m.cA - a : m.reacted(a)) : 0;
    t.ksi[1] = t.reacted = x;
    t.out[1] = a;
    t.out[4] = t.in[4] + x;
    return CaseEnd::Complete;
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
    case 20:
        return tauGivenOrderN(t);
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
    const MassActionBalance b(reaction, t.in, dv(1, tau), &t.inLow);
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
