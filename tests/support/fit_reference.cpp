#include "support/fit_reference.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <numeric>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "chart/catalogue.h"
#include "engine/numerical_models.h"
#include "engine/exact_course.h"
#include "engine/taylor_reference.h"
#include "evaluation/fitting.h"
#include "platform/numtext.h"
#include "shared/numerics.h"
#include "support/property.h"
#include "support/read_number.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

using LD = long double;
constexpr LD kR = 8.3145L; // the gas constant of the temperature laws, J/(mol K)
/** Beyond this many lifetimes of its fastest step a course is stiff for the reference. */
constexpr LD kReferenceLifetimes = 2e4L;
/** The search for a lower point where a fit ended without a result: how
 *  stiff a course it looks at, and how many evaluations each start gets. */
constexpr LD kSearchLifetimes = 2e3L;
constexpr int kSearchEvaluations = 150;

/** A whole number drawn uniformly from [lo, hi), whatever the size of the
 *  case: inRange alone narrows its range for the first, small cases, and
 *  the CI's count of cases would never reach its upper part. */
template <typename T>
T anyIn(T lo, T hi) {
    return *rc::gen::resize(rc::kNominalSize, rc::gen::inRange<T>(lo, hi));
}

/** Rounded to `digits` significant digits, as a number typed into a table. */
double typed(double v, int digits) {
    if (!(v != 0) || !std::isfinite(v)) return v;
    return num::val(num::systemText(v, '.', digits));
}

/** The reaction order of the step each rate constant of a model belongs to,
 *  so that a drawn rate k·c^(order-1) sets the constant. */
std::array<double, 4> constantOrders(int model, double order) {
    switch (model) {
    case 1: return {0, 0, 0, 0}; // zero order: the rate of c(A)/c(A,0) is k/c(A,0)
    case 3: case 4: case 5: case 16: return {0, 2, 1, 1};
    case 7: case 12: case 19: return {0, 2, 2, 1};
    case 9: case 17: return {0, 2, 1, 1};
    case 10: case 13: case 18: return {0, 2, 1, 1};
    case 20: return {0, order, 1, 1};
    default: return {0, 1, 1, 1};
    }
}

bool hasB(int model) {
    switch (model) {
    case 4: case 7: case 9: case 10: case 12: case 13: case 17: case 18: case 19: return true;
    default: return false;
    }
}

/** A point of the data editor's table. */
void addPoint(vel::Workspace& ws, double t, const vel::SpeciesArray& c, double T = 0) {
    ++ws.AnzMesspunkte;
    vel::redimPreserve(ws.ExpData, ws.AnzMesspunkte);
    vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(ws.AnzMesspunkte)];
    pt.t = t;
    pt.c = c;
    pt.T = T;
}

/** The rate constants k1..k3 of the model at the fit's parameters p (the
 *  n-th order fit holds its order in p(2)). */
std::array<double, 4> rateConstants(const vel::Workspace& ws, const vel::FitVector& p) {
    return {0, p[1], ws.AuswModus == 2 ? 0 : p[2], p[3]};
}

/** The lifetimes of the fastest step of `model` with the constants k from
 *  c0 over the time tEnd: the Taylor series needs about this many steps. */
LD lifetimesOf(int model, const std::array<double, 4>& k, const vel::SpeciesArray& c0, LD tEnd) {
    if (model == 1 || model == 20) return 0; // closed forms
    LD total = 0, fastest = 0;
    for (std::size_t s = 1; s <= 5; ++s) total += std::fabs(LD(c0[s]));
    for (const engine_test::Reaction& x : engine_test::reactionsOf(model)) {
        const LD kx = k[static_cast<std::size_t>(x.k)];
        fastest = std::max(fastest, x.j == 0 ? kx : kx * total);
    }
    return tEnd * fastest;
}

/** The model's concentrations from c0 with constants k (and order) at the
 *  ascending times t: closed forms for zero order and the n-th order (whose
 *  series has no radius at the end of A below the first order), the Taylor
 *  series of the reactions for every other model, and where the constants
 *  make the course stiff for the series (a step per lifetime of its fastest
 *  reaction), the tests' exact course for such constants
 *  (engine/exact_course.h: the exponentials of first-order steps, else an
 *  implicit extrapolation, stable however fast a reaction). */
std::vector<std::array<LD, 6>> modelCourse(int model, const std::array<double, 4>& k, const vel::SpeciesArray& c0,
                                           LD order, const std::vector<double>& t) {
    std::vector<std::array<LD, 6>> out(t.size());
    if (model == 1 || model == 20) {
        const LD A0 = c0[1], P0 = c0[4], kk = k[1];
        for (std::size_t i = 0; i < t.size(); ++i) {
            LD A = 0;
            A = model == 1 ? std::max(A0 - kk * t[i], 0.0L) : orderNRemaining(A0, kk, order, t[i]);
            out[i][1] = A;
            out[i][4] = P0 + (A0 - A);
        }
        return out;
    }
    std::array<double, 6> start{};
    for (std::size_t s = 1; s <= 5; ++s) start[s] = c0[s];
    const LD tEnd = t.empty() ? 0 : LD(t.back());
    if (lifetimesOf(model, k, c0, tEnd) > kReferenceLifetimes) {
        engine_test::ExactCourse course(model, k, start, order, tEnd);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const engine_test::LongSpecies y = course.At(t[i]);
            for (std::size_t s = 1; s <= 5; ++s) out[i][s] = y[s];
        }
        return out;
    }
    engine_test::TaylorCourse course(model, k, start, order);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const engine_test::LongSpecies& y = course.At(t[i]);
        for (std::size_t s = 1; s <= 5; ++s) out[i][s] = y[s];
    }
    return out;
}

LD rateAt(const vel::Workspace& ws, LD A, LD E, LD T) {
    const LD e = std::exp(-E / (kR * T));
    return ws.kTGesetz == 2 ? A * T * e : A * e;
}

/** The diagonal of (DᵀD)⁻¹ for the columns D (each m long) into diag, by
 *  D = QR (Gram-Schmidt, each column orthogonalised twice) and R⁻¹R⁻ᵀ: where
 *  the data fix one combination of the parameters far better than another,
 *  DᵀD is singular to the rounding of its own long doubles, R is not.
 *  False where a column lies in the span of the others. */
