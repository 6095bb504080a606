#include "evaluation/kinked_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "evaluation/lanes.h"

namespace vel {

namespace {

constexpr int kBisections = 60;      // halves the interval below 1e-18 of it
constexpr int kEllipsoidSteps = 80;  // per squared parameter count: shrinks each axis below 1e-12
constexpr double kResolution = 1e-10; // of the box: the search's next region is 1e-3 of this one
constexpr double kCentresReach = 16.0; // the ellipsoid's half-axes within which its next centres lie
constexpr double kNarrower = 0.25;     // the part of a side below which the split model's region narrows
constexpr std::size_t kSplitFrom = 64; // points from which the model is split: fewer are summed whole

/** The index of each point's first term in m, and one past the last term. */
std::vector<std::size_t> firstTerms(const KinkedModel& m) {
    std::vector<std::size_t> first;
    const std::size_t count = m.terms.size();
    for (std::size_t k = 0; k < count; ++k)
        if (k == 0 || m.point[k] != m.point[k - 1]) first.push_back(k);
    first.push_back(count);
    return first;
}

/** Every point of a model with `first`'s points, in their order. */
std::vector<std::size_t> everyPoint(const std::vector<std::size_t>& first) {
    std::vector<std::size_t> all(first.size() - 1);
    for (std::size_t p = 0; p < all.size(); ++p) all[p] = p;
    return all;
}

// Points side by side: their residuals are summed in lanes of their
// own, each in the order of its terms, so that every lane does exactly the
// operations of a sum over one point; only the sum over the points is
// serial, in their order. Two lanes, or four where the processor has them;
// either way every lane's sums are the same, to the last bit.

/** The model laid out for its evaluation: blocks of `lanes` points, in
 *  each block for every slot of a point's terms the block's terms, then
 *  their slopes by each parameter. A point with fewer terms than the widest
 *  has terms 0 with slopes 0 in the rest: |0| adds nothing to its residual
 *  and its sign nothing to the subgradient, so the sums stay those of its
 *  own terms to the last bit. */
struct PackedModel {
    int parameters = 0;
    std::size_t lanes = WideLanes() ? 4 : 2;
    std::size_t points = 0, width = 0;
    std::vector<double> data;

