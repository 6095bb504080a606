#include "evaluation/kinked_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vel {

namespace {

constexpr int kBisections = 60;      // halves the interval below 1e-18 of it
constexpr int kEllipsoidSteps = 80;  // per squared parameter count: shrinks each axis below 1e-12
constexpr double kResolution = 1e-10; // of the box: the search's next region is 1e-3 of this one

} // namespace

namespace {

/** KinkedModel::at with the number of parameters F known to the compiler;
 *  for one to three, every sum a variable of its own, so that all of them
 *  stay in registers. */
template <std::size_t F>
double modelAt(const KinkedModel& m, const ModelStep& z, ModelStep* subgradient) {
    double M = 0.0, r = 0.0;
    const std::size_t count = m.terms.size();
    const double* terms = m.terms.data();
    const int* point = m.point.data();
    const ModelStep* slopes = m.slopes.data();
    const double z0 = F > 0 ? z[0] : 0.0, z1 = F > 1 ? z[1] : 0.0, z2 = F > 2 ? z[2] : 0.0;
    double o0 = 0.0, o1 = 0.0, o2 = 0.0; // the point's subgradient of its residual
    double s0 = 0.0, s1 = 0.0, s2 = 0.0; // M's
    for (std::size_t k = 0; k < count; ++k) {
        const ModelStep& d = slopes[k];
        double v = terms[k];
        if constexpr (F > 0) v += d[0] * z0;
        if constexpr (F > 1) v += d[1] * z1;
        if constexpr (F > 2) v += d[2] * z2;
        r += std::fabs(v);
        const double sign = v > 0.0 ? 1.0 : v < 0.0 ? -1.0 : 0.0;
        if constexpr (F > 0) o0 += sign * d[0];
        if constexpr (F > 1) o1 += sign * d[1];
        if constexpr (F > 2) o2 += sign * d[2];
        if (k + 1 == count || point[k + 1] != point[k]) { // the point's residual is complete
            M += r * r;
            if constexpr (F > 0) s0 += 2.0 * r * o0;
            if constexpr (F > 1) s1 += 2.0 * r * o1;
            if constexpr (F > 2) s2 += 2.0 * r * o2;
            r = 0.0;
            o0 = o1 = o2 = 0.0;
        }
    }
    if (subgradient) *subgradient = {s0, s1, s2};
    return M;
}

} // namespace

double KinkedModel::at(const ModelStep& z, ModelStep* subgradient) const {
    switch (parameters) {
    case 1: return modelAt<1>(*this, z, subgradient);
    case 2: return modelAt<2>(*this, z, subgradient);
    case 3: return modelAt<3>(*this, z, subgradient);
    default: return modelAt<0>(*this, z, subgradient);
    }
}

ModelStep KinkedModel::minimum(const ModelStep& lo, const ModelStep& hi, double& value) const {
    const auto f = static_cast<std::size_t>(parameters);
    ModelStep best{}, g{};
    value = at(best);
    auto take = [&](const ModelStep& z) {
        const double M = at(z, &g);
        if (M < value) {
            value = M;
            best = z;
        }
    };
    if (f == 1) {
        ModelStep z{};
        double a = lo[0], b = hi[0];
        for (int it = 0; it < kBisections && b > a; ++it) {
            z[0] = 0.5 * (a + b);
            take(z);
            if (g[0] > 0.0) b = z[0];
            else if (g[0] < 0.0) a = z[0];
            else break; // a zero subgradient: the minimum
        }
        return best;
    }
    // the ellipsoid (z − c)ᵀ P⁻¹ (z − c) <= 1 holds the box at the start, and
    // the minimum after every cut through its centre
    ModelStep c{};
    std::array<ModelStep, 3> P{};
    for (std::size_t i = 0; i < f; ++i) {
        c[i] = 0.5 * (lo[i] + hi[i]);
        const double w = 0.5 * (hi[i] - lo[i]);
        P[i][i] = static_cast<double>(f) * w * w;
    }
    const double nf = static_cast<double>(f);
    const int steps = kEllipsoidSteps * parameters * parameters;
    double side = 0;
    for (std::size_t i = 0; i < f; ++i) side = std::max(side, hi[i] - lo[i]);
    for (int it = 0; it < steps; ++it) {
        // the minimum is held to a part of the box below any the search asks for
        double widest = 0;
        for (std::size_t i = 0; i < f; ++i) widest = std::max(widest, P[i][i]);
        if (std::sqrt(widest) < kResolution * side) break;
        ModelStep cut{}, boxed = c;
        bool inside = true;
        for (std::size_t i = 0; i < f; ++i) {
            boxed[i] = std::clamp(c[i], lo[i], hi[i]);
            if (inside && boxed[i] != c[i]) {
                cut[i] = c[i] > hi[i] ? 1.0 : -1.0; // back into the box
                inside = false;
            }
        }
        take(boxed); // a centre outside still has its nearest point of the box
        if (inside) cut = g;
        ModelStep Pg{};
        double gPg = 0.0;
        for (std::size_t i = 0; i < f; ++i) {
            for (std::size_t k = 0; k < f; ++k) Pg[i] += P[i][k] * cut[k];
            gPg += cut[i] * Pg[i];
        }
        if (!(gPg > 0.0) || !std::isfinite(gPg)) break; // a zero subgradient, or nothing left to cut
        const double root = std::sqrt(gPg);
        for (std::size_t i = 0; i < f; ++i) {
            c[i] -= Pg[i] / root / (nf + 1.0);
            for (std::size_t k = 0; k < f; ++k)
                P[i][k] = nf * nf / (nf * nf - 1.0) * (P[i][k] - 2.0 / (nf + 1.0) * Pg[i] * Pg[k] / gPg);
        }
    }
    return best;
}

} // namespace vel
