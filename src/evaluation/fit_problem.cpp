#include "evaluation/fit_problem.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/batch_closed_form.h"
#include "engine/conc_at_time.h"
#include "engine/numerical_models.h"
#include "engine/packed_course.h"
#include "engine/time_course.h"
#include "evaluation/fit_course.h"
#include "evaluation/temperature_law.h"
#include "platform/run_error.h"

namespace vel {

namespace {

/** What the numerical course at many times works in, kept between calls. */
struct CourseBuffers {
    std::vector<PackedState> states;
    std::vector<std::size_t> order;
    std::vector<double> sorted;
};

/** The engine's concentrations at many times for the fit: the closed form
 *  evaluated at each, or the numerical model's course computed straight to
 *  each time (fit_course.h). False where the course's own arrays answer:
 *  times before 0 (the splines' extrapolation) and the Michaelis-Menten
 *  diagram mode. A closed form computes the species `wanted` only where
 *  that spares work. A numerical course that cannot be computed raises its
 *  RunError: it has a value at no point. */
bool concentrationsAtTimes(Workspace& ws, int model, std::span<const double> times, std::span<SpeciesArray> c,
                           std::span<int16_t> err, const SpeciesChoice& wanted) {
    const std::size_t n = std::min(times.size(), std::min(c.size(), err.size()));
    if (IsClosedFormModel(model)) {
        std::fill(err.begin(), err.begin() + static_cast<std::ptrdiff_t>(n), int16_t{0});
        try {
            const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::ConcAtTime);
            form.AtSlotsEach(times.first(n), c.first(n), err.first(n), wanted);
        } catch (const RunError&) {
            std::fill(err.begin(), err.begin() + static_cast<std::ptrdiff_t>(n), int16_t{-1});
        }
        return true;
    }
    if (!IsNumericalModel(model)) {
        std::fill(err.begin(), err.begin() + static_cast<std::ptrdiff_t>(n), int16_t{0});
        return true;
    }
    if (ws.MMDiagramm != 0) return false;
    // the course goes forward: the times in ascending order (as measured
    // points mostly come), the states back to their points
    bool inOrder = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(times[i] >= 0)) return false;
        if (i > 0 && times[i] < times[i - 1]) inOrder = false;
    }
    // the states and the order are kept from one call to the next: a fit
    // asks for the same times at every evaluation, and the course writes
    // every state it hands back, so neither is asked for or cleared anew
    thread_local CourseBuffers kept;
    const auto first = times.first(n);
    if (!inOrder) {
        kept.order.resize(n);
        for (std::size_t i = 0; i < n; ++i) kept.order[i] = i;
        std::stable_sort(kept.order.begin(), kept.order.end(),
                         [&times](std::size_t a, std::size_t b) { return times[a] < times[b]; });
        kept.sorted.resize(n);
        for (std::size_t i = 0; i < n; ++i) kept.sorted[i] = times[kept.order[i]];
    }
    if (kept.states.size() < n) kept.states.resize(n);
    const std::span<PackedState> y(kept.states.data(), n);
    FitCourseAt(ws, inOrder ? first : std::span<const double>(kept.sorted.data(), n), y);
    // the states' slots to the species, their count known at compile time
    const auto slots = PackedSlots(model);
    const auto back = [&]<std::size_t N>(std::integral_constant<std::size_t, N>) {
        std::array<std::size_t, N> to{};
        for (std::size_t k = 0; k < N; ++k) to[k] = static_cast<std::size_t>(slots[k]);
        for (std::size_t i = 0; i < n; ++i) {
            SpeciesArray& into = c[inOrder ? i : kept.order[i]];
            for (std::size_t k = 0; k < N; ++k) into[to[k]] = y[i][k + 1];
        }
    };
    switch (slots.size()) {
    case 0: break;
    case 1: back(std::integral_constant<std::size_t, 1>{}); break;
    case 2: back(std::integral_constant<std::size_t, 2>{}); break;
    case 3: back(std::integral_constant<std::size_t, 3>{}); break;
    default: back(std::integral_constant<std::size_t, 4>{}); break;
    }
    std::fill(err.begin(), err.begin() + static_cast<std::ptrdiff_t>(n), int16_t{0});
    return true;
}

} // namespace

namespace {
/** The step of the central differences of the standard errors' columns, in
 *  derivative's steps (a power of 2: the product is exact). */
constexpr double kCentralSteps = 64;
/** The largest Double: a number is in the Double range where its size is at most this. */
constexpr double kLargest = std::numeric_limits<double>::max();
} // namespace

