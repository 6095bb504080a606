#include "engine/conc_at_time.h"

#include <cmath>

#include "engine/batch_closed_form.h"
#include "engine/runge_kutta.h"
#include "shared/akima_spline.h"
#include "shared/run_error.h"

namespace vel {

void CalcConcAtTime(Workspace& ws, int model, double t, std::span<double> c, int16_t& err) {
    err = 0;
    try {
        if (IsClosedFormModel(model)) {
            const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::ConcAtTime);
            if (form.At(t, c) == ClosedFormResult::Failed) err = -1;
            return;
        }
        if (!IsNumericalModel(model)) return;
        if (ws.MMDiagramm != 0) {
            // t is the substrate concentration of the Michaelis-Menten diagram
            double x = t;
            if (ws.MMNormiert == 0 && ws.KM > 0) x = t / ws.KM;
            c[1] = checkedDiv(x, x + 1);
            return;
        }
        if (ws.SplineX.empty()) raise(RunErrorCode::Subscript);
        const int n = static_cast<int>(std::nearbyint(ws.SplineX[0]));
        for (int i = 1; i <= 5; ++i)
            if (static_cast<int>(ws.SpeziesMaske.size()) >= i && ws.SpeziesMaske[i - 1] == '1')
                c[i] = EvalAkimaSpline(0, i, t, n, ws.SplineX, ws.AkimaKoeff1, ws.AkimaKoeff2,
                                       ws.AkimaKoeff3, ws.AkimaKoeff4);
    } catch (const RunError&) {
        err = -1;
    }
}

void CalcKsi(Workspace& ws, std::span<double> ksi) {
    const auto& c0 = ws.c0;
    const auto& cEnd = ws.cEnd;
    const int model = ws.ModelNr;
    ksi[2] = 0;
    switch (model) {
    case 7:
        // B takes part only in reaction 1; C is formed by 1 and used by 2,
        // counted from its feed value.
        ksi[1] = c0[2] - cEnd[2];
        ksi[2] = ksi[1] - (cEnd[3] - c0[3]);
        return;
    case 11:
        ksi[1] = cEnd[4] - c0[4];
        ksi[2] = cEnd[5] - c0[5];
        return;
    case 20:
        // The rate law converts one A into one P whatever the order.
        ksi[1] = c0[1] - cEnd[1];
        return;
    default:
        break;
    }
    if (model < 1 || model > 20) return;
    ksi[1] = checkedDiv(c0[1] - cEnd[1], -static_cast<double>(ws.StoichMatrix[1][1]));
    switch (model) {
    case 6: case 9: case 10: case 13: case 14: case 15: case 18:
        ksi[2] = cEnd[4] - c0[4];
        break;
    default:
        break;
    }
}

} // namespace vel
