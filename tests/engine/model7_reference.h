#pragma once
// A + B => C, A + C => P (model 7) in closed form, for the property tests: a
// second opinion where A runs out together with B (c(A,0) = c(B,0)) or with
// C (c(A,0) = 2 c(B,0)) and the stepping references keep A only to their
// absolute digits (1e-24 of a feed of 500, 3e-26 of one of 1e14).
//
// With u = ln(c(B,0) / c(B)) the course needs no stepping: dA/dB = 1 + r C / B
// (r = k2 / k1) and C = A - 2 B - K (K = A - 2 B - C, which neither reaction
// changes) give A as a function of u,
//   A = a B0 e^-u + ((A0 - B0) + B0 r / (1 - r)) e^-ru + K (1 - e^-ru),
//   a = (1 - 2r) / (1 - r), or, the same sum without a (r near 1),
//   A = (2r - 1) B0 (e^-ru - e^-u) / (1 - r) + A0 e^-ru + K (1 - e^-ru),
// and C = A - 2 B - K as the sum of its own terms, none negative,
//   C = B0 (e^-ru - e^-u) / (1 - r) + C0 e^-ru,
// which keeps C where it is a trillionth of A (k2 far above k1),
// and du/dt = k1 A, so that t(u) is the integral of 1 / (k1 A) over u:
// Gauss-Legendre on pieces over which ln A moves little, then bisection in u.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "reaction_schemes.h"

namespace engine_test {

class Model7Course {
public:
    Model7Course(const std::array<double, 4>& k, const std::array<double, 6>& c0)
        : k1_(k[1]), r_(static_cast<long double>(k[2]) / k[1]), A0_(c0[1]), B0_(c0[2]), C0_(c0[3]), P0_(c0[4]),
          K_(conservedOf(c0)) {}

    /** Whether the closed form covers these inputs (A and B fed, k1 > 0). */
    bool Applies() const { return k1_ > 0 && A0_ > 0 && B0_ > 0 && r_ >= 0 && std::isfinite(r_); }

    /** The concentrations at t, or nothing where the sums of the closed form
     *  cancel beyond 1e-12 of a value (then it is no judge). */
    std::optional<LongSpecies> At(long double t) {
        if (!Applies() || !(t >= 0)) return std::nullopt;
        const std::optional<Reached> at = uAt(t);
        if (!at) return std::nullopt;
        const long double u = at->u;
        const bool ranOut = at->A >= 0;
        const Terms a = ranOut ? Terms{at->A, 0} : aOf(u);
        const long double B = B0_ * std::exp(-u);
        // C in its own form; what the second reaction made from what both
        // took of A, or as its own integral, whichever cancels less
        const Terms ct = cOf(u);
        const long double C = ct.value, sizeC = ct.size;
        long double xi2 = (A0_ - B0_) - a.value + B;
        long double sizeXi2 = std::fabs(A0_ - B0_) + std::fabs(a.value) + B;
        if (at->size / std::fabs(at->xi2) < sizeXi2 / std::fabs(xi2)) {
            xi2 = at->xi2;
            sizeXi2 = at->size;
        }
        if (!ranOut && (!(a.value > 0) || a.size > kTrust * a.value)) return std::nullopt;
        if (sizeC > kTrust * std::fabs(C) && sizeC > 1e-300L) return std::nullopt;
        if (sizeXi2 > kTrust * std::fabs(xi2) && sizeXi2 > 1e-300L) return std::nullopt;
        LongSpecies c{};
        c[1] = a.value;
        c[2] = B;
        c[3] = C;
        c[4] = P0_ + xi2;
        // what A lost: what B lost and what the second reaction made
        change_ = {0, B0_ * std::expm1(-u) - xi2, B0_ * std::expm1(-u), C - C0_, xi2, 0};
        return c;
    }

    /** c(t) - c(0) at the last time At gave a value for. */
    const LongSpecies& Change() const { return change_; }

private:
    static constexpr long double kTrust = 1e-12L / 1e-18L;  // the most a sum may cancel in long double

    /** A - 2 B - C of the feed, the two largest of the three taken first:
     *  1000 - 6.4E-12 - 1000 keeps all of 6.4E-12. */
    static long double conservedOf(const std::array<double, 6>& c0) {
        std::array<long double, 3> v{static_cast<long double>(c0[1]), -2.0L * c0[2], -static_cast<long double>(c0[3])};
        std::sort(v.begin(), v.end(), [](long double x, long double y) { return std::fabs(x) > std::fabs(y); });
        return (v[0] + v[1]) + v[2];
    }