    /** The points `chosen` of m, each by its index into `first` (each
     *  point's first term, and one past the last term), in their order. */
    PackedModel(const KinkedModel& m, const std::vector<std::size_t>& first, const std::vector<std::size_t>& chosen)
        : parameters(m.parameters >= 1 && m.parameters <= 3 ? m.parameters : 0), points(chosen.size()) {
        for (std::size_t p : chosen) width = std::max(width, first[p + 1] - first[p]);
        const std::size_t rows = 1 + static_cast<std::size_t>(parameters);
        const std::size_t blocks = (points + lanes - 1) / lanes;
        data.assign(blocks * width * rows * lanes + lanes, 0.0); // room to align the first block
        for (std::size_t p = 0; p < points; ++p) {
            double* block = begin() + p / lanes * width * rows * lanes;
            const std::size_t lane = p % lanes;
            const std::size_t from = first[chosen[p]], to = first[chosen[p] + 1];
            for (std::size_t k = from, g = 0; k < to; ++k, ++g) {
                block[g * rows * lanes + lane] = m.terms[k];
                for (std::size_t c = 0; c + 1 < rows; ++c) block[(g * rows + 1 + c) * lanes + lane] = m.slopes[k][c];
            }
        }
    }
    /** The first block, aligned for its lanes. */
    double* begin() {
        const auto at = reinterpret_cast<std::uintptr_t>(data.data());
        const std::uintptr_t align = lanes * sizeof(double);
        return data.data() + (align - at % align) % align / sizeof(double);
    }
    const double* begin() const { return const_cast<PackedModel*>(this)->begin(); }
};

/** PackedModel's M(z) with the number of parameters F, the terms per point
 *  G (0: m.width) and the lanes W known to the compiler. Each term's value
 *  is t + d0·z0 + d1·z1 + d2·z2 in that order, a point's residual and
 *  subgradient sums over its terms in their order, and M and its
 *  subgradient sums over the points in theirs. */
template <std::size_t F, std::size_t G, std::size_t W>
[[gnu::always_inline]] inline double modelAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    using L = Lanes<W>;
    using Mask = LaneMask<W>;
    constexpr std::size_t rows = 1 + F;
    const std::size_t width = G > 0 ? G : m.width;
    // (a cast between vectors of one size keeps their bits)
    const Mask signBit = Mask{} + std::bit_cast<std::int64_t>(-0.0);
    L z0, z1, z2;
    Splat<W>(F > 0 ? z[0] : 0.0, z0);
    Splat<W>(F > 1 ? z[1] : 0.0, z1);
    Splat<W>(F > 2 ? z[2] : 0.0, z2);
    double M = 0.0, s0 = 0.0, s1 = 0.0, s2 = 0.0;
    // each point's part of M and of its subgradient: r² and 2·r·o
    double part[1 + F][W];
    auto keep = [&part](std::size_t c, const L& x) { std::memcpy(&part[c][0], &x, sizeof x); };
    const L* block = reinterpret_cast<const L*>(m.begin());
    for (std::size_t p0 = 0; p0 < m.points; p0 += W, block += width * rows) {
        L r{}, o0{}, o1{}, o2{}; // each point's residual and the subgradient of it
        for (std::size_t g = 0; g < width; ++g) {
            const L* at = block + g * rows;
            L v = at[0];
            if constexpr (F > 0) v += at[1] * z0;
            if constexpr (F > 1) v += at[2] * z1;
            if constexpr (F > 2) v += at[3] * z2;
            const auto bits = (Mask)v;
            r += (L)(bits & ~signBit);
            const Mask flip = bits & signBit;
            const Mask counts = v != 0.0;
            // the sign of v times a slope: the slope, its sign turned
            // where v < 0, and 0 where v is neither above nor below 0
            if constexpr (F > 0) o0 += (L)(((Mask)at[1] ^ flip) & counts);
            if constexpr (F > 1) o1 += (L)(((Mask)at[2] ^ flip) & counts);
            if constexpr (F > 2) o2 += (L)(((Mask)at[3] ^ flip) & counts);
        }
        keep(0, r * r);
        if constexpr (F > 0) keep(1, 2.0 * r * o0);
        if constexpr (F > 1) keep(2, 2.0 * r * o1);
        if constexpr (F > 2) keep(3, 2.0 * r * o2);
        // the block's points join the sums at once, in their order, so that
        // the serial sums go on while the next blocks are worked out
        for (std::size_t l = 0; l < std::min(W, m.points - p0); ++l) {
            M += part[0][l];
            if constexpr (F > 0) s0 += part[1][l];
            if constexpr (F > 1) s1 += part[2][l];
            if constexpr (F > 2) s2 += part[3][l];
        }
    }
    if (subgradient) *subgradient = {s0, s1, s2};
    return M;
}

/** modelAt for m's number of parameters and of terms per point: one term a
 *  point (one species) and three (three species) unrolled, any other in a
 *  loop. */
template <std::size_t W>
[[gnu::always_inline]] inline double modelAtLanes(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    constexpr std::size_t any = 0;
    switch (m.parameters * 8 + static_cast<int>(std::min<std::size_t>(m.width, 4))) {
    case 1 * 8 + 1: return modelAt<1, 1, W>(m, z, subgradient);
    case 1 * 8 + 3: return modelAt<1, 3, W>(m, z, subgradient);
    case 2 * 8 + 1: return modelAt<2, 1, W>(m, z, subgradient);
    case 2 * 8 + 3: return modelAt<2, 3, W>(m, z, subgradient);
    case 3 * 8 + 1: return modelAt<3, 1, W>(m, z, subgradient);
    case 3 * 8 + 3: return modelAt<3, 3, W>(m, z, subgradient);
    default: break;
    }
    switch (m.parameters) {
    case 1: return modelAt<1, any, W>(m, z, subgradient);
    case 2: return modelAt<2, any, W>(m, z, subgradient);
    case 3: return modelAt<3, any, W>(m, z, subgradient);
    default: return modelAt<0, any, W>(m, z, subgradient);
    }
}

double narrowAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) { return modelAtLanes<2>(m, z, subgradient); }

VEL_WIDE_LANES double wideAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    return modelAtLanes<4>(m, z, subgradient);
}

