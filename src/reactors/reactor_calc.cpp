#include "reactors/reactor_calc.h"

#include "engine/batch_closed_form.h"
#include "engine/batch_reactor.h"
#include "engine/conc_at_time.h"
#include "engine/half_life.h"
#include "engine/mass_action.h"
#include "engine/ratelaws.h"
#include "engine/reacted_amount.h"
#include "reactors/sim_family.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace vel {

namespace {

constexpr const char* kNl = "\r\n";

bool notPositive(double v) { return !(v > 0); }

bool isEquilibriumModel(int model) { return model == 8 || model == 12 || model == 17 || model == 19; }

} // namespace

std::string SpeciesName(const Workspace& ws, int slot) {
    static const char* const names[] = {"", "A", "B", "C", "P", "Q"};
    static const char* const enzyme[] = {"", "E", "S", "ES", "P", "Q"};
    if (slot < 1 || slot > 5) return {};
    return (ws.ModelNr == 10 ? enzyme : names)[slot];
}

void FeedRangeLines(const Workspace& ws, std::string& m) {
    for (std::size_t i = 1; i <= 5; ++i) {
        if (num::fitsSingle(ws.c0[i])) continue;
        const std::string species = "c(" + SpeciesName(ws, static_cast<int>(i)) + ",0)";
        // a feed told as no valid input already needs no second line
        if (m.find("- noch keine gültige Eingabe einer Anfangskonzentration " + species + ws.CrLf) != std::string::npos)
            continue;
        m += OutOfRangeLine(ws.c0[i], "die Anfangskonzentration " + species, ws.CrLf);
    }
}

