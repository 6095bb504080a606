#pragma once
// Number texts of both programs: how numbers are written into boxes, files and
// clipboard texts, and how typed text is read back. Locale-free: the system's
// decimal separator is passed in by the caller (the GUI takes it from QLocale).
#include <string>
#include <string_view>

namespace num {

/** Single text of a box: the value rounded to float, " .05", "-.25", " 1000",
 *  " .3678795", " 1.5E-07": leading blank unless negative, "." always, no zero
 *  before the point, at most 7 significant digits, exponent form when very
 *  small or large. */
std::string singleText(float v);

/** The same rule at double precision (up to 15 significant digits). */
std::string doubleText(double v);

/** System number text for spreadsheets and captions: the given decimal
 *  separator, a digit before it, no leading blank, up to `digits` significant
 *  digits (7 for Single values, 15 for Double values). */
std::string systemText(double v, char decimalSep, int digits = 7);

/** Number reader of every box: skips leading blanks, reads the longest numeric
 *  prefix with "." as the only decimal separator (sign, digits, point, exponent
 *  E/e); an empty text or one without a number gives 0. */
double val(std::string_view text);

/** Formats v by a pattern such as "0.00", "0.0000", "0.000000E+00",
 *  ".0000000E+00", "####0.00", "0.00##", "0.00000"; `decimalSep` is written for
 *  the pattern's "." (pass '.' for files that must not depend on the locale).
 *  Halves are rounded to even. */
std::string format(double v, std::string_view pattern, char decimalSep = '.');

/** True when a system number text uses a decimal comma; the caller gets the
 *  text from the system (e.g. the system text of 1.5). */
bool isDecimalComma(std::string_view systemTextOfOneAndAHalf);

} // namespace num
