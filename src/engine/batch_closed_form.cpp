#include "engine/batch_closed_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELORAN_EXP_EACH_AVX2 1
#endif
// The functions taken with the processor's fused multiply-add fuse the
// products they name and no other
#ifdef __clang__
#pragma clang fp contract(off)
#define VELORAN_FMA_AS_WRITTEN __attribute__((target("avx2,fma")))
#else
#define VELORAN_FMA_AS_WRITTEN __attribute__((target("avx2,fma"), optimize("fp-contract=off")))
#endif

#include "engine/checked_math.h"
#include "shared/numerics.h"
#include "platform/run_error.h"

namespace vel {

bool IsClosedFormModel(int model) {
    switch (model) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 11: case 12: case 16: case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

std::span<const int> ClosedFormSlots(int model) {
    static constexpr int kAP[] = {1, 4};
    static constexpr int kABP[] = {1, 2, 4};
    static constexpr int kAPQ[] = {1, 4, 5};
    static constexpr int kACP[] = {1, 3, 4};
    static constexpr int kABPQ[] = {1, 2, 4, 5};
    switch (model) {
    case 1: case 2: case 3: case 8: return kAP;
    case 4: case 12: case 17: return kABP;
    case 5: case 11: case 16: return kAPQ;
    case 6: return kACP;
    case 19: return kABPQ;
    default: return {};
    }
}

BatchClosedForm::BatchClosedForm(int model, const SpeciesArray& c0, const RateConstArray& k,
                                 ClosedFormUse use)
    : model_(model), use_(use), c0_(c0), k_(k) {
    switch (model) {
    case 4: case 8: case 12: case 17: case 19:
        balance_.emplace(ModelReaction(model, k[1], k[2]), c0, 0.0);
        if (balance_->Valid()) break;
        // no real equilibrium (negative concentrations), or no number at all
        if (model == 19) failed_ = true;
        else if (std::isnan(balance_->Disc())) raise(RunErrorCode::Overflow);
        else raise(RunErrorCode::InvalidCall);
        break;
    default:
        break;
    }
}

namespace {

/** ExpDifferenceQuotient in the arithmetic of T. */
template <class T>
T expDifferenceQuotient(T k1, T k2, T t) {
    // With m the smaller constant and d = |k2 - k1| t: e^-mt (1 - e^-d)/|k2 - k1|,
    // and 1 - e^-d as -expm1(-d), which keeps its digits for small d; at
    // d = 0 the quotient is its limit t e^-mt.
    const T m = std::min(k1, k2);
    const T d = std::fabs(k2 - k1) * t;
    const T em = std::exp(-m * t);
    if (d == 0) return t * em;
    return em * t * (-std::expm1(-d) / d);
}

/** SecondStepShare in the arithmetic of T. */
template <class T>
T secondStepShare(T k1, T k2, T t) {
    const T a = k1 * t, b = k2 * t;
    const T hi = std::max(a, b), lo = std::min(a, b);
    if (hi <= 1) {
        // a b sum over n >= 2 of (-1)^n S(n-2)/n!, S(m) = sum of a^j b^(m-j):
        // no term of it cancels the leading a b / 2; summed until a term
        // falls below 1E-18 of the sum, in long double as far below its last place
        constexpr T kLast = T(1e-18) * (std::numeric_limits<T>::epsilon() / std::numeric_limits<double>::epsilon());
        T sum = 0, s = 0, power = 1, factorial = 1, sign = 1;
        for (int n = 2; n < 40; ++n) {
            s = power + b * s;
            power *= a;
            factorial *= n;
            const T term = sign * s / factorial;
            sum += term;
            sign = -sign;
            if (std::fabs(term) <= kLast * std::fabs(sum)) break;
        }
        return a * b * sum;
    }
    // a b (g(a) - g(b))/(b - a) with g(u) = (1 - e^-u)/u: far apart, g(a)
    // and g(b) differ in their leading digits
    if (lo < 0.5) return a * b * (ExpFraction(a) - ExpFraction(b)) / (b - a);
    // both steps well under way: the share is not small
    return -std::expm1(-a) - k1 * expDifferenceQuotient(k1, k2, t);
}

/** What is left of A0 at t under first-order decay with the constant k. */
double LeftOf(double A0, double k, double t) { return fin(A0 * std::exp(-k * t)); }

/** A => C => P: the C formed from A by t. */
double FormedInSeries(double A0, double k1, double k2, double t) {
    return k1 * A0 * ExpDifferenceQuotient(k1, k2, t);
}

/** A => C => P: c(C) at t from the C formed and what is left of C0. */
double SeriesMiddle(double C0, double k2, double t, double formedC) {
    return fin(formedC + C0 * std::exp(-k2 * t));
}

/** A => P, A => Q: the share of A0 the constant k took by t, the other
 *  constant `other`, f = 1 - e^-(k + other) t. */
double ParallelShare(double A0, double k, double other, double f) {
    return checkedDiv(fin(k * A0 * f), k + other);
}

} // namespace

ClosedFormResult BatchClosedForm::At(double t, std::span<double> c, std::span<double> change) const {
    const double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5];
    const double k1 = k_[1], k2 = k_[2];
    std::array<double, 6> d{};  // what has reacted, slot by slot
    auto done = [&](ClosedFormResult r) {
        if (!change.empty())
            for (int s : ClosedFormSlots(model_)) change[static_cast<std::size_t>(s)] = fin(d[static_cast<std::size_t>(s)]);
        return r;
    };
    switch (model_) {
    case 1: {
        // A0 - k1 t rounded once (the product and the difference in one fma)
        const double x = k1 * t;
        double cA = std::fma(-k1, t, A0);
        if (cA < 0) {
            c[1] = 0;
            c[4] = fin(A0 + P0);
            d = {0, -A0, 0, 0, A0, 0};
            return done(ClosedFormResult::Ok);
        }
        c[1] = fin(cA);
        c[4] = fin(std::fma(k1, t, P0));
        d = {0, -x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 2: {
        const double x = -A0 * std::expm1(-k1 * t);
        c[1] = LeftOf(A0, k1, t);
        c[4] = fin(P0 + x);
        d = {0, -x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 3: {
        const double den = fin(1 + 2 * k1 * A0 * t);
        const double x = A0 * checkedDiv(k1 * A0 * t, den);  // P formed; 2x of A used
        c[1] = checkedDiv(A0, den);
        c[4] = fin(P0 + x);
        d = {0, -2 * x, 0, 0, x, 0};
        return done(ClosedFormResult::Ok);
    }
    case 5:
    case 16: {  // Q is written for model 5 as well
        // c(A) = A0 S e / (A0 e + P0) with S = A0 + P0, e = exp(-k1 S t): what
        // is left of A, not A0 less what has reacted
        const double v = fin(k1 * t * (A0 + P0));
        double x = 0, cA = A0;
        if (P0 != 0) {
            const double e = std::exp(-v);
            const double den = fin(A0 * e + P0);
            x = checkedDiv(fin(-A0 * P0 * std::expm1(-v)), den);
            cA = checkedDiv(fin(A0 * (A0 + P0) * e), den);
        }
        c[1] = fin(cA);
        c[4] = fin(P0 + x);
        c[5] = fin(Q0 + x);
        d = {0, -x, 0, 0, x, x};
        return done(ClosedFormResult::Ok);
    }
    case 6: {
        const double decayC = C0 * std::expm1(-k2 * t);  // C0 e^-k2t - C0
        const double formedC = FormedInSeries(A0, k1, k2, t);
        const double formedP = -decayC + A0 * SecondStepShare(k1, k2, t);
        c[1] = LeftOf(A0, k1, t);
        c[3] = SeriesMiddle(C0, k2, t, formedC);
        c[4] = fin(P0 + formedP);
        d = {0, A0 * std::expm1(-k1 * t), 0, formedC + decayC, formedP, 0};
        return done(ClosedFormResult::Ok);
    }
    case 11: {
        const double s = k1 + k2;
        const double f = -std::expm1(-s * t);  // 1 - e, its digits kept at small s t
        const double toP = ParallelShare(A0, k1, k2, f), toQ = ParallelShare(A0, k2, k1, f);
        c[1] = LeftOf(A0, s, t);
        c[4] = fin(P0 + toP);
        c[5] = fin(Q0 + toQ);
        d = {0, -A0 * f, 0, 0, toP, toQ};
        return done(ClosedFormResult::Ok);
    }
    case 4: case 8: case 12: case 17: case 19: {
        if (failed_) return ClosedFormResult::Failed;
        // all concentrations 0 in model 19: nothing can move
        if (model_ == 19 && !balance_->Reacts()) return ClosedFormResult::Failed;
        double x = 0, toRest = 0;
        balance_->Course(t, x, toRest);
        for (int s : ClosedFormSlots(model_)) {
            const auto u = static_cast<std::size_t>(s);
            c[u] = fin(balance_->Conc(s, fin(x), fin(toRest)));
            d[u] = balance_->Change(s, x);
        }
        ClosedFormResult result = ClosedFormResult::Ok;
        // A near an equilibrium that holds nearly all of the feed (k2 far
        // above k1) may come out a rounding above the total: only more than
        // that says the course went wrong
        const double total = A0 + P0;
        if (model_ == 8 && use_ == ClosedFormUse::BatchKessel && c[1] - total > 8 * std::numeric_limits<double>::epsilon() * total)
            result = ClosedFormResult::AboveTotal;
        return done(result);
    }
    default:
        return ClosedFormResult::Ok;
    }
}

ClosedFormResult BatchClosedForm::AtSlots(double t, std::span<double> c, const std::array<bool, 6>& wanted) const {
    // Model 2's A alone: one exponential instead of two. Where A is a finite
    // number, so is P (A0 e^-kt bounds A0 (e^-kt - 1) from above, and
    // P0 + A0 keeps within the Double range), so At would not fail on P
    // where this succeeds; A comes from At's own expression.
    if (model_ == 2 && wanted[1] && !wanted[4]) {
        c[1] = LeftOf(c0_[1], k_[1], t);
        return ClosedFormResult::Ok;
    }
    // Models 6 and 11 skip the species not wanted only where none of the
    // terms skipped can leave the Double range (At would fail on it): every
    // number finite and not negative, feeds and k·c(A,0) far below the
    // largest Double, t from 0 on, k·t below 1e150.
    const double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5];
    const double k1 = k_[1], k2 = k_[2];
    const auto tame = [](double v, double most) { return v >= 0 && v <= most; };
    constexpr double kFar = 1e300;
    const bool safe = tame(t, kFar) && tame(A0, kFar) && tame(P0, kFar) && tame(k1, kFar) && tame(k2, kFar) &&
                      tame(k1 * A0, kFar) && tame(k2 * A0, kFar);
    if (model_ == 6 && !wanted[4] && safe && tame(C0, kFar) && tame(k1 * t, 1e150) && tame(k2 * t, 1e150)) {
        if (wanted[1]) c[1] = LeftOf(A0, k1, t);
        if (wanted[3]) c[3] = SeriesMiddle(C0, k2, t, FormedInSeries(A0, k1, k2, t));
        return ClosedFormResult::Ok;
    }
    if (model_ == 11 && safe && tame(Q0, kFar) && k1 + k2 > 0) {
        if (wanted[1]) c[1] = LeftOf(A0, k1 + k2, t);
        if (wanted[4] || wanted[5]) {
            const double f = -std::expm1(-(k1 + k2) * t);
            c[4] = fin(P0 + ParallelShare(A0, k1, k2, f));
            c[5] = fin(Q0 + ParallelShare(A0, k2, k1, f));
        }
        return ClosedFormResult::Ok;
    }
    return At(t, c);
}

void BatchClosedForm::AtSlotsEach(std::span<const double> times, std::span<SpeciesArray> c, std::span<int16_t> err,
                                  const std::array<bool, 6>& wanted) const {
    const std::size_t n = std::min(times.size(), std::min(c.size(), err.size()));
    if (model_ == 2 && wanted[1] && !wanted[4]) { // AtSlots' case of model 2's A alone
        // LeftOf at each time, the exponentials side by side a block at a time
        const double A0 = c0_[1], k1 = k_[1];
        constexpr std::size_t kBlock = 256;
        std::array<double, kBlock> e;
        for (std::size_t first = 0; first < n; first += kBlock) {
            const std::size_t count = std::min(kBlock, n - first);
            ExpEach(times.subspan(first, count), std::span(e).first(count), -k1, A0);
            for (std::size_t b = 0; b < count; ++b) {
                const double left = e[b];
                if (std::isfinite(left)) c[first + b][1] = left;
                else err[first + b] = -1;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        try {
            if (AtSlots(times[i], c[i], wanted) == ClosedFormResult::Failed) err[i] = -1;
        } catch (const RunError&) {
            err[i] = -1;
        }
    }
}

double BatchClosedForm::ReactedA(double t) const {
    const double A0 = c0_[1], P0 = c0_[4];
    const double k1 = k_[1], k2 = k_[2];
    switch (model_) {
    case 1: return std::min(A0, fin(k1 * t));
    case 2: case 6: return fin(-A0 * std::expm1(-k1 * t));
    case 11: return fin(-A0 * std::expm1(-(k1 + k2) * t));
    case 3: {
        const double v = fin(2 * k1 * A0 * t);
        return fin(A0 * checkedDiv(v, 1 + v));
    }
    case 5: case 16: {
        if (P0 == 0) return 0;
        const double v = fin(k1 * t * (A0 + P0));
        return checkedDiv(fin(-A0 * P0 * std::expm1(-v)), fin(A0 * std::exp(-v) + P0));
    }
    case 4: case 8: case 12: case 17: case 19: {
        if (failed_ || (model_ == 19 && !balance_->Reacts())) return std::nan("");
        double x = 0, toRest = 0;
        balance_->Course(t, x, toRest);
        return fin(-ModelReaction(model_, k1, k2).nu[1] * x);
    }
    default:
        return std::nan("");
    }
}

namespace {

// e^x as the C library computes it (its method since 2018): x = k ln2/128 + r
// with |r| <= ln2/256, e^x = 2^(k/128) e^r, 2^(j/128) = H (1 + T) from a table
// of 128 pairs, e^r - 1 - r by a polynomial of degree 5. Done four at a time
// with the same operations (the same products fused), it gives the same
// numbers; where any of the four lies outside 2^-54 <= |x| < 512 (or is not a
// number) they go to std::exp.

/** Per j of 0..127: T(j) and the bits of H(j) less j·2^45 (the exponent
 *  that k adds back), H the double nearest 2^(j/128), T the double nearest
 *  2^(j/128)/H - 1. */
struct ExpTableEntry {
    std::uint64_t tail;
    std::uint64_t bits;
};
constexpr ExpTableEntry kExpTable[128] = {
    {0x0000000000000000ull, 0x3ff0000000000000ull},
    {0x3c9b3b4f1a88bf6eull, 0x3feff63da9fb3335ull},
    {0xbc7160139cd8dc5dull, 0x3fefec9a3e778061ull},
    {0xbc905e7a108766d1ull, 0x3fefe315e86e7f85ull},
    {0x3c8cd2523567f613ull, 0x3fefd9b0d3158574ull},
    {0xbc8bce8023f98efaull, 0x3fefd06b29ddf6deull},
    {0x3c60f74e61e6c861ull, 0x3fefc74518759bc8ull},
    {0x3c90a3e45b33d399ull, 0x3fefbe3ecac6f383ull},
    {0x3c979aa65d837b6dull, 0x3fefb5586cf9890full},
    {0x3c8eb51a92fdeffcull, 0x3fefac922b7247f7ull},
    {0x3c3ebe3d702f9cd1ull, 0x3fefa3ec32d3d1a2ull},
    {0xbc6a033489906e0bull, 0x3fef9b66affed31bull},
    {0xbc9556522a2fbd0eull, 0x3fef9301d0125b51ull},
    {0xbc5080ef8c4eea55ull, 0x3fef8abdc06c31ccull},
    {0xbc91c923b9d5f416ull, 0x3fef829aaea92de0ull},
    {0x3c80d3e3e95c55afull, 0x3fef7a98c8a58e51ull},
    {0xbc801b15eaa59348ull, 0x3fef72b83c7d517bull},
    {0xbc8f1ff055de323dull, 0x3fef6af9388c8deaull},
    {0x3c8b898c3f1353bfull, 0x3fef635beb6fcb75ull},
    {0xbc96d99c7611eb26ull, 0x3fef5be084045cd4ull},
    {0x3c9aecf73e3a2f60ull, 0x3fef54873168b9aaull},
    {0xbc8fe782cb86389dull, 0x3fef4d5022fcd91dull},
    {0x3c8a6f4144a6c38dull, 0x3fef463b88628cd6ull},
    {0x3c807a05b0e4047dull, 0x3fef3f49917ddc96ull},
    {0x3c968efde3a8a894ull, 0x3fef387a6e756238ull},
    {0x3c875e18f274487dull, 0x3fef31ce4fb2a63full},
    {0x3c80472b981fe7f2ull, 0x3fef2b4565e27cddull},
    {0xbc96b87b3f71085eull, 0x3fef24dfe1f56381ull},
    {0x3c82f7e16d09ab31ull, 0x3fef1e9df51fdee1ull},
    {0xbc3d219b1a6fbffaull, 0x3fef187fd0dad990ull},
    {0x3c8b3782720c0ab4ull, 0x3fef1285a6e4030bull},
    {0x3c6e149289cecb8full, 0x3fef0cafa93e2f56ull},
    {0x3c834d754db0abb6ull, 0x3fef06fe0a31b715ull},
    {0x3c864201e2ac744cull, 0x3fef0170fc4cd831ull},
    {0x3c8fdd395dd3f84aull, 0x3feefc08b26416ffull},
    {0xbc86a3803b8e5b04ull, 0x3feef6c55f929ff1ull},
    {0xbc924aedcc4b5068ull, 0x3feef1a7373aa9cbull},
    {0xbc9907f81b512d8eull, 0x3feeecae6d05d866ull},
    {0xbc71d1e83e9436d2ull, 0x3feee7db34e59ff7ull},
    {0xbc991919b3ce1b15ull, 0x3feee32dc313a8e5ull},
    {0x3c859f48a72a4c6dull, 0x3feedea64c123422ull},
    {0xbc9312607a28698aull, 0x3feeda4504ac801cull},
    {0xbc58a78f4817895bull, 0x3feed60a21f72e2aull},
    {0xbc7c2c9b67499a1bull, 0x3feed1f5d950a897ull},
    {0x3c4363ed60c2ac11ull, 0x3feece086061892dull},
    {0x3c9666093b0664efull, 0x3feeca41ed1d0057ull},
    {0x3c6ecce1daa10379ull, 0x3feec6a2b5c13cd0ull},
    {0x3c93ff8e3f0f1230ull, 0x3feec32af0d7d3deull},
    {0x3c7690cebb7aafb0ull, 0x3feebfdad5362a27ull},
    {0x3c931dbdeb54e077ull, 0x3feebcb299fddd0dull},
    {0xbc8f94340071a38eull, 0x3feeb9b2769d2ca7ull},
    {0xbc87deccdc93a349ull, 0x3feeb6daa2cf6642ull},
    {0xbc78dec6bd0f385full, 0x3feeb42b569d4f82ull},
    {0xbc861246ec7b5cf6ull, 0x3feeb1a4ca5d920full},
    {0x3c93350518fdd78eull, 0x3feeaf4736b527daull},
    {0x3c7b98b72f8a9b05ull, 0x3feead12d497c7fdull},
    {0x3c9063e1e21c5409ull, 0x3feeab07dd485429ull},
    {0x3c34c7855019c6eaull, 0x3feea9268a5946b7ull},
    {0x3c9432e62b64c035ull, 0x3feea76f15ad2148ull},
    {0xbc8ce44a6199769full, 0x3feea5e1b976dc09ull},
    {0xbc8c33c53bef4da8ull, 0x3feea47eb03a5585ull},
    {0xbc845378892be9aeull, 0x3feea34634ccc320ull},
    {0xbc93cedd78565858ull, 0x3feea23882552225ull},
    {0x3c5710aa807e1964ull, 0x3feea155d44ca973ull},
    {0xbc93b3efbf5e2228ull, 0x3feea09e667f3bcdull},
    {0xbc6a12ad8734b982ull, 0x3feea012750bdabfull},
    {0xbc6367efb86da9eeull, 0x3fee9fb23c651a2full},
    {0xbc80dc3d54e08851ull, 0x3fee9f7df9519484ull},
    {0xbc781f647e5a3ecfull, 0x3fee9f75e8ec5f74ull},
    {0xbc86ee4ac08b7db0ull, 0x3fee9f9a48a58174ull},
    {0xbc8619321e55e68aull, 0x3fee9feb564267c9ull},
    {0x3c909ccb5e09d4d3ull, 0x3feea0694fde5d3full},
    {0xbc7b32dcb94da51dull, 0x3feea11473eb0187ull},
    {0x3c94ecfd5467c06bull, 0x3feea1ed0130c132ull},
    {0x3c65ebe1abd66c55ull, 0x3feea2f336cf4e62ull},
    {0xbc88a1c52fb3cf42ull, 0x3feea427543e1a12ull},
    {0xbc9369b6f13b3734ull, 0x3feea589994cce13ull},
    {0xbc805e843a19ff1eull, 0x3feea71a4623c7adull},
    {0xbc94d450d872576eull, 0x3feea8d99b4492edull},
    {0x3c90ad675b0e8a00ull, 0x3feeaac7d98a6699ull},
    {0x3c8db72fc1f0eab4ull, 0x3feeace5422aa0dbull},
    {0xbc65b6609cc5e7ffull, 0x3feeaf3216b5448cull},
    {0x3c7bf68359f35f44ull, 0x3feeb1ae99157736ull},
    {0xbc93091fa71e3d83ull, 0x3feeb45b0b91ffc6ull},
    {0xbc5da9b88b6c1e29ull, 0x3feeb737b0cdc5e5ull},
    {0xbc6c23f97c90b959ull, 0x3feeba44cbc8520full},
    {0xbc92434322f4f9aaull, 0x3feebd829fde4e50ull},
    {0xbc85ca6cd7668e4bull, 0x3feec0f170ca07baull},
    {0x3c71affc2b91ce27ull, 0x3feec49182a3f090ull},
    {0x3c6dd235e10a73bbull, 0x3feec86319e32323ull},
    {0xbc87c50422622263ull, 0x3feecc667b5de565ull},
    {0x3c8b1c86e3e231d5ull, 0x3feed09bec4a2d33ull},
    {0xbc91bbd1d3bcbb15ull, 0x3feed503b23e255dull},
    {0x3c90cc319cee31d2ull, 0x3feed99e1330b358ull},
    {0x3c8469846e735ab3ull, 0x3feede6b5579fdbfull},
    {0xbc82dfcd978e9db4ull, 0x3feee36bbfd3f37aull},
    {0x3c8c1a7792cb3387ull, 0x3feee89f995ad3adull},
    {0xbc907b8f4ad1d9faull, 0x3feeee07298db666ull},
    {0xbc55c3d956dcaebaull, 0x3feef3a2b84f15fbull},
    {0xbc90a40e3da6f640ull, 0x3feef9728de5593aull},
    {0xbc68d6f438ad9334ull, 0x3feeff76f2fb5e47ull},
    {0xbc91eee26b588a35ull, 0x3fef05b030a1064aull},
    {0x3c74ffd70a5fddcdull, 0x3fef0c1e904bc1d2ull},
    {0xbc91bdfbfa9298acull, 0x3fef12c25bd71e09ull},
    {0x3c736eae30af0cb3ull, 0x3fef199bdd85529cull},
    {0x3c8ee3325c9ffd94ull, 0x3fef20ab5fffd07aull},
    {0x3c84e08fd10959acull, 0x3fef27f12e57d14bull},
    {0x3c63cdaf384e1a67ull, 0x3fef2f6d9406e7b5ull},
    {0x3c676b2c6c921968ull, 0x3fef3720dcef9069ull},
    {0xbc808a1883ccb5d2ull, 0x3fef3f0b555dc3faull},
    {0xbc8fad5d3ffffa6full, 0x3fef472d4a07897cull},
    {0xbc900dae3875a949ull, 0x3fef4f87080d89f2ull},
    {0x3c74a385a63d07a7ull, 0x3fef5818dcfba487ull},
    {0xbc82919e2040220full, 0x3fef60e316c98398ull},
    {0x3c8e5a50d5c192acull, 0x3fef69e603db3285ull},
    {0x3c843a59ac016b4bull, 0x3fef7321f301b460ull},
    {0xbc82d52107b43e1full, 0x3fef7c97337b9b5full},
    {0xbc892ab93b470dc9ull, 0x3fef864614f5a129ull},
    {0x3c74b604603a88d3ull, 0x3fef902ee78b3ff6ull},
    {0x3c83c5ec519d7271ull, 0x3fef9a51fbc74c83ull},
    {0xbc8ff7128fd391f0ull, 0x3fefa4afa2a490daull},
    {0xbc8dae98e223747dull, 0x3fefaf482d8e67f1ull},
    {0x3c8ec3bc41aa2008ull, 0x3fefba1bee615a27ull},
    {0x3c842b94c3a9eb32ull, 0x3fefc52b376bba97ull},
    {0x3c8a64a931d185eeull, 0x3fefd0765b6e4540ull},
    {0xbc8e37bae43be3edull, 0x3fefdbfdad9cbe14ull},
    {0x3c77893b4d91cd9dull, 0x3fefe7c1819e90d8ull},
    {0x3c5305c14160cc89ull, 0x3feff3c22b8f71f1ull},
};

constexpr double kExpInvLn2N = 0x1.71547652b82fep0 * 128; // 128/ln2
constexpr double kExpShift = 0x1.8p52;                     // rounds to an integer
constexpr double kExpNegLn2HiN = -0x1.62e42fefa0000p-8;    // -ln2/128, high part
constexpr double kExpNegLn2LoN = -0x1.cf79abc9e3b3ap-47;   // and the rest
constexpr double kExpC2 = 0x1.ffffffffffdbdp-2, kExpC3 = 0x1.555555555543cp-3, kExpC4 = 0x1.55555cf172b91p-5,
                 kExpC5 = 0x1.1111167a4d017p-7;

#ifdef VELORAN_EXP_EACH_AVX2
struct ExpColumns {
    alignas(32) double tail[128];
    alignas(32) long long bits[128];
};

const ExpColumns& expColumns() {
    static const ExpColumns columns = [] {
        ExpColumns c{};
        for (std::size_t j = 0; j < 128; ++j) {
            c.tail[j] = std::bit_cast<double>(kExpTable[j].tail);
            c.bits[j] = static_cast<long long>(kExpTable[j].bits);
        }
        return c;
    }();
    return columns;
}

__attribute__((target("avx2,fma"))) void expFour(const double* x, double* y, std::size_t n, double rate, double scale) {
    const ExpColumns& table = expColumns();
    const __m256d invLn2N = _mm256_set1_pd(kExpInvLn2N), shift = _mm256_set1_pd(kExpShift);
    const __m256d hi = _mm256_set1_pd(kExpNegLn2HiN), lo = _mm256_set1_pd(kExpNegLn2LoN);
    const __m256d c2 = _mm256_set1_pd(kExpC2), c3 = _mm256_set1_pd(kExpC3), c4 = _mm256_set1_pd(kExpC4),
                  c5 = _mm256_set1_pd(kExpC5);
    const __m256d least = _mm256_set1_pd(0x1p-54), most = _mm256_set1_pd(512.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256i lowBits = _mm256_set1_epi64x(127);
    const __m256d by = _mm256_set1_pd(rate), times = _mm256_set1_pd(scale);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_mul_pd(by, _mm256_loadu_pd(x + i));
        const __m256d a = _mm256_and_pd(v, magnitude);
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(a, least, _CMP_GE_OQ), _mm256_cmp_pd(a, most, _CMP_LT_OQ));
        if (_mm256_movemask_pd(inside) != 0xf) {
            for (std::size_t j = i; j < i + 4; ++j) y[j] = scale * std::exp(rate * x[j]);
            continue;
        }
        __m256d kd = _mm256_fmadd_pd(invLn2N, v, shift);
        const __m256i ki = _mm256_castpd_si256(kd);
        kd = _mm256_sub_pd(kd, shift);
        const __m256d r = _mm256_fmadd_pd(kd, lo, _mm256_fmadd_pd(kd, hi, v));
        // the table's entries loaded one by one: faster than a gather on many processors
        alignas(32) long long j[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(j), _mm256_and_si256(ki, lowBits));
        const __m256d tail = _mm256_set_pd(table.tail[j[3]], table.tail[j[2]], table.tail[j[1]], table.tail[j[0]]);
        const __m256i bits = _mm256_add_epi64(_mm256_set_epi64x(table.bits[j[3]], table.bits[j[2]], table.bits[j[1]], table.bits[j[0]]),
                                              _mm256_slli_epi64(ki, 45));
        const __m256d r2 = _mm256_mul_pd(r, r);
        const __m256d low = _mm256_fmadd_pd(r2, _mm256_fmadd_pd(r, c3, c2), _mm256_add_pd(tail, r));
        const __m256d tmp = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), _mm256_fmadd_pd(r, c5, c4), low);
        const __m256d power = _mm256_castsi256_pd(bits); // 2^(k/128) but for 1 + tail
        const __m256d e = _mm256_fmadd_pd(power, tmp, power);
        _mm256_storeu_pd(y + i, _mm256_mul_pd(times, e));
    }
    for (; i < n; ++i) y[i] = scale * std::exp(rate * x[i]);
}

/** e^x - 1 as the C library computes it with fused products (its method
 *  of 1993) for 2^-54 <= |x| <= 0.347 (no reduction of the argument):
 *  x - (x e - x²/2) with e from a rational function of x²/2. */
VELORAN_FMA_AS_WRITTEN inline double smallExpm1(double x) {
    constexpr double q1 = -3.33333333333331316428e-02, q2 = 1.58730158725481460165e-03,
                     q3 = -7.93650757867487942473e-05, q4 = 4.00821782732936239552e-06,
                     q5 = -2.01099218183624371326e-07;
    const double hfx = 0.5 * x, hxs = x * hfx;
    const double h2 = hxs * hxs, h4 = h2 * h2;
    const double r1 = std::fma(h4, std::fma(hxs, q5, q4), std::fma(h2, std::fma(hxs, q3, q2), std::fma(hxs, q1, 1.0)));
    const double t = std::fma(-r1, hfx, 3.0);
    const double e = hxs * ((r1 - t) / std::fma(-x, t, 6.0));
    return x - std::fma(x, e, -hxs);
}

/** smallExpm1 of four at a time, by the same operations. */
VELORAN_FMA_AS_WRITTEN inline __m256d smallExpm1Four(__m256d x) {
    const __m256d q1 = _mm256_set1_pd(-3.33333333333331316428e-02), q2 = _mm256_set1_pd(1.58730158725481460165e-03),
                  q3 = _mm256_set1_pd(-7.93650757867487942473e-05), q4 = _mm256_set1_pd(4.00821782732936239552e-06),
                  q5 = _mm256_set1_pd(-2.01099218183624371326e-07);
    const __m256d one = _mm256_set1_pd(1.0), three = _mm256_set1_pd(3.0), six = _mm256_set1_pd(6.0);
    const __m256d hfx = _mm256_mul_pd(_mm256_set1_pd(0.5), x), hxs = _mm256_mul_pd(x, hfx);
    const __m256d h2 = _mm256_mul_pd(hxs, hxs), h4 = _mm256_mul_pd(h2, h2);
    const __m256d r1 = _mm256_fmadd_pd(h4, _mm256_fmadd_pd(hxs, q5, q4),
                                       _mm256_fmadd_pd(h2, _mm256_fmadd_pd(hxs, q3, q2), _mm256_fmadd_pd(hxs, q1, one)));
    const __m256d t = _mm256_fnmadd_pd(r1, hfx, three);                            // fma(-r1, hfx, 3)
    const __m256d e = _mm256_mul_pd(hxs, _mm256_div_pd(_mm256_sub_pd(r1, t), _mm256_fnmadd_pd(x, t, six))); // fma(-x, t, 6)
    return _mm256_sub_pd(x, _mm256_fmsub_pd(x, e, hxs)); // x - fma(x, e, -hxs)
}

/** smallExpm1Four of x(0..4n-1) into y. */
VELORAN_FMA_AS_WRITTEN void smallExpm1Fours(const double* x, double* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) _mm256_storeu_pd(y + 4 * i, smallExpm1Four(_mm256_loadu_pd(x + 4 * i)));
}

/** Whether |x| lies where smallExpm1 takes it (the high word of |x| from
 *  0x3c900000 to 0x3fd62e42, as the library tells it). */
inline bool smallForExpm1(double x) {
    const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32) & 0x7fffffffU;
    return high >= 0x3c900000U && high <= 0x3fd62e42U;
}

/** Whether expFour and smallExpm1 (one or four at a time) give std::exp's
 *  and std::expm1's numbers here: the processor has the instructions, and
 *  at arguments across the table and the polynomials' ranges the library
 *  agrees (another library's method would not). */
bool expFourAgrees() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return false;
    std::array<double, 512> x{}, y{};
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = (i % 2 == 0 ? -1.0 : 1.0) * (0x1p-50 + 700.0 * static_cast<double>(i * i) / (x.size() * x.size()) + 0.0123 * i);
    expFour(x.data(), y.data(), x.size(), 1, 1);
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::bit_cast<std::uint64_t>(y[i]) != std::bit_cast<std::uint64_t>(std::exp(x[i]))) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = (i % 2 == 0 ? -1.0 : 1.0) * std::ldexp(1.0 + 0.0137 * static_cast<double>(i), -54 + static_cast<int>(i * 53 / x.size()));
    smallExpm1Fours(x.data(), y.data(), x.size() / 4);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!smallForExpm1(x[i])) continue;
        const auto expected = std::bit_cast<std::uint64_t>(std::expm1(x[i]));
        if (std::bit_cast<std::uint64_t>(smallExpm1(x[i])) != expected || std::bit_cast<std::uint64_t>(y[i]) != expected)
            return false;
    }
    return true;
}
#endif

} // namespace