FitEngine kineticsEngine() {
    return {[](Workspace& ws, int model, double tEnd, int16_t& err) { CalcZeitverlauf(ws, model, tEnd, err); },
            [](Workspace& ws, int model, double t, SpeciesArray& c, int16_t& err) {
                CalcConcAtTime(ws, model, t, c, err);
            },
            concentrationsAtTimes,
            ClosedFormSlopesByK1,
            [](const Workspace& ws, int model, std::span<const double> times, const RateConstArray& moved,
               std::span<SpeciesArray> change, std::span<const SpeciesArray> at) {
                return ClosedFormChanges(model, ws.c0, ws.kConst, moved, times, change, at);
            }};
}

int CountFitPoints(const Workspace& ws, const SpeciesChoice& species) {
    const bool temperature = ws.AuswModus > 5;
    bool anySpecies = false;
    for (int j = 1; j <= 5; ++j) anySpecies = anySpecies || species[j];
    if (!temperature && !anySpecies) return 0;
    int count = 0;
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
        const MessPunkt& pt = ws.ExpData[i];
        if (pt.exclude != 0) continue;
        if (temperature && !(pt.T > 0.0)) continue;
        ++count;
    }
    return count;
}

KineticFitProblem::KineticFitProblem(Workspace& ws, FitEngine engine, const SpeciesChoice& species)
    : ws_(ws), engine_(std::move(engine)), species_(species) {
    for (int j = 1; j <= 5; ++j)
        if (species_[j]) ticked_[static_cast<std::size_t>(tickedCount_++)] = j;
}

double KineticFitProblem::stepTaken(int j, double pj, double h) const {
    // the order goes to the model as a Single: the step is what that makes of it
    if (ws_.AuswModus == 2 && j == 2) return static_cast<double>(toSingle(pj + h)) - static_cast<double>(toSingle(pj));
    return h;
}

void KineticFitProblem::applyParameters(const FitVector& p) {
    for (int j = 1; j <= 3; ++j) ws_.kConst[j] = p[j];
    if (ws_.AuswModus == 2) ws_.nOrdnung = toSingle(p[2]);
}

int KineticFitProblem::deviationsFrom(const MessPunkt& pt, const SpeciesArray& c, int16_t err,
                                      std::array<double, 5>& d) const {
    if (err != 0) return 0;
    int n = 0;
    for (int j = 1; j <= 5; ++j)
        if (species_[j]) d[static_cast<std::size_t>(n++)] = c[j] - pt.c[j];
    return n;
}

int KineticFitProblem::deviationsAt(const MessPunkt& pt, std::array<double, 5>& d) {
    bool any = false;
    for (int j = 1; j <= 5; ++j) any = any || species_[j];
    if (!any) return 0;
    SpeciesArray c{};
    int16_t err = 0;
    engine_.calcConcAtTime(ws_, ws_.ModelNr, pt.t, c, err);
    return deviationsFrom(pt, c, err, d);
}

void KineticFitProblem::takeDataNow() const {
    const auto m = static_cast<std::size_t>(pointCount());
    times_.assign(m + 1, 0.0);
    observed_.assign(m + 1, 0.0);
    sizes_.assign(m + 1, 0.0);
    enters_.assign(m + 1, 0);
    for (std::size_t i = 1; i <= m; ++i) {
        const MessPunkt& pt = ws_.ExpData[i];
        times_[i] = pt.t;
        enters_[i] = pt.exclude == 0 ? 1 : 0;
        if (tickedCount_ == 1) observed_[i] = pt.c[static_cast<std::size_t>(ticked_[0])];
        sizes_[i] = valueSize(pt);
    }
    activeCount_ = CountFitPoints(ws_, species_);
    // the roundings of columns of two residuals and of a closed form's
    // changes in long double (whose values round once each), in one pass
    Roundings plain, closed;
    for (std::size_t i = 1; i <= m; ++i) {
        const auto ii = static_cast<int>(i);
        const double r = residualRounding(ii), e = integrationError(ii, 0.0);
        addRoundings(plain, r, r, e);
        addRoundings(closed, r, changeRounding(ii, kLongRoundings), e);
    }
    roundings_ = {plain, closed};
}

void KineticFitProblem::addRoundings(Roundings& sum, double r, double c, double e) {
    sum.residual += r * r;
    sum.change += c * c;
    sum.integration += e * e;
    sum.changeOrIntegration += std::max(c * c, e * e);
}

