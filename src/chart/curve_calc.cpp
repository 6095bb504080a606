#include "chart/curve_calc.h"

#include "chart/catalogue.h"
#include "shared/akima_spline.h"
#include "shared/general.h"
#include "shared/numerics.h"
#include "platform/numtext.h"
#include "shared/regression.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <utility>

namespace vel {

namespace {

constexpr double kLnKBoverH = 23.7599692;     // ln(kB/h)
constexpr int kLineSteps = 120;
const char* const kR2Long = "    Bestimmtheitsmaß des Geradenausgleichs R^2 = ";
const char* const kR2Short = "Bestimmtheitsmaß des Geradenausgleichs R^2 = ";

template <class T>
const T& at(const std::vector<T>& v, int i) {
    if (i < 0 || i > ubound(v)) raise(RunErrorCode::Subscript);
    return v[static_cast<std::size_t>(i)];
}

void put(std::vector<PunktXY>& buf, int i, double x, double y) {
    if (i < 0 || i > ubound(buf)) raise(RunErrorCode::Subscript);
    PunktXY& p = buf[static_cast<std::size_t>(i)];
    p.x = toSingle(x);
    p.y = toSingle(y);
}

void setCount(std::vector<PunktXY>& buf, double n) {
    if (buf.empty()) raise(RunErrorCode::Subscript);
    buf[0].x = toSingle(n);
}

bool inY(double y, const GrafDaten& g) {
    const float fy = static_cast<float>(y);
    return g.ymin <= fy && fy <= g.ymax;
}

// --- species curves -----------------------------------------------------------

/** Species slots of the group a kind draws, in drawing order; empty when none. */
std::vector<int> speciesGroup(int kind) {
    switch (kind) {
    case 1: case 2: case 3: case 5: case 8: case 20: case 51: case 52: case 53: case 55: case 58: case 70: return {1, 4};
    case 6: case 14: case 15: case 56: case 64: case 65: return {1, 3, 4};
    case 11: case 16: case 61: case 66: return {1, 4, 5};
    case 7: case 9: case 10: case 13: case 18: case 57: case 59: case 60: case 63: case 68: return {1, 2, 3, 4};
    case 4: case 12: case 17: case 54: case 62: case 67: return {1, 2, 4};
    case 19: case 69: return {1, 2, 4, 5};
    default: return {};
    }
}

void speciesCurve(Workspace& ws, CurveChart& chart, int slot, int species, std::vector<PunktXY>& buf, CurveCalcOut& out) {
    static const char* const conc[] = {"", "c(A) ", "c(B) ", "c(C) ", "c(P) ", "c(Q) "};
    static const char* const rate[] = {"", "r(A) ", "r(B) ", "r(C) ", "r(P) ", "r(Q) "};
    static const char* const concE[] = {"", "c(E) ", "c(S) ", "c(ES) "};
    static const char* const rateE[] = {"", "r(E) ", "r(S) ", "r(ES) "};
    const bool rates = ws.RateModus != 0;
    std::string label = rates ? rate[species] : conc[species];
    if (ws.ModelNr == 10 && species <= 3) label = rates ? rateE[species] : concE[species];
    if (species == 1 && ws.AuswModus >= 6 && !rates)
        label = "T/K = " + num::formatSingle(at(ws.TempListe, slot), "####,##");
    const bool mm = species == 4 && ws.MMDiagramm != 0;
    if (mm) {
        label.clear();
        out.outside = 0;
    }
    chart.setCurveLabel(slot, label);

    const std::vector<double>* c[] = {nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
    const std::vector<float>* r[] = {nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ};
    const bool fromRates = rates || mm;
    for (int i = 0; i <= ws.AnzIntervalle; ++i) {
        const double x = at(ws.tSim, i);
        const double y = fromRates ? double(at(*r[species], i)) : at(*c[species], i);
        if (inY(y, ws.Graf)) out.outside = 0;
        put(buf, i + 1, x, y);
    }
    setCount(buf, ws.AnzIntervalle + 1);
}

void bloodAlcohol(Workspace& ws, std::vector<PunktXY>& buf, CurveCalcOut& out) {
    for (int i = 0; i <= ws.AnzIntervalle; ++i) {
        const double x = at(ws.tSim, i);
        const double y = ws.BAKEinheit != 0 ? at(ws.cSimA, i) : at(ws.cSimA, i) / 1.055;
        if (inY(y, ws.Graf)) out.outside = 0;
        put(buf, i + 1, x, y);
    }
    setCount(buf, ws.AnzIntervalle + 1);
}

void spline(Workspace& ws, float xStep, std::vector<PunktXY>& buf, CurveCalcOut& out) {
    const int n = ws.AnzMesspunkte;
    const int sp = ws.SplineSpezies;
    if (sp < 1 || sp > 5) raise(RunErrorCode::Subscript);
    redim(ws.SplineX, n + 5);
    for (Array2D<double>* t : {&ws.SplineY, &ws.AkimaKoeff1, &ws.AkimaKoeff2, &ws.AkimaKoeff3, &ws.AkimaKoeff4})
        t->redim(5, n + 5);
    ws.SplineX[0] = n;
    for (int k = 1; k <= n; ++k) {
        const MessPunkt& p = at(ws.ExpData, k);
        ws.SplineX[static_cast<std::size_t>(k)] = p.t;
        ws.SplineY(sp, k) = p.c[static_cast<std::size_t>(sp)];
    }
    BuildAkimaSpline(sp, n, ws.SplineGlaettung, ws.SplineX, ws.SplineY, ws.AkimaKoeff1, ws.AkimaKoeff2,
                     ws.AkimaKoeff3, ws.AkimaKoeff4);
    // Sampled over the chart's own x range (from its minimum, not from 0, so a
    // range far from the origin cannot overrun the buffer); a range without
    // width gives the one sample at its minimum instead of never advancing.
    const float step = xStep / 2;
    int count = 0;
    float x = ws.Graf.xmin;
    while (x <= ws.Graf.xmax) {
        const float y = toSingle(EvalAkimaSpline(0, sp, x, n, ws.SplineX, ws.AkimaKoeff1, ws.AkimaKoeff2,
                                                 ws.AkimaKoeff3, ws.AkimaKoeff4));
        if (inY(y, ws.Graf)) out.outside = 0;
        ++count;
        put(buf, count, x, y);
        if (!(step > 0)) break;
        x += step;
    }
    setCount(buf, count);
}

void tracer(Workspace& ws, std::vector<PunktXY>& buf, CurveCalcOut& out) {
    const float steps = at(ws.TracerAusgang, 0);
    const int n = static_cast<int>(std::lrint(steps));
    if (n < 0) raise(RunErrorCode::Subscript);
    // The buffer keeps at least the chart's 2000 points: other kinds fill it after this one.
    redim(buf, std::max(n, 2000));
    for (int k = 1; k <= n; ++k) put(buf, k, 100.0 * k / n, at(ws.TracerAusgang, k));
    setCount(buf, steps);
    out.outside = n < 2 ? kTrue : kFalse;
}

// --- straight-line evaluations ------------------------------------------------------

/** Samples y = a + b x over the chart's x range into the buffer. */
void SampleFitLine(double a, double b, const GrafDaten& g, std::vector<PunktXY>& buf, CurveCalcOut& out) {
    out.fit1 = a;
    out.fit2 = b;
    const double step = static_cast<float>((double(g.xmax) - double(g.xmin)) / kLineSteps);
    double x = g.xmin;
    const double end = g.xmax + step;
    int count = 0;
    // The largest value the range boxes hold: the Single's largest to the
    // seven digits they show (3.402823E+38, a little below it).
    static const double top = num::val(num::singleText(static_cast<float>(num::kSingleMax)));
    auto sample = [&] {
        // the last sample, a step beyond an x range that reaches the top, at the top
        double sx = std::clamp(x, -top, top), y = a + b * sx;
        if (std::fabs(y) > top && b != 0) {
            // beyond the range the chart can show (a range widened far past the
            // points): the sample where the line leaves it, so the line drawn stays on it
            y = std::copysign(top, y);
            sx = (y - a) / b;
        }
        const float fy = toSingle(y);
        if (fy > g.ymin && fy < g.ymax) out.outside = 0;
        ++count;
        put(buf, count, sx, y);
    };
    if (!(step != 0) || !std::isfinite(step)) {
        sample();  // a range without width: the one x, instead of never advancing
    } else {
        while (step > 0 ? x <= end : x >= end) {
            sample();
            x += step;
        }
    }
    setCount(buf, count);
}

struct RegPoint {
    double x, y;
};

/** The branch of a straight-line kind: -5 and -10 follow the lambda flag. */
int lineBranch(const Workspace& ws, int kind) {
    const bool lambda = (kind == -5 || kind == -10) ? ws.LambdaAuswertung != 0 : kind == -11;
    return (kind == -5 || kind == -10) ? (lambda ? -10 : -5) : kind;
}

/** What a measured point is to a straight-line evaluation: no point of its
 *  data at all (a row of other data), a point with its transform, or a point
 *  whose transform is undefined, with the reason and the values it has. */
struct LinePoint {
    enum Use { NotOfKind, Usable, Undefined } use = NotOfKind;
    RegPoint at{};
    std::string reason;
    std::string values;
    std::string why() const { return reason + " (" + values + ")"; }
};

bool anyConcentration(const MessPunkt& p) {
    return std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c > 0; });
}

/** ln(u/v) of two positive values: of the quotient where a Double holds it
 *  to all its digits, else the difference of the logarithms (c(A)/c(B) or
 *  k/T beyond the Double range, while the logarithm lies well within). */
double logRatio(double u, double v) {
    const double q = u / v;
    return std::isnormal(q) ? std::log(q) : std::log(u) - std::log(v);
}

LinePoint linePoint(const Workspace& ws, int branch, const MessPunkt& p) {
    const char sep = ws.DezimalKomma ? ',' : '.';
    // the values as the data hold them: a c(A) below the smallest Single is not shown as 0
    const auto v = [sep](double x) { return num::systemText(x, sep, 7); };
    const double cA = p.c[1], cB = p.c[2], lInf = ws.LambdaInf, l0 = ws.Lambda0;
    const double rP = p.t, cS = p.c[2];  // enzyme data: t holds r(P), c(2) holds c(S)
    LinePoint lp;
    auto undefined = [&](std::string reason) {
        lp.use = LinePoint::Undefined;
        lp.reason = std::move(reason);
        return lp;
    };
    // a positive value the kind takes as a Single, which holds it only as 0
    auto belowSingle = [&](const char* name) { return undefined(std::string(name) + " ist kleiner als der kleinste Single-Wert"); };
    // the point in the plot, each coordinate named by what it plots where a
    // Single cannot hold it (one below its smallest value is held as 0)
    auto usable = [&](const char* xName, double x, const char* yName, double y) {
        for (const auto& [name, value] : {std::pair{xName, x}, std::pair{yName, y}})
            if (!std::isfinite(value) || !num::fitsSingle(value))
                return undefined(std::string(name) + " liegt außerhalb des Single-Bereichs");
        lp.use = LinePoint::Usable;
        lp.at = {x, y};
        return lp;
    };
    switch (branch) {
    case -5:
    case -6:
    case -8: {
        if (p.t == 0 && !std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c != 0; })) return lp;
        lp.values = "c(A) = " + v(cA);
        if (branch == -5 && !(cA > 0)) return undefined("ln c(A) ist nur für c(A) > 0 definiert");
        if (branch == -5 && !(static_cast<float>(cA) > 0)) return belowSingle("c(A)");
        if (branch == -6 && !(cA > 0)) return undefined("1/c(A) ist nur für c(A) > 0 definiert");
        if (branch == -8) lp.values += ", c(B) = " + v(cB);
        if (branch == -8 && !(cA > 0 && cB > 0))
            return undefined("ln(c(A)/c(B)) ist nur für c(A) > 0 und c(B) > 0 definiert");
        if (branch == -5) return usable("t", p.t, "ln c(A)", std::log(cA));
        if (branch == -6) return usable("t", p.t, "1/c(A)", 1 / cA);
        return usable("t", p.t, "ln(c(A)/c(B))", logRatio(cA, cB));
    }
    case -10:
    case -11: {
        if (p.lambda == 0) return lp;
        lp.values = "lambda = " + v(p.lambda);
        if (!(p.lambda > 0)) return undefined("eine Leitfähigkeit muss größer als 0 sein");
        if (branch == -10) {
            if (l0 != 0 && lInf - l0 == 0) return undefined("die Auftragung teilt durch lambda(inf) - lambda(0) = 0");
            const double arg = l0 == 0 ? lInf - p.lambda : (lInf - p.lambda) / (lInf - l0);
            if (!(arg > 0))
                return undefined(l0 == 0 ? "ln(lambda(inf) - lambda) ist nur für lambda < lambda(inf) = " + v(lInf) + " definiert"
                                         : "ln((lambda(inf) - lambda)/(lambda(inf) - lambda(0))) ist nur für einen "
                                           "Quotienten größer als 0 definiert");
            return usable("t", p.t, l0 == 0 ? "ln(lambda(inf) - lambda)" : "ln((lambda(inf) - lambda)/(lambda(inf) - lambda(0)))",
                          std::log(arg));
        }
        if (lInf - p.lambda == 0) return undefined("1/(lambda(inf) - lambda) ist für lambda = lambda(inf) nicht definiert");
        if (l0 != 0 && ws.c0Exp[1] == 0) return undefined("die Auftragung teilt durch c(A,0) = 0");
        if (l0 == 0) return usable("t", p.t, "lambda(inf)/(lambda(inf) - lambda)", lInf / (lInf - p.lambda));
        return usable("t", p.t, "(lambda(inf) - lambda(0))/(lambda(inf) - lambda)/c(A,0)",
                      (lInf - l0) / (lInf - p.lambda) / ws.c0Exp[1]);
    }
    case -12:
    case -13:
    case -14: {
        if (rP == 0 && cS == 0) return lp;
        lp.values = "c(S) = " + v(cS) + ", r(P) = " + v(rP);
        if (!(cS > 0 && rP > 0)) return undefined("die Auftragung braucht c(S) > 0 und r(P) > 0");
        if (branch == -12) return usable("1/c(S)", 1 / cS, "1/r(P)", 1 / rP);
        if (branch == -13) return usable("c(S)", cS, "c(S)/r(P)", cS / rP);
        return usable("r(P)/c(S)", rP / cS, "r(P)", rP);
    }
    case -3:
    case -4: {
        // A c-t-T row (k = 0 beside its concentrations) is not a k-T pair.
        if (p.k == 0 && (p.T == 0 || anyConcentration(p))) return lp;
        lp.values = "T = " + v(p.T) + " K, k = " + v(p.k);
        if (!(p.T > 0)) return undefined("1/T ist nur für T > 0 definiert");
        if (!(static_cast<float>(p.T) > 0)) return belowSingle("T");
        if (!(p.k > 0)) return undefined(branch == -3 ? "ln k ist nur für k > 0 definiert" : "ln(k/T) ist nur für k > 0 definiert");
        if (branch == -3) return usable("1/T", 1 / p.T, "ln k", std::log(p.k));
        return usable("1/T", 1 / p.T, "ln(k/T)", logRatio(p.k, p.T));
    }
    default: return lp;
    }
}

