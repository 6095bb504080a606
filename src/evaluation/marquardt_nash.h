#pragma once
// Nonlinear least squares by Marquardt's method in Nash's compact form:
// damped normal equations (lambda, phi), packed Cholesky solution, fixed
// bounds and masks on up to three parameters, standard errors and, where the
// iteration stopped short of the last shown digits, a final probe of each
// parameter on both sides.
//
// The minimiser knows nothing of kinetics or windows: it works on a
// FitProblem (the residuals of m points for a parameter vector) and reports
// run-time errors through plat::Messages.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/messages.h"

namespace vel {

/** Parameters 1..3 (element 0 unused), as the fitting window keeps them. */
using FitVector = std::array<double, 4>;

/** States of the bounds table. */
enum FitParState : int {
    kParAtUpper = -1, // held at the upper bound
    kParAtLower = -2, // held at the lower bound
    kParMasked = 0,   // not fitted
    kParFree = 1,
};

/** Forward-difference step of a parameter value. */
inline double derivativeStep(double pj) {
    constexpr double f = 1.7e-7;
    return ((pj < 0 ? -pj : pj) + f) * f;
}

/** A reference to the callable that takes the rows of a Jacobian, for the
 *  length of the call it is passed to: one indirect call a row, where
 *  std::function adds its own. A callable that also takes a block of rows
 *  (spans of r and D) gets the blocks a problem hands over in one call. */
class FitRowSink {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FitRowSink> &&
                 std::is_invocable_v<const F&, double, const FitVector&>)
    FitRowSink(const F& f) // NOLINT(google-explicit-constructor): lambdas are passed as they stand
        : target_(&f), row_([](const void* t, double r, const FitVector& D) { (*static_cast<const F*>(t))(r, D); }) {
        if constexpr (std::is_invocable_v<const F&, std::span<const double>, std::span<const FitVector>>)
            rows_ = [](const void* t, std::span<const double> r, std::span<const FitVector> D) {
                (*static_cast<const F*>(t))(r, D);
            };
    }
    void operator()(double r, const FitVector& D) const { row_(target_, r, D); }
    /** Rows r(i), D(i) in order: the same as handing them over one by one. */
    void operator()(std::span<const double> r, std::span<const FitVector> D) const {
        if (rows_ != nullptr) {
            rows_(target_, r, D);
            return;
        }
        for (std::size_t i = 0; i < r.size(); ++i) row_(target_, r[i], D[i]);
    }

private:
    const void* target_;
    void (*row_)(const void*, double, const FitVector&);
    void (*rows_)(const void*, std::span<const double>, std::span<const FitVector>) = nullptr;
};

/** A row taker and a block taker as one callable for FitRowSink. */
template <class Row, class Rows>
struct FitRowsTaker : Row, Rows {
    using Row::operator();
    using Rows::operator();
};
template <class Row, class Rows>
FitRowsTaker(Row, Rows) -> FitRowsTaker<Row, Rows>;

/** The residual function: m points, residual r_i(p) of each. Residuals and
 *  sums that leave the Double range raise vel::RunError. */
class FitProblem {
public:
    using RowSink = FitRowSink;

    virtual ~FitProblem() = default;
    /** m: the points whose residuals are summed (inactive ones give 0). */
    virtual int pointCount() const = 0;
    /** Points that enter S; they, not m, set the degrees of freedom. */
    virtual int activePointCount() const = 0;
    /** Residual of point i (1..m) for p. p may be changed and restored. */
    virtual double residual(int i, FitVector& p) = 0;
    /** S = sum of r_i² over i = 1..m. */
    virtual double sumOfSquares(FitVector& p);
    /** r_1..r_m at p into r (r[0] unused): the residuals derivativeRows
     *  hands over, at another point. */
    virtual void residuals(FitVector& p, std::vector<double>& r);
    /** Residual of point i and its derivatives D(1..n) by p(1..n): forward
     *  differences with the step (|p_j| + 1.7e-7)·1.7e-7, p restored exactly. */
    virtual double derivatives(int n, int i, FitVector& p, FitVector& D);

