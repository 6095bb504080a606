#pragma once
// Quantity and unit table of Dosmo's unit converter and the conversions the
// converter shows: by factor for every quantity, by formula for temperatures.
#include "labcalc/dosmo_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosmo {

/** Fills `EinheitName` and `EinheitFaktor` with the 34 entries. */
void LiesGroessenTabelle(DosmoState& s);

/** Number of units of entry q: labels from column 1 up to the first empty one. */
int anzahlEinheiten(const DosmoState& s, int q);

/** Tooltip note of unit `row` of entry q (empty when it has none). */
std::string einheitNotiz(const DosmoState& s, int q, int row);

/** The 14-line comparison text of the molar gas constant (entry 34). */
std::string gaskonstantenText();

/** The explanation of temperature differences shown beside entry 5. */
std::string temperaturDifferenzText();

/** Result of one conversion: the text of each unit row 1..n (index 0 unused;
 *  no value = the row is left as it is) and whether a temperature lies below
 *  the absolute zero of its unit. */
struct Umrechnung {
    std::vector<std::optional<std::string>> texte;
    bool unterNullpunkt = false;
};

/** Converts the number typed in the chosen unit of entry q
 *  (`GewaehlteEinheit`(q)) into every unit of q, as the boxes read it
 *  (num::val). Entry 34 gives no rows. A temperature is taken from the typed
 *  digits: near the zero of another scale it is a difference of nearly
 *  equal numbers, which the Double of the text cannot carry. */
Umrechnung umrechnen(const DosmoState& s, int q, std::string_view getippt);
/** The same for x typed with the digits that read back as x. */
Umrechnung umrechnen(const DosmoState& s, int q, double x);

/** The temperature typed in unit row `quelle` (1 K, 2 mK, 3 °C, 4 °F, 5 °R,
 *  6 °Ré) in every unit row, from its typed digits; element 0 unused, the
 *  source row holds the typed value. Empty for a source outside 1..6. */
std::optional<std::array<double, 7>> temperaturen(int quelle, std::string_view getippt);
std::optional<std::array<double, 7>> temperaturen(int quelle, double x);

/** True when the temperature lies below the absolute zero of unit `quelle`. */
bool unterAbsolutemNullpunkt(int quelle, std::string_view getippt);
bool unterAbsolutemNullpunkt(int quelle, double x);

/** Text of a converted value: single-precision number text, or the
 *  exponent form " 1.5 E-040" for values >= 1E+39 or <= 1E-37 (zero and
 *  negative values included) and for values beyond single precision. */
std::string wertText(double y);

/** The exponent form of `wertText`: sign place, mantissa with up to seven
 *  significant digits, a blank, "E", sign and three exponent digits. */
std::string exponentText(double y);

/** Brings saved converter choices into range: an entry outside 1..34 becomes
 *  1, a unit beyond its entry's units becomes 0 (not chosen). */
void pruefeAuswahl(DosmoState& s);

} // namespace dosmo