/** The name of the abscissa of a branch, for the refusal of points that all lie at one x. */
const char* abscissaName(int branch) {
    switch (branch) {
    case -3: case -4: return "1/T";
    case -12: return "1/c(S)";
    case -13: return "c(S)";
    case -14: return "r(P)/c(S)";
    default: return "t";
    }
}

/** The points of the line: every usable point at indexes 1..n, an excluded
 *  one with weight 0 (it stays in the lists but does not move the line). An
 *  excluded point whose transform cannot be formed is left out: its weight
 *  would be 0. */
void collectLinePoints(const Workspace& ws, int branch, std::vector<float>& x, std::vector<float>& y,
                       std::vector<float>& w) {
    redim(x, 0);
    redim(y, 0);
    redim(w, 0);
    for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
        const MessPunkt& p = at(ws.ExpData, i);
        const LinePoint lp = linePoint(ws, branch, p);
        if (lp.use != LinePoint::Usable) continue;
        x.push_back(toSingle(lp.at.x));
        y.push_back(toSingle(lp.at.y));
        w.push_back(p.exclude == -1 ? 0.0f : 1.0f);
    }
}

struct LineFit {
    double a = 0, b = 0;   // y = a + b x
    float r2 = 0;
    bool r2Undefined = false;  // all active ordinates equal
};