    struct Terms {
        long double value, size;  // the sum and the sum of its terms' sizes
    };

    /** A at u, from the form whose terms cancel least. */
    Terms aOf(long double u) const {
        const long double r = r_, q = std::exp(-r * u), e = std::exp(-u);
        const long double gone = -std::expm1(-r * u);  // 1 - e^-ru
        const long double t3 = K_ * gone;
        Terms best{0, INFINITY};
        if (r != 1) {
            const long double t1 = (1 - 2 * r) / (1 - r) * B0_ * e;
            const long double t2 = ((A0_ - B0_) + B0_ * r / (1 - r)) * q;
            best = {t1 + t2 + t3, std::fabs(t1) + std::fabs(t2) + std::fabs(t3)};
        }
        const long double t1 = (2 * r - 1) * B0_ * between(u), t2 = A0_ * q;
        const Terms second{t1 + t2 + t3, std::fabs(t1) + std::fabs(t2) + std::fabs(t3)};
        if (second.size < best.size) best = second;
        // A - B falls by r C per unit of u: A = B + (A0 - B0) - C0 (1 -
        // e^-ru) - B0 w, w = (1 - e^-ru - r (1 - e^-u)) / (1 - r), whose
        // terms stay of the size of B and C where A runs out beside them
        // (A0 = B0 and C fed far above both: the other forms cancel A0)
        if (r != 1) {
            const long double lostB = -std::expm1(-u), w1 = gone / (1 - r), w2 = r * lostB / (1 - r);
            const long double b = B0_ * e, d = A0_ - B0_, c = C0_ * gone;
            const Terms third{b + d - c - B0_ * (w1 - w2),
                              b + std::fabs(d) + c + B0_ * (std::fabs(w1) + std::fabs(w2))};
            if (third.size < best.size) best = third;
        }
        // A - C falls by twice what B lost: A = C + (A0 - C0) - 2 B0 (1 -
        // e^-u), which keeps A where it runs out beside C (A and C fed
        // alike and drained together by a fast second reaction)
        const Terms c = cOf(u);
        const long double d = A0_ - C0_, lost = 2 * B0_ * -std::expm1(-u);
        const Terms fourth{c.value + d - lost, c.size + std::fabs(d) + lost};
        return fourth.size < best.size ? fourth : best;
    }

    /** (e^-ru - e^-u) / (1 - r), from the slower exponential and an expm1. */
    long double between(long double u) const {
        const long double r = r_, d = std::fabs(1 - r);
        return r == 1 ? u * std::exp(-u) : std::exp(-std::min(r, 1.0L) * u) * (-std::expm1(-d * u)) / d;
    }

    /** C at u, B0 (e^-ru - e^-u) / (1 - r) + C0 e^-ru, with its terms' size. */
    Terms cOf(long double u) const {
        const long double t1 = B0_ * between(u), t2 = C0_ * std::exp(-r_ * u);
        return {t1 + t2, std::fabs(t1) + std::fabs(t2)};
    }

    /** d ln A / du = -(B + r C) / A: how fast the integrand 1 / A grows. */
    long double growth(long double u) const {
        const long double A = aOf(u).value, B = B0_ * std::exp(-u);
        return (B + r_ * cOf(u).value) / A;
    }

    /** Over [u0, u0 + h] (Gauss-Legendre, 8 points): the time, the
     *  integral of 1 / (k1 A) (NaN where A is not above 0 at a point), and
     *  what the second reaction made, the integral of r C, with the size of
     *  its terms. */
    struct Piece {
        long double time = 0, xi2 = 0, size = 0;
    };
    Piece piece(long double u0, long double h) const {
        static constexpr long double x[4] = {0.1834346424956498049394761L, 0.5255324099163289858177390L,
                                             0.7966664774136267395915539L, 0.9602898564975362316835609L};
        static constexpr long double w[4] = {0.3626837833783619829651504L, 0.3137066458778872873379622L,
                                             0.2223810344533744705443560L, 0.1012285362903762591525314L};
        Piece p;
        for (int i = 0; i < 4; ++i)
            for (const long double s : {-1.0L, 1.0L}) {
                const long double u = u0 + h / 2 * (1 + s * x[i]);
                const Terms a = aOf(u);
                if (!(a.value > 0)) return {NAN, NAN, NAN};
                const Terms c = cOf(u);
                p.time += w[i] / a.value;
                p.xi2 += w[i] * r_ * c.value;
                p.size += w[i] * r_ * c.size;
            }
        return {p.time * h / 2 / k1_, p.xi2 * h / 2, p.size * h / 2};
    }

