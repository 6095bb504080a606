#include "engine/blood_alcohol.h"

#include <cmath>

#include "platform/run_error.h"

namespace vel {

float CalcBAKAtTime(Workspace& ws, int minute, float m, const std::array<float, 9>& alkMasse,
                    const std::array<int16_t, 9>& start, const std::array<float, 9>& kRes,
                    int16_t RD, float r, float beta60) {
    double sum = 0;
    for (int d = 1; d <= 8; ++d) {
        if (!(alkMasse[d] > 0) || start[d] < 0) continue;
        const int dt = minute - start[d];
        ws.BAKdtMin[d] = static_cast<float>(dt);
        if (dt > 0) {
            const double cmax = checkedDiv(alkMasse[d], static_cast<double>(m * r));
            sum += cmax * (1 - std::exp(-kRes[d] * dt / 60.0));
        }
    }
    sum = fin(sum * (100 - RD) / 100);
    if (ws.BAKOhneAbbau == 0 && sum > 0)
        sum -= static_cast<float>(minute) * beta60 / 60.0;
    return toSingle(sum);
}

void CalcBAKCurve(Workspace& ws, int nMax) {
    if (nMax < 0 || nMax > 999) raise(RunErrorCode::Subscript);
    auto& curve = ws.BAKKurve;
    bool negative = false;
    for (int i = 0; i <= nMax; ++i) {
        curve[i] = CalcBAKAtTime(ws, i, ws.BAKKoerpermasse, ws.BAKAlkMasse, ws.BAKStart, ws.BAKkRes,
                                 ws.BAKRD, ws.BAKr, ws.BAKbeta60);
        if (curve[i] < 0) negative = true;
    }
    if (!negative) return;

    // A drink beyond the curve's array leaves the straight elimination line.
    int last = 0;
    for (int d = 1; d <= 8; ++d) {
        if (ws.BAKStart[d] > 999) return;
        if (ws.BAKAlkMasse[d] > 0) last = d;
    }

    // A drink that starts below 0 starts from 0: lift the rest of the curve.
    for (int d = 2; d <= 8; ++d) {
        const int s = ws.BAKStart[d];
        if (s < 0 || !(curve[s] < 0)) continue;
        const float deficit = -curve[s];
        for (int k = s; k <= nMax; ++k) curve[k] += deficit;
        for (int k = s; k >= ws.BAKStart[d - 1] && k >= 0; --k)
            if (curve[k] < 0) curve[k] = 0;
    }
    if (last > 0)
        for (int k = nMax; k >= ws.BAKStart[last] && k >= 0; --k)
            if (curve[k] < 0) curve[k] = 0;
}

} // namespace vel
