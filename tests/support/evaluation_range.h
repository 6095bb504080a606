#pragma once
// The axis range a straight-line evaluation's chart opens at, worked out here
// from the measured points alone: the cells of the axis-range computation
// (per point in Single, the margins in Single) and the pair of cells each kind
// takes, Eyring's one wider each way. Only the arithmetic of the ranges, none
// of the program's routines.
#include "shared/workspace.h"

#include <vector>

namespace testing_support {

struct EvalRange {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    /** A range a chart can show: finite ends, each lower below its upper by
     *  more than a hundred-thousandth of their magnitude, which the axis
     *  numbers tell apart (the computation gives none where a value
     *  overflows a Single, all are equal, or they differ by less). */
    bool drawable() const;
    /** Whether the range is drawable and holds (x, y), borders included. */
    bool holds(double x, double y) const {
        return drawable() && xmin <= x && x <= xmax && ymin <= y && y <= ymax;
    }
    /** The range as the chart's range boxes show it and give it back: each end
     *  to seven digits. */
    EvalRange asShown() const;
};

/** The range of evaluation `kind` (-3..-6, -8, -10..-14) over ws.ExpData
 *  (excluded points included, as the range computation scans them), with
 *  ws.LambdaInf, ws.Lambda0, ws.c0Exp(1) and ws.ModelNr. */
EvalRange computedEvalRange(const vel::Workspace& ws, int kind);

/** Measured data as a lab would take them for evaluation `kind` (inside a
 *  RapidCheck property): 3..11 points of the kind's kinetics (c(A) of first
 *  or second order, A + B, the conductivity rising to lambda(inf), k-T pairs
 *  of 250..450 K, r(P)-c(S) pairs of Michaelis-Menten) at everyday
 *  magnitudes, exact or with 1 % scatter; the first point at t = 0 carries
 *  c(A,0), c(B,0), lambda(0). */
struct EvalData {
    std::vector<vel::MessPunkt> points;  // from index 0
    double lambdaInf = 0;                // the conductivity kinds
};
EvalData drawOrdinaryEvalData(int kind, bool noisy);

} // namespace testing_support
