#pragma once
// The model cases behind the steady-state frame (steady_state.h): one ideal
// stirred tank, or one stage of a cascade, solved for its outlet. Shared by
// steady_state.cpp, steady_single.cpp, steady_consecutive.cpp and
// steady_enzyme.cpp; nothing outside the engine includes this.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/mass_action.h"
#include "engine/steady_state.h"
#include "platform/messages.h"
#include "platform/run_error.h"
#include "shared/workspace.h"

namespace vel::steady {

/** A number carried as the unevaluated sum hi + lo of two doubles (about
 *  32 digits), for the few sums of the steady states whose terms nearly
 *  cancel: what the rounding of each sum or product leaves out is kept. */
struct Wide {
    double hi = 0, lo = 0;
    Wide() = default;
    Wide(double v) : hi(v) {}  // NOLINT: a double is a Wide
    Wide(double h, double l) : hi(h), lo(l) {}
    double value() const { return hi + lo; }
    double magnitude() const { return std::fabs(hi); }
};

/** a b to the last bit. */
inline Wide wideProduct(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}
inline Wide operator+(Wide x, Wide y) {
    const double s = x.hi + y.hi;
    const double bb = s - x.hi;
    const double e = (x.hi - (s - bb)) + (y.hi - bb) + x.lo + y.lo;
    const double hi = s + e;
    return {hi, e - (hi - s)};
}
inline Wide operator-(Wide x) { return {-x.hi, -x.lo}; }
inline Wide operator-(Wide x, Wide y) { return x + -y; }
inline Wide operator*(Wide x, Wide y) {
    const Wide p = wideProduct(x.hi, y.hi);
    return Wide(p.hi) + Wide(p.lo + x.hi * y.lo + x.lo * y.hi);
}

/** x - y, whole. */
inline Wide exactDifference(double x, double y) { return Wide(x) - Wide(y); }

/** Everything one case reads and writes. The stirred tank and a cascade stage
 *  differ only in where these point. */
struct Tank {
    SpeciesArray in{};              // inlet c_in(1..5) (a copy: c0 or cKaskade row n)
    std::span<double> out;          // outlet slots 1..5 (the c() argument or stage row n)
    std::array<double, 4>& ksi;     // extents 1..2
    RateConstArray& k;              // kConst
    float order;                    // nOrdnung, model 20
    double& tau;                    // mean residence time of the tank or stage
    bool stage;                     // a cascade stage
    int16_t& notReachable;
    int16_t& error;
    /** c_in(A) - c(A) as the case forms it from its extents (NaN: not
     *  formed): a small conversion keeps its digits, which the difference of
     *  the two concentrations loses. */
    double reacted = std::numeric_limits<double>::quiet_NaN();
    /** 1 - U of the conversion given (NaN: 1 - U of the binary U). */
    double rest = std::numeric_limits<double>::quiet_NaN();
    /** A stage's cascade feed: a sum of concentrations that no reaction
     *  changes has its value there, not the one the rounded inlet gives. */
    const SpeciesArray* feed = nullptr;
    /** What a stage's inlet holds beyond the Doubles of `in` (the cascade
     *  carries each stage's change apart from its inlet): taken where two
     *  inlets nearly cancel. */
    SpeciesArray inLow{};
    /** How far each inlet with its low part may be off (0: the feed's). */
    SpeciesArray inSpread{};
    double restOf(double U) const { return std::isnan(rest) ? 1 - U : rest; }
    /** c - n c_in(A) U: what is left of a reactant of which n react with
     *  each A converted. Close to full conversion as (c - n c_in(A)) + n
     *  c_in(A) (1 - U), the rest from the typed digits: where c and n
     *  c_in(A) coincide (B fed just as much as A takes) its digits are kept,
     *  which c - n c_in(A) U of the binary U loses. */
    double leftAfter(double c, double n, double U) const { return leftWide(c, n, U).value(); }
    /** The same whole: c - n c_in(A) U of U below 1/2, (c - n c_in(A)) + n
     *  c_in(A) (1 - U) above, each product and difference to the last bit,
     *  for a sum in which it nearly cancels (c = c_in(A), n = 1: what is
     *  left of A itself). */
    Wide leftWide(Wide c, double n, double U) const {
        if (std::isnan(rest) || !(U > 0.5)) return c - wideProduct(n * in[1], U);
        return c - Wide(n * in[1]) + wideProduct(n * in[1], rest);
    }
};

/** The conversion of A in a tank or stage: what reacted over the inlet,
 *  taken from what is left where less than half is (which keeps the
 *  digits of a conversion near 1 and never passes 1), else from what
 *  reacted (which keeps those of a small one). */
inline double conversionOf(const Tank& t) {
    const bool mostReacted = t.out[1] >= 0 && t.out[1] < t.in[1] / 2;
    return checkedDiv(std::isnan(t.reacted) || mostReacted ? t.in[1] - t.out[1] : t.reacted, t.in[1]);
}

/** How a case left: Complete lets the frame derive what the mode leaves open
 *  (U(A) on the tau-given path, V or V* on the U-given path); Stop ends the
 *  call at once. */
enum class CaseEnd { Complete, Stop };

// ---- arithmetic that raises a run-time error where C++ would go on with inf or NaN

inline double dv(double a, double b) { return checkedDiv(a, b); }

/** The first step A + B <=> C of models 9, 13, 10 and 18 in the tank or
 *  stage; kb the backward constant as C is seen by it (0: none). */
inline MassActionBalance firstStep(const Tank& t, double kb) {
    return MassActionBalance(FirstStepReaction(t.k[1], kb), t.in, dv(1, t.tau), &t.inLow);
}

/** The root of f on [lo, hi] (0 <= lo < hi) where f changes sign once, to
 *  neighbouring doubles: while the bracket spans more than a factor 4 its
 *  logarithm is halved (from lo = 0 the top steps down by 2^-20), so a root
 *  of 1e-300 costs no more steps than one of 1; then its width is halved.
 *  About 120 evaluations at most. */
template <class F>
double bracketedRoot(F&& f, double lo, double hi) {
    const double top = f(hi);
    if (top == 0) return hi;
    const bool rising = top > 0;
    for (int i = 0; i < 400; ++i) {
        double mid;
        if (lo == 0)
            mid = hi > 0x1p-1000 ? hi * 0x1p-20 : hi / 2;
        else if (hi > 4 * lo)
            mid = std::sqrt(lo) * std::sqrt(hi);
        else
            mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) break;
        const double v = f(mid);
        if (v == 0) return mid;
        ((v > 0) == rising ? hi : lo) = mid;
    }
    return lo + (hi - lo) / 2;
}

