#pragma once
// The batch and tube reactor calculations without their windows: the input
// checks, the equilibrium limit of the single-equilibrium models (8, 12, 17,
// 19), the secant searches of the time that gives a prescribed conversion, the
// bound on the work of the numerically integrated models, and the conversion
// colour of the reactor pictures.
#include "platform/messages.h"
#include "platform/numtext.h"
#include "shared/workspace.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

/** Fill colour of a reactor picture for the conversion U: RGB((1 - U) 255,
 *  255, U 255), U limited to 0..1 (NaN counts as 0), channels rounded half to
 *  even. */
int32_t ConversionColour(double U);

/** The two reactor windows of this calculation; their texts and constants
 *  differ in a few places. */
enum class ReactorKind { Batch, Tube };

/** Which input boxes the window shows: the checks of c0(B), k2 and k3 apply
 *  only to shown boxes. */
struct ReactorInputsShown {
    bool c0B = false; // Inp(1)
    bool k2 = false;  // Inp(11)
    bool k3 = false;  // Inp(12)
};

// Prescribed quantity of the batch window (BatchInpSelect).
inline constexpr int kBatchTimeGiven = 0;
inline constexpr int kBatchConversionGiven = 1;
// Prescribed quantity of the tube window (RohrInpSelect).
inline constexpr int kTubeTimeGiven = 0;
inline constexpr int kTubeLengthGiven = 1;
inline constexpr int kTubeConversionGiven = 2;

/** Input checks of "Berechnen" on the values read into ws (c0, tReaktor, UA,
 *  kConst): the message text, "" when all hold. A non-positive order of
 *  model 20 is reset to 1.5 (orderReset true). */
std::string CheckBatchInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset);

/** Input checks of the tube's "Start" (c0, vRohr, tReaktor, lRohr, UA, kConst). */
std::string CheckTubeInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset);

/** The order check every reactor window runs first: a non-positive order
 *  of model 20 appends its line and becomes 1.5; true when it did. */
bool CheckOrder(Workspace& ws, std::string& m);

/** The species of slot 1..5 as the windows name it: A, B, C, P, Q, or for
 *  the enzyme model 10 E, S, ES, P, Q ("" for any other slot). */
std::string SpeciesName(const Workspace& ws, int slot);

/** One "- Die Zahl ... für die Anfangskonzentration c(X,0) liegt außerhalb des
 *  Zahlenbereichs." line for each feed beyond the Single range, unless m tells
 *  that feed as no valid input already. */
void FeedRangeLines(const Workspace& ws, std::string& m);

/** One "- Die Zahl ... für die Geschwindigkeitskonstante kN liegt außerhalb
 *  des Zahlenbereichs." line for each rate constant beyond the Single range
 *  (k1 always, k2 and k3 where the model shows their boxes). */
void ConstantRangeLines(const Workspace& ws, bool k2, bool k3, std::string& m);

/** For the enzyme model with valid constants (each above 0 and within the
 *  Single range) whose quotient KM = (k2 + k3) / k1, shown in the titles of
 *  the batch and c-t charts, no Single holds: the line naming them. */
void MichaelisRangeLine(const Workspace& ws, std::string& m);

/** The checks the reactor windows share, in their order: feed
 *  concentrations, autocatalysis seed and rate constants, appended to m.
 *  `k2Line` is the window's wording of the k2 problem. A single-equilibrium
 *  model fed with products only is refused: its conversion of A is undefined. */
void CheckFeedAndConstants(const Workspace& ws, const ReactorInputsShown& shown, const std::string& k2Line, std::string& m);

/** Equilibrium extent x (mol/L) of a single-equilibrium model from the feed
 *  ws.c0 and k1, k2, exact also where k1 is (nearly) 4 k2 (model 12) or k2
 *  (model 19). False when the quadratic has no real root. */
bool EquilibriumExtent(const Workspace& ws, double& x);
/** The refusal when the quadratic has no real root. */
const std::string& RootOfNegativeText();

/** The equilibrium conversion as the range of the refusal names it: Single
 *  text, or its seven digits where it lies beyond the Single range (a feed
 *  of 1E-12 of A beside 1E+37 of P runs back to U = -7E+38). */
std::string ConversionLimitText(double Umax);

