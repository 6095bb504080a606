#pragma once
// The residual function of the fitting window: the current kinetic model (or,
// in the temperature fits, first- or second-order decay with Arrhenius or
// Eyring constants) against the measured points of the workspace.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "evaluation/marquardt_nash.h"
#include "shared/numerics.h"
#include "shared/workspace.h"

namespace vel {

/** The species the window's check boxes chkConcFQS(1..5) choose: true where
 *  a box is visible and ticked (element 0 unused). */
using SpeciesChoice = std::array<bool, 6>;

/** The two engine routines the fit calls, so that the problem can be run on
 *  the engine or on a stand-in. Both report a run-time error through err = -1. */
struct FitEngine {
    /** CalcZeitverlauf(model, end time, err): simulates the course of the
     *  current kConst/nOrdnung/c0 into the workspace curves. */
    std::function<void(Workspace&, int model, double tEnd, int16_t& err)> calcZeitverlauf;
    /** CalcConcAtTime(model, t, c, err): concentrations c(1..5) at t. */
    std::function<void(Workspace&, int model, double t, SpeciesArray& c, int16_t& err)> calcConcAtTime;
    /** The concentrations c(1..5) at each of `times` (any order) for the
     *  current constants in one go, err(i) = -1 where the model has no value
     *  at times(i), 0 where it has; the slots of the model's species are
     *  written (at least those `wanted` marks: the others' values may be
     *  skipped). False for a case it does not take (nothing written): then
     *  the course is simulated and calcConcAtTime asked at each time. May
     *  be empty. */
    std::function<bool(Workspace&, int model, std::span<const double> times, std::span<SpeciesArray> c,
                       std::span<int16_t> err, const SpeciesChoice& wanted)>
        concentrationsAt;
    /** The slopes dc/dk1 of species slot `slot` at each of `times`, from
     *  the values c that concentrationsAt gave there, where the model has
     *  them in closed form: a Jacobian of k1 alone without a second
     *  evaluation. False where it has none (written in part or not at all):
     *  then forward differences. May be empty. */
    std::function<bool(int model, std::span<const double> times, std::span<const SpeciesArray> c, int slot,
                       std::span<double> slope)>
        slopesAt;
    /** The change of the model's values at each of `times` when the
     *  constants go from the current kConst to `moved`, in the model's
     *  slots, where its closed form has it more accurately than the
     *  difference of two evaluations (ClosedFormChanges); `at` the values
     *  concentrationsAt gave there for kConst. False where it has none
     *  (nothing written): then the difference. May be empty. */
    std::function<bool(const Workspace&, int model, std::span<const double> times, const RateConstArray& moved,
                       std::span<SpeciesArray> change, std::span<const SpeciesArray> at)>
        changesAt;
};

/** The kinetics engine's own routines. A fit takes its model values from
 *  the closed forms (one evaluation for all points) and, for the numerically
 *  integrated models, from the course integrated straight to each measured
 *  time, not through the 200 intervals of a drawn course. */
FitEngine kineticsEngine();

/** Points that enter the sum of squares in fitting mode ws.AuswModus: active
 *  points (with T > 0 in the temperature fits), none when no species is
 *  chosen in the other modes. The window compares this, not AnzMesspunkte,
 *  with the number of parameters. */
int CountFitPoints(const Workspace& ws, const SpeciesChoice& species);

/** The model of fitting mode ws.AuswModus (1 k fit, 2 order fit, 6/7
 *  temperature fits with ws.kTGesetz) against ws.ExpData(1..AnzMesspunkte).
 *  Each evaluation writes the parameters into kConst (and nOrdnung in mode 2)
 *  and, for the numerically integrated models, simulates first. */
class KineticFitProblem final : public FitProblem {
public:
    KineticFitProblem(Workspace& ws, FitEngine engine, const SpeciesChoice& species);
    /** The same on the kinetics engine. */
    KineticFitProblem(Workspace& ws, const SpeciesChoice& species)
        : KineticFitProblem(ws, kineticsEngine(), species) {}

