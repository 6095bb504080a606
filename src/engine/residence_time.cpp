#include "engine/residence_time.h"

#include <cmath>

#include "shared/run_error.h"

namespace vel {

namespace {

/** The factorial as a divisor: beyond the double range it is an overflow
 *  (the window bounds N, so this only guards against a wrong curve). */
double factorialDivisor(int n) {
    const double f = FuFakultaet(n);
    if (f < 0) raise(RunErrorCode::Overflow);
    return f;
}

double powChecked(double x, double k) { return fin(std::pow(x, k)); }

/** 1 - exp(-x) * sum_{i<N} x^i / i!; on a fault inside the sum the
 *  exponential factor. */
double cumulative(double x, int N, int16_t& err) {
    double factor = 0;
    try {
        factor = fin(std::exp(-x));
        double sum = 0;
        try {
            for (int i = 0; i <= N - 1; ++i) sum = fin(sum + checkedDiv(powChecked(x, i), factorialDivisor(i)));
        } catch (const RunError&) {
            err = -1;
            return factor;
        }
        return fin(1 - factor * sum);
    } catch (const RunError&) {
        err = -1;
        return factor;
    }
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
    try {
        const float ti = static_cast<float>(checkedDiv(tm, N));
        if (!(ti > 0)) {
            err = -1;
            return 0;
        }
        return fin(powChecked(t / ti, N - 1) * (1 / static_cast<double>(ti)) *
                   (1 / factorialDivisor(N - 1)) * std::exp(-t / ti));
    } catch (const RunError&) {
        err = -1;
        return 0;
    }
}

double FuVerweilzeitEdimlos(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0)) {
        err = -1;
        return 0;
    }
    try {
        const double theta = t / tm;
        return fin(N * powChecked(N * theta, N - 1) / factorialDivisor(N - 1) * std::exp(-N * theta));
    } catch (const RunError&) {
        err = -1;
        return 0;
    }
}

double FuVerweilzeitF(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0)) {
        err = -1;
        return 0;
    }
    return cumulative(N * t / tm, N, err);
}

double FuVerweilzeitFdimlos(double t, int N, double tm, int16_t& err) {
    err = 0;
    if (!(tm > 0)) {
        err = -1;
        return 0;
    }
    const double theta = t / tm;
    return cumulative(N * theta, N, err);
}

} // namespace vel
