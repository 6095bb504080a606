#pragma once
// One reaction with mass-action rate laws of at most second order each way,
// as the single-reaction models have it and the first step of A + B => C and
// of A + B <=> C: where it comes to rest (the equilibrium of a batch, the
// steady state of a stirred tank) and its batch course.
//
// The extent x obeys dx/dt = G(x) = kf F(x) - kb B(x) - x/tau, a quadratic
// in x (a batch has no last term). Its textbook roots are differences of
// nearly equal numbers where the leading coefficient nearly vanishes (k1 near
// 4 k2 in A + B <=> 2P, k1 near k2 in A + B <=> P + Q), its discriminant is a
// difference where two concentrations meet or one constant dwarfs the other,
// and a concentration taken as c0 - x keeps nothing of itself below 1e-16 c0.
// Here the discriminant is a sum of terms of one sign, each root comes from
// the form that adds numbers of one sign, and every falling concentration
// from the quadratic in that concentration itself: each keeps its own digits.
#include <array>

#include "shared/workspace.h"

namespace vel {

/** Stoichiometric coefficients (slots 1..5) and the slots whose product is
 *  each rate law: 0 stands for no factor, a slot twice for its square, and a
 *  side without any slot for no reaction that way. */
struct MassActionReaction {
    std::array<double, 6> nu{};
    std::array<int, 2> forward{};
    std::array<int, 2> backward{};
    double kf = 0;
    double kb = 0;
};

/** The reaction of single-reaction model 2, 3, 4, 8, 12, 17 or 19 (x counts
 *  P formed), k1 forward and k2 backward; no reaction for any other model. */
MassActionReaction ModelReaction(int model, double k1, double k2);

/** A + B <=> C, k1 forward and kb backward (0: none), x counting C formed:
 *  the first step of models 9, 10, 13 and 18. */
MassActionReaction FirstStepReaction(double k1, double kb);

/** The root at which alpha v^2 + beta v + gamma (gamma <= 0) turns from
 *  negative to positive, from disc = beta^2 - 4 alpha gamma; NaN when there
 *  is none. */
double UpwardRoot(double alpha, double beta, double gamma, double disc);

/** (1 - e^-u)/u, 1 at u = 0. */
double ExpFraction(double u);
long double ExpFraction(long double u);

/** The balance in the arithmetic of T: double, or long double where a fit
 *  takes the change of its concentrations over a derivative's step. */
template <class T>
class BasicMassActionBalance {
public:
    /** c: the feed of a tank or the start of a batch; drain: 1/tau of a
     *  tank, 0 for a batch; low: what a cascade stage's inlet holds beyond
     *  the Doubles of c (null: nothing), taken into the differences of two
     *  inlets, where it decides the digits. */
    BasicMassActionBalance(const MassActionReaction& r, const SpeciesArray& c, double drain,
                           const SpeciesArray* low = nullptr);

    /** The discriminant of G; Valid() when it is a number not below 0. */
    T Disc() const { return disc_; }
    bool Valid() const { return disc_ >= 0; }
    /** False when nothing in it could react (every concentration 0). */
    bool Reacts() const { return speed_ > 0; }
    /** The rate constant of the approach: G = (rest - x)(Speed() - a x). */
    T Speed() const { return speed_; }

    /** The extent at rest and each slot's concentration there. */
    T RestExtent() const { return rest_; }
    /** How many times G(0) its forward and back terms add up to: G(0), the
     *  difference of the two, keeps their rounding, and the rest's extent
     *  and the course's extent, both taken in proportion to it, keep that
     *  many roundings of themselves (infinite where G(0) is 0). */
    T StartTerms() const { return startTerms_; }
    T RestConc(int slot) const;

    /** Batch: the extent at t and what is left of it to the equilibrium. */
    void Course(T t, T& x, T& toRest) const;
    /** Batch: a slot's concentration from Course's two values. */
    T Conc(int slot, T x, T toRest) const;
    /** Batch: what the extent x has changed of a slot. */
    T Change(int slot, T x) const { return static_cast<T>(r_.nu[static_cast<std::size_t>(slot)]) * x; }

private:
    bool falls(int slot) const { return r_.nu[slot] * start_ < 0; }

    MassActionReaction r_;
    SpeciesArray c_;
    T disc_ = 0;
    T start_ = 0;   // G(0): the direction it runs
    T startTerms_ = 1;
    T speed_ = 0;   // (sqrt(disc) - G'(0)) / 2, the rate constant of its approach
    T rest_ = 0;
    std::array<T, 6> restConc_{};
};

extern template class BasicMassActionBalance<double>;
extern template class BasicMassActionBalance<long double>;

using MassActionBalance = BasicMassActionBalance<double>;

} // namespace vel