void KineticFitProblem::modelValues(const FitVector& p) {
    applyParameters(p);
    const auto m = static_cast<std::size_t>(pointCount());
    // the values depend on the parameters alone (the data, c0 and the
    // species stay as they are during a fit): the Jacobian at a point the
    // iteration has just accepted takes its values from that evaluation
    if (valuesFor_ && *valuesFor_ == p && values_.size() == m + 1) return;
    valuesFor_.reset();
    takeData();
    // concentrationsAt writes the same slots at every call, and a slot no
    // one writes stays 0: the values are cleared only where they are new
    // or come another way
    if (values_.size() != m + 1) values_.assign(m + 1, SpeciesArray{});
    // concentrationsAt writes every point's error, 0 where a value came
    if (errors_.size() != m + 1 || tickedCount_ == 0) errors_.assign(m + 1, int16_t{0});
    if (tickedCount_ == 0) return; // no point adds anything
    if (engine_.concentrationsAt &&
        engine_.concentrationsAt(ws_, ws_.ModelNr, std::span(times_).subspan(1), std::span(values_).subspan(1),
                                 std::span(errors_).subspan(1), species_)) {
        valuesFor_ = p;
        return;
    }
    std::fill(values_.begin(), values_.end(), SpeciesArray{});
    std::fill(errors_.begin(), errors_.end(), int16_t{0});
    if (ws_.NumModell != 0) simulate(p);
    for (std::size_t i = 1; i <= m; ++i)
        if (ws_.ExpData[i].exclude == 0) engine_.calcConcAtTime(ws_, ws_.ModelNr, times_[i], values_[i], errors_[i]);
}

inline double KineticFitProblem::residualOf(const MessPunkt& pt, const SpeciesArray& c, int16_t err) const {
    if (pt.exclude != 0 || err != 0) return 0.0;
    // the sum of deviationsFrom's terms, in the same order, without copying
    // them; a sum of terms of one sign that leaves the Double range on the
    // way stays out of it, so it is checked once
    double r = 0.0;
    for (int k = 0; k < tickedCount_; ++k) {
        const auto j = static_cast<std::size_t>(ticked_[static_cast<std::size_t>(k)]);
        r += std::fabs(c[j] - pt.c[j]);
    }
    return fin(r);
}

inline double KineticFitProblem::residualFromValues(int i) const {
    const auto ii = static_cast<std::size_t>(i);
    return residualOf(ws_.ExpData[ii], values_[ii], errors_[ii]);
}

double KineticFitProblem::sidedSum(const MessPunkt& pt, const SpeciesArray& c, const SpeciesArray& dc) const {
    double d = 0.0;
    for (int k = 0; k < tickedCount_; ++k) {
        const auto j = static_cast<std::size_t>(ticked_[static_cast<std::size_t>(k)]);
        const double dev = c[j] - pt.c[j];
        d += dev < 0 ? -dc[j] : dev > 0 ? dc[j] : std::fabs(dc[j]);
    }
    return d;
}

double KineticFitProblem::sidedChange(int i) const {
    const auto ii = static_cast<std::size_t>(i);
    const MessPunkt& pt = ws_.ExpData[ii];
    if (pt.exclude != 0) return 0.0;
    SpeciesArray change{};
    for (std::size_t j = 1; j <= 5; ++j) change[j] = values_[ii][j] - baseValues_[ii][j];
    return sidedSum(pt, baseValues_[ii], change);
}

bool KineticFitProblem::changesOf(const FitVector& p, int j, std::vector<SpeciesArray>& change) {
    return changesOf(p, j, p[j] + derivativeStep(p[j]), change);
}

bool KineticFitProblem::changesOf(const FitVector& p, int j, double to, std::vector<SpeciesArray>& change) {
    if (!engine_.changesAt || ws_.AuswModus != 1 || tickedCount_ == 0) return false;
    modelValues(p);
    const auto m = static_cast<std::size_t>(pointCount());
    if (!valuesFor_) return false;
    for (std::size_t i = 1; i <= m; ++i)
        if (errors_[i] != 0) return false;
    RateConstArray moved = ws_.kConst;
    moved[static_cast<std::size_t>(j)] = to;
    // changesAt writes the model's slots at every point, as concentrationsAt
    // does its values: the others stay 0 (modelValues)
    if (change.size() != m + 1) change.assign(m + 1, SpeciesArray{});
    return engine_.changesAt(ws_, ws_.ModelNr, std::span<const double>(times_).subspan(1), moved,
                             std::span(change).subspan(1), std::span<const SpeciesArray>(values_).subspan(1));
}

long double KineticFitProblem::residualChange(int i, const SpeciesArray& change, bool bySides) const {
    const auto ii = static_cast<std::size_t>(i);
    const MessPunkt& pt = ws_.ExpData[ii];
    if (pt.exclude != 0) return 0;
    // each deviation's change with its sign at p, as sidedSum takes it, or
    // the residual's own change: the difference of its absolute values
    long double d = 0;
    for (int k = 0; k < tickedCount_; ++k) {
        const auto s = static_cast<std::size_t>(ticked_[static_cast<std::size_t>(k)]);
        const long double dev = static_cast<long double>(values_[ii][s]) - pt.c[s];
        d += bySides ? (dev < 0 ? -change[s] : dev > 0 ? change[s] : std::fabs(change[s]))
                            : std::fabs(dev + change[s]) - std::fabs(dev);
    }
    return d;
}

