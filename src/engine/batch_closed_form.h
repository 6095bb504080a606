#pragma once
// Integrated rate laws of the batch models that have one (1, 2, 3, 4, 5, 6, 8,
// 11, 12, 16, 17, 19): concentrations at a time t from the initial
// concentrations and the rate constants. The time course, the batch reactor and
// the single-point/fitting evaluation all use these; they differ only in how
// model 8 is written (see ClosedFormUse).
//
// Every concentration comes from the form that keeps its own digits: a
// falling one from what is left of it (A0 e^-kt, not A0 - x), the extents
// from sums of one sign, so nothing is lost where two constants, two
// concentrations, or a constant and a multiple of another meet, nor where a
// concentration falls far below its start.
//
// Faults (a negative square root in models 12 and 17, a division by zero, a
// result beyond the Double range) raise vel::RunError.
#include <array>
#include <optional>
#include <span>

#include "engine/mass_action.h"
#include "shared/workspace.h"

namespace vel {

/** True for the models with an integrated rate law. */
bool IsClosedFormModel(int model);

/** The species slots (1..5) a closed-form model writes, in ascending order;
 *  empty for any other model. */
std::span<const int> ClosedFormSlots(int model);

/** Which caller evaluates; only model 8 depends on it. */
enum class ClosedFormUse {
    TimeCourse,
    BatchKessel,  // with the check c(A) <= A0 + P0
    ConcAtTime,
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

/** A => C => P, the share of A that has reached P at t: 1 - (k2 e^-k1t -
 *  k1 e^-k2t)/(k2 - k1), without the cancellation of its terms at small times
 *  or where one constant is small. */
double SecondStepShare(double k1, double k2, double t);

/** scale·e^(rate·x) of each of x into y (which may be x itself): the
 *  numbers `scale * std::exp(rate * x)` gives, four at a time where the
 *  processor has the instructions for std::exp's method (otherwise one by
 *  one). */
void ExpEach(std::span<const double> x, std::span<double> y, double rate = 1, double scale = 1);

/** Whether ExpEach takes four at a time here: the processor has AVX2 and
 *  FMA, and the C library's exp gives the numbers of the method ExpEach
 *  follows (the GNU C library's does), as its expm1 of small arguments
 *  those of the method model 2's changes follow. */
bool ExpEachFourAtATime();

/** dc/dk1 of species slot `slot` of the closed form of `model` at each of
 *  `times`, from the concentrations c the form gave there, into slope (one
 *  a time, side by side), where the law has it without another evaluation
 *  (model 2: -t c(A) for A, t c(A) for P). False for any other model or
 *  slot and where a slope leaves the Double range (slope then written in
 *  part or not at all). */
bool ClosedFormSlopesByK1(int model, std::span<const double> times, std::span<const SpeciesArray> c, int slot,
                          std::span<double> slope);

/** How the concentrations of the closed form of `model` from c0 at each of
 *  `times` change when the constants go from k to `moved`, both evaluated
 *  in long double by the forms of BatchClosedForm::At, into the model's
 *  slots of change: the change over a derivative's step without the
 *  rounding of two Doubles, which may exceed what the step changes where a
 *  value far above it depends on the constants' ratio alone, or where the
 *  values fall far below those at other points. False for a model without a
 *  closed form (nothing written), where a form has no number (no
 *  equilibrium, nothing that reacts) and where a change is not a finite
 *  Double. `at`, where given, holds the form's values at `times` for k as
 *  At gives them: model 2 takes A0 e^-kt from there, not computing it again. */
bool ClosedFormChanges(int model, const SpeciesArray& c0, const RateConstArray& k, const RateConstArray& moved,
                       std::span<const double> times, std::span<SpeciesArray> change,
                       std::span<const SpeciesArray> at = {});

/** One model with its initial concentrations and rate constants; the
 *  equilibrium of models 4, 8, 12, 17 and 19 is computed once on construction. */
class BatchClosedForm {
public:
    /** c0 and k are copied (slots 1..5 and 1..3). */
    BatchClosedForm(int model, const SpeciesArray& c0, const RateConstArray& k, ClosedFormUse use);

    /** Writes the model's species slots of c at time t; every other slot keeps
     *  its value. A model without a closed form writes nothing (Ok). change
     *  (when given, slots 1..5) receives c(t) - c0 of the same slots from
     *  what has reacted, with its own digits however little that is. */
    ClosedFormResult At(double t, std::span<double> c, std::span<double> change = {}) const;

    /** The same numbers as At in the slots `wanted` marks (1..5) of c; other
     *  slots of the model may be written as well. A fit that compares a few
     *  species skips the others' exponentials. */
    ClosedFormResult AtSlots(double t, std::span<double> c, const std::array<bool, 6>& wanted) const;

    /** AtSlots at each of `times` into c (the same numbers), err(i) = -1
     *  where it fails or raises a RunError there (err is not written
     *  elsewhere); the model's case is chosen once, not at every time. */
    void AtSlotsEach(std::span<const double> times, std::span<SpeciesArray> c, std::span<int16_t> err,
                     const std::array<bool, 6>& wanted) const;

    /** How much A has reacted at t, c(A,0) - c(A), from the law's own extent:
     *  exact to its last digits however little has reacted, where
     *  c(A,0) - c(A) of the concentrations keeps nothing of it below 1e-16
     *  c(A,0). NaN where At fails (model 19) and for a model without a
     *  closed form. */
    double ReactedA(double t) const;

    /** Models 4, 8, 12, 17 and 19: the reaction and its equilibrium (none for
     *  any other model). */
    const MassActionBalance* Equilibrium() const { return balance_ ? &*balance_ : nullptr; }

private:
    int model_;
    ClosedFormUse use_;
    SpeciesArray c0_;
    RateConstArray k_;
    std::optional<MassActionBalance> balance_;
    bool failed_ = false;
};

} // namespace vel
