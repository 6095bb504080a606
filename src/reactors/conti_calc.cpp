#include "reactors/conti_calc.h"
#include "reactors/conversion_search.h"
#include "reactors/rounding_reach.h"

#include "engine/conc_at_time.h"
#include "engine/steady_state.h"
#include "shared/general.h"
#include "shared/numerics.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace vel {

namespace {

constexpr const char* kNl = "\r\n";

bool notPositive(double v) { return !(v > 0); }

bool isEquilibriumModel(int model) { return model == 8 || model == 12 || model == 17 || model == 19; }

std::string k2Line() {
    return std::string("- Geschwindigkeitskonstante k2 muss größer Null sein") + kNl +
           "  (Sie können aber einen extrem kleinen Wert eingeben)" + kNl;
}

/** The volume, flow and time lines the two windows share; a value beyond
 *  the Single range of the boxes is no valid input either. */
void checkQuantities(int mode, double V, double VStrom, double tau, std::string& m) {
    const bool givenV = mode == 0 || mode == 2 || mode == 3, givenVStrom = mode == 1 || mode == 2 || mode == 4,
               givenTau = mode == 3 || mode == 4;
    if (givenV && notPositive(V)) m += std::string("- Das Reaktionsvolumen muss größer Null sein.") + kNl;
    if (givenV && !num::fitsSingle(V)) m += OutOfRangeLine(V, "das Reaktionsvolumen V", kNl);
    if (givenVStrom && notPositive(VStrom)) m += std::string("- Der Volumenstrom muss größer Null sein.") + kNl;
    if (givenVStrom && !num::fitsSingle(VStrom)) m += OutOfRangeLine(VStrom, "den Volumenstrom V*", kNl);
    if (givenTau && notPositive(tau)) m += std::string("- Die Zeitangabe muss größer Null sein.") + kNl;
    if (givenTau && !num::fitsSingle(tau)) m += OutOfRangeLine(tau, "die mittlere Verweilzeit t", kNl);
}

} // namespace

ContiModeBoxes ContiModeBoxesOf(int mode) {
    switch (mode) {
    case 0: return {{kBoxU, kBoxV}, {kBoxVStrom, kBoxTau}};
    case 1: return {{kBoxU, kBoxVStrom}, {kBoxV, kBoxTau}};
    case 2: return {{kBoxV, kBoxVStrom}, {kBoxU, kBoxTau}};
    case 4: return {{kBoxVStrom, kBoxTau}, {kBoxU, kBoxV}};
    default: return {{kBoxV, kBoxTau}, {kBoxU, kBoxVStrom}};
    }
}

namespace {

/** "- <quantity> liegt für <given> = ... und <given> = ..." for a computed box. */
std::string quantityLine(int mode, const ContiQuantities& q, int box, const char* verb) {
    // by box: kBoxU, kBoxV, kBoxVStrom, kBoxTau
    static const char* const names[] = {"Der Umsatz U(A)", "Das Reaktionsvolumen V", "Der Volumenstrom V*",
                                        "Die mittlere Verweilzeit t"};
    static const char* const symbols[] = {"U(A)", "V", "V*", "t"};
    const double values[] = {q.U, q.V, q.VStrom, q.tau};
    auto at = [](int b) { return static_cast<std::size_t>(b - kBoxU); };
    const ContiModeBoxes boxes = ContiModeBoxesOf(mode);
    std::string m = std::string("- ") + names[at(box)] + " " + verb + " für";
    for (std::size_t i = 0; i < boxes.given.size(); ++i)
        m += std::string(i == 0 ? " " : " und ") + symbols[at(boxes.given[i])] + " =" +
             num::doubleText(values[at(boxes.given[i])]);
    return m;
}

} // namespace

std::string ContiRangeLines(const Workspace& ws, int mode, const ContiQuantities& q, std::span<const double> results) {
    const double values[] = {q.U, q.V, q.VStrom, q.tau};
    std::string m;
    // a volume, flow or residence time that is not 0 leaves its box below
    // the Single range too (shown as 0: a tank in which nothing stays); a
    // conversion that small shows 0 as what has reacted
    for (int box : ContiModeBoxesOf(mode).computed) {
        const double v = values[box - kBoxU];
        if (!num::fitsSingle(v) || (box != kBoxU && num::underflowsSingle(v)))
            m += quantityLine(mode, q, box, "liegt") + " außerhalb des Zahlenbereichs" + kNl;
    }
    for (double v : results)
        if (!num::fitsSingle(v)) return m + ResultOutOfRangeLine(ws);
    return m;
}

