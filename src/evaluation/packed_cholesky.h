#pragma once
// Cholesky decomposition and solution of a small symmetric positive definite
// system stored packed: the lower triangle row by row, element (j, k) with
// k <= j at position j(j-1)/2 + k (1-based; element 0 unused). Parameters
// whose state is not positive (masked, or held at a bound) are skipped: their
// row of the factor is zero and their solution component is 0.
#include <array>
#include <span>

namespace vel {

/** Room of a packed matrix: 325 elements (rows up to 25) plus the unused element 0. */
using PackedMatrix = std::array<double, 326>;

/** Position of element (j, k), k <= j, in a packed matrix. */
constexpr int packedIndex(int j, int k) { return j * (j - 1) / 2 + k; }

/** Replaces a(1..n(n+1)/2) by its Cholesky factor L (L Lᵀ = a), skipping every
 *  row j with state[j] <= 0. Returns true (and stops at once) when a free
 *  pivot is not positive. A sum that leaves the Double range raises the
 *  overflow error. */
bool CholeskyDecompPacked(int n, std::span<double> a, std::span<const int> state);

/** Solves (L Lᵀ) x = x in place with the factor of CholeskyDecompPacked;
 *  components with state[i] <= 0 come out 0. */
void CholeskyBackSolve(int n, std::span<const int> state, std::span<const double> a,
                       std::span<double> x);

} // namespace vel
