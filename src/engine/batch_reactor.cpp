#include "engine/batch_reactor.h"

#include <cmath>
#include <string>

#include "engine/batch_closed_form.h"
#include "engine/numerical_models.h"
#include "platform/run_error.h"

namespace vel {

namespace {

/** The packed start state of a numerical model from c0. */
PackedState packedStart(const Workspace& ws, int model) {
    PackedState y{};
    const auto slots = PackedSlots(model);
    for (std::size_t i = 0; i < slots.size(); ++i) y[i + 1] = ws.c0[static_cast<std::size_t>(slots[i])];
    return y;
}

void unpack(int model, const PackedState& y, std::span<double> c) {
    if (c.empty()) return;
    const auto slots = PackedSlots(model);
    for (std::size_t i = 0; i < slots.size(); ++i) c[static_cast<std::size_t>(slots[i])] = y[i + 1];
}

} // namespace

void BatchRun::At(Workspace& ws, plat::Messages& msgs, double t, std::span<double> c, int16_t& err,
                  std::span<double> change, std::span<double> changeBound) {
    const int model = model_;
    err = 0;
    if (model < 1 || model > 20) return;
    if (!(t > 0 && std::isfinite(t))) {
        err = -1;
        return;
    }
    try {
        if (IsClosedFormModel(model)) {
            const BatchClosedForm form(model, ws.c0, ws.kConst, ClosedFormUse::BatchKessel);
            if (form.At(t, c, change) != ClosedFormResult::Ok) err = -1;
        } else {
            if (!course_) course_.emplace(ws, packedStart(ws, model));
            PackedState d{}, bound{};
            unpack(model, course_->At(t, &d, &bound), c);
            unpack(model, d, change);
            unpack(model, bound, changeBound);
        }
    } catch (const RunError& e) {
        msgs.msgBox(std::string("Fehler aufgetreten: ") + ws.CrLf + e.what() + ws.CrLf +
                        "Überprüfen Sie die die Eingabewerte" + ws.CrLf + ws.CrLf +
                        "Tipp: Setzen Sie zur Orientierung die Standardwerte",
                    plat::Critical | plat::OkOnly, "Meldung von CalcBatchKessel");
        err = -1;
    }
}

void CalcBatchKessel(Workspace& ws, plat::Messages& msgs, int model, double t, std::span<double> c,
                     int16_t& err) {
    BatchRun(model).At(ws, msgs, t, c, err);
}

} // namespace vel
