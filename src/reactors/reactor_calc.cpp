#include "reactors/reactor_calc.h"

#include "engine/batch_closed_form.h"
#include "engine/batch_reactor.h"
#include "engine/half_life.h"
#include "engine/mass_action.h"
#include "shared/numtext.h"
#include "shared/run_error.h"

#include <cmath>

namespace vel {

namespace {

constexpr const char* kNl = "\r\n";

bool notPositive(double v) { return !(v > 0); }

bool isEquilibriumModel(int model) { return model == 8 || model == 12 || model == 17 || model == 19; }

} // namespace

bool BeyondSingle(double v) { return !num::fitsSingle(v); }

void FeedRangeLines(const Workspace& ws, std::string& m) {
    static const char* const names[] = {"", "A", "B", "C", "P", "Q"};
    static const char* const enzyme[] = {"", "E", "S", "ES", "P", "Q"};
    for (std::size_t i = 1; i <= 5; ++i) {
        if (!BeyondSingle(ws.c0[i])) continue;
        const std::string line = std::string("- noch keine gültige Eingabe einer Anfangskonzentration c(") +
                                 (ws.ModelNr == 10 ? enzyme[i] : names[i]) + ",0)" + ws.CrLf;
        if (m.find(line) == std::string::npos) m += line;
    }
}

void ConstantRangeLines(const Workspace& ws, bool k2, bool k3, std::string& m) {
    for (std::size_t i = 1; i <= 3; ++i)
        if (BeyondSingle(ws.kConst[i]) && (i == 1 || (i == 2 && k2) || (i == 3 && k3)))
            m += "- noch keine gültige Eingabe der Geschwindigkeitskonstante k" + std::to_string(i) + ws.CrLf;
}

void CheckFeedAndConstants(const Workspace& ws, const ReactorInputsShown& shown, const std::string& k2Line,
                                     std::string& m) {
    const int model = ws.ModelNr;
    const double A = ws.c0[1], B = ws.c0[2], P = ws.c0[4], Q = ws.c0[5];
    const bool equilibrium = isEquilibriumModel(model);
    if (!equilibrium) {
        if (notPositive(A)) m += std::string("- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)") + kNl;
    } else if (model != 19 && notPositive(A) && notPositive(P)) {
        m += std::string("- noch keine gültige Eingabe einer Anfangskonzentration c(A,0) oder c(P,0)") + kNl;
    } else if (notPositive(A)) {
        // A run from the products alone has no conversion of A to show, to
        // search or to limit by the equilibrium: it is refused, not divided by 0.
        m += std::string("- ohne Anfangskonzentration c(A,0) > 0 ist der Umsatz U(A) nicht definiert") + kNl;
    }
    if (shown.c0B && notPositive(B)) {
        if (!equilibrium)
            m += std::string("- noch keine gültige Eingabe einer Anfangskonzentration ") + (model == 10 ? "c(S,0)" : "c(B,0)") + kNl;
        else if (A > 0)
            m += std::string("- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)") + kNl;
    }
    if (model == 19 && notPositive(B) && notPositive(P) && notPositive(Q))
        m += std::string("- Eingangskonzentration für Stoff B oder Stoffe P und Q angeben!") + kNl;
    if ((model == 5 || model == 16) && notPositive(P))
        m += std::string("- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an") + kNl;
    FeedRangeLines(ws, m);
    ConstantRangeLines(ws, shown.k2, shown.k3, m);
    if (notPositive(ws.kConst[1])) m += std::string("- Geschwindigkeitskonstante k1 muss größer Null sein") + kNl;
    if (shown.k2 && notPositive(ws.kConst[2])) m += k2Line;
    if (shown.k3 && notPositive(ws.kConst[3])) m += std::string("- Geschwindigkeitskonstante k3 muss größer Null sein") + kNl;
}

bool CheckOrder(Workspace& ws, std::string& m) {
    if (ws.ModelNr != 20 || ws.nOrdnung > 0) return false;
    m += std::string("- Eingabewert der Reaktionsordnung muss größer Null sein") + kNl;
    ws.nOrdnung = 1.5f;
    return true;
}

namespace {

const std::string kReversibleConversionLine =
    std::string("- noch keine gültige Eingabe des Umsatzes (U(A) <> 0, U(A) < 1)") + kNl + kNl +
    "(Anmerkung: Bei umkehrbaren Reaktionen können negative Umsatzwerte sinnvoll sein.)";

/** Checks of a prescribed conversion; the batch window ends the remark
 *  without a line break, the tube window with one. */
void checkConversion(const Workspace& ws, bool remarkLineEnd, std::string& m) {
    const double U = ws.UA;
    if (ws.Umkehrbar == 0) {
        if (!(U > 0 && U < 1)) m += std::string("- noch keine gültige Eingabe des Umsatzes (0 < U(A) < 1)") + kNl;
    } else if (U == 0 || !(U < 1)) {
        m += kReversibleConversionLine;
        if (remarkLineEnd) m += kNl;
    }
}

CalcOutcome engineAt(Workspace& ws, plat::Messages& msgs, double t, BatchRun& run, double limit = kMaxNumericalTime) {
    if (!std::isfinite(t)) return CalcOutcome::Failed;
    if (IntegratedNumerically(ws.ModelNr) && t > limit) return CalcOutcome::TooMuchWork;
    int16_t err = 0;
    run.At(ws, msgs, t, ws.cEnd, err);
    return err != 0 ? CalcOutcome::Failed : CalcOutcome::Ok;
}

/** U(A) - conversion at t: the function whose root the searches find. */
CalcOutcome shortfall(Workspace& ws, plat::Messages& msgs, double t, BatchRun& run, double& f) {
    const CalcOutcome r = engineAt(ws, msgs, t, run, kMaxTrialTime);
    if (r != CalcOutcome::Ok) return r;
    f = ws.UA - (ws.c0[1] - ws.cEnd[1]) / ws.c0[1];
    return std::isfinite(f) ? CalcOutcome::Ok : CalcOutcome::Failed;
}

/** Where both searches start: the half-life of A for the autocatalytic
 *  models, whose conversion hardly moves before it, else 0.001. */
double searchStart(Workspace& ws, plat::Messages& msgs) {
    if (ws.ModelNr != 5 && ws.ModelNr != 16) return 0.001;
    // the half-life follows the diagram kind, which a fit leaves at its own
    const int16_t kind = ws.DiagrammTyp;
    ws.DiagrammTyp = ws.ModelNr;
    const double t0 = FuHalbwertszeitA(ws, msgs, ws.c0[1], ws.c0[2], ws.c0[4], ws.kConst[1], ws.kConst[2]);
    ws.DiagrammTyp = kind;
    return t0;
}

/** The end of a search: the outlet at the time found, not at the last trial;
 *  a time found beyond the work bound is refused as a prescribed one is. */
CalcOutcome found(Workspace& ws, plat::Messages& msgs, BatchRun& run, SearchEffort* effort, CalcOutcome r) {
    if (r == CalcOutcome::Ok) r = engineAt(ws, msgs, ws.tReaktor, run);
    if (effort) effort->integrated = run.Integrated();
    return r;
}

} // namespace

int32_t ConversionColour(double U) {
    if (!(U >= 0)) U = 0;
    if (U > 1) U = 1;
    // the default rounding mode rounds halves to even: 127.5 gives 128
    const int r = static_cast<int>(std::nearbyint((1 - U) * 255));
    const int b = static_cast<int>(std::nearbyint(U * 255));
    return rgb(r, 255, b);
}

bool IntegratedNumerically(int model) { return model >= 1 && model <= 20 && !IsClosedFormModel(model); }

std::string CheckBatchInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    const bool conversion = mode == kBatchConversionGiven;
    if (!conversion && (notPositive(ws.tReaktor) || BeyondSingle(ws.tReaktor)))
        m += std::string("- noch keine gültige Eingabe der Reaktionszeit") + kNl;
    if (conversion) {
        checkConversion(ws, false, m);
        const int model = ws.ModelNr;
        if ((model == 4 || model == 9 || model == 10 || model == 13 || model == 18) && ws.UA * ws.c0[1] >= ws.c0[2])
            m += "Für den gewünschten Umsatz muss die Vorgabe-Konzentration von B > " + num::doubleText(ws.UA * ws.c0[1]) +
                 " sein.";
    }
    CheckFeedAndConstants(ws, shown,
                                    std::string("- Geschwindigkeitskonstante k2 muss größer Null sein") + kNl +
                                        "  (Sie können aber einen extrem kleinen Wert eingeben)" + kNl,
                                    m);
    return m;
}

