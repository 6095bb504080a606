#pragma once
// k at a temperature by the two laws of the temperature evaluations, shared by
// the temperature fits, the curves the fitting window draws for each measured
// temperature and the Arrhenius and Eyring calculator.
namespace vel {

/** The law of ws.kTGesetz: 1 Arrhenius, 2 Eyring. */
enum class TemperatureLaw { Arrhenius = 1, Eyring = 2 };

/** The law ws.kTGesetz names: 2 is Eyring, anything else Arrhenius. */
inline TemperatureLaw TemperatureLawOf(int kTGesetz) {
    return kTGesetz == 2 ? TemperatureLaw::Eyring : TemperatureLaw::Arrhenius;
}

/** exp(−E/(R·T)), the term both laws share. T = 0 raises a division by zero
 *  (0/0 an overflow), a quotient or a term beyond the Double range an
 *  overflow: a k computed from it would be infinite or NaN. */
double ActivationTerm(double E, double T);

/** k(T) = A·exp(−E/(R·T)) (Arrhenius: A, EA) or A·T·exp(−E/(R·T)) (Eyring: the
 *  Eyring factor, h#), in the unit of A. Raises as ActivationTerm, and an
 *  overflow when k leaves the Double range. */
double RateAtTemperature(TemperatureLaw law, double A, double E, double T);

} // namespace vel
