/*
 * Turns a diagram kind into a chart window on the screen. GrafZentrale first writes the range,
 * titles and curve count into the workspace, then closes an open chart that OpenChartOf does not
 * accept, and only then asks for the window and passes it to preparePointSets. The workspace is
 * the state these steps share, so its titles must be set before OpenChartOf compares them.
 * OpenChartOf changes nothing and can be asked on its own.
 */
#include "chart/ui/grafik.h"

#include "chart/catalogue.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"

#include <exception>

namespace {

// The style is fetched, changed in one field and handed back whole, so the legend's other settings
// stay as they were.
void setLegendShown(frmVGraph2D& w, bool on) {
    plat::LegendStyle l = w.Chart2D1->legend();
    l.shown = on;
    w.Chart2D1->setLegend(l);
}

// Point sets 1..5 carry the measured species, set 6 the k-T or r-c(S) pairs;
// their tabs and legend lines follow what the data hold.
void preparePointSets(ChartContext& ctx, frmVGraph2D& w, int kind, bool legendOn) {
    vel::Workspace& ws = ctx.ws;
    frmVGraph2D_Gestaltung& dlg = *w.objGestaltung;
    static const char* const letters[] = {"", "A", "B", "C", "P", "Q"};
    static const char* const labels[] = {"", "c(A)", "c(B)", "c(C)", "c(P)", "c(Q)"};
    static const char* const enzymeLabels[] = {"", "c(E)", "c(S)", "c(ES)"};
    const std::string& mask = ws.SpeziesMaske;
    QString label;
    for (int i = 1; i <= 6; ++i) {
        if (i <= 5) label = labels[i];
        // Model 10 renames only the first three sets; sets 4 and 5 keep c(P) and c(Q).
        if (ws.ModelNr == 10 && i <= 3) label = enzymeLabels[i];
        if (i == 6) {
            if (ws.kTDiagramm) label = "k-T";
            else if (ws.EnzymDiagramm) label = "r-c(S)";
        }
        // A spline diagram shows the one species it was made from. Earlier passes of the loop may
        // already have filled tabs, so the first five are emptied before this one is set, and the
        // return keeps later passes from adding more.
        if (kind == 100 && i == ws.SplineSpezies) {
            for (int k = 1; k <= 5; ++k) dlg.tabPunkte[k - 1] = {};
            setLegendShown(w, false);
            dlg.tabPunkte[i - 1] = {label, true};
            const char* letter = i <= 5 ? letters[i] : "";
            dlg.setTxtLegPoints(i, QString("c(%1)").arg(letter));
            dlg.tabPunkteCurrent = i - 1;
            return;
        }
        if (i <= 5) {
            // The mask has one character per species, and '1' shows it if data exist too: "10100"
            // can show sets 1 and 3. The length test must come first, as a short mask has no
            // character at i - 1.
            if (int(mask.size()) >= i && mask[i - 1] == '1' && ws.ExpSpezies[i]) {
                dlg.tabPunkte[i - 1] = {label, true};
                if (legendOn) {
                    setLegendShown(w, true);
                    dlg.setChkLegend(true);
                    dlg.setTxtLegPoints(i, label);
                } else {
                    dlg.setTxtLegPoints(i, label);
                    dlg.setChkLegend(false);
                    setLegendShown(w, false);
                }
            } else {
                dlg.tabPunkte[i - 1].visible = false;
            }
        }
        // A mask whose number is 2 means one common set, Fu(c). This must follow the block above,
        // which has just hidden tab 1 because '2' is not '1'.
        if (num::val(mask) == 2 && ws.ExpSpezies[1]) {
            if (i == 1) {
                dlg.tabPunkte[0] = {"Fu(c)", true};
                dlg.setTxtLegPoints(1, "Fu(c)");
            } else {
                dlg.tabPunkte[i - 1] = {};
            }
        }
        // Comes last because the Fu(c) case also empties tab 6, which is filled again here if it
        // is needed. A k-T diagram needs at least two pairs, an r-c(S) diagram has no such
        // condition.
        if (i == 6) {
            if ((ws.kTDiagramm && ws.AnzkT > 1) || ws.EnzymDiagramm) {
                setLegendShown(w, false);
                dlg.tabPunkte[5] = {label, true};
                dlg.setTxtLegPoints(6, label);
            } else {
                dlg.tabPunkte[5] = {};
            }
        }
    }
}

} // namespace