bool inverseDiagonal(std::vector<std::vector<LD>> D, std::vector<LD>& diag) {
    const std::size_t n = D.size();
    std::vector<std::vector<LD>> R(n, std::vector<LD>(n, 0));
    for (std::size_t c = 0; c < n; ++c) {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t b = 0; b < c; ++b) {
                LD dot = 0;
                for (std::size_t i = 0; i < D[c].size(); ++i) dot += D[b][i] * D[c][i];
                R[b][c] += dot;
                for (std::size_t i = 0; i < D[c].size(); ++i) D[c][i] -= dot * D[b][i];
            }
        LD norm = 0;
        for (LD v : D[c]) norm += v * v;
        norm = std::sqrt(norm);
        if (!(norm > 0)) return false;
        R[c][c] = norm;
        for (LD& v : D[c]) v /= norm;
    }
    std::vector<std::vector<LD>> W(n, std::vector<LD>(n, 0)); // R⁻¹
    for (std::size_t b = 0; b < n; ++b) {
        W[b][b] = 1 / R[b][b];
        for (std::size_t a = b; a-- > 0;) {
            LD sum = 0;
            for (std::size_t c = a + 1; c <= b; ++c) sum += R[a][c] * W[c][b];
            W[a][b] = -sum / R[a][a];
        }
    }
    diag.assign(n, 0);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t c = 0; c < n; ++c) diag[a] += W[a][c] * W[a][c];
    return true;
}

/** Nelder and Mead's simplex on f from x, with edges `edge`, for at most
 *  `limit` evaluations: the lowest point found. */
std::vector<LD> simplexOnLogs(const std::function<LD(const std::vector<LD>&)>& f, const std::vector<LD>& x0, LD edge,
                              int limit) {
    const std::size_t n = x0.size();
    std::vector<std::vector<LD>> x(n + 1, x0);
    std::vector<LD> fx(n + 1);
    for (std::size_t i = 1; i <= n; ++i) x[i][i - 1] += edge;
    for (std::size_t i = 0; i <= n; ++i) fx[i] = f(x[i]);
    int evals = static_cast<int>(n + 1);
    auto blend = [n](const std::vector<LD>& a, const std::vector<LD>& b, LD t) {
        std::vector<LD> r(n);
        for (std::size_t k = 0; k < n; ++k) r[k] = a[k] + t * (b[k] - a[k]);
        return r;
    };
    while (evals < limit) {
        std::vector<std::size_t> o(n + 1);
        std::iota(o.begin(), o.end(), 0);
        std::sort(o.begin(), o.end(), [&fx](std::size_t a, std::size_t b) { return fx[a] < fx[b]; });
        const std::size_t worst = o[n];
        std::vector<LD> centre(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t k = 0; k < n; ++k) centre[k] += x[o[i]][k] / n;
        const std::vector<LD> refl = blend(centre, x[worst], -1);
        const LD fr = f(refl);
        ++evals;
        if (fr < fx[o[0]]) {
            const std::vector<LD> ext = blend(centre, x[worst], -2);
            const LD fe = f(ext);
            ++evals;
            x[worst] = fe < fr ? ext : refl;
            fx[worst] = std::min(fe, fr);
        } else if (fr < fx[o[n - 1]]) {
            x[worst] = refl;
            fx[worst] = fr;
        } else {
            const std::vector<LD> in = blend(centre, x[worst], 0.5L);
            const LD fi = f(in);
            ++evals;
            if (fi < fx[worst]) {
                x[worst] = in;
                fx[worst] = fi;
            } else { // shrink towards the best
                for (std::size_t i = 1; i <= n; ++i) {
                    x[o[i]] = blend(x[o[0]], x[o[i]], 0.5L);
                    fx[o[i]] = f(x[o[i]]);
                    ++evals;
                }
            }
        }
    }
    return x[static_cast<std::size_t>(std::min_element(fx.begin(), fx.end()) - fx.begin())];
}

} // namespace

std::string FitCase::describe() const {
    std::ostringstream s;
    s.precision(17);
    s << "mode " << int(ws.AuswModus) << " model " << ws.ModelNr;
    if (ws.AuswModus > 5) s << " law " << int(ws.kTGesetz);
    s << " n " << n << " order " << ws.nOrdnung << " truth";
    for (int j = 1; j <= n; ++j) s << ' ' << truth[static_cast<std::size_t>(j)];
    s << " start";
    for (int j = 1; j <= n; ++j) s << ' ' << start[static_cast<std::size_t>(j)] << (fixed[static_cast<std::size_t>(j)] ? "(fixed)" : "");
    s << " species";
    for (int j = 1; j <= 5; ++j)
        if (species[static_cast<std::size_t>(j)]) s << ' ' << j;
    s << " c0";
    for (int j = 1; j <= 5; ++j) s << ' ' << ws.c0[static_cast<std::size_t>(j)];
    s << " noise " << noise << "\npoints (t, T, c1..c5, exclude):";
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
        const vel::MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        s << "\n  " << p.t << ", " << p.T << ",";
        for (int j = 1; j <= 5; ++j) s << ' ' << p.c[static_cast<std::size_t>(j)];
        if (p.exclude) s << " excluded";
    }
    return s.str();
}

FitCase CourseFitCase(int model, const vel::FitVector& k, double cA0, double cB0, double step, int points, int ticked,
                      const vel::FitVector& start) {
    FitCase c;
    vel::Workspace& ws = c.ws;
    ws.AuswModus = 1;
    ws.ModelNr = static_cast<int16_t>(model);
    ws.NumModell = vel::toFlag(vel::IsNumericalModel(model));
    vel::SetCurveMask(model, ws);
    c.n = vel::FitParameterCount(ws.ParMaske);
    ws.c0 = {0, cA0, cB0, 0, 0, 0};
    ws.c0Exp[1] = static_cast<float>(cA0);
    std::vector<double> times;
    for (int i = 0; i < points; ++i) times.push_back(typed(step * i, 4));
    const auto exact = modelCourse(model, {0, k[1], k[2], k[3]}, ws.c0, 1.0L, times);
    for (std::size_t i = 0; i < times.size(); ++i) {
        vel::SpeciesArray v{};
        for (std::size_t j = 1; j <= 5; ++j) {
            const bool shown = static_cast<int>(ws.SpeziesMaske.size()) >= static_cast<int>(j) && ws.SpeziesMaske[j - 1] == '1';
            if (i == 0) v[j] = ws.c0[j];
            else if (shown) v[j] = typed(double(exact[i][j]), 6);
        }
        addPoint(ws, times[i], v);
    }
    ws.tMax = times.back();
    c.species[static_cast<std::size_t>(ticked)] = true;
    c.truth = k;
    c.start = start;
    ws.kConst = start;
    return c;
}

