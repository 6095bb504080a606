#pragma once
// Number texts of both programs: how numbers are written into boxes, files and
// clipboard texts, and how typed text is read back. Locale-free: the system's
// decimal separator is passed in by the caller (the GUI takes it from QLocale).
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace num {

/** Single text of a box: the value rounded to float, " .05", "-.25", " 1000",
 *  " .3678795", " 1.5E-07": leading blank unless negative, "." always, no zero
 *  before the point, at most 7 significant digits, exponent form ("E+nn" /
 *  "E-nn", at least two exponent digits) outside 1E-04 <= |v| < 1E+07. */
std::string singleText(float v);

/** The same rule at double precision (up to 15 significant digits, exponent
 *  form outside 1E-04 <= |v| < 1E+15). */
std::string doubleText(double v);

/** A Single as a comma-separated item of the data and project files: the
 *  single text without its leading blank (".5", "-.25", "1000", "1.5E-07"). */
std::string singleItem(float v);

/** A Double as a file item: up to 15 significant digits, otherwise as
 *  singleItem ("1E+15", ".1"). */
std::string doubleItem(double v);

/** System number text for spreadsheets and captions: the given decimal
 *  separator, a digit before it, no leading blank, up to `digits` significant
 *  digits (7 for Single values, 15 for Double values; pass a float for a
 *  Single so that its own digits are rounded), exponent form as singleText. */
std::string systemText(double v, char decimalSep, int digits = 7);

/** Number reader of every box: skips leading blanks (and tabs, line ends),
 *  reads the longest numeric prefix (sign, digits, one decimal sign, exponent
 *  E/e); an empty text or one without a number gives 0. The decimal sign is
 *  "." or ",": the program writes box texts with the system's separator and a
 *  pasted text keeps its comma, so "1,5" and "1.5" both give 1.5 ("1,2.3" and
 *  "1.2,3" give 1.2). The file readers hand it no commas: their items end at
 *  one. A magnitude beyond Double gives +-infinity (test with std::isfinite
 *  where an overflow must be reported), one below the smallest
 *  Double gives 0. */
double val(std::string_view text);

/** The largest magnitude a Single holds (about 3.4E38): the bound of every
 *  Single box and of what may be stored in one. */
inline constexpr double kSingleMax = std::numeric_limits<float>::max();

/** The digits of the number at the start of a text, read as `val` reads it:
 *  the value is ±digits · 10^exp exactly; `digits` has no leading zeros
 *  (empty for 0) and keeps its trailing ones. */
struct TypedDigits {
    bool neg = false;
    std::string digits;
    long long exp = 0;
};
TypedDigits typedDigits(std::string_view text);

/** 1 - val(text), taken from the decimal digits of the text rather than from
 *  the Double val gives: near 1 the Double of "0.999999999999" holds 1 - U
 *  to only four digits, the typed digits hold it exactly (1E-12). */
double complement(std::string_view text);

/** val and complement to the digits a long double holds: the Double of a
 *  typed value lies up to half its last bit from the digits, which decides
 *  what follows from a value near a point where it changes fast. */
long double valLong(std::string_view text);
long double complementLong(std::string_view text);

/** True when v fits a Single box: finite and within the Single range (a box
 *  would show a larger magnitude as "inf"). False for NaN. */
inline bool fitsSingle(double v) { return std::fabs(v) <= kSingleMax; }

/** True when a computed v shows as a Single: within the Single range, or
 *  above its top by no more than the roundings of a Double computation
 *  (1e-12 of it) -- a value that is the largest Single (a feed of 3.4E+38
 *  passed through a course) shows its seven digits as that Single; one
 *  truly beyond would show them so up to 1e-8 above. False for NaN. */
inline bool showsAsSingle(double v) { return std::fabs(v) <= kSingleMax * (1 + 1e-12); }

/** True when a computed v is not 0 yet a Single box shows it as 0: it lies
 *  below half the smallest Single (about 7E-46). */
inline bool underflowsSingle(double v) { return v != 0 && static_cast<float>(v) == 0; }

/** v as a Single: a value that showsAsSingle above the top is that top. */
inline double withinSingle(double v) { return v > kSingleMax ? kSingleMax : v < -kSingleMax ? -kSingleMax : v; }

/** Formats v by a pattern such as "0.00", "0.0000", "0.000000E+00",
 *  ".0000000E+00", "####0.00", "0.00##", "0.00000", "###0.0000#####",
 *  "0.0 E+##", "###### E+000", "####,##", "###.", "####0.00 E3";
 *  `decimalSep` is written for the pattern's "." (pass '.' for files that
 *  must not depend on the locale).
 *  "0" is a digit always shown, "#" one shown only when needed (so "0.00##"
 *  gives 2 to 4 decimals and "###.0" writes .5); a "," among the integer
 *  places groups thousands (with '.' when decimalSep is ',', else ','); "E+"
 *  / "E-" (or "e") followed by digit places gives exponent form with one digit
 *  before the point, or none when the pattern has no integer place
 *  (".0000000E+00" writes .1500000E+01); any other character is copied.
 *  The value is taken to 15 significant digits and then rounded to the
 *  pattern, halves away from zero as one rounds by hand (0.125 with "0.00"
 *  gives 0.13). No minus sign is written for a result that shows as
 *  zero. An empty pattern gives systemText(v, decimalSep, 15). */
std::string format(double v, std::string_view pattern, char decimalSep = '.');

/** format() of a Single: the float's value taken to 7 significant digits
 *  first (0.015f with "0.00" gives 0.02), for the places that format a
 *  Single. */
std::string formatSingle(float v, std::string_view pattern, char decimalSep = '.');

/** True when a system number text uses a decimal comma; the caller gets the
 *  text from the system (e.g. the system text of 1.5). */
bool isDecimalComma(std::string_view systemTextOfOneAndAHalf);

} // namespace num
