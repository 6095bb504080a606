#pragma once
// The system's number form, taken from the user's locale settings; the
// locale-free texts themselves are in platform/numtext.h.
#include <string>

namespace plat {

/** The system's decimal separator: ',' when the locale writes a decimal
 *  comma, else '.' (locales with other signs fall back to the point). */
char systemDecimalSeparator();

/** num::systemText with the system's decimal separator (pass a float for a
 *  Single value). */
std::string systemText(double v, int digits = 7);

} // namespace plat