namespace {

/** Swallows the boxes of the runs that only measure. */
class Quiet : public plat::Messages {
public:
    int msgBox(const std::string&, int, const std::string&) override { return 0; }
    void beep() override {}
};

/** What a continuous reactor's run reads as typed: the workspace (c0,
 *  kConst, UA, VStrom, tReaktor), the volume V and 1 - U. */
struct ContiInputs {
    Workspace ws;
    double V = 0;
    double rest = std::numeric_limits<double>::quiet_NaN();
};

/** A typed number as a change of the inputs by a factor. */
using TypedMove = std::function<void(ContiInputs&, double)>;

/** A typed number's move and the rounding it is held to. */
using ContiMove = RoundedMove<ContiInputs>;

/** Each number the user typed for a run of `mode`, as a change of the
 *  inputs by a factor: the feeds and rate constants given, the conversion
 *  and its rest, and the two quantities of the mode (each held as a
 *  Double). Numbers in a ratio of a power of two (one typed twice, c(A,0) =
 *  2 c(B,0), k1 = 4 k2) carry the same rounding, so they move as one: a
 *  coincidence the user typed stays one. */
std::vector<ContiMove> typedNumbers(const ContiInputs& at, int mode) {
    struct Number {
        double value;
        TypedMove move;
        double rounding = HeldRounding(value);
    };
    std::vector<Number> numbers;
    const Workspace& ws = at.ws;
    for (std::size_t i = 1; i <= 5; ++i)
        numbers.push_back({ws.c0[i], [i](ContiInputs& in, double f) { in.ws.c0[i] *= f; }});
    for (std::size_t i = 1; i <= 3; ++i)
        numbers.push_back({ws.kConst[i], [i](ContiInputs& in, double f) { in.ws.kConst[i] *= f; }});
    // The conversion moves as typed, its rest with it, by as much as the
    // smaller of the two is off: each calculation takes U where U is the
    // smaller, 1 - U where that is.
    if (mode == 0 || mode == 1) {
        const double U = ws.UA, rest = std::isnan(at.rest) ? 1 - U : at.rest;
        const double scale = std::min(std::fabs(U), std::fabs(rest)) / std::fabs(U);
        numbers.push_back({U,
                           [scale](ContiInputs& in, double f) {
                               const double by = in.ws.UA * (f - 1) * scale;
                               if (!std::isnan(in.rest)) in.rest -= by;
                               in.ws.UA += by;
                           },
                           HeldRounding(std::fabs(U) < std::fabs(rest) ? U : rest)});
    }
    if (mode == 0 || mode == 2 || mode == 3) numbers.push_back({at.V, [](ContiInputs& in, double f) { in.V *= f; }});
    if (mode == 1 || mode == 2 || mode == 4)
        numbers.push_back({ws.VStrom, [](ContiInputs& in, double f) { in.ws.VStrom *= f; }});
    if (mode == 3 || mode == 4)
        numbers.push_back({ws.tReaktor, [](ContiInputs& in, double f) { in.ws.tReaktor *= f; }});

    struct Group {
        double mantissa, rounding;
        std::vector<TypedMove> members;
    };
    std::vector<Group> groups;
    for (Number& n : numbers) {
        if (n.value == 0 || !std::isfinite(n.value)) continue;
        int e = 0;
        const double mantissa = std::frexp(std::fabs(n.value), &e);
        auto g = std::find_if(groups.begin(), groups.end(), [mantissa](const Group& x) { return x.mantissa == mantissa; });
        if (g == groups.end()) g = groups.insert(groups.end(), {mantissa, 0, {}});
        g->rounding = std::max(g->rounding, n.rounding);
        g->members.push_back(std::move(n.move));
    }
    std::vector<ContiMove> moves;
    for (auto& g : groups)
        moves.push_back({g.rounding, [members = std::move(g.members)](ContiInputs& in, double p) {
                             for (const auto& m : members) m(in, 1 + p);
                             return p;
                         }});
    return moves;
}

/** Whether the typed digits leave a shown value v open: its reach (relative)
 *  beyond half a unit of its seventh digit. Within it the numbers that round
 *  to the typed Doubles give the same seven digits, or the two neighbours
 *  at a rounding boundary. */
bool undecided(double v, double reach) { return DigitOpen(v, reach, 1); }

/** The refusal of results the typed digits do not decide to 7 places:
 *  one line for each computed quantity, one naming the feeds for the
 *  concentrations, conversions and extents. */
std::string inaccurateText(const Workspace& ws, int mode, const ContiQuantities& q, const std::vector<int>& boxes,
                           bool results) {
    std::string m = std::string("Die Ergebnisse lassen sich nicht genau genug berechnen:") + kNl;
    for (int box : boxes) m += quantityLine(mode, q, box, "ist") + " nicht auf 7 Stellen bestimmt" + kNl;
    if (results) {
        m += "- Die Ergebnisse sind für" + ModelFeedsText(ws) + " nicht auf 7 Stellen bestimmt" + kNl;
    }
    return m + kNl +
           "(So nahe am Gleichgewicht oder am vollständigen Verbrauch eines Stoffes ändern schon die letzten Stellen der "
           "eingegebenen Zahlen diese Stellen.)" + kNl + kNl +
           "Tipp: Geben Sie Werte vor, die weiter vom Gleichgewicht bzw. vom vollständigen Verbrauch eines Stoffes entfernt sind.";
}

/** The refusal for the shown values the typed digits leave open ("" when
 *  none): the first of them are the computed `boxes`, the rest the results. */
std::string inaccurateRefusal(const Workspace& ws, int mode, const ContiQuantities& q, const std::vector<int>& boxes,
                              const std::vector<double>& shown, const std::vector<double>& reach) {
    std::vector<int> open;
    for (std::size_t j = 0; j < boxes.size(); ++j)
        if (undecided(shown[j], reach[j])) open.push_back(boxes[j]);
    bool results = false;
    for (std::size_t j = boxes.size(); j < reach.size(); ++j) results = results || undecided(shown[j], reach[j]);
    if (open.empty() && !results) return {};
    return inaccurateText(ws, mode, q, open, results);
}

} // namespace

