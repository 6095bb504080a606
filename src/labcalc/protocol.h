#pragma once
// Dosmo's protocol text: the dated heading of a run, the heading of each
// mixture mode, the component list and result tables of the mixture
// calculator, and the text handed to a spreadsheet through the clipboard.
#include "labcalc/dosmo_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace dosmo {

/** CR LF and the 8 blanks that indent every protocol line. */
inline const std::string kProtZeilenwechsel = "\r\n        ";

/** Date as "dd.mm.yy" (13.12.26 for 13 December 2026). */
std::string datumText(int jahr, int monat, int tag);
/** Today's local date as "dd.mm.yy". */
std::string heuteText();

/** Starts the protocol anew: the line break, "Dosmo-Protokoll vom  " and the
 *  date, the line break. */
void SchreibProtKopf(DosmoState& s, const std::string& datum);

/** Heading of `MischModus` 1..5 (empty for any other mode). */
std::string modusUeberschrift(int modus);
/** Appends the heading of the current mixture mode (nothing for mode 0). */
void SchreibModusKopf(DosmoState& s);

/** Width of one protocol cell. */
constexpr size_t kZellenBreite = 13;
/** A number in Dosmo's number form, padded or cut to a 13-character cell. */
std::string protZelle(float v);

/** Appends the component list: "Stoff(i) = formula ;M/ (kg/kmol) = M". */
void SchreibProtKomponenten(DosmoState& s);

/** Appends the result rows of the current mode, preceded by a table header
 *  when `ProtKopfNoetig` is set (which it then clears). */
void SchreibProtTabelle(DosmoState& s, int16_t& ProtKopfNoetig);

/** Text for a spreadsheet: "." becomes "," on a decimal-comma system, "|" and
 *  ";" become tabs, and dashes become blanks (rules, hyphens) except the sign
 *  of a number or of an exponent, which stays. */
std::string protokollFuerTabelle(const std::string& text, bool dezimalKomma);

/** Writes the protocol file: the text and CR LF. Written to a temporary file
 *  and renamed, so a failure leaves an older file whole. False with the
 *  system's reason in `fehler`. */
bool SchreibProtFile(const std::string& pfad, const std::string& text, std::string& fehler);

} // namespace dosmo
