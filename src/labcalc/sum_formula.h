#pragma once
// The atom table and the sum-formula parser: molar masses in kg/kmol of
// formulas such as C2H5OH or CH3-CH2-OH.
#include "labcalc/dosmo_state.h"

#include <cstdint>
#include <string>

namespace dosmo {

/** Fills the 120 records of the atom table (-1 D, 0 T, 1..118). */
void LiesAtomTabelle(AtomTabelle& atom);

/** Molar mass of a sum formula in kg/kmol as a 32-bit float. Replaces `Formel`
 *  by its cleaned form (every "-" removed, leading and trailing blanks
 *  removed) before parsing. `Fehler` becomes -1 when the formula is invalid:
 *  a character other than letters, digits, "=" and blanks (a "." included,
 *  since hydrate dots cannot be read as a formula), a lower-case letter after
 *  a blank or a digit, more than 50 characters, a count that is not one to
 *  three digits (optionally followed by "=") or an unknown symbol. */
float FuMolmasseAusFormel(const AtomTabelle& atom, std::string& Formel, int16_t& Fehler);

/** The text with every "." removed. */
std::string FuEntfernePunkte(std::string text);
/** The text with every "-" removed. */
std::string FuEntferneMinus(std::string text);
/** The text without the k characters from the 1-based position `start`. */
std::string FuLoescheZeichen(const std::string& text, int start, int k);

/** The listing of the atom-table window: a leading CR LF, 40 characters per
 *  element, D and T on the first line, then four elements to a line. */
std::string atomListe(const AtomTabelle& atom);

/** `text` filled with blanks (or cut) to `width` characters; UTF-8 aware. */
std::string festeBreite(const std::string& text, size_t width);

} // namespace dosmo
