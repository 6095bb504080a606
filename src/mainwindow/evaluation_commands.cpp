#include "mainwindow/evaluation_commands.h"

#include "chart/catalogue.h"
#include "chart/curve_calc.h"
#include "shared/axis_ranges.h"
#include "shared/exp_statistics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vel {

namespace {

const char* const kTitle = " Ausführung nicht möglich ";

} // namespace

void askForEditor(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, const std::string& first, bool enzyme) {
    const std::string& nl = ws.CrLf;
    std::string text = first + nl + "Ergänzen Sie die Daten im Dateneditor" + nl;
    if (ws.AnzAus > 0)
        text += std::string(enzyme ? "bzw. heben Sie Deaktivierungen von Datensätzen auf."
                                   : "bzw. heben Sie Deaktivierungen von Datenpunkten auf.") + nl;
    text += nl + nl + "jetzt zum Dateneditor?";
    if (msg.msgBox(text, plat::Critical | plat::YesNo, kTitle) == plat::AnsYes) win.ShowDataEditor();
}

namespace {

void refuse(plat::Messages& msg, const std::string& text) { msg.msgBox(text, plat::Critical | plat::OkOnly, kTitle); }

/** The active (not excluded) measured points that `is` holds for. The
 *  statistics count excluded points of every kind, so their difference would
 *  subtract excluded rows of other data (k-T pairs, say) from the c-t points. */
template <class Pred>
int activePoints(const Workspace& ws, Pred is) {
    int n = 0;
    for (int i = 1; i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        if (p.exclude != -1 && is(p)) ++n;
    }
    return n;
}

bool hasConcentration(const MessPunkt& p) {
    return std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c > 0; });
}

/** Hands the evaluation of `kind` to the chart under `model`; refuses data that
 *  give no line, naming the points that cannot be used, with the model as it was. */
bool handOver(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int kind, bool lambdaRanges, int model) {
    if (const std::string no = StraightLineRefusal(ws, kind, model); !no.empty()) {
        const std::string& nl = ws.CrLf;
        if (msg.msgBox(no + nl + nl + "jetzt zum Dateneditor?", plat::Critical | plat::YesNo, kTitle) == plat::AnsYes)
            win.ShowDataEditor();
        return false;
    }
    ws.ModelNr = static_cast<int16_t>(model);
    // A non-isothermal fit leaves its mode set, under which the chart does not
    // count its curves down: the straight line would fill all 24 slots. A
    // refused evaluation leaves the mode to the fit beside it.
    ws.AuswModus = 0;
    win.UnloadChart();
    ws.DiagrammTyp = static_cast<int16_t>(kind);
    if (!lambdaRanges) CalcAxisRanges(ws, kind);
    else if (kind == -10) CalcLambdaRangesOrder1(ws);
    else CalcLambdaRangesOrder2(ws);
    HoldDrawnInRange(ws, kind);
    win.GrafZentrale(kind);
    return true;
}

} // namespace

void mnuAuswertung_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win) {
    const std::string& nl = ws.CrLf;
    if (ws.AnzMesspunkte == 0) {
        const int a = msg.msgBox("Keine experimentellen Daten vorhanden" + nl +
                                     "Geben Sie Daten im Dateneditor ein (=> Neueingabe)." + nl +
                                     "(Dateneingabe mit OK abschließen!)" + nl + nl + "zur Dateneingabe NEU?",
                                 plat::Critical | plat::YesNo, kTitle);
        if (a == plat::AnsYes) {
            win.NewDataEntry();
            return;
        }
        win.UnloadDataEditor();
    }
    if (win.IsDataEditorLoaded())
        refuse(msg, "vor der Auswertung ist der Editor" + nl + "für experimentelle Daten zu schließen!");
}

void mnuExpctAuswertung_Click(Workspace& ws) { ws.LambdaAuswertung = kFalse; }

bool mnuctAusw_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index) {
    win.UnloadBloodAlcohol();
    if (activePoints(ws, hasConcentration) < 2) {
        askForEditor(ws, msg, win, "Es müssen mindestens 2 (aktive) exper. c-t-Datensätze vorhanden sein!");
        return false;
    }
    ws.GleicheC0 = kFalse;
    const float tiny = 1e-8f;
    if (index == 2 && ws.c0Exp[1] < tiny) {
        refuse(msg, "Keine Anfangskonzentration c(A,0) gefunden");
        return false;
    }
    if (index == 3) {
        if (ws.c0Exp[1] < tiny || ws.c0Exp[2] < tiny) {
            refuse(msg, "Es werden beide Anfangskonzentrationen c(A,0) und c(B,0) benötigt.");
            return false;
        }
        ws.GleicheC0 = toFlag(ws.c0Exp[1] == ws.c0Exp[2]);
    }
    static const int models[] = {0, 2, 3, 4};
    if (index < 1 || index > 3) return false;
    return handOver(ws, msg, win, index == 1 ? -5 : (index == 2 || ws.GleicheC0) ? -6 : -8, false, models[index]);
}

