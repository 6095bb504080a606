#include "evaluation/fit_problem.h"

#include <cmath>
#include <utility>

#include "shared/run_error.h"

namespace vel {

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
    : ws_(ws), engine_(std::move(engine)), species_(species) {}

void KineticFitProblem::applyParameters(const FitVector& p) {
    for (int j = 1; j <= 3; ++j) ws_.kConst[j] = p[j];
    if (ws_.AuswModus == 2) ws_.nOrdnung = toSingle(p[2]);
}

double KineticFitProblem::rateConstant(const FitVector& p, double T, double& e) const {
    e = fin(std::exp(-checkedDiv(p[2], kGasConstant * T)));
    const double k = ws_.kTGesetz == 2 ? p[1] * T * e : p[1] * e;
    return fin(k);
}

double KineticFitProblem::residual(int i, FitVector& p) {
    const MessPunkt& pt = ws_.ExpData[i];
    if (!isTemperatureMode()) {
        applyParameters(p);
        if (ws_.NumModell != 0 && !fqsAktiv_) {
            int16_t err = 0; // a failed simulation leaves the old curves; not looked at
            engine_.calcZeitverlauf(ws_, ws_.ModelNr, ws_.tMax, err);
        }
        if (pt.exclude != 0) return 0.0;
        double r = 0.0;
        bool evaluated = false;
        SpeciesArray c{};
        int16_t err = 0;
        for (int j = 1; j <= 5; ++j) {
            if (!species_[j]) continue;
            if (!evaluated) {
                engine_.calcConcAtTime(ws_, ws_.ModelNr, pt.t, c, err);
                evaluated = true;
            }
            if (err == 0) r = fin(r + std::fabs(c[j] - pt.c[j]));
        }
        return r;
    }
    if (pt.exclude != 0 || !(pt.T > 0.0)) return 0.0;
    double e = 0.0;
    const double k = rateConstant(p, pt.T, e);
    if (ws_.AuswModus == 6) return fin(std::exp(-k * pt.t)) - pt.c[1];
    // 2A => P from c0(A) of the data
    const double inv0 = checkedDiv(1.0, static_cast<double>(ws_.c0Exp[1]));
    return checkedDiv(1.0, fin(inv0 + 2.0 * k * pt.t)) - pt.c[1];
}

double KineticFitProblem::sumOfSquares(FitVector& p) {
    fqsAktiv_ = true;
    applyParameters(p);
    if (ws_.NumModell != 0) {
        int16_t err = 0;
        engine_.calcZeitverlauf(ws_, ws_.ModelNr, ws_.tMax, err);
    }
    double s = 0.0;
    try {
        s = FitProblem::sumOfSquares(p);
    } catch (...) {
        fqsAktiv_ = false;
        throw;
    }
    fqsAktiv_ = false;
    return s;
}

double KineticFitProblem::derivatives(int n, int i, FitVector& p, FitVector& D) {
    if (ws_.AuswModus == 6 && ws_.kTGesetz == 1) {
        const MessPunkt& pt = ws_.ExpData[i];
        for (int j = 1; j <= n; ++j) D[j] = 0.0;
        if (pt.exclude == 0 && pt.T > 0.0) {
            double e = 0.0;
            rateConstant(p, pt.T, e);
            const double E = fin(std::exp(fin(-p[1] * pt.t * e)));
            D[1] = fin(-pt.t * e * E);
            if (n >= 2) D[2] = fin(checkedDiv(-p[1] * D[1], kGasConstant * pt.T));
        }
        return residual(i, p);
    }
    return FitProblem::derivatives(n, i, p, D);
}

} // namespace vel
