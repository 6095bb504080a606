#include "reactors/conti_calc.h"

#include "engine/conc_at_time.h"
#include "engine/steady_state.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

std::string ContiRangeLines(const Workspace& ws, int mode, const ContiQuantities& q, std::span<const double> results) {
    // by box: kBoxU, kBoxV, kBoxVStrom, kBoxTau
    static const char* const names[] = {"Der Umsatz U(A)", "Das Reaktionsvolumen V", "Der Volumenstrom V*",
                                        "Die mittlere Verweilzeit t"};
    static const char* const symbols[] = {"U(A)", "V", "V*", "t"};
    const double values[] = {q.U, q.V, q.VStrom, q.tau};
    const ContiModeBoxes boxes = ContiModeBoxesOf(mode);
    auto at = [](int box) { return static_cast<std::size_t>(box - kBoxU); };
    std::string m;
    for (int box : boxes.computed) {
        if (num::fitsSingle(values[at(box)])) continue;
        m += std::string("- ") + names[at(box)] + " liegt für";
        for (std::size_t i = 0; i < boxes.given.size(); ++i)
            m += std::string(i == 0 ? " " : " und ") + symbols[at(boxes.given[i])] + " =" +
                 num::doubleText(values[at(boxes.given[i])]);
        m += std::string(" außerhalb des Zahlenbereichs") + kNl;
    }
    for (double v : results)
        if (!num::fitsSingle(v)) return m + ResultOutOfRangeLine(ws);
    return m;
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
    const std::string limit = num::singleText(static_cast<float>(Ueq));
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

CascadeRun RunCascade(Workspace& ws, int N, int mode, double& VKessel, double& VStrom, Array2D<double>& stage,
                      std::vector<double>& U) {
    // computed on a copy: only a run without failure leaves its stages,
    // extents, conversion and flow or volume in the workspace
    Workspace w = ws;
    double V = VKessel, flow = VStrom;
    if (mode == 2) w.tReaktor = N * V / flow;
    CascadeRun run;
    stage.redim(N + 1, 5);
    w.cKaskade.redim(N + 1, 5);
    U.assign(static_cast<std::size_t>(N) + 1, 0.0);
    const double tau = w.tReaktor / N;
    for (int j = 1; j <= 5; ++j) w.cKaskade(1, j) = w.c0[static_cast<std::size_t>(j)];
    const double cA0 = w.c0[1];
    // what is left of A after each stage, as the sum of the logarithms of
    // the stages' own shares: feed less outlet keeps no digits of a small
    // conversion
    double logLeft = 0;
    for (int k = 1; k <= N; ++k) {
        int16_t notReachable = 0, error = 0;
        try {
            CalcCascade(w, static_cast<int16_t>(k), w.ModelNr, static_cast<int16_t>(mode), cA0, U, V, flow, tau, stage,
                        notReachable, error);
        } catch (const RunError&) {
            error = kTrue;
        }
        const auto at = static_cast<std::size_t>(k);
        logLeft += std::log1p(-w.UA);
        if (std::fabs(U[at]) < 1e-3) U[at] = -std::expm1(logLeft);
        run.notReachable = run.notReachable || notReachable != 0;
        run.error = run.error || error != 0;
        for (int j = 1; j <= 5; ++j) w.cKaskade(k + 1, j) = stage(k, j);
    }
    if (run.failed()) return run;
    std::vector<double> results;
    for (int k = 1; k <= N; ++k) {
        for (int j = 1; j <= 5; ++j) results.push_back(stage(k, j));
        results.push_back(U[static_cast<std::size_t>(k)]);
    }
    results.push_back(w.ksi[1]);
    results.push_back(w.ksi[2]);
    run.beyond = ContiRangeLines(w, mode, {U[static_cast<std::size_t>(N)], V, flow, w.tReaktor}, results);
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

CalcOutcome RunTube(Workspace& ws, plat::Messages& msgs, int mode, std::optional<double> rest) {
    // computed on a copy: a run that fails leaves nothing behind
    Workspace run = ws;
    if (mode == kTubeTimeGiven) run.lRohr = fin(TubeLength(run, run.tReaktor));
    else if (mode == kTubeLengthGiven) run.tReaktor = checkedDiv(run.lRohr, run.vRohr);
    const bool search = mode == kTubeConversionGiven;
    // the tube's time is its length over its velocity: the batch's search,
    // up to the time whose length its box can still show
    constexpr double most = std::numeric_limits<float>::max();
    const CalcOutcome r = search ? ConversionSearch(run, msgs, rest.value_or(1 - run.UA), nullptr, std::min(most, most / run.vRohr))
                                 : ReactorAtTime(run, msgs, run.tReaktor);
    if (r != CalcOutcome::Ok) return r;
    if (search) {
        run.lRohr = fin(TubeLength(run, run.tReaktor));
        if (!num::fitsSingle(run.lRohr)) return CalcOutcome::TimeOutOfRange;
    }
    if (const CalcOutcome shown = CompleteRun(run, search); shown != CalcOutcome::Ok) return shown;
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
