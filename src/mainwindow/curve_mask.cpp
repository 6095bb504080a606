#include "mainwindow/curve_mask.h"

namespace vel {

namespace {

struct Cells {
    float AchsenBereiche::*xmin;
    float AchsenBereiche::*xmax;
    float AchsenBereiche::*ymin;
    float AchsenBereiche::*ymax;
};

using AB = AchsenBereiche;

/** The cells of the linearised and k-T kinds -15..-2 (not -9); false for others. */
bool linearCells(int kind, Cells& c) {
    switch (kind) {
    case -2: c = {&AB::TempMin, &AB::TempMax, &AB::kMin, &AB::kMax}; return true;
    case -3: c = {&AB::InvTMin, &AB::InvTMax, &AB::LnkMin, &AB::LnkMax}; return true;
    case -4: c = {&AB::InvTMin, &AB::InvTMax, &AB::LnkTMin, &AB::LnkTMax}; return true;
    case -5: c = {&AB::ZeitMin, &AB::ZeitMax, &AB::LncAMin, &AB::LncAMax}; return true;
    case -6: c = {&AB::ZeitMin, &AB::ZeitMax, &AB::InvcMin, &AB::InvcMax}; return true;
    case -8: c = {&AB::ZeitMin, &AB::ZeitMax, &AB::LnABMin, &AB::LnABMax}; return true;
    case -10: c = {&AB::ZeitMin, &AB::ZeitMax, &AB::Lam1Min, &AB::Lam1Max}; return true;
    case -11: c = {&AB::ZeitMin, &AB::ZeitMax, &AB::Lam2Min, &AB::Lam2Max}; return true;
    case -12: c = {&AB::InvcMin, &AB::InvcMax, &AB::InvrMin, &AB::InvrMax}; return true;
    case -13: c = {&AB::KonzMin, &AB::KonzMax, &AB::cSrMin, &AB::cSrMax}; return true;
    case -14: c = {&AB::rcSMin, &AB::rcSMax, &AB::RateMin, &AB::RateMax}; return true;
    case -15: c = {&AB::KonzMin, &AB::KonzMax, &AB::RateMin, &AB::RateMax}; return true;
    default: return false;
    }
}

bool isTimeConcKind(int kind) { return kind == -9 || kind == -1 || (kind >= 1 && kind <= 20) || kind == 100; }
bool isRateKind(int kind) { return kind >= 51 && kind <= 70; }
bool michaelisDiagram(const Workspace& ws) { return ws.ModelNr == 10 && ws.MMDiagramm != 0; }

void setRange(GrafDaten& g, float x0, float x1, float y0, float y1) {
    g.xmin = x0;
    g.xmax = x1;
    g.ymin = y0;
    g.ymax = y1;
}

void michaelisRange(const Workspace& ws, GrafDaten& g) {
    setRange(g, 0, ws.MMNormiert != 0 ? 20.0f : ws.cSMax, 0, 1);
}

} // namespace

void SetCurveMask(Workspace& ws, int kind) {
    ws.kTDiagramm = kFalse;
    ws.EnzymDiagramm = kFalse;
    std::string sp = "00000", par = "000";
    // a rate kind n + 50 masks like its model n
    const int k = kind >= 51 && kind <= 70 ? kind - 50 : kind;
    switch (k) {
    case -15: case -14: case -13: case -12: sp = "0000"; ws.EnzymDiagramm = kTrue; break;
    case -11: case -10: sp = "10010"; break;
    case -9: case -1: sp = "11111"; break;
    case -8: case -6: case -5: sp = "00002"; break;
    case -4: case -3: case -2: ws.kTDiagramm = kTrue; break;
    case 1: case 5: sp = "10010"; par = "100"; break;
    case 2:
        if (ws.AuswModus == 6) { sp = "10000"; par = "110"; } else { sp = "10010"; par = "100"; }
        break;
    case 3:
        if (ws.AuswModus == 7) { sp = "10000"; par = "110"; } else { sp = "10010"; par = "100"; }
        break;
    case 4: sp = "11010"; par = "100"; break;
    case 6: sp = "10110"; par = "110"; break;
    case 7: case 9: sp = "11110"; par = "110"; break;
    case 8: sp = "10010"; par = "110"; break;
    case 10: case 13: case 18: sp = "11110"; par = "111"; break;
    case 11: sp = "10011"; par = "110"; break;
    case 12: case 17: sp = "11010"; par = "110"; break;
    case 14: case 15: sp = "10110"; par = "111"; break;
    case 16: sp = "10011"; par = "100"; break;
    case 19: sp = "11011"; par = "110"; break;
    case 20: sp = "10010"; par = ws.AuswModus == 2 ? "110" : "100"; break;
    default: break;
    }
    ws.SpeziesMaske = sp;
    ws.ParMaske = par;
}

void RestoreAxisRange(const Workspace& ws, int kind, const AchsenBereiche& r, GrafDaten& g) {
    Cells c;
    if (kind != -9 && linearCells(kind, c)) {
        setRange(g, r.*c.xmin, r.*c.xmax, r.*c.ymin, r.*c.ymax);
        if (kind == -4) {
            g.ymin = r.LnkTMin - 1;
            g.ymax = r.LnkTMax + 1;
        }
        return;
    }
    if (isTimeConcKind(kind)) {
        if (michaelisDiagram(ws)) michaelisRange(ws, g);
        else setRange(g, r.ZeitMin, r.ZeitMax, r.KonzMin, r.KonzMax);
        return;
    }
    if (isRateKind(kind)) {
        if (michaelisDiagram(ws)) michaelisRange(ws, g);
        else setRange(g, r.ZeitMin, r.ZeitMax, r.RateMin, r.RateMax);
        return;
    }
    switch (kind) {
    case 110: setRange(g, 0, 100, 0, 1); break;
    case 112: setRange(g, 0, 40, -0.005f, 0.11f); break;
    case 113: setRange(g, 0, 4, -0.01f, 0.11f); break;
    case 114: setRange(g, 0, 40, -0.01f, 1.05f); break;
    case 115: setRange(g, 0, 4, -0.01f, 1.05f); break;
    case 500: setRange(g, 0, static_cast<float>(ws.BAKxMax), -0.01f, r.KonzMax); break;
    default: break; // the previous chart's range stays
    }
}

void StoreAxisRange(const Workspace& ws, int kind, AchsenBereiche& r, const GrafDaten& g) {
    Cells c;
    if (kind != -9 && linearCells(kind, c)) {
        r.*c.xmin = g.xmin;
        r.*c.xmax = g.xmax;
        r.*c.ymin = g.ymin;
        r.*c.ymax = g.ymax;
        return;
    }
    if (isTimeConcKind(kind) || kind == 110) {
        if (michaelisDiagram(ws)) {
            r.MMxMin = g.xmin;
            r.MMxMax = g.xmax;
            r.MMyMin = g.ymin;
            r.MMyMax = g.ymax;
        } else {
            r.ZeitMin = g.xmin;
            r.ZeitMax = g.xmax;
            r.KonzMin = g.ymin;
            r.KonzMax = g.ymax;
        }
        if (ws.AuswModus == 6) r.KonzMax = 1;
        else if (ws.AuswModus == 7) r.KonzMax = ws.c0Exp[1];
        return;
    }
    if (isRateKind(kind)) {
        r.ZeitMin = g.xmin;
        r.ZeitMax = g.xmax;
        r.RateMin = g.ymin;
        r.RateMax = g.ymax;
        return;
    }
    if (kind == 500) {
        r.ZeitMin = g.xmin;
        r.ZeitMax = g.xmax;
        r.KonzMin = g.ymin;
        r.KonzMax = g.ymax;
    }
}

} // namespace vel
