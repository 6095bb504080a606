#include "engine/reacted_amount.h"

#include <cmath>

#include "engine/packed_course.h"

namespace vel {

ReactedShares ReactedSharesOf(int model) {
    ReactedShares r;
    auto& w = r.w;
    switch (model) {
    case 1: case 2: case 5: case 8: case 16: case 20: w[4] = 1; break;      // A => P
    case 3: w[4] = 2; break;                                                // 2A => P
    case 4: case 17: case 19: w[4] = 1; r.partnerB = true; break;           // A + B <=> P (+ Q)
    case 12: w[4] = 0.5; r.partnerB = true; break;                          // A + B <=> 2P
    case 11: w[4] = w[5] = 1; break;                                        // A => P; A => Q
    case 6: case 14: case 15: w[3] = w[4] = 1; break;                       // A (<)=> C (<)=> P
    case 9: case 13: case 18: w[3] = w[4] = 1; r.partnerB = true; break;    // A + B (<)=> C (<)=> P
    case 7: w[2] = -1; w[4] = 1; break;                                     // A + B => C; A + C => P
    case 10: w[3] = 1; break;                                               // E + ES stays as fed
    default: break;
    }
    return r;
}

namespace {

/** ReactedA, and the magnitude of the terms of the form it is read from. */
double reactedWithTerms(int model, const SpeciesArray& c0, std::span<const double> c, double& terms) {
    // each form is exact to about eps times the magnitude of its terms
    double reacted = c0[1] - c[1];
    double scale = c0[1] + std::fabs(c[1]);
    const ReactedShares r = ReactedSharesOf(model);
    double sum = 0, sumScale = 0;
    for (std::size_t i = 2; i <= 5; ++i)
        if (r.w[i] != 0) {
            sum += r.w[i] * (c[i] - c0[i]);
            sumScale += std::fabs(r.w[i]) * (std::fabs(c[i]) + std::fabs(c0[i]));
        }
    if (sumScale > 0 && sumScale < scale) {
        reacted = sum;
        scale = sumScale;
    }
    if (r.partnerB && std::fabs(c0[2]) + std::fabs(c[2]) < scale) {
        reacted = c0[2] - c[2];
        scale = std::fabs(c0[2]) + std::fabs(c[2]);
    }
    terms = scale;
    return reacted;
}

} // namespace

double ReactedA(int model, const SpeciesArray& c0, std::span<const double> c) {
    double terms = 0;
    return reactedWithTerms(model, c0, c, terms);
}

double CarriedOrStateReactedA(int model, const SpeciesArray& c0, std::span<const double> c, double carried,
                              double carriedBound) {
    double terms = 0;
    const double state = reactedWithTerms(model, c0, c, terms);
    return kCourseTolerance * terms < carriedBound && std::isfinite(state) ? state : carried;
}

} // namespace vel
