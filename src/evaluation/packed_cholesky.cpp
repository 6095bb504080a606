#include "evaluation/packed_cholesky.h"

#include <cmath>

#include "platform/run_error.h"

namespace vel {

bool CholeskyDecompPacked(int n, std::span<double> a, std::span<const int> state) {
    for (int j = 1; j <= n; ++j) {
        const int q = j * (j + 1) / 2;
        if (j > 1) {
            for (int i = j; i <= n; ++i) {
                const int mi = packedIndex(i, j);
                double t = a[mi];
                for (int k = 1; k <= j - 1; ++k) t -= a[q - k] * a[mi - k];
                a[mi] = fin(t);
            }
        }
        double f = 0.0;
        if (state[j] > 0) {
            if (a[q] <= 0.0) return true;
            f = 1.0 / std::sqrt(a[q]);
        } else {
            a[q] = 0.0;
        }
        for (int i = j; i <= n; ++i) a[packedIndex(i, j)] *= f;
    }
    return false;
}

void CholeskyBackSolve(int n, std::span<const int> state, std::span<const double> a,
                       std::span<double> x) {
    auto f = [&](int i) { return state[i] > 0 ? 1.0 / a[i * (i + 1) / 2] : 0.0; };
    // forward: L y = x
    x[1] *= f(1);
    int q = 1;
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j <= i - 1; ++j) {
            ++q;
            x[i] -= a[q] * x[j];
        }
        ++q;
        x[i] *= f(i);
    }
    // backward: Lᵀ x = y
    x[n] *= f(n);
    for (int i = n; i >= 2; --i) {
        const int q0 = i * (i - 1) / 2;
        for (int j = 1; j <= i - 1; ++j) x[j] -= a[q0 + j] * x[i];
        x[i - 1] *= f(i - 1);
    }
}

} // namespace vel