bool KineticFitProblem::slopeRows(FitVector& p, const RowSink& row) {
    // one species: where several are summed, S has kinks that the
    // differences of the search see and the slopes do not
    if (!engine_.slopesAt || ws_.AuswModus != 1 || tickedCount_ != 1) return false;
    modelValues(p);
    const auto m = static_cast<std::size_t>(pointCount());
    // only values that came in one go from the closed forms have slopes
    if (!valuesFor_ || tickedCount_ == 0) return false;
    slopes_.resize(m + 1);
    const auto j = static_cast<std::size_t>(ticked_[0]);
    if (!engine_.slopesAt(ws_.ModelNr, std::span<const double>(times_).subspan(1),
                          std::span<const SpeciesArray>(values_).subspan(1), ticked_[0], std::span(slopes_).subspan(1)))
        return false;
    // the residual as residualFromValues gives it and its slope: the
    // deviation's slope with the deviation's sign (a deviation of 0 rises
    // either way, as forward differences see it)
    const double* observed = observed_.data();
    const char* enters = enters_.data();
    const SpeciesArray* values = values_.data();
    const int16_t* errors = errors_.data();
    const double* slopes = slopes_.data();
    // handed over in blocks: a taker of blocks keeps its sums in registers
    constexpr std::size_t kBlock = 128;
    std::array<double, kBlock> r; // written before they are handed over
    std::array<FitVector, kBlock> D;
    // the other columns stay 0: only D(1) is written below
    std::fill(D.begin(), D.begin() + static_cast<std::ptrdiff_t>(std::min(kBlock, m)), FitVector{});
    for (std::size_t first = 1; first <= m; first += kBlock) {
        const std::size_t count = std::min(kBlock, m + 1 - first);
        // a residual or slope that left the Double range (inf or NaN) ends
        // the rows before the block is handed over, as fin would
        bool inRange = true;
        for (std::size_t b = 0; b < count; ++b) {
            const std::size_t i = first + b;
            double ri = 0.0, d = 0.0;
            if (enters[i] != 0 && errors[i] == 0) {
                const double dev = values[i][j] - observed[i];
                const double dc = slopes[i];
                ri = 0.0 + std::fabs(dev);
                // -dc below 0, dc above, |dc| at 0, by the sign of dev (exact):
                // the noise makes that sign change from point to point, too
                // often for a branch to guess
                const double signedSlope = std::copysign(1.0, dev) * dc;
                d = 0.0 + (dev != 0 ? signedSlope : std::fabs(dc));
                inRange &= (std::fabs(ri) <= kLargest) & (std::fabs(d) <= kLargest);
            }
            r[b] = ri;
            D[b][1] = d;
        }
        if (!inRange) raise(RunErrorCode::Overflow);
        row(std::span<const double>(r).first(count), std::span<const FitVector>(D).first(count));
    }
    return true;
}

double KineticFitProblem::residual(int i, FitVector& p) {
    const MessPunkt& pt = ws_.ExpData[i];
    if (!isTemperatureMode()) {
        applyParameters(p);
        // a single residual simulates for itself, as the method's derivatives do
        if (ws_.NumModell != 0) simulate(p);
        if (pt.exclude != 0) return 0.0;
        std::array<double, 5> d{};
        const int n = deviationsAt(pt, d);
        double r = 0.0;
        for (int j = 0; j < n; ++j) r = fin(r + std::fabs(d[static_cast<std::size_t>(j)]));
        return r;
    }
    if (pt.exclude != 0 || !(pt.T > 0.0)) return 0.0;
    const double k = RateAtTemperature(TemperatureLawOf(ws_.kTGesetz), p[1], p[2], pt.T);
    if (ws_.AuswModus == 6) return fin(std::exp(-k * pt.t)) - pt.c[1];
    // 2A => P from c0(A) of the data
    const double inv0 = checkedDiv(1.0, static_cast<double>(ws_.c0Exp[1]));
    return checkedDiv(1.0, fin(inv0 + 2.0 * k * pt.t)) - pt.c[1];
}

