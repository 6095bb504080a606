#pragma once
// The rules of the fitting window without its window: what a typed value or a
// slider move makes of a parameter, where each parameter goes in the
// workspace by fitting mode and law, the checks before a curve is drawn, the
// sum of squares and the texts the window and the chart show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/fit_problem.h"
#include "shared/workspace.h"

namespace vel {

/** Physical constants of the Eyring law. */
inline constexpr double kBoltzmann = 1.38066e-23; // J/K
inline constexpr double kPlanck = 6.62618e-34;    // J s

/** Number of fitted parameters: the "1" characters among the first three of ParMaske. */
int FitParameterCount(std::string_view parMaske);

/** Value of a parameter box: its leading number, and exactly 0 (also for a
 *  text without a number) becomes 1e-8 so that a relative step can move it. */
double FitInputValue(std::string_view text);

/** One slider move of value v: p + v·p/100 (coarse, percent) or /1000 (fine). */
double SliderStep(double p, int v, bool fine);

/** ws.ZeitIndex from the trimmed unit text ("s" 0 .. "a" 4); any other text keeps it. */
void SetTimeIndexFromUnit(Workspace& ws);

/** Entropy of activation of an Eyring factor (per K and time unit):
 *  s# = R·ln(factor·f·h/kB) with f the seconds of one time unit. False (and
 *  s untouched) when the argument of the logarithm is not above 0. */
bool EyringEntropy(const Workspace& ws, double eyringFactor, double& s);

/** Copies FitPar(j) to the variable it stands for in the current mode and
 *  law: k1/k2/k3, the order n (mode 2), A and EA or the Eyring factor and h#
 *  (modes 6/7). The order is also kept in k2, where the rest of the program
 *  expects it during an order fit. The entropy is left to the caller. */
void ApplyFitParameter(Workspace& ws, int j);

/** " 12.3 J/(mol K)": the entropy caption, "###.0" or "###." (coarse slider). */
std::string EntropyCaption(double s, bool wholeNumber, char decimalSep);

/** Fit parameter j (1..3) as a refusal names it, after the fit mode
 *  ("die Geschwindigkeitskonstante k1", "die Reaktionsordnung n", ...). */
std::string FitParameterInput(const Workspace& ws, int j);

/** The parameters (FitPar) the window's boxes show, one "- Die Zahl ... liegt
 *  außerhalb des Zahlenbereichs." line each for a value beyond the Single
 *  range those boxes hold (it would show as "inf"); empty when all fit. */
std::string CheckFitParameterRange(const Workspace& ws);

/** Collected objections against drawing the model curve ("- ..." lines,
 *  each followed by CrLf); empty when the curve can be drawn. Begins with
 *  CheckFitParameterRange. */
std::string CheckFitCurveInputs(const Workspace& ws);

/** Points that enter the sum of squares shown: the same as the fit's. */
inline int DisplayedFitPoints(const Workspace& ws, const SpeciesChoice& species) { return CountFitPoints(ws, species); }

/** The sum of squares shown beside the curve. Modes 6/7: the fit's residuals
 *  at FitPar. Other modes: (c_model − c)² over the chosen species and the
 *  active points, on the simulated curves of the last drawing; points whose
 *  model value cannot be computed are left out. */
double CalcFQS(Workspace& ws, const SpeciesChoice& species, const FitEngine& engine);

/** RMS = √(S / points) in single precision, 0 for fewer than two points. */
float FitRms(double S, int points);
/** "0.0000 E+##" below 0.1, else "0.0000". */
std::string RmsText(float rms, char decimalSep);
/** |se| as "0.0 E+##". */
std::string StdDevText(double se, char decimalSep);

/** The name of fitted parameter j (1..3) in the current mode and law: "k1",
 *  "n" (mode 2), "A" and "EA", or "Eyring-Faktor" and "h#" (modes 6/7). */
std::string FitParameterName(const Workspace& ws, int j);

/** Whether the measured points (as AnalyseExpData counted them) carry the
 *  fitting window's chart, as the fitting menus ask before they open it: two
 *  points with a concentration and c(A,0) from a point at t = 0; for the
 *  temperature fits, points at several temperatures (and c(A,0) for 2A => P). */
bool FitPointsCarryAChart(const Workspace& ws);

/** Whether a fit without a result leaves the values it reached in the
 *  boxes: a limit (of the iteration or of the search after it) ended it short
 *  of the minimum at a sum of squares below the start's, so pressing "Start"
 *  again goes on from there instead of running the same course. */
bool FitKeepsReachedValues(const FitRun& run);

/** The message of an automatic fit that ended without a result (any outcome
 *  but Fitted and RunError): what went wrong (for a parameter that ended at
 *  a bound, which one and where, from the states of `run`), that the start
 *  values stay, and the start from which the fit succeeds, or how to find
 *  one; for a fit that keeps the values it reached, that "Start" goes on from
 *  them. Lines joined by CrLf; numbers with the system's separator. */
std::string FitFailureText(const Workspace& ws, const FitRun& run, const std::optional<FitVector>& betterStart,
                           char decimalSep);

/** What a fit's results were computed from: the fitted parameters, mode,
 *  law, model and order, time unit, initial concentrations, the species taken
 *  into the sum and the measured points. The fitting window shows an RMS,
 *  a chart line or a ± only while the basis it holds now is the one they
 *  were computed from. */
struct FitBasis {
    struct Point {
        double t = 0, T = 0;
        SpeciesArray c{};
        int16_t exclude = 0;
        bool operator==(const Point&) const = default;
    };
    FitVector par{}; // the fitted ones; the others enter no model
    int mode = 0, law = 0, model = 0, timeIndex = 0;
    float order = 0;
    SpeciesArray c0{};
    SpeciesChoice species{};
    std::vector<Point> data;
    bool operator==(const FitBasis&) const = default;
};
FitBasis FitBasisOf(const Workspace& ws, const SpeciesChoice& species);

/** The parameter line of the chart below its header (lines joined by CrLf),
 *  its numbers as the chart writes its own: `decimalSep` (the system's) and
 *  a digit before it ("k1 = 0,0498"). */
std::string FitHeaderText(const Workspace& ws, char decimalSep);

/** Captions of the window for the current mode and law (Form_Activate);
 *  `set` is false for the captions a mode leaves as they are. */
struct FitCaptions {
    bool set = false;
    std::string label7, frak1, frak2, bz5, unit1, bz6, unit2;
    bool label7Left = false;
    bool setFrak1 = false; // modes 6/7 only
    std::string fixed2 = "k2-Wert fixiert";  // the check box of the second row, in every mode
};
FitCaptions FitModeCaptions(const Workspace& ws);

} // namespace vel
