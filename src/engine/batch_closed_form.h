#pragma once
// Integrated rate laws of the batch models that have one (1, 2, 3, 4, 5, 6, 8,
// 11, 12, 16, 17, 19): concentrations at a time t from the initial
// concentrations and the rate constants. The time course, the batch reactor and
// the single-point/fitting evaluation all use these; they differ only in how
// model 8 is written (see ClosedFormUse).
//
// Faults (a negative square root in models 12 and 17, a division by zero, a
// result beyond the Double range) raise vel::RunError.
#include <span>

#include "shared/workspace.h"

namespace vel {

/** True for the models with an integrated rate law. */
bool IsClosedFormModel(int model);

/** The species slots (1..5) a closed-form model writes, in ascending order;
 *  empty for any other model. */
std::span<const int> ClosedFormSlots(int model);

/** Which caller evaluates; only model 8 depends on it. */
enum class ClosedFormUse {
    TimeCourse,   // x = (k1 A0 - k2 P0)(1 - e) / (k1 + k2)
    BatchKessel,  // through K = k1 / k2, with the check c(A) <= A0 + P0
    ConcAtTime,   // through K = k1 / k2, no check
};

/** Outcome of one evaluation. */
enum class ClosedFormResult {
    Ok,
    /** Model 19: negative discriminant or a zero denominator; nothing written. */
    Failed,
    /** Model 8 in the batch reactor: c(A) came out above A0 + P0; both slots
     *  were written all the same. */
    AboveTotal,
};

/** (e^-k1 t - e^-k2 t) / (k2 - k1) for k1, k2 >= 0, without the cancellation
 *  of the two exponentials when the constants (nearly) coincide: t e^-k t
 *  at k1 = k2 = k. */
double ExpDifferenceQuotient(double k1, double k2, double t);

/** One model with its initial concentrations and rate constants; the roots of
 *  models 12, 17 and 19 are computed once on construction. */
class BatchClosedForm {
public:
    /** c0 and k are copied (slots 1..5 and 1..3). */
    BatchClosedForm(int model, const SpeciesArray& c0, const RateConstArray& k, ClosedFormUse use);

    /** Writes the model's species slots of c at time t; every other slot keeps
     *  its value. A model without a closed form writes nothing (Ok). */
    ClosedFormResult At(double t, std::span<double> c) const;

    /** Extent x(t) of the reversible second-order models 12 and 17 (0 for
     *  any other model). */
    double ReversibleExtent(double t) const;

private:
    int model_;
    ClosedFormUse use_;
    SpeciesArray c0_;
    RateConstArray k_;
    // Models 12 and 17: roots of the extent equation and the rate factor;
    // model 19: the square root of the discriminant and b, g.
    double x1_ = 0, x2_ = 0, rate_ = 0;
    double w_ = 0, b_ = 0, g_ = 0;
    bool failed_ = false;
};

} // namespace vel
