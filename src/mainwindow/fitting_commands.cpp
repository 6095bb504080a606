#include "mainwindow/fitting_commands.h"

#include "evaluation/calculators.h"
#include "shared/axis_ranges.h"
#include "shared/exp_statistics.h"

#include <string>

namespace vel {

namespace {

const char* const kTitle = " Ausführung nicht möglich ";
constexpr std::string_view kFitting = "frmVFitting";
constexpr std::string_view kTangente = "frmCalcTangente";
constexpr std::string_view kCalculator = "frmArrheniusRechner";

/** Steps 1 and 2 of the fitting start: chart closed, points asked for, the
 *  simulation windows that would conflict closed. */
void closeForFitting(Workspace& ws, FittingWindows& win, bool freshFittingWindow) {
    win.UnloadChart();
    ws.DiagrammTyp = -9;
    ws.MitExpPunkten = kTrue;
    // The fit draws concentrations over the time of its points, whichever
    // reactor or the rate window was shown before.
    ws.RohrAktiv = ws.RKcontiAktiv = ws.KaskadeAktiv = ws.RateModus = 0;
    for (std::string_view name : {"frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmRKconti", "frmKaskade"})
        win.Unload(name);
    if (freshFittingWindow) win.Unload(kFitting);
}

/** Steps 3 to 6: the window, the model, the chart with the points and the first model curve.
 *  `modelAfterShow` is set right after the window opened (the order fit's model 20). */
void openFitting(Workspace& ws, FittingWindows& win, int modelAfterShow = 0) {
    win.Show(kFitting);
    if (modelAfterShow != 0) ws.ModelNr = static_cast<int16_t>(modelAfterShow);
    win.ReloadModelWindow();
    win.Focus(kFitting);
    CalcAxisRanges(ws, ws.DiagrammTyp);
    win.GrafZentrale(ws.DiagrammTyp);
    if (ws.DiagrammTyp == -9) {
        ws.DiagrammTyp = ws.ModelNr;
        if (win.IsLoaded(kFitting)) win.PressDrawNewCurve();
        if (win.IsLoaded(kFitting)) win.Focus(kFitting);
    }
}

bool askTooFew(Workspace& ws, plat::Messages& msg, FittingWindows& win, const std::string& first) {
    const std::string& nl = ws.CrLf;
    if (msg.msgBox(first + nl + "Ergänzen Sie die Daten im Dateneditor." + nl + nl + "jetzt zum Dateneditor?",
                   plat::Critical | plat::YesNo, kTitle) == plat::AnsYes)
        win.ShowDataEditor();
    return false;
}

void refuse(plat::Messages& msg, const std::string& text) { msg.msgBox(text, plat::Critical | plat::OkOnly, kTitle); }

/** The evaluation mode a fitting command sets for its checks and its window:
 *  a command that refuses puts the mode back as it found it, since the
 *  windows beside it (the concentration-time window) would draw as if the
 *  fit had opened. */
class FittingMode {
public:
    FittingMode(Workspace& ws, int16_t mode) : ws_(ws), before_(ws.AuswModus) { ws.AuswModus = mode; }
    ~FittingMode() {
        if (!opened_) ws_.AuswModus = before_;
    }
    FittingMode(const FittingMode&) = delete;
    FittingMode& operator=(const FittingMode&) = delete;
    /** The fitting window has opened in this mode: it stays. */
    bool opened() {
        opened_ = true;
        return true;
    }

private:
    Workspace& ws_;
    int16_t before_;
    bool opened_ = false;
};

/** The fits of concentrations start from c(A,0) of the data (their point at
 *  t = 0): without one they would fit to a value the data do not hold. */
bool refuseWithoutC0(const Workspace& ws, plat::Messages& msg) {
    if (!(ws.c0Exp[1] < 1e-8f)) return false;
    refuse(msg, "keine Anfangskonzentration c(A,0) gefunden");
    return true;
}

} // namespace

bool mnuctFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win) {
    const std::string& nl = ws.CrLf;
    win.UnloadBloodAlcohol();
    FittingMode mode(ws, 1);
    AnalyseExpData(ws, win.forms());
    if (ws.ModelNr == 10 && ws.EnzymRS != 0) {
        msg.msgBox("Diese Auswertungsmethode ist nur sinnvoll, wenn für das kinetische Modell" + nl +
                       "\"Enzymreaktion\" Konzentrations-Zeit-Daten zur Verfügung gestellt werden." + nl +
                       "(Option \"c-t-Auswertung\")." + nl + nl + "Stellen Sie sicher, dass c-t-Daten geladen sind.",
                   plat::Exclamation, "Warnung");
        return false;
    }
    if (ws.Anzct < 2) return askTooFew(ws, msg, win, "zuwenig experimentelle c-t-Daten!");
    if (refuseWithoutC0(ws, msg)) return false;
    closeForFitting(ws, win, true);
    openFitting(ws, win);
    return mode.opened();
}

