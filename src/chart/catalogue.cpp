#include "chart/catalogue.h"

#include "chart/curve_calc.h"
#include "engine/ratelaws.h"
#include "platform/numtext.h"
#include "shared/axis_ranges.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

namespace vel {

namespace {

struct CtRow {
    int16_t curves;
    const char* yTitle;
    const char* tankTitle;
    const char* cascadeTitle;
    const char* batchTitle;
};

struct RateRow {
    int16_t curves;
    const char* title;
    const char* yPrefix;
};

// kind, curves, y caption, stirred-tank title, cascade title, batch title
constexpr CtRow kCtRows[20] = {
    {2, "c(A), c(P)/ (mol/L)",
     "kontin. Rührkessel; Reaktion 0. Ordnung A => P",
     "Rührkesselkaskade; Reaktion 0. Ordnung A => P",
     "Konzentrationsverlauf für die Reaktion 0. Ordnung A => P"},
    {2, "c(A), c(P)/ (mol/L)",
     "kontin. Rührkessel; Reaktion 1. Ordnung A => P",
     "Rührkesselkaskade; Reaktion 1. Ordnung A => P",
     "Konzentrationsverlauf für die Reaktion 1. Ordnung A => P"},
    {2, "c(A), c(P)/ (mol/L)",
     "kontin. Rührkessel; Reaktion 2. Ordnung 2A => P",
     "Rührkesselkaskade; Reaktion 2. Ordnung 2A => P",
     "Konzentrationsverlauf für die Reaktion 2. Ordnung 2A => P"},
    {3, "c(A), c(B), c(P)/ (mol/L)",
     "kontin. Rührkessel; Reaktion 2. Ordnung A + B => P",
     "Rührkesselkaskade; Reaktion 2. Ordnung A + B => P",
     "Konzentrationsverlauf für die Reaktion 2. Ordnung A + B => P"},
    {2, "c(A), c(P)/ (mol/L)",
     "kontin. Rührkessel; autokatalytische Reaktion A => P",
     "Rührkesselkaskade; autokatalytische Reaktion A => P",
     "Konzentrationsverlauf für eine autokatalytische Reaktion A => P"},
    {3, "c(A), c(C), c(P)/ (mol/L)",
     "kontin. Rührkessel; Folgereaktion 1. Ordng A => C => P",
     "Rührkesselkaskade; Folgereaktion 1. Ordng A => C => P",
     "Konzentrationsverlauf für die Folgereaktion 1. Ordng A => C => P"},
    {4, "c(A), c(B), c(C), c(P)/ (mol/L)",
     "kontin. Rührkessel; konkurrierende Folgereaktion A + B => C;  A + C => P",
     "Rührkesselkaskade; konkurrierende Folgereaktion A + B => C;  A + C => P",
     "Konz.-verlauf für die konkurrierende Folgereaktion A + B => C;  A + C => P"},
    {2, "c(A), c(P)/ (mol/L)",
     "kontin. Rührkessel; umkehrbare Rkt. 1. Ordng A <=> P,  K = k>/k< ",
     "Rührkesselkaskade; umkehrbare Rkt. 1. Ordng A <=> P,  K = k>/k< ",
     "Konz.-verlauf für die umkehrbare Rkt. 1. Ordng A <=> P,  K = k>/k< "},
    {4, "c(A), c(B), c(C), c(P)/ (mol/L)",
     "kontin. Rührkessel; Folgereaktion 2. Ordnung A + B => C => P",
     "Rührkesselkaskade; Folgereaktion 2. Ordnung A + B => C => P",
     "Konz.-verlauf für die Folgereaktion 2. Ordnung A + B => C => P"},
    {4, "c(E), c(S), c(ES), c(P)/ (mol/L)",
     "kontin. Rührkessel; Enzymreaktion n. Michaelis-Menten E + S <=> ES => P + E",
     "Rührkesselkaskade; Enzymreaktion n. Michaelis-Menten E + S <=> ES => P + E",
     "Enzymreaktion n. Michaelis-Menten E + S <=> ES => P + E,  KM/(mol/L) = (k< + k3) / k> = "},
    {3, "c(A), c(P), c(Q)/ (mol/L)",
     "kontin. Rührkessel; Parallelreaktion 1. Ordnung  A => P;  A => Q",
     "Rührkesselkaskade; Parallelreaktion 1. Ordnung  A => P;  A => Q",
     "Konz.-verlauf für die Parallelreaktion 1. Ordnung  A => P;  A => Q"},
    {3, "c(A), c(B), c(P)/ (mol/L)",
     "kont. Rührkessel; umkehrbare Reakt. 2. Ordnung A + B <=> 2P,  K = k>/k< ",
     "Rührkesselkaskade; umkehrbare Reakt. 2. Ordnung A + B <=> 2P,  K = k>/k< ",
     "Konz.-verlauf für eine umkehrbare Reakt. 2. Ordnung A + B <=> 2P,  K = k>/k< "},
    {4, "c(A), c(B), c(C), c(P)/ (mol/L)",
     "kontin. Rührkessel; Folgereakt. 2. Ordng mit nachgelag. umkehrbarer Rkt. A + B => C <=> P",
     "Rührkesselkaskade; Folgereakt. 2. Ordng mit nachgelag. umkehrbarer Rkt. A + B => C <=> P",
     "Folgereakt. 2. Ordng mit nachgelag. umkehrbarer Rkt. A + B => C <=> P,  K = k>/k< "},
    {3, "c(A), c(C), c(P) / (mol/L)",
     "kontin. Rührkessel; Folgereakt. 1. Ordng mit nachgelag. umkehrbarer Rkt. A => C <=> P",
     "Rührkesselkaskade; Folgereakt. 1. Ordng mit nachgelag. umkehrbarer Rkt. A => C <=> P",
     "Folgereakt. 1. Ordng mit nachgelag. umkehrbarer Rkt. A => C <=> P,  K = k>/k< "},
    {3, "c(A), c(C), c(P) / (mol/L)",
     "kontin. Rührkessel; Folgereakt. 1. Ordng mit vorgelag. umkehrbarer Rkt. A <=> C => P",
     "Rührkesselkaskade; Folgereakt. 1. Ordng mit vorgelag. umkehrbarer Rkt. A <=> C => P",
     "Folgereakt. 1. Ordng mit vorgelag. umkehrbarer Rkt. A <=> C => P,  K = k>/k< "},
    {3, "c(A), c(P), c(Q)/ (mol/L)",
     "kontin. Rührkessel; autokatalytische Reaktion A => P + Q  (Katalysator P)",
     "Rührkesselkaskade; autokatalytische Reaktion A => P + Q  (Katalysator P)",
     "Autokatalytische Reaktion A => P + Q  (Katalysator P)"},
    {3, "c(A), c(B), c(P)/ (mol/L)",
     "kont. Rührkessel; umkehrbare Reakt. 2. Ordnung A + B <=> P,  K = k>/k< ",
     "Rührkesselkaskade; umkehrbare Reakt. 2. Ordnung A + B <=> P,  K = k>/k< ",
     "Konz.-verlauf für eine umkehrbare Reakt. 2. Ordnung A + B <=> P,  K = k>/k< "},
    {4, "c(A), c(B), c(C), c(P)/ (mol/L)",
     "kontin. Rührkessel; Folgerkt. mit vorgelagerter umkehrbarer Rkt. A + B <=> C => P",
     "Rührkesselkaskade; Folgerkt. mit vorgelagerter umkehrbarer Rkt. A + B <=> C => P",
     "Folgereaktion mit vorgelagerter umkehrbarer Rkt. A + B <=> C => P,  K = k>/k< "},
    {4, "c(A), c(B), c(P)/ (mol/L)",
     "kont. Rührkessel; umkehrbare Reakt. 2. Ordnung A + B <=> P + Q,  K = k>/k< ",
     "Rührkesselkaskade; umkehrbare Reakt. 2. Ordnung A + B <=> P + Q,  K = k>/k< ",
     "Konz.-verlauf für eine umkehrbare Reakt. 2. Ordnung A + B <=> P + Q,  K = k>/k< "},
    {2, "c(A), c(P) / (mol/L)",
     "kontin. Rührkessel; Reaktion n-ter Ordnung A => P",
     "Rührkesselkaskade; Reaktion n-ter Ordnung A => P",
     "Reaktionsgeschwindigkeiten, Reaktion n-ter Ordnung A => P"},
};
// curves, title, y caption prefix
constexpr RateRow kRateRows[20] = {
    {2, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), Reaktion 0. Ordnung A => P", "r(A), r(P) / (mol/L/"},
    {2, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), Reaktion 1. Ordnung A => P", "r(A), r(P) / (mol/L/"},
    {2, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), Reaktion 2. Ordnung 2A => P", "r(A), r(P) / (mol/L/"},
    {3, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), Reaktion 2. Ordnung A + B => P", "r(A), r(B), r(P) / (mol/L/"},
    {2, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), autokatalytische Reaktion A => P", "r(A), r(P) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i) = (dc(i)/dt), Folgereaktion 1. Ordng A => C => P", "r(A), r(C), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i) = (dc(i)/dt), konkurr. Folgereaktion A + B => C;  A + C => P", "r(A), r(B), r(C), r(P) / (mol/L/"},
    {2, "Reaktionsgeschw. r(i) = (dc(i)/dt), umkehrbare Rkt. 1. Ordng A <=> P,  K = k>/k< ", "r(A), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i) = (dc(i)/dt), Folgereaktion 2. Ordnung A + B => C => P", "r(A), r(B), r(C), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i) = (dc(i)/dt), Enzymrkt. E + S <=> ES => P * E,  KM/(mol/L) = (k< + k3) / k> = ", "r(E), r(S), r(ES), r(P) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i) = (dc(i)/dt), Parallelreaktion 1. Ordnung  A => P;  A => Q", "r(A), r(P), r(Q) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i) = (dc(i)/dt), umkehrbare Reakt. 2. Ord. A + B <=> 2P,  K = k>/k< ", "r(A), r(B), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i)=(dc(i)/dt), Folgerkt. 2. Ord. mit nachgelag. Gleichg. A+B=>C<=>P,  K=k>/k<", "r(A), r(B), r(C), r(P) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i)=(dc(i)/dt), Folgereakt. 1. Ord. mit nachgelag. Gleichg. A=>C<=>P,  K=k>/k<", "r(A), r(C), r(P) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i)= dc(i)/dt), Folgereakt. 1. Ord. mit vorgelag. Gleichg. A<=>C=>P,  K=k>/k<", "r(A), r(C), r(P) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i) = (dc(i)/dt), autokatalyt. Rkt. A => P + Q  (Katalysator P)", "r(A), r(P), r(Q) / (mol/L/"},
    {3, "Reaktionsgeschw. r(i) = (dc(i)/dt), umkehrbare Reakt. 2. Ord. A + B <=> P,  K = k>/k< ", "r(A), r(B), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i) = (dc(i)/dt), Folgerkt. mit vorgelagertem Gleichg. A + B <=> C => P,  K = k>/k< ", "r(A), r(B), r(C), r(P) / (mol/L/"},
    {4, "Reaktionsgeschw. r(i) = (dc(i)/dt), umkehrbare Reakt. 2. Ord.A + B <=> P + Q,  K = k>/k< ", "r(A), r(B), r(P), r(Q) / (mol/L/"},
    {2, "Reaktionsgeschwindigkeiten r(i) = (dc(i)/dt), Reaktion n-ter Ordnung A => P", "r(A), r(P) / (mol/L/"},
};

// KM of the constants the curves were computed with, in the box form of a
// Single: " .05" (point, leading blank, no zero before the point).
std::string kmText(const Workspace& ws) { return num::singleText(static_cast<float>(MichaelisConstant(ws))); }

DiagramEntry michaelisMenten(const Workspace& ws) {
    DiagramEntry e;
    e.found = true;
    e.curves = 1;
    e.title = "Enzymreaktion n. Michaelis-Menten; Michaelis-Konstante KM/(mol/L) =" + kmText(ws);
    e.xTitle = ws.MMNormiert ? "c(S)/KM      (KM = Michaelis-Konstante)" : "c(S)/(mol/L)";
    e.yTitle = "r(P) / r(P)(max)";
    return e;
}

DiagramEntry concentrationKind(int kind, const Workspace& ws) {
    if (kind == 10 && ws.MMDiagramm) return michaelisMenten(ws);
    const CtRow& row = kCtRows[kind - 1];
    const std::string& unit = ws.ZeitEinheit;
    DiagramEntry e;
    e.found = true;
    e.curves = row.curves;
    e.yTitle = row.yTitle;
    if (IsTubeLengthAxis(kind, ws)) {
        e.title = "Konzentrationsprofil im Rohrreaktor";
        e.xTitle = "Länge l / m";
    } else if (ws.RKcontiAktiv) {
        e.title = row.tankTitle;
        e.xTitle = "mittlere Verweilzeit im Kessel t/ " + unit;
    } else if (ws.KaskadeAktiv) {
        e.title = row.cascadeTitle;
        e.xTitle = ws.KaskadeTauAchse ? "mittlere Verweilzeit in der Kaskade t/ " + unit : std::string("Kaskaden-Stufe");
    } else {
        e.title = row.batchTitle;
        e.xTitle = "t/ " + unit;
        if (kind == 10) e.title += kmText(ws);
    }
    if (kind == 2 && ws.AuswModus == 6) e.yTitle = "c(A)/c(A,0)";
    if (kind == 3 && ws.AuswModus == 7) e.yTitle = "c(A)/ (mol/L)";
    return e;
}

DiagramEntry rateKind(int kind, const Workspace& ws) {
    if (kind == 60 && ws.MMDiagramm) return michaelisMenten(ws);
    const RateRow& row = kRateRows[kind - 51];
    DiagramEntry e;
    e.found = true;
    e.curves = row.curves;
    e.title = row.title;
    if (kind == 60) e.title += kmText(ws);
    e.xTitle = "t/ " + ws.ZeitEinheit;
    // Kind 55 closes its caption with )" instead of ): the caption is kept letter for letter.
    e.yTitle = std::string(row.yPrefix) + ws.ZeitEinheit + (kind == 55 ? ")\"" : ")");
    return e;
}

DiagramEntry otherKind(int kind, const Workspace& ws) {
    const std::string& unit = ws.ZeitEinheit;
    DiagramEntry e;
    e.found = true;
    e.curves = 1;
    auto set = [&](std::string t, std::string x, std::string y) {
        e.title = std::move(t);
        e.xTitle = std::move(x);
        e.yTitle = std::move(y);
    };
    switch (kind) {
    case 100: {
        static constexpr const char* letters[] = {"", "A", "B", "C", "P", "Q"};
        std::string letter = (ws.SplineSpezies >= 1 && ws.SplineSpezies <= 5) ? letters[ws.SplineSpezies] : "";
        set("Konzentration c(" + letter + ") vs. Zeit", "t/ " + unit, "c(" + letter + ")/ (mol/L)");
        break;
    }
    case 110: set("c(Tracer) am Ausgang", "Zeit t (100 = Gesamt-Versuchszeit)", "c / c0"); break;
    case 112: set("Verweilzeit-Dichtefunktion E = f(t)", "Versuchszeit t / " + unit, "E / " + unit + "^-1"); break;
    case 113: set("Verweilzeit-Dichtefunktion (dimensionslos) E * tm = f(t/tm)", "Zeitverhältnis t / tm", "E * tm"); break;
    case 114: set("Verweilzeitsummenfunktion F = f(t)", "Versuchszeit t / " + unit, "F"); break;
    case 115: set("Verweilzeitsummenfunktion F = f(t/tm)", "Zeitverhältnis t / tm", "F"); break;
    case 500:
        set(ws.BAKNurAufbau ? "Resorptions-Diagramm" : "Blutalkohol-Konzentration (BAK) im menschlichen Körper, BAK = f(t)",
            "Zeit t / min", ws.BAKEinheit ? "BAK / (g/L)" : "BAK / (g/kg) = \"Promille\"");
        break;
    case -1: set("Messpunkte Konzentration vs. Zeit", "t/ " + unit, "c/ (mol/L)"); break;
    case -2: set("Messpunkte Geschw.-konstante k vs. Temperatur", "T/ K ", "k "); break;
    case -3: set("ln(k) vs. reziproke absolute T, ARRHENIUS-Auswertung", "1/ (T/K) ", "ln(k) "); break;
    case -4: set("ln(k/T) vs. reziproke absolute T, EYRING-Auswertung", "1/ (T/K) ", "ln(k/T) "); break;
    case -5: set("Versuchsdaten-Auswertung nach 1. Ordnung: A => P", "t/ " + unit, "ln(c(A)/ (mol/L))"); break;
    case -6:
        // Both titles of -6 and -8 lack their closing parenthesis: kept letter for letter.
        set(ws.GleicheC0 ? "Versuchsdaten-Auswertung nach 2. Ordnung: A + B => P  (c(A,0) = c(B,0)"
                         : "Versuchsdaten-Auswertung nach 2. Ordnung: 2 A => P",
            "t/ " + unit, "1/(c(A)/ (mol/L))");
        break;
    case -8:
        set("Versuchsdaten-Auswertung nach 2. Ordnung: A  + B => P  (c(A,0) <> c(B,0)", "t/ " + unit, "ln(c(A)/c(B))");
        break;
    case -9: {
        std::string t = ws.AuswModus == 2   ? "Messpunkte Konzentration vs. Zeit, Reaktionsordnung-Fitting"
                        : ws.AuswModus == 6 ? "Messpunkte Konzentration vs. Zeit, 1. Ordng, nicht-isotherm"
                        : ws.AuswModus == 7 ? "Messpunkte Konzentration vs. Zeit, 2. Ordng,  nicht-isotherm"
                                            : "Messpunkte Konzentration vs. Zeit, k-Fitting";
        std::string y = ws.AuswModus == 6 ? "c(A)/c(A,0)" : ws.AuswModus == 7 ? "c(A)/ (mol/L)" : "c/ (mol/L)";
        set(t, "t/ " + unit, y);
        break;
    }
    case -10:
        set("lambda-Versuchsdaten-Auswertung nach 1. Ordnung A => P", "t/ " + unit,
            ws.Lambda0 == 0 ? "ln (lambda_inf-lambda)" : "ln [(lambda_inf-lambda)/(lambda_inf-lambda_0)]");
        break;
    case -11:
        set(ws.ModelNr == 3 ? "lambda-Versuchsdaten-Auswertung nach 2. Ordnung: 2A => P"
                            : "lambda-Versuchsdaten-Auswertung nach 2. Ord. A + B => P (c(A)0<>c(B)0)",
            "t/ " + unit,
            ws.Lambda0 == 0 ? "lambda_inf / (lambda_inf-lambda)" : "[(lambda_inf-lambda_0)/(lambda_inf-lambda)]/c(A)0");
        break;
    case -12:
        set("Versuchsdaten-Auswertung Enzymreaktion nach Lineweaver/Burk", "1/c(S) / (L/mol)", "1/r(P) / (L " + unit + "/mol)");
        break;
    case -13: set("Versuchsdaten-Auswertung Enzymreaktion nach Hanes/Woolf", "c(S) / (mol/L)", "c(S)/r(P) / " + unit); break;
    case -14:
        set("Versuchsdaten-Auswertung Enzymreaktion nach Eadie", "r(P)/c(S) / " + unit + "^-1", "r(P) / mol/(L " + unit + " )");
        break;
    case -15:
        set("Versuchsdaten-Auswertung Enzymreaktion, Michaelis-Gleichung", "c(S) / (mol/L)", "r(P) / mol/(L " + unit + " )");
        break;
    default: return DiagramEntry{};
    }
    e.posB = kind == 110 || (kind >= 112 && kind <= 115) || kind == 500;
    return e;
}

bool isMichaelisMenten(const Workspace& ws) { return ws.ModelNr == 10 && ws.MMDiagramm != 0; }

struct Cells {
    float *xmin, *xmax, *ymin, *ymax;
};

// The cells of Bereiche that hold the range of a kind (the evaluation kinds).
bool evaluationCells(int kind, AchsenBereiche& b, Cells& c) {
    switch (kind) {
    case -2: c = {&b.TempMin, &b.TempMax, &b.kMin, &b.kMax}; return true;
    case -3: c = {&b.InvTMin, &b.InvTMax, &b.LnkMin, &b.LnkMax}; return true;
    case -4: c = {&b.InvTMin, &b.InvTMax, &b.LnkTMin, &b.LnkTMax}; return true;
    case -5: c = {&b.ZeitMin, &b.ZeitMax, &b.LncAMin, &b.LncAMax}; return true;
    case -6: c = {&b.ZeitMin, &b.ZeitMax, &b.InvcMin, &b.InvcMax}; return true;
    case -8: c = {&b.ZeitMin, &b.ZeitMax, &b.LnABMin, &b.LnABMax}; return true;
    case -10: c = {&b.ZeitMin, &b.ZeitMax, &b.Lam1Min, &b.Lam1Max}; return true;
    case -11: c = {&b.ZeitMin, &b.ZeitMax, &b.Lam2Min, &b.Lam2Max}; return true;
    case -12: c = {&b.InvcMin, &b.InvcMax, &b.InvrMin, &b.InvrMax}; return true;
    case -13: c = {&b.KonzMin, &b.KonzMax, &b.cSrMin, &b.cSrMax}; return true;
    case -14: c = {&b.rcSMin, &b.rcSMax, &b.RateMin, &b.RateMax}; return true;
    case -15: c = {&b.KonzMin, &b.KonzMax, &b.RateMin, &b.RateMax}; return true;
    default: return false;
    }
}

bool isConcentrationLike(int kind) { return kind == -9 || kind == -1 || (kind >= 1 && kind <= 20) || kind == 100; }

// A new chart's range: flat data (all k equal, one time) get a range the chart can draw.
void setRange(GrafDaten& g, float xmin, float xmax, float ymin, float ymax) {
    KeepRangeDrawable(xmin, xmax);
    KeepRangeDrawable(ymin, ymax);
    g.xmin = xmin;
    g.xmax = xmax;
    g.ymin = ymin;
    g.ymax = ymax;
}

} // namespace

bool IsTubeLengthAxis(int kind, const Workspace& ws) {
    return ws.RohrAktiv && kind >= 1 && kind <= 20 && !(kind == 10 && ws.MMDiagramm);
}

DiagramEntry DiagramCatalogue(int kind, const Workspace& ws) {
    if (kind >= 1 && kind <= 20) return concentrationKind(kind, ws);
    if (kind >= 51 && kind <= 70) return rateKind(kind, ws);
    return otherKind(kind, ws);
}

void RestoreAxisRange(int kind, const AchsenBereiche& ranges, GrafDaten& graf, const Workspace& ws) {
    AchsenBereiche b = ranges;
    Cells c{};
    if (evaluationCells(kind, b, c)) {
        setRange(graf, *c.xmin, *c.xmax, *c.ymin, *c.ymax);
        if (kind == -4) {
            graf.ymin = b.LnkTMin - 1;
            graf.ymax = b.LnkTMax + 1;
            KeepRangeDrawable(graf.ymin, graf.ymax);
        }
        return;
    }
    const bool mm = isMichaelisMenten(ws);
    const float mmXmax = ws.MMNormiert ? 20.0f : ws.cSMax;
    if (isConcentrationLike(kind)) {
        if (mm) setRange(graf, 0, mmXmax, 0, 1);
        else setRange(graf, b.ZeitMin, b.ZeitMax, b.KonzMin, b.KonzMax);
        return;
    }
    if (kind >= 51 && kind <= 70) {
        if (mm) setRange(graf, 0, mmXmax, 0, 1);
        else setRange(graf, b.ZeitMin, b.ZeitMax, b.RateMin, b.RateMax);
        return;
    }
    switch (kind) {
    case 110: setRange(graf, 0, 100, 0, 1); break;
    case 112: setRange(graf, 0, 40, -0.005f, 0.11f); break;
    case 113: setRange(graf, 0, 4, -0.01f, 0.11f); break;
    case 114: setRange(graf, 0, 40, -0.01f, 1.05f); break;
    case 115: setRange(graf, 0, 4, -0.01f, 1.05f); break;
    case 500: setRange(graf, 0, ws.BAKxMax, -0.01f, b.KonzMax); break;
    default: break; // no row: the previous range stays
    }
}

void StoreAxisRange(int kind, AchsenBereiche& ranges, const GrafDaten& graf, const Workspace& ws) {
    Cells c{};
    auto store = [&](Cells cc) {
        *cc.xmin = graf.xmin;
        *cc.xmax = graf.xmax;
        *cc.ymin = graf.ymin;
        *cc.ymax = graf.ymax;
    };
    if (evaluationCells(kind, ranges, c)) {
        store(c);
        return;
    }
    AchsenBereiche& b = ranges;
    if (isConcentrationLike(kind) || kind == 110) {
        if (isMichaelisMenten(ws)) store({&b.MMxMin, &b.MMxMax, &b.MMyMin, &b.MMyMax});
        else store({&b.ZeitMin, &b.ZeitMax, &b.KonzMin, &b.KonzMax});
        if (ws.AuswModus == 6) b.KonzMax = 1;
        else if (ws.AuswModus == 7) b.KonzMax = ws.c0Exp[1];
    } else if (kind >= 51 && kind <= 70) {
        store({&b.ZeitMin, &b.ZeitMax, &b.RateMin, &b.RateMax});
    } else if (kind == 500) {
        store({&b.ZeitMin, &b.ZeitMax, &b.KonzMin, &b.KonzMax});
    }
}

namespace {

/** The span of some values, as Singles. */
struct Span {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    void take(double v) {
        if (std::isnan(v)) return;
        const float f = static_cast<float>(num::withinSingle(v));
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    bool empty() const { return lo > hi; }
};

/** Cells [lo, hi] widened to hold the span: the span a twentieth wider each
 *  way (within the Single range), together with the cells where they form a
 *  range (the defaults of an axis no value reached do not). False when the
 *  range the chart would show, [shownLo, shownHi], already holds the span. */
bool widenToHold(float& lo, float& hi, float shownLo, float shownHi, const Span& s) {
    if (s.empty() || (shownLo <= s.lo && s.hi <= shownHi)) return false;
    const double d = (double(s.hi) - double(s.lo)) / 20;
    float nlo = static_cast<float>(num::withinSingle(double(s.lo) - d));
    float nhi = static_cast<float>(num::withinSingle(double(s.hi) + d));
    if (std::isfinite(lo) && std::isfinite(hi) && lo < hi) {
        nlo = std::min(nlo, lo);
        nhi = std::max(nhi, hi);
    }
    lo = nlo;
    hi = nhi;
    return true;
}

} // namespace

void HoldDrawnInRange(Workspace& ws, int kind) {
    Cells c{};
    if (!evaluationCells(kind, ws.Bereiche, c)) return;
    std::vector<PlacedPoint> pts;
    const int16_t pointSet = ws.AktPunktsatz;  // placing the points here chooses no set of the chart
    try {
        pts = ExpPointsOfKind(ws, kind);
    } catch (const std::exception&) {
        // the chart reports what its drawing finds; the range stays as computed
    }
    ws.AktPunktsatz = pointSet;
    Span x, y;
    for (const PlacedPoint& p : pts) {
        x.take(p.x);
        y.take(p.y);
    }
    // Only the points decide: a line drawn past the range is clipped at the frame.
    GrafDaten g;
    RestoreAxisRange(kind, ws.Bereiche, g, ws);
    widenToHold(*c.xmin, *c.xmax, g.xmin, g.xmax, x);
    widenToHold(*c.ymin, *c.ymax, g.ymin, g.ymax, y);
}

bool IsMeasuringTimeAxis(int kind, const Workspace& ws) {
    if (kind == 100) return true;
    if (kind < 1 || kind > 20) return false;
    return !ws.RohrAktiv && !ws.RKcontiAktiv && !ws.KaskadeAktiv && !isMichaelisMenten(ws);
}

bool OffersMeasuredPoints(int kind, const Workspace& ws) { return kind <= 0 || (kind <= 20 && IsMeasuringTimeAxis(kind, ws)); }

HalfLifeMenus HalfLifeMenusOf(int kind, const Workspace& ws) {
    if (ws.RKcontiAktiv || ws.KaskadeAktiv) return {};
    HalfLifeMenus m;
    m.a = (kind >= 1 && kind <= 20) || (kind >= 51 && kind <= 70) || (kind >= -8 && kind <= -5);
    static constexpr int kWithB[] = {4, 7, 9, 10, 12, 13, 17, 19, 54, 57, 59, 60, 62, 63, 67, 68, 69, -8};
    m.b = std::find(std::begin(kWithB), std::end(kWithB), kind) != std::end(kWithB);
    return m;
}

void SetCurveMask(int kind, Workspace& ws) {
    ws.kTDiagramm = kFalse;
    ws.EnzymDiagramm = kFalse;
    ws.SpeziesMaske = "00000";
    ws.ParMaske = "000";
    auto set = [&](const char* s, const char* p) {
        ws.SpeziesMaske = s;
        ws.ParMaske = p;
    };
    int model = (kind >= 51 && kind <= 70) ? kind - 50 : kind;
    switch (model) {
    case -15: case -14: case -13: case -12: set("0000", "000"); ws.EnzymDiagramm = kTrue; break;
    case -11: case -10: set("10010", "000"); break;
    case -9: case -1: set("11111", "000"); break;
    case -8: case -6: case -5: set("00002", "000"); break;
    case -4: case -3: case -2: set("00000", "000"); ws.kTDiagramm = kTrue; break;
    case 1: case 5: set("10010", "100"); break;
    case 2:
        if (ws.AuswModus == 6) set("10000", "110");
        else set("10010", "100");
        break;
    case 3:
        if (ws.AuswModus == 7) set("10000", "110");
        else set("10010", "100");
        break;
    case 4: set("11010", "100"); break;
    case 6: set("10110", "110"); break;
    case 7: case 9: set("11110", "110"); break;
    case 8: set("10010", "110"); break;
    case 10: case 18: case 13: set("11110", "111"); break;
    case 11: set("10011", "110"); break;
    case 12: case 17: set("11010", "110"); break;
    case 14: case 15: set("10110", "111"); break;
    case 16: set("10011", "100"); break;
    case 19: set("11011", "110"); break;
    case 20: set("10010", ws.AuswModus == 2 ? "110" : "100"); break;
    default: break;
    }
}

} // namespace vel