std::string ContinuousModelRefusal(const Workspace& ws) {
    return ws.ModelNr == 10 ? "Sorry, hieran wird noch gearbeitet" : "";
}

std::string CheckContiInputs(Workspace& ws, int mode, double V, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    CheckFeedAndConstants(ws, shown, k2Line(), m);
    if (mode == 0 || mode == 1) {
        const double U = ws.UA;
        if (ws.Umkehrbar == 0) {
            if (!(U > 0 && U < 1)) m += std::string("- noch keine gültige Eingabe des Umsatzes (0 < U(A) < 1)") + kNl;
        } else if (U == 0 || !(U < 1)) {
            m += std::string("- noch keine gültige Eingabe des Umsatzes (U(A)<> 0, U(A) < 1)") + kNl + kNl +
                 "(Anmerkung: Bei umkehrbaren Reaktionen können negative Umsatzwerte sinnvoll sein.)" + kNl;
        }
    }
    checkQuantities(mode, V, ws.VStrom, ws.tReaktor, m);
    return m;
}

std::string CheckCascadeInputs(Workspace& ws, int mode, double VKessel, const ReactorInputsShown& shown, bool& orderReset) {
    std::string m;
    orderReset = CheckOrder(ws, m);
    CheckFeedAndConstants(ws, shown, k2Line(), m);
    checkQuantities(mode, VKessel, ws.VStrom, ws.tReaktor, m);
    return m;
}