/** The weighted least-squares line from sums about the means; a, b or R²
 *  that leave the Double range come out inf or NaN (and are refused then). */
LineFit centredLine(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& w) {
    double sw = 0, mx = 0, my = 0;
    for (std::size_t i = 1; i < x.size(); ++i) sw += w[i];
    for (std::size_t i = 1; i < x.size(); ++i) mx += w[i] / sw * x[i], my += w[i] / sw * y[i];
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxx += w[i] * dx * dx;
        sxy += w[i] * dx * dy;
        syy += w[i] * dy * dy;
    }
    LineFit f;
    f.b = sxy / sxx;
    f.a = my - f.b * mx;
    const double r2 = f.b * sxy / syy;  // explained over total sum of squares
    // as the regression: no R² of two points
    f.r2 = sw > 2 && std::isfinite(r2) ? static_cast<float>(std::clamp(r2, 0.0, 1.0)) : 0.0f;
    return f;
}

/** Fits y = a + b x by weighted least squares through the point lists. */
LineFit fitLine(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& w) {
    LineFit f;
    int active = 0;
    bool allEqual = true, distinctX = false;
    float y0 = 0, x0 = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (w[i] == 0) continue;
        if (active == 0) {
            y0 = y[i];
            x0 = x[i];
        } else {
            allEqual = allEqual && y[i] == y0;
            distinctX = distinctX || x[i] != x0;
        }
        ++active;
    }
    if (active > 2 && allEqual && distinctX) {
        // A horizontal line: well defined, only R² has no value.
        f.a = y0;
        f.r2Undefined = true;
        return f;
    }
    Array2D<double> A(3, 3);
    std::vector<double> basis(6);
    float stdErr = 0, relRms = 0;
    bool singular = false;
    try {
        PolyRegression(x, y, w, 2, 2, 0, A, basis, stdErr, relRms, f.r2, singular);
    } catch (const RunError&) {
        // Values near the ends of the Single range overflow the regression's
        // sums of squares (its standard error is a Single), not the line:
        // that is taken from centred sums, which stay within the Double range.
        return centredLine(x, y, w);
    }
    if (singular) f.r2 = 0;
    f.a = A(1, 3);
    f.b = A(2, 3);
    return f;
}

