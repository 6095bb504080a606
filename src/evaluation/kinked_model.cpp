#include "evaluation/kinked_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel {

namespace {

constexpr int kBisections = 60;      // halves the interval below 1e-18 of it
constexpr int kEllipsoidSteps = 80;  // per squared parameter count: shrinks each axis below 1e-12
constexpr double kResolution = 1e-10; // of the box: the search's next region is 1e-3 of this one

// Points side by side: their residuals are summed in lanes of their
// own, each in the order of its terms, so that every lane does exactly the
// operations of a sum over one point; only the sum over the points is
// serial, in their order.
constexpr std::size_t kLanes = 2;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(kLanes * sizeof(double))));

/** The model laid out for its evaluation: blocks of kLanes points, in each
 *  block for every slot of a point's terms the block's terms, then their
 *  slopes by each parameter. A point with fewer terms than the widest has
 *  terms 0 with slopes 0 in the rest: |0| adds nothing to its residual and
 *  its sign nothing to the subgradient, so the sums stay those of its own
 *  terms to the last bit. */
struct PackedModel {
    int parameters = 0;
    std::size_t points = 0, width = 0;
    std::vector<Lanes> data;

    explicit PackedModel(const KinkedModel& m) : parameters(m.parameters >= 1 && m.parameters <= 3 ? m.parameters : 0) {
        const std::size_t count = m.terms.size();
        std::vector<std::size_t> first; // each point's first term
        for (std::size_t k = 0; k < count; ++k)
            if (k == 0 || m.point[k] != m.point[k - 1]) first.push_back(k);
        points = first.size();
        first.push_back(count);
        for (std::size_t p = 0; p < points; ++p) width = std::max(width, first[p + 1] - first[p]);
        const std::size_t rows = 1 + static_cast<std::size_t>(parameters);
        const std::size_t blocks = (points + kLanes - 1) / kLanes;
        data.assign(blocks * width * rows, Lanes{});
        for (std::size_t p = 0; p < points; ++p) {
            Lanes* block = data.data() + p / kLanes * width * rows;
            const std::size_t lane = p % kLanes;
            for (std::size_t k = first[p], g = 0; k < first[p + 1]; ++k, ++g) {
                block[g * rows][lane] = m.terms[k];
                for (std::size_t c = 0; c + 1 < rows; ++c) block[g * rows + 1 + c][lane] = m.slopes[k][c];
            }
        }
    }
};

/** PackedModel's M(z) with the number of parameters F known to the
 *  compiler. Each term's value is t + d0·z0 + d1·z1 + d2·z2 in that order,
 *  a point's residual and subgradient sums over its terms in their order,
 *  and M and its subgradient sums over the points in theirs. */
template <std::size_t F, std::size_t G>
double modelAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    constexpr std::size_t rows = 1 + F;
    constexpr std::size_t blocks = 32; // per pass: the parts of 32 blocks of points, kept in the cache
    const std::size_t width = G > 0 ? G : m.width;
    const LaneMask signBit = LaneMask{} + INT64_MIN;
    const Lanes z0 = Lanes{} + (F > 0 ? z[0] : 0.0), z1 = Lanes{} + (F > 1 ? z[1] : 0.0),
                z2 = Lanes{} + (F > 2 ? z[2] : 0.0);
    double M = 0.0, s0 = 0.0, s1 = 0.0, s2 = 0.0;
    // each point's part of M and of its subgradient: r² and 2·r·o
    Lanes part[1 + F][blocks];
    const Lanes* block = m.data.data();
    for (std::size_t p0 = 0; p0 < m.points; p0 += blocks * kLanes) {
        const std::size_t here = std::min(blocks * kLanes, m.points - p0);
        for (std::size_t b = 0; b * kLanes < here; ++b, block += width * rows) {
            Lanes r{}, o0{}, o1{}, o2{}; // each point's residual and the subgradient of it
            for (std::size_t g = 0; g < width; ++g) {
                const Lanes* at = block + g * rows;
                Lanes v = at[0];
                if constexpr (F > 0) v += at[1] * z0;
                if constexpr (F > 1) v += at[2] * z1;
                if constexpr (F > 2) v += at[3] * z2;
                const auto bits = std::bit_cast<LaneMask>(v);
                r += std::bit_cast<Lanes>(bits & ~signBit);
                // the sign of v times a slope: the slope, its sign turned
                // where v < 0, and 0 where v is neither above nor below 0
                const LaneMask flip = bits & signBit;
                const LaneMask counts = v != 0.0;
                auto signedSlope = [&](const Lanes& d) {
                    return std::bit_cast<Lanes>((std::bit_cast<LaneMask>(d) ^ flip) & counts);
                };
                if constexpr (F > 0) o0 += signedSlope(at[1]);
                if constexpr (F > 1) o1 += signedSlope(at[2]);
                if constexpr (F > 2) o2 += signedSlope(at[3]);
            }
            part[0][b] = r * r;
            if constexpr (F > 0) part[1][b] = 2.0 * r * o0;
            if constexpr (F > 1) part[2][b] = 2.0 * r * o1;
            if constexpr (F > 2) part[3][b] = 2.0 * r * o2;
        }
        for (std::size_t p = 0; p < here; ++p) {
            const std::size_t b = p / kLanes, l = p % kLanes;
            M += part[0][b][l];
            if constexpr (F > 0) s0 += part[1][b][l];
            if constexpr (F > 1) s1 += part[2][b][l];
            if constexpr (F > 2) s2 += part[3][b][l];
        }
    }
    if (subgradient) *subgradient = {s0, s1, s2};
    return M;
}

/** modelAt for m's number of terms per point: one term a point (one
 *  species) and three (three species) unrolled, any other in a loop. */
template <std::size_t F>
double modelAtWidth(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    switch (m.width) {
    case 1: return modelAt<F, 1>(m, z, subgradient);
    case 3: return modelAt<F, 3>(m, z, subgradient);
    default: return modelAt<F, 0>(m, z, subgradient);
    }
}

double packedAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    switch (m.parameters) {
    case 1: return modelAtWidth<1>(m, z, subgradient);
    case 2: return modelAtWidth<2>(m, z, subgradient);
    case 3: return modelAtWidth<3>(m, z, subgradient);
    default: return modelAtWidth<0>(m, z, subgradient);
    }
}

} // namespace

double KinkedModel::at(const ModelStep& z, ModelStep* subgradient) const {
    return packedAt(PackedModel(*this), z, subgradient);
}

ModelStep KinkedModel::minimum(const ModelStep& lo, const ModelStep& hi, double& value) const {
    const PackedModel packed(*this);
    const auto f = static_cast<std::size_t>(parameters);
    ModelStep best{}, g{};
    value = packedAt(packed, best, nullptr);
    auto take = [&](const ModelStep& z) {
        const double M = packedAt(packed, z, &g);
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
