#pragma once
// Concentrations of every species after a reaction time t in the batch
// reactor (and in the plug-flow tube, t = residence time): the closed forms
// where the model has one, otherwise Runge-Kutta with step doubling from 0 to t.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/messages.h"
#include "shared/workspace.h"

namespace vel {

/** Writes the model's species slots of c(1..5) at time t from ws.c0 and
 *  ws.kConst (callers pass ws.ModelNr, the reaction time and ws.cEnd); other
 *  slots keep their values. err = 0, or -1 when:
 *  - an arithmetic fault ended the computation: a critical box titled
 *    "Meldung von CalcBatchKessel" names it (slots written before stay);
 *  - model 19 has a negative discriminant or a zero denominator (no message,
 *    nothing written);
 *  - model 8 gives c(A) above A0 + P0 (no message, both slots written);
 *  - t is not above 0 (no message, nothing written).
 *  A model outside 1..20 writes nothing and leaves err = 0. */
void CalcBatchKessel(Workspace& ws, plat::Messages& msgs, int model, double t, std::span<double> c,
                     int16_t& err);

/** One batch run asked for its concentrations at many times, as a search
 *  does: each answer is CalcBatchKessel's to the last bit. Beyond t = 150 the
 *  numerical models integrate on a fixed grid of 0.4 from 0, so the run keeps
 *  its grid states (every 64th, and the last one reached) and a call
 *  integrates only from the nearest kept state below t. Up to t = 150 the
 *  grid is t / 150 and each call integrates from 0 as CalcBatchKessel does.
 *  ws.c0, ws.kConst, ws.nOrdnung and ws.ModelNr must stay as they were at
 *  the first call. */
class BatchRun {
public:
    explicit BatchRun(int model) : model_(model) {}

    /** CalcBatchKessel(ws, msgs, model, t, c, err) of this run. */
    void At(Workspace& ws, plat::Messages& msgs, double t, std::span<double> c, int16_t& err);

    /** Length of time integrated numerically by all calls so far. */
    double Integrated() const { return integrated_; }

private:
    struct GridState {
        std::array<double, 5> y{};
        int n = 1; // sub-steps the next interval starts with
    };
    void integrateTo(const Workspace& ws, double t, std::span<double> c);
    GridState gridState(const Workspace& ws, long index);

    int model_;
    double integrated_ = 0;
    std::vector<GridState> kept_; // kept_[i]: the state after 64 i intervals of the long grid
    GridState last_;
    long lastIndex_ = -1;
};

} // namespace vel