/** "Punkt N nicht verwendet: ..." for every active point whose transform is undefined. */
std::vector<std::string> leftOutPoints(const Workspace& ws, int branch) {
    std::vector<std::string> notes;
    for (int i = 1; i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        if (p.exclude == -1) continue;
        const LinePoint lp = linePoint(ws, branch, p);
        if (lp.use == LinePoint::Undefined) notes.push_back("Punkt " + std::to_string(i) + " nicht verwendet: " + lp.why());
    }
    return notes;
}

/** One value of a line's result, as its refusal names it when a Single
 *  cannot show it. */
struct ResultValue {
    std::string name;  // "für ..." of the refusal
    double value;      // inf or NaN where the line gives none
    bool general;      // shown with seven significant digits: one below the smallest Single loses them
    std::string why;   // how a value without a number is formed and what fails
    std::string text;  // the value's text where a Double cannot hold it (A = e^a)
};

/** The result of a straight line y = a + b x of `branch` (the values the
 *  status line shows) under `model`. Plain arithmetic: a value the line
 *  cannot give is inf or NaN, each checked by resultRefusal. */
struct LineResult {
    double k = 0;
    double lambda0 = 0;      // -10 without lambda(0): the extrapolated lambda(0)
    float km = 0, rmax = 0;  // Michaelis-Menten
    double ea = 0;           // Arrhenius, kJ/mol
    double h = 0, s = 0;     // Eyring: h# in kJ/mol, s# in J/(mol K)
    std::vector<ResultValue> shown;
};

