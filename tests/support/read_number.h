#pragma once
// A number text read as the user means it, whatever C locale the test runs
// in: a decimal comma or point. On a German system the windows show a comma
// and strtod, stod and strtold stop at a point; std::from_chars reads the
// program's own form (the point) in every locale.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace testing_support {

/** The number at the start of `text` (after blanks): sign, digits, one
 *  decimal sign ('.' or ','), exponent; NaN when it starts with none or
 *  the number lies beyond the type.
 *  "0,05 1/s" and "0.05" give 0.05, "+1E-07" 1e-07. */
template <class T = double>
T readNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return std::nan("");
    if (text[i] == '+') ++i;  // from_chars takes no plus sign
    std::string n(text.substr(i));
    for (char& c : n)
        if (c == ',') c = '.';
    T v{};
    const auto r = std::from_chars(n.data(), n.data() + n.size(), v, std::chars_format::general);
    return r.ec == std::errc() ? v : static_cast<T>(std::nan(""));
}

} // namespace testing_support
