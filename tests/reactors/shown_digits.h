#pragma once
// What the reactor tests compare a window's boxes with: a prescribed
// conversion as the user types it, held exactly (U and 1 - U from its
// decimal digits, not from a Double), and the rule by which a number shown
// in a Single box (7 significant digits) agrees with a reference.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace reactor_test {

/** A conversion typed as "[-]digits[.digits][E[+-]digits]", with its value
 *  and its complement 1 - U from the digits (exact up to one rounding of long
 *  double each). */
struct TypedConversion {
    std::string text;
    long double U = 0;
    long double rest = 0;
};

inline long double powerOfTen(int e) {
    long double p = 1;
    for (int i = 0; i < std::abs(e); ++i) p *= 10;
    return e < 0 ? 1 / p : p;
}

inline TypedConversion typedConversion(const std::string& text) {
    TypedConversion r{text, 0, 0};
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return r;
    const bool neg = text[i] == '-';
    if (neg || (i < text.size() && text[i] == '+')) ++i;
    unsigned __int128 m = 0;
    int places = 0;  // value = m 10^-places
    bool frac = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            m = m * 10 + static_cast<unsigned>(c - '0');
            if (frac) ++places;
        } else if ((c == '.' || c == ',') && !frac) {
            frac = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        int e = 0;
        std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), e);
        places -= e;
    }
    // 1 - U = (10^places -+ m) 10^-places, the difference of two integers
    unsigned __int128 ten = 1;
    bool exact = places >= 0 && places <= 38;
    for (int k = 0; exact && k < places; ++k) ten *= 10;
    const long double scale = powerOfTen(-places);
    r.U = static_cast<long double>(m) * scale * (neg ? -1 : 1);
    if (exact && !neg)
        r.rest = (m <= ten ? static_cast<long double>(ten - m) : -static_cast<long double>(m - ten)) * scale;
    else
        r.rest = 1 - r.U;
    return r;
}

/** 10^-e in quadruple precision. */
inline __float128 tenTo(int e) {
    __float128 v = 1;
    for (int i = 0; i < e; ++i) v /= 10;
    return v;
}

/** v written out as a user may type a conversion to more digits than a
 *  Double holds: 34 decimals, fewer beside an integer part of more than
 *  two digits (36 significant digits at most, all that typedConversion
 *  reads exactly). */
inline std::string quadText(__float128 v) {
    std::string text = v < 0 ? "-" : "";
    if (v < 0) v = -v;
    const auto whole = static_cast<unsigned __int128>(v);
    v -= static_cast<__float128>(whole);
    std::string digits;
    for (unsigned __int128 w = whole; w > 0; w /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(w % 10)));
    text += (digits.empty() ? "0" : digits) + ".";
    const int places = 34 - std::max(0, static_cast<int>(digits.size()) - 2);
    for (int i = 0; i < places; ++i) {
        v *= 10;
        const int digit = static_cast<int>(v);
        text += static_cast<char>('0' + digit);
        v -= digit;
    }
    return text;
}

/** True when `shown` (a box's Single text, read as the boxes read it) is
 *  `ref` to the digits a Single box can hold: half a unit of its 7th
 *  significant digit, half the spacing of Singles there (the box rounds the
 *  value to a Single first), and 2e-8 of the value for the computation. */
inline bool showsValue(double shown, long double ref) {
    const long double a = std::fabs(ref);
    if (a == 0) return shown == 0;
    const long double unit = powerOfTen(static_cast<int>(std::floor(std::log10(a))) - 6);
    const float f = static_cast<float>(ref);
    const long double spacing =
        std::max(static_cast<long double>(std::nextafter(std::fabs(f), std::numeric_limits<float>::infinity())) - std::fabs(f),
                 static_cast<long double>(std::numeric_limits<float>::denorm_min()));
    return std::fabs(shown - ref) <= unit / 2 + spacing / 2 + 2e-8L * a;
}

/** showsValue for the answer of a search (a time, a length): one that is
 *  not 0 is never shown as 0, even where 0 lies within a Single's spacing
 *  of it (a concentration decayed below the Single range shows 0 as what
 *  is left; a time of 0 says that nothing has reacted). */
inline bool showsAnswer(double shown, long double ref) { return (ref == 0 || shown != 0) && showsValue(shown, ref); }

/** How far from a typed number x the Double nearest it may lie: half the
 *  gap between the Double at x and the next one up, 2^(floor(log2 |x|) -
 *  53) (0 for 0). */
inline long double halfSpacing(long double x) {
    const double d = std::fabs(static_cast<double>(x));
    return d == 0 ? 0 : (static_cast<long double>(std::nextafter(d, HUGE_VAL)) - d) / 2;
}

/** halfSpacing(v) as a share of v (0 for 0). */
inline long double heldAsDouble(long double v) { return v == 0 ? 0 : halfSpacing(v) / std::fabs(v); }

/** Whether the Double (Single) v is exactly the shortest decimal that reads
 *  back to it (1, 0.5, 1E+20): a number typed so is held without rounding. The
 *  Double's exact decimal expansion (printf writes every digit) has no
 *  significant digit beyond those of the shortest text. */
template <class Real>
inline bool typedExactly(Real v) {
    if (v == 0) return true;
    char exact[1200], brief[40];
    std::snprintf(exact, sizeof exact, "%.1100e", static_cast<double>(std::fabs(v)));
    const std::string shortestText{brief, std::to_chars(brief, brief + sizeof brief, std::fabs(v), std::chars_format::scientific).ptr};
    auto digitsOf = [](const std::string& t) {
        std::string d;
        for (char ch : t.substr(0, t.find('e')))
            if (ch >= '0' && ch <= '9') d += ch;
        while (!d.empty() && d.back() == '0') d.pop_back();
        return d;
    };
    const std::string e1 = std::string(exact).substr(std::string(exact).find('e')), e2 = shortestText.substr(shortestText.find('e'));
    return digitsOf(exact) == digitsOf(shortestText) && std::atoi(e1.c_str() + 1) == std::atoi(e2.c_str() + 1);
}

/** heldAsDouble(v) for a typed number: 0 where it is held exactly. */
inline long double typedRounding(long double v) { return typedExactly(static_cast<double>(v)) ? 0 : heldAsDouble(v); }

} // namespace reactor_test
