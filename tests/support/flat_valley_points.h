#pragma once
// Measured points that both the fit's own tests and the fitting window's
// take: A + B => C <=> P (model 13) on A, B, C and P, typed to six digits,
// where k1 lies midway between two shown values and k2 and k3 run along a
// long flat valley in which S falls by a few times the integrated model's
// noise a unit of their last digits. From c(A,0) 0.002595, c(B,0) 0.007785,
// started at 29090 / 3.955 / 2258.
#include <array>
#include <vector>

namespace testing_support {

/** t, c(A), c(B), c(C), c(P), c(Q) of each point. */
inline std::vector<std::array<double, 6>> FlatValleyPoints() {
    return {{0, 0.002595, 0.007785, 0, 0, 0},
            {0.01037, 0.00125402, 0.00644407, 0.00130991, 3.11005e-05, 0},
            {0.02074, 0.000665195, 0.00585522, 0.00188234, 4.75008e-05, 0},
            {0.03111, 0.000368647, 0.00555867, 0.00217068, 5.56365e-05, 0},
            {0.04148, 0.00020901, 0.00539901, 0.002326, 6.00138e-05, 0},
            {0.05185, 0.000119977, 0.00531002, 0.00241257, 6.24394e-05, 0},
            {0.06222, 6.94169e-05, 0.00525946, 0.00246175, 6.38114e-05, 0},
            {0.07258, 4.02905e-05, 0.0052303, 0.00249001, 6.45972e-05, 0},
            {0.08295, 2.33964e-05, 0.00521345, 0.00250652, 6.50747e-05, 0},
            {0.09332, 1.37033e-05, 0.00520366, 0.00251604, 6.53036e-05, 0},
            {0.1037, 7.97102e-06, 0.00519801, 0.00252154, 6.5523e-05, 0},
            {0.1141, 4.66624e-06, 0.00519465, 0.00252481, 6.55709e-05, 0}};
}

} // namespace testing_support