bool mnuLambdaAusw_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index) {
    const std::string& nl = ws.CrLf;
    win.UnloadBloodAlcohol();
    AnalyseExpData(ws, win.forms());
    // the sum of the lambdas is no count: a negative lambda (left out by the
    // line) may bring it to 0 beside positive ones
    if (!ws.HatLambda && !(ws.LambdaInf > 0 && activePoints(ws, [](const MessPunkt& p) { return p.lambda > 0; }) > 0)) {
        askForEditor(ws, msg, win, ws.SummeLambda != 0 ? "zuwenig (aktive) experimentelle lambda-Daten!"
                                                       : "keine lambda-Daten gefunden!");
        return false;
    }
    if (ws.AnzMesspunkte < 2) {
        refuse(msg, "keine (oder zuwenig) experimentelle lambda-t-Daten" + nl +
                        "Geben Sie Daten im Dateneditor ein (=> Neueingabe).");
        return false;
    }
    int model = 2;
    if (index == 1) {
        ws.GleicheC0 = kFalse;
    } else if (index == 2) {
        if (ws.c0Exp[1] == 0) {
            refuse(msg, "Für eine lambda-Auswertung nach 2. Ordnung muss" + nl +
                            "eine Anfangskonzentration für A gegegeben sein." + nl + nl +
                            "Hinweis: Die Anfangskonzentration kann auch als p(A,0)/kPa gegeben sein;" + nl +
                            "die Geschwindigkeitskonstante erhält dann die Einheit [k] = 1/( kPa s).");
            return false;
        }
        model = 3;
    } else if (index == 3) {
        if (ws.c0Exp[1] == 0 || ws.c0Exp[2] == 0) {
            refuse(msg, "Für eine lambda-Auswertung müssen in diesem Fall" + nl +
                            "die Anfangskonzentrationen c(A,0) und c(B,0) gegegeben sein.");
            return false;
        }
        ws.GleicheC0 = toFlag(ws.c0Exp[1] == ws.c0Exp[2]);
        if (!ws.GleicheC0) {
            refuse(msg, "Im Augenblick wird nur die Variante c(A,0) = c(B,0) unterstützt.");
            return false;
        }
        model = 4;
    } else {
        return false;
    }
    if (ws.LambdaInf < 1e-8) {
        refuse(msg, "Keinen Wert lambda(t = infin) gefunden");
        return false;
    }
    if (ws.Lambda0 == 0) {
        if (index == 1)
            msg.msgBox("Es wurde kein Anfangswert lambda(0) (lambda bei t = 0) gefunden." + nl +
                           "Die Auswertung wird daher ohne diesen Wert mittels" + nl +
                           "des Ausdrucks ln(lamba(infin.) - lambda) vorgenommen." + nl +
                           "Das  durch Extrapolation ermittelte lambda(0) wird angegeben." + nl +
                           "Die Anfangskonzentration c(A,0) wird in diesem Fall auch nicht benötigt.",
                       plat::Exclamation | plat::OkOnly, "Hinweis zur Auswertung der lambda-Werte, 1. Ordnung");
        else
            msg.msgBox("Es wurde kein Anfangswert lambda(0) (lambda bei t = 0) gefunden." + nl +
                           "Die Auswertung wird daher ohne diesen Wert mittels" + nl +
                           "des Ausdrucks (lamba(inf)/(lambda(inf) - lambda)) vorgenommen." + nl + nl +
                           "Beachten Sie aber:" + nl + "Auch in diesem Fall wird die Anfangskonzentration c(A,0) benötigt.",
                       plat::Exclamation | plat::OkOnly, "Hinweis zur Auswertung der lambda-Werte, 2. Ordnung");
    }
    ws.LambdaAuswertung = kTrue;
    return handOver(ws, msg, win, index == 1 ? -10 : -11, true, model);
}

bool mnukT_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index) {
    win.UnloadBloodAlcohol();
    if (ws.AnzkT < 2) {
        askForEditor(ws, msg, win, "Es sind mindestens zwei (aktive) unterschiedliche k-T-Punkte nötig!");
        return false;
    }
    // Distinct k-T pairs, counted on a copy: equal pairs count once.
    const int n = std::min<int>(ws.AnzMesspunkte, ubound(ws.ExpData));
    std::vector<MessPunkt> p(ws.ExpData.begin(), ws.ExpData.begin() + (n + 1));
    int pairs = 0;
    for (int i = 1; i <= n; ++i)
        if (p[std::size_t(i)].k > 0 && p[std::size_t(i)].T > 0) ++pairs;
    int duplicates = 0;
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j) {
            MessPunkt& a = p[std::size_t(i)];
            MessPunkt& b = p[std::size_t(j)];
            if (static_cast<float>(b.T) > 0 && a.k == b.k && a.T == b.T) {
                b.k = b.T = 0;
                ++duplicates;
            }
        }
    if (pairs - duplicates >= 2) return handOver(ws, msg, win, index == 1 ? -3 : -4, false, ws.ModelNr);
    const std::string& nl = ws.CrLf;
    if (msg.msgBox("Es sind mindestens zwei unterschiedliche Paare k - T nötig!" + nl + nl + "jetzt zum Dateneditor?",
                   plat::Critical | plat::YesNo, kTitle) == plat::AnsYes)
        win.ShowDataEditor();
    return false;
}

bool mnuSubMichMent_Click(Workspace& ws, plat::Messages& msg, EvaluationWindows& win, int index) {
    const std::string& nl = ws.CrLf;
    win.UnloadBloodAlcohol();
    if (ws.ModelNr != 10 || !ws.EnzymRS) {
        msg.msgBox("Diese Auswertungsmethode ist nur sinnvoll, wenn das kinetische Modell" + nl +
                       "\"Enzymreaktion\" mit der Option \"r(P)-c(S)-Auswertung\" eingestellt ist." + nl + nl +
                       "Stellen Sie sicher, dass r(P)-c(S)-Daten geladen sind.",
                   plat::Exclamation | plat::OkOnly, "Warnung");
        return false;
    }
    if (activePoints(ws, [](const MessPunkt& p) { return p.c[1] == 0 && p.t > 0 && p.c[2] > 0; }) < 2) {
        askForEditor(ws, msg, win, "Es sind mindestens zwei (aktive) r(P)-c(S)-Wertepaare nötig!", true);
        return false;
    }
    if (index < 0 || index > 2) return false;
    return handOver(ws, msg, win, -12 - index, false, 10);
}

} // namespace vel