std::optional<FitVector> KineticFitProblem::dataScaledStart(int n, const FitVector& p) const {
    FitVector q = p;
    if (!isTemperatureMode()) {
        double sum = 0.0;
        int count = 0;
        for (int i = 1; i <= ws_.AnzMesspunkte; ++i) {
            const MessPunkt& pt = ws_.ExpData[i];
            if (pt.exclude != 0 || !(pt.t > 0.0)) continue;
            sum += pt.t;
            ++count;
        }
        if (count == 0 || !std::isfinite(sum)) return std::nullopt;
        for (int j = 1; j <= n; ++j)
            if (!(ws_.AuswModus == 2 && j == 2)) q[static_cast<std::size_t>(j)] = count / sum;
        return q;
    }
    // the least-squares line y = a + b·x, x = 1/T
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    int m = 0;
    const double inv0 = ws_.AuswModus == 7 ? 1.0 / static_cast<double>(ws_.c0Exp[1]) : 1.0;
    for (int i = 1; i <= ws_.AnzMesspunkte; ++i) {
        const MessPunkt& pt = ws_.ExpData[i];
        const double c = pt.c[1];
        if (pt.exclude != 0 || !(pt.T > 0.0) || !(pt.t > 0.0) || !(c > 0.0)) continue;
        const double k = ws_.AuswModus == 6 ? -std::log(c) / pt.t : (1.0 / c - inv0) / (2.0 * pt.t);
        if (!(k > 0.0) || !std::isfinite(k)) continue;
        const double x = 1.0 / pt.T;
        const double y = std::log(k) - (ws_.kTGesetz == 2 ? std::log(pt.T) : 0.0);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++m;
    }
    const double spread = m * sxx - sx * sx; // none (but rounding): a single temperature
    if (m < 2 || !(spread > 1e-9 * m * sxx)) return std::nullopt;
    const double b = (m * sxy - sx * sy) / spread;
    q[1] = std::exp((sy - b * sx) / m);
    q[2] = -b * kGasConstant;
    if (!std::isfinite(q[1]) || !std::isfinite(q[2])) return std::nullopt;
    return q;
}

void KineticFitProblem::simulate(const FitVector& p) {
    applyParameters(p);
    int16_t err = 0; // a failed simulation leaves the old curves; not looked at
    engine_.calcZeitverlauf(ws_, ws_.ModelNr, ws_.tMax, err);
}

double KineticFitProblem::sumOfSquares(FitVector& p) {
    if (isTemperatureMode()) return FitProblem::sumOfSquares(p);
    modelValues(p);
    double s = 0.0;
    const int m = pointCount();
    residuals_.resize(static_cast<std::size_t>(m + 1));
    // residualFromValues at every point, the count of species known at
    // compile time where one is ticked
    const MessPunkt* pt = ws_.ExpData.data();
    const SpeciesArray* c = values_.data();
    const int16_t* err = errors_.data();
    double* res = residuals_.data();
    if (tickedCount_ == 1) {
        // residualOf of one species, from the data's own copies of what it reads
        const auto j = static_cast<std::size_t>(ticked_[0]);
        const double* observed = observed_.data();
        const char* enters = enters_.data();
        for (std::size_t i = 1; i <= static_cast<std::size_t>(m); ++i) {
            const double r = enters[i] != 0 && err[i] == 0 ? fin(0.0 + std::fabs(c[i][j] - observed[i])) : 0.0;
            res[i] = r;
            s += r * r; // squares: once out of the Double range, the sum stays out
        }
    } else {
        for (std::size_t i = 1; i <= static_cast<std::size_t>(m); ++i) {
            const double r = residualOf(pt[i], c[i], err[i]);
            res[i] = r;
            s += r * r;
        }
    }
    fin(s);
    // the standard errors are taken where the fit ends, at the lowest point
    // it found: its residuals are kept for them
    if (valuesFor_ && (!lowestFor_ || s < lowestS_)) {
        residuals_.swap(lowestResiduals_);
        lowestFor_ = p;
        lowestS_ = s;
    }
    return s;
}

void KineticFitProblem::residuals(FitVector& p, std::vector<double>& r) {
    if (isTemperatureMode()) {
        FitProblem::residuals(p, r);
        return;
    }
    modelValues(p);
    const int m = pointCount();
    r.assign(static_cast<std::size_t>(m) + 1, 0.0);
    for (int i = 1; i <= m; ++i) r[static_cast<std::size_t>(i)] = residualFromValues(i);
}

void KineticFitProblem::residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point) {
    if (isTemperatureMode()) {
        FitProblem::residualTerms(p, terms, point);
        return;
    }
    terms.clear();
    point.clear();
    modelValues(p);
    for (int i = 1; i <= pointCount(); ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const MessPunkt& pt = ws_.ExpData[ii];
        if (pt.exclude != 0) continue;
        std::array<double, 5> d{};
        const int n = deviationsFrom(pt, values_[ii], errors_[ii], d);
        for (int j = 0; j < n; ++j) {
            terms.push_back(fin(d[static_cast<std::size_t>(j)]));
            point.push_back(i);
        }
    }
}

