#pragma once
// The inputs of the blood-alcohol exercise: the alcohol mass of a glass, the
// drinking speeds, clock times of the drinks, the checks of the person's
// parameters before drawing and the sex shown when the window opens again.
// Standard library only; the engine computes the curve.
#include <cstdint>
#include <string>

#include "shared/workspace.h"

namespace teach {

/** Density of ethanol in g/mL, for the mass of alcohol in a glass. */
inline constexpr double kAlkoholDichte = 0.789;

/** Grams of alcohol in `volume` mL at `volPercent` vol-% (a Single, as stored). */
float AlcoholMass(float volume, float volPercent);

/** The mass as the table shows it: "##0.0#" with a point (19.73, 15.5, 0.0). */
std::string MassText(float mass);

/** The speed list's entries, in list order; the last means "no drink". */
inline constexpr const char* kSpeedEntries[] = {"normal", "langsam", "Sturztrunk", " - - -"};
inline constexpr int kNoSpeed = 3;

/** Absorption rate constant per hour of a speed list entry (5, 2, 20, 0). */
float KResOfSpeed(int entry);

/** The whole number of a typed value (halves to the even neighbour), kept in
 *  the Integer range. */
int16_t WholeNumber(double v);

/** Start minute of a drink from its minute of the day and that of the first
 *  drink; a drink after midnight counts on (23:45 then 00:30 gives 45). */
int StartMinute(int minuteOfDay, int firstMinuteOfDay);

/** The first failed check before drawing, or none. */
struct ParameterCheck {
    enum Box { None, R0, R1, RD, Beta60, BodyMass, XMax };
    Box box = None;
    std::string message;
    std::string standard;  // the text the box is reset to; empty: left as typed
};

/** Checks r (of the chosen sex), RD, beta60, then body mass and x maximum, in
 *  this order; `decimalSep` is the system's separator for the values named in
 *  the messages, `nl` the line break. */
ParameterCheck CheckBAKParameters(bool mann, float r, int16_t RD, float beta60, float bodyMass, int16_t xMax,
                                  char decimalSep, const std::string& nl);

/** The sex the window selects when it opens: "Frau" when the last person was
 *  a woman with a stored r; at the first opening (r 0) "Mann". */
bool OpensAsWoman(const vel::Workspace& ws);

} // namespace teach