std::string CheckTubeInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    auto invalid = [](double v) { return notPositive(v) || BeyondSingle(v); };
    if (invalid(ws.vRohr)) m += std::string("- noch keine gültige Eingabe der Fließgeschwindigkeit") + kNl;
    if (mode == kTubeTimeGiven && invalid(ws.tReaktor)) m += std::string("- noch keine gültige Eingabe der Reaktionszeit") + kNl;
    if (mode == kTubeLengthGiven && invalid(ws.lRohr)) m += std::string("- noch keine gültige Eingabe der Rohrlänge") + kNl;
    if (mode == kTubeConversionGiven) checkConversion(ws, true, m);
    CheckFeedAndConstants(ws, shown, std::string("- Geschwindigkeitskonstante muss größer Null sein") + kNl, m);
    return m;
}

const std::string& RootOfNegativeText() {
    static const std::string t = std::string("numerischer Fehler aufgetreten: Wurzel aus x < 0") + kNl +
                                 "Überprüfen Sie die Eingabewerte" + kNl + kNl +
                                 "Tipp: Setzen Sie zur Orientierung die Standardwerte";
    return t;
}

bool EquilibriumExtent(const Workspace& ws, double& x) {
    const MassActionBalance eq(ModelReaction(ws.ModelNr, ws.kConst[1], ws.kConst[2]), ws.c0, 0);
    x = 0;
    if (!eq.Valid()) return false;
    x = fin(eq.RestExtent());
    return true;
}