    /** The terms whose absolute values add up to each point's residual,
     *  |r_i| = Σ_k |t_ik|, of points 1..m in order; `point` gets each term's
     *  point. S has a kink wherever a term of a point with several changes
     *  sign. By default each residual is the only term of its point. */
    virtual void residualTerms(FitVector& p, std::vector<double>& terms, std::vector<int>& point);
    /** Whether a point's residual sums several terms, so that S has kinks. */
    virtual bool hasKinks() const { return false; }
    /** Whether the model values are integrated step by step: their
     *  differences carry the integrator's noise, and where the model no
     *  longer depends on a parameter its column of the Jacobian is that noise. */
    virtual bool integrated() const { return false; }
    /** The error of an integrated course's values at point i, summed over
     *  what its residual sums (0 for exact ones): S at two points far apart
     *  differs by up to twice Σ |r_i| times it where the model is the same. */
    virtual double valueNoise(int /*i*/) const { return 0.0; }
    /** Whether the rows of errorRows are the model's exact slopes, not
     *  differences: they carry their rounding alone, no truncation. */
    virtual bool exactDerivatives() const { return false; }

    /** The observations the standard errors come from, with their
     *  derivatives by p(1..n), handed to `row`; returns how many enter (they
     *  set the degrees of freedom). By default the residuals of
     *  derivativeRows and the points that enter S. The columns' errors are
     *  measured on them, at p and one step on. */
    virtual int errorRows(int n, FitVector& p, const RowSink& row);
    /** On while the standard errors where a fit ends are computed: errorRows
     *  may then take its columns from dearer, more accurate courses (once
     *  per fit, not at every step). */
    virtual void accurateColumns(bool /*on*/) {}

    /** What the points' residuals and columns carry beyond what the
     *  parameters do, point by point, each summed in squares over the
     *  points in their order (one pass over them, not a call per point). */
    struct Roundings {
        /** The rounding of each residual, from the size of the numbers it is
         *  computed from: a change of the residual below it says nothing
         *  about the parameters. */
        double residual = 0.0;
        /** The rounding of each residual's change over a derivative's step
         *  in the last columns errorRows gave (that of two residuals, or
         *  less where they came from more accurate courses). */
        double change = 0.0;
        /** The error each point's model values hold to in an integrated
         *  course (0 for exact ones): two courses a derivative's step apart
         *  that differ there by no more than that differ by the integrator's
         *  error. Of the courses the last columns of errorRows came from,
         *  where those are more accurate than the integrator's. */
        double integration = 0.0;
        /** The larger of the two at each point: the noise of its columns. */
        double changeOrIntegration = 0.0;
    };
    /** The roundings as they stand now (after the last errorRows); all 0
     *  where none is known. */
    virtual Roundings roundings() const { return {}; }

    /** The parameters the measured values suggest on their own, p's others
     *  kept (the scale of the rate constants from the points' times, say):
     *  one of the places the search for a start from which the fit finds
     *  the minimum looks around. None where the problem knows none. */
    virtual std::optional<FitVector> dataScaledStart(int /*n*/, const FitVector& /*p*/) const { return std::nullopt; }

    /** Hands residual and derivatives of points 1..m, in order, to `row`;
     *  by default from derivatives(). A problem may compute them another way
     *  as long as the numbers are the same, or the exact slopes where its
     *  model has them in closed form, or, where a residual sums absolute
     *  deviations, each deviation's difference with its sign at p (the
     *  residual's own difference crosses its kink at 0 where a deviation
     *  lies within the step, while the square S sums is smooth there). */
    virtual void derivativeRows(int n, FitVector& p, const RowSink& row);
};

/** Bounds, fixed flags and limits of one fit. */
struct FitSettings {
    FitVector lower{0, 1e-7, 1e-7, 1e-7};
    FitVector upper{0, 1e5, 2e5, 1e5};
    std::array<int16_t, 4> fixed{};   // ParFixiert(1..3): -1 = not fitted
    int jacobianLimit = 125;
    int evaluationsPerParameter = 100; // evaluation limit = this · n
    /** Evaluations of the search that goes on until the last shown digits
     *  hold, all the rounds of one leg together: this · n. */
    int searchEvaluationsPerParameter = 500;
    /** Whether the steps after the iteration move a parameter by its
     *  logarithm (a rate constant) or as it is (an order, an energy). */
    std::array<bool, 4> logScale{false, true, true, true};

