#pragma once
// The continuous reactors without their windows: which quantities each
// calculation mode of the stirred tank prescribes, the input checks, the
// equilibrium limit of a prescribed conversion, the note for a feed already
// at equilibrium, the cascade computed stage by stage, its captions and its
// result rows, and the tube run with its lengths.
#include "reactors/reactor_calc.h"
#include "shared/workspace.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vel {

/** The boxes of the four quantities of a continuous reactor. */
inline constexpr int kBoxU = 13, kBoxV = 14, kBoxVStrom = 15, kBoxTau = 16;

/** Which two of the boxes 13..16 a calculation mode (ContiModus 0..4)
 *  prescribes and which two the engine computes. */
struct ContiModeBoxes {
    std::array<int, 2> given;
    std::array<int, 2> computed;
};
/** Modes outside 0..4 count as mode 3 (tau and V prescribed). */
ContiModeBoxes ContiModeBoxesOf(int mode);

/** The four quantities of a continuous reactor as a run has them: the two
 *  its mode prescribes as read, the two it computed (the cascade: V of one
 *  tank, tau of the whole cascade). */
struct ContiQuantities {
    double U = 0, V = 0, VStrom = 0, tau = 0;
};

/** Lines of the " Ausführung nicht möglich " box for what a run of `mode`
 *  computed outside the Single range of its boxes: each computed quantity
 *  beyond it (a quotient such as V* = V / tau), or a volume, flow or
 *  residence time not 0 below it, naming the two prescribed ones; then
 *  one line naming the feeds when any of `results` (outlet concentrations,
 *  extents, conversions) does not fit. "" when every value fits. */
std::string ContiRangeLines(const Workspace& ws, int mode, const ContiQuantities& q, std::span<const double> results);

/** The refusal of a model the continuous reactors have no steady state of:
 *  the enzyme model (model 10), whose enzyme the tank's balances would not
 *  give back. "" for every other model. The main menu's commands of the
 *  stirred tank and the cascade and both windows' "Start" (before their
 *  input checks) refuse with it, also when the model was chosen while the
 *  window was open. */
std::string ContinuousModelRefusal(const Workspace& ws);

/** Input checks of the stirred tank's "Start" on the values read into ws
 *  (c0, kConst, UA, VStrom, tReaktor) and the reaction volume V: the
 *  message, "" when all hold. A non-positive order of model 20 is reset to
 *  1.5 (orderReset true). */
std::string CheckContiInputs(Workspace& ws, int mode, double V, const ReactorInputsShown& shown, bool& orderReset);

/** Input checks of the cascade's "Start" (modes 2..4; VKessel is the volume
 *  of one tank, ws.tReaktor the total residence time). */
std::string CheckCascadeInputs(Workspace& ws, int mode, double VKessel, const ReactorInputsShown& shown, bool& orderReset);

/** A prescribed conversion ws.UA of a single-equilibrium model (modes 0 and
 *  1 of the stirred tank) beyond its equilibrium: the refusal text; "" when
 *  the conversion can be reached or the model has no single equilibrium. */
std::string ContiEquilibriumRefusal(const Workspace& ws);

/** True when the feed of a single-equilibrium model already has the mass
 *  action quotient K = k1 / k2 (compared exactly). */
bool FeedAtEquilibrium(const Workspace& ws);
/** The note shown then (the calculation goes on). */
std::string FeedAtEquilibriumText();

/** What the stirred tank's "Start" gave after its input checks. */
struct TankRun {
    enum Ending {
        Ok,        // a result: q, c and ksi
        Refused,   // refused before the engine ran (refusal); nothing computed
        Failed,    // the engine found no steady state (its flags or a run-time error)
        Unshown,   // computed, but refused (refusal): a value no box can show or no
                   // digit the arithmetic can vouch for
    };
    Ending ending = Failed;
    bool calcError = false;  // Failed: "Berechnungsfehler aufgetreten" is due
    std::string refusal;     // the text of the " Ausführung nicht möglich " box
    ContiQuantities q;       // U, V, V*, tau of the result
    SpeciesArray c{};
    std::array<double, 4> ksi{};
};