FitCase drawFitCase() {
    FitCase c;
    vel::Workspace& ws = c.ws;
    // VELORAN_FIT_MODEL=N draws rate-constant fits of model N alone (a sweep of one model)
    const char* only = std::getenv("VELORAN_FIT_MODEL");
    const int forced = only != nullptr ? std::clamp(std::atoi(only), 0, 20) : 0;
    // VELORAN_FIT_TEMPERATURE=1 draws temperature fits alone (a sweep of the Arrhenius and Eyring fits)
    const bool warm = std::getenv("VELORAN_FIT_TEMPERATURE") != nullptr;
    const int kind = forced != 0 ? 1 : warm ? 6 : *rc::gen::weightedElement<int>({{14, 1}, {2, 2}, {4, 6}});
    std::mt19937_64 random(anyIn<std::uint64_t>(0, 1ull << 62));
    std::normal_distribution<double> gauss(0.0, 1.0);
    const auto mask = [&ws](int j) { return static_cast<int>(ws.SpeziesMaske.size()) >= j && ws.SpeziesMaske[static_cast<std::size_t>(j - 1)] == '1'; };

    if (kind == 6) {
        // a temperature fit: first order (mode 6) or 2A => P from c(A,0) (mode 7)
        ws.AuswModus = static_cast<uint8_t>(*rc::gen::element(6, 7));
        ws.kTGesetz = static_cast<uint8_t>(*rc::gen::element(1, 2));
        ws.ModelNr = ws.AuswModus == 6 ? 2 : 3;
        vel::SetCurveMask(ws.ModelNr, ws);
        c.n = vel::FitParameterCount(ws.ParMaske);
        const double EA = typed(*logUniform(5e3, 1.5e5), 4);
        const int temperatures = anyIn(2, 6);
        const double Tlow = typed(*uniform(250, 400), 4), dT = typed(*uniform(5, 40), 3);
        const double Tmid = Tlow + dT * (temperatures - 1) / 2.0;
        const double kMid = *logUniform(1e-4, 1e2);
        const double e = std::exp(-EA / (vel::kGasConstant * Tmid));
        const double A = typed(ws.kTGesetz == 2 ? kMid / (Tmid * e) : kMid / e, 4);
        RC_PRE(A <= 1e17);
        c.truth = {0, A, EA, 0};
        const double c0 = ws.AuswModus == 6 ? 1.0 : typed(*logUniform(1e-3, 1e3), 4);
        ws.c0[1] = c0;
        ws.c0Exp[1] = static_cast<float>(c0);
        c.noise = *rc::gen::weightedElement<int>({{1, 0}, {7, 1}}) ? *logUniform(1e-7, 3e-2) : 0.0;
        const double tEnd = typed(*logUniform(0.5, 5) / kMid, 3);
        const int each = anyIn(3, 8);
        for (int i = 0; i < temperatures; ++i) {
            const double T = Tlow + dT * i;
            const LD k = rateAt(ws, A, EA, T);
            for (int j = 0; j < each; ++j) {
                const double t = typed(tEnd * j / (each - 1), 4);
                const LD exact = ws.AuswModus == 6 ? std::exp(-k * t) : 1 / (1 / LD(ws.c0Exp[1]) + 2 * k * t);
                const double noisy = t > 0 ? typed(std::max(0.0, double(exact) + c.noise * c0 * gauss(random)), 6) : c0;
                addPoint(ws, t, {0, noisy, 0, 0, 0, 0}, T);
            }
        }
        // what a user types: near the truth, now and then anywhere
        const bool anywhere = *rc::gen::weightedElement<int>({{5, 0}, {1, 1}});
        for (std::size_t j = 1; j <= 2; ++j)
            c.start[j] = typed(anywhere ? *logUniform(1e-3, 1e5) : c.truth[j] * *logUniform(0.1, 10), 3);
        return c;
    }

    const int model = forced != 0 ? forced : kind == 2 ? 20 : anyIn(1, 21);
    ws.ModelNr = static_cast<int16_t>(model);
    ws.AuswModus = static_cast<uint8_t>(kind);
    ws.NumModell = vel::toFlag(vel::IsNumericalModel(model));
    vel::SetCurveMask(model, ws);
    c.n = vel::FitParameterCount(ws.ParMaske);
    const double order = model == 20 ? typed(*uniform(0.25, 3), 3) : 1.0;
    ws.nOrdnung = static_cast<float>(order);

    // initial concentrations
    const double c0 = typed(*logUniform(1e-3, 1e3), 4);
    ws.c0 = {0, c0, 0, 0, 0, 0};
    if (hasB(model)) ws.c0[2] = typed(c0 * *logUniform(0.3, 3), 4);
    if (model == 10) ws.c0[1] = typed(ws.c0[2] * *logUniform(1e-2, 1), 4); // the enzyme, below its substrate
    if (model == 5 || model == 16) ws.c0[4] = typed(c0 * *logUniform(1e-3, 0.3), 4);

    // constants through the rates they give: the first over 1e-6..1e4, the others within a factor 30 of it
    const std::array<double, 4> orders = constantOrders(model, order);
    const double scale = model == 10 ? ws.c0[2] : model == 5 || model == 16 ? c0 + ws.c0[4] : c0;
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (kind == 2 && j == 2) {
            c.truth[2] = order; // the order fit's second parameter
            continue;
        }
        const double r = j == 1 ? *logUniform(1e-6, 1e4) : c.truth[1] * std::pow(scale, orders[1] - 1) * *logUniform(1.0 / 30, 30);
        c.truth[jj] = typed(std::clamp(r / std::pow(scale, orders[jj] - 1), 1e-6, 1e4), 4);
    }
    const double rate = c.truth[1] * std::pow(scale, orders[1] - 1);

    // the points: c(A,0) at t = 0, then 3..14 more over 0.3..10 of the time scale
    const int m = anyIn(4, 16);
    const double tEnd = *logUniform(0.3, 10) / rate;
    std::vector<double> times;
    for (int i = 0; i < m; ++i) times.push_back(typed(tEnd * i / (m - 1), 4));
    std::array<double, 4> k{0, c.truth[1], kind == 2 ? 0 : c.truth[2], c.truth[3]};
    const auto exact = modelCourse(model, k, ws.c0, static_cast<float>(order), times);
    c.noise = *rc::gen::weightedElement<int>({{1, 0}, {7, 1}}) ? *logUniform(1e-7, 3e-2) : 0.0;
    for (int i = 0; i < m; ++i) {
        vel::SpeciesArray v{};
        for (std::size_t j = 1; j <= 5; ++j) {
            if (i == 0) v[j] = ws.c0[j];
            else if (mask(static_cast<int>(j))) v[j] = typed(std::max(0.0, double(exact[static_cast<std::size_t>(i)][j]) + c.noise * c0 * gauss(random)), 6);
        }
        addPoint(ws, times[static_cast<std::size_t>(i)], v);
    }
    if (m > 5 && *rc::gen::weightedElement<int>({{9, 0}, {1, 1}}))
        ws.ExpData[static_cast<std::size_t>(anyIn(2, m + 1))].exclude = vel::kTrue;
    ws.c0Exp[1] = static_cast<float>(c0);
    ws.tMax = times.back();

    // the species ticked: any non-empty set of the model's
    std::vector<int> shown;
    for (int j = 1; j <= 5; ++j)
        if (mask(j)) shown.push_back(j);
    const int pick = anyIn(1, 1 << shown.size());
    for (std::size_t b = 0; b < shown.size(); ++b)
        if ((pick >> b) & 1) c.species[static_cast<std::size_t>(shown[b])] = true;

    // start values as typed: near the truth, now and then anywhere
    const bool anywhere = *rc::gen::weightedElement<int>({{5, 0}, {1, 1}});
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (kind == 2 && j == 2) c.start[jj] = typed(anywhere ? *uniform(0.1, 4) : std::clamp(order + *uniform(-0.5, 0.5), 0.1, 4.0), 3);
        else c.start[jj] = typed(anywhere ? *logUniform(1e-7, 1e5) : c.truth[jj] * *logUniform(0.1, 10), 4);
    }
    if (c.n >= 2 && *rc::gen::weightedElement<int>({{6, 0}, {1, 1}})) {
        const int j = anyIn(1, c.n + 1);
        c.fixed[static_cast<std::size_t>(j)] = -1;
        c.start[static_cast<std::size_t>(j)] = c.truth[static_cast<std::size_t>(j)];
    }
    ws.kConst = c.start;
    if (kind == 2) ws.nOrdnung = static_cast<float>(c.start[2]);
    return c;
}

