#pragma once
// The model of a sum of squares whose residuals are sums of absolute values,
// S(p) = Σ_i (Σ_k |t_ik(p)|)², around a point: each term linearised, its
// absolute value kept. S has a kink wherever a term of a point with several
// terms changes sign (the fitting window's sum over several ticked species);
// the smooth model of the damped steps has none there and stalls at it, this
// model has it and its minimum lies on it. The model is convex.
#include <array>
#include <vector>

namespace vel {

using ModelStep = std::array<double, 3>;

struct KinkedModel {
    int parameters = 0;                 // 1..3
    std::vector<double> terms;          // t at the base point, the terms of one point adjacent
    std::vector<int> point;             // the point of each term
    std::vector<ModelStep> slopes;      // dt/dz of each term, per parameter

    /** M(z) = Σ over the points of (Σ of the point's |t + slope·z|)²; a
     *  subgradient in `subgradient` when asked for. M(0) is S. */
    double at(const ModelStep& z, ModelStep* subgradient = nullptr) const;

    /** The lowest point of M in the box lo..hi, which holds 0 (its value in
     *  `value`): by bisection for one parameter, by the ellipsoid method (which
     *  needs a subgradient only, so the kinks do not stop it) for two or
     *  three. Never worse than z = 0. */
    ModelStep minimum(const ModelStep& lo, const ModelStep& hi, double& value) const;
};

} // namespace vel