std::string ContiEquilibriumRefusal(const Workspace& ws) {
    if (!isEquilibriumModel(ws.ModelNr)) return {};
    double x = 0;
    if (!EquilibriumExtent(ws, x)) return RootOfNegativeText();
    if (x == 0)
        return std::string("Das Eingangsgemisch befindet sich bereits im chem. Gleichgewicht.") + kNl + kNl +
               "Die Vorgabe eines Umsatzes U(A) ist daher nicht möglich.";
    const double Ueq = x / ws.c0[1];
    const double U = ws.UA;
    // A prescribed conversion against the direction of the reaction passes
    // here; the engine reports it when it cannot be reached.
    const bool refused = x > 0 ? U >= Ueq : !(U >= Ueq && U < 0);
    if (!refused) return {};
    std::string t = std::string("Im Fall \"umkehrbare Reaktion\" ist die Vorgabe eines beliebigen Umsatzes U(A) nicht möglich;") +
                    kNl + "die Reaktion kann maximal bis zum Gleichgewicht laufen." + kNl + kNl +
                    "Für das vorgegebene Eingangsgemisch liegt der mögliche Umsatz für A im Bereich" + kNl;
    const std::string limit = ConversionLimitText(Ueq);
    if (x > 0) return t + kNl + " 0 < U(A) < " + limit + kNl + kNl;
    return t + limit + " < U(A) < 0" + kNl + kNl +
           "Ein negativer Wert für den Umsatz U(A) bedeutet, dass im Laufe der Reaktion zusätzliches A entsteht.";
}

bool FeedAtEquilibrium(const Workspace& ws) {
    const double A = ws.c0[1], B = ws.c0[2], P = ws.c0[4], Q = ws.c0[5];
    const double K = ws.kConst[1] / ws.kConst[2];
    switch (ws.ModelNr) {
    case 8: return P / A == K;
    case 12: return P * P / (A * B) == K;
    case 17: return P / (A * B) == K;
    case 19: return P * Q / (A * B) == K;
    default: return false;
    }
}

std::string FeedAtEquilibriumText() {
    return std::string("Bei dieser umkehrbaren Reaktion herrscht bereits im Eingangsgemisch chemisches Gleichgewicht.") + kNl +
           "Bei jeder beliebigen Zeit-Eingabe wird also ein Umsatz U(A) = 0 erhalten.";
}

namespace {

/** The steady state of the tank for these inputs, the engine's boxes
 *  through msgs. */
TankRun tankEngine(const ContiInputs& input, plat::Messages& msgs, int mode) {
    Workspace ws = input.ws;
    TankRun run;
    int16_t notReachable = 0, error = 0;
    ContiQuantities& q = run.q;
    q = {ws.UA, input.V, ws.VStrom, ws.tReaktor};
    run.c = ws.cEnd;
    run.ksi = ws.ksi;
    try {
        CalcRKcontiSteadyState(ws, msgs, ws.ModelNr, static_cast<int16_t>(mode), q.U, q.V, q.VStrom, q.tau, run.c,
                               run.ksi, notReachable, error, input.rest);
    } catch (const RunError&) {
        error = kTrue;
    }
    run.ending = notReachable != 0 || error != 0 ? TankRun::Failed : TankRun::Ok;
    run.calcError = error != 0;
    if (notReachable != 0 && ws.ModelNr == 7 && mode <= 1)
        msgs.msgBox("für den gewünschten Umsatz ist die Anfangskonzentration von Stoff B nicht ausreichend",
                    plat::Critical, " Ausführung nicht möglich ");
    return run;
}

/** The computed quantities of the mode, then the outlet and the extents. */
std::vector<double> shownOf(const TankRun& run, int mode) {
    const double values[] = {run.q.U, run.q.V, run.q.VStrom, run.q.tau};
    std::vector<double> shown;
    for (int box : ContiModeBoxesOf(mode).computed) shown.push_back(values[box - kBoxU]);
    for (std::size_t i = 1; i <= 5; ++i) shown.push_back(run.c[i]);
    shown.push_back(run.ksi[1]);
    shown.push_back(run.ksi[2]);
    return shown;
}

} // namespace