double KineticFitProblem::derivatives(int n, int i, FitVector& p, FitVector& D) {
    if (isTemperatureMode()) {
        // the closed forms' own slopes: where the two temperatures' columns
        // differ by a few parts in a million of their length (the points of
        // one have fallen to 1E-06 and below), forward differences err by
        // as much, and would not tell A from EA
        const MessPunkt& pt = ws_.ExpData[i];
        for (int j = 1; j <= n; ++j) D[j] = 0.0;
        if (pt.exclude == 0 && pt.T > 0.0) {
            const double e = ActivationTerm(p[2], pt.T);
            const double byA = ws_.kTGesetz == 2 ? fin(pt.T * e) : e; // dk/dA
            const double k = fin(p[1] * byA);
            double byK = 0.0; // dc/dk
            if (ws_.AuswModus == 6) {
                byK = fin(-pt.t * fin(std::exp(fin(-k * pt.t))));
            } else {
                const double c = checkedDiv(1.0, fin(checkedDiv(1.0, static_cast<double>(ws_.c0Exp[1])) + 2.0 * k * pt.t));
                byK = fin(-2.0 * pt.t * c * c);
            }
            D[1] = fin(byK * byA);
            if (n >= 2) D[2] = fin(checkedDiv(-p[1] * D[1], kGasConstant * pt.T));
        }
        return residual(i, p);
    }
    return FitProblem::derivatives(n, i, p, D);
}

bool KineticFitProblem::hasKinks() const {
    int ticked = 0;
    for (int j = 1; j <= 5; ++j) ticked += species_[j] ? 1 : 0;
    return !isTemperatureMode() && ticked > 1;
}

bool KineticFitProblem::accurateRows(int n, FitVector& p, const RowSink& row, int& observations) {
    takeSteps(0);
    longChanges_ = false;
    if (!accurate_ || isTemperatureMode() || !integrated() || ws_.AuswModus != 1 || ws_.MMDiagramm != 0 ||
        tickedCount_ == 0)
        return false;
    modelValues(p);
    if (!valuesFor_) return false;
    const int m = pointCount();
    const auto mm = static_cast<std::size_t>(m);
    // the course goes forward: the times in ascending order, the changes
    // back to their points; the work arrays are kept from one Jacobian to the
    // next, and every element read is written below
    std::vector<std::size_t>& order = courseOrder_;
    order.resize(mm);
    for (std::size_t i = 0; i < mm; ++i) order[i] = i + 1;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return times_[a] < times_[b]; });
    std::vector<double>& sorted = courseTimes_;
    sorted.resize(mm);
    for (std::size_t i = 0; i < mm; ++i) {
        sorted[i] = times_[order[i]];
        if (!(sorted[i] >= 0) || errors_[order[i]] != 0) return false;
    }
    // each species' place in the course's state, 0 for one the model has not
    const auto slots = PackedSlots(ws_.ModelNr);
    std::array<std::size_t, 6> place{};
    for (std::size_t k = 0; k < slots.size(); ++k) place[static_cast<std::size_t>(slots[k])] = k + 1;
    ColumnChanges& change = columnChanges_; // per column: the values' change over its step, per point
    FitVector h{};
    std::vector<std::array<double, 5>>& y = courseStates_;
    y.resize(mm);
    const TaylorChanges series(ws_, sorted);
    if (!series.Taken()) return false;
    for (int j = 1; j <= n; ++j) {
        RateConstArray moved = ws_.kConst;
        moved[static_cast<std::size_t>(j)] = p[j] + derivativeStep(p[j]);
        h[j] = stepTaken(j, p[j], derivativeStep(p[j]));
        if (!series.At(moved, y)) return false;
        auto& c = change[static_cast<std::size_t>(j)];
        c.resize(mm + 1);
        for (std::size_t i = 0; i < mm; ++i)
            for (std::size_t s = 1; s <= 5; ++s) c[order[i]][s] = place[s] != 0 ? y[i][place[s]] : 0.0;
    }
    takeSteps(std::max(series.Steps(), 1));
    observations = valueRows(n, values_, change, h, nullptr, row);
    return true;
}

int KineticFitProblem::valueRows(int n, const std::vector<SpeciesArray>& values, const ColumnChanges& change,
                                 const FitVector& h, const std::vector<int16_t>* failed, const RowSink& row) {
    // handed over in blocks that stay in the nearest cache
    constexpr std::size_t kBlock = 128;
    std::array<double, kBlock> r; // written before they are handed over
    std::array<FitVector, kBlock> D;
    std::size_t filled = 0;
    int count = 0;
    takeData();
    const char* enters = enters_.data();
    const int16_t* failing = failed ? failed->data() : nullptr;
    const MessPunkt* points = ws_.ExpData.data();
    const double* observed = tickedCount_ == 1 ? observed_.data() : nullptr; // the one species' measured values
    std::array<const SpeciesArray*, 4> columns{};
    for (std::size_t j = 1; j <= static_cast<std::size_t>(n); ++j) columns[j] = change[j].data();
    const auto m = static_cast<std::size_t>(pointCount());
    for (std::size_t ii = 1; ii <= m; ++ii) {
        if (enters[ii] == 0 || (failing && failing[ii] != 0)) continue;
        for (int k = 0; k < tickedCount_; ++k) {
            const auto s = static_cast<std::size_t>(ticked_[static_cast<std::size_t>(k)]);
            FitVector& d = D[filled];
            d = FitVector{};
            for (std::size_t j = 1; j <= static_cast<std::size_t>(n); ++j)
                d[j] = h[j] != 0.0 ? fin(columns[j][ii][s] / h[j]) : 0.0;
            r[filled] = fin(values[ii][s] - (observed ? observed[ii] : points[ii].c[s]));
            if (++filled == kBlock) {
                row(std::span<const double>(r), std::span<const FitVector>(D));
                filled = 0;
            }
            ++count;
        }
    }
    if (filled > 0) row(std::span<const double>(r).first(filled), std::span<const FitVector>(D).first(filled));
    return count;
}

