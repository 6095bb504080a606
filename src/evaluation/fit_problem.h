#pragma once
// The residual function of the fitting window: the current kinetic model (or,
// in the temperature fits, first- or second-order decay with Arrhenius or
// Eyring constants) against the measured points of the workspace.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "evaluation/marquardt_nash.h"
#include "shared/numerics.h"
#include "shared/workspace.h"

namespace vel {

/** The two engine routines the fit calls, so that the problem can be run on
 *  the engine or on a stand-in. Both report a run-time error through err = -1. */
struct FitEngine {
    /** CalcZeitverlauf(model, end time, err): simulates the course of the
     *  current kConst/nOrdnung/c0 into the workspace curves. */
    std::function<void(Workspace&, int model, double tEnd, int16_t& err)> calcZeitverlauf;
    /** CalcConcAtTime(model, t, c, err): concentrations c(1..5) at t. */
    std::function<void(Workspace&, int model, double t, SpeciesArray& c, int16_t& err)> calcConcAtTime;
};

/** The kinetics engine's own routines. */
FitEngine kineticsEngine();

/** The species the window's check boxes chkConcFQS(1..5) choose: true where
 *  a box is visible and ticked (element 0 unused). */
using SpeciesChoice = std::array<bool, 6>;

/** Points that enter the sum of squares in fitting mode ws.AuswModus: active
 *  points (with T > 0 in the temperature fits), none when no species is
 *  chosen in the other modes. The window compares this, not AnzMesspunkte,
 *  with the number of parameters. */
int CountFitPoints(const Workspace& ws, const SpeciesChoice& species);

/** The model of fitting mode ws.AuswModus (1 k fit, 2 order fit, 6/7
 *  temperature fits with ws.kTGesetz) against ws.ExpData(1..AnzMesspunkte).
 *  Each evaluation writes the parameters into kConst (and nOrdnung in mode 2)
 *  and, for the numerically integrated models, simulates first. */
class KineticFitProblem : public FitProblem {
public:
    KineticFitProblem(Workspace& ws, FitEngine engine, const SpeciesChoice& species);
    /** The same on the kinetics engine. */
    KineticFitProblem(Workspace& ws, const SpeciesChoice& species)
        : KineticFitProblem(ws, kineticsEngine(), species) {}

    int pointCount() const override { return ws_.AnzMesspunkte; }
    int activePointCount() const override { return CountFitPoints(ws_, species_); }
    double residual(int i, FitVector& p) override;
    double sumOfSquares(FitVector& p) override;
    double derivatives(int n, int i, FitVector& p, FitVector& D) override;
    /** The deviations of the ticked species, one term each, in the
     *  concentration modes; the residual itself in the temperature modes. */
    void residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point) override;
    /** For the numerically integrated models one simulation per column of
     *  the Jacobian; the same numbers as simulating for every residual. */
    void derivativeRows(int n, FitVector& p, const RowSink& row) override;

private:
    void applyParameters(const FitVector& p);
    void simulate(const FitVector& p);
    bool isTemperatureMode() const { return ws_.AuswModus > 5; }
    /** The model's deviations c(j) - c_measured(j) at pt for the ticked
     *  species, in slot order; how many (0 where none is ticked, or where the
     *  engine gives no values at pt.t: the point adds nothing then). */
    int deviationsAt(const MessPunkt& pt, std::array<double, 5>& d);

    Workspace& ws_;
    FitEngine engine_;
    SpeciesChoice species_;
    bool fqsAktiv_ = false; // the course is simulated for the current parameters already
    std::vector<double> base_;   // work rows of derivativeRows
    std::vector<FitVector> rows_;
};

} // namespace vel