/** e^a as the program writes a number, also where a Double cannot hold it. */
std::string expText(double a, char sep) {
    const double d = a / std::log(10.0);
    double e = std::floor(d);
    double m = std::pow(10.0, d - e);
    if (num::systemText(m, sep, 7).rfind("10", 0) == 0) m = 1, e += 1;
    const long ex = std::lrint(e);
    const std::string digits = std::to_string(ex < 0 ? -ex : ex);
    return num::systemText(m, sep, 7) + (ex < 0 ? "E-" : "E+") + (digits.size() < 2 ? "0" : "") + digits;
}

LineResult lineResultOf(const Workspace& ws, int branch, int model, double a, double b) {
    LineResult r;
    const char sep = ws.DezimalKomma ? ',' : '.';
    const double lInf = ws.LambdaInf, l0 = ws.Lambda0;
    double cA0 = 0, cB0 = 0;  // kind -8: initial concentrations from the points at t = 0
    // The initial point is found by the same rule the evaluation command uses
    // to accept c(A,0) and c(B,0) (t below 1E-8); of several, the last counts.
    for (int i = 1; branch == -8 && i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        if (p.t < 1e-8) {
            cA0 = static_cast<float>(p.c[1]);
            cB0 = static_cast<float>(p.c[2]);
        }
    }
    const double cA0exp = ws.c0Exp[1];
    auto add = [&](std::string name, double v, bool general, std::string why = {}) {
        r.shown.push_back({std::move(name), v, general, std::move(why), {}});
    };
    switch (branch) {
    case -5: case -10: r.k = -b; break;
    case -6: r.k = ws.GleicheC0 ? b : b / 2; break;
    case -8: r.k = b / (cA0 - cB0); break;
    case -11:
        r.k = l0 == 0 ? b / (cA0exp * a) : b;
        if (model == 3) r.k /= 2;
        break;
    default: break;
    }
    switch (branch) {
    case -5: case -6: case -10: add("k", r.k, true); break;
    case -8: add("k", r.k, true, cA0 == cB0 ? "k = Steigung/(c(A,0) - c(B,0)), und c(A,0) - c(B,0) ist 0" : ""); break;
    case -11:
        add("k", r.k, true, l0 == 0 && cA0exp * a == 0 ? "k = Steigung/(c(A,0)*Achsenabschnitt), und c(A,0)*Achsenabschnitt ist 0" : "");
        break;
    case -12: case -13: {
        // Lineweaver-Burk: r(P)max = 1/intercept; Hanes-Woolf: r(P)max = 1/slope
        const double by = branch == -12 ? a : b, other = branch == -12 ? b : a;
        const char* const what = branch == -12 ? "der Achsenabschnitt" : "die Steigung";
        const double rmax = 1 / by;
        const double km = num::fitsSingle(rmax) ? double(static_cast<float>(rmax)) * other : other / by;
        const std::string zero = by == 0 ? std::string(", und ") + what + " der Geraden ist 0" : std::string();
        add("KM", km, true, zero.empty() ? zero : std::string("KM = ") + (branch == -12 ? "Steigung/Achsenabschnitt" : "Achsenabschnitt/Steigung") + zero);
        add("r(P)max", rmax, true, zero.empty() ? zero : std::string("r(P)max = 1/") + (branch == -12 ? "Achsenabschnitt" : "Steigung") + zero);
        break;
    }
    case -14:
        add("KM", -b, true);
        add("r(P)max", a, true);
        break;
    case -3:
        r.ea = -b * kGasConstant / 1000;
        add("EA", r.ea * 1000, false);
        add("den präexponentiellen Faktor A", std::exp(a), true);
        r.shown.back().text = expText(a, sep);
        break;
    case -4:
        r.h = -b * kGasConstant / 1000;
        r.s = (a - kLnKBoverH) * kGasConstant;
        add("h#", r.h * 1000, false);
        add("s#", r.s, false);
        break;
    default: break;
    }
    if (branch == -10 && l0 == 0) {
        r.lambda0 = lInf - std::exp(a);
        add("lambda(0), extrapol.", r.lambda0, true);
        if (std::isinf(std::exp(a))) r.shown.back().text = "-" + expText(a, sep);
    }
    for (const ResultValue& v : r.shown) {
        if (v.name == "KM" && num::fitsSingle(v.value)) r.km = static_cast<float>(v.value);
        if (v.name == "r(P)max" && num::fitsSingle(v.value)) r.rmax = static_cast<float>(v.value);
    }
    return r;
}

