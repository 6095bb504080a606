#include "engine/mass_action.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel {

namespace {

/** a v^2 + b v + c */
template <class T>
struct Quad {
    T a = 0, b = 0, c = 0;
};

/** u + w v */
template <class T>
struct Lin {
    T u = 0, w = 0;
};

/** The product of one side's factors as a polynomial in v. */
template <class T>
Quad<T> sidePoly(const std::array<int, 2>& side, const std::array<Lin<T>, 6>& lin) {
    if (side[0] == 0) return {};
    const Lin<T> p = lin[static_cast<std::size_t>(side[0])];
    if (side[1] == 0) return {0, p.w, p.u};
    const Lin<T> q = lin[static_cast<std::size_t>(side[1])];
    return {p.w * q.w, p.u * q.w + q.u * p.w, p.u * q.u};
}

/** G = kf F - kb B - drain x as a polynomial in v, every concentration and
 *  the extent given linear in v. */
template <class T>
Quad<T> balancePoly(const MassActionReaction& r, const std::array<Lin<T>, 6>& lin, Lin<T> extent, T drain) {
    const Quad<T> f = sidePoly(r.forward, lin), b = sidePoly(r.backward, lin);
    const T kf = r.kf, kb = r.kb;
    return {kf * f.a - kb * b.a, kf * f.b - kb * b.b - drain * extent.w, kf * f.c - kb * b.c - drain * extent.u};
}

/** G in the concentration of slot s, turned so that it rises through the
 *  rest. Its value at 0 is then -kb B or -kf F where that slot is empty (less
 *  the outflow of what the feed brings), never above 0. */
template <class T>
Quad<T> slotPoly(const MassActionReaction& r, const SpeciesArray& c, const SpeciesArray& low, T drain, int s) {
    const auto us = static_cast<std::size_t>(s);
    const T ns = r.nu[us];
    std::array<Lin<T>, 6> lin{};
    for (std::size_t j = 1; j <= 5; ++j) {
        const T w = r.nu[j] / ns;
        // two inlets fed alike differ by what their low parts hold
        lin[j] = j == us ? Lin<T>{0, 1} : Lin<T>{(c[j] - w * c[us]) + (low[j] - w * low[us]), w};
    }
    const Quad<T> g = balancePoly(r, lin, Lin<T>{-c[us] / ns, 1 / ns}, drain);
    return ns > 0 ? Quad<T>{-g.a, -g.b, -g.c} : g;
}

template <class T>
T upwardRoot(T alpha, T beta, T gamma, T disc) {
    const T root = std::sqrt(disc);
    if (beta >= 0) {
        // the root next to 0, from the product of the roots: no cancellation
        if (gamma == 0) return 0;
        const T d = beta + root;
        return d > 0 ? -2 * gamma / d : std::numeric_limits<T>::quiet_NaN();
    }
    // the other root is not above 0; this one adds numbers of one sign
    return alpha > 0 ? (root - beta) / (2 * alpha) : std::numeric_limits<T>::quiet_NaN();
}

template <class T>
T expFraction(T u) { return u == 0 ? 1 : -std::expm1(-u) / u; }

} // namespace

MassActionReaction ModelReaction(int model, double k1, double k2) {
    struct Form {
        int model;
        std::array<double, 6> nu;
        std::array<int, 2> forward, backward;
    };
    static constexpr Form kForms[] = {
        {2, {0, -1, 0, 0, 1, 0}, {1, 0}, {0, 0}},   // A => P
        {3, {0, -2, 0, 0, 1, 0}, {1, 1}, {0, 0}},   // 2A => P
        {4, {0, -1, -1, 0, 1, 0}, {1, 2}, {0, 0}},  // A + B => P
        {8, {0, -1, 0, 0, 1, 0}, {1, 0}, {4, 0}},   // A <=> P
        {12, {0, -1, -1, 0, 2, 0}, {1, 2}, {4, 4}}, // A + B <=> 2P
        {17, {0, -1, -1, 0, 1, 0}, {1, 2}, {4, 0}}, // A + B <=> P
        {19, {0, -1, -1, 0, 1, 1}, {1, 2}, {4, 5}}, // A + B <=> P + Q
    };
    for (const Form& f : kForms)
        if (f.model == model) return {f.nu, f.forward, f.backward, k1, f.backward[0] != 0 ? k2 : 0};
    return {};
}