void GrafZentrale(ChartContext& ctx, int kind) {
    vel::Workspace& ws = ctx.ws;
    try {
        vel::RestoreAxisRange(kind, ws.Bereiche, ws.Graf, ws);
        // These defaults stand when the catalogue does not know the kind; the titles are then
        // those already in GrafTitel.
        ws.KurvenZuZeichnen = 1;
        ws.LegendeSichtbar = 1;
        ws.Graf.PosB = 0;
        bool legendOn = true;
        vel::DiagramEntry e = vel::DiagramCatalogue(kind, ws);
        if (e.found) {
            ws.GrafTitel[1] = e.title;
            ws.GrafTitel[2] = e.xTitle;
            ws.GrafTitel[3] = e.yTitle;
            ws.KurvenZuZeichnen = e.curves;
            if (e.posB) ws.Graf.PosB = vel::kTrue;
            if (kind == 100) legendOn = false;
        }
        ws.Graf.Titel = ws.GrafTitel[1];
        ws.Graf.xTitel = ws.GrafTitel[2];
        ws.Graf.yTitel = ws.GrafTitel[3];
        // A chart holds the curves of one diagram: an open chart of another
        // kind or other axes closes, and this diagram opens in a chart of its own.
        if (auto* open = ctx.windows.formAs<frmVGraph2D>(frmVGraph2D::kName); open && !OpenChartOf(ctx, kind))
            open->cmdEscGraph_Click();
        // A showChart function set in the context takes precedence over ShowChartWindow. Without a
        // window the remaining steps are skipped, but the workspace keeps the values set above.
        frmVGraph2D* w = ctx.showChart ? ctx.showChart() : ShowChartWindow(ctx);
        // The read-out labels take the state of the window point (0, 0).
        if (w) w->Chart2D1_MouseMove(0, 0, 0, 0);
        if (w) preparePointSets(ctx, *w, kind, legendOn);
    } catch (const std::exception& ex) {
        const std::string& nl = ws.CrLf;
        ctx.msg.msgBox("Fehler aufgetreten: " + std::string(ex.what()) + nl + nl +
                           "Wenn diese Fehlermeldung beim ersten Diagramm-Aufruf erscheint," + nl +
                           "kann das bedeuten, dass das 2D-Graphikmodul ...\\olch2x8.ocx bei der" + nl +
                           "Installation nicht ordnungsgemäß registriert wurde." + nl +
                           "Versuchen Sie in diesem Fall eine manuelle Registrierung (s. Hinweise auf unserer Website).",
                       plat::Critical | plat::OkOnly, "Meldung von Sub GrafZentrale");
    }
}

frmVGraph2D* OpenChartOf(ChartContext& ctx, int kind) {
    auto* open = ctx.windows.formAs<frmVGraph2D>(frmVGraph2D::kName);
    if (!open) return nullptr;
    const vel::DiagramEntry e = vel::DiagramCatalogue(kind, ctx.ws);
    // A kind the catalogue does not list is compared by the titles now in the workspace.
    const std::string& x = e.found ? e.xTitle : ctx.ws.GrafTitel[2];
    const std::string& y = e.found ? e.yTitle : ctx.ws.GrafTitel[3];
    if (open->showsDiagram(kind, x, y)) return open;
    // The fit's chart of the measured points takes the model's curves over the points' time.
    return vel::IsMeasuringTimeAxis(kind, ctx.ws) && open->showsMeasuredPointsOver(x) ? open : nullptr;
}

std::string ChartModuleHint(const std::string& nl) {
    return "Falls prinzipiell keine Diagramm-Grafik möglich ist, wurde das 2D-Graphikmodul" + nl +
           "\\...\\olch2x8.ocx bei der Installation nicht ordnungsgemäß registriert." + nl +
           "Bitte versuchen Sie eine manuelle Registrierung (s. unsere Website).";
}