bool ExpEachFourAtATime() {
#ifdef VELORAN_EXP_EACH_AVX2
    static const bool four = expFourAgrees();
    return four;
#else
    return false;
#endif
}

void ExpEach(std::span<const double> x, std::span<double> y, double rate, double scale) {
    const std::size_t n = std::min(x.size(), y.size());
#ifdef VELORAN_EXP_EACH_AVX2
    if (ExpEachFourAtATime()) {
        expFour(x.data(), y.data(), n, rate, scale);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) y[i] = scale * std::exp(rate * x[i]);
}

bool ClosedFormSlopesByK1(int model, std::span<const double> times, std::span<const SpeciesArray> c, int slot,
                          std::span<double> slope) {
    if (model != 2 || (slot != 1 && slot != 4)) return false;
    const std::size_t n = std::min(times.size(), std::min(c.size(), slope.size()));
    // A = A0 e^-kt, P = P0 + A0 (1 - e^-kt): -t c(A) for A, t c(A) for P
    const double sign = slot == 1 ? -1.0 : 1.0;
    bool finite = true;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = sign * times[i] * c[i][1];
        finite &= std::fabs(s) <= std::numeric_limits<double>::max();
        slope[i] = s;
    }
    return finite;
}

namespace {

/** The closed form of `model` in long double, by the forms At takes, for the
 *  change of its concentrations over a derivative's step. */
class LongForm {
public:
    LongForm(int model, const SpeciesArray& c0, const RateConstArray& k) : model_(model), c0_(c0), k_(k) {
        if (IsClosedFormModel(model) && !IsOwnForm(model)) balance_.emplace(ModelReaction(model, k[1], k[2]), c0, 0.0);
    }

