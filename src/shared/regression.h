#pragma once
// Weighted least-squares polynomial with up to five terms (1, x, x², x³, x⁴),
// solved through the normal equations by Gauss-Jordan elimination, with the
// fit statistics the evaluation charts print.
#include <span>

#include "shared/array2d.h"

namespace vel {

/** Fits points 1..n (n = x.size() - 1; entry 0 unused; weight 0 excludes a
 *  point) with m terms (1..5) of basis kind 1..5 (1, 2: line; 3: quadratic;
 *  4: cubic; 5: quartic); noConstant = 1 drops the term 1.
 *
 *  On return a_j = A(j, m + 1), j = 1..m (A needs rows 1..m and columns
 *  1..m + 1) and regKoeff(1..5) holds the basis values of the last point.
 *  A singular normal matrix sets `singular` = true and writes no statistic;
 *  otherwise `singular` is left as it was and stdError, relRMS (percent) and
 *  rSquared are written (all 0 when there are no more active points than
 *  terms). Faults (all active y equal, which leaves R² undefined; overflow;
 *  arrays too short) throw vel::RunError for the caller's handler. */
void PolyRegression(std::span<const float> x, std::span<const float> y, std::span<const float> w,
                    int m, int kind, int noConstant, Array2D<double>& A, std::span<double> regKoeff,
                    float& stdError, float& relRMS, float& rSquared, bool& singular);

} // namespace vel