FitReference::FitReference(const FitCase& c) : c_(c) {}

std::vector<std::array<LD, 6>> FitReference::course(const vel::FitVector& p) const {
    const vel::Workspace& ws = c_.ws;
    const int m = ws.AnzMesspunkte;
    std::vector<int> order(static_cast<std::size_t>(m));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&ws](int a, int b) {
        return ws.ExpData[static_cast<std::size_t>(a)].t < ws.ExpData[static_cast<std::size_t>(b)].t;
    });
    std::vector<double> times;
    for (int i : order) times.push_back(ws.ExpData[static_cast<std::size_t>(i)].t);
    // the order goes through the Single nOrdnung, as in the program
    const LD n = ws.AuswModus == 2 ? LD(static_cast<float>(p[2])) : LD(ws.nOrdnung);
    const auto sorted = modelCourse(ws.ModelNr, rateConstants(ws, p), ws.c0, n, times);
    std::vector<std::array<LD, 6>> out(static_cast<std::size_t>(m) + 1);
    for (std::size_t i = 0; i < order.size(); ++i) out[static_cast<std::size_t>(order[i])] = sorted[i];
    return out;
}

LD FitReference::temperatureResidual(const vel::FitVector& p, const vel::MessPunkt& pt) const {
    const LD k = rateAt(c_.ws, p[1], p[2], pt.T);
    if (c_.ws.AuswModus == 6) return std::exp(-k * pt.t) - pt.c[1];
    return 1 / (1 / LD(c_.ws.c0Exp[1]) + 2 * k * pt.t) - pt.c[1];
}

std::vector<LD> FitReference::residuals(const vel::FitVector& p) const {
    const vel::Workspace& ws = c_.ws;
    std::vector<LD> r(static_cast<std::size_t>(ws.AnzMesspunkte) + 1, 0);
    if (ws.AuswModus > 5) {
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i)];
            if (pt.exclude == 0 && pt.T > 0) r[static_cast<std::size_t>(i)] = temperatureResidual(p, pt);
        }
        return r;
    }
    const auto c = course(p);
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
        const vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i)];
        if (pt.exclude != 0) continue;
        for (std::size_t j = 1; j <= 5; ++j)
            if (c_.species[j]) r[static_cast<std::size_t>(i)] += std::fabs(c[static_cast<std::size_t>(i)][j] - pt.c[j]);
    }
    return r;
}

LD FitReference::objective(const vel::FitVector& p) const {
    LD S = 0;
    for (LD r : residuals(p)) S += r * r;
    return S;
}