EquilibriumCheck CheckEquilibrium(const Workspace& ws, ReactorKind kind, bool conversionGiven) {
    EquilibriumCheck r;
    const int model = ws.ModelNr;
    if (!isEquilibriumModel(model)) return r;
    const double A = ws.c0[1];
    double x = 0;
    if (!EquilibriumExtent(ws, x)) {
        r.refusal = RootOfNegativeText();
        return r;
    }
    const double Umax = checkedDiv(x, A);
    r.extent = x;
    r.limit = Umax;
    const std::string atEquilibrium = "Das Eingangsgemisch befindet sich bereits im chem. Gleichgewicht.";
    if (!conversionGiven) {
        if (x == 0)
            r.note = atEquilibrium + kNl + kNl +
                     (kind == ReactorKind::Batch ? "Jede beliebige Zeitangabe führt also zum Umsatz U(A) = 0."
                                                 : "Jede beliebige Eingabe von Zeit bzw. Rohrlänge führt also zum Umsatz U(A) = 0.");
        return r;
    }
    const double U = ws.UA;
    if (x == 0) {
        r.refusal = atEquilibrium + kNl + kNl + "Die Vorgabe eines Umsatzes U(A) ist daher nicht möglich.";
        return r;
    }
    const bool outside = x > 0 ? (U >= Umax || U < 0) : (U >= 0 || U < Umax);
    if (!outside) return r;
    r.refusal = std::string("Im Fall \"umkehrbare Reaktion\" ist die Vorgabe eines beliebigen Umsatzes U(A) nicht möglich;") + kNl +
                "die Reaktion kann maximal bis zum Gleichgewicht laufen." + kNl + kNl +
                "Für das vorgegebene Eingangsgemisch liegt der mögliche Umsatz für A im Bereich" + kNl + kNl;
    const std::string limit = num::singleText(static_cast<float>(Umax));
    if (x > 0)
        r.refusal += " 0 < U(A) < " + limit + kNl + kNl;
    else
        r.refusal += limit + " < U(A) < 0" + kNl + kNl +
                     "Ein negativer Wert für den Umsatz U(A) bedeutet, dass im Laufe der Reaktion zusätzliches A entsteht.";
    return r;
}