    /** The bounds and limits of fitting mode AuswModus (above 5: the
     *  temperature fits, with p(1) up to 1e18 and doubled limits). */
    static FitSettings forMode(int auswModus, const std::array<int16_t, 4>& parFixiert);
};

/** Whether the numbers a fit ends with may be shown as a fitted result. */
enum class FitOutcome {
    Fitted,       // a minimum: no change of a parameter in its last shown digit lowers S
    NotMoved,     // no step was taken although the start is no minimum: there the model
                  // hardly depends on the parameters (every model value 0, for instance)
    NotImproved,  // S at the parameters returned is not below S at the start
    NoStdErrors,  // the parameters moved, but the data do not determine them: no standard errors
    RunError,     // a run-time error ended the fit (and was shown)
    AtBound,      // a fitted parameter ended at a bound of its range (state says which): not fitted there
    StoppedShort, // a change of a parameter in its last shown digit still lowers S: the search
                  // that goes on where the iteration stopped ran out of rounds or evaluations
};

/** What a run found where it ended: the facts its outcome is read from. */
struct FitFacts {
    bool neverMoved = false;    // the iteration took no step although its start is no minimum
    bool lowered = true;        // S ended below the start's, or the run took no step, or it ended at a
                                // minimum within a unit of the last shown digits of the start
    bool atBound = false;       // a fitted parameter shows a bound's value, or S falls towards a bound
                                // of one that ended within a decade of it and that the final Jacobian
                                // does not see off the bound (state says which)
    bool atMinimum = false;     // no change of a fitted parameter in its last shown digit lowers S
    bool determined = false;    // the final Jacobian's columns determine every fitted parameter
                                // (their standard errors were computed)
    bool fallsToAFloor = false; // from where it stopped, S falls to a floor as the rate constants
                                // grow together, with no minimum on the way
};

/** What a run did, beyond the parameters, errors and flag it hands back. */
struct FitRun {
    int evaluations = 0;         // ifn of the first iteration and its probing
    int jacobians = 0;           // igrad of the first iteration
    int searchEvaluations = 0;   // evaluations after it, until the last shown digits hold
    int steps = 0;               // accepted steps, and moves of the search
    bool converged = false;      // the convergence test of the first iteration was met
    bool runError = false;       // a run-time error ended the fit (and was shown)
    bool iterationLimit = false; // fehler = -1: a limit ended the iteration short of a minimum
    std::array<int, 4> state{};  // bounds-table states at the end; a fitted parameter that
                                 // ended on the value of a bound is marked as held there
    double startS = 0;           // S at the start values (after the bounds)
    double endS = 0;             // S at the parameters returned
    FitFacts facts;              // where it ended, as found there
    FitOutcome outcome = FitOutcome::Fitted; // read from the facts of the run the fit ends with
};

