#include "shared/exp_statistics.h"

#include "shared/data_editor_config.h"

#include <algorithm>
#include <vector>

namespace vel {

void ClearExpData(Workspace& ws) {
    for (int i = 1; i <= ws.AnzMesspunkte && i <= ubound(ws.ExpData); ++i) {
        MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        p.t = p.c[1] = p.c[2] = p.T = p.k = 0;
        p.exclude = 0;
    }
    ws.AnzMesspunkte = 0;
    ws.DatFile.clear();
    ws.ExpGeaendert = 0;
}

void AnalyseExpData(Workspace& ws, plat::Forms* forms) {
    const int n = std::min<int>(ws.AnzMesspunkte, ubound(ws.ExpData));
    redimPreserve(ws.TempListe, 1);
    ws.cA0Exp = ws.cB0Exp = ws.tMaxExp = 0;
    ws.tMaxExpD = ws.SummeLambda = ws.Lambda0 = 0;
    ws.AnzkT = ws.Anzct = ws.AnzrS = ws.AnzAus = 0;

    // Summed in Single precision: the sum decides below whether the set is
    // non-isothermal, and times below the Single range must count as 0 there.
    float sumT = 0;
    for (int i = 1; i <= n; ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        sumT += static_cast<float>(p.t);
        ws.SummeLambda += p.lambda;
    }

    int tempPoints = 0;
    for (int i = 1; i <= n; ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        if (p.t == 0 && p.exclude == 0) ws.Lambda0 = p.lambda;
        if (p.T > 0 && p.k > 0) ++ws.AnzkT;
        if (std::any_of(p.c.begin() + 1, p.c.end(), [](double c) { return c > 0; })) ++ws.Anzct;
        if (p.c[1] == 0 && p.t > 0 && p.c[2] > 0) ++ws.AnzrS;
        if (p.c[1] > 0 && p.T > 0) ++tempPoints;
        if (p.t > ws.tMaxExpD) ws.tMaxExpD = p.t;
        if (p.t > ws.tMaxExp) ws.tMaxExp = static_cast<float>(p.t);
        if (p.c[1] > 0 && p.t == 0) ws.cA0Exp = static_cast<float>(p.c[1]);
        if (p.c[2] > 0 && p.t == 0) ws.cB0Exp = static_cast<float>(p.c[2]);
    }
    for (int i = 1; i <= n; ++i)
        if (ws.ExpData[static_cast<std::size_t>(i)].exclude == -1) ++ws.AnzAus;

    ws.NichtIsotherm = toFlag(sumT != 0 && tempPoints - ws.AnzAus > 2);
    ws.HatLambda = toFlag(ws.SummeLambda > 0 && ws.LambdaInf > 0);
    for (int k = 1; k <= 5; ++k) {
        bool any = false;
        for (int i = 1; i <= n; ++i) any = any || ws.ExpData[static_cast<std::size_t>(i)].c[static_cast<std::size_t>(k)] > 0;
        ws.ExpSpezies[static_cast<std::size_t>(k)] = toFlag(any);
    }

    // Distinct temperatures: a temperature counts as new when it lies more than
    // 0.01 K above its predecessor in the sorted list, so slowly rising
    // readings of one thermostat form one group.
    std::vector<double> temps;
    temps.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) temps.push_back(ws.ExpData[static_cast<std::size_t>(i)].T);
    std::sort(temps.begin(), temps.end());
    ws.AnzTemp = 0;
    if (!temps.empty() && temps[0] > 0) {
        ws.AnzTemp = 1;
        ws.TempListe[1] = static_cast<float>(temps[0]);
    }
    for (std::size_t l = 1; l < temps.size(); ++l) {
        if (temps[l] > 0 && temps[l] > temps[l - 1] + 0.01) {
            ++ws.AnzTemp;
            redimPreserve(ws.TempListe, std::max(ws.AnzTemp, int16_t{1}));
            ws.TempListe[static_cast<std::size_t>(ws.AnzTemp)] = static_cast<float>(temps[l]);
        }
    }
    if (ws.AnzTemp > 24) ws.AnzTemp = 24;

    if (forms)
        if (plat::FormControls* editor = forms->loadedForm(plat::frmDatedit))
            applyDataEditorConfig(ConfigureDataEditor(ws), *editor);
}

} // namespace vel
