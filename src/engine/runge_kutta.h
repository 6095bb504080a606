#pragma once
// Classical fourth-order Runge-Kutta integration of the models that have no
// closed-form time course (7, 9, 10, 13, 14, 15, 18, 20), over a packed state
// vector that holds only the species taking part:
//   7, 9, 13, 18: A, B, C, P    10: E, S, ES, P    14, 15: A, C, P    20: A, P
// Slots are indexed from 1 like the workspace arrays (element 0 unused).
// Neither routine allocates: the caller owns every array. A floating-point
// fault (a step far too large for the kinetics) raises vel::RunError for the
// calling computation's handler.
#include <array>
#include <cstdint>
#include <span>

#include "shared/workspace.h"

namespace vel {

/** True for the models integrated numerically. */
bool IsNumericalModel(int model);

/** Number of packed state values of a numerical model (0 for any other). */
int PackedStateSize(int model);

/** The workspace slot of each packed state value 1..m, in order (none for a
 *  model that is not integrated numerically). */
std::span<const int> PackedSlots(int model);

/** dy/dt of the packed state y(1..m) for ws.ModelNr with ws.kConst and
 *  ws.nOrdnung, written into f(1..m). Any other model leaves f as it is. */
void CalcAbleitungenRK(const Workspace& ws, std::span<const double> y, std::span<double> f);

/** n fixed steps of width h from y0 (read only) into y. t and tStage report the
 *  start of the last step and the time of its last stage; with n < 1 y = y0 and
 *  nothing else changes. yStage, f, k1..k4 are work arrays of m + 1 elements.
 *  Model 20 below the first order: a step that would carry c(A) from zero or
 *  above to below zero ends with c(A) = 0 and c(P) taking the rest of A. */
void RungeKutta4(const Workspace& ws, int m, std::span<const double> y0, std::span<double> y, int n,
                 double t0, double h, double& t, double& tStage, std::span<double> yStage,
                 std::span<double> f, std::span<double> k1, std::span<double> k2,
                 std::span<double> k3, std::span<double> k4);

/** How far the step doubling of one interval may go. At the largest count
 *  an interval whose error still lies within what seven digits need is kept;
 *  otherwise the overflow error ends the computation. */
enum class DoublingLimit {
    /** The time course: the count stops growing at twice 16000. */
    Cap16000,
    /** The batch reactor: the count is a 16-bit Integer, 16384 at most. */
    Int16Overflow,
};

/** Work arrays of one step-doubling integration (slots 1..4), and how many
 *  intervals it may still halve where the largest count does not suffice. */
struct RKWork {
    std::array<double, 5> yStage{}, f{}, k1{}, k2{}, k3{}, k4{}, yOld{}, yNew{};
    int halvings = 16;
};

/** Integrates one interval of width dt from state y(1..m) with step doubling:
 *  n and then 2n sub-steps from the same start, doubling until Richardson's
 *  estimate of the error of the finer run lies, in every slot, below 1e-12 of
 *  the slot's value (1e-10 at the largest count), or below 1e-50 of the total
 *  concentration for slots far too small to show. y receives the accepted
 *  state, where values below 0 or below the smallest normal double are 0
 *  (they also compare as 0); n the accepted count. An interval the largest
 *  count cannot settle is integrated as two halves (within w.halvings);
 *  beyond that the overflow error is raised. */
void IntegrateIntervalDoubling(const Workspace& ws, int m, std::span<double> y, double dt, int& n,
                               DoublingLimit limit, RKWork& w);

/** Sub-step count the next interval starts with: a quarter of the last, at least 1. */
inline int NextStartCount(int n) { return n / 4 > 0 ? n / 4 : 1; }

} // namespace vel