LongFit FitReference::standardErrors(const vel::FitVector& p, LongFit* changes, LongFit* roughness) const {
    const vel::Workspace& ws = c_.ws;
    LongFit se{-1, -1, -1, -1};
    std::vector<int> free;
    for (int j = 1; j <= c_.n; ++j) {
        if (c_.fixed[static_cast<std::size_t>(j)] != 0) se[static_cast<std::size_t>(j)] = 0;
        else free.push_back(j);
    }
    // The observations: each measured value's deviation (the same model
    // fitted to every value), each point's residual in the temperature fits.
    const bool perValue = ws.AuswModus <= 5;
    auto observations = [&](const vel::FitVector& q) {
        std::vector<LD> v;
        if (!perValue) {
            const std::vector<LD> r = residuals(q);
            v.assign(r.begin() + 1, r.end());
            return v;
        }
        const auto c = course(q);
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i)];
            if (pt.exclude != 0) continue;
            for (std::size_t j = 1; j <= 5; ++j)
                if (c_.species[j]) v.push_back(c[static_cast<std::size_t>(i)][j] - pt.c[j]);
        }
        return v;
    };
    const std::vector<LD> r = observations(p);
    const std::size_t m = r.size();
    std::vector<std::vector<LD>> D(free.size(), std::vector<LD>(m, 0));
    std::vector<LD> steps(free.size(), 0);
    // the temperature fits' columns in closed form: a forward difference errs
    // by the course's curvature, by percents where k t runs to 10 and beyond
    const bool analytic = ws.AuswModus > 5;
    // A closed form's columns, where several are fitted, by central
    // differences: the columns of parameters the data fix only together may
    // differ by little more than the rounding of the changes over the
    // method's step, and that would set the standard errors' digits.
    const bool central = ws.AuswModus == 1 && ws.NumModell == 0 && free.size() > 1;
    for (std::size_t c = 0; c < free.size(); ++c) {
        const auto j = static_cast<std::size_t>(free[c]);
        if (analytic) {
            for (std::size_t i = 0; i < m; ++i) {
                const vel::MessPunkt& pt = ws.ExpData[i + 1];
                if (pt.exclude != 0 || !(pt.T > 0)) continue;
                const LD k = rateAt(ws, p[1], p[2], pt.T);
                // d(model)/dk: c(A) = e^(-k t), or 1/(1/c(A,0) + 2 k t) of 2A => P
                const LD reacted = 1 / (1 / LD(ws.c0Exp[1]) + 2 * k * pt.t);
                const LD slope = ws.AuswModus == 6 ? -pt.t * std::exp(-k * pt.t) : -2 * pt.t * reacted * reacted;
                // dk/dA = k/A, dk/dEA = -k/(R T)
                D[c][i] = j == 1 ? slope * k / LD(p[1]) : -slope * k / (kR * pt.T);
            }
            continue;
        }
        // the step of the method, taken in double as the fit takes it; the
        // order goes to the model as a Single, which moves by what that
        // makes of the step
        const double h = vel::derivativeStep(p[j]);
        if (central) {
            // over 64 of its steps on either side: their rounding a hundred
            // times smaller, their truncation of the order of the step's square
            vel::FitVector up = p, down = p;
            up[j] = p[j] + 64 * h;
            down[j] = p[j] - 64 * h;
            const LD width = LD(up[j]) - LD(down[j]);
            const std::vector<LD> above = observations(up), below = observations(down);
            for (std::size_t i = 0; i < m; ++i) D[c][i] = (above[i] - below[i]) / width;
            steps[c] = width;
            continue;
        }
        vel::FitVector q = p;
        q[j] = p[j] + h;
        const LD moved = ws.AuswModus == 2 && j == 2 ? LD(static_cast<float>(q[j])) - LD(static_cast<float>(p[j])) : LD(h);
        const std::vector<LD> rq = observations(q);
        for (std::size_t i = 0; i < m; ++i) D[c][i] = moved != 0 ? (rq[i] - r[i]) / moved : 0;
        steps[c] = std::fabs(moved);
    }
    std::vector<std::vector<LD>> a(free.size(), std::vector<LD>(free.size(), 0));
    for (std::size_t x = 0; x < free.size(); ++x)
        for (std::size_t y = 0; y < free.size(); ++y)
            for (std::size_t i = 0; i < m; ++i) a[x][y] += D[x][i] * D[y][i];
    if (changes != nullptr) {
        *changes = LongFit{};
        for (std::size_t x = 0; x < free.size(); ++x) {
            const auto j = static_cast<std::size_t>(free[x]);
            (*changes)[j] = std::sqrt(a[x][x]) * LD(vel::derivativeStep(p[j]));
        }
    }
    const int entering = perValue ? static_cast<int>(m) : vel::CountFitPoints(ws, c_.species);
    std::vector<LD> inverse;
    if (entering <= static_cast<int>(free.size()) || !inverseDiagonal(D, inverse)) return se;
    LD S = 0;
    for (LD v : r) S += v * v;
    const LD sigma2 = S / (entering - static_cast<int>(free.size()));
    for (std::size_t x = 0; x < free.size(); ++x) se[static_cast<std::size_t>(free[x])] = std::sqrt(sigma2 * inverse[x]);
    if (roughness != nullptr && !analytic) {
        // the rounding of the observations (a long double's of the values
        // they come from) in each column's change over its step, carried
        // through (DᵀD)⁻¹: where the columns differ by little more than
        // that, their standard errors keep few digits
        LD size = 0;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i)
            for (std::size_t j = 1; j <= 5; ++j)
                if (c_.species[j]) size = std::max(size, LD(std::fabs(ws.ExpData[static_cast<std::size_t>(i)].c[j])));
        for (const LD v : r) size = std::max(size, std::fabs(v));
        LD through = 0;
        for (std::size_t x = 0; x < free.size(); ++x)
            if (steps[x] > 0) through += std::sqrt(inverse[x]) / steps[x];
        const LD rough = std::numeric_limits<LD>::epsilon() * size * std::sqrt(LD(m)) * through;
        *roughness = LongFit{};
        for (const int j : free) (*roughness)[static_cast<std::size_t>(j)] = rough;
    }
    return se;
}

LD FitReference::lifetimes(const vel::FitVector& p) const {
    const vel::Workspace& ws = c_.ws;
    if (ws.AuswModus > 5) return 0; // closed forms
    LD last = 0;
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) last = std::max(last, LD(ws.ExpData[static_cast<std::size_t>(i)].t));
    return lifetimesOf(ws.ModelNr, rateConstants(ws, p), ws.c0, last);
}

LD FitReference::rms(const vel::FitVector& p) const {
    const vel::Workspace& ws = c_.ws;
    LD S = 0;
    if (ws.AuswModus > 5) {
        for (LD r : residuals(p)) S += r * r;
    } else {
        const auto c = course(p);
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const vel::MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i)];
            if (pt.exclude != 0) continue;
            for (std::size_t j = 1; j <= 5; ++j)
                if (c_.species[j]) S += std::pow(c[static_cast<std::size_t>(i)][j] - pt.c[j], 2);
        }
    }
    const int points = vel::CountFitPoints(ws, c_.species);
    return points > 1 ? std::sqrt(S / points) : 0;
}

