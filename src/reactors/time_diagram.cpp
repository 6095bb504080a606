#include "reactors/time_diagram.h"

#include "engine/ratelaws.h"
#include "reactors/reactor_calc.h"
#include "reactors/sim_family.h"
#include "platform/codepage.h"
#include "shared/general.h"
#include "platform/numtext.h"

namespace vel {

namespace {

constexpr const char* kLineC0A = "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0)";
constexpr const char* kLineC0AP = "- noch keine gültige Eingabe einer Anfangskonzentration c(A,0) oder c(P,0)";
constexpr const char* kLineC0B = "- noch keine gültige Eingabe einer Anfangskonzentration c(B,0)";
constexpr const char* kLineC0S = "- noch keine gültige Eingabe einer Anfangskonzentration c(S,0)";

void constantLines(const Workspace& ws, const CtInputsShown& shown, std::string& m) {
    const std::string& nl = ws.CrLf;
    if (!(ws.tMax > 0)) m += "- Zeit-Vorgabe nicht in Ordnung" + nl;
    else if (!num::fitsSingle(ws.tMax)) m += OutOfRangeLine(ws.tMax, "die Zeit t(max)", nl);
    ConstantRangeLines(ws, shown.k2, shown.k3, m);
    if (ws.kConst[1] <= 0) m += "- Geschwindigkeitskonstante k1 muss größer Null sein" + nl;
    if (shown.k2 && ws.kConst[2] <= 0)
        m += "- Geschwindigkeitskonstante k2 muss größer Null sein" + nl + "  (Sie können aber einen extrem kleinen Wert eingeben)" + nl;
    if (shown.k3 && ws.kConst[3] <= 0) m += "- Geschwindigkeitskonstante k3 muss größer Null sein" + nl;
    // KM in the chart captions and the normed diagram
    MichaelisRangeLine(ws, m);
}

} // namespace

int16_t ModelDiagramKind(const Workspace& ws) {
    return static_cast<int16_t>(ws.RateModus != 0 ? ws.ModelNr + 50 : ws.ModelNr);
}

std::string CheckDrawInputs(Workspace& ws, const CtInputsShown& shown, bool& orderReset) {
    const std::string& nl = ws.CrLf;
    const auto& c0 = ws.c0;
    const int model = ws.ModelNr;
    std::string m;
    orderReset = false;
    if (model == 20 && ws.nOrdnung <= 0) {
        m += "- Eingabewert der Reaktionsordnung muss größer Null sein" + nl;
        ws.nOrdnung = 1.5f;
        orderReset = true;
    }
    if (ws.GleichgewichtsModell != 0) {
        if (c0[1] <= 0 && c0[4] <= 0 && (model == 8 || model == 12 || model == 17)) m += kLineC0AP + nl;
        if (c0[2] <= 0 && c0[1] > 0 && shown.c0B) m += kLineC0B + nl;
    } else {
        if (c0[1] <= 0) m += kLineC0A + nl;
        if (c0[2] <= 0 && shown.c0B) m += (model == 10 ? kLineC0S : kLineC0B) + nl;
    }
    FeedRangeLines(ws, m);
    if (model == 19 && c0[2] <= 0 && c0[4] <= 0 && c0[5] <= 0)
        m += "- Eingangskonzentration für Stoff B oder Stoffe P und Q angeben!" + nl;
    if ((model == 5 || model == 16) && c0[4] <= 0)
        m += "- für Autokatalyse muss ein (geringes) c(P,0) gegeben sein, sonst springt die Reaktion nicht an " + nl;
    constantLines(ws, shown, m);
    return m;
}

std::string CheckListInputs(const Workspace& ws, const CtInputsShown& shown) {
    const std::string& nl = ws.CrLf;
    const auto& c0 = ws.c0;
    const int model = ws.ModelNr;
    std::string m;
    if (c0[1] <= 0) m += kLineC0A + nl;
    if (c0[2] <= 0 && shown.c0B) m += (model == 10 ? kLineC0S : kLineC0B) + nl;
    FeedRangeLines(ws, m);
    if ((model == 5 || model == 16) && c0[4] <= 0)
        m += "- für Autokatalyse muss eine (geringe) Anfangskonzentration für P gegeben sein" + nl;
    if (model == 20 && ws.nOrdnung <= 0) m += "- nur n > 0 erlaubt" + nl;
    constantLines(ws, shown, m);
    return m;
}

std::string MichaelisCaption(const Workspace& ws) {
    if (!(ws.kConst[1] > 0)) return "";
    const std::string caption = "Michaelis-Konstante KM/(mol/L) = (k< + k3) / k> =";
    const double km = MichaelisConstant(ws);
    // while typed constants give a KM no Single holds, it is not shown;
    // drawing names them
    if (!num::fitsSingle(km)) return caption;
    return caption + num::singleText(static_cast<float>(km));
}

std::string TableCell(const std::string& content) {
    std::string c = content.substr(0, 14);
    c.resize(14, ' ');
    return c;
}

int TableColumnSlot(int model, int column) {
    // columns 1..4 per model group; 0 = empty column
    static constexpr int kAB_P[] = {1, 2, 0, 4}, kA_CP[] = {1, 0, 3, 4}, kABCP[] = {1, 2, 3, 4}, kA_PQ[] = {1, 0, 4, 5},
                         kABPQ[] = {1, 2, 4, 5}, kA__P[] = {1, 0, 0, 4};
    if (column < 1 || column > 4) return 0;
    const int* row = kA__P;
    switch (model) {
    case 4: case 12: case 17: row = kAB_P; break;
    case 6: case 14: case 15: row = kA_CP; break;
    case 7: case 9: case 10: case 13: case 18: row = kABCP; break;
    case 11: case 16: row = kA_PQ; break;
    case 19: row = kABPQ; break;
    default: break;
    }
    return row[column - 1];
}

namespace {

bool michaelisMode(const Workspace& ws) { return ws.ModelNr == 10 && ws.MMDiagramm != 0; }

} // namespace

std::array<std::string, 5> TableHeaderCells(const Workspace& ws) {
    std::array<std::string, 5> cells;
    const bool mm = michaelisMode(ws);
    if (mm) cells[0] = ws.MMNormiert != 0 ? "c(S))/KM (norm.)" : "c(S))/ (mol/L)";
    else cells[0] = " t/" + TimeUnitText(ws);
    for (int col = 1; col <= 4; ++col) {
        const int slot = TableColumnSlot(ws.ModelNr, col);
        std::string h;
        if (mm) h = col == 4 ? "rP/rP,max" : "";
        else if (slot == 0) h = "";
        else if (ws.RateModus != 0) h = "r(" + SpeciesName(ws, slot) + ")/(mol/L/" + TimeUnitText(ws) + ")";
        else h = "c" + SpeciesName(ws, slot) + "/(mol/L)";
        cells[static_cast<std::size_t>(col)] = h;
    }
    for (auto& c : cells) c = TableCell(c);
    return cells;
}

std::string SimTableText(const Workspace& ws, char sep) {
    const std::string& nl = ws.CrLf;
    const std::string indent(6, ' ');
    const bool mm = michaelisMode(ws);
    auto joined = [](const std::array<std::string, 5>& cells) {
        std::string line = cells[0];
        for (std::size_t i = 1; i < cells.size(); ++i) line += "\t" + cells[i];
        return line;
    };
    std::string text = nl + indent + joined(TableHeaderCells(ws)) + nl;
    if (mm || ws.RateModus != 0) text += nl;

    const std::vector<double>* conc[] = {nullptr, &ws.cSimA, &ws.cSimB, &ws.cSimC, &ws.cSimP, &ws.cSimQ};
    const std::vector<float>* rate[] = {nullptr, &ws.rSimA, &ws.rSimB, &ws.rSimC, &ws.rSimP, &ws.rSimQ};
    auto at = [](const auto* v, int i) { return v && i < static_cast<int>(v->size()) ? (*v)[static_cast<std::size_t>(i)] : 0; };
    for (int i = 0; i <= ws.AnzIntervalle; ++i) {
        std::array<std::string, 5> cells;
        // a time whose two decimals do not fit its cell to its seven digits,
        // never cut to its first fourteen characters
        std::string time = num::format(at(&ws.tSim, i), "#####0.00", sep);
        if (time.size() > 14) time = num::systemText(static_cast<float>(at(&ws.tSim, i)), sep, 7);
        cells[0] = TableCell(time);
        for (int col = 1; col <= 4; ++col) {
            const int slot = mm ? (col == 4 ? 4 : 0) : TableColumnSlot(ws.ModelNr, col);
            std::string v;
            if (slot != 0) {
                const float value = (mm || ws.RateModus != 0) ? at(rate[slot], i)
                                                              : static_cast<float>(at(conc[slot], i));
                v = num::systemText(value, sep, 7);
            }
            cells[static_cast<std::size_t>(col)] = TableCell(v);
        }
        text += nl + indent + joined(cells);
    }
    return text;
}

std::string SimTableFileBytes(const std::string& tableText) {
    return "\"" + utf8ToCp1252(tableText) + "\"\r\n";
}

} // namespace vel