    /** The u the course reaches at t, with what the second reaction made
     *  by then: pieces until t is passed, then bisection inside the last
     *  piece. */
    struct Reached {
        long double u = 0, xi2 = 0, size = 0;
        long double A = -1;  // A itself where it has run out (else from u)
    };
    std::optional<Reached> uAt(long double t) const {
        if (t == 0) return Reached{};
        Reached at;
        long double T = 0;
        for (int n = 0; n < 200000; ++n) {
            const long double u = at.u, g = growth(u);
            if (!(g >= 0) || !std::isfinite(g)) return std::nullopt;
            if (g >= 1e6L && ranOutBy(u)) return ranOut(at, T, t);
            long double h = g > 0 ? 0.25L / g : INFINITY;
            if (u > 0) h = std::min(h, u);  // u at most doubles, so that the pieces stay few where A hardly moves
            Piece part = piece(u, h);
            while (!(part.time >= 0) && h > u * 1e-18L) {  // beyond where A runs out
                h /= 2;
                part = piece(u, h);
            }
            if (!(part.time >= 0)) return std::nullopt;
            if (T + part.time >= t) {
                long double lo = 0, hi = h;
                for (int i = 0; i < 200 && hi - lo > 1e-21L * (u + hi); ++i) {
                    const long double mid = (lo + hi) / 2;
                    if (T + piece(u, mid).time < t) lo = mid;
                    else hi = mid;
                }
                const Piece last = piece(u, (lo + hi) / 2);
                return Reached{u + (lo + hi) / 2, at.xi2 + last.xi2, at.size + last.size};
            }
            T += part.time;
            at = {u + h, at.xi2 + part.xi2, at.size + part.size};
        }
        return std::nullopt;
    }

    /** B + r C at u: what takes A, per unit of A and of k1. */
    long double partners(long double u) const { return B0_ * std::exp(-u) + r_ * cOf(u).value; }

    /** True where p = B + r C moves by less than 1e-6 of itself over what
     *  is left of u (A / p): dp/du = (r - 1) B - r^2 C, as dC/du = B - r C
     *  (A and C fed alike beside a fast second reaction drain C with A). */
    bool ranOutBy(long double u) const {
        const long double A = aOf(u).value, B = B0_ * std::exp(-u), C = cOf(u).value, p = B + r_ * C;
        return A * std::fabs((r_ - 1) * B - r_ * r_ * C) <= 1e-6L * p * p;
    }

    /** A run out beside its partners (a part 1 / g = A / (B + r C) below
     *  1e-6 of u is left to it): A from the form there (its terms up to
     *  1e7 times its size), which cancels beyond any digits further on,
     *  and from then on A as its own variable. Along what is left, dA/du =
     *  -p (p = B + r C), so that u ends s = A / p on (the mean p taken at
     *  the middle) and k1 (t - T) = ln(A_s / A) / p_end + p' (A_s - A) /
     *  p_end^3 (p' = dp/du), to the square of that part: A dies away at
     *  the rate k1 p of where u ends, however long the time. */
    std::optional<Reached> ranOut(Reached at, long double T, long double t) const {
        const Terms a = aOf(at.u);
        if (!(a.value > 0) || a.size > 10 * kTrust * a.value) return std::nullopt;
        const long double As = a.value, ps = partners(at.u);
        long double s = As / ps;
        for (int i = 0; i < 3; ++i) s = As / partners(at.u + s / 2);
        const long double pEnd = partners(at.u + s), slope = (pEnd - ps) / s;
        const long double decay = k1_ * pEnd * (t - T), first = As * std::exp(-decay);
        const long double A = As * std::exp(-decay + slope / (pEnd * pEnd) * (As - first));
        const long double du = s - A / pEnd;
        const Terms c = cOf(at.u + du / 2);
        at.xi2 += r_ * c.value * du;
        at.size += r_ * c.size * du;
        at.u += du;
        at.A = A;
        return at;
    }

    long double k1_, r_, A0_, B0_, C0_, P0_, K_;
    LongSpecies change_{};
};

} // namespace engine_test