namespace {

/** How far below S (at `shown`) another S must lie to count as lower: two
 *  values count as equal below what the program's objective resolves. Its
 *  model values hold to about 1e-14 of c(A,0) (the closed forms, and the
 *  series of the numerical models), those of a stiff numerical course to
 *  the 1e-12 of the engine's integrator; its sum to the rounding of a
 *  double. */
struct ObjectiveDigits {
    LD scale;       // c(A,0), or 1
    LD modelDigits; // of the model values, relative to scale
    int ticked;     // values a point adds
};

ObjectiveDigits objectiveDigits(const FitCase& c) {
    int ticked = 1;
    if (c.ws.AuswModus <= 5) {
        ticked = 0;
        for (int j = 1; j <= 5; ++j) ticked += c.species[static_cast<std::size_t>(j)] ? 1 : 0;
    }
    return {c.ws.AuswModus == 6 ? 1.0L : c.ws.c0[1], c.ws.NumModell != 0 ? 2e-12L : 1e-14L, ticked};
}

LD unresolvedBelow(const FitCase& c, const FitReference& ref, const vel::FitVector& shown, LD S) {
    const ObjectiveDigits d = objectiveDigits(c);
    LD sumR = 0;
    for (LD v : ref.residuals(shown)) sumR += std::fabs(v);
    return 1e-12L * S + 2 * d.modelDigits * d.scale * d.ticked * sumR;
}

/** The first of the points `around` (values of the parameters `moving`, the
 *  others as in `shown`) where S lies below `below`, described with `where`;
 *  empty where there is none. */
std::string lowerAmong(const FitReference& ref, const vel::FitVector& shown, const std::vector<std::size_t>& free,
                       const std::vector<std::size_t>& moving, const std::vector<std::vector<double>>& around, LD below,
                       const std::string& where) {
    for (const std::vector<double>& moved : around) {
        vel::FitVector q = shown;
        for (std::size_t f = 0; f < moving.size(); ++f) q[moving[f]] = moved[f];
        const LD Sq = ref.objective(q);
        if (!(Sq < below)) continue;
        const LD S = ref.objective(shown);
        std::ostringstream fault;
        fault.precision(10);
        fault << "shown";
        for (std::size_t j : free) fault << ' ' << shown[j];
        fault << " (S " << double(S) << "), but " << where;
        for (std::size_t j : free) fault << ' ' << q[j];
        fault << " S is " << double(Sq) << " (" << double((S - Sq) / S) << " lower)\n";
        return fault.str();
    }
    return {};
}

/** The free parameters of a case. */
std::vector<std::size_t> freeParameters(const FitCase& c) {
    std::vector<std::size_t> free;
    for (int j = 1; j <= c.n; ++j)
        if (c.fixed[static_cast<std::size_t>(j)] == 0) free.push_back(static_cast<std::size_t>(j));
    return free;
}

} // namespace

std::string ResultFaults(const FitCase& c, const vel::FitVector& shown, const std::array<std::string, 4>& stdDevs,
                         int reach) {
    const FitReference ref(c);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::ostringstream faults;
    faults.precision(10);
    const LD S = ref.objective(shown);
    const LD tolerance = unresolvedBelow(c, ref, shown, S);
    const auto [scale, modelDigits, ticked] = objectiveDigits(c);
    // every combination of the free parameters, each up to `reach` units of
    // its last shown digit up, down or kept: along a valley of correlated
    // parameters a move of one alone lowers nothing where a move of both does
    std::vector<std::size_t> free;
    std::vector<double> at, lo, hi;
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (c.fixed[jj] != 0) continue;
        free.push_back(jj);
        at.push_back(shown[jj]);
        lo.push_back(bounds.lower[jj]);
        hi.push_back(bounds.upper[jj]);
    }
    faults << lowerAmong(ref, shown, free, free, ShownNeighbours(at, lo, hi, reach), S - tolerance, "at");
    // the standard errors of the values shown, to the two digits shown; where
    // the model meets the data to the rounding of the numbers, they are that
    // rounding and no two computations share it
    const int points = std::max(1, vel::CountFitPoints(c.ws, c.species));
    if (std::sqrt(S / points) < 1e-11L * scale) return faults.str();
    LongFit changes{}, rough{};
    const LongFit se = ref.standardErrors(shown, &changes, &rough);
    // A column whose change over the method's step lies within the model's
    // own digits (the course no longer depends on the parameter, and the
    // program's differences may be its integrator's noise) tells nothing of
    // the parameter: a standard error shown there is that of the test's
    // exact column, as rough as differences are (a factor 2), or none is
    // shown (the data do not determine the parameter).
    const LD noise = modelDigits * scale * std::sqrt(LD(std::max(1, vel::CountFitPoints(c.ws, c.species) * ticked)));
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (c.fixed[jj] != 0 || stdDevs[jj].empty() || !(changes[jj] < noise)) continue;
        double value = 0, unit = 0;
        ShownNumber(stdDevs[jj], value, unit);
        if (!(value <= 2 * se[jj] && 2 * value >= se[jj]))
            faults << "parameter " << j << ": a standard error " << stdDevs[jj] << " is shown where its column changes the model by "
                   << double(changes[jj]) << ", within its digits " << double(noise) << " (the exact column's is "
                   << double(se[jj]) << "): no standard errors\n";
    }
    // where the data leave a parameter undetermined (its error above its
    // value) the errors are as rough as the differences they come from
    for (int j = 1; j <= c.n; ++j)
        if (c.fixed[static_cast<std::size_t>(j)] == 0 && se[static_cast<std::size_t>(j)] > std::fabs(shown[static_cast<std::size_t>(j)]))
            return faults.str();
    for (int j = 1; j <= c.n; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (c.fixed[jj] != 0) continue;
        const std::string& text = stdDevs[jj];
        if (!(se[jj] > 0)) {
            if (!text.empty()) faults << "parameter " << j << ": a standard error is shown where none can be computed\n";
            continue;
        }
        if (text.empty()) {
            faults << "parameter " << j << ": no standard error is shown, " << double(se[jj]) << "\n";
            continue;
        }
        double value = 0, unit = 0;
        ShownNumber(text, value, unit);
        if (std::fabs(value - double(se[jj])) > 0.5 * unit + (1e-3L + rough[jj]) * se[jj])
            faults << "parameter " << j << ": the standard error shown " << text << " is not that of the values shown, "
                   << double(se[jj]) << "\n";
    }
    return faults.str();
}

std::string ValleyFloorFaults(const FitCase& c, const vel::FitVector& shown, int reach) {
    const FitReference ref(c);
    const LD S = ref.objective(shown);
    const LD below = S - unresolvedBelow(c, ref, shown, S);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    const std::vector<std::size_t> free = freeParameters(c);
    std::string faults;
    for (std::size_t held : free) {
        FitCase along = c;
        along.fixed[held] = -1;
        const vel::FitVector floor = SearchedMinimum(along, shown);
        std::vector<std::size_t> others;
        std::vector<double> at, lo, hi;
        for (std::size_t j : free) {
            if (j == held) continue;
            others.push_back(j);
            at.push_back(shownValue(floor[j]));
            lo.push_back(bounds.lower[j]);
            hi.push_back(bounds.upper[j]);
        }
        std::vector<std::vector<double>> around = ShownNeighbours(at, lo, hi, reach);
        around.push_back(at);
        faults += lowerAmong(ref, shown, free, others, around, below,
                             "along the floor of parameter " + std::to_string(held) + " at");
    }
    return faults;
}

