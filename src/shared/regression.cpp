#include "shared/regression.h"

#include <cmath>
#include <utility>

#include "platform/run_error.h"

namespace vel {

namespace {

constexpr int kMaxTerms = 5;

/** Basis values of one abscissa; a kind outside 1..5 leaves phi unchanged. */
void fillBasis(double xi, int kind, int noConstant, std::span<double> phi) {
    switch (kind) {
    case 5: phi[5] = xi * (xi * (xi * xi)); [[fallthrough]];
    case 4: phi[4] = xi * (xi * xi); [[fallthrough]];
    case 3: phi[3] = xi * xi; [[fallthrough]];
    case 1:
    case 2:
        phi[2] = xi;
        phi[1] = 1.0;
        break;
    default: break;
    }
    if (noConstant == 1) {
        for (int j = 1; j < kMaxTerms; ++j) phi[j] = phi[j + 1];
    }
}

} // namespace

void PolyRegression(std::span<const float> x, std::span<const float> y, std::span<const float> w,
                    int m, int kind, int noConstant, Array2D<double>& A, std::span<double> regKoeff,
                    float& stdError, float& relRMS, float& rSquared, bool& singular) {
    if (x.empty() || y.size() < x.size() || w.size() < x.size()) raise(RunErrorCode::Subscript);
    if (m < 1 || m > kMaxTerms || regKoeff.size() <= static_cast<std::size_t>(kMaxTerms))
        raise(RunErrorCode::Subscript);
    if (A.ubound1() < m || A.ubound2() < m + 1) raise(RunErrorCode::Subscript);

    const int n = static_cast<int>(x.size()) - 1;
    const int cy = m + 1; // column of the right-hand side, later of the coefficients
    auto& phi = regKoeff;

    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= cy; ++j) A(i, j) = 0.0;

    // Normal equations.
    for (int i = 1; i <= n; ++i) {
        const double xi = x[i], yi = y[i], wi = w[i];
        fillBasis(xi, kind, noConstant, phi);
        for (int r = 1; r <= m; ++r) {
            for (int q = 1; q <= r; ++q) {
                A(r, q) = fin(A(r, q) + phi[r] * phi[q] * wi);
                A(q, r) = A(r, q);
            }
            A(r, cy) = fin(A(r, cy) + yi * phi[r] * wi);
        }
    }

    // Gauss-Jordan elimination; the first exactly nonzero pivot is taken.
    for (int k = 1; k <= m; ++k) {
        int r = k;
        while (r <= m && A(r, k) == 0.0) ++r;
        if (r > m) {
            singular = true;
            return;
        }
        if (r != k)
            for (int j = 1; j <= cy; ++j) std::swap(A(r, j), A(k, j));
        const double d = checkedDiv(1.0, A(k, k));
        for (int j = 1; j <= cy; ++j) A(k, j) = fin(d * A(k, j));
        for (int i = 1; i <= m; ++i) {
            if (i == k) continue;
            const double e = -A(i, k);
            for (int j = 1; j <= cy; ++j) A(i, j) = fin(e * A(k, j) + A(i, j));
        }
    }

    // Statistics.
    double sw = 0.0, swy = 0.0;
    for (int i = 1; i <= n; ++i) {
        sw += w[i];
        swy += static_cast<double>(w[i]) * y[i];
    }
    const double mean = checkedDiv(swy, sw);

    double ssr = 0.0, sst = 0.0, sse = 0.0, rel = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double yi = y[i], wi = w[i];
        fillBasis(x[i], kind, noConstant, phi);
        double f = 0.0;
        for (int j = 1; j <= m; ++j) f += A(j, cy) * phi[j];
        ssr = fin(ssr + wi * (f - mean) * (f - mean));
        sst = fin(sst + wi * (yi - mean) * (yi - mean));
        sse = fin(sse + wi * (yi - f) * (yi - f));
        if (yi != 0.0) {
            const double p = (yi - f) / yi * 100.0;
            rel = fin(rel + wi * p * p);
        }
    }

    if (sw - m > 0.0) {
        const float q = toSingle(sse / (sw - m));
        stdError = toSingle(std::sqrt(static_cast<double>(q)));
        relRMS = toSingle(std::sqrt(rel / sw));
        // All active ordinates equal: SST = 0 and R² has no value. A division
        // fault, reported as such, rather than a NaN shown as a result.
        rSquared = toSingle(checkedDiv(ssr, sst));
    } else {
        stdError = 0.0f;
        relRMS = 0.0f;
        rSquared = 0.0f;
    }
}

} // namespace vel
