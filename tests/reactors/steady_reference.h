#pragma once
// An independent steady state of one ideal stirred tank (or one stage of a
// cascade) for the property tests: the balances c = c_in + tau sum nu r(c) of
// each model's reaction scheme as the tests state it, solved in long double by
// regula falsi in the one concentration (or extent) that the balances leave
// open, written so that each concentration comes from a sum of terms of one
// sign: a concentration that nearly vanishes keeps its own digits. The
// conversion-given direction inverts it in tau.
//
// Slots as in the workspace: A, B, C, P, Q (1..5). Extents as the windows show
// them: the model's first and second reaction (net where a step is
// reversible). The enzyme model 10 is balanced as the tank balances it, A + B
// <=> C => P on E, S, ES, P: its second step does not give E back.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reaction_schemes.h"
#include "support/read_number.h"

namespace reactor_test {

using R = long double;
using Conc = std::array<R, 6>;

struct TankInputs {
    int model = 0;
    Conc in{};                 // inlet, slots 1..5
    std::array<R, 4> k{};      // k1..k3
    R order = 1.5L;            // model 20
    /** Model 7's A - 2 B - C, which neither reaction changes: in a cascade
     *  stage the feed's (NaN: the inlet's). */
    R conserved7 = std::numeric_limits<R>::quiet_NaN();
    /** c(B) - c(A) where B goes with A, mole for mole, in every reaction:
     *  in a cascade stage the feed's (NaN: the inlet's). */
    R excessB = std::numeric_limits<R>::quiet_NaN();
    /** Model 7's A - B, which A + C => P changes: in a cascade stage the
     *  feed's less what the stages before took by it (NaN: the inlet's). */
    R diff7 = std::numeric_limits<R>::quiet_NaN();
    /** Model 15's k1 A - k2 C, what drives A <=> C from the inlet: in a
     *  cascade stage the feed's plus the stages' changes (NaN: the inlet's). */
    R drive15 = std::numeric_limits<R>::quiet_NaN();
};

struct TankOutlet {
    Conc c{};                  // outlet, slots 1..5
    std::array<R, 3> ksi{};    // extents 1 and 2
    R reacted = 0;             // c_in(A) - c(A), from the extents
};

namespace detail {

/** The root of a function that changes sign once on [lo, hi] (0 <= lo <
 *  hi): regula falsi with the Illinois weighting (the end kept twice in a
 *  row counts half), on log x while the bracket spans more than a factor 4
 *  and on x after that, every third step a plain halving so that it ends
 *  however the function bends; from lo = 0 a positive lower end first, a
 *  factor 1e-40 down at a time. Ends on neighbouring numbers. */
template <typename F>
R bisect(F&& f, R lo, R hi) {
    R fhi = f(hi);
    if (fhi == 0) return hi;
    const auto side = [](R v) { return v > 0; };
    R flo;
    if (lo == 0) {
        for (;;) {
            const R down = hi * 1e-40L;
            if (!(down > std::numeric_limits<R>::min())) return hi / 2;  // the root below what a number holds
            const R fd = f(down);
            if (fd == 0) return down;
            if (side(fd) != side(fhi)) {
                lo = down;
                flo = fd;
                break;
            }
            hi = down;
            fhi = fd;
        }
    } else {
        flo = f(lo);
        if (flo == 0) return lo;
    }
    int kept = 0;  // > 0: lo kept so often in a row, < 0: hi
    for (int i = 0; i < 4000; ++i) {
        const bool logs = hi > 4 * lo;
        const R ulo = logs ? std::log(lo) : lo, uhi = logs ? std::log(hi) : hi;
        R wlo = flo, whi = fhi;
        if (kept >= 2) wlo /= R(1 << std::min(kept - 1, 30));
        if (kept <= -2) whi /= R(1 << std::min(-kept - 1, 30));
        R u = i % 3 == 2 ? ulo + (uhi - ulo) / 2 : (ulo * whi - uhi * wlo) / (whi - wlo);
        if (!(u > ulo && u < uhi)) u = ulo + (uhi - ulo) / 2;
        R x = logs ? std::exp(u) : u;
        if (!(x > lo && x < hi)) x = lo + (hi - lo) / 2;
        if (!(x > lo && x < hi)) break;
        const R fx = f(x);
        if (fx == 0) return x;
        if (side(fx) == side(flo)) {
            lo = x;
            flo = fx;
            kept = kept < 0 ? kept - 1 : -1;  // hi kept
        } else {
            hi = x;
            fhi = fx;
            kept = kept > 0 ? kept + 1 : 1;  // lo kept
        }
    }
    return std::fabs(flo) < std::fabs(fhi) ? lo : hi;
}

/** One reaction (rate kf F - kb B, F and B products of at most two slots or
 *  kf c^power of one slot) in a tank whose slot s leaves as (in_s + nu_s x) /
 *  div_s (div_s > 1 for a species that also drains by a later first-order
 *  step). Solves x = tau r(x) with every concentration from a sum of terms of
 *  one sign: near x = 0 the reactants as in - |nu| x, near the limit X (the
 *  limiting reactant used up) as (in - |nu| X) + |nu| (X - x). */
struct OneReaction {
    std::array<R, 6> nu{};
    std::array<int, 2> fwd{}, bwd{};
    R kf = 0, kb = 0;
    R power = 0;  // > 0: forward rate kf c(fwd[0])^power
    std::array<R, 6> div{0, 1, 1, 1, 1, 1};
    /** tau k3 where the product (one slot) also leaves by a first-order
     *  step (model 18's C), 0 otherwise; mirrored: the reaction taken
     *  backwards. */
    R drain = 0;
    bool mirrored = false;
    /** c(B) - c(A) as fed where A and B react mole for mole (NaN: from
     *  the inlets): near the limit the one left over holds it beyond the
     *  other, which inlets equal to many more digits would lose. */
    R excessB = std::numeric_limits<R>::quiet_NaN();

