#pragma once
// The fitting window's fits drawn at random, and what a fit must show,
// computed apart from the program: the objective of the fit (per measured
// point the sum of the absolute deviations of the ticked species, squared
// and summed; in the temperature fits the deviations themselves) in long
// double from the models' own statement (closed forms, the Taylor series
// of tests/engine/taylor_reference.h, or for a stiff course the exact
// course of tests/engine/exact_course.h), the standard errors as the method
// defines them, and the RMS shown beside the curves.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "evaluation/fit_problem.h"
#include "support/kinked_minimum.h"
#include "shared/workspace.h"

namespace testing_support {

using LongFit = std::array<long double, 4>;

/** A fit as the fitting window hands it to the core: the workspace with the
 *  mode, model (or law), c0, the measured points and ParMaske; the ticked
 *  species, the fixed flags and the start; and the parameters the data were
 *  drawn from. */
struct FitCase {
    vel::Workspace ws;
    vel::SpeciesChoice species{};
    std::array<int16_t, 4> fixed{};
    int n = 0; // parameters of the mode (ParMaske)
    vel::FitVector truth{}, start{};
    double noise = 0; // the drawn scatter, relative to c(A,0)
    /** The inputs in one line, for a failing case's report. */
    std::string describe() const;
};

/** Draws a fit (inside a RapidCheck property): the k fit of any model 1..20
 *  with any non-empty set of its species, the order fit, and the first- and
 *  second-order temperature fits with either law. The first constant is
 *  drawn log-uniformly over 1e-6..1e4, the others within a factor 30 of it
 *  (so that a course stays within reach of the reference), c(A,0) over
 *  1e-3..1e3, the times over 0.3..10 of the reaction's own time scale, 4 to
 *  15 points rounded to six digits as typed, a scatter of 0 or 1e-7..3e-2 of
 *  c(A,0), start values within a factor 10 of the truth (now and then
 *  anywhere in the range) and now and then one parameter fixed. Models and
 *  counts are drawn uniformly whatever the size of the case. With
 *  VELORAN_FIT_MODEL=N set, only rate-constant fits of model N are drawn;
 *  with VELORAN_FIT_TEMPERATURE set, only temperature fits. */
FitCase drawFitCase();

/** A rate-constant fit (mode 1) of `model` on the species `ticked` alone:
 *  the points the model's course from c(A,0) = cA0, c(B,0) = cB0 with the
 *  constants k at the times 0, step, 2·step, ... (to four digits), every
 *  species of the model to six digits as typed, computed by the reference's
 *  series; k is the truth, `start` the start values. */
FitCase CourseFitCase(int model, const vel::FitVector& k, double cA0, double cB0, double step, int points, int ticked,
                      const vel::FitVector& start);

/** The fit's objective of a case, and what the window shows, in long double
 *  apart from the program. */
class FitReference {
public:
    explicit FitReference(const FitCase& c);

    /** The residual of each point (1..m; 0 for one that does not enter). */
    std::vector<long double> residuals(const vel::FitVector& p) const;
    /** S = Σ r_i². */
    long double objective(const vel::FitVector& p) const;
    /** Standard errors of the free parameters at p (0 for a fixed one): the
     *  Jacobian of the observations by the method's forward differences
     *  (analytic in the first-order Arrhenius fit; of a closed form with
     *  several free parameters by central differences over 64 of the
     *  method's steps on either side), σ² = their sum of
     *  squares/(observations − free parameters), se = √(σ²·(JᵀJ)⁻¹). The
     *  observations are the deviations of each measured value (with their
     *  signs: where one crosses 0 within the step, the difference of its
     *  absolute value would turn, a slope S does not have), the residuals
     *  in the temperature fits. Negative where JᵀJ is singular or too few
     *  observations enter. `changes`, where given, gets each free
     *  parameter's column times the method's step: how far that step moves
     *  the observations (a root of their sum of squares). `roughness`,
     *  where given, gets how far the long double rounding of the
     *  observations may move each standard error, relative to it (large
     *  where the columns differ by little more than that rounding). */
    LongFit standardErrors(const vel::FitVector& p, LongFit* changes = nullptr, LongFit* roughness = nullptr) const;
    /** The lifetimes of the fastest step over the points' times at p: the
     *  reference's series needs about this many steps (beyond 2e4 the course
     *  is stiff, and the tests' exact course for stiff constants computes it). */
    long double lifetimes(const vel::FitVector& p) const;
    /** The RMS shown beside the curves at p: the squares of the deviations of
     *  each ticked species summed (every temperature's curve in the
     *  temperature fits), over the points that enter. */
    long double rms(const vel::FitVector& p) const;

private:
    /** c(1..5) of the model at the time of each point, in point order. */
    std::vector<std::array<long double, 6>> course(const vel::FitVector& p) const;
    long double temperatureResidual(const vel::FitVector& p, const vel::MessPunkt& pt) const;