    /** False where the form has no number: no equilibrium, nothing that can
     *  react (model 19), no constant in model 11. */
    bool Valid() const {
        if (model_ == 11) return k_[1] + k_[2] > 0;
        if (!balance_) return IsClosedFormModel(model_);
        return balance_->Valid() && (model_ != 19 || balance_->Reacts());
    }

    /** The concentrations of the model's slots at t. */
    std::array<long double, 6> At(double t) const {
        const long double A0 = c0_[1], C0 = c0_[3], P0 = c0_[4], Q0 = c0_[5], k1 = k_[1], k2 = k_[2];
        std::array<long double, 6> c{};
        switch (model_) {
        case 1: {
            const long double x = k1 * t;
            c[1] = A0 - x < 0 ? 0 : A0 - x;
            c[4] = A0 - x < 0 ? A0 + P0 : P0 + x;
            return c;
        }
        case 2:
            c[1] = A0 * std::exp(-k1 * t);
            c[4] = P0 - A0 * std::expm1(-k1 * t);
            return c;
        case 3: {
            const long double den = 1 + 2 * k1 * A0 * t;
            c[1] = A0 / den;
            c[4] = P0 + A0 * (k1 * A0 * t / den);
            return c;
        }
        case 5: case 16: {
            const long double v = k1 * t * (A0 + P0);
            long double x = 0;
            c[1] = A0;
            if (P0 != 0) {
                const long double e = std::exp(-v), den = A0 * e + P0;
                x = -A0 * P0 * std::expm1(-v) / den;
                c[1] = A0 * (A0 + P0) * e / den;
            }
            c[4] = P0 + x;
            c[5] = Q0 + x;
            return c;
        }
        case 6:
            c[1] = A0 * std::exp(-k1 * t);
            c[3] = k1 * A0 * expDifferenceQuotient(k1, k2, static_cast<long double>(t)) + C0 * std::exp(-k2 * t);
            c[4] = P0 + (-C0 * std::expm1(-k2 * t) + A0 * secondStepShare(k1, k2, static_cast<long double>(t)));
            return c;
        case 11: {
            const long double s = k1 + k2, f = -std::expm1(-s * t); // 1 - e^-st
            c[1] = A0 * std::exp(-s * t);
            c[4] = P0 + k1 * A0 * f / s;
            c[5] = Q0 + k2 * A0 * f / s;
            return c;
        }
        default: {
            long double x = 0, toRest = 0;
            balance_->Course(t, x, toRest);
            for (int s : ClosedFormSlots(model_)) c[static_cast<std::size_t>(s)] = balance_->Conc(s, x, toRest);
            return c;
        }
        }
    }

private:
    /** The models whose form is written out here, not a mass-action balance's course. */
    static bool IsOwnForm(int model) {
        return model == 1 || model == 2 || model == 3 || model == 5 || model == 6 || model == 11 || model == 16;
    }