    OneReaction reversed() const {
        OneReaction r = *this;
        for (int s = 1; s <= 5; ++s) r.nu[s] = -nu[s];
        std::swap(r.fwd, r.bwd);
        std::swap(r.kf, r.kb);
        r.power = 0;
        r.mirrored = !mirrored;
        return r;
    }

    /** What the balance of the extent x leaves over at the outlet c, above 0
     *  while more would react: tau r - x. With a drained product P (model
     *  18's C) it is that times D = 1 + drain, written with P_in + x as it
     *  stands, D tau kf F - tau kb (P_in + x) - D x: the back rate's share of
     *  x is kept where x is small beside P_in (the rate itself would lose it
     *  in P), and near the end of a run backwards (P nearly gone) P_in + x is
     *  P's own concentration. */
    R balance(const Conc& c, R x, R tau, const Conc& in, bool nearStart) const {
        if (drain == 0) return tau * rate(c) - x;
        const auto& toward = mirrored ? bwd : fwd;   // A and B, in the reaction's own direction
        const int p = mirrored ? fwd[0] : bwd[0];    // the drained product
        const R kTo = mirrored ? kb : kf, kBack = mirrored ? kf : kb;
        const R xf = mirrored ? -x : x;
        const R D = 1 + drain;
        const R back = mirrored && !nearStart ? tau * kBack * (c[p] * D) : tau * kBack * in[p] + tau * kBack * xf;
        const R n = D * tau * kTo * side(toward, c, false) - back - D * xf;
        return mirrored ? -n : n;
    }

    R side(const std::array<int, 2>& f, const Conc& c, bool forward) const {
        if (f[0] == 0) return 0;
        if (forward && power > 0) return c[f[0]] > 0 ? std::pow(c[f[0]], power) : 0;
        return f[1] == 0 ? c[f[0]] : c[f[0]] * c[f[1]];
    }
    R rate(const Conc& c) const { return kf * side(fwd, c, true) - kb * side(bwd, c, false); }

    /** Concentrations at extent x = X - y; `nearStart` says which of x and y
     *  is the one known to its last digit. */
    Conc at(const Conc& in, R x, R y, R X, bool nearStart) const {
        Conc c{};
        for (int s = 1; s <= 5; ++s) {
            if (nu[s] < 0 && !nearStart && (s == 1 || s == 2) && !std::isnan(excessB) && nu[1] == -1 && nu[2] == -1)
                c[s] = std::max<R>(0, s == 2 ? excessB : -excessB) + y;
            else if (nu[s] < 0 && !nearStart)
                c[s] = std::max<R>(0, in[s] + nu[s] * X) + -nu[s] * y;
            else
                c[s] = in[s] + nu[s] * x;
            c[s] /= div[s];
        }
        return c;
    }