    /** In the temperature modes A (the Eyring factor) and EA (h#) from the
     *  straight line of ln k (ln(k/T)) over 1/T through the rate constant
     *  each point's own decay gives; in the concentration modes every rate
     *  constant the inverse of the points' mean time (the order kept). */
    std::optional<FitVector> dataScaledStart(int n, const FitVector& p) const override;
    int pointCount() const override { return ws_.AnzMesspunkte; }
    int activePointCount() const override {
        takeData();
        return activeCount_;
    }
    double residual(int i, FitVector& p) override;
    double sumOfSquares(FitVector& p) override;
    void residuals(FitVector& p, std::vector<double>& r) override;
    double derivatives(int n, int i, FitVector& p, FitVector& D) override;
    /** The deviations of the ticked species, one term each, in the
     *  concentration modes; the residual itself in the temperature modes. */
    void residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point) override;
    /** Several species ticked in a concentration mode. */
    bool hasKinks() const override;
    /** A numerical model's course (A => P of order n takes its exact one). */
    bool integrated() const override { return ws_.NumModell != 0 && ws_.ModelNr != 20; }
    /** The integrator's tolerance of c(A,0), once per ticked species. */
    double valueNoise(int i) const override;
    /** The temperature fits' closed forms have their slopes. */
    bool exactDerivatives() const override { return isTemperatureMode(); }
    /** In the concentration modes the deviation of each ticked species at
     *  each point, its change taken with its sign: with several species the
     *  sum of their absolute values has kinks where a fit's minimum often
     *  lies, and its derivatives there tell one side only (the standard
     *  errors of the same model fitted to every measured value); of one
     *  species S is smooth where its deviation crosses 0, and the change of
     *  the absolute value over the step, which turns there, would give the
     *  standard errors of a slope the model does not have. In the
     *  temperature modes the residuals. */
    int errorRows(int n, FitVector& p, const RowSink& row) override { return rowsOf(n, p, row, !isTemperatureMode()); }
    /** A numerical model's columns from its courses by the Taylor series in
     *  long double, each column's two on the same steps, where the series
     *  takes the course (accurateRows). */
    void accurateColumns(bool on) override {
        accurate_ = on;
        takeSteps(0);
    }
    /** Each residual's: a few roundings of the measured values (and of 1,
     *  the fraction of the first-order temperature fit) it is computed
     *  from. Each change's: of columns from the series' courses
     *  (accurateRows), a few roundings of a long double per step of the
     *  series; of columns from a closed form's changes in long double
     *  (changesAt), a few roundings of a long double. Each integration
     *  error: a fiftieth of the integrator's relative tolerance of the
     *  point's values; of columns from the series' courses, their rounding.
     *  They depend on the data and on how the last columns came, and are
     *  summed once for each. */
    Roundings roundings() const override;
    /** In the concentration modes the model's values at every point once per
     *  column of the Jacobian, each deviation's change taken with its sign
     *  at p (differenceRows bySides).
     *  k1 alone on one species of a model whose closed form has its slopes
     *  (model 2): the exact slopes, from the values at p, without a second
     *  evaluation (the standard errors still come from differenceRows). */
    void derivativeRows(int n, FitVector& p, const RowSink& row) override;

private:
    void applyParameters(const FitVector& p);
    /** The change the model sees when parameter j moves from pj by h. */
    double stepTaken(int j, double pj, double h) const;
    void simulate(const FitVector& p);
    bool isTemperatureMode() const { return ws_.AuswModus > 5; }
    /** An integrated course starts from the feed, whatever the parameters:
     *  its values at t = 0 are the same numbers at every evaluation, and the
     *  residual there carries no rounding that moves S or a column (closed
     *  forms may round their values at t = 0 by the constants). */
    bool atFeed(double t) const { return integrated() && !isTemperatureMode() && ws_.MMDiagramm == 0 && t == 0; }
    /** The roundings of point i, as roundings() sums them: its residual's;
     *  its change's over a derivative's step, of values that round by
     *  `perSize` of the measured values' size (0: the residual's own); its
     *  values' error in an integrated course (or, `seriesPerSize` not 0,
     *  the rounding of the series' courses by that much). */
    double residualRounding(int i) const;
    double changeRounding(int i, double perSize) const;
    double integrationError(int i, double seriesPerSize) const;
    /** Point roundings r, c, e added to the sums. */
    static void addRoundings(Roundings& sum, double r, double c, double e);
    /** Twice the size of the ticked species' measured values at pt. */
    double valueSize(const MessPunkt& pt) const;
    /** The model's deviations c(j) - c_measured(j) at pt for the ticked
     *  species, in slot order, from the model's values c there (err: none);
     *  how many (0 where none is ticked, or where the model has no values at
     *  pt.t: the point adds nothing then). */
    int deviationsFrom(const MessPunkt& pt, const SpeciesArray& c, int16_t err, std::array<double, 5>& d) const;
    int deviationsAt(const MessPunkt& pt, std::array<double, 5>& d);
    /** The model's values at every point (1..m) for p into values_/errors_
     *  (concentration modes). */
    void modelValues(const FitVector& p);
    /** The residual of point pt from the model's values c there (err: none). */
    double residualOf(const MessPunkt& pt, const SpeciesArray& c, int16_t err) const;
    /** The residual of point i from values_. */
    double residualFromValues(int i) const;
    /** The change of the model's values at every point (1..m) when
     *  parameter j moves from p(j) by the derivative's step, from the
     *  engine's changesAt, into change; false where it has none. */
    bool changesOf(const FitVector& p, int j, std::vector<SpeciesArray>& change);
    /** The same when parameter j moves from p(j) to `to`. */
    bool changesOf(const FitVector& p, int j, double to, std::vector<SpeciesArray>& change);
    /** The change of the model's values at every point (1..m) between
     *  parameter j a central difference's step below p(j) and as far above
     *  it, from changesAt, into change, and that step's width into h; false
     *  where changesAt has none. */
    bool centralChangesOf(const FitVector& p, int j, std::vector<SpeciesArray>& change, double& h);
    /** The change of point i's residual (with the values at p in values_)
     *  when its values change by `change`: the difference of its absolute
     *  values, or (`bySides`) each deviation's change with its sign at p,
     *  as sidedSum takes it. */
    long double residualChange(int i, const SpeciesArray& change, bool bySides) const;
    /** Rows of the Jacobian of k1 alone on one species from the engine's
     *  slopes at p; false where the engine has none. */
    bool slopeRows(FitVector& p, const RowSink& row);
    /** The rows by the method's forward differences of the residuals, or
     *  (`bySides`) of each deviation taken with its sign at p: where a
     *  deviation lies within the change the step makes of it, the residual's
     *  difference crosses its kink at 0 and says nothing of its slope, while
     *  the square the fit sums is smooth there. */
    void differenceRows(int n, FitVector& p, const RowSink& row, bool bySides = false);
    /** Σ over the ticked species of the change dc of each deviation at pt
     *  from the model's values c, with the deviation's sign (0 rises
     *  either way, as forward differences see it). */
    double sidedSum(const MessPunkt& pt, const SpeciesArray& c, const SpeciesArray& dc) const;
    /** The change of point i's residual from baseValues_ to values_, each
     *  deviation with its sign at the base, as slopeRows takes it. */
    double sidedChange(int i) const;
    /** The rows of errorRows, with `perValue` the deviation of each ticked
     *  species at each point (errorRows in the concentration modes), else
     *  the residuals; how many observations enter. */
    int rowsOf(int n, FitVector& p, const RowSink& row, bool perValue);
    /** rowsOf's deviations of each ticked species from the changes
     *  TaylorChanges gives; false (no row handed over) where it does not
     *  take the course. */
    bool accurateRows(int n, FitVector& p, const RowSink& row, int& observations);
    /** Per column (1..3), the model values' change over its step at each point. */
    using ColumnChanges = std::array<std::vector<SpeciesArray>, 4>;
    /** Hands over the deviation of each ticked species from `values` at
     *  every point that enters (and, with `failed`, whose values did not
     *  fail), its columns `change` over the steps `h`; how many rows. */
    int valueRows(int n, const std::vector<SpeciesArray>& values, const ColumnChanges& change, const FitVector& h,
                  const std::vector<int16_t>* failed, const RowSink& row);