TankRun RunTank(const Workspace& input, plat::Messages& msgs, int mode, double V, double rest) {
    const ContiInputs in{input, V, rest};
    if (mode == 0 || mode == 1) {
        if (std::string limit = ContiEquilibriumRefusal(input); !limit.empty()) {
            TankRun run;
            run.ending = TankRun::Refused;
            run.refusal = std::move(limit);
            return run;
        }
        // a conversion the rounding of the typed numbers may place on either
        // side of where the course ends (the equilibrium an endless
        // residence time reaches, a partner used up): they decide neither
        // a residence time for it nor whether there is one; where one
        // reaction alone runs, the outlet follows from U
        if (ConversionEndOpen(input, TypedConversion(rest))) {
            TankRun run;
            const ContiModeBoxes boxes = ContiModeBoxesOf(mode);
            run.ending = TankRun::Unshown;
            run.refusal = inaccurateText(input, mode, {input.UA, V, input.VStrom, input.tReaktor},
                                         {boxes.computed.begin(), boxes.computed.end()}, input.EineReaktion == 0);
            return run;
        }
    } else if (FeedAtEquilibrium(input)) {
        msgs.msgBox(FeedAtEquilibriumText(), plat::Information, "Hinweis");
    }
    TankRun run = tankEngine(in, msgs, mode);
    if (run.ending != TankRun::Ok) return run;
    // a quotient (V* = V / tau of a tiny tau) or an outlet no box can show
    // is refused, naming what caused it, as the input checks are; and so is
    // a result whose seventh digit the typed digits do not decide, also
    // beside the former (the typed digits may decide that no more than its
    // digits): each reason that holds is named
    const double results[] = {run.c[1], run.c[2], run.c[3], run.c[4], run.c[5], run.ksi[1], run.ksi[2]};
    const std::string range = ContiRangeLines(input, mode, run.q, results);
    Quiet quiet;
    const std::vector<double> shown = shownOf(run, mode);
    const std::vector<double> reach = RoundingReach(in, typedNumbers(in, mode), shown, [&](const ContiInputs& moved) {
        const TankRun again = tankEngine(moved, quiet, mode);
        return again.ending == TankRun::Ok ? std::optional(shownOf(again, mode)) : std::nullopt;
    });
    const ContiModeBoxes boxes = ContiModeBoxesOf(mode);
    const std::string open =
        inaccurateRefusal(input, mode, run.q, {boxes.computed.begin(), boxes.computed.end()}, shown, reach);
    run.refusal = range.empty() || open.empty() ? range + open : range + kNl + open;
    if (!run.refusal.empty()) run.ending = TankRun::Unshown;
    return run;
}

int CascadeStagesOf(const std::string& text) {
    const double v = num::val(text);
    if (!(v > 1 && v <= kMaxStages)) return 0;
    return static_cast<int>(std::nearbyint(v));
}

std::string StageCountRefusal() {
    return "N muss zwischen " + std::to_string(kMinStages) + " und " + std::to_string(kMaxStages) + " liegen";
}

std::string TimePerTankText(const Workspace& ws, int N, char decimalSep) { return TimePerTankText(ws, ws.tReaktor, N, decimalSep); }

std::string TimePerTankText(const Workspace& ws, double totalTime, int N, char decimalSep) {
    const double perTank = N > 0 ? totalTime / N : 0;
    if (!num::fitsSingle(perTank)) return "Verweilzeit pro Kessel: ";  // no valid time typed
    return "Verweilzeit pro Kessel: " + num::systemText(static_cast<float>(perTank), decimalSep) + " " + TimeUnitText(ws);
}

std::string StageConversionText(double U, char decimalSep) { return "U(A) = " + num::format(U, "0.00##", decimalSep); }