vel::FitVector SearchedMinimum(const FitCase& c, const vel::FitVector& from) {
    const FitReference ref(c);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::vector<std::size_t> free;
    for (int j = 1; j <= c.n; ++j)
        if (c.fixed[static_cast<std::size_t>(j)] == 0) free.push_back(static_cast<std::size_t>(j));
    const auto inside = [&](const vel::FitVector& p) {
        for (std::size_t j : free)
            if (!(p[j] >= bounds.lower[j] && p[j] <= bounds.upper[j])) return false;
        return true;
    };
    const auto at = [&](const std::vector<LD>& logs) {
        vel::FitVector p = from;
        for (std::size_t f = 0; f < free.size(); ++f) p[free[f]] = static_cast<double>(std::exp(logs[f]));
        return p;
    };
    // the objective, huge outside the bounds and where the reference's
    // series would need too many steps
    const auto objective = [&](const std::vector<LD>& logs) {
        const vel::FitVector p = at(logs);
        if (!inside(p) || ref.lifetimes(p) > kSearchLifetimes) return std::numeric_limits<LD>::infinity();
        return ref.objective(p);
    };
    std::vector<LD> x;
    for (std::size_t j : free) x.push_back(std::log(std::clamp(from[j], bounds.lower[j], bounds.upper[j])));
    if (x.empty()) return from;
    for (LD edge : {0.5L, 0.01L}) x = simplexOnLogs(objective, x, edge, kSearchEvaluations);
    return at(x);
}

std::string NoResultFaults(const FitCase& c, const vel::FitVector& start, const vel::FitVector& reached,
                           bool startNamed) {
    const FitReference ref(c);
    const vel::FitSettings bounds = vel::FitSettings::forMode(c.ws.AuswModus, c.fixed);
    std::vector<std::size_t> free;
    for (int j = 1; j <= c.n; ++j)
        if (c.fixed[static_cast<std::size_t>(j)] == 0) free.push_back(static_cast<std::size_t>(j));
    if (free.empty()) return {};
    const LD reachedS = ref.objective(reached);
    vel::FitVector best = reached;
    LD bestS = reachedS;
    for (const vel::FitVector& from : {c.truth, start}) {
        // the fixed parameters stand where the fit held them
        vel::FitVector searchFrom = reached;
        for (std::size_t j : free) searchFrom[j] = from[j];
        const vel::FitVector p = SearchedMinimum(c, searchFrom);
        bool inside = true;
        for (std::size_t j : free) inside = inside && p[j] >= bounds.lower[j] && p[j] <= bounds.upper[j];
        if (!inside) continue;
        const LD S = ref.objective(p);
        if (S < bestS) {
            bestS = S;
            best = p;
        }
    }
    std::ostringstream faults;
    faults.precision(10);
    // a minimum the data do not determine (a standard error above its
    // value, or none) cannot be told from its neighbours
    const LongFit se = ref.standardErrors(best);
    for (std::size_t j : free)
        if (!(se[j] >= 0) || se[j] > std::fabs(best[j])) return {};
    // nor one whose region of S within the scatter's variance of the least
    // reaches, along a parameter within a factor 10, a point where the data do
    // not tell the parameters apart (the model values stop depending on one
    // there, and S stays flat beyond): its standard errors say nothing
    // (data fitted beyond their digits leave a variance below the rounding of
    // the values themselves: where a species is used up exactly at a point,
    // the plateau beyond that kink lies higher by the square of that point's
    // rounding alone, and counts as flat)
    const LD scale = c.ws.AuswModus == 6 ? 1.0L : c.ws.c0[1];
    const LD modelDigits = c.ws.NumModell != 0 ? 2e-12L : 1e-14L;
    int entering = 0;
    for (int i = 1; i <= c.ws.AnzMesspunkte; ++i) entering += c.ws.ExpData[static_cast<std::size_t>(i)].exclude == 0;
    const LD rounding = modelDigits * scale;
    const LD variance = std::max(bestS / std::max(1, entering - static_cast<int>(free.size())), entering * rounding * rounding);
    for (std::size_t j : free)
        for (int i = -8; i <= 8; ++i) {
            vel::FitVector q = best;
            q[j] = best[j] * std::pow(10.0, i / 8.0);
            if (i == 0 || q[j] < bounds.lower[j] || q[j] > bounds.upper[j] || ref.objective(q) - bestS > variance) continue;
            const LongFit there = ref.standardErrors(q);
            for (std::size_t l : free)
                if (!(there[l] >= 0) || there[l] > std::fabs(q[l])) return {};
        }
    // where the fit stopped, the data may not tell the parameters apart
    // (every model value underflowed, say): the fit can say so there
    const LongFit seReached = ref.standardErrors(reached);
    bool apart = true;
    for (std::size_t j : free) apart = apart && seReached[j] >= 0 && seReached[j] <= std::fabs(reached[j]);
    // where the fit stopped on values its boxes show, it is lower only than
    // the least S on the shown values around the test's minimum
    bool shownStop = true;
    for (std::size_t j : free) shownStop = shownStop && reached[j] == shownValue(reached[j]);
    LD reachableS = bestS;
    if (shownStop) {
        std::vector<double> at, lo, hi;
        for (std::size_t j : free) {
            at.push_back(std::clamp(shownValue(best[j]), bounds.lower[j], bounds.upper[j]));
            lo.push_back(bounds.lower[j]);
            hi.push_back(bounds.upper[j]);
        }
        std::vector<std::vector<double>> around = ShownNeighbours(at, lo, hi);
        around.push_back(at);
        reachableS = std::numeric_limits<LD>::infinity();
        for (const std::vector<double>& moved : around) {
            vel::FitVector q = best;
            for (std::size_t f = 0; f < free.size(); ++f) q[free[f]] = moved[f];
            reachableS = std::min(reachableS, ref.objective(q));
        }
    }
    // clearly lower: beyond what the program's objective resolves
    const bool lower = reachableS < reachedS * (1 - 1e-9L) - modelDigits * scale * c.ws.AnzMesspunkte;
    if (!startNamed && apart && lower) {
        faults << "no result, but S " << double(bestS) << " at";
        for (std::size_t j : free) faults << ' ' << best[j];
        faults << " is below " << double(reachedS) << " where the fit stopped, at";
        for (std::size_t j : free) faults << ' ' << reached[j];
        faults << "\n";
    }
    // where the fit stopped as low as the test's search comes, yet several
    // standard errors away, the objective is flat between the two (a sum of
    // species' deviations keeps its value while the model lies between their
    // measured values): the data do not tell the parameters apart there
    bool flat = false;
    for (std::size_t j : free) flat = flat || std::fabs(reached[j] - best[j]) > 3 * se[j];
    bool near = lower || !flat;
    for (std::size_t j : free) near = near && start[j] >= best[j] / 10 && start[j] <= best[j] * 10;
    bool offBounds = true;
    for (std::size_t j : free) offBounds = offBounds && best[j] > bounds.lower[j] * 1.001 && best[j] < bounds.upper[j] / 1.001;
    // nor where the data do not tell a parameter from a tenth of it or ten
    // times it: held there, the others searched anew, S rises by no more
    // than the scatter's variance (its standard error is about its size,
    // and a course that hardly depends on it may give none). Ten times it,
    // S may even fall on: a fast pair settled before the first point is
    // told only from a slower one, and S falls towards its least value as
    // the pair grows faster without end, where no search finds its bottom.
    const auto undeterminedAlong = [&](std::size_t j) {
        for (const double q : {best[j] / 10, best[j] * 10}) {
            if (!(q >= bounds.lower[j] && q <= bounds.upper[j])) continue;
            FitCase held = c;
            held.fixed[j] = 1;
            vel::FitVector from = best;
            from[j] = q;
            if (ref.objective(SearchedMinimum(held, from)) - bestS <= variance) return true;
        }
        return false;
    };
    if (near && offBounds && std::none_of(free.begin(), free.end(), undeterminedAlong)) {
        faults << "no result from a start within a factor 10 of the minimum at";
        for (std::size_t j : free) faults << ' ' << best[j];
        faults << "\n";
    }
    return faults.str();
}