    int model_;
    SpeciesArray c0_;
    RateConstArray k_;
    std::optional<BasicMassActionBalance<long double>> balance_;
};

/** A => P of the first order, k going to `moved`: A changes by
 *  A0 e^-kt (e^-(moved - k)t - 1), P by as much the other way. The change
 *  comes as one product, not the difference of two values, so it keeps its
 *  own digits to a few units of its last place, far below the rounding of
 *  the values it changes. */
/** The changes of firstOrderChanges at the block of times, `left` holding
 *  A0 e^-kt there, e^x - 1 by `expm1`; false where one is not a finite Double. */
template <class Expm1>
[[gnu::always_inline]] inline bool firstOrderBlock(double A0, double k, double step, bool exactStep, long double longStep,
                                                   const double* times, const double* left, std::size_t count,
                                                   SpeciesArray* change, const Expm1& expm1) {
    for (std::size_t b = 0; b < count; ++b) {
        const double t = times[b], kt = k * t;
        // the rounding of the exponent, which the exponential would
        // carry over as many times as the exponent is large: e^-lost = 1 - lost
        const double lost = std::fma(k, t, -kt);
        double d = 0;
        if (!(kt <= 700) || !(std::fabs(left[b]) >= std::numeric_limits<double>::min() || left[b] == 0)) {
            // e^-kt leaves the normal doubles after k·t = 708, and A0 e^-kt
            // may leave them before, where the change may still be one:
            // there in long double
            d = static_cast<double>(A0 * std::exp(-static_cast<long double>(k) * t) * std::expm1(-longStep * t));
        } else {
            // the step's exponent -step·t as x + rest
            double x = -step * t, rest = std::fma(-step, t, -x);
            if (!exactStep) {
                const long double by = -longStep * t;
                x = static_cast<double>(by);
                rest = static_cast<double>(by - x);
            }
            const double em = expm1(x);
            d = left[b] * (1 - lost) * (em + (1 + em) * rest);
        }
        if (!std::isfinite(d)) return false;
        change[b][1] = d;
        change[b][4] = -d;
    }
    return true;
}

#ifdef VELORAN_EXP_EACH_AVX2
/** firstOrderBlock with the processor's fused multiply-add (its products'
 *  rests are exact either way; no other product is fused) and e^x - 1 of
 *  small x without a call: four times at a time, by the same operations,
 *  where all four take the usual way (an exact step, A0 e^-kt 0 or a
 *  finite normal Double, the step's exponent within smallExpm1's reach:
 *  then each change is finite, below half of A0 e^-kt), else one by one. */
VELORAN_FMA_AS_WRITTEN bool firstOrderBlockFused(
    double A0, double k, double step, bool exactStep, long double longStep, const double* times, const double* left,
    std::size_t count, SpeciesArray* change) {
    const auto expm1 = [](double x) { return smallForExpm1(x) ? smallExpm1(x) : std::expm1(x); };
    std::size_t b = 0;
    if (exactStep) {
        const __m256d byK = _mm256_set1_pd(k), byStep = _mm256_set1_pd(-step), one = _mm256_set1_pd(1.0);
        const __m256d widest = _mm256_set1_pd(700.0), leastNormal = _mm256_set1_pd(std::numeric_limits<double>::min());
        const __m256d most = _mm256_set1_pd(std::numeric_limits<double>::max()), zero = _mm256_setzero_pd();
        // smallForExpm1's high words as bounds of |x|
        const __m256d smallest = _mm256_set1_pd(0x1p-54), beyond = _mm256_set1_pd(std::bit_cast<double>(0x3fd62e4300000000ull));
        const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
        for (; b + 4 <= count; b += 4) {
            const __m256d t = _mm256_loadu_pd(times + b), e = _mm256_loadu_pd(left + b);
            const __m256d kt = _mm256_mul_pd(byK, t), x = _mm256_mul_pd(byStep, t);
            const __m256d ax = _mm256_and_pd(x, magnitude), ae = _mm256_and_pd(e, magnitude);
            const __m256d usual = _mm256_and_pd(
                _mm256_and_pd(_mm256_cmp_pd(kt, widest, _CMP_LE_OQ),
                              _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(ae, leastNormal, _CMP_GE_OQ),
                                                         _mm256_cmp_pd(ae, most, _CMP_LE_OQ)),
                                           _mm256_cmp_pd(e, zero, _CMP_EQ_OQ))),
                _mm256_and_pd(_mm256_cmp_pd(ax, smallest, _CMP_GE_OQ), _mm256_cmp_pd(ax, beyond, _CMP_LT_OQ)));
            if (_mm256_movemask_pd(usual) != 0xf) {
                if (!firstOrderBlock(A0, k, step, exactStep, longStep, times + b, left + b, 4, change + b, expm1)) return false;
                continue;
            }
            const __m256d lost = _mm256_fmsub_pd(byK, t, kt);  // fma(k, t, -kt)
            const __m256d rest = _mm256_fmsub_pd(byStep, t, x); // fma(-step, t, -x)
            const __m256d em = smallExpm1Four(x);
            const __m256d d = _mm256_mul_pd(_mm256_mul_pd(e, _mm256_sub_pd(one, lost)),
                                            _mm256_add_pd(em, _mm256_mul_pd(_mm256_add_pd(one, em), rest)));
            alignas(32) double lanes[4];
            _mm256_store_pd(lanes, d);
            for (std::size_t l = 0; l < 4; ++l) {
                change[b + l][1] = lanes[l];
                change[b + l][4] = -lanes[l];
            }
        }
    }
    return firstOrderBlock(A0, k, step, exactStep, longStep, times + b, left + b, count - b, change + b, expm1);
}
#endif