// ---- message texts (style 16, title kTitelNichtMoeglich)

inline constexpr const char* kTitelNichtMoeglich = " Ausführung nicht möglich ";
inline constexpr const char* kMsgBNichtAusreichend =
    "Die Anfangskonzentration von B ist für den gewünschten Umsatz nicht ausreichend.";
inline constexpr const char* kMsgTestTau = "(Testen Sie durch Vorgabe der Verweilzeit)";
inline constexpr const char* kMsgUmsatzNichtErreichbar =
    "Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.";

/** M1: B too short for the conversion, with the hint to give tau instead. */
void showM1(plat::Messages& msg);
/** M1a: B too short, one line. */
void showM1a(plat::Messages& msg);
/** M2: conversion not reachable with these concentrations. */
void showM2(plat::Messages& msg);

// ---- tau-given cases (stirred tank modes 2..4 and every cascade stage)

CaseEnd tauGivenSingle(int model, Tank& t);       // 1, 2, 3, 4, 5, 8, 12, 16, 17, 19, 20
CaseEnd tauGivenConsecutive(int model, Tank& t);  // 6, 7, 9, 11
CaseEnd tauGivenEnzyme(int model, Tank& t);       // 10, 13, 14, 15, 18

/** The stirred-tank frame behind CalcRKcontiSteadyState; msg may be null
 *  where only the tau-given modes (2..4) are used, which show no message. */
void tankSteadyState(Workspace& ws, plat::Messages* msg, int16_t model, int16_t mode, double& UA, double& V,
                     double& VStrom, double& tau, std::span<double> c, std::array<double, 4>& ksi,
                     int16_t& notReachable, int16_t& error, double rest = std::numeric_limits<double>::quiet_NaN());

/** The cascade-stage frame behind CalcCascade with the inlet table, the
 *  extents and the stage conversion given apart from the workspace (a sweep
 *  keeps the workspace's own); ws supplies the rate constants and the order. */
void cascadeStage(Workspace& ws, const Array2D<double>& inlets, std::array<double, 4>& ksi, double& stageU,
                  int16_t n, int16_t model, int16_t mode, double cA0, std::span<double> U, double& V,
                  double& VStrom, double tau, Array2D<double>& stage, int16_t& notReachable, int16_t& error,
                  StageCarry* carry = nullptr);

// ---- U-given cases (stirred tank modes 0 and 1); they write t.tau

bool hasOwnUGivenCase(int model);
CaseEnd uGivenConsecutive(int model, Tank& t, double U, plat::Messages& msg);  // 6, 7, 9, 11
CaseEnd uGivenEnzyme(int model, Tank& t, double U, plat::Messages& msg);       // 10, 13, 14, 15, 18

} // namespace vel::steady