bool mnuROFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win) {
    win.UnloadBloodAlcohol();
    FittingMode mode(ws, 2);
    if (ws.Anzct < 2) return askTooFew(ws, msg, win, "zuwenig experimentelle Daten!");
    if (refuseWithoutC0(ws, msg)) return false;
    closeForFitting(ws, win, false);
    openFitting(ws, win, 20);
    return mode.opened();
}

bool mnuNonIsothermFitting_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win, int index) {
    const std::string& nl = ws.CrLf;
    if (index != 1 && index != 2) return false;
    win.UnloadBloodAlcohol();
    FittingMode mode(ws, index == 1 ? 6 : 7);
    if (ws.AnzTemp == 1)
        msg.msgBox("Ein Datensatz mit nur einer Temperatur kann hier nicht zu einem " + nl +
                       "sinnvollen Ergebnis hinsichtlich ARRHENIUS- bzw. EYRING-Parametern führen.",
                   plat::Exclamation, "Warnung");
    if (ws.NichtIsotherm == 0) {
        askForEditor(ws, msg, win, "zuwenig experimentelle T-t-c-Daten!");
        return false;
    }
    closeForFitting(ws, win, false);
    if (index == 1) {
        ws.ModelNr = 2;
    } else {
        if (ws.c0Exp[1] == 0) {
            refuse(msg, "Für diesen Fall muss die Anfangskonzentration c(A,0) gegeben sein.");
            return false;
        }
        ws.ModelNr = 3;
    }
    openFitting(ws, win);
    return mode.opened();
}

std::array<bool, 6> mnuCalcTangente_Click(const Workspace& ws) {
    std::array<bool, 6> on{};
    for (std::size_t i = 1; i <= 5; ++i) on[i] = ws.ExpSpezies[i] != 0;
    return on;
}

bool mnuSubTangente_Click(Workspace& ws, plat::Messages& msg, FittingWindows& win, int index) {
    if (index < 1 || index > 5) return false;
    win.UnloadChart();
    ws.SplineSpezies = static_cast<uint8_t>(index);
    ws.DiagrammTyp = 100;
    ws.MitExpPunkten = kTrue;
    for (std::string_view name : {"frmBlutalkohol", "frmPrepareTimeDiagram", "frmBatch", "frmRohrreaktor", "frmRKconti",
                                  "frmKaskade"})
        win.Unload(name);
    // A calculator open for another species would keep that species' captions,
    // and the spline tables of an earlier chart must not answer for these data.
    win.Unload(kTangente);
    ClearSplineTables(ws);
    win.Show(kTangente);
    win.Focus(kTangente);
    ws.SplineGlaettung = 0;
    if (!TestSplineData(ws, msg, index).empty()) return false;
    win.GrafZentrale(ws.DiagrammTyp);
    win.Focus(kTangente);
    return true;
}

void OpenRateCalculator(Workspace& ws, FittingWindows& win, int law) {
    ws.kTGesetz = static_cast<uint8_t>(law);
    ws.AuswModus = 0;
    if (law == 2) {
        ws.hAkt = 0;
        ws.sAkt = 0;
    } else {
        ws.EA = 0;
        ws.ArrhA = 0;
    }
    win.Unload(kCalculator);
    win.Show(kCalculator);
}

} // namespace vel