/** Fits p(1..n) to the problem. se(i) is the standard error of p(i): 0 for a
 *  masked parameter or one held at a bound, -9999 when none could be
 *  computed (also where the data do not tell the parameters apart: the
 *  smallest singular value of the Jacobian, its columns scaled alike, within
 *  the error of its forward differences (of an integrated model, within the
 *  noise its columns carry), a column of no change of the
 *  residuals, or a column of an integrated model not well above its own
 *  error, measured by taking it again one step on: the integrator's noise
 *  where the model no longer depends on the parameter). A run-time error is shown in a box titled "Meldung von Sub
 *  MarquardtNashFitting", every se = -9999, fehler = 0 and p stays as it stood.
 *
 *  The damped iteration stops when no parameter moves any more, or its
 *  undamped step stays within a sixteenth of every fitted parameter's last
 *  shown digit (the steps after it would move no digit the boxes show), or
 *  where it crawls (S fell by less than half over its last eight
 *  Jacobians: along a narrow curved valley its steps shrink to a sliver of
 *  the way), or at its limits. It stalls short of the minimum where S has a kink (the fitting
 *  window's sum over several species has one wherever a deviation changes
 *  sign) or where its derivatives are rough, so the fit goes on from there:
 *  trust-region steps on a model that keeps the kinks (where S has them, or
 *  a limit or a crawl ended the iteration), a search down the floor of a
 *  long narrow curved valley (one parameter takes values along it, its moves
 *  doubled while S falls, and at each the others go down to the floor by
 *  scaled steps), and a search along each parameter, until no
 *  change of a fitted parameter by one unit of its last shown digit (the
 *  seventh significant) lowers S. Then p is taken to the values the
 *  parameters' boxes show (their Single's seven digits) and moved over them
 *  while a change of one by one unit of its last digit lowers S (moves that
 *  lower S lengthen, so that a parameter the data hardly fix does not crawl
 *  to its lowest shown value or its bound, and the way a whole pass of them
 *  went is taken again, doubled, down a narrow valley; where they come below
 *  where the search stood, the search goes on from there; the same shown
 *  values, or a search back at the floor the last descent began from,
 *  descend as they did before, without a second descent): the result
 *  is given in the digits shown, and S, the RMS drawn from it and the
 *  standard errors (from the problem's error rows there) are those of the
 *  values shown. Only then is the outcome Fitted, and fehler = 0. The search
 *  goes in legs of eight rounds and one share of evaluations; in the run
 *  from the fit's start, where a leg ended short of the minimum having
 *  lowered S clearly and beyond the model values' noise (down a long curved
 *  valley), another goes on from the values shown where it ended, with a
 *  fresh share, up to eight shares beyond the first in all. When the
 *  search ends short of the minimum it is StoppedShort and
 *  fehler = -1 if a limit had ended the iteration, else 0.
 *  p is the lowest point found; a parameter that ends at a bound makes the
 *  outcome AtBound.
 *  A fit that does not end as Fitted is run again without messages: from
 *  the lowest starts (in S) of a low-discrepancy set in the boxes a factor
 *  10 around the start, around where the first run ended and around the
 *  values the data suggest (FitProblem::dataScaledStart), and over the
 *  whole range of the parameters; the lowest result is the fit's (where the
 *  first run stopped short or ended undetermined, only one no higher than
 *  where it stood). Else the first run that ends as Fitted is the result:
 *  from the start with the search alone (its steps move rate constants by
 *  their logarithms, so a constant the data hardly fix does not land on
 *  its bound in one step), from the start with its rate constants a
 *  factor √10 lower (a slower reaction, whose later points do not run to
 *  their end on the way), and where the
 *  first run did not move, from the edge nearest to the start, within a
 *  factor 10, at which the model values begin to depend on the parameters
 *  (a narrow basin beside a flat S, which the set of starts may step over;
 *  a result there counts where it is no higher than the start). Where none
 *  ends as Fitted, but a run went below
 *  the start, no higher than where the first run ended however that failed
 *  (below it in the seventh digit where a parameter of it ended at a bound),
 *  and the data do not determine the parameters there, that run's
 *  NoStdErrors is the outcome. So it is where the fit stopped short, but S
 *  falls from there to a floor as the rate constants grow together, with no
 *  minimum on the way (every reaction settled before the first point, only
 *  their ratios telling): p is then a point on that floor. */
FitRun MarquardtNashFitting(int n, FitVector& p, FitVector& se, int16_t& fehler,
                            FitProblem& problem, const FitSettings& settings,
                            plat::Messages& messages);

/** After a fit that did not end as Fitted: a start from which it does. Each
 *  fitted parameter in turn takes the powers of ten within its bounds (the
 *  others kept at their best so far), the smallest S wins, and the fit is run
 *  from there without messages. Empty when no such start is better than
 *  `start` or the fit from it does not end as Fitted. */
std::optional<FitVector> SuggestFitStart(int n, const FitVector& start, FitProblem& problem,
                                         const FitSettings& settings);

} // namespace vel