CalcOutcome ReactorAtTime(Workspace& ws, plat::Messages& msgs, double t) {
    BatchRun run(ws.ModelNr);
    return engineAt(ws, msgs, t, run);
}

namespace {

CalcOutcome batchSearch(Workspace& ws, plat::Messages& msgs, BatchRun& run) {
    const double t0 = searchStart(ws, msgs);
    const double dt = t0 / 1000;
    ws.tReaktor = t0;
    for (int i = 1; i <= 1000; ++i) {
        double f1 = 0, f2 = 0;
        if (CalcOutcome r = shortfall(ws, msgs, ws.tReaktor, run, f1); r != CalcOutcome::Ok) return r;
        if (CalcOutcome r = shortfall(ws, msgs, ws.tReaktor + dt, run, f2); r != CalcOutcome::Ok) return r;
        if (f2 == f1) return CalcOutcome::Failed;
        const double delta = -f1 * dt / (f2 - f1);
        double t = ws.tReaktor + delta;
        if (t < 0) t = dt - t;
        ws.tReaktor = t;
        if (!std::isfinite(t)) return CalcOutcome::Failed;
        if (std::fabs(delta / t) < 1e-11) return CalcOutcome::Ok;
    }
    return CalcOutcome::Failed;
}

CalcOutcome tubeSearch(Workspace& ws, plat::Messages& msgs, BatchRun& run) {
    double t = searchStart(ws, msgs);
    double h = t / 500;
    int n = 0;
    ws.tReaktor = t;
    for (;;) {
        ++n;
        double f1 = 0, f2 = 0;
        if (CalcOutcome r = shortfall(ws, msgs, t, run, f1); r != CalcOutcome::Ok) return r;
        if (CalcOutcome r = shortfall(ws, msgs, t + h, run, f2); r != CalcOutcome::Ok) return r;
        if (f2 == f1) return CalcOutcome::Failed;
        const double d = -f1 * h / (f2 - f1);
        h = d;
        t += d;
        ws.tReaktor = t;
        if (!std::isfinite(t)) return CalcOutcome::Failed;
        if (std::fabs(d / t) < 1e-6) break;
        if (n > 100) break;
    }
    // a result counts only from passes 1..99
    return n >= 100 ? CalcOutcome::Failed : CalcOutcome::Ok;
}

} // namespace

CalcOutcome BatchConversionSearch(Workspace& ws, plat::Messages& msgs, SearchEffort* effort) {
    BatchRun run(ws.ModelNr);
    return found(ws, msgs, run, effort, batchSearch(ws, msgs, run));
}

CalcOutcome TubeConversionSearch(Workspace& ws, plat::Messages& msgs, SearchEffort* effort) {
    BatchRun run(ws.ModelNr);
    return found(ws, msgs, run, effort, tubeSearch(ws, msgs, run));
}

double ConversionOfA(const Workspace& ws) {
    if (ws.c0[1] == 0) return std::nan("");
    return (ws.c0[1] - ws.cEnd[1]) / ws.c0[1];
}

std::string TooMuchWorkText(const Workspace& ws, bool search) {
    const std::string u = TimeUnitText(ws);
    const std::string limit = num::singleText(static_cast<float>(kMaxNumericalTime));
    std::string t;
    if (search)
        t = "Der vorgegebene Umsatz U(A) wird erst nach sehr langer Reaktionszeit erreicht:" + std::string(kNl) +
            "die Suche wurde abgebrochen, weil die numerische Integration dieses Modells zu aufwendig würde.";
    else
        t = "Die Reaktionszeit t = " + num::singleText(static_cast<float>(ws.tReaktor)) + " " + u +
            " ist für die numerische Integration dieses Modells zu lang" + kNl + "(höchstens t =" + limit + " " + u + ").";
    return t + kNl + kNl + "Tipp: Wählen Sie im Fenster \"kinetisches Modell\" eine größere Zeiteinheit.";
}

std::string TimeUnitText(const Workspace& ws) {
    std::string u = ws.ZeitEinheit;
    while (!u.empty() && u.back() == ' ') u.pop_back();
    return u;
}

void ClearResultRow(Workspace& ws) { ws.ErgZeilen.redim(kProtColumns - 1, 0); }

} // namespace vel
