#include "shared/akima_spline.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace vel {

namespace {

// The extension reads the first three and last three data points; with fewer
// it would read stale working entries and give an undefined curve.
constexpr int kMinPoints = 3;

void requireColumn(int c, int upper2, const Array2D<double>& t) {
    if (c < 0 || c > t.ubound1() || upper2 > t.ubound2()) raise(RunErrorCode::Subscript);
}

void requireLength(std::span<const double> v, int upper) {
    if (upper < 0 || static_cast<std::size_t>(upper) >= v.size()) raise(RunErrorCode::Subscript);
}

/** The segment search as first written: a walk from the first segment. */
int LinearSegmentWalk(double xv, int n, std::span<const double> x) {
    int i = 1;
    for (;;) {
        if (x[i] <= xv && xv < x[i + 1]) return i;
        const int next = xv >= x[i + 1] ? i + 1 : i - 1;
        if (next >= n || next < 1) return 0;
        i = next;
    }
}

int FindSplineSegment(double xv, int n, std::span<const double> x) {
    // Bisection for the segment with x(i) <= xv < x(i + 1): the abscissae of a
    // spline are sorted, so this is the segment the walk from the first point
    // reaches, found in log n steps instead of n.
    if (n < 2 || !(x[1] <= xv && xv < x[n])) return LinearSegmentWalk(xv, n, x);
    int lo = 1, hi = n; // x(lo) <= xv < x(hi)
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (x[mid] <= xv) lo = mid;
        else hi = mid;
    }
    // The builder's points are sorted (SortAndCheckX); should a table not be,
    // a bisection result outside its segment falls back to the walk.
    if (x[lo] <= xv && xv < x[lo + 1]) return lo;
    return LinearSegmentWalk(xv, n, x);
}

} // namespace

void AddSplineEndPoints(int c, int n, std::span<double> x, Array2D<double>& y, std::span<double> m) {
    // Everything is checked before the first point moves, so a refused call
    // leaves the caller's arrays as they were.
    if (n < kMinPoints)
        throw RunError(RunErrorCode::InvalidCall, "Für den Spline sind mindestens 3 Punkte nötig.");
    requireLength(x, n + 4);
    requireLength(m, n + 3);
    requireColumn(c, n + 4, y);

    for (int k = n; k >= 1; --k) {
        x[k + 2] = x[k];
        y(c, k + 2) = y(c, k);
    }
    x[2] = fin(x[4] + x[3] - x[5]);
    x[1] = fin(x[3] + x[2] - x[4]);
    x[n + 3] = fin(x[n + 1] + x[n + 2] - x[n]);
    x[n + 4] = fin(x[n + 2] + x[n + 3] - x[n + 1]);

    for (int k = 3; k <= n + 1; ++k) m[k] = checkedDiv(y(c, k + 1) - y(c, k), x[k + 1] - x[k]);

    y(c, 2) = fin((m[4] - 2.0 * m[3]) * (x[3] - x[2]) + y(c, 3));
    m[2] = checkedDiv(y(c, 3) - y(c, 2), x[3] - x[2]);
    y(c, 1) = fin((m[3] - 2.0 * m[2]) * (x[2] - x[1]) + y(c, 2));
    m[1] = checkedDiv(y(c, 2) - y(c, 1), x[2] - x[1]);

    y(c, n + 3) = fin((2.0 * m[n + 1] - m[n]) * (x[n + 3] - x[n + 2]) + y(c, n + 2));
    m[n + 2] = checkedDiv(y(c, n + 3) - y(c, n + 2), x[n + 3] - x[n + 2]);
    y(c, n + 4) = fin((2.0 * m[n + 2] - m[n + 1]) * (x[n + 4] - x[n + 3]) + y(c, n + 3));
    m[n + 3] = checkedDiv(y(c, n + 4) - y(c, n + 3), x[n + 4] - x[n + 3]);
}