/** The stirred tank's calculation after its input checks, as its "Start"
 *  runs it on the values read into ws (c0, kConst, UA, VStrom, tReaktor)
 *  and its reaction volume V: the equilibrium limit of a prescribed
 *  conversion, the note on a feed at equilibrium, the steady state, and the
 *  refusal of results no box can show or whose digits the typed numbers do
 *  not decide. `rest` is 1 - U(A) as the typed digits give it
 *  (num::complement; NaN: 1 - ws.UA). The engine's own boxes go through
 *  msgs. ws is not changed. */
TankRun RunTank(const Workspace& ws, plat::Messages& msgs, int mode, double V, double rest);

// ---- the cascade

inline constexpr int kMinStages = 2, kMaxStages = 7;

/** The stage count a typed text gives: Val of the text rounded half to
 *  even when 1 < Val <= 7, else 0. */
int CascadeStagesOf(const std::string& text);
/** The message for a stage count outside 2..7. */
std::string StageCountRefusal();
/** "Verweilzeit pro Kessel: " + tReaktor / N (Single, system number format) + unit. */
std::string TimePerTankText(const Workspace& ws, int N, char decimalSep);
/** The same for a total time other than tReaktor (the one a window shows). */
std::string TimePerTankText(const Workspace& ws, double totalTime, int N, char decimalSep);
/** "U(A) = " + U with two to four decimals. */
std::string StageConversionText(double U, char decimalSep);

/** What a cascade run reported over all its stages. */
struct CascadeRun {
    bool notReachable = false;
    bool error = false;
    std::string beyond; // ContiRangeLines of a run whose results no box can show, or the refusal of
                        // results whose seventh digit the typed digits do not decide
    bool failed() const { return notReachable || error || !beyond.empty(); }
};

/** Computes stages 1..N of the cascade with tau = ws.tReaktor / N per tank:
 *  the feed ws.c0 is row 1 of ws.cKaskade, the outlet of stage k goes to row
 *  k of `stage` and is the inlet row k + 1; U[k] is the conversion of A after
 *  stage k relative to the feed. Mode 3 sets VStrom, mode 4 VKessel. stage,
 *  U and ws.cKaskade are dimensioned for N here. A floating-point fault of a
 *  stage counts as an error. Mode 2 gives the total time N V / V* into
 *  ws.tReaktor. A failed run (also one whose results no box can show, or
 *  whose seventh digits the typed digits do not decide) changes nothing but
 *  stage and U (ws, VKessel and VStrom keep their values). */
CascadeRun RunCascade(Workspace& ws, int N, int mode, double& VKessel, double& VStrom,
                      Array2D<double>& stage, std::vector<double>& U);

// ---- the tube

/** Length of tube the flow passes in time t at the velocity ws.vRohr:
 *  l = t v (the tube chart's x axis too). */
double TubeLength(const Workspace& ws, double t);

/** The tube's "Start" after its checks, by the prescribed quantity (RohrInpSelect):
 *  time given, the length l = t v; length given, the time t = l / v; then the
 *  outlet ws.cEnd at that time, or for a given conversion ws.UA the time of
 *  the batch's conversion search (up to a length its box shows) and its
 *  length. Afterwards as CompleteRun. Run on a copy: tReaktor, lRohr, UA,
 *  cEnd and ksi change only with a result. A fault of l or t throws
 *  vel::RunError before anything is computed. `rest`: U(A) as typed
 *  (else 1 - ws.UA as the Doubles give it), see ConversionSearch. */
CalcOutcome RunTube(Workspace& ws, plat::Messages& msgs, int mode, std::optional<TypedConversion> rest = std::nullopt);

/** The value a Single box shows for v, read back as the boxes are read. */
double ShownSingle(double v);

/** The quantities of a cascade run as its boxes show them. */
struct CascadeShown {
    std::array<double, 5> feed{};  // Inp(0..4)
    std::array<double, 3> k{};     // Inp(10..12)
    double tTotal = 0;             // Inp(16)
    double V = 0;                  // Inp(14), one tank
    double VStrom = 0;             // Inp(15)
};

/** The result rows of a cascade run, one per stage: ErgZeilen becomes rows
 *  0..N-1 (exactly the stages, so that the protocol records this run's
 *  stages whatever the stage count is later). Stage outlets as their boxes
 *  show them; U(A) to four decimals from the number itself. */
void StoreCascadeRows(Workspace& ws, int N, const Array2D<double>& stage, const std::vector<double>& U, const CascadeShown& shown);

} // namespace vel
