#include "support/kinked_minimum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace testing_support {

namespace {

using Objective = std::function<long double(const SearchPoint&)>;
constexpr long double kInf = std::numeric_limits<long double>::infinity();

/** Nelder and Mead in long double from x with relative edges `edge`, until
 *  the simplex is below `smallest` relative or `limit` evaluations are spent. */
SearchPoint simplexMinimum(const Objective& f, SearchPoint x0, long double edge, long double smallest, int limit) {
    const std::size_t n = x0.size();
    if (n == 0) return x0;
    std::vector<SearchPoint> x(n + 1, x0);
    std::vector<long double> fx(n + 1);
    for (std::size_t i = 1; i <= n; ++i) x[i][i - 1] *= 1 + edge;
    int evals = 0;
    auto eval = [&](const SearchPoint& y) {
        ++evals;
        const long double v = f(y);
        return std::isnan(v) ? kInf : v;
    };
    for (std::size_t i = 0; i <= n; ++i) fx[i] = eval(x[i]);
    while (evals < limit) {
        std::vector<std::size_t> order(n + 1);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fx[a] < fx[b]; });
        std::vector<SearchPoint> xs;
        std::vector<long double> fs;
        for (std::size_t i : order) {
            xs.push_back(x[i]);
            fs.push_back(fx[i]);
        }
        x = xs;
        fx = fs;
        long double size = 0;
        for (std::size_t i = 1; i <= n; ++i)
            for (std::size_t j = 0; j < n; ++j) size = std::max(size, std::fabs(x[i][j] - x[0][j]) / std::fabs(x[0][j]));
        if (size < smallest) break;
        SearchPoint c(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) c[j] += x[i][j] / n;
        auto along = [&](long double t) {
            SearchPoint y(n);
            for (std::size_t j = 0; j < n; ++j) y[j] = c[j] + t * (x[n][j] - c[j]);
            return y;
        };
        const SearchPoint xr = along(-1);
        const long double fr = eval(xr);
        if (fr < fx[0]) {
            const SearchPoint xe = along(-2);
            const long double fe = eval(xe);
            x[n] = fe < fr ? xe : xr;
            fx[n] = std::min(fe, fr);
        } else if (fr < fx[n - 1]) {
            x[n] = xr;
            fx[n] = fr;
        } else {
            const SearchPoint xc = along(0.5L);
            const long double fc = eval(xc);
            if (fc < fx[n]) {
                x[n] = xc;
                fx[n] = fc;
            } else {
                for (std::size_t i = 1; i <= n; ++i) {
                    for (std::size_t j = 0; j < n; ++j) x[i][j] = x[0][j] + (x[i][j] - x[0][j]) / 2;
                    fx[i] = eval(x[i]);
                }
            }
        }
    }
    return x[0];
}

/** Solves d_k(p) = 0 for k in `held` by Newton's method on the coordinates
 *  `solved` (the others fixed). False when it does not converge. */
bool solveHeld(const KinkedObjective& f, SearchPoint& p, const std::vector<std::size_t>& held,
               const std::vector<std::size_t>& solved) {
    const std::size_t a = held.size();
    for (int it = 0; it < 60; ++it) {
        const auto d = f.deviations(p);
        long double worst = 0;
        for (std::size_t k : held) worst = std::max(worst, std::fabs(d[k]));
        if (worst < 1e-17L) return true;
        // Jacobian by central differences
        std::vector<std::vector<long double>> J(a, std::vector<long double>(a));
        for (std::size_t c = 0; c < a; ++c) {
            const std::size_t j = solved[c];
            const long double h = std::fabs(p[j]) * 1e-7L;
            SearchPoint up = p, down = p;
            up[j] += h;
            down[j] -= h;
            const auto du = f.deviations(up), dd = f.deviations(down);
            for (std::size_t r = 0; r < a; ++r) J[r][c] = (du[held[r]] - dd[held[r]]) / (2 * h);
        }
        // Gauss elimination with partial pivoting
        std::vector<long double> rhs(a);
        for (std::size_t r = 0; r < a; ++r) rhs[r] = -d[held[r]];
        for (std::size_t c = 0; c < a; ++c) {
            std::size_t piv = c;
            for (std::size_t r = c + 1; r < a; ++r)
                if (std::fabs(J[r][c]) > std::fabs(J[piv][c])) piv = r;
            if (!(std::fabs(J[piv][c]) > 0)) return false;
            std::swap(J[piv], J[c]);
            std::swap(rhs[piv], rhs[c]);
            for (std::size_t r = c + 1; r < a; ++r) {
                const long double m = J[r][c] / J[c][c];
                for (std::size_t k = c; k < a; ++k) J[r][k] -= m * J[c][k];
                rhs[r] -= m * rhs[c];
            }
        }
        for (std::size_t c = a; c-- > 0;) {
            for (std::size_t k = c + 1; k < a; ++k) rhs[c] -= J[c][k] * rhs[k];
            rhs[c] /= J[c][c];
        }
        for (std::size_t c = 0; c < a; ++c) p[solved[c]] += rhs[c];
        for (long double v : p)
            if (!std::isfinite(v) || !(v > 0)) return false;
    }
    return false;
}