void ExpectShownMinimum(const KinkedObjective& objective, const SearchPoint& shown, const SearchPoint& minimum,
                        double units) {
    const LD S = objective(shown);
    std::vector<double> at, lo, hi;
    for (std::size_t j = 0; j < shown.size(); ++j) {
        const double v = static_cast<double>(shown[j]);
        EXPECT_EQ(v, shownValue(v)) << "parameter " << j + 1;
        EXPECT_NEAR(double(minimum[j]), v, units * lastShownUnit(v)) << "parameter " << j + 1;
        at.push_back(v);
        lo.push_back(0);
        hi.push_back(std::numeric_limits<double>::max());
    }
    for (const std::vector<double>& moved : ShownNeighbours(at, lo, hi)) {
        const SearchPoint q(moved.begin(), moved.end());
        EXPECT_GE(objective(q), S * (1 - 1e-12L)) << ::testing::PrintToString(moved);
    }
}

void ShownNumber(const std::string& text, double& value, double& unit) {
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    while (!mantissa.empty() && mantissa.back() == ' ') mantissa.pop_back();
    const double power = e == std::string::npos ? 1.0 : std::pow(10.0, num::val(text.substr(e + 1)));
    value = num::val(mantissa) * power;
    const std::size_t point = mantissa.find_first_of(".,");
    const std::size_t decimals = point == std::string::npos ? 0 : mantissa.size() - point - 1;
    unit = std::pow(10.0, -static_cast<double>(decimals)) * power;
}

LD orderNRemaining(LD A0, LD k, LD n, LD t) {
    if (!(A0 > 0) || !(t > 0)) return A0;
    if (n == 1) return A0 * std::exp(-k * t);
    const LD logU = std::log(std::fabs(n - 1) * k * t) + (n - 1) * std::log(A0);
    if (n > 1) {
        const LD log1pU = logU > 50 ? logU + std::log1p(std::exp(-logU)) : std::log1p(std::exp(logU));
        return A0 * std::exp(-log1pU / (n - 1));
    }
    return logU >= 0 ? 0.0L : A0 * std::exp(std::log1p(-std::exp(logU)) / (1 - n));
}

namespace {

/** v to seven significant digits, d.dddddde[+-]x (locale-free, as printf rounds). */
template <class T>
std::string sevenDigitText(T v) {
    char text[48];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 6);
    return std::string(text, r.ptr);
}

/** The exponent e of the seven digits d.dddddd·10^e of |v|. */
int decimalExponent(double v) {
    const std::string text = sevenDigitText(std::fabs(v));
    int e = 0;
    const std::size_t at = text.find('e') + 1;
    std::from_chars(text.data() + at + (text[at] == '+'), text.data() + text.size(), e);
    return e;
}

/** The double nearest to v rounded to seven significant digits. */
double sevenDigits(long double v) { return testing_support::readNumber(sevenDigitText(v)); }

} // namespace

double shownValue(double v) { return sevenDigits(static_cast<float>(v)); }

double lastShownUnit(double v) {
    return testing_support::readNumber("1e" + std::to_string(decimalExponent(v) - 6));
}

double nextShownValue(double v, int dir) {
    // below a power of ten the next value down has a digit more
    const long double unit = lastShownUnit(dir > 0 ? v : std::nextafter(v, 0.0));
    for (int steps = 1; steps <= 4; ++steps) {
        const double w = sevenDigits(static_cast<long double>(v) + dir * steps * unit);
        if (w != v && shownValue(w) == w) return w;
    }
    return v;
}

std::vector<std::vector<double>> ShownNeighbours(const std::vector<double>& shown, const std::vector<double>& lower,
                                                 const std::vector<double>& upper, int reach) {
    const std::size_t n = shown.size(), side = 2 * static_cast<std::size_t>(reach) + 1;
    std::size_t combinations = 1;
    for (std::size_t j = 0; j < n; ++j) combinations *= side;
    std::vector<std::vector<double>> out;
    for (std::size_t code = 0; code < combinations; ++code) {
        std::vector<double> q = shown;
        bool moved = false, inside = true;
        std::size_t rest = code;
        for (std::size_t j = 0; j < n; ++j, rest /= side) {
            const int units = static_cast<int>(rest % side) - reach;
            for (int u = 0; u < std::abs(units); ++u) {
                const double next = nextShownValue(q[j], units > 0 ? 1 : -1);
                inside = inside && next != q[j];
                q[j] = next;
            }
            if (units == 0) continue;
            inside = inside && q[j] >= lower[j] && q[j] <= upper[j];
            moved = true;
        }
        if (moved && inside) out.push_back(q);
    }
    return out;
}

} // namespace testing_support