int KineticFitProblem::rowsOf(int n, FitVector& p, const RowSink& row, bool perValue) {
    if (int observations = 0; perValue && accurateRows(n, p, row, observations)) return observations;
    if (!perValue) {
        // the standard errors from the method's forward differences, slopes or not
        differenceRows(n, p, row);
        return activePointCount();
    }
    modelValues(p);
    // the values at p stay in values_ while every column comes from the
    // engine's changes; they are copied before the first that moves them
    bool moved = false;
    ColumnChanges& change = columnChanges_; // per column: the values' change over its step
    FitVector h{};
    longChanges_ = true;
    for (int j = 1; j <= n; ++j) {
        const double saved = p[j];
        h[j] = stepTaken(j, saved, derivativeStep(saved));
        auto& c = change[static_cast<std::size_t>(j)];
        // one column's rounding moves its standard error by as little as
        // itself; several may differ by little more than theirs
        if (n > 1 && centralChangesOf(p, j, c, h[j])) continue;
        if (changesOf(p, j, c)) continue;
        if (!moved) {
            modelValues(p);
            baseValues_ = values_;
            baseErrors_ = errors_;
            moved = true;
        }
        longChanges_ = false;
        p[j] = saved + derivativeStep(saved);
        modelValues(p);
        c = values_;
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t s = 1; s <= 5; ++s) c[i][s] -= baseValues_[i][s];
        for (std::size_t i = 0; i < baseErrors_.size(); ++i)
            baseErrors_[i] = static_cast<int16_t>(baseErrors_[i] | errors_[i]);
        p[j] = saved;
    }
    if (!moved) modelValues(p);
    return moved ? valueRows(n, baseValues_, change, h, &baseErrors_, row) : valueRows(n, values_, change, h, &errors_, row);
}

bool KineticFitProblem::centralChangesOf(const FitVector& p, int j, std::vector<SpeciesArray>& change, double& h) {
    // The changes over the derivative's step hold to a few roundings of a
    // long double of the values. Where the data fix one combination of the
    // parameters far better than another, the part of a column outside the
    // others' span is a sliver of it, and that rounding is magnified by as
    // much in the standard errors (A + B <=> 2P settled before the first
    // point: columns that differ by 2.9E-15 in values of 22, k1's error off
    // by 5E-04 of itself). Central differences over 64 such steps on either
    // side keep the rounding a hundred times smaller, their truncation (of
    // the order of the step's square, 1E-10 of the slope) far below it.
    const double pj = p[j];
    const double wide = kCentralSteps * derivativeStep(pj);
    const double up = pj + wide, down = pj - wide;
    std::vector<SpeciesArray>& below = change_;
    if (!changesOf(p, j, up, change) || !changesOf(p, j, down, below)) return false;
    for (std::size_t i = 0; i < change.size() && i < below.size(); ++i)
        for (std::size_t s = 1; s <= 5; ++s) change[i][s] -= below[i][s];
    h = up - down; // exact: the two lie within a factor 2 of each other
    return h != 0.0;
}

double KineticFitProblem::valueSize(const MessPunkt& pt) const {
    double size = 0.0;
    for (int k = 0; k < tickedCount_; ++k) size += 2 * std::fabs(pt.c[static_cast<std::size_t>(ticked_[static_cast<std::size_t>(k)])]);
    return size;
}

double KineticFitProblem::valueNoise(int i) const {
    const MessPunkt& pt = ws_.ExpData[static_cast<std::size_t>(i)];
    if (!integrated() || pt.exclude != 0) return 0.0;
    // a course holds each species to the integrator's tolerance of c(A,0)
    return kCourseTolerance * std::fabs(ws_.c0[1]) * tickedCount_;
}

void KineticFitProblem::takeSteps(int steps) {
    accurateSteps_ = steps;
    // each step rounds the values in long double, the roundings adding up at
    // random; a closed form's two values in long double round once each
    stepsRounding_ = kLongRoundings * std::sqrt(static_cast<double>(std::max(steps, 1)));
}