/** The grid search of KinkedMinimum. */
SearchPoint gridSearchMinimum(const Objective& f, SearchPoint start, int half, long double smallest) {
    const std::size_t dim = start.size();
    SearchPoint x = start, scale(dim);
    for (std::size_t j = 0; j < dim; ++j) scale[j] = std::fabs(start[j]);
    long double fx = f(x);
    const int side = 2 * half + 1;
    int cells = 1;
    for (std::size_t j = 0; j < dim; ++j) cells *= side;
    for (long double h = 1e-2L; h >= smallest;) {
        SearchPoint best = x;
        long double fb = fx;
        bool edge = false;
        for (int cell = 0; cell < cells; ++cell) {
            SearchPoint y = x;
            bool onEdge = false;
            for (std::size_t j = 0, rest = static_cast<std::size_t>(cell); j < dim; ++j, rest /= side) {
                const int i = static_cast<int>(rest % side) - half;
                y[j] += i * h * scale[j];
                onEdge = onEdge || std::abs(i) == half;
            }
            const long double fy = f(y);
            if (fy < fb) {
                fb = fy;
                best = y;
                edge = onEdge;
            }
        }
        x = best;
        fx = fb;
        if (!edge) h /= 1.5L;
    }
    return x;
}

} // namespace

long double KinkedObjective::operator()(const SearchPoint& p) const {
    const auto d = deviations(p);
    std::vector<long double> sum;
    for (std::size_t k = 0; k < d.size(); ++k) {
        if (static_cast<std::size_t>(point[k]) >= sum.size()) sum.resize(static_cast<std::size_t>(point[k]) + 1, 0);
        sum[static_cast<std::size_t>(point[k])] += std::fabs(d[k]);
    }
    long double S = 0;
    for (long double r : sum) S += r * r;
    return std::isfinite(S) ? S : kInf;
}

SearchPoint KinkedMinimum(const KinkedObjective& f, const SearchPoint& start, SearchEffort effort) {
    const std::size_t dim = start.size();
    const int half = effort.gridHalf > 0 ? effort.gridHalf : dim == 3 ? 4 : 10;
    const SearchPoint near = gridSearchMinimum(f, start, half, 1e-7L);
    SearchPoint best = near;
    long double bestS = f(near);
    // the deviations nearest zero, as candidates for the kinks the minimum lies on
    const auto d = f.deviations(near);
    std::vector<std::size_t> byNearness(d.size());
    std::iota(byNearness.begin(), byNearness.end(), 0);
    std::sort(byNearness.begin(), byNearness.end(), [&](std::size_t a, std::size_t b) { return std::fabs(d[a]) < std::fabs(d[b]); });
    // a point with a single deviation squares it: no kink
    bool kinks = false;
    for (std::size_t k = 1; k < f.point.size(); ++k) kinks = kinks || f.point[k] == f.point[k - 1];
    const std::size_t candidates = kinks ? std::min(d.size(), static_cast<std::size_t>(effort.nearest)) : 0;
    std::vector<std::vector<std::size_t>> heldSets{{}};
    for (std::size_t a = 1; a <= dim; ++a)
        for (unsigned pick = 0; pick < (1u << candidates); ++pick) {
            if (static_cast<std::size_t>(__builtin_popcount(pick)) != a) continue;
            std::vector<std::size_t> held;
            for (std::size_t k = 0; k < candidates; ++k)
                if ((pick >> k) & 1) held.push_back(byNearness[k]);
            heldSets.push_back(held);
        }
    for (const std::vector<std::size_t>& held : heldSets) {
        const std::size_t a = held.size();
        // every choice of the a coordinates to solve for
        for (unsigned mask = 0; mask < (1u << dim); ++mask) {
            if (static_cast<std::size_t>(__builtin_popcount(mask)) != a) continue;
            std::vector<std::size_t> solved, free;
            for (std::size_t j = 0; j < dim; ++j) ((mask >> j) & 1 ? solved : free).push_back(j);
            SearchPoint p = near;
            if (!solveHeld(f, p, held, solved)) continue;
            auto onKinks = [&](const SearchPoint& y) {
                SearchPoint q = p;
                for (std::size_t c = 0; c < free.size(); ++c) q[free[c]] = y[c];
                if (!solveHeld(f, q, held, solved)) return kInf;
                return f(q);
            };
            SearchPoint y;
            for (std::size_t j : free) y.push_back(p[j]);
            for (int restart = 0; restart < 2; ++restart) y = simplexMinimum(onKinks, y, 1e-4L, 1e-15L, 2000);
            SearchPoint q = p;
            for (std::size_t c = 0; c < free.size(); ++c) q[free[c]] = y[c];
            if (!solveHeld(f, q, held, solved)) continue;
            const long double S = f(q);
            if (S < bestS) {
                bestS = S;
                best = q;
            }
        }
    }
    return best;
}

} // namespace testing_support
