#include "engine/residence_time.h"

#include <array>
#include <cmath>

namespace vel {

namespace {

/** ln(n!) for n >= 0: the logarithm of the exact product up to 170!, then
 *  summed logarithms. */
double logFactorial(int n) {
    static const std::array<double, 171> table = [] {
        std::array<double, 171> t{};
        double f = 1;
        for (int i = 2; i <= 170; ++i) {
            f *= i;
            t[static_cast<std::size_t>(i)] = std::log(f);
        }
        return t;
    }();
    if (n <= 170) return table[static_cast<std::size_t>(n < 0 ? 0 : n)];
    double s = table[170];
    for (int i = 171; i <= n; ++i) s += std::log(static_cast<double>(i));
    return s;
}

/** The Poisson term e^-x x^k / k! for x > 0. Its logarithm stays small where
 *  x^k and k! alone would overflow, and the term underflows to 0 where it is
 *  below the Double range, as it should. */
double poissonTerm(int k, double x) { return std::exp(k * std::log(x) - x - logFactorial(k)); }

/** x^(N-1) e^-x / (N-1)!: the density of N stages over x = t / (tm/N). */
double erlangDensity(int N, double x) {
    if (x < 0) return 0;
    if (x == 0) return N == 1 ? 1.0 : 0.0;
    return poissonTerm(N - 1, x);
}

/** 1 - e^-x sum_{i<N} x^i / i!, summed where it has no cancellation: below
 *  x = N as the tail sum_{i>=N} (its terms fall from the first), above as
 *  1 - the head (whose terms fall from i = N - 1 downward). F < 1/2 only in
 *  the first case, so neither loses digits; each takes O(N) terms. */
double erlangCumulative(int N, double x) {
    if (N < 1) return 1; // no tank: the tracer is through at once
    if (!(x > 0)) return 0;
    if (x < N) {
        double term = poissonTerm(N, x);
        double sum = 0;
        for (int i = N + 1; term > 0; ++i) {
            const double before = sum;
            sum += term;
            if (sum == before) break;
            term *= x / i;
        }
        return sum;
    }
    double term = poissonTerm(N - 1, x);
    double head = 0;
    for (int i = N - 1; i >= 0 && term > 0; --i) {
        head += term;
        term *= i / x;
    }
    return 1 - head;
}

} // namespace

double FuFakultaet(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) {
        f *= i;
        if (!std::isfinite(f)) return -1;
    }
    return f;
}

double FuVerweilzeitE(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (N < 1) {
        err = -1;
        return 0;
    }
    const float ti = static_cast<float>(tm / N);
    if (!(ti > 0) || !std::isfinite(ti)) {
        err = -1;
        return 0;
    }
    return erlangDensity(N, t / ti) / ti;
}

double FuVerweilzeitEdimlos(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0) || N < 1) {
        err = -1;
        return 0;
    }
    const double theta = t / tm;
    return N * erlangDensity(N, N * theta);
}

double FuVerweilzeitF(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0)) {
        err = -1;
        return 0;
    }
    return erlangCumulative(N, N * t / tm);
}

double FuVerweilzeitFdimlos(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0)) {
        err = -1;
        return 0;
    }
    const double theta = t / tm;
    return erlangCumulative(N, N * theta);
}

} // namespace vel