/** Why the result of a line cannot be shown: a value beyond the Single range
 *  (or, shown to seven digits, below its smallest normal number), or one the
 *  line does not give at all. Empty when every value can be shown. */
std::string resultRefusal(const Workspace& ws, const LineResult& r) {
    const char sep = ws.DezimalKomma ? ',' : '.';
    const std::string& nl = ws.CrLf;
    std::string lines;
    for (const ResultValue& v : r.shown) {
        const double m = std::fabs(v.value);
        const bool lost = v.general && m != 0 && m < std::numeric_limits<float>::min();
        if (num::fitsSingle(v.value) && !lost) continue;
        const bool number = std::isfinite(v.value) && (v.value != 0 || v.text.empty());
        std::string line = OutOfRangeText(number ? num::systemText(v.value, sep, 7) : v.text, v.name);
        if (!number && v.text.empty() && !v.why.empty()) line.insert(line.size() - 1, " (" + v.why + ")");
        lines += "- " + line + nl;
    }
    if (lines.empty()) return {};
    return "Die Gerade durch die Messpunkte gibt kein darstellbares Resultat:" + nl + lines;
}

void straightLine(Workspace& ws, CurveChart& chart, const CurveCalcEnv& env, int kind, std::vector<PunktXY>& buf,
                  CurveCalcOut& out) {
    const int branch = lineBranch(ws, kind);
    const double l0 = ws.Lambda0;

    redim(ws.RegX, 0);
    redim(ws.RegY, 0);
    redim(ws.RegW, 0);
    // The line is fitted through the points whose transform is defined; each
    // active point it leaves out is named beside the result. Fewer than two
    // such points, or all at one x, give no line and no result.
    setCount(buf, 0);
    if (std::string no = StraightLineRefusal(ws, kind); !no.empty()) {
        out.error = kTrue;
        out.refused = true;
        out.message = std::move(no);
        return;
    }
    collectLinePoints(ws, branch, ws.RegX, ws.RegY, ws.RegW);
    const LineFit fit = fitLine(ws.RegX, ws.RegY, ws.RegW);
    const double a = fit.a, b = fit.b;
    const float r2 = fit.r2;
    out.rSquaredUndefined = fit.r2Undefined;
    out.rSquared = r2;
    // StraightLineRefusal has checked that a Single shows every value of it
    const LineResult res = lineResultOf(ws, branch, ws.ModelNr, a, b);

    const bool hasK = branch == -5 || branch == -10 || branch == -6 || branch == -8 || branch == -11;
    if (hasK) ws.kConst[1] = res.k;

    SampleFitLine(a, b, ws.Graf, buf, out);
    chart.addMeasuredPoints();

    const char sep = env.decimalSep;
    const std::string& unit = ws.ZeitEinheit;
    const std::string kText = hasK ? generalNumber(toSingle(ws.kConst[1]), sep) : std::string();
    std::string text;
    std::string r2Label = kR2Short;
    switch (branch) {
    case -5:
    case -10:
        text = "Resultat:   k = " + kText + "  1/" + unit;
        if (branch == -10 && l0 == 0)
            text += ", lambda(0), extrapol. = " + generalNumber(toSingle(res.lambda0), sep);
        r2Label = kR2Long;
        break;
    case -6:
    case -8:
        text = "Resultat:  k = " + kText + "  L/(" + unit + " mol)";
        r2Label = kR2Long;
        break;
    case -11: text = "Resultat:   k = " + kText + "  L/(" + unit + " mol),  "; break;
    case -12:
    case -13:
    case -14:
        text = "Resultat: KM = " + generalNumber(res.km, sep) + " mol/L,  r(P)max = " + generalNumber(res.rmax, sep) +
               " mol/(L " + unit + "),  ";
        break;
    case -3: {
        out.fit2 = res.ea;
        const float pre = toSingle(std::exp(a));
        text = "Resultat: EA/(J/mol) = " + num::format(res.ea, "####0.00 E3", sep) + ";  A = " + generalNumber(pre, sep) +
               ",  ";
        r2Label = " R^2 = ";
        break;
    }
    case -4: {
        out.fit2 = res.h;
        out.fit1 = res.s;
        text = "Resultat: h#/(J/mol) = " + num::format(res.h * 1000, "#######0", sep) + ";  s#/(J/mol*K) = " +
               num::format(res.s, "####0.00", sep) + ", Achtung: s# ist nur korrekt, wenn für k gilt [t] = s, ";
        r2Label = " R^2 = ";
        break;
    }
    default: break;
    }
    if (out.rSquaredUndefined) text += r2Label + "nicht definiert";
    else if (r2 > 0) text += r2Label + num::formatSingle(r2, "0.00000", sep);
    // Beside the result: every active point the line leaves out, with its reason.
    out.leftOut = leftOutPoints(ws, branch);
    for (std::size_t i = 0; i < out.leftOut.size(); ++i) text += (i == 0 ? "   " : ";  ") + out.leftOut[i];
    chart.setStatusText(text);
}

} // namespace