void BuildAkimaSpline(int c, int n, float s, std::span<double> x, Array2D<double>& y,
                      Array2D<double>& koeff1, Array2D<double>& koeff2,
                      Array2D<double>& koeff3, Array2D<double>& koeff4) {
    if (n > kAkimaMaxPoints) raise(RunErrorCode::Subscript); // slope table 0..400
    requireColumn(c, n, koeff1);
    requireColumn(c, n, koeff2);
    requireColumn(c, n + 2, koeff3); // slopes of the extended list before moving back
    requireColumn(c, n, koeff4);

    std::array<double, kAkimaSlopeTableUpper + 1> m{};

    if (s != 0.0f) {
        AddSplineEndPoints(c, n, x, y, m);
        const int N = n + 4;
        const double h = checkedDiv(x[N] - x[1], N - 1);
        std::vector<double> smooth(N + 1);
        for (int j = 1; j <= N; ++j) {
            int k = 3;
            while (!(j - k >= 1 && j + k <= N)) --k;
            double sw = 0.0, swy = 0.0;
            for (int i = j - k; i <= j + k; ++i) {
                double w = 1.0;
                if (i != j) {
                    w = 1.0 - std::pow(checkedDiv(std::fabs(x[j] - x[i]), h) / 3.0, static_cast<double>(s));
                    if (w < 0.0) w = 0.0;
                }
                sw += w;
                swy += w * y(c, i);
            }
            smooth[j] = checkedDiv(swy, sw);
        }
        for (int d = 1; d <= n; ++d) {
            x[d] = x[d + 2];
            y(c, d) = smooth[d + 2];
        }
    }

    AddSplineEndPoints(c, n, x, y, m);

    for (int i = 3; i <= n + 2; ++i) {
        const double m1 = m[i - 2], m2 = m[i - 1], m3 = m[i], m4 = m[i + 1];
        double t;
        if (m1 != m2 || m3 != m4)
            t = checkedDiv(std::fabs(m4 - m3) * m2 + std::fabs(m2 - m1) * m3,
                           std::fabs(m4 - m3) + std::fabs(m2 - m1));
        else
            t = fin((m2 + m3) / 2.0);
        koeff3(c, i) = t;
    }

    for (int d = 1; d <= n; ++d) {
        x[d] = x[d + 2];
        y(c, d) = y(c, d + 2);
        koeff3(c, d) = koeff3(c, d + 2);
    }

    for (int i = 1; i <= n - 1; ++i) {
        const double delta = x[i + 1] - x[i];
        const double slope = m[i + 2];
        const double t0 = koeff3(c, i), t1 = koeff3(c, i + 1);
        koeff4(c, i) = y(c, i);
        koeff2(c, i) = checkedDiv(3.0 * slope - 2.0 * t0 - t1, delta);
        koeff1(c, i) = checkedDiv(t0 + t1 - 2.0 * slope, delta * delta);
    }
    koeff4(c, n) = y(c, n);
}

double EvalSegmentPoly(int c, int i, double dx, const Array2D<double>& koeff1,
                       const Array2D<double>& koeff2, const Array2D<double>& koeff3,
                       const Array2D<double>& koeff4) {
    return ((koeff1(c, i) * dx + koeff2(c, i)) * dx + koeff3(c, i)) * dx + koeff4(c, i);
}

double EvalSegmentDerivative(int c, int i, double dx, const Array2D<double>& koeff1,
                             const Array2D<double>& koeff2, const Array2D<double>& koeff3) {
    return (3.0 * koeff1(c, i) * dx + 2.0 * koeff2(c, i)) * dx + koeff3(c, i);
}

double EvalAkimaSpline(int order, int c, double xv, int n, std::span<const double> x,
                       const Array2D<double>& koeff1, const Array2D<double>& koeff2,
                       const Array2D<double>& koeff3, const Array2D<double>& koeff4) {
    if (n < 1) return 0.0; // no spline: the empty result
    requireLength(x, n);
    requireColumn(c, n, koeff1);
    requireColumn(c, n, koeff2);
    requireColumn(c, n, koeff3);
    requireColumn(c, n, koeff4);

    if (xv >= x[n]) {
        if (order == 0) return fin((xv - x[n]) * koeff3(c, n) + koeff4(c, n));
        return order == 1 ? koeff3(c, n) : 0.0;
    }
    if (xv < x[1]) {
        if (order == 0) return fin((xv - x[1]) * koeff3(c, 1) + koeff4(c, 1));
        return order == 1 ? koeff3(c, 1) : 0.0;
    }

    const int i = FindSplineSegment(xv, n, x);
    if (i < 1) return 0.0;
    const double dx = xv - x[i];
    if (order == 0) return fin(EvalSegmentPoly(c, i, dx, koeff1, koeff2, koeff3, koeff4));
    if (order == 1) return fin(EvalSegmentDerivative(c, i, dx, koeff1, koeff2, koeff3));
    return 0.0;
}

void SortByX(int c, std::span<double> x, Array2D<double>& y, int n) {
    if (n <= 0) return;
    requireLength(x, n);
    requireColumn(c, n, y);
    for (int p = n - 1; p >= 1; --p) {
        bool swapped = false;
        for (int j = 1; j <= p; ++j) {
            if (x[j] > x[j + 1]) {
                std::swap(x[j], x[j + 1]);
                std::swap(y(c, j), y(c, j + 1));
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

int SortAndCheckX(int c, std::span<double> x, Array2D<double>& y, int n) {
    SortByX(c, x, y, n);
    for (int j = 1; j <= n - 1; ++j)
        if (x[j + 1] - x[j] < 1e-30) return -1;
    return 0;
}

} // namespace vel