    /** The forward extent (the rate at the inlet above 0) and the outlet.
     *  X is where the first reactant runs out; beyond X/2 the distance
     *  X - x is the one solved for. */
    R forwardExtent(const Conc& in, R tau, Conc& out) const {
        R X = std::numeric_limits<R>::infinity();
        for (int s = 1; s <= 5; ++s)
            if (nu[s] < 0) X = std::min(X, in[s] / -nu[s]);
        auto nearStart = [&](R x) { return balance(at(in, x, X - x, X, true), x, tau, in, true); };
        auto nearLimit = [&](R y) { return balance(at(in, X - y, y, X, false), X - y, tau, in, false); };
        // beyond X/2 where the form near the limit says so (it falls below 0
        // at y = 0); below where the form near the start does; at X/2 where
        // the two part there within their rounding
        if (nearLimit(X / 2) > 0) {
            const R y = bisect(nearLimit, 0, X / 2);
            out = at(in, X - y, y, X, false);
            return X - y;
        }
        const R x = nearStart(X / 2) <= 0 ? bisect([&](R v) { return -nearStart(v); }, 0, X / 2) : X / 2;
        out = at(in, x, X - x, X, true);
        return x;
    }

    /** The extent of the tank's steady state (negative: the reaction runs
     *  backwards) and the outlet. */
    R solve(const Conc& in, R tau, Conc& out) const {
        const R r0 = rate(at(in, 0, 0, 0, true));
        if (r0 > 0) return forwardExtent(in, tau, out);
        if (r0 < 0) return -reversed().forwardExtent(in, tau, out);
        out = at(in, 0, 0, 0, true);
        return 0;
    }
};

inline OneReaction single(int model, const std::array<R, 4>& k, R order) {
    OneReaction r;
    constexpr int A = 1, B = 2, C = 3, P = 4, Q = 5;
    auto set = [&](std::initializer_list<std::pair<int, int>> nu, std::array<int, 2> f, std::array<int, 2> b, R kb) {
        for (auto [s, v] : nu) r.nu[s] = v;
        r.fwd = f;
        r.bwd = b;
        r.kf = k[1];
        r.kb = kb;
    };
    switch (model) {
    case 2: set({{A, -1}, {P, 1}}, {A, 0}, {}, 0); break;
    case 3: set({{A, -2}, {P, 1}}, {A, A}, {}, 0); break;
    case 4: set({{A, -1}, {B, -1}, {P, 1}}, {A, B}, {}, 0); break;
    case 5: set({{A, -1}, {P, 1}}, {A, P}, {}, 0); break;
    case 8: set({{A, -1}, {P, 1}}, {A, 0}, {P, 0}, k[2]); break;
    case 12: set({{A, -1}, {B, -1}, {P, 2}}, {A, B}, {P, P}, k[2]); break;
    case 16: set({{A, -1}, {P, 1}, {Q, 1}}, {A, P}, {}, 0); break;
    case 17: set({{A, -1}, {B, -1}, {P, 1}}, {A, B}, {P, 0}, k[2]); break;
    case 19: set({{A, -1}, {B, -1}, {P, 1}, {Q, 1}}, {A, B}, {P, Q}, k[2]); break;
    case 20: set({{A, -1}, {P, 1}}, {A, 0}, {}, 0); r.power = order; break;
    default: break;
    }
    (void)C;
    return r;
}

/** The first step A + B (<=>) C of models 9, 13 and 18; C of model 18 also
 *  leaves by k3, so it stands at (c_in(C) + x) / (1 + tau k3). */
inline OneReaction firstStep(int model, const std::array<R, 4>& k, R tau) {
    OneReaction r;
    r.nu[1] = r.nu[2] = -1;
    r.nu[3] = 1;
    r.fwd = {1, 2};
    r.kf = k[1];
    if (model == 10 || model == 18) {
        r.bwd = {3, 0};
        r.kb = k[2];
        r.div[3] = 1 + tau * k[3];
        r.drain = tau * k[3];
    }
    return r;
}

/** C <=> P with what reaches C (sC) and P (sP): C (1 + b) - c P = sC and
 *  P (1 + c) - b C = sP, b = tau kCP, c = tau kPC; determinant 1 + b + c. */
inline void reversibleTail(R sC, R sP, R b, R c, TankOutlet& o) {
    const R det = 1 + b + c;
    o.c[3] = (sC * (1 + c) + c * sP) / det;
    o.c[4] = (sP * (1 + b) + b * sC) / det;
    o.ksi[2] = (b * sC - c * sP) / det;
}

/** A long double carried with what its roundings left out (about 38
 *  digits), for the few balances whose leading terms cancel. */
struct WideR {
    R hi = 0, lo = 0;
    R value() const { return hi + lo; }
};
inline WideR wideOf(R v) { return {v, 0}; }
inline WideR operator+(WideR x, WideR y) {
    const R s = x.hi + y.hi, bb = s - x.hi;
    const R e = (x.hi - (s - bb)) + (y.hi - bb) + x.lo + y.lo;
    const R hi = s + e;
    return {hi, e - (hi - s)};
}
inline WideR operator-(WideR x) { return {-x.hi, -x.lo}; }
inline WideR operator-(WideR x, WideR y) { return x + -y; }
inline WideR operator*(WideR x, WideR y) {
    const R p = x.hi * y.hi;
    const R e = std::fma(x.hi, y.hi, -p);
    return WideR{p, 0} + WideR{e + x.hi * y.lo + x.lo * y.hi, 0};
}
/** x / y to about 38 digits: the long double quotient and the one of what
 *  its product with y leaves over. */
inline WideR operator/(WideR x, WideR y) {
    const R q = x.hi / y.hi;
    const WideR r = x - WideR{q, 0} * y;
    return WideR{q, 0} + WideR{r.hi / y.hi, 0};
}

/** Model 7 at the outlet concentration a of A: B and C from their own
 *  balances, and what the balance of A leaves over (falling in a), in the
 *  form whose terms are smallest there: c_in(A) - a - x1 - x2, or with the
 *  balances of B (x1 = c_in(B) - c(B)) and C (x2 = c_in(C) + x1 - c(C))
 *  put in, where A, B (and C) are nearly used up alike. */
/** a + b + c of doubles, in long double without a lost digit of their
 *  cancelling (each partial sum's rounding carried along). */
inline R exactSum(R a, R b, R c) {
    R lo = 0, hi = a;
    for (R y : {b, c}) {
        const R s = hi + y, bb = s - hi;
        lo += (hi - (s - bb)) + (y - bb);
        hi = s;
    }
    return hi + lo;
}

struct Model7 {
    Conc in;
    R t1, t2;  // tau k1, tau k2
    R K;       // A - 2 B - C
    R AB;      // A - B
    void outlet(R a, R& b, R& c) const {
        b = in[2] / (1 + t1 * a);
        c = (in[3] + t1 * a * b) / (1 + t2 * a);
    }
    R remainder(R a) const {
        // B, C and both extents to about 38 digits: where every form of the
        // balance sums terms far above its root's (A, B and C fed alike at
        // 3.4E+38, the remainder 1E+26) a long double alone leaves too few
        const WideR A = wideOf(a), one = wideOf(1);
        const WideR b = wideOf(in[2]) / (one + wideOf(t1) * A);
        const WideR x1 = wideOf(t1) * A * b;
        const WideR c = (wideOf(in[3]) + x1) / (one + wideOf(t2) * A);
        const WideR x2 = wideOf(t2) * A * c;
        const R all = K;
        const WideR forms[] = {
            wideOf(in[1]) - A - x1 - x2,
            wideOf(AB) - A + b - x2,
            wideOf(all) - A + b + b + c,
        };
        const R sizes[] = {(2 * a >= in[1] ? in[1] - a : in[1] + a) + x1.hi + x2.hi, std::fabs(AB) + a + b.hi + x2.hi,
                           std::fabs(all) + a + 2 * b.hi + c.hi};
        int best = 0;
        for (int i = 1; i < 3; ++i)
            if (sizes[i] < sizes[best]) best = i;
        return forms[best].value();
    }
};


/** Models 15, 10 and 18 with U given: the outlet of A and B and what the
 *  first step made, x1 = c_in(A) U, are fixed, and C's balance with the
 *  first step's gives alpha tau^2 + beta tau - x1 = 0. Where the first step
 *  sits near its equilibrium beta is a small difference of large rates, and
 *  what reacted hardly grows with tau (a search in tau could not tell the
 *  roots apart): beta from the inputs kept whole. Every root above 0. */
inline std::vector<R> tausOfFirstStep(const TankInputs& t, R U, R rest) {
    const Conc& in = t.in;
    const auto& k = t.k;
    // what is left of a species that goes with A, mole for mole: from U or
    // from 1 - U, whichever is the smaller
    auto left = [&](R c) {
        return U > 0.5L ? (wideOf(c) - wideOf(in[1])) + wideOf(in[1]) * wideOf(rest) : wideOf(c) - wideOf(in[1]) * wideOf(U);
    };
    const WideR x1 = wideOf(in[1]) * wideOf(U);
    WideR alpha, beta;
    if (t.model == 15) {  // A <=> C => P: x1 = tau (k1 A - k2 C), C (1 + tau (k2 + k3)) = C_in + tau k1 A
        const WideR A = left(in[1]);
        alpha = wideOf(k[1] * k[3]) * A;
        beta = wideOf(k[1]) * A - wideOf(k[2]) * wideOf(in[3]) - wideOf(k[2] + k[3]) * x1;
    } else {  // A + B <=> C => P: x1 = tau (k1 A B - k2 C), C (1 + tau k3) = C_in + x1
        const WideR r = wideOf(k[1]) * left(in[1]) * left(in[2]);
        alpha = wideOf(k[3]) * r;
        beta = r - wideOf(k[2]) * (wideOf(in[3]) + x1) - wideOf(k[3]) * x1;
    }
    const R a = alpha.value(), b = beta.value(), x = x1.value();
    std::vector<R> roots;
    if (!(a > 0) || x == 0) return roots;
    const R disc = b * b + 4 * a * x;
    if (!(disc >= 0)) return roots;
    const R w = std::sqrt(disc);
    // the root that adds numbers of one sign, and the other from the product -x/a
    const R big = b < 0 ? (w - b) / (2 * a) : -(w + b) / (2 * a);
    if (big > 0) roots.push_back(big);
    const R other = big != 0 ? -x / (a * big) : 0;
    if (other > 0 && other != big) roots.push_back(other);
    std::sort(roots.begin(), roots.end());
    return roots;
}

} // namespace detail

/** The steady state of one tank with residence time tau > 0. */
inline TankOutlet tankAtTau(const TankInputs& t, R tau) {
    TankOutlet o;
    o.c = t.in;
    const Conc& in = t.in;
    const auto& k = t.k;
    switch (t.model) {
    case 1: {  // zero order: the rate k1 while A is left
        const R x = std::min(k[1] * tau, in[1]);
        o.ksi[1] = o.reacted = x;
        o.c[1] = k[1] * tau < in[1] ? in[1] - x : 0;
        o.c[4] = in[4] + x;
        return o;
    }
    case 2: case 3: case 4: case 5: case 8: case 12: case 16: case 17: case 19: case 20: {
        detail::OneReaction r = detail::single(t.model, k, t.order);
        r.excessB = t.excessB;
        const R x = r.solve(in, tau, o.c);
        o.ksi[1] = x;
        o.reacted = -r.nu[1] * x;
        return o;
    }
    case 6: case 11: case 14: {  // A leaves by first-order steps only
        const R kA = t.model == 11 ? k[1] + k[2] : k[1];
        o.c[1] = in[1] / (1 + tau * kA);
        o.ksi[1] = tau * k[1] * o.c[1];
        o.reacted = tau * kA * o.c[1];
        if (t.model == 11) {
            o.ksi[2] = tau * k[2] * o.c[1];
            o.c[4] = in[4] + o.ksi[1];
            o.c[5] = in[5] + o.ksi[2];
        } else if (t.model == 6) {
            o.c[3] = (in[3] + o.ksi[1]) / (1 + tau * k[2]);
            o.ksi[2] = tau * k[2] * o.c[3];
            o.c[4] = in[4] + o.ksi[2];
        } else {
            detail::reversibleTail(in[3] + o.ksi[1], in[4], tau * k[2], tau * k[3], o);
        }
        return o;
    }
    case 9: case 10: case 13: case 18: {
        detail::OneReaction r = detail::firstStep(t.model, k, tau);
        r.excessB = t.excessB;
        Conc first{};
        const R x = r.solve(in, tau, first);
        o.c[1] = first[1];
        o.c[2] = first[2];
        o.ksi[1] = o.reacted = x;
        if (t.model == 13) {
            detail::reversibleTail(in[3] + x, in[4], tau * k[2], tau * k[3], o);
        } else {
            const R kC = t.model == 9 ? k[2] : k[3];
            o.c[3] = t.model == 9 ? (in[3] + x) / (1 + tau * kC) : first[3];
            o.ksi[2] = tau * kC * o.c[3];
            o.c[4] = in[4] + o.ksi[2];
        }
        return o;
    }
    case 15: {  // A <=> C => P: linear, its determinant a sum of one sign
        const R a = tau * k[1], b = tau * k[2], c = tau * k[3];
        const R det = a * (1 + c) + b + 1 + c;
        o.c[1] = (in[1] * (1 + b + c) + b * in[3]) / det;
        o.c[3] = (in[3] * (1 + a) + a * in[1]) / det;
        // what reacted, a (1 + c) c_in(A) - b c_in(C), with the difference
        // that nearly vanishes near the equilibrium of A <=> C taken first
        const R drive = std::isnan(t.drive15) ? k[1] * in[1] - k[2] * in[3] : t.drive15;
        o.ksi[1] = o.reacted = (a * c * in[1] + tau * drive) / det;
        o.ksi[2] = c * o.c[3];
        o.c[4] = in[4] + o.ksi[2];
        return o;
    }
    case 7: {
        const R K = std::isnan(t.conserved7) ? detail::exactSum(in[1], -2 * in[2], -in[3]) : t.conserved7;
        const R AB = std::isnan(t.diff7) ? in[1] - in[2] : t.diff7;
        const detail::Model7 m{in, tau * k[1], tau * k[2], K, AB};
        const R a = detail::bisect([&](R v) { return -m.remainder(v); }, 0, in[1]);
        R b, c;
        m.outlet(a, b, c);
        o.c[1] = a;
        o.c[2] = b;
        o.c[3] = c;
        o.ksi[1] = m.t1 * a * b;
        o.ksi[2] = m.t2 * a * c;
        o.c[4] = in[4] + o.ksi[2];
        o.reacted = o.ksi[1] + o.ksi[2];
        return o;
    }
    default:
        return o;
    }
}

/** How far the balances of the outlet miss, relative to their largest term:
 *  the reference checks itself with the reaction scheme's own rate laws. */
inline R balanceDefect(const TankInputs& t, const TankOutlet& o, R tau) {
    if (t.model == 1) return 0;
    std::vector<engine_test::Reaction> rs = engine_test::reactionsOf(t.model);
    if (t.model == 10) rs[2].nu[1] = 0;  // E is not given back (see above)
    R worst = 0;
    for (int s = 1; s <= 5; ++s) {
        R sum = o.c[s] - t.in[s], size = o.c[s] + std::fabs(t.in[s]);
        for (const engine_test::Reaction& x : rs) {
            const R term = tau * x.nu[s] * engine_test::rateOfReaction(x, t.k[x.k], o.c, t.order);
            sum -= term;
            size += std::fabs(term);
        }
        if (size > 0) worst = std::max(worst, std::fabs(sum) / size);
    }
    return worst;
}

/** The conversion 1 - c(A)/c_in(A) of an outlet, from what reacted. */
inline R conversionOf(const TankInputs& t, const TankOutlet& o) { return o.reacted / t.in[1]; }

/** One reaction (models 2..5, 8, 12, 16, 17, 19, 20): the outlet a
 *  conversion U (rest = 1 - U) fixes, every slot from the extent c_in(A) U
 *  / -nu(A); false where a slot would fall below 0 (or the model has more
 *  than one reaction). */
inline bool outletOfConversion(const TankInputs& t, R U, R rest, Conc& c) {
    const Conc& in = t.in;
    const detail::OneReaction r = detail::single(t.model, t.k, t.order);
    if (!(r.kf > 0)) return false;
    const R x = in[1] * U / -r.nu[1];
    for (int s = 1; s <= 5; ++s) {
        // a reactant close to full conversion as (c_in - n c_in(A)) +
        // n c_in(A) (1 - U): B fed just as much as A takes keeps its digits
        const R n = r.nu[s] / r.nu[1];
        c[s] = n > 0 && U > 0.5L ? (in[s] - n * in[1]) + n * in[1] * rest : in[s] + r.nu[s] * x;
    }
    c[1] = in[1] * rest;
    for (int s = 1; s <= 5; ++s)
        if (c[s] < 0) return false;
    return true;
}

/** Every residence time tau > 0 at which the tank leaves c(A) = c_in(A) (1 - U),
 *  given as `rest` = 1 - U (and U): empty when none does. One reaction:
 *  tau = extent / rate at the outlet the conversion fixes. Two: the
 *  residence-time course of c(A) searched for each crossing; with `near`
 *  (the roots of inputs a little apart) each crossing is first looked for
 *  close to one of those, the whole course only where one is not found. */
inline std::vector<R> tausForConversion(const TankInputs& t, R U, R rest, const std::vector<R>* near = nullptr) {
    const Conc& in = t.in;
    std::vector<R> roots;
    const R target = in[1] * rest;
    if (t.model == 1) {
        if (U > 0 && rest > 0) roots.push_back(in[1] * U / t.k[1]);
        return roots;
    }
    const detail::OneReaction r = detail::single(t.model, t.k, t.order);
    if (r.kf > 0) {
        const R x = in[1] * U / -r.nu[1];
        Conc c{};
        if (!outletOfConversion(t, U, rest, c)) return roots;
        const R rate = r.rate(c);
        if (x != 0 && rate != 0 && x / rate > 0) roots.push_back(x / rate);
        return roots;
    }
    if (t.model == 10 || t.model == 15 || t.model == 18) return detail::tausOfFirstStep(t, U, rest);
    // what the conversion misses over log tau: every sign change bracketed
    // on a grid, then bisected. Compared by the smallest of what the
    // conversion fixes: what reacted, what is left of A, or (where B goes
    // with A alone, mole for mole) what is left of B, so that none loses the
    // digits of a conversion near 0, near 1 or near B used up.
    const bool withB = t.model == 9 || t.model == 10 || t.model == 13 || t.model == 18;
    const R leftB = U > 0.5L ? (in[2] - in[1]) + in[1] * rest : in[2] - in[1] * U;
    int by = std::fabs(U) < 0.5L ? 0 : 1;
    if (withB && std::fabs(leftB) < std::min(std::fabs(in[1] * U), target)) by = 2;
    auto miss = [&](R tau) {
        const TankOutlet o = tankAtTau(t, tau);
        return by == 0 ? in[1] * U - o.reacted : by == 1 ? o.c[1] - target : o.c[2] - leftB;
    };
    if (near && !near->empty()) {
        for (const R was : *near) {
            for (const R d : {1e-9L, 1e-6L, 1e-3L, 0.1L, 0.5L}) {
                const R lo = was * (1 - d), hi = was * (1 + d), mlo = miss(lo), mhi = miss(hi);
                if ((mlo < 0) == (mhi < 0)) continue;
                roots.push_back(detail::bisect([&](R v) { return miss(v); }, lo, hi));
                break;
            }
        }
        if (roots.size() == near->size()) return roots;
        roots.clear();
    }
    // from far below the shortest residence time the boxes can ask for (a
    // conversion of 1E-12 with constants and feeds of 3.4E+38) to far above
    // the longest
    const R lo = 1e-130L, hi = 1e130L;
    R prevTau = lo, prev = miss(lo);
    constexpr int kGrid = 1040;
    for (int i = 1; i <= kGrid; ++i) {
        const R tau = lo * std::pow(hi / lo, R(i) / kGrid);
        const R now = miss(tau);
        if (now == 0) {
            roots.push_back(tau);
        } else if ((prev < 0) != (now < 0) && prev != 0) {
            roots.push_back(detail::bisect([&](R v) { return miss(v); }, prevTau, tau));
        }
        prevTau = tau;
        prev = now;
    }
    return roots;
}

/** 1 - U from the digits of a typed conversion ("0.999999999999" gives
 *  1E-12 exactly): the complement of each digit, taken in decimal. Other
 *  texts (a sign, an exponent) as 1 - their value in long double. */
inline R restOfTyped(const std::string& text) {
    std::string s = text;
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    std::string digits;
    if (s.rfind("0.", 0) == 0) digits = s.substr(2);
    else if (s.rfind(".", 0) == 0) digits = s.substr(1);
    const bool plain = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    if (!plain) return 1 - testing_support::readNumber<R>(s);
    // 1 - 0.d1..dn = ((99..9 - d1..dn) + 1) 10^-n: each digit's complement, then the 1 carried in
    std::string rest = digits;
    for (char& d : rest) d = static_cast<char>('9' - (d - '0'));
    std::size_t i = rest.size();
    while (i > 0 && rest[i - 1] == '9') rest[--i] = '0';
    if (i == 0) return 1;  // 0.00..0
    ++rest[i - 1];
    return testing_support::readNumber<R>("0." + rest);
}

} // namespace reactor_test
