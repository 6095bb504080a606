/*
 * Links the fitting window's workspace to the fit: it writes parameters from FitPar into the model
 * constants, checks inputs, sums the squared deviations and words the German texts for results and
 * failures. AuswModus selects the branch nearly everywhere: above 5 the parameters belong to a
 * temperature law chosen by kTGesetz, below that to rate constants or, in mode 2, the reaction
 * order. ParMaske tells which of the second and third parameters take part. CheckFitCurveInputs
 * and FitHeaderText read the model constants rather than FitPar, so ApplyFitParameter has to run
 * first for them to see new values.
 */
#include "evaluation/fitting.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "shared/data_file.h"
#include "shared/general.h"
#include "shared/numerics.h"
#include "platform/numtext.h"

namespace vel {

namespace {

// Positions count from 1, and a mask shorter than k counts as not set, so an empty mask is valid
// input.
bool maskHas(std::string_view mask, int k) { return static_cast<int>(mask.size()) >= k && mask[k - 1] == '1'; }

bool eyring(const Workspace& ws) { return ws.AuswModus > 5 && ws.kTGesetz == 2; }

// Strips blanks only, not tabs or line ends; a string of nothing but blanks gives an empty one.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

int FitParameterCount(std::string_view parMaske) {
    int n = 0;
    for (int k = 1; k <= 3; ++k)
        if (maskHas(parMaske, k)) ++n;
    return n;
}

// Zero input becomes 1e-8. SliderStep moves a parameter in proportion to its value, so one that is
// exactly 0 could not be moved by it.
double FitInputValue(std::string_view text) {
    const double v = num::val(text);
    return v == 0.0 ? 1e-8 : v;
}

// The step is v percent of p, or v per mille when fine: p = 2 and v = 5 give 2.1, or 2.01 with
// fine. A negative v lowers the value.
double SliderStep(double p, int v, bool fine) { return p + v * p / (fine ? 1000.0 : 100.0); }

// An unknown unit leaves ZeitIndex as it was.
void SetTimeIndexFromUnit(Workspace& ws) {
    const int i = timeUnitIndex(trimmed(ws.ZeitEinheit));
    if (i >= 0) ws.ZeitIndex = static_cast<int16_t>(i);
}

// Inverts the Eyring prefactor: x is the factor multiplied by h/kB in the chosen time unit, and s
// = R ln x, so x = 1 gives s = 0. On false, s is left untouched.
bool EyringEntropy(const Workspace& ws, double eyringFactor, double& s) {
    // An index outside the table falls back to entry 0 instead of reading past it.
    const int ti = ws.ZeitIndex >= 0 && ws.ZeitIndex <= 4 ? ws.ZeitIndex : 0;
    const double x = eyringFactor * kPlanck * ws.ZeitFaktor[0][static_cast<std::size_t>(ti)] / kBoltzmann;
    // Written as a negation so that NaN is refused along with zero and negative values, for which
    // the logarithm has no finite result.
    if (!(x > 0.0) || !std::isfinite(x)) return false;
    s = std::log(x) * kGasConstant;
    return true;
}

// The target of parameter j depends on mode and temperature law; j = 3 goes to kConst(3) in every
// mode, and other numbers are ignored.
void ApplyFitParameter(Workspace& ws, int j) {
    const double p = ws.FitPar[static_cast<std::size_t>(j)];
    const bool temperature = ws.AuswModus > 5;
    switch (j) {
    case 1:
        if (!temperature) ws.kConst[1] = p;
        else if (ws.kTGesetz == 2) ws.EyringFaktor = p;
        else ws.ArrhA = p;
        break;
    case 2:
        if (!temperature && ws.AuswModus == 2) {
            ws.nOrdnung = static_cast<float>(p);
            // Takes the value back from nOrdnung, so both places hold the same number rounded to
            // Single.
            ws.kConst[2] = ws.nOrdnung;
        } else if (!temperature) {
            ws.kConst[2] = p;
        } else if (ws.kTGesetz == 2) {
            ws.hAkt = p;
        } else {
            ws.EA = p;
        }
        break;
    case 3: ws.kConst[3] = p; break;
    default: break;
    }
}

std::string EntropyCaption(double s, bool wholeNumber, char decimalSep) {
    return " " + num::formatSingle(static_cast<float>(s), wholeNumber ? "###." : "###.0", decimalSep) + " J/(mol K)";
}

// In the Eyring case the first parameter is named by the entropy here, whereas FitParameterName
// calls it the Eyring factor.
std::string FitParameterInput(const Workspace& ws, int j) {
    const bool temperature = ws.AuswModus > 5;
    if (temperature && eyring(ws) && (j == 1 || j == 2)) return j == 1 ? "die Aktivierungs-Entropie s#" : "die Aktivierungs-Enthalpie h#";
    if (temperature && (j == 1 || j == 2)) return j == 1 ? "den Arrhenius-Faktor A" : "die Aktivierungsenergie EA";
    if (ws.AuswModus == 2 && j == 2) return "die Reaktionsordnung n";
    return "die Geschwindigkeitskonstante k" + std::to_string(j);
}

// Collects one line per parameter that does not fit a Single; an empty result means all are in
// range. The first parameter is tested whatever the mask says, the others only where ParMaske
// marks them.
std::string CheckFitParameterRange(const Workspace& ws) {
    std::string m;
    for (int j = 1; j <= 3; ++j)
        if (const double p = ws.FitPar[static_cast<std::size_t>(j)]; (j == 1 || maskHas(ws.ParMaske, j)) && !num::fitsSingle(p))
            m += OutOfRangeLine(p, FitParameterInput(ws, j), ws.CrLf);
    return m;
}

// Extends the range check of FitPar by tests on the concentrations and constants the model uses.
// The messages accumulate, so the user sees all objections at once; an empty string means none.
// Each test has the form !(x > 0), which also catches NaN.
std::string CheckFitCurveInputs(const Workspace& ws) {
    const std::string& nl = ws.CrLf;
    std::string m = CheckFitParameterRange(ws);
    if (maskHas(ws.SpeziesMaske, 2) && !(ws.c0[2] > 0))
        m += std::string(ws.ModelNr == 10 ? "- noch keine gültige Eingabe einer Anfangskonzentration c(S,0)"
                                          : "- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)") + nl;
    if ((ws.ModelNr == 5 || ws.ModelNr == 16) && !(ws.c0[4] > 0))
        m += "- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an " + nl;
    if (ws.ModelNr == 20 && !(ws.nOrdnung > 0)) m += "- nur n > 0 erlaubt" + nl;
    if (!(ws.kConst[1] > 0)) m += "- Geschwindigkeitskonstante k1 muss größer Null sein" + nl;
    // Restricted to mode 1 because in mode 2 kConst(2) holds the reaction order, which has its own
    // test above for model 20.
    if (maskHas(ws.ParMaske, 2) && ws.AuswModus == 1 && !(ws.kConst[2] > 0))
        m += "- Geschwindigkeitskonstante k2 muss größer Null sein" + nl;
    if (maskHas(ws.ParMaske, 3) && !(ws.kConst[3] > 0)) m += "- Geschwindigkeitskonstante k3 muss größer Null sein" + nl;
    return m;
}

// Sum of squares at the current values. The temperature modes take each residual from
// KineticFitProblem; the others add the squared deviation of each ticked species at each point, so
// deviations of 0.1 and -0.2 give 0.05. That second branch does not call calcZeitverlauf: for a
// numerically integrated model the course must already be in the workspace.
double CalcFQS(Workspace& ws, const SpeciesChoice& species, const FitEngine& engine) {
    double S = 0.0;
    if (ws.AuswModus > 5) {
        KineticFitProblem problem(ws, engine, species);
        // A copy, because residual takes its parameters by non-const reference and FitPar should
        // not change while the sum is formed.
        FitVector p = ws.FitPar;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            double r = 0.0;
            try {
                r = problem.residual(i, p);
            } catch (const std::exception&) {
                continue; // a point whose model value overflows adds nothing
            }
            S += r * r;
        }
        return S;
    }
    for (int j = 1; j <= 5; ++j) {
        if (!species[static_cast<std::size_t>(j)]) continue;
        for (int i = 1; i <= ws.AnzMesspunkte; ++i) {
            const MessPunkt& pt = ws.ExpData[static_cast<std::size_t>(i)];
            if (pt.exclude != 0) continue;
            SpeciesArray c{};
            int16_t err = 0;
            try {
                engine.calcConcAtTime(ws, ws.ModelNr, pt.t, c, err);
            } catch (const std::exception&) {
                // An exception is treated like the engine's own error code, so the point is left
                // out of the sum instead of ending it.
                err = -1;
            }
            if (err != 0) continue;
            const double d = c[static_cast<std::size_t>(j)] - pt.c[static_cast<std::size_t>(j)];
            S += d * d;
        }
    }
    return S;
}

float FitRms(double S, int points) {
    // Covers no points, where the division would fail, and also a single point, for which 0 is
    // reported whatever S is.
    if (points <= 1) return 0.0f;
    // the root in Double: a sum of squares of values beyond 1e19 (or below
    // 1e-19) leaves the range of a Single although its root is well inside
    return static_cast<float>(std::sqrt(S / points));
}

std::string RmsText(float rms, char decimalSep) {
    // Small values switch to exponent form, since four decimals would leave them few or no
    // significant digits: 0.00001 would read 0.0000.
    return num::formatSingle(rms, rms < 0.1f ? "0.0000 E+##" : "0.0000", decimalSep);
}

std::string StdDevText(double se, char decimalSep) { return num::format(std::fabs(se), "0.0 E+##", decimalSep); }

std::string FitParameterName(const Workspace& ws, int j) {
    if (ws.AuswModus > 5) {
        if (eyring(ws)) return j == 1 ? "Eyring-Faktor" : "h#";
        return j == 1 ? "A" : "EA";
    }
    if (ws.AuswModus == 2 && j == 2) return "n";
    return "k" + std::to_string(j);
}

// Mode 6 needs no starting concentration, since a first-order fraction does not depend on it; mode
// 7 does, and the concentration modes require c(A,0) of at least 1e-8.
bool FitPointsCarryAChart(const Workspace& ws) {
    if (ws.Anzct < 2) return false;
    if (ws.AuswModus > 5) return ws.NichtIsotherm != 0 && (ws.AuswModus == 6 || ws.c0Exp[1] != 0); // 2A => P from c(A,0)
    return !(ws.c0Exp[1] < 1e-8f);
}

// Both conditions matter: a run that stopped short without lowering the sum of squares has nothing
// worth keeping. FitFailureText uses this to choose its advice.
bool FitKeepsReachedValues(const FitRun& run) {
    return run.outcome == FitOutcome::StoppedShort && run.endS < run.startS;
}

// Builds the message in three parts: the reason from the outcome, what became of the values, and
// advice. betterStart is mentioned only when the start values are kept.
std::string FitFailureText(const Workspace& ws, const FitRun& run, const std::optional<FitVector>& betterStart,
                           char decimalSep) {
    // One sentence a line: the message box wraps them to its width.
    const std::string& nl = ws.CrLf;
    const FitOutcome outcome = run.outcome;
    std::string t = "Das Fitting hat kein Ergebnis gefunden." + nl;
    switch (outcome) {
    case FitOutcome::AtBound: {
        // The bounds are fetched again for the mode so that the text can quote the limit reached;
        // several parameters may each add a line.
        const FitSettings bounds = FitSettings::forMode(ws.AuswModus, {});
        for (std::size_t j = 1; j <= 3; ++j) {
            const int state = run.state[j];
            if (state != kParAtUpper && state != kParAtLower) continue;
            const bool upper = state == kParAtUpper;
            t += "Der Parameter " + FitParameterName(ws, static_cast<int>(j)) + " endete an der " +
                 (upper ? "oberen" : "unteren") + " Grenze seines Bereichs (" +
                 num::systemText(upper ? bounds.upper[j] : bounds.lower[j], decimalSep) +
                 ") und ist damit nicht gefittet." + nl;
        }
        break;
    }
    case FitOutcome::StoppedShort:
        if (run.iterationLimit) t += "Maximale Iterationszahl erreicht." + nl;
        t += "Das Fitting hat vor dem Minimum angehalten: Eine Änderung eines Parameters in seiner letzten "
             "angezeigten Stelle verkleinert die Summe der Fehlerquadrate noch." + nl;
        break;
    case FitOutcome::NotMoved:
        t += "Die Parameter wurden nicht verändert: Bei diesen Startwerten hängen die Modellwerte praktisch nicht von "
             "ihnen ab." + nl;
        break;
    case FitOutcome::NotImproved:
        t += "Die Summe der Fehlerquadrate ist nicht kleiner als mit den Startwerten." + nl;
        break;
    default:
        t += "Die Standardabweichungen der Parameter lassen sich nicht berechnen: Die Messwerte legen die Parameter "
             "nicht fest." + nl;
        break;
    }
    // Returns early because the text below says the start values remain, which would contradict
    // input fields holding the reached values.
    if (FitKeepsReachedValues(run))
        return t + nl + "Die erreichten Werte stehen in den Eingabefeldern: \"Start\" setzt das Fitting von dort fort." +
               nl + nl + "- Wiederholen Sie das Fitting und/oder verbessern Sie die" + nl +
               "  Startwerte durch Annäherung der Kurve(n) an die Messwerte." + nl;
    t += nl + "Die Startwerte bleiben erhalten." + nl + nl;
    if (betterStart) {
        std::string values;
        for (int j = 1; j <= 3; ++j) {
            if (j > 1 && !maskHas(ws.ParMaske, j)) continue;
            if (!values.empty()) values += "; "; // a comma may be the decimal separator
            values += FitParameterName(ws, j) + " = " + num::systemText((*betterStart)[static_cast<std::size_t>(j)], decimalSep);
        }
        t += "- Mit den Startwerten " + values + " gelingt das Fitting." + nl;
    } else {
        t += "- Versuchen Sie Startwerte in der erwarteten Größenordnung (Kurve im manuellen Modus an die Messwerte "
             "annähern)." + nl;
    }
    // At a bound, another model is suggested only if no better start is known; missing standard
    // errors lead to that advice either way.
    if (outcome == FitOutcome::NoStdErrors || (outcome == FitOutcome::AtBound && !betterStart))
        t += "- Wählen Sie ein anderes kinetisches Modell." + nl;
    return t;
}

// Takes a snapshot by value of what a fit rests on. Parameters outside the mask keep their
// default, and the temperature law is stored as 0 in the concentration modes, so differences in
// unused settings do not show up in it.
FitBasis FitBasisOf(const Workspace& ws, const SpeciesChoice& species) {
    FitBasis b;
    for (int j = 1; j <= 3; ++j)
        if (j == 1 || maskHas(ws.ParMaske, j)) b.par[static_cast<std::size_t>(j)] = ws.FitPar[static_cast<std::size_t>(j)];
    b.mode = ws.AuswModus;
    b.law = ws.AuswModus > 5 ? ws.kTGesetz : 0;
    b.model = ws.ModelNr;
    b.timeIndex = ws.ZeitIndex;
    b.order = ws.nOrdnung;
    b.c0 = ws.c0;
    b.species = species;
    // Points start at element 1, so the last valid index is size - 1; the smaller limit guards
    // against a count larger than the array, and an empty array gives no points.
    const int n = std::min<int>(ws.AnzMesspunkte, static_cast<int>(ws.ExpData.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        b.data.push_back({p.t, p.T, p.c, p.exclude});
    }
    return b;
}

std::string FitHeaderText(const Workspace& ws, char decimalSep) {
    const std::string& nl = ws.CrLf;
    // the chart's separator and a digit before it, as its axes and status bar
    const auto v = [decimalSep](double x) { return num::systemText(static_cast<float>(x), decimalSep); };
    const std::string head = "kinet. Modell: " + ws.ModelText[static_cast<std::size_t>(ws.ModelNr)] + nl;
    std::string t = head + "k1 = " + v(ws.kConst[1]);
    if (maskHas(ws.ParMaske, 2)) {
        if (ws.AuswModus == 2) t += ", n = " + v(ws.nOrdnung);
        else if (ws.AuswModus == 1) t += ", k2 = " + v(ws.kConst[2]);
        else if (ws.AuswModus > 5) {
            // Starts again from head and so drops the k1 written above, since a temperature fit is
            // described by its law's two constants. The entropy comes from sAkt, which
            // ApplyFitParameter does not set.
            t = head + (eyring(ws) ? " Eyring s# = " + v(ws.sAkt) + " J/(mol K)" + ", Eyring h# = " + v(ws.hAkt) +
                                         " J/mol "
                                   : "Arrhenius-A = " + v(ws.ArrhA) + ", EA = " + v(ws.EA) + " J/mol");
        }
    }
    if (maskHas(ws.ParMaske, 3)) t += ", k3 = " + v(ws.kConst[3]);
    return t;
}

// For modes other than 2, 6 and 7 the defaults are returned without set being switched on. Mode 2
// leaves setFrak1 alone, as its first row still holds k1.
FitCaptions FitModeCaptions(const Workspace& ws) {
    FitCaptions c;
    const std::string u = ws.ZeitEinheit;
    if (ws.AuswModus == 2) {
        c.set = true;
        c.label7 = "kin. Modell: A => P, Fitting der Rkt.-ordnung";
        c.frak2 = "Reaktionsordnung n";
        c.bz6 = "n";
        c.unit2 = "";
        c.fixed2 = "n-Wert fixiert";  // the second row holds the order
        return c;
    }
    if (ws.AuswModus != 6 && ws.AuswModus != 7) return c;
    c.set = c.setFrak1 = true;
    c.label7Left = true;
    const bool first = ws.AuswModus == 6;
    c.label7 = first ? " kinet. Modell: A => P, 1. Ord." : " kinet. Modell: 2A => P, 2. Ord.";
    c.bz6 = "";
    if (ws.kTGesetz == 2) {
        c.frak1 = "mol. Aktivierungs-Entropie s#";
        c.frak2 = "mol. Aktivierungs-Enthalpie h#";
        c.bz5 = "s# /(J/(mol K))";
        c.unit1 = "";
        c.unit2 = "h# /(J/mol)";
    } else {
        c.frak1 = "Arrhenius-Präexponentialfaktor A";
        c.frak2 = first ? "mol. Aktivierungsenergie EA" : "Aktivierungsenergie EA";
        c.bz5 = "A";
        // The unit of A follows the order: with u = "s" it reads /(1/s) for first order and /(1/(s
        // mol/L)) for second.
        c.unit1 = first ? "/(1/" + u + ")" : "/(1/(" + u + " mol/L))";
        c.unit2 = "EA /(J/mol)";
    }
    return c;
}

} // namespace vel