double packedAt(const PackedModel& m, const ModelStep& z, ModelStep* subgradient) {
    return m.lanes == 4 ? wideAt(m, z, subgradient) : narrowAt(m, z, subgradient);
}

/** M over a region of steps that holds every step it is asked for, in two
 *  parts: a point none of whose terms changes its sign in the region has the
 *  residual a + b·z there (a the sum of its terms' absolute values, b that of
 *  their slopes with their signs), and the part of M of all such points is
 *  the quadratic Σa² + 2 (Σa·b)·z + zᵀ (Σb·bᵀ) z, summed once; only the
 *  points with a kink in the region are summed at each step. As the region
 *  narrows (the search closes in on the minimum), ever fewer points have one.
 *  A model of few points stays whole, summed at each step to the bits of
 *  at(): the split's bookkeeping would cost more than its sums. */
class SplitModel {
public:
    SplitModel(const KinkedModel& m, const std::vector<std::size_t>& first, const PackedModel& whole, const ModelStep& lo,
               const ModelStep& hi)
        : m_(m), first_(first), whole_(whole), splits_(whole.points >= kSplitFrom), lo_(lo), hi_(hi), packed_(m, first, {}) {
        if (!splits_) return;
        kinked_ = everyPoint(first);
        narrow(lo, hi);
    }

    /** z lies in the region. */
    bool holds(const ModelStep& z) const {
        for (std::size_t c = 0; c < parameters() && splits_; ++c)
            if (!(z[c] >= lo_[c] && z[c] <= hi_[c])) return false;
        return true;
    }

    /** Whether the model is split (else it is summed whole at each step). */
    bool splits() const { return splits_; }

    /** The width of the region along parameter c. */
    double width(std::size_t c) const { return hi_[c] - lo_[c]; }

    /** The region becomes its part in lo..hi: the points without a kink
     *  there join the quadratic. */
    void narrow(const ModelStep& lo, const ModelStep& hi) {
        if (!splits_) return;
        const std::size_t f = parameters();
        for (std::size_t c = 0; c < f; ++c) {
            lo_[c] = std::max(lo_[c], lo[c]);
            hi_[c] = std::min(hi_[c], hi[c]);
        }
        std::vector<std::size_t> still;
        for (std::size_t p : kinked_) {
            double a = 0.0;
            ModelStep b{};
            bool straight = true;
            for (std::size_t k = first_[p]; k < first_[p + 1] && straight; ++k) {
                // the term's range over the region, and a bound of its rounding
                const double t = m_.terms[k];
                double least = t, most = t, size = std::fabs(t);
                for (std::size_t c = 0; c < f; ++c) {
                    const double x = m_.slopes[k][c] * lo_[c], y = m_.slopes[k][c] * hi_[c];
                    least += std::min(x, y);
                    most += std::max(x, y);
                    size += std::max(std::fabs(x), std::fabs(y));
                }
                const double sign = least > kSignMargin * size ? 1.0 : most < -kSignMargin * size ? -1.0 : 0.0;
                straight = sign != 0.0;
                a += sign * t;
                for (std::size_t c = 0; c < f; ++c) b[c] += sign * m_.slopes[k][c];
            }
            if (!straight) {
                still.push_back(p);
                continue;
            }
            aa_ += a * a;
            for (std::size_t c = 0; c < f; ++c) {
                ab_[c] += a * b[c];
                for (std::size_t d = 0; d < f; ++d) bb_[c][d] += b[c] * b[d];
            }
        }
        kinked_ = std::move(still);
        if (packed_.points != kinked_.size()) packed_ = PackedModel(m_, first_, kinked_);
    }

    /** M at z (in the region) and a subgradient there. */
    double at(const ModelStep& z, ModelStep& subgradient) const {
        if (!splits_) return packedAt(whole_, z, &subgradient);
        ModelStep kink{};
        const double kinks = kinked_.empty() ? 0.0 : packedAt(packed_, z, &kink);
        double linear = 0.0;
        for (std::size_t c = 0; c < parameters(); ++c) {
            double bz = 0.0; // (Σb·bᵀ) z
            for (std::size_t d = 0; d < parameters(); ++d) bz += bb_[c][d] * z[d];
            linear += (2.0 * ab_[c] + bz) * z[c];
            subgradient[c] = 2.0 * (ab_[c] + bz) + kink[c];
        }
        return aa_ + linear + kinks;
    }

private:
    // a term's sign holds where its range keeps this part of its size from 0: far above its rounding
    static constexpr double kSignMargin = 1e-12;

