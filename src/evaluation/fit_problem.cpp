#include "evaluation/fit_problem.h"

#include <cmath>
#include <utility>

#include "engine/conc_at_time.h"
#include "engine/time_course.h"
#include "evaluation/temperature_law.h"
#include "platform/run_error.h"

namespace vel {

FitEngine kineticsEngine() {
    return {[](Workspace& ws, int model, double tEnd, int16_t& err) { CalcZeitverlauf(ws, model, tEnd, err); },
            [](Workspace& ws, int model, double t, SpeciesArray& c, int16_t& err) {
                CalcConcAtTime(ws, model, t, c, err);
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

namespace {

/** Holds FQSAktiv for one scope, also when a run-time error leaves it. */
class SimulatedScope {
public:
    explicit SimulatedScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~SimulatedScope() { flag_ = false; }
    SimulatedScope(const SimulatedScope&) = delete;
    SimulatedScope& operator=(const SimulatedScope&) = delete;

private:
    bool& flag_;
};

} // namespace

KineticFitProblem::KineticFitProblem(Workspace& ws, FitEngine engine, const SpeciesChoice& species)
    : ws_(ws), engine_(std::move(engine)), species_(species) {}

void KineticFitProblem::applyParameters(const FitVector& p) {
    for (int j = 1; j <= 3; ++j) ws_.kConst[j] = p[j];
    if (ws_.AuswModus == 2) ws_.nOrdnung = toSingle(p[2]);
}

int KineticFitProblem::deviationsAt(const MessPunkt& pt, std::array<double, 5>& d) {
    int n = 0;
    bool evaluated = false;
    SpeciesArray c{};
    for (int j = 1; j <= 5; ++j) {
        if (!species_[j]) continue;
        if (!evaluated) {
            int16_t err = 0;
            engine_.calcConcAtTime(ws_, ws_.ModelNr, pt.t, c, err);
            if (err != 0) return 0;
            evaluated = true;
        }
        d[static_cast<std::size_t>(n++)] = c[j] - pt.c[j];
    }
    return n;
}

double KineticFitProblem::residual(int i, FitVector& p) {
    const MessPunkt& pt = ws_.ExpData[i];
    if (!isTemperatureMode()) {
        applyParameters(p);
        if (ws_.NumModell != 0 && !fqsAktiv_) simulate(p);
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

void KineticFitProblem::simulate(const FitVector& p) {
    applyParameters(p);
    int16_t err = 0; // a failed simulation leaves the old curves; not looked at
    engine_.calcZeitverlauf(ws_, ws_.ModelNr, ws_.tMax, err);
}

double KineticFitProblem::sumOfSquares(FitVector& p) {
    SimulatedScope scope(fqsAktiv_);
    applyParameters(p);
    if (ws_.NumModell != 0) simulate(p);
    return FitProblem::sumOfSquares(p);
}

void KineticFitProblem::residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point) {
    if (isTemperatureMode()) {
        FitProblem::residualTerms(p, terms, point);
        return;
    }
    terms.clear();
    point.clear();
    SimulatedScope scope(fqsAktiv_);
    applyParameters(p);
    if (ws_.NumModell != 0) simulate(p);
    for (int i = 1; i <= pointCount(); ++i) {
        const MessPunkt& pt = ws_.ExpData[i];
        if (pt.exclude != 0) continue;
        std::array<double, 5> d{};
        const int n = deviationsAt(pt, d);
        for (int j = 0; j < n; ++j) {
            terms.push_back(fin(d[static_cast<std::size_t>(j)]));
            point.push_back(i);
        }
    }
}

double KineticFitProblem::derivatives(int n, int i, FitVector& p, FitVector& D) {
    if (ws_.AuswModus == 6 && ws_.kTGesetz == 1) {
        const MessPunkt& pt = ws_.ExpData[i];
        for (int j = 1; j <= n; ++j) D[j] = 0.0;
        if (pt.exclude == 0 && pt.T > 0.0) {
            const double e = ActivationTerm(p[2], pt.T);
            const double E = fin(std::exp(fin(-p[1] * pt.t * e)));
            D[1] = fin(-pt.t * e * E);
            if (n >= 2) D[2] = fin(checkedDiv(-p[1] * D[1], kGasConstant * pt.T));
        }
        return residual(i, p);
    }
    return FitProblem::derivatives(n, i, p, D);
}

void KineticFitProblem::derivativeRows(int n, FitVector& p, const RowSink& row) {
    if (isTemperatureMode() || ws_.NumModell == 0) {
        FitProblem::derivativeRows(n, p, row);
        return;
    }
    // The simulated course depends on the parameters only, so simulating once
    // per column gives the residuals that simulating for each one would.
    const int m = pointCount();
    base_.assign(static_cast<std::size_t>(m + 1), 0.0);
    rows_.assign(static_cast<std::size_t>(m + 1), FitVector{});
    {
        SimulatedScope scope(fqsAktiv_);
        simulate(p);
        for (int i = 1; i <= m; ++i) base_[i] = residual(i, p);
        for (int j = 1; j <= n; ++j) {
            const double h = derivativeStep(p[j]);
            const double saved = p[j];
            p[j] = saved + h;
            simulate(p);
            for (int i = 1; i <= m; ++i) rows_[i][j] = fin((residual(i, p) - base_[i]) / h);
            p[j] = saved;
        }
    }
    for (int i = 1; i <= m; ++i) row(base_[i], rows_[i]);
}

} // namespace vel
