#pragma once
// Concentrations of every species after a reaction time t in the batch
// reactor (and in the plug-flow tube, t = residence time): the closed forms
// where the model has one, otherwise the course of the integrator
// (packed_course.h) from 0 to t.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/packed_course.h"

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
 *  does: each answer is CalcBatchKessel's to the last bit, in any order of
 *  the calls. The numerical models keep their course (PackedCourse): its
 *  steps are taken once, and a call goes from the step below t to t.
 *  ws.c0, ws.kConst, ws.nOrdnung and ws.ModelNr must stay as they were at
 *  the first call. */
class BatchRun {
public:
    explicit BatchRun(int model) : model_(model) {}

    /** CalcBatchKessel(ws, msgs, model, t, c, err) of this run; change (when
     *  given, slots 1..5) receives c - c0 of the same slots from what has
     *  reacted, with its own digits however little that is (c0 - c would
     *  keep nothing of a conversion below 1e-16). changeBound (when given)
     *  receives how far rounding may move each slot of change, for the
     *  numerically integrated models (PackedCourse::At); a closed form's
     *  change is its law's, and its slots stay as they were. */
    void At(Workspace& ws, plat::Messages& msgs, double t, std::span<double> c, int16_t& err,
            std::span<double> change = {}, std::span<double> changeBound = {});

    /** How far in time the numerical engine has integrated for all calls so
     *  far: its steps go once up to the farthest time asked for. */
    double Integrated() const { return course_ ? course_->Asked() : 0; }

private:
    int model_;
    std::optional<PackedCourse> course_;
};

} // namespace vel
