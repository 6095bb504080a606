/*
 * Turns the typed inputs of the blood-alcohol exercise into stored numbers and decides whether a
 * person's parameters may be drawn. The functions keep no state; CheckBAKParameters only reports a
 * box, a message and a replacement text, which the caller shows and applies.
 */
#include "teaching/blood_alcohol_inputs.h"

#include "platform/numtext.h"

#include <cmath>
#include <limits>

namespace teach {

// 500 mL at 5 vol-% give 5 * 500 * 0.789 / 100 = 19.725 g, computed in double and narrowed once at
// the end.
float AlcoholMass(float volume, float volPercent) {
    return static_cast<float>(double(volPercent) * double(volume) * kAlkoholDichte / 100.0);
}

std::string MassText(float mass) { return num::formatSingle(mass, "##0.0#", '.'); }

float KResOfSpeed(int entry) {
    switch (entry) {
    case 0: return 5;
    case 1: return 2;
    case 2: return 20;
    default: return 0;
    }
}

int16_t WholeNumber(double v) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it, so it
    // is answered first.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (r <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}

int StartMinute(int minuteOfDay, int firstMinuteOfDay) {
    int start = minuteOfDay - firstMinuteOfDay;
    // One day is added at most: 30 - 1425 = -1395 becomes 45.
    if (start < 0) start += 1440;
    return start;
}

// The ranges are tested negated, so that NaN fails them too. The limits are float literals because
// a typed 0.8 stored as a float equals 0.8f but is slightly greater than the double 0.8. Body mass
// and x maximum leave `standard` empty.
ParameterCheck CheckBAKParameters(bool mann, float r, int16_t RD, float beta60, float bodyMass, int16_t xMax,
                                  char decimalSep, const std::string& nl) {
    ParameterCheck c;
    const std::string reset = nl + nl + "Parameter wird auf Standardwert gesetzt";
    const std::string rText = num::systemText(double(r), decimalSep, 7);
    if (mann && !(r >= 0.68f && r <= 0.8f)) {
        c.box = ParameterCheck::R0;
        c.message = "Mann: r = " + rText + nl + nl + "Verteilungsfaktor r außerhalb des erlaubten Bereichs für Männer:" +
                    nl + "0,68 <= r <= 0,8" + reset;
        c.standard = "0.7";
    } else if (!mann && !(r >= 0.5f && r <= 0.6f)) {
        c.box = ParameterCheck::R1;
        c.message = "Frau: r = " + rText + nl + nl + "Verteilungsfaktor r außerhalb des erlaubten Bereichs für Frauen:" +
                    nl + nl + "0,5 <= r <= 0,6" + reset;
        c.standard = "0.6";
    } else if (!(RD >= 10 && RD <= 30)) {
        c.box = ParameterCheck::RD;
        c.message = "Resorptionsdefizit RD außerhalb des erlaubten Bereichs:" + nl + "10 % <= RD <= 30 %" + reset;
        c.standard = "20";
    } else if (!(beta60 >= 0.1f && beta60 <= 0.2f)) {
        c.box = ParameterCheck::Beta60;
        c.message = "Geschwindigkeitskonstante der Elimination beta60 außerhalb des erlaubten Bereichs:" + nl +
                    "0.1 <= beta60 <= 0.2" + reset;
        c.standard = "0.15";
    } else if (!(bodyMass > 0) || !std::isfinite(bodyMass)) {
        // the curve divides by m r
        c.box = ParameterCheck::BodyMass;
        c.message = "Körpergewicht m = " + num::systemText(double(bodyMass), decimalSep, 7) + " kg" + nl + nl +
                    "keine gültige Eingabe";
    } else if (xMax < 1) {
        c.box = ParameterCheck::XMax;
        c.message = "x-Achse(max) = " + std::to_string(xMax) + " min" + nl + nl + "keine gültige Eingabe";
    }
    return c;
}

bool OpensAsWoman(const vel::Workspace& ws) { return ws.BAKr != 0 && ws.BAKMann == 0; }

} // namespace teach
