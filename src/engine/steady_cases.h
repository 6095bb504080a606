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
#include "platform/messages.h"
#include "platform/run_error.h"
#include "shared/workspace.h"

namespace vel::steady {

/** Everything one case reads and writes. The stirred tank and a cascade stage
 *  differ only in where these point. */
struct Tank {
    SpeciesArray in{};              // inlet c_in(1..5) (a copy: c0 or cKaskade row n)
    std::span<double> out;          // outlet slots 1..5 (the c() argument or stage row n)
    std::array<double, 4>& ksi;     // extents 1..2
    RateConstArray& k;              // kConst
    float order;                    // nOrdnung, model 20
    double& conv;                   // conversion variable: trial value of the model 7 search
    double& tau;                    // mean residence time of the tank or stage
    bool stage;                     // a cascade stage (other search limits and rules)
    int16_t& notReachable;
    int16_t& error;
    /** c_in(A) - c(A) as the case forms it from its extents (NaN: not
     *  formed): a small conversion keeps its digits, which the difference of
     *  the two concentrations loses. */
    double reacted = std::numeric_limits<double>::quiet_NaN();
};

/** The conversion of A in a tank or stage: what reacted over the inlet. */
inline double conversionOf(const Tank& t) {
    return checkedDiv(std::isnan(t.reacted) ? t.in[1] - t.out[1] : t.reacted, t.in[1]);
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
    return MassActionBalance(FirstStepReaction(t.k[1], kb), t.in, dv(1, t.tau));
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
                     int16_t& notReachable, int16_t& error);

/** The cascade-stage frame behind CalcCascade with the inlet table, the
 *  extents and the stage conversion given apart from the workspace (a sweep
 *  keeps the workspace's own); ws supplies the rate constants and the order. */
void cascadeStage(Workspace& ws, const Array2D<double>& inlets, std::array<double, 4>& ksi, double& stageU,
                  int16_t n, int16_t model, int16_t mode, double cA0, std::span<double> U, double& V,
                  double& VStrom, double tau, Array2D<double>& stage, int16_t& notReachable, int16_t& error);

// ---- U-given cases (stirred tank modes 0 and 1); they write t.tau

bool hasOwnUGivenCase(int model);
CaseEnd uGivenConsecutive(int model, Tank& t, double U, plat::Messages& msg);  // 6, 7, 9, 11
CaseEnd uGivenEnzyme(int model, Tank& t, double U, plat::Messages& msg);       // 10, 13, 14, 15, 18

} // namespace vel::steady
