#include "engine/batch_reactor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/batch_closed_form.h"
#include "engine/runge_kutta.h"
#include "platform/run_error.h"

namespace vel {

namespace {

/** Intervals of the long grid between two kept states. */
constexpr long kKeepEvery = 64;
constexpr double kLongInterval = 0.4;

/** The packed start state of a numerical model from c0. */
std::array<double, 5> packedStart(const Workspace& ws, int model) {
    std::array<double, 5> y{};
    const auto slots = PackedSlots(model);
    for (std::size_t i = 0; i < slots.size(); ++i) y[i + 1] = ws.c0[static_cast<std::size_t>(slots[i])];
    return y;
}

/** Number of intervals of width D that end at t, the last one ending exactly at t. */
long intervalCount(double t, double D) {
    // The intervals are counted (a Long) so that the last one ends exactly at t.
    const double count = std::ceil(t / D - 1e-9);
    if (!(count <= 2147483647.0)) raise(RunErrorCode::Overflow);
    return count < 1 ? 1 : static_cast<long>(count);
}

void unpack(int model, const std::array<double, 5>& y, std::span<double> c) {
    const auto slots = PackedSlots(model);
    for (std::size_t i = 0; i < slots.size(); ++i) c[static_cast<std::size_t>(slots[i])] = y[i + 1];
}

} // namespace

BatchRun::GridState BatchRun::gridState(const Workspace& ws, long index) {
    const int m = PackedStateSize(model_);
    if (kept_.empty()) kept_.push_back({packedStart(ws, model_), 1});
    // Start from the kept state below the index, or from the last state
    // reached when that lies between.
    const long keptIndex = std::min(index / kKeepEvery, static_cast<long>(kept_.size()) - 1);
    GridState s = kept_[static_cast<std::size_t>(keptIndex)];
    long at = keptIndex * kKeepEvery;
    if (lastIndex_ >= at && lastIndex_ <= index) {
        s = last_;
        at = lastIndex_;
    }
    RKWork work;
    while (at < index) {
        int n = s.n;
        IntegrateIntervalDoubling(ws, m, s.y, kLongInterval, n, DoublingLimit::Int16Overflow, work);
        s.n = NextStartCount(n);
        ++at;
        integrated_ += kLongInterval;
        if (at % kKeepEvery == 0 && at / kKeepEvery == static_cast<long>(kept_.size())) kept_.push_back(s);
        last_ = s;
        lastIndex_ = at;
    }
    return s;
}

void BatchRun::integrateTo(const Workspace& ws, double t, std::span<double> c) {
    const int m = PackedStateSize(model_);
    RKWork work;
    double D = t / 150;
    if (D > 1) {
        // intervals of 0.4 from 0, the same for every t: continue from a kept state
        D = kLongInterval;
        const long full = intervalCount(t, D) - 1;
        GridState s = gridState(ws, full);
        int n = s.n;
        const double width = t - static_cast<double>(full) * D;
        IntegrateIntervalDoubling(ws, m, s.y, width, n, DoublingLimit::Int16Overflow, work);
        integrated_ += width;
        unpack(model_, s.y, c);
        return;
    }
    // t / 150: a grid of its own for every t
    std::array<double, 5> y = packedStart(ws, model_);
    const long intervals = intervalCount(t, D);
    int n = 1;
    for (long i = 0; i < intervals; ++i) {
        const double width = i + 1 < intervals ? D : t - static_cast<double>(i) * D;
        IntegrateIntervalDoubling(ws, m, y, width, n, DoublingLimit::Int16Overflow, work);
        integrated_ += width;
        n = NextStartCount(n);
    }
    unpack(model_, y, c);
}

void BatchRun::At(Workspace& ws, plat::Messages& msgs, double t, std::span<double> c, int16_t& err) {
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
            if (form.At(t, c) != ClosedFormResult::Ok) err = -1;
        } else {
            integrateTo(ws, t, c);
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