namespace {

/** The stages 1..N of the cascade on w (its feed c0, its total time
 *  tReaktor; mode 2 sets it from V and the flow): the outlets into stage, the
 *  overall conversions into U, V or the flow as the mode derives them. */
CascadeRun cascadeStages(Workspace& w, int N, int mode, double& V, double& flow, Array2D<double>& stage,
                         std::vector<double>& U, StageCarry& carry) {
    if (mode == 2) w.tReaktor = N * V / flow;
    CascadeRun run;
    stage.redim(N + 1, 5);
    w.cKaskade.redim(N + 1, 5);
    carry.low.redim(N + 1, 5);
    carry.spread.redim(N + 1, 5);
    carry.follower.assign(static_cast<std::size_t>(N) + 2, 0);
    carry.tie.assign(static_cast<std::size_t>(N) + 2, 0.0);
    U.assign(static_cast<std::size_t>(N) + 1, 0.0);
    const double tau = w.tReaktor / N;
    for (int j = 1; j <= 5; ++j) w.cKaskade(1, j) = w.c0[static_cast<std::size_t>(j)];
    const double cA0 = w.c0[1], cB0 = w.c0[2];
    // The overall conversion after each stage from whichever form loses
    // least (each with its rounding's reach): the feed less the outlet, with
    // what the stages carried beyond its Double or without; the
    // stages' own shares, summed as logarithms (a small conversion keeps its
    // digits); or, where A reacts only with B and mole for mole, what B has
    // lost (A formed in one stage and taken in the next cancels in the
    // others).
    const int m = w.ModelNr;
    const bool withB =
        cB0 > 0 && (m == 4 || m == 9 || m == 10 || m == 12 || m == 13 || m == 17 || m == 18 || m == 19);
    double logLeft = 0, moved = 0;  // moved: what the stages took or gave of A, summed unsigned
    for (int k = 1; k <= N; ++k) {
        int16_t notReachable = 0, error = 0;
        try {
            CalcCascade(w, static_cast<int16_t>(k), w.ModelNr, static_cast<int16_t>(mode), cA0, U, V, flow, tau, stage,
                        notReachable, error, &carry);
        } catch (const RunError&) {
            error = kTrue;
        }
        const auto at = static_cast<std::size_t>(k);
        logLeft += std::log1p(-w.UA);
        moved += std::fabs(w.UA * w.cKaskade(k, 1));
        const double byShares = -std::expm1(logLeft);
        double best = std::fabs(cA0 - stage(k, 1)) + k * stage(k, 1);  // the direct form's reach, times 2^53 cA0
        if (moved + std::fabs(byShares) * cA0 < best) {
            best = moved + std::fabs(byShares) * cA0;
            U[at] = byShares;
        }
        if (const double spread = carry.spread(k + 1, 1) * 0x1p53; spread < best) {
            best = spread;
            U[at] = (cA0 - static_cast<long double>(stage(k, 1)) - carry.low(k + 1, 1)) / cA0;
        }
        if (withB && std::fabs(cB0 - stage(k, 2)) + k * stage(k, 2) < best) U[at] = (cB0 - stage(k, 2)) / cA0;
        run.notReachable = run.notReachable || notReachable != 0;
        run.error = run.error || error != 0;
        for (int j = 1; j <= 5; ++j) w.cKaskade(k + 1, j) = stage(k, j);
    }
    return run;
}

/** The computed quantities of the mode, then every stage's outlet and
 *  overall conversion, as the window shows them. */
std::vector<double> cascadeShown(int N, int mode, const ContiQuantities& q, const Array2D<double>& stage,
                                 const std::vector<double>& U) {
    const double values[] = {q.U, q.V, q.VStrom, q.tau};
    std::vector<double> shown;
    for (int box : ContiModeBoxesOf(mode).computed) shown.push_back(values[box - kBoxU]);
    for (int k = 1; k <= N; ++k) {
        for (int j = 1; j <= 5; ++j) shown.push_back(stage(k, j));
        shown.push_back(U[static_cast<std::size_t>(k)]);
    }
    return shown;
}

} // namespace

CascadeRun RunCascade(Workspace& ws, int N, int mode, double& VKessel, double& VStrom, Array2D<double>& stage,
                      std::vector<double>& U) {
    // computed on a copy: only a run without failure leaves its stages,
    // extents, conversion and flow or volume in the workspace
    Workspace w = ws;
    double V = VKessel, flow = VStrom;
    StageCarry carried;
    CascadeRun run = cascadeStages(w, N, mode, V, flow, stage, U, carried);
    if (run.failed()) return run;
    std::vector<double> results;
    for (int k = 1; k <= N; ++k) {
        for (int j = 1; j <= 5; ++j) results.push_back(stage(k, j));
        results.push_back(U[static_cast<std::size_t>(k)]);
    }
    results.push_back(w.ksi[1]);
    results.push_back(w.ksi[2]);
    const ContiQuantities q{U[static_cast<std::size_t>(N)], V, flow, w.tReaktor};
    run.beyond = ContiRangeLines(w, mode, q, results);
    if (run.failed()) return run;
    // A stage whose seventh digit the typed digits do not decide is refused
    // too. What the stages carry from one to the next is carried closer than
    // the typed digits decide it: it decides nothing.
    ContiInputs typed{ws, VKessel};
    typed.ws.VStrom = VStrom;
    auto rerun = [&](const ContiInputs& moved) {
        Workspace again = moved.ws;
        double v = moved.V, f = moved.ws.VStrom;
        Array2D<double> s;
        std::vector<double> u;
        StageCarry c;
        if (cascadeStages(again, N, mode, v, f, s, u, c).failed()) return std::optional<std::vector<double>>();
        return std::optional(cascadeShown(N, mode, {u[static_cast<std::size_t>(N)], v, f, again.tReaktor}, s, u));
    };
    const std::vector<double> shown = cascadeShown(N, mode, q, stage, U);
    const std::vector<double> reach = RoundingReach(typed, typedNumbers(typed, mode), shown, rerun);
    const ContiModeBoxes boxes = ContiModeBoxesOf(mode);
    run.beyond = inaccurateRefusal(w, mode, q, {boxes.computed.begin(), boxes.computed.end()}, shown, reach);
    if (run.failed()) return run;
    ws.tReaktor = w.tReaktor;
    ws.cKaskade = w.cKaskade;
    ws.ksi = w.ksi;
    ws.UA = w.UA;
    VKessel = V;
    VStrom = flow;
    return run;
}