void ConstantRangeLines(const Workspace& ws, bool k2, bool k3, std::string& m) {
    for (std::size_t i = 1; i <= 3; ++i)
        if (!num::fitsSingle(ws.kConst[i]) && (i == 1 || (i == 2 && k2) || (i == 3 && k3)))
            m += OutOfRangeLine(ws.kConst[i], "die Geschwindigkeitskonstante k" + std::to_string(i), ws.CrLf);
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

void MichaelisRangeLine(const Workspace& ws, std::string& m) {
    const auto& k = ws.kConst;
    const bool valid = k[1] > 0 && k[2] > 0 && k[3] > 0 && num::fitsSingle(k[1]) && num::fitsSingle(k[2]) && num::fitsSingle(k[3]);
    if (ws.ModelNr == 10 && valid && !num::fitsSingle(MichaelisConstant(ws)))
        m += "- Die Michaelis-Konstante KM = (k< + k3) / k> liegt für k1 =" + num::doubleText(k[1]) + ", k2 =" +
             num::doubleText(k[2]) + " und k3 =" + num::doubleText(k[3]) + " außerhalb des Zahlenbereichs" + ws.CrLf;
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

/** A conversion of A that would use up more B than the feed holds (the
 *  models where A and B react 1 : 1 and B is fed only once). The batch and
 *  the tube search the same time, so both say it in the same words; the
 *  batch window runs the next line on, the tube ends it, as with the remark. */
void checkShortageOfB(const Workspace& ws, bool lineEnd, std::string& m) {
    const int model = ws.ModelNr;
    if ((model == 4 || model == 9 || model == 10 || model == 13 || model == 18) && ws.UA * ws.c0[1] >= ws.c0[2])
        m += "Für den gewünschten Umsatz muss die Vorgabe-Konzentration von B > " + num::doubleText(ws.UA * ws.c0[1]) + " sein." +
             (lineEnd ? kNl : "");
}

/** A time, length or velocity the batch or the tube reads: not positive is
 *  no valid input; beyond the Single boxes, out of range. */
void checkQuantity(double v, const char* invalid, const char* input, std::string& m) {
    if (notPositive(v)) m += std::string("- noch keine gültige Eingabe ") + invalid + kNl;
    else if (!num::fitsSingle(v)) m += OutOfRangeLine(v, input, kNl);
}

CalcOutcome engineAt(Workspace& ws, plat::Messages& msgs, double t, BatchRun& run, std::span<double> c,
                     double limit = kMaxNumericalTime, std::span<double> change = {}, std::span<double> changeBound = {}) {
    if (!std::isfinite(t)) return CalcOutcome::Failed;
    if (WorkBounded(ws.ModelNr) && t > limit) return CalcOutcome::TooMuchWork;
    int16_t err = 0;
    run.At(ws, msgs, t, c, err, change, changeBound);
    return err != 0 ? CalcOutcome::Failed : CalcOutcome::Ok;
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

bool WorkBounded(int model) { return IntegratedNumerically(model) && model != 20; }

std::string CheckBatchInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    const bool conversion = mode == kBatchConversionGiven;
    if (!conversion) checkQuantity(ws.tReaktor, "der Reaktionszeit", "die Reaktionszeit t", m);
    if (conversion) {
        checkConversion(ws, false, m);
        checkShortageOfB(ws, false, m);
    }
    CheckFeedAndConstants(ws, shown,
                                    std::string("- Geschwindigkeitskonstante k2 muss größer Null sein") + kNl +
                                        "  (Sie können aber einen extrem kleinen Wert eingeben)" + kNl,
                                    m);
    // KM in the title of the batch chart
    MichaelisRangeLine(ws, m);
    return m;
}

std::string CheckTubeInputs(Workspace& ws, int mode, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    checkQuantity(ws.vRohr, "der Fließgeschwindigkeit", "die Fließgeschwindigkeit v", m);
    if (mode == kTubeTimeGiven) checkQuantity(ws.tReaktor, "der Reaktionszeit", "die Reaktionszeit t", m);
    if (mode == kTubeLengthGiven) checkQuantity(ws.lRohr, "der Rohrlänge", "die Rohrlänge l", m);
    if (mode == kTubeConversionGiven) {
        checkConversion(ws, true, m);
        checkShortageOfB(ws, true, m);
    }
    // the quantity the window derives from two valid inputs must fit its box
    // too, and not show 0 where it is not
    auto invalid = [](double v) { return notPositive(v) || !num::fitsSingle(v); };
    auto outside = [](double v) { return !num::fitsSingle(v) || num::underflowsSingle(v); };
    if (!invalid(ws.vRohr) && mode == kTubeTimeGiven && !invalid(ws.tReaktor) && outside(ws.tReaktor * ws.vRohr))
        m += "- Die Rohrlänge l = t · v liegt für t =" + num::doubleText(ws.tReaktor) + " und v =" +
             num::doubleText(ws.vRohr) + " außerhalb des Zahlenbereichs" + kNl;
    if (!invalid(ws.vRohr) && mode == kTubeLengthGiven && !invalid(ws.lRohr) && outside(ws.lRohr / ws.vRohr))
        m += "- Die Reaktionszeit t = l / v liegt für l =" + num::doubleText(ws.lRohr) + " und v =" +
             num::doubleText(ws.vRohr) + " außerhalb des Zahlenbereichs" + kNl;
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

std::string ConversionLimitText(double Umax) {
    return num::fitsSingle(Umax) ? num::singleText(static_cast<float>(Umax)) : num::systemText(Umax, '.');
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
    const std::string limit = ConversionLimitText(Umax);
    if (x > 0)
        r.refusal += " 0 < U(A) < " + limit + kNl + kNl;
    else
        r.refusal += limit + " < U(A) < 0" + kNl + kNl +
                     "Ein negativer Wert für den Umsatz U(A) bedeutet, dass im Laufe der Reaktion zusätzliches A entsteht.";
    return r;
}

CalcOutcome ReactorAtTime(Workspace& ws, plat::Messages& msgs, double t, SpeciesArray* change) {
    BatchRun run(ws.ModelNr);
    SpeciesArray c = ws.cEnd, d{}, bound{};
    const CalcOutcome r = engineAt(ws, msgs, t, run, c, kMaxNumericalTime, d, bound);
    // what has reacted of A from the form that holds it to more digits: the
    // change the course carried, or the species that never rose far above it
    if (r == CalcOutcome::Ok && IntegratedNumerically(ws.ModelNr))
        d[1] = -CarriedOrStateReactedA(ws.ModelNr, ws.c0, c, -d[1], bound[1]);
    if (r == CalcOutcome::Ok) {
        ws.cEnd = c;
        if (change) *change = d;
    }
    return r;
}

CalcOutcome CompleteRun(Workspace& run, bool conversionGiven, const SpeciesArray* change) {
    // what has reacted of A: the run's own change where it gives one, else
    // read from the species that hold it to the most digits (c(A,0) - c(A)
    // keeps no digit of a conversion below 1e-16)
    const double reacted = change ? -(*change)[1] : ReactedAOfRun(run);
    if (!conversionGiven) run.UA = run.c0[1] == 0 ? std::nan("") : reacted / run.c0[1];
    CalcKsi(run, run.ksi, change, reacted);
    if (conversionGiven && num::underflowsSingle(run.tReaktor)) return CalcOutcome::TimeBelowRange;
    // a result at the top of the Single range (from a feed of 3.4E+38) may
    // lie the roundings of its computation above it: it is that top
    bool fit = num::showsAsSingle(run.UA) && num::showsAsSingle(run.ksi[1]) && num::showsAsSingle(run.ksi[2]);
    for (std::size_t i = 1; i <= 5; ++i) fit = fit && num::showsAsSingle(run.cEnd[i]);
    if (!fit) return CalcOutcome::ResultOutOfRange;
    run.ksi[1] = num::withinSingle(run.ksi[1]);
    run.ksi[2] = num::withinSingle(run.ksi[2]);
    for (std::size_t i = 1; i <= 5; ++i) run.cEnd[i] = num::withinSingle(run.cEnd[i]);
    return CalcOutcome::Ok;
}

TypedConversion TypedConversionOf(std::string_view text) {
    return {num::complement(text), num::valLong(text), num::complementLong(text)};
}

CalcOutcome RunBatch(Workspace& ws, plat::Messages& msgs, bool conversionGiven, std::optional<TypedConversion> rest) {
    Workspace run = ws;
    SpeciesArray change{};
    CalcOutcome r = conversionGiven ? ConversionSearch(run, msgs, rest.value_or(TypedConversion(1 - run.UA)), nullptr, num::kSingleMax, &change)
                                    : ReactorAtTime(run, msgs, run.tReaktor, &change);
    if (r == CalcOutcome::Ok) r = CompleteRun(run, conversionGiven, &change);
    if (r != CalcOutcome::Ok) return r;
    ws.tReaktor = run.tReaktor;
    ws.UA = run.UA;
    ws.cEnd = run.cEnd;
    ws.ksi = run.ksi;
    return r;
}

namespace {

constexpr const char* kRefusedTitle = "keine Ausführung möglich";
constexpr const char* kNotPossibleTitle = " Ausführung nicht möglich ";

std::string tooMuchWorkText(const Workspace& ws, bool search, double t) {
    const std::string u = TimeUnitText(ws);
    const std::string limit = num::singleText(static_cast<float>(kMaxNumericalTime));
    std::string text;
    if (search)
        text = "Der vorgegebene Umsatz U(A) wird, wenn überhaupt, erst nach sehr langer Reaktionszeit erreicht:" + std::string(kNl) +
               "die Suche wurde abgebrochen, weil die numerische Integration dieses Modells zu aufwendig würde.";
    else
        text = "Die Reaktionszeit t = " + num::singleText(static_cast<float>(t)) + " " + u +
               " ist für die numerische Integration dieses Modells zu lang" + kNl + "(höchstens t =" + limit + " " + u + ").";
    return text + kNl + kNl + "Tipp: Wählen Sie im Fenster \"kinetisches Modell\" eine größere Zeiteinheit.";
}

std::string inaccurateSearchText() {
    return std::string("Der vorgegebene Umsatz U(A) lässt sich nicht genau genug einstellen:") + kNl +
           "die Rechnung ergibt die Reaktionszeit und die Konzentrationen dazu nicht auf 7 Stellen genau." + kNl + kNl +
           "Tipp: Geben Sie einen Umsatz vor, der weiter von 0 und von 1 (bzw. vom Gleichgewicht) entfernt ist.";
}

/** The search's time outside its box: the batch's time, or the tube's
 *  length l = t v where that is what left it (`length`). */
std::string timeOutOfRangeLine(const Workspace& ws, bool length) {
    const std::string U = num::doubleText(ws.UA);
    if (length)
        return "- Die Rohrlänge l = t · v für U(A) =" + U + " und v =" + num::doubleText(ws.vRohr) +
               " liegt außerhalb des Zahlenbereichs" + kNl;
    return "- Die Reaktionszeit t für U(A) =" + U + " liegt bei diesen Geschwindigkeitskonstanten außerhalb des Zahlenbereichs" +
           kNl;
}

} // namespace

std::string ModelFeedsText(const Workspace& ws) {
    std::string feeds;
    for (int i = 1; i <= 5; ++i) {
        const double c0 = ws.c0[static_cast<std::size_t>(i)];
        if (c0 == 0 || !MaskHas(ws.SpeziesMaske, i)) continue;
        if (!feeds.empty()) feeds += ",";
        feeds += " c(" + SpeciesName(ws, i) + ",0) =" + num::doubleText(c0);
    }
    return feeds;
}

std::string ResultOutOfRangeLine(const Workspace& ws) {
    // only feeds near the end of the Single range (or a tiny c(A,0) against
    // them) carry a result beyond it
    return "- Die Ergebnisse liegen für" + ModelFeedsText(ws) +
           " außerhalb des Zahlenbereichs" + kNl;
}

Refusal RefusalOf(const Workspace& ws, CalcOutcome r, bool search, double t, bool tube) {
    switch (r) {
    case CalcOutcome::TooMuchWork: return {tooMuchWorkText(ws, search, t), kRefusedTitle};
    case CalcOutcome::Inaccurate: return {inaccurateSearchText(), kRefusedTitle};
    // beyond the top the longer of t and l = t v leaves the box, below the
    // bottom the shorter
    case CalcOutcome::TimeOutOfRange: return {timeOutOfRangeLine(ws, tube && ws.vRohr > 1), kNotPossibleTitle};
    case CalcOutcome::TimeBelowRange: return {timeOutOfRangeLine(ws, tube && ws.vRohr < 1), kNotPossibleTitle};
    case CalcOutcome::ResultOutOfRange: return {ResultOutOfRangeLine(ws), kNotPossibleTitle};
    case CalcOutcome::NotReachable:
        return {std::string("Der vorgegebene Umsatz ist mit diesen Konzentrationen nicht erreichbar.") + kNl +
                    "(Testen Sie durch Vorgabe der Reaktionszeit)",
                kNotPossibleTitle};
    default: return {};
    }
}

std::string TimeUnitText(const Workspace& ws) {
    std::string u = ws.ZeitEinheit;
    while (!u.empty() && u.back() == ' ') u.pop_back();
    return u;
}

void ClearResultRow(Workspace& ws) { ws.ErgZeilen.redim(kProtColumns - 1, 0); }

} // namespace vel