inline double KineticFitProblem::residualRounding(int i) const {
    // the model's values come near the measured ones, and each deviation is
    // their difference: a few units of the last place of both
    constexpr double kRoundings = 4 * std::numeric_limits<double>::epsilon();
    if (isTemperatureMode()) {
        const MessPunkt& pt = ws_.ExpData[static_cast<std::size_t>(i)];
        if (pt.exclude != 0) return 0.0;
        return kRoundings * (std::fabs(pt.c[1]) + (ws_.AuswModus == 6 ? 1.0 : std::fabs(static_cast<double>(ws_.c0Exp[1]))));
    }
    const auto ii = static_cast<std::size_t>(i);
    if (enters_[ii] == 0 || atFeed(times_[ii])) return 0.0;
    return kRoundings * sizes_[ii];
}

inline double KineticFitProblem::changeRounding(int i, double perSize) const {
    if (perSize == 0) return residualRounding(i);
    const auto ii = static_cast<std::size_t>(i);
    if (enters_[ii] == 0 || atFeed(times_[ii])) return 0.0;
    return perSize * sizes_[ii];
}

inline double KineticFitProblem::integrationError(int i, double seriesPerSize) const {
    const auto ii = static_cast<std::size_t>(i);
    if (!integrated() || enters_[ii] == 0) return 0.0;
    // columns from the series' courses in long double, each column's two on
    // the same steps, have no change of the steps between them, and the
    // series' truncation (a part in 1e16 of the total a step) changes over a
    // derivative's step by a few parts in a million of itself: they carry
    // the long double's roundings alone
    if (seriesPerSize != 0) return changeRounding(i, seriesPerSize);
    // the part of the integrator's error that changes with a parameter
    // between two courses a derivative's step apart: a fiftieth of its tolerance
    return 0.02 * kCourseTolerance * sizes_[ii];
}

FitProblem::Roundings KineticFitProblem::roundings() const {
    takeData();
    // those of the series' courses (once in a fit) go by the steps the series took
    if (accurateSteps_ == 0) return roundings_[longChanges_ ? 1 : 0];
    Roundings sum;
    const int m = pointCount();
    for (int i = 1; i <= m; ++i) {
        const double r = residualRounding(i);
        addRoundings(sum, r, changeRounding(i, stepsRounding_), integrationError(i, stepsRounding_));
    }
    return sum;
}

void KineticFitProblem::derivativeRows(int n, FitVector& p, const RowSink& row) {
    // k1 alone of a closed form: its slopes come with the values
    if (n == 1 && slopeRows(p, row)) return;
    differenceRows(n, p, row, true);
}

void KineticFitProblem::differenceRows(int n, FitVector& p, const RowSink& row, bool bySides) {
    if (isTemperatureMode()) {
        FitProblem::derivativeRows(n, p, row);
        return;
    }
    // The model's values depend on the parameters only, so evaluating them
    // once per column gives the residuals that evaluating each one would.
    const int m = pointCount();
    base_.assign(static_cast<std::size_t>(m + 1), 0.0);
    rows_.assign(static_cast<std::size_t>(m + 1), FitVector{});
    // the standard errors' rows at the lowest point take its residuals as
    // the sum of squares left them; the steps' rows need the values at p
    if (!bySides && lowestFor_ && *lowestFor_ == p && lowestResiduals_.size() == base_.size()) {
        base_ = lowestResiduals_;
    } else {
        modelValues(p);
        for (int i = 1; i <= m; ++i) base_[static_cast<std::size_t>(i)] = residualFromValues(i);
        if (bySides) {
            baseValues_ = values_;
            baseErrors_ = errors_;
        }
    }
    longChanges_ = true;
    for (int j = 1; j <= n; ++j) {
        const double h = derivativeStep(p[j]);
        const double saved = p[j];
        const double moved = stepTaken(j, saved, h);
        if (moved != 0.0 && changesOf(p, j, change_)) {
            for (int i = 1; i <= m; ++i) {
                const auto ii = static_cast<std::size_t>(i);
                rows_[ii][j] = fin(static_cast<double>(residualChange(i, change_[ii], bySides) / moved));
            }
            continue;
        }
        longChanges_ = false;
        p[j] = saved + h;
        modelValues(p);
        for (int i = 1; i <= m; ++i) {
            const auto ii = static_cast<std::size_t>(i);
            if (moved == 0.0) continue;
            rows_[ii][j] = bySides && baseErrors_[ii] == 0 && errors_[ii] == 0 ? fin(sidedChange(i) / moved)
                                                                               : fin((residualFromValues(i) - base_[ii]) / moved);
        }
        p[j] = saved;
    }
    row(std::span<const double>(base_).subspan(1), std::span<const FitVector>(rows_).subspan(1));
}

} // namespace vel