/** The equilibrium step of a single-equilibrium model (8, 12, 17, 19). */
struct EquilibriumCheck {
    std::string refusal; // shown in the "keine Ausführung möglich" box; nothing is computed
    std::string note;    // the time (or length) is prescribed and the feed is at equilibrium
    double extent = 0;   // extent at equilibrium in mol/L, positive when A is consumed
    double limit = 0;    // equilibrium conversion extent / c0(A)
};

/** Equilibrium limit and conversion range of ws.ModelNr; for other models
 *  everything stays empty. `conversionGiven`: U(A) is prescribed. */
EquilibriumCheck CheckEquilibrium(const Workspace& ws, ReactorKind kind, bool conversionGiven);

/** How a computation ended. */
enum class CalcOutcome {
    Ok,
    Failed,      // engine error, or a search without result ("Berechnungsfehler aufgetreten")
    TooMuchWork, // a numerical model would integrate beyond the work bound
    Inaccurate,  // a conversion search found no time at which c(A) has the 7 digits U(A) asks for
    TimeOutOfRange,   // the time (the tube's length) a search needs lies beyond what its box shows
    ResultOutOfRange, // a concentration, U(A) or an extent of the result lies beyond what its box shows
    TimeBelowRange,   // the time (the tube's length) a search found is not 0, yet its box would show 0
    NotReachable,     // the course of c(A) never reaches the conversion prescribed
};

/** Work bound of the numerically integrated models, whose cost grows with t
 *  (intervals of 0.4 time units): the longest reaction time they are
 *  computed for, prescribed or found by a conversion search. */
inline constexpr double kMaxNumericalTime = 100000;

/** True when the model has no integrated rate law of its own (the engine's
 *  course: packed_course.h). */
bool IntegratedNumerically(int model);

/** True when the engine steps the model's course, whose cost grows with t:
 *  the numerical models but model 20, whose course is exact at any time. */
bool WorkBounded(int model);

/** Concentrations of ws.ModelNr at t into ws.cEnd (CalcBatchKessel) within
 *  the work bound; ws.cEnd changes only when the outcome is Ok. change
 *  (when given) receives cEnd - c0 with its own digits (BatchRun::At), A's
 *  from the carried change or the concentrations, whichever holds it to
 *  more (CarriedOrStateReactedA). */
CalcOutcome ReactorAtTime(Workspace& ws, plat::Messages& msgs, double t, SpeciesArray* change = nullptr);

/** What a conversion search cost: the length of time the numerical engine
 *  integrated in all (0 for the closed forms). */
struct SearchEffort {
    double integrated = 0;
};

/** A prescribed conversion as typed: 1 - U(A) from its digits (see
 *  num::complement), near U = 1 where the Double ws.UA no longer holds it,
 *  and U and 1 - U to the digits a long double holds (NaN: only the
 *  Doubles are known). Close to an equilibrium's rest the time moves with
 *  the conversion far faster than the conversion itself: there the Double
 *  of U lies from the typed digits by as much as the shown digits of t
 *  allow. */
struct TypedConversion {
    double rest = 0;
    long double U = std::numeric_limits<long double>::quiet_NaN();
    long double restLong = std::numeric_limits<long double>::quiet_NaN();
    TypedConversion(double complement) : rest(complement) {}  // only the Doubles
    TypedConversion(double complement, long double typed, long double complementLong)
        : rest(complement), U(typed), restLong(complementLong) {}
};
/** The conversion typed as `text`. */
TypedConversion TypedConversionOf(std::string_view text);

/** The conversion search of the batch and the tube window (the tube takes
 *  its length from the time): the first time t at which c(A) has reached
 *  c(A,0)(1 - ws.UA). `rest` is U(A) as the user typed it (see
 *  TypedConversion).
 *
 *  The search follows the course forward from a time short of every change
 *  at the start, so that a c(A) that first moves away from the concentration
 *  sought (A formed from C in models 15 and 18) or turns back before it
 *  (the enzyme of model 10) is followed, not mistaken for an end. It
 *  measures how far A has reacted in the species that carry that amount to
 *  the most digits (what is left of A near U = 1; the products, or the
 *  partner B, where little of A has reacted or B is nearly used up), and
 *  locates the time to its last bit; where that bit moves what the course
 *  shows, the state there comes from the course restarted just short of
 *  it on a clock of its own. The outcome is Inaccurate exactly where the
 *  rounding of the typed inputs (half the spacing of each Double) moves t,
 *  the tube's length or a concentration by more than half a unit of its
 *  7th digit. NotReachable: the course never reaches the conversion;
 *  TooMuchWork: a numerically integrated model reaches it only beyond
 *  kMaxNumericalTime (said as soon as the course shows it); TimeOutOfRange:
 *  beyond tMax. On Ok ws.tReaktor is the time found and ws.cEnd the
 *  concentrations there (c(A) itself c(A,0)(1 - U), and c(B) where B reacts
 *  one to one with A, from the amount reacted rather than from the time, whose
 *  last bit may move them), and change (when given) cEnd - c0 with its own
 *  digits; on any other outcome ws is unchanged. The trials share one run of
 *  the engine (BatchRun). The tube passes its velocity: its length t v is
 *  shown too, and must keep its digits as t does. */
