#include "engine/batch_reactor.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/batch_closed_form.h"
#include "engine/runge_kutta.h"
#include "shared/run_error.h"

namespace vel {

namespace {

/** Integrates the packed state of a numerical model from 0 to t over
 *  intervals of t / 150 (0.4 from t = 150 on), the last one ending at t. */
void integrateTo(const Workspace& ws, int model, double t, std::span<double> c) {
    const double A0 = ws.c0[1], B0 = ws.c0[2], C0 = ws.c0[3], P0 = ws.c0[4];
    const int m = PackedStateSize(model);
    std::array<double, 5> y{0, A0, B0, C0, P0};
    if (m == 3) y = {0, A0, C0, P0, 0};
    if (m == 2) y = {0, A0, P0, 0, 0};

    double D = t / 150;
    if (D > 1) D = 0.4;
    // The intervals are counted (a Long) so that the last one ends exactly at t.
    const double count = std::ceil(t / D - 1e-9);
    if (!(count <= 2147483647.0)) raise(RunErrorCode::Overflow);
    const long intervals = count < 1 ? 1 : static_cast<long>(count);
    RKWork work;
    int n = 1;
    for (long i = 0; i < intervals; ++i) {
        const double width = i + 1 < intervals ? D : t - static_cast<double>(i) * D;
        IntegrateIntervalDoubling(ws, m, y, width, n, DoublingLimit::Int16Overflow, work);
        n = NextStartCount(n);
    }

    c[1] = y[1];
    if (m == 4) {
        c[2] = y[2];
        c[3] = y[3];
        c[4] = y[4];
    } else if (m == 3) {
        c[3] = y[2];
        c[4] = y[3];
    } else {
        c[4] = y[2];
    }
}

} // namespace

void CalcBatchKessel(Workspace& ws, plat::Messages& msgs, int model, double t, std::span<double> c,
                     int16_t& err) {
    err = 0;
    if (model < 1 || model > 20) return;
    if (!(t > 0 && std::isfinite(t))) {
        err = -1;
        return;
    }
    try {
        if (IsClosedFormModel(model)) {
            const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::BatchKessel);
            if (form.At(t, c) != ClosedFormResult::Ok) err = -1;
        } else {
            integrateTo(ws, model, t, c);
        }
    } catch (const RunError& e) {
        msgs.msgBox(std::string("Fehler aufgetreten: ") + ws.CrLf + e.what() + ws.CrLf +
                        "Überprüfen Sie die die Eingabewerte" + ws.CrLf + ws.CrLf +
                        "Tipp: Setzen Sie zur Orientierung die Standardwerte",
                    plat::Critical | plat::OkOnly, "Meldung von CalcBatchKessel");
        err = -1;
    }
}

} // namespace vel
