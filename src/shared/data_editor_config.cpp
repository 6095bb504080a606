#include "shared/data_editor_config.h"

namespace vel {

DataEditorConfig ConfigureDataEditor(const Workspace& ws) {
    DataEditorConfig e;
    const std::string& u = ws.ZeitEinheit;
    const bool rs = ws.EnzymRS != 0;
    e.TSort.caption = "Zeit-Sortieren";
    e.cmdDraw_rcS.enabled = false;
    e.cmdDraw_Tk.enabled = ws.AnzkT > 1;

    auto speciesCaptions = [&](const char* first, const char* second, const char* third) {
        e.Bz1[0].caption = first;
        e.Bz1[3].caption = second;
        e.Bz1[4].caption = third;
        e.Bz1[5].caption = "c(P)/(mol/L)";
        e.Bz1[6].caption = "c(Q)/(mol/L)";
        e.lblKopf[1].caption = first;
        e.lblKopf[2].caption = second;
        e.lblKopf[6].caption = third;
        e.lblKopf[7].caption = "c(P)/(mol/L)";
        e.lblKopf[8].caption = "c(Q)/(mol/L)";
    };

    if (ws.ModelNr == 10) {
        e.cmdDraw_Tk.enabled = false;
        e.cmdDraw_rcS.enabled = ws.AnzrS > 1 && rs;
        e.cmdDraw_ct.enabled = ws.Anzct > 1 && !rs;
        for (int i : {0, 4, 5, 6}) e.Bz1[i].enabled = !rs;
        e.Bz1[1].enabled = false;
        e.Label2.enabled = e.Label3.enabled = e.lambda_infin.enabled = false;
        for (auto& f : e.y) f.enabled = false;
        for (int i = 1; i <= 9; ++i) e.lblKopf[i].enabled = false;
        e.lblKopf[5].toolTip = "";
        speciesCaptions("c(E)/(mol/L)", "c(S)/(mol/L)", "c(ES)/(mol/L)");
        if (rs) {
            e.TSort.caption = "r(P)-Sortieren";
            e.cmdDraw_rcS.enabled = ws.AnzrS > 1;
            e.TemperaturSort.enabled = false;
            e.lblKopf[5].toolTip = " Reaktionsgeschwindigkeit von c(P) ";
            e.Bz1[2].caption = "r(P)/(mol/L " + u + ")";
            e.lblKopf[5].caption = " r(P)/(mol/L " + u + ")";
            for (int i : {0, 2}) e.y[i].enabled = true;
            for (int i : {2, 5}) e.lblKopf[i].enabled = true;
        } else {
            e.Bz1[2].caption = "Zeit t/" + u;
            e.lblKopf[5].caption = " Zeit t/" + u;
            for (int i = 0; i <= 5; ++i) e.y[i].enabled = true;
            for (int i : {1, 2, 5, 6, 7, 8}) e.lblKopf[i].enabled = true;
        }
    } else {
        e.cmdDraw_ct.enabled = ws.Anzct > 1;
        e.cmdDraw_rcS.enabled = false;
        e.TemperaturSort.enabled = true;
        e.Bz1[2].caption = "Zeit t/" + u;
        speciesCaptions("c(A)/(mol/L)", "c(B)/(mol/L)", "c(C)/(mol/L)");
        e.lblKopf[5].caption = " Zeit t/" + u;
        e.lblKopf[5].toolTip = "";
        for (auto& f : e.y) f.enabled = true;
        for (int i = 1; i <= 9; ++i) e.lblKopf[i].enabled = true;
        for (auto& b : e.Bz1) b.enabled = true;
        e.lambda_infin.enabled = e.Label2.enabled = e.Label3.enabled = true;
    }
    return e;
}

namespace {
void applyOne(const ControlState& s, plat::FormControls& f, std::string_view name, int index) {
    if (s.caption) f.setCaption(name, index, *s.caption);
    if (s.toolTip) f.setToolTip(name, index, *s.toolTip);
    if (s.enabled) f.setEnabled(name, index, *s.enabled);
}
} // namespace

void applyDataEditorConfig(const DataEditorConfig& cfg, plat::FormControls& editor) {
    for (int i = 0; i < static_cast<int>(cfg.y.size()); ++i) applyOne(cfg.y[i], editor, "y", i);
    for (int i = 0; i < static_cast<int>(cfg.Bz1.size()); ++i) applyOne(cfg.Bz1[i], editor, "Bz1", i);
    for (int i = 0; i < static_cast<int>(cfg.lblKopf.size()); ++i) applyOne(cfg.lblKopf[i], editor, "lblKopf", i);
    const std::pair<const ControlState*, std::string_view> single[] = {
        {&cfg.lambda_infin, "lambda_infin"}, {&cfg.Label2, "Label2"}, {&cfg.Label3, "Label3"},
        {&cfg.TSort, "TSort"}, {&cfg.TemperaturSort, "TemperaturSort"}, {&cfg.cmdDraw_ct, "cmdDraw_ct"},
        {&cfg.cmdDraw_Tk, "cmdDraw_Tk"}, {&cfg.cmdDraw_rcS, "cmdDraw_rcS"}};
    for (const auto& [state, name] : single) applyOne(*state, editor, name, plat::kNoIndex);
}

} // namespace vel