std::string generalNumber(float v, char sep) { return num::systemText(v, sep, 7); }

std::string StraightLineRefusal(const Workspace& ws, int kind, int model) {
    if (!isStraightLineKind(kind)) return {};
    const int branch = lineBranch(ws, kind);
    const std::string& nl = ws.CrLf;
    int active = 0;
    bool apart = false;
    float x0 = 0;
    for (int i = 1; i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        if (p.exclude == -1) continue;
        const LinePoint lp = linePoint(ws, branch, p);
        if (lp.use != LinePoint::Usable) continue;
        const float x = static_cast<float>(lp.at.x);  // as the point lists hold it
        if (active++ == 0) x0 = x;
        else apart = apart || x != x0;
    }
    std::string text;
    if (active < 2) text = "Es gibt weniger als zwei auswertbare (aktive) Messpunkte: keine Gerade möglich.";
    else if (!apart)
        text = "Alle auswertbaren (aktiven) Messpunkte liegen bei demselben " + std::string(abscissaName(branch)) +
               ": durch sie lässt sich keine Gerade legen.";
    else {
        // The line exists; its result must be one a Single shows.
        std::vector<float> x, y, w;
        collectLinePoints(ws, branch, x, y, w);
        const LineFit f = fitLine(x, y, w);
        return resultRefusal(ws, lineResultOf(ws, branch, model < 0 ? ws.ModelNr : model, f.a, f.b));
    }
    // The points left out are named, so that the user sees what to correct.
    constexpr std::size_t kNamed = 8;  // points named one by one; the rest are counted
    const std::vector<std::string> leftOut = leftOutPoints(ws, branch);
    for (std::size_t j = 0; j < leftOut.size() && j < kNamed; ++j) text += nl + leftOut[j];
    if (leftOut.size() > kNamed) text += nl + "... und " + std::to_string(leftOut.size() - kNamed) + " weitere";
    if (!leftOut.empty())
        text += nl + nl + "Korrigieren Sie die Daten im Dateneditor oder deaktivieren Sie " +
                (leftOut.size() == 1 ? "den Punkt." : "diese Punkte.");
    return text;
}

bool StraightLineOf(const Workspace& ws, int kind, double& a, double& b) {
    if (!StraightLineRefusal(ws, kind).empty() || !isStraightLineKind(kind)) return false;
    std::vector<float> x, y, w;
    collectLinePoints(ws, lineBranch(ws, kind), x, y, w);
    const LineFit f = fitLine(x, y, w);
    a = f.a;
    b = f.b;
    return true;
}

void CalcCurve(Workspace& ws, CurveChart& chart, const CurveCalcEnv& env, int kind, int slot,
               std::vector<PunktXY>& buf, CurveCalcOut& out) {
    try {
        const float xStep = static_cast<float>((double(ws.Graf.xmax) - double(ws.Graf.xmin)) / env.resolution);
        out.error = 0;
        out.refused = false;
        out.message.clear();
        out.leftOut.clear();
        chart.setStatusText("");
        // Room for the chart's 2000 points, whatever a window left the buffer at.
        if (buf.size() < 2001) buf.resize(2001);
        switch (kind) {
        case 500: bloodAlcohol(ws, buf, out); return;
        case 100: spline(ws, xStep, buf, out); return;
        case 110: tracer(ws, buf, out); return;
        case 112: case 113: case 114: case 115:
            // The residence-time calculator has filled the buffer: its curve is labelled with its tanks.
            chart.setCurveLabel(slot, "N = " + std::to_string(ws.NVerweil));
            out.outside = 0;
            return;
        case -3: case -4: case -5: case -6: case -8: case -10: case -11: case -12: case -13: case -14:
            straightLine(ws, chart, env, kind, buf, out);
            return;
        default: break;
        }
        const std::vector<int> group = speciesGroup(kind);
        if (group.empty()) return;
        const int g = static_cast<int>(group.size());
        if (group.size() == 2 && group[1] == 4 && ws.AuswModus >= 6) {
            speciesCurve(ws, chart, slot, 1, buf, out);
            ws.KurvenZuZeichnen = 0;
            return;
        }
        const int count = ws.KurvenZuZeichnen;
        if (count < 1 || count > g) return;
        speciesCurve(ws, chart, slot, group[static_cast<std::size_t>(g - count)], buf, out);
    } catch (const std::exception& e) {
        out.error = kTrue;
        out.message = std::string(e.what()) + "\r\nMessage from CalcCurve";
    }
}