    FitCase c_;
};

/** What a fit that ended as a result shows, checked: `shown` the values its
 *  boxes show, `stdDevs` the texts of the standard deviations beside them
 *  ("0.0 E+##", either separator; empty where none is shown). The fitted
 *  parameters must be the minimum of the objective to their shown digits (no
 *  change of them by up to `reach` units of their last digit, in any
 *  combination, lowers S beyond what the program's objective resolves), with
 *  the standard errors of the values shown. The faults found, one a line;
 *  empty when there is none. */
std::string ResultFaults(const FitCase& c, const vel::FitVector& shown, const std::array<std::string, 4>& stdDevs,
                         int reach = 1);

/** Along a long flat valley the shown values nearest S's minimum may lie
 *  many units of their last digits from where a search that stopped
 *  between them shows, beyond the reach ResultFaults tries: with each free
 *  parameter held at its shown value, the test's own minimum over the
 *  others, and the shown values there and up to `reach` units around it;
 *  none may lie lower than `shown` beyond what the program's objective
 *  resolves. The faults found; empty when there is none. */
std::string ValleyFloorFaults(const FitCase& c, const vel::FitVector& shown, int reach = 4);

/** The test's own search for the minimum of the objective from `from`:
 *  Nelder and Mead's simplex on the logarithms of the free parameters,
 *  within the fit's bounds and where the reference's series stays short;
 *  the fixed parameters as in `from`. */
vel::FitVector SearchedMinimum(const FitCase& c, const vel::FitVector& from);

/** What a fit that ended without a result may say so for, checked: the
 *  test's own minimum of the objective, searched from the truth and from the
 *  start within the fit's bounds, must not lie clearly below `reached` (where
 *  the fit stopped) where the data tell the parameters apart at both, unless
 *  `startNamed` (the message names a start from which the fit finds it); and
 *  a fit started within a factor 10 of that minimum must end with a result
 *  (unless it stopped as low, several standard errors away: S is flat
 *  between, and the data do not tell the parameters apart). The faults
 *  found; empty when there is none. */
std::string NoResultFaults(const FitCase& c, const vel::FitVector& start, const vel::FitVector& reached,
                           bool startNamed);

/** The value of a label's "0.0 E+##" or "0.0000 E+##" (either separator),
 *  and one unit of its last digit. */
void ShownNumber(const std::string& text, double& value, double& unit);

/** Expects the values shown (what the boxes show) within `units` units of
 *  their last digit of the independent minimum (a sharp kink of S leaves
 *  them beside it, where they come lowest), and no change of them, in any
 *  combination, by one unit of their last digit lowering the objective. */
void ExpectShownMinimum(const KinkedObjective& objective, const SearchPoint& shown, const SearchPoint& minimum,
                        double units);

/** c(A) of A => P of order n from A0 after t with the constant k, in long
 *  double: A0 (1 + u)^(-1/(n-1)), u = (n-1) k A0^(n-1) t, 0 once u reaches -1
 *  below the first order; through logarithms, where A0^(n-1) of a large
 *  order leaves even the long double's range. */
long double orderNRemaining(long double A0, long double k, long double n, long double t);

/** The value a box shows for v: its Single's seven significant digits, as
 *  printf rounds them, read back. */
double shownValue(double v);
/** One unit of the last of the seven digits a box shows for the value v. */
double lastShownUnit(double v);
/** The next value up (dir 1) or down (dir -1) a box can show after v, moved
 *  by one unit of the last shown digit of the values between (below a power
 *  of ten the decade below; further where two Singles show alike). */
double nextShownValue(double v, int dir);
/** Every point around the shown values `shown` whose coordinates are the
 *  same or up to `reach` shown values up or down ((2 reach + 1)^n - 1 at
 *  most), within [lower, upper]. */
std::vector<std::vector<double>> ShownNeighbours(const std::vector<double>& shown, const std::vector<double>& lower,
                                                 const std::vector<double>& upper, int reach = 1);

} // namespace testing_support