bool firstOrderChanges(double A0, double k, double moved, std::span<const double> times, std::span<SpeciesArray> change,
                       std::span<const SpeciesArray> at) {
    const std::size_t n = std::min(times.size(), change.size());
    const bool given = at.size() >= n;
    // the two constants' difference, exact in a double where they lie
    // within a factor 2 of each other (as a derivative's step keeps them)
    const double step = moved - k;
    const bool exactStep = step + k == moved && moved - step == k;
    const long double longStep = static_cast<long double>(moved) - k; // exact
    // A0 e^-kt a block at a time: the values given, or the exponentials side by side
    constexpr std::size_t kBlock = 256;
    std::array<double, kBlock> e;
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t count = std::min(kBlock, n - first);
        if (given) {
            for (std::size_t b = 0; b < count; ++b) e[b] = at[first + b][1];
        } else {
            ExpEach(times.subspan(first, count), std::span(e).first(count), -k, A0);
        }
#ifdef VELORAN_EXP_EACH_AVX2
        if (ExpEachFourAtATime()) {
            if (!firstOrderBlockFused(A0, k, step, exactStep, longStep, times.data() + first, e.data(), count,
                                      change.data() + first))
                return false;
            continue;
        }
#endif
        if (!firstOrderBlock(A0, k, step, exactStep, longStep, times.data() + first, e.data(), count, change.data() + first,
                             [](double x) { return std::expm1(x); }))
            return false;
    }
    return true;
}

} // namespace

bool ClosedFormChanges(int model, const SpeciesArray& c0, const RateConstArray& k, const RateConstArray& moved,
                       std::span<const double> times, std::span<SpeciesArray> change, std::span<const SpeciesArray> at) {
    if (!IsClosedFormModel(model)) return false;
    if (model == 2) return firstOrderChanges(c0[1], k[1], moved[1], times, change, at);
    const LongForm from(model, c0, k), to(model, c0, moved);
    if (!from.Valid() || !to.Valid()) return false;
    const std::size_t n = std::min(times.size(), change.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = from.At(times[i]), there = to.At(times[i]);
        for (int s : ClosedFormSlots(model)) {
            const auto u = static_cast<std::size_t>(s);
            const double d = static_cast<double>(there[u] - at[u]);
            if (!std::isfinite(d)) return false;
            change[i][u] = d;
        }
    }
    return true;
}

double SecondStepShare(double k1, double k2, double t) { return fin(secondStepShare(k1, k2, t)); }

double ExpDifferenceQuotient(double k1, double k2, double t) { return fin(expDifferenceQuotient(k1, k2, t)); }

} // namespace vel