// ---------------------------------------------------------------- measured points

std::vector<PlacedPoint> ExpPointsOfKind(Workspace& ws, int kind) {
    std::vector<PlacedPoint> pts;
    if (kind == -9) SetCurveMask(ws.ModelNr, ws);
    const std::string& mask = ws.SpeziesMaske;
    auto maskOn = [&](int j) { return int(mask.size()) >= j && mask[static_cast<std::size_t>(j - 1)] == '1'; };
    const int n = ws.AnzMesspunkte;
    for (int i = 1; i <= n; ++i) {
        const MessPunkt& p = at(ws.ExpData, i);
        if (p.exclude == -1) continue;
        const float t = static_cast<float>(p.t);
        auto place = [&](int set, double x, double y) {
            pts.push_back({set, i, toSingle(x), toSingle(y)});
            if (set == 1 || set == 6) {
                if (kind < 0 && kind != -1 && kind != -9) ws.AktPunktsatz = static_cast<int16_t>(set);
            }
        };
        if (isStraightLineKind(kind)) {
            // exactly the points the line is fitted through: one it leaves out is not drawn either
            const LinePoint lp = linePoint(ws, lineBranch(ws, kind), p);
            if (lp.use == LinePoint::Usable) place(PointSetsOfKind(ws, kind).front(), lp.at.x, lp.at.y);
            continue;
        }
        if ((kind >= 1 && kind <= 20) || kind == -9) {
            for (int j = 1; j <= 5; ++j)
                if (maskOn(j) && ws.ExpSpezies[static_cast<std::size_t>(j)]) place(j, t, p.c[static_cast<std::size_t>(j)]);
            continue;
        }
        switch (kind) {
        case -1:
            for (int j = 1; j <= 5; ++j)
                if (ws.ExpSpezies[static_cast<std::size_t>(j)]) place(j, t, p.c[static_cast<std::size_t>(j)]);
            break;
        case 100: {
            const int s = ws.SplineSpezies;
            if (s >= 1 && s <= 5 && ws.ExpSpezies[static_cast<std::size_t>(s)]) place(s, t, p.c[static_cast<std::size_t>(s)]);
            break;
        }
        case -2: if (p.T > 0) place(6, p.T, p.k); break;
        case -15: if (p.c[2] > 0) place(6, p.c[2], p.t); break;
        default: break;
        }
    }
    return pts;
}

std::vector<int> PointSetsOfKind(const Workspace& ws, int kind) {
    std::vector<int> sets;
    const std::string& mask = ws.SpeziesMaske;
    auto has = [&](int j) { return ws.ExpSpezies[static_cast<std::size_t>(j)] != 0; };
    if ((kind >= 1 && kind <= 20) || kind == -9 || kind == -1) {
        for (int j = 1; j <= 5; ++j)
            if (has(j) && (kind == -1 || (int(mask.size()) >= j && mask[static_cast<std::size_t>(j - 1)] == '1')))
                sets.push_back(j);
    } else if (kind == 100) {
        if (ws.SplineSpezies >= 1 && ws.SplineSpezies <= 5) sets.push_back(ws.SplineSpezies);
    } else if (kind == -5 || kind == -6 || kind == -8 || kind == -10 || kind == -11) {
        sets.push_back(1);
    } else if ((kind <= -2 && kind >= -4) || (kind <= -12 && kind >= -15)) {
        sets.push_back(6);
    }
    return sets;
}

bool isStraightLineKind(int kind) {
    return (kind <= -3 && kind >= -6) || kind == -8 || (kind <= -10 && kind >= -14);
}

bool AnyPointInside(const std::vector<PlacedPoint>& pts, const GrafDaten& g) {
    for (const PlacedPoint& p : pts)
        if (g.xmin <= p.x && p.x <= g.xmax && g.ymin <= p.y && p.y <= g.ymax) return true;
    return false;
}

bool ExpPointsFitDiagram(const Workspace& ws) {
    if (ws.kTDiagramm || ws.ModelNr == 10) return true;
    if (ws.LambdaAuswertung && ws.HatLambda) return true;
    const std::string& m = ws.SpeziesMaske;
    for (int j = 1; j <= 5 && j <= int(m.size()); ++j)
        if (m[static_cast<std::size_t>(j - 1)] == '1' && ws.ExpSpezies[static_cast<std::size_t>(j)]) return true;
    return m.size() >= 5 && m[4] == '2';
}

} // namespace vel
