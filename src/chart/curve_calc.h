#pragma once
// Curve calculation of the chart: turns the workspace data of a diagram kind
// into the points of one curve (the curve buffer KurvenPunkte), including the
// straight-line evaluations of measured data with their fit and result text,
// and the transformed measured points of every kind.
#include "shared/workspace.h"

#include <string>
#include <vector>

namespace vel {

/** What the curve calculation needs of the chart window. */
class CurveChart {
public:
    virtual ~CurveChart() = default;
    /** Text of chart label `slot` (the curve's label) and of the design dialog's label box. */
    virtual void setCurveLabel(int slot, const std::string& text) = 0;
    /** The single-text line of the status bar. */
    virtual void setStatusText(const std::string& text) = 0;
    /** Places the measured points of the current kind (menu "Messpunkte aus
     *  dem Editor für exp. Daten"); may throw RunError when a transform fails. */
    virtual void addMeasuredPoints() = 0;
};

/** Results of one CalcCurve call besides the buffer. */
struct CurveCalcOut {
    double fit1 = 0;          // intercept (Arrhenius: intercept; Eyring: s#)
    double fit2 = 0;          // slope (Arrhenius: EA; Eyring: h#)
    float rSquared = 0;       // R² of the last straight-line fit
    bool rSquaredUndefined = false;  // all active ordinates equal
    std::string message;      // failure text after a failure
    std::vector<std::string> leftOut;  // straight lines: the active points left out, each named with its reason
    bool refused = false;     // the failure is the data's: message names the points, no program fault
    int16_t outside = kTrue;  // the caller sets -1 before a run; cleared when a curve reaches into the window
    int16_t error = 0;        // -1 after a failure
};

/** Settings of the chart window that the calculation reads. */
struct CurveCalcEnv {
    int resolution = 300;     // KurvenAufloesung
    char decimalSep = '.';    // the system's decimal separator for the result texts
};

/** Fills `buf` (element 0 x = count) with curve `slot` of diagram `kind`.
 *  Any run-time fault ends the calculation with out.error = -1 and
 *  out.message = description + CRLF + "Message from CalcCurve". */
void CalcCurve(Workspace& ws, CurveChart& chart, const CurveCalcEnv& env, int kind, int slot,
               std::vector<PunktXY>& buf, CurveCalcOut& out);

/** The number of the general number form of a Single: up to seven significant
 *  digits, no trailing zeros, `sep` as decimal separator, exponent form for very
 *  large and very small magnitudes. */
std::string generalNumber(float v, char sep);

// ---------------------------------------------------------------- measured points

/** One measured point placed into a point set. */
struct PlacedPoint {
    int set = 0;     // 1..12
    int index = 0;   // number of the point in ExpData
    float x = 0, y = 0;
};

/** The active measured points of diagram `kind` with their transforms and point
 *  sets (an excluded point is placed nowhere). A transform that cannot be formed
 *  (conductivity kinds) throws RunError. */
std::vector<PlacedPoint> ExpPointsOfKind(Workspace& ws, int kind);

/** The point sets that diagram `kind` places into (after ExpPointsOfKind has set the mask). */
std::vector<int> PointSetsOfKind(const Workspace& ws, int kind);

/** The straight-line evaluation kinds -3..-6, -8, -10..-14. */
bool isStraightLineKind(int kind);

/** Why the straight-line evaluation of `kind` cannot run on the measured
 *  data: fewer than two active points whose transform is defined, or all of
 *  them at one abscissa (the active points left out are named with what their
 *  transform needs), or a line whose result a Single cannot show (each such
 *  value named). Empty when the line can be fitted (through the points the
 *  transform takes; the others are named beside the result) and shown.
 *  `model`: the model the evaluation runs under, -1 for ws.ModelNr. */
std::string StraightLineRefusal(const Workspace& ws, int kind, int model = -1);

/** The line y = a + b x that the straight-line evaluation of `kind` fits to
 *  the measured data; false when it fits none (see StraightLineRefusal). */
bool StraightLineOf(const Workspace& ws, int kind, double& a, double& b);

/** True when some point lies in Graf's range (borders included, Single compares). */
bool AnyPointInside(const std::vector<PlacedPoint>& pts, const GrafDaten& g);

/** The data check of the measured-points command: true when the data fit the
 *  diagram (always for the k-T kinds and model 10). */
bool ExpPointsFitDiagram(const Workspace& ws);

} // namespace vel