    Workspace& ws_;
    FitEngine engine_;
    SpeciesChoice species_;
    /** The points' times, where one species is ticked its measured values,
     *  each point's valueSize, whether it enters and how many points enter,
     *  taken from the data once: they stay as they are during a fit, and a
     *  pass over copies side by side costs a fraction of one over the points. */
    void takeData() const {
        if (times_.size() != static_cast<std::size_t>(ws_.AnzMesspunkte) + 1) takeDataNow();
    }
    void takeDataNow() const;

    mutable std::vector<double> times_;    // the time of every point (element 0 unused)
    mutable std::vector<double> observed_; // the measured value of the one ticked species at every point
    mutable std::vector<double> sizes_;    // valueSize of every point
    mutable std::vector<char> enters_;     // 1 where the point is not excluded
    mutable int activeCount_ = 0;          // CountFitPoints
    /** roundings() where the last columns came as differences of two
     *  residuals, and where they came from a closed form's changes. */
    mutable std::array<Roundings, 2> roundings_{};
    std::vector<SpeciesArray> values_; // the model's values at them
    std::vector<int16_t> errors_;
    std::optional<FitVector> valuesFor_; // the parameters values_ belong to, where they came in one go
    std::array<int, 5> ticked_{};        // the ticked slots, ascending
    int tickedCount_ = 0;
    std::vector<double> slopes_; // the ticked species' slopes by k1, where the engine has them
    std::vector<double> residuals_;       // those of the last sum of squares
    std::vector<double> lowestResiduals_; // those of the lowest sum of squares so far,
    std::optional<FitVector> lowestFor_;  // at these parameters (values in one go)
    double lowestS_ = 0;
    std::vector<double> base_;   // work rows of derivativeRows and errorRows
    std::vector<SpeciesArray> baseValues_; // the model's values at p while the columns move it
    std::vector<int16_t> baseErrors_;
    std::vector<FitVector> rows_;
    std::vector<SpeciesArray> change_; // the values' change over a column's step, where changesOf gives it
    ColumnChanges columnChanges_;      // the columns of rowsOf
    std::vector<std::size_t> courseOrder_;           // accurateRows' points in the order of their times,
    std::vector<double> courseTimes_;                // their times,
    std::vector<std::array<double, 5>> courseStates_; // and the course's states there
    bool accurate_ = false;
    int accurateSteps_ = 0; // the steps of the series the last columns took, where they came that way
    /** A few roundings of a long double (of the values a closed form's changes come from). */
    static constexpr double kLongRoundings = 4 * static_cast<double>(std::numeric_limits<long double>::epsilon());
    double stepsRounding_ = kLongRoundings; // changeRounding's of a unit of valueSize (takeSteps)
    /** The steps of the series the last columns took (0: none), and their rounding. */
    void takeSteps(int steps);
    bool longChanges_ = false; // the last columns came from changesAt
};

} // namespace vel