CalcOutcome ConversionSearch(Workspace& ws, plat::Messages& msgs, const TypedConversion& rest, SearchEffort* effort = nullptr,
                             double tMax = num::kSingleMax, SpeciesArray* change = nullptr, double velocity = 0);

/** The end of a batch or tube run on its own copy of the workspace: the
 *  conversion of A (unless it was prescribed) and the extents, from change
 *  (cEnd - c0 with its own digits) where the run gives it; Ok when every
 *  value the window shows of the run fits its Single box, else
 *  ResultOutOfRange, or TimeBelowRange for a conversion's time that is not
 *  0 yet its box would show 0 (a concentration that decays below the
 *  Single range shows 0 as what is left; a time of 0 beside a conversion
 *  would say that nothing has reacted). */
CalcOutcome CompleteRun(Workspace& run, bool conversionGiven, const SpeciesArray* change = nullptr);

/** The batch window's "Berechnen" after its checks: the outlet at the time
 *  given, or the time of the conversion ws.UA (as typed in `rest`, else
 *  1 - ws.UA); then as CompleteRun. Run on a copy: tReaktor, UA, cEnd and ksi
 *  change only with a result. */
CalcOutcome RunBatch(Workspace& ws, plat::Messages& msgs, bool conversionGiven, std::optional<TypedConversion> rest = std::nullopt);

/** The message box a batch or tube window shows for an outcome that is
 *  neither a result nor a failure of the engine ("" text for those). */
struct Refusal {
    std::string text;
    std::string title;
};
/** " c(A,0) = 1, c(P,0) = .5": the feeds not 0 of the species the model has
 *  (ws.SpeziesMaske), as the refusals name them; a box hidden for this model
 *  may still hold an earlier model's value, which is no input here. */
std::string ModelFeedsText(const Workspace& ws);

/** The line for results beyond their boxes (concentrations, U(A), extents),
 *  naming the feeds, which alone can make them so. */
std::string ResultOutOfRangeLine(const Workspace& ws);

/** `search`: the time was searched, else `t` was given; `tube`: the tube
 *  window, whose search is bounded by its length l = t v. The texts name
 *  the inputs of the run in ws. */
Refusal RefusalOf(const Workspace& ws, CalcOutcome r, bool search, double t, bool tube);

/** How much A has reacted in a run, c(A,0) - c(A) at ws.tReaktor: by the
 *  integrated law of a closed-form model, else from the species of ws.cEnd
 *  that hold it to the most digits (ReactedA): c(A,0) - c(A) keeps nothing
 *  of a conversion below 1e-16, the products (or what B lost) keep it whole. */
double ReactedAOfRun(const Workspace& ws);

/** Conversion of A of a run, ReactedAOfRun / c(A,0); NaN when c(A,0) is 0. */
double ConversionOfA(const Workspace& ws);

/** The time unit without trailing blanks. */
std::string TimeUnitText(const Workspace& ws);

/** The column order of a protocol row (ErgZeilen, ProtTab). */
enum ProtColumn : int {
    kColCascade = 0,
    kColBegin = 1,  // c_beg(A..Q): 1..5
    kColEnd = 6,    // c_end(A..Q): 6..10
    kColK = 11,     // k1..k3: 11..13
    kColU = 14,
    kColT = 15,
    kColL = 16,
    kColV = 17,
    kColVStrom = 18,
    kColVelocity = 19,
    kColKsi = 20,   // ksi(1), ksi(2): 20, 21
    kProtColumns = 22,
};

/** Makes ErgZeilen the one row of a single reactor, all columns 0. */
void ClearResultRow(Workspace& ws);

} // namespace vel