MassActionReaction FirstStepReaction(double k1, double kb) {
    MassActionReaction r;
    r.nu[1] = r.nu[2] = -1;
    r.nu[3] = 1;
    r.forward = {1, 2};
    if (kb != 0) r.backward = {3, 0};
    r.kf = k1;
    r.kb = kb;
    return r;
}

double UpwardRoot(double alpha, double beta, double gamma, double disc) { return upwardRoot(alpha, beta, gamma, disc); }

double ExpFraction(double u) { return expFraction(u); }
long double ExpFraction(long double u) { return expFraction(u); }

template <class T>
BasicMassActionBalance<T>::BasicMassActionBalance(const MassActionReaction& r, const SpeciesArray& c, double drain,
                                                  const SpeciesArray* low)
    : r_(r), c_(c) {
    const SpeciesArray none{};
    const SpeciesArray& lows = low ? *low : none;
    std::array<Lin<T>, 6> lin{};
    for (std::size_t j = 1; j <= 5; ++j)
        lin[j] = {c[j], r.nu[j]};
    const Quad<T> g = balancePoly<T>(r, lin, {0, 1}, drain);
    start_ = g.c;
    const T terms = std::fabs(r.kf * sidePoly(r.forward, lin).c) + std::fabs(r.kb * sidePoly(r.backward, lin).c);
    startTerms_ = start_ != 0 ? std::max(T(1), terms / std::fabs(start_)) : std::numeric_limits<T>::infinity();

    // The discriminant in the concentration of a slot whose quadratic opens
    // upwards (a reactant where G's leading coefficient is not below 0, else
    // a product): there it is a sum of two terms not below 0. It is the same
    // in every variable up to the square of the scale.
    int s = 0;
    for (int j = 1; j <= 5 && s == 0; ++j) {
        const double nu = r.nu[static_cast<std::size_t>(j)];
        if (g.a >= 0 ? nu < 0 : nu > 0) s = j;
    }
    if (s == 0) {
        disc_ = g.b * g.b - 4 * g.a * g.c;
    } else {
        const Quad<T> h = slotPoly<T>(r, c, lows, drain, s);
        const T ns = r.nu[static_cast<std::size_t>(s)];
        disc_ = (h.b * h.b - 4 * h.a * h.c) * ns * ns;
    }
    if (!(disc_ >= 0)) return;

    // G = (rest - x)(speed - a x) with speed = (sqrt(disc) - G'(0))/2, where
    // G'(0) is a sum of terms not above 0: the root next to 0 is start/speed.
    speed_ = (std::sqrt(disc_) - g.b) / 2;
    rest_ = speed_ > 0 ? start_ / speed_ : 0;
    for (std::size_t j = 1; j <= 5; ++j) {
        const T nu = r.nu[j];
        restConc_[j] = c[j] + nu * rest_;
        if (!falls(static_cast<int>(j))) continue;
        const Quad<T> h = slotPoly<T>(r, c, lows, drain, static_cast<int>(j));
        const T z = upwardRoot(h.a, h.b, h.c, disc_ / (nu * nu));
        if (z >= 0) restConc_[j] = z;
    }
}

template <class T>
T BasicMassActionBalance<T>::RestConc(int slot) const { return restConc_[static_cast<std::size_t>(slot)]; }

template <class T>
void BasicMassActionBalance<T>::Course(T t, T& x, T& toRest) const {
    if (!(speed_ > 0)) {  // nothing that could react
        x = toRest = 0;
        return;
    }
    // dx/dt = (rest - x)(speed - a x) from x = 0, in the form whose every sum
    // adds numbers of one sign; 1 - e is taken as t (1 - e)/u, so the limit at
    // a vanishing discriminant (A + B => P from A0 = B0) is in it.
    const T u = std::sqrt(disc_) * t;
    const T e = std::exp(-u);
    const T f = t * expFraction(u);
    const T den = e + speed_ * f;
    x = start_ * f / den;
    toRest = rest_ * e / den;
}

template <class T>
T BasicMassActionBalance<T>::Conc(int slot, T x, T toRest) const {
    const auto j = static_cast<std::size_t>(slot);
    const T nu = r_.nu[j];
    return falls(slot) ? restConc_[j] - nu * toRest : c_[j] + nu * x;
}

template class BasicMassActionBalance<double>;
template class BasicMassActionBalance<long double>;

} // namespace vel