    std::size_t parameters() const { return static_cast<std::size_t>(whole_.parameters); }

    const KinkedModel& m_;
    const std::vector<std::size_t>& first_;
    const PackedModel& whole_;
    bool splits_;
    std::vector<std::size_t> kinked_; // the points with a kink in the region
    ModelStep lo_, hi_;
    double aa_ = 0.0;                       // Σa² of the others
    ModelStep ab_{};                        // Σa·b
    std::array<ModelStep, 3> bb_{};         // Σb·bᵀ
    PackedModel packed_;                    // the points with a kink (none before the first narrowing)
};

/** The lowest point of a convex M over the box lo..hi of f (2 or 3)
 *  parameters by the ellipsoid method, which needs a subgradient only, so
 *  the kinks do not stop it: `take(z)` tries z and leaves a subgradient of
 *  M there in g. Each step tries the ellipsoid's centre (where that lies
 *  outside the box, its nearest point of the box) and cuts through it; then
 *  `closeIn` learns the part of the box that holds the centres of the steps
 *  after it, where it asks: it calls the function it is given with `from`
 *  and `to`, which that writes. */
template <typename Take, typename CloseIn>
void ellipsoid(std::size_t f, const ModelStep& lo, const ModelStep& hi, const Take& take, const ModelStep& g,
               const CloseIn& closeIn) {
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
    const int steps = kEllipsoidSteps * static_cast<int>(f * f);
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
        // the centres to come lie in the ellipsoid, which moves and turns
        // within a few of its half-axes: a wide margin of them
        closeIn([&](ModelStep& from, ModelStep& to) {
            for (std::size_t i = 0; i < f; ++i) {
                const double reach = kCentresReach * std::sqrt(P[i][i]);
                from[i] = c[i] - reach;
                to[i] = c[i] + reach;
            }
        });
    }
}

} // namespace

double KinkedModel::at(const ModelStep& z, ModelStep* subgradient) const {
    const std::vector<std::size_t> first = firstTerms(*this);
    return packedAt(PackedModel(*this, first, everyPoint(first)), z, subgradient);
}

ModelStep KinkedModel::minimum(const ModelStep& lo, const ModelStep& hi, double& value) const {
    const std::vector<std::size_t> first = firstTerms(*this);
    const PackedModel packed(*this, first, everyPoint(first));
    const auto f = static_cast<std::size_t>(packed.parameters);
    // the search on the model split over a region that holds every step it
    // tries: the box, then the part of it where the minimum may still lie
    std::optional<SplitModel> split;
    split.emplace(*this, first, packed, lo, hi);
    ModelStep best{}, g{};
    double lowest = split->at(best, g);
    auto take = [&](const ModelStep& z) {
        if (!split->holds(z)) split.emplace(*this, first, packed, lo, hi); // (seldom: the region's margin is wide)
        const double M = split->at(z, g);
        if (M < lowest) {
            lowest = M;
            best = z;
        }
    };
    // the region narrows to the part `region` writes where that narrows
    // some side to a part of what it was
    auto closeIn = [&](const auto& region) {
        if (!split->splits()) return;
        ModelStep from{}, to{};
        region(from, to);
        for (std::size_t i = 0; i < f; ++i)
            if (std::min(to[i], hi[i]) - std::max(from[i], lo[i]) < kNarrower * split->width(i)) {
                split->narrow(from, to);
                return;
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
            closeIn([a, b](ModelStep& from, ModelStep& to) {
                from[0] = a;
                to[0] = b;
            });
        }
    } else if (f > 1) {
        ellipsoid(f, lo, hi, take, g, closeIn);
    }
    // M itself there, as at() sums it (the whole model's sums are its
    // own); never worse than z = 0
    value = lowest;
    if (!split->splits()) return best;
    value = packedAt(packed, ModelStep{}, nullptr);
    if (best != ModelStep{}) {
        const double there = packedAt(packed, best, nullptr);
        if (there < value) value = there;
        else best = {};
    }
    return best;
}

} // namespace vel
