#include "shared/model_setup.h"

#include "platform/numtext.h"
#include "platform/run_error.h"

namespace vel {

double zeitFaktor(const Workspace& ws, int i, int j) {
    if (i < 0 || i > 4 || j < 0 || j > 4) raise(RunErrorCode::Subscript);
    return ws.ZeitFaktor[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

std::string boxText(const Workspace&, double v) {
    // a value a unit change carried past the Single range is not shown as
    // "inf": the box stays empty and the next calculation asks for it
    if (!num::fitsSingle(v)) return "";
    // The point, as every result beside it is written: one separator per
    // window, whatever the system writes.
    return num::systemText(static_cast<float>(v), '.', 7);
}

void SetStoichMatrix(Workspace& ws, float n) {
    auto& m = ws.StoichMatrix;
    for (auto& row : m) row.fill(0);
    // coefficient of species slot i (1..5 = A, B, C, P, Q) in reaction j
    auto set = [&m](int j, std::initializer_list<std::pair<int, float>> coeffs) {
        for (auto [i, v] : coeffs) m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
    };
    constexpr int A = 1, B = 2, C = 3, P = 4, Q = 5;
    switch (ws.ModelNr) {
    case 1: case 2: case 5: set(1, {{A, -1}, {P, 1}}); break;
    case 3: set(1, {{A, -2}, {P, 1}}); break;
    case 4: set(1, {{A, -1}, {B, -1}, {P, 1}}); break;
    case 6: set(1, {{A, -1}, {C, 1}}); set(2, {{C, -1}, {P, 1}}); break;
    case 7: set(1, {{A, -1}, {B, -1}, {C, 1}}); set(2, {{A, -1}, {C, -1}, {P, 1}}); break;
    case 8: set(1, {{A, -1}, {P, 1}}); set(2, {{A, 1}, {P, -1}}); break;
    case 9: set(1, {{A, -1}, {B, -1}, {C, 1}}); set(2, {{C, -1}, {P, 1}}); break;
    case 10:  // E, S, ES, P in slots 1..4
        set(1, {{1, -1}, {2, -1}, {3, 1}});
        set(2, {{1, 1}, {2, 1}, {3, -1}});
        set(3, {{1, 1}, {3, -1}, {4, 1}});
        break;
    case 11: set(1, {{A, -1}, {P, 1}}); set(2, {{A, -1}, {Q, 1}}); break;
    case 12: set(1, {{A, -1}, {B, -1}, {P, 2}}); set(2, {{A, 1}, {B, 1}, {P, -2}}); break;
    case 13: set(1, {{A, -1}, {B, -1}, {C, 1}}); set(2, {{C, -1}, {P, 1}}); set(3, {{C, 1}, {P, -1}}); break;
    case 14: set(1, {{A, -1}, {C, 1}}); set(2, {{C, -1}, {P, 1}}); set(3, {{C, 1}, {P, -1}}); break;
    case 15: set(1, {{A, -1}, {C, 1}}); set(2, {{A, 1}, {C, -1}}); set(3, {{C, -1}, {P, 1}}); break;
    case 16: set(1, {{A, -1}, {P, 1}, {Q, 1}}); break;
    case 17: set(1, {{A, -1}, {B, -1}, {P, 1}}); set(2, {{A, 1}, {B, 1}, {P, -1}}); break;
    case 18: set(1, {{A, -1}, {B, -1}, {C, 1}}); set(2, {{A, 1}, {B, 1}, {C, -1}}); set(3, {{C, -1}, {P, 1}}); break;
    case 19: set(1, {{A, -1}, {B, -1}, {P, 1}, {Q, 1}}); set(2, {{A, 1}, {B, 1}, {P, -1}, {Q, -1}}); break;
    case 20: set(1, {{A, -n}, {P, 1}}); break;
    default: break;
    }
}

void SetDefaultRateConstants(Workspace& ws, plat::Forms& forms) {
    const double f = zeitFaktor(ws, 0, ws.ZeitIndex);
    auto& k = ws.kConst;
    // Standard values are per second; k / f is the same constant per current unit.
    auto perUnit = [f](double perSecond) { return perSecond / f; };
    k[1] = perUnit(0.15);
    switch (ws.ModelNr) {
    case 5: case 16: k[2] = perUnit(0.2); ws.EineReaktion = kTrue; break;
    case 6: case 9: k[2] = perUnit(0.1); ws.EineReaktion = kFalse; break;
    case 7: k[2] = perUnit(0.05); break;
    case 8: k[1] = perUnit(0.5); k[2] = perUnit(0.1); break;
    case 10:
        k[1] = perUnit(1.5); k[2] = perUnit(0.01); k[3] = perUnit(0.005);
        ws.EineReaktion = kFalse;
        if (ws.c0[1] == 0) ws.c0[1] = 0.5;
        if (ws.c0[2] == 0) ws.c0[2] = 5;
        break;
    case 11: k[2] = perUnit(0.05); break;
    case 12: case 17: case 19: k[2] = perUnit(0.01); break;
    case 13: case 14: case 18: k[2] = perUnit(0.1); k[3] = perUnit(0.005); ws.EineReaktion = kFalse; break;
    case 15: k[2] = perUnit(0.2); k[3] = perUnit(0.15); break;
    default: break;
    }

    const int kind = plat::findOpenSimKind(forms);
    if (kind <= 0) return;
    plat::FormControls* w = forms.loadedForm(plat::simFormNames[static_cast<std::size_t>(kind - 1)]);
    if (!w) return;
    for (int i = 1; i <= 3; ++i) w->setText("Inp", 9 + i, boxText(ws, k[static_cast<std::size_t>(i)]));
    if (kind == plat::SimTimeDiagram) {
        ws.tMax = 100 * f;
        w->setText("kCombo", 0, boxText(ws, ws.tMax));
        for (int i = 1; i <= 3; ++i) w->setText("kCombo", i, boxText(ws, k[static_cast<std::size_t>(i)]));
    }
}

namespace {
std::string trimmedUnit(const Workspace& ws) {
    std::string u = ws.ZeitEinheit;
    while (!u.empty() && u.back() == ' ') u.pop_back();
    return u;
}
} // namespace

UnitCaptions rateConstantUnits(const Workspace& ws) {
    const std::string u = trimmedUnit(ws);
    const std::string first = "/(1/" + u + ")";
    const std::string second = "/(L/(" + u + "*mol))";
    const std::string zero = "/(mol/(" + u + "*l))";
    UnitCaptions c{first, first, first};
    switch (ws.ModelNr) {
    case 1: c.unit1 = zero; break;
    // The autocatalytic models 5 and 16 run with k1·c(A)·c(P): second order.
    case 3: case 4: case 5: case 9: case 10: case 13: case 16: case 17: case 18: c.unit1 = second; break;
    case 7: case 12: case 19: c.unit1 = c.unit2 = second; break;
    // k of the n-th order in (mol/L)^(1-n)/time; the order n in the second row has no unit
    case 20:
        c.unit1 = "/((L/mol)^(n-1)/" + u + ")";
        c.unit2.clear();
        break;
    default: break;
    }
    return c;
}

void UpdateTimeUnitLabels(Workspace& ws, plat::Forms& forms) {
    const std::string u = trimmedUnit(ws);
    const UnitCaptions units = rateConstantUnits(ws);

    auto writeConstants = [&](plat::FormControls& w) {
        // In the temperature fits the fitting window's first two boxes hold A
        // (or the Eyring factor) and EA (or h#), not k1 and k2.
        const bool temperatureFit = ws.AuswModus > 5 && &w == forms.loadedForm(plat::frmVFitting);
        const bool eyring = ws.kTGesetz == 2;
        for (int i = 1; i <= 3; ++i) {
            double v = ws.kConst[static_cast<std::size_t>(i)];
            if (temperatureFit && i == 1) v = eyring ? ws.EyringFaktor : ws.ArrhA;
            if (temperatureFit && i == 2) v = eyring ? ws.hAkt : ws.EA;
            w.setText("Inp", 9 + i, boxText(ws, v));
        }
        if (plat::FormControls* ct = forms.loadedForm(plat::frmPrepareTimeDiagram)) {
            ct->setText("kCombo", 0, boxText(ws, ws.tMax));
            for (int i = 1; i <= 3; ++i) ct->setText("kCombo", i, boxText(ws, ws.kConst[static_cast<std::size_t>(i)]));
        }
    };
    auto writeUnits = [&](plat::FormControls& w) {
        w.setCaption("unit1", plat::kNoIndex, units.unit1);
        w.setCaption("unit2", plat::kNoIndex, units.unit2);
        w.setCaption("unit3", plat::kNoIndex, units.unit3);
    };

    for (std::string_view name : {plat::frmRKconti, plat::frmBatch, plat::frmRohrreaktor, plat::frmKaskade, plat::frmVFitting}) {
        if (plat::FormControls* w = forms.loadedForm(name)) {
            writeConstants(*w);
            w->setCaption("lblZeitEinheit", plat::kNoIndex, u);
            w->setCaption("lblVPunktInput", plat::kNoIndex, "V* /(m^3/" + u + ")");
            writeUnits(*w);
            break;
        }
    }
    plat::FormControls* p = forms.loadedForm(plat::frmPrepareTimeDiagram);
    if (!p) p = forms.loadedForm(plat::frmVFitting);
    if (p) {
        writeConstants(*p);
        writeUnits(*p);
    }
    if (plat::FormControls* ct = forms.loadedForm(plat::frmPrepareTimeDiagram)) ct->setCaption("unit4", plat::kNoIndex, u);
    if (plat::FormControls* ed = forms.loadedForm(plat::frmDatedit)) {
        if (ws.EnzymRS != 0 && ws.ModelNr == 10) {
            ed->setCaption("Bz1", 2, "r(P)/(mol/L " + u + ")");
            ed->setCaption("lblKopf", 5, " r(P)/(mol/L " + u + ")");
        } else {
            ed->setCaption("Bz1", 2, "Zeit t/" + u);
            ed->setCaption("lblKopf", 5, "  Zeit t/" + u);
        }
    }
}

} // namespace vel
