#pragma once
// How much of A has reacted, c(A,0) - c(A), read from the species that hold
// that amount to the most digits: c(A,0) - c(A) itself keeps nothing of a
// conversion below 1e-16 and little of a small one, while what the products
// gained (or B lost, where A reacts with B one to one) holds it whole.
#include <array>
#include <span>

#include "shared/workspace.h"

namespace vel {

/** The stoichiometry of a model as far as A goes: c(A,0) - c(A) equals the
 *  sum of w(i) (c(i) - c(i,0)) over slots 2..5 (for model 7 what B lost and P
 *  gained; for the enzyme of model 10 the ES formed), and, with partnerB,
 *  c(B,0) - c(B). */
struct ReactedShares {
    std::array<double, 6> w{};
    bool partnerB = false;
};
ReactedShares ReactedSharesOf(int model);

/** c(A,0) - c(A) of `model` from the start c0 and the concentrations c
 *  (slots 1..5), from whichever of its three forms has the smallest terms. */
double ReactedA(int model, const SpeciesArray& c0, std::span<const double> c);

/** c(A,0) - c(A) at the end of a numerically integrated course: `carried`,
 *  the change of A summed along it, whose rounding may be up to
 *  `carriedBound` (PackedCourse::At), or ReactedA of the course's
 *  concentrations c, each held to the engine's tolerance of itself,
 *  whichever of the two is known more closely. A swing of the summed change
 *  far above its end (the enzyme bound and set free again, A formed from C
 *  first) leaves its rounding in the sum, not in the species that stayed small. */
double CarriedOrStateReactedA(int model, const SpeciesArray& c0, std::span<const double> c, double carried,
                              double carriedBound);

} // namespace vel