double TubeLength(const Workspace& ws, double t) { return t * ws.vRohr; }

CalcOutcome RunTube(Workspace& ws, plat::Messages& msgs, int mode, std::optional<TypedConversion> rest) {
    // computed on a copy: a run that fails leaves nothing behind
    Workspace run = ws;
    if (mode == kTubeTimeGiven) run.lRohr = fin(TubeLength(run, run.tReaktor));
    else if (mode == kTubeLengthGiven) run.tReaktor = checkedDiv(run.lRohr, run.vRohr);
    const bool search = mode == kTubeConversionGiven;
    // the tube's time is its length over its velocity: the batch's search,
    // up to the time whose length its box can still show
    SpeciesArray change{};
    const CalcOutcome r = search ? ConversionSearch(run, msgs, rest.value_or(TypedConversion(1 - run.UA)), nullptr,
                                                    std::min(num::kSingleMax, num::kSingleMax / run.vRohr), &change,
                                                    run.vRohr)
                                 : ReactorAtTime(run, msgs, run.tReaktor, &change);
    if (r != CalcOutcome::Ok) return r;
    if (search) {
        run.lRohr = fin(TubeLength(run, run.tReaktor));
        if (!num::fitsSingle(run.lRohr)) return CalcOutcome::TimeOutOfRange;
        if (num::underflowsSingle(run.lRohr)) return CalcOutcome::TimeBelowRange;
    }
    if (const CalcOutcome shown = CompleteRun(run, search, &change); shown != CalcOutcome::Ok) return shown;
    ws.tReaktor = run.tReaktor;
    ws.lRohr = run.lRohr;
    ws.UA = run.UA;
    ws.cEnd = run.cEnd;
    ws.ksi = run.ksi;
    return r;
}

double ShownSingle(double v) { return num::val(num::singleText(static_cast<float>(v))); }

void StoreCascadeRows(Workspace& ws, int N, const Array2D<double>& stage, const std::vector<double>& U, const CascadeShown& shown) {
    ws.ErgZeilen.redim(kProtColumns - 1, N - 1);
    for (int k = 1; k <= N; ++k) {
        const int r = k - 1;
        auto& row = ws.ErgZeilen;
        row(kColCascade, r) = static_cast<float>(k);
        for (int j = 1; j <= 5; ++j) {
            const double in = k == 1 ? shown.feed[static_cast<std::size_t>(j - 1)] : ShownSingle(stage(k - 1, j));
            row(kColBegin + j - 1, r) = static_cast<float>(in);
            row(kColEnd + j - 1, r) = static_cast<float>(ShownSingle(stage(k, j)));
        }
        for (int i = 0; i < 3; ++i) row(kColK + i, r) = static_cast<float>(shown.k[static_cast<std::size_t>(i)]);
        // four decimals from the number itself: no text in the system's format read back
        row(kColU, r) = static_cast<float>(num::val(num::format(U[static_cast<std::size_t>(k)], "0.0000", '.')));
        row(kColT, r) = static_cast<float>(shown.tTotal / N);
        row(kColV, r) = static_cast<float>(shown.V);
        row(kColVStrom, r) = static_cast<float>(shown.VStrom);
    }
}

} // namespace vel
