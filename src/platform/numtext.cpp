#include "platform/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

namespace num {
namespace {

// A finite number as decimal digits: |v| = d[0].d[1]d[2]... x 10^e, with no
// trailing zeros in d; d is empty for zero.
struct Digits {
    bool neg = false;
    std::string d;
    int e = 0;
};

void stripTrailingZeros(Digits& x) {
    while (!x.d.empty() && x.d.back() == '0') x.d.pop_back();
    if (x.d.empty()) x.e = 0;
}

// The value correctly rounded to `sig` significant digits (to_chars rounds the
// exact binary value; exact ties go to the even digit).
template <class T>
Digits decompose(T v, int sig) {
    Digits x;
    if (v == 0) return x;
    x.neg = v < 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t ePos = s.find('e');
    for (char c : s.substr(0, ePos))
        if (c != '.') x.d += c;
    std::string_view ex = s.substr(ePos + 1);
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), x.e);
    stripTrailingZeros(x);
    return x;
}

// Keeps the first `keep` digits, rounding the rest half away from zero (done on
// the decimal digits, so 0.015 given as "15e-3" becomes 0.02 at two decimals).
void roundTo(Digits& x, int keep) {
    if (x.d.empty() || keep >= static_cast<int>(x.d.size())) return;
    if (keep < 0) {
        x = Digits{};
        return;
    }
    const bool up = x.d[static_cast<std::size_t>(keep)] >= '5';
    x.d.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[static_cast<std::size_t>(i)] == '9') x.d[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++x.d[static_cast<std::size_t>(i)];
        } else {
            x.d.insert(x.d.begin(), '1');
            ++x.e;
        }
    }
    bool neg = x.neg;
    stripTrailingZeros(x);
    x.neg = x.d.empty() ? false : neg;
}

char digitAt(const Digits& x, int i) {
    return (i >= 0 && i < static_cast<int>(x.d.size())) ? x.d[static_cast<std::size_t>(i)] : '0';
}

std::string exponentText(int e, bool alwaysSign, int minDigits) {
    std::string s;
    if (e < 0) s += '-';
    else if (alwaysSign) s += '+';
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, std::abs(e));
    std::string digits(buf, r.ptr);
    if (static_cast<int>(digits.size()) < minDigits) s.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return s + digits;
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

// The general number form of boxes and files (C's %.<sig>G): fixed notation
// while the decimal exponent of the rounded value lies in -5 < e < sig, so for
// Single (7 digits) 1E-04 <= |v| < 1E+07 is written fixed and 1E-05, 1E+07 in
// exponent form; for Double (15 digits) 1E-04 <= |v| < 1E+15. The exponent has
// a sign and at least two digits. Returns the magnitude only, with a "0" before
// the separator of a magnitude below 1.
std::string magnitudeText(const Digits& x, int sig, char sep) {
    if (x.d.empty()) return "0";
    std::string s;
    if (x.e > -5 && x.e < sig) {
        if (x.e >= 0) {
            for (int i = 0; i <= x.e; ++i) s += digitAt(x, i);
            if (static_cast<int>(x.d.size()) > x.e + 1) {
                s += sep;
                s.append(x.d, static_cast<std::size_t>(x.e + 1), std::string::npos);
            }
        } else {
            s = "0";
            s += sep;
            s.append(static_cast<std::size_t>(-x.e - 1), '0');
            s += x.d;
        }
    } else {
        s += x.d[0];
        if (x.d.size() > 1) {
            s += sep;
            s.append(x.d, 1, std::string::npos);
        }
        s += 'E';
        s += exponentText(x.e, true, 2);
    }
    return s;
}

// The box and file form: "." always, no "0" before the point.
std::string strMagnitude(const Digits& x, int sig) {
    std::string s = magnitudeText(x, sig, '.');
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return s;
}

template <class T>
std::string strText(T v, int sig, bool leadingBlank) {
    if (!std::isfinite(v)) {
        std::string s = nonFinite(static_cast<double>(v));
        return (leadingBlank && s[0] != '-') ? " " + s : s;
    }
    const Digits x = decompose(v, sig);
    const std::string m = strMagnitude(x, sig);
    if (x.neg) return "-" + m;
    return leadingBlank ? " " + m : m;
}

// ---- Format patterns --------------------------------------------------------

struct Pattern {
    std::string lead;       // literals before the number
    std::string afterInt;   // literals among the integer placeholders
    std::string afterFrac;  // literals after the mantissa (before "E")
    std::string tail;       // literals after the exponent
    int intPlaces = 0, intZeros = 0;
    bool grouping = false;
    bool point = false;
    int fracZeros = 0, fracPlaces = 0;
    bool sci = false;
    char expLetter = 'E';
    bool expPlus = false;
    int expZeros = 0;
};

Pattern parsePattern(std::string_view p) {
    Pattern pt;
    enum { Lead, Int, Frac, Exp } part = Lead;
    auto literal = [&](char c) {
        switch (part) {
        case Lead: pt.lead += c; break;
        case Int: pt.afterInt += c; break;
        case Frac: pt.afterFrac += c; break;
        case Exp: pt.tail += c; break;
        }
    };
    bool expDigitsSeen = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            literal(p[++i]);
        } else if (c == '"') {
            while (++i < p.size() && p[i] != '"') literal(p[i]);
        } else if (part == Exp) {
            if ((c == '0' || c == '#') && !expDigitsSeen) {
                if (c == '0') ++pt.expZeros;
                if (i + 1 >= p.size() || (p[i + 1] != '0' && p[i + 1] != '#')) expDigitsSeen = true;
            } else {
                expDigitsSeen = true;
                literal(c);
            }
        } else if (c == '0' || c == '#') {
            if (part == Frac) {
                ++pt.fracPlaces;
                if (c == '0') pt.fracZeros = pt.fracPlaces;
            } else {
                part = Int;
                ++pt.intPlaces;
                if (c == '0') ++pt.intZeros;
            }
        } else if (c == '.' && !pt.point && part != Frac) {
            pt.point = true;
            part = Frac;
        } else if (c == ',' && part == Int) {
            pt.grouping = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-') &&
                   (pt.intPlaces > 0 || pt.fracPlaces > 0)) {
            pt.sci = true;
            pt.expLetter = c;
            pt.expPlus = p[++i] == '+';
            part = Exp;
        } else {
            literal(c);
        }
    }
    return pt;
}

void group(std::string& intText, char groupSep) {
    for (int i = static_cast<int>(intText.size()) - 3; i > 0; i -= 3)
        intText.insert(static_cast<std::size_t>(i), 1, groupSep);
}

std::string applyPattern(Digits x, const Pattern& pt, char sep) {
    std::string intText, fracText, expText;
    if (pt.sci) {
        // One digit before the point when the pattern has integer places,
        // else a mantissa below 1 (".1500000E+01").
        const int m = pt.intPlaces > 0 ? 1 : 0;
        roundTo(x, std::max(m + pt.fracPlaces, 1));
        const int exp = x.d.empty() ? 0 : x.e + 1 - m;
        if (m) intText = digitAt(x, 0);
        for (int i = 0; i < pt.fracPlaces; ++i) fracText += digitAt(x, m + i);
        expText = pt.expLetter + exponentText(exp, pt.expPlus, std::max(pt.expZeros, 1));
    } else {
        roundTo(x, x.e + 1 + pt.fracPlaces);
        if (!x.d.empty())
            for (int i = 0; i <= x.e; ++i) intText += digitAt(x, i);
        for (int i = 1; i <= pt.fracPlaces; ++i) fracText += digitAt(x, x.e + i);
        if (x.d.empty()) fracText.assign(static_cast<std::size_t>(pt.fracPlaces), '0');
    }
    while (static_cast<int>(fracText.size()) > pt.fracZeros && fracText.back() == '0') fracText.pop_back();
    if (static_cast<int>(intText.size()) < pt.intZeros)
        intText.insert(0, static_cast<std::size_t>(pt.intZeros) - intText.size(), '0');
    if (pt.grouping) group(intText, sep == ',' ? '.' : ',');

    std::string s;
    // No minus in front of a number that shows as zero.
    if (x.neg && !x.d.empty()) s += '-';
    s += pt.lead;
    s += intText;
    s += pt.afterInt;
    if (pt.point) {
        s += sep;
        s += fracText;
    }
    s += pt.afterFrac;
    s += expText;
    s += pt.tail;
    return s;
}

template <class T>
std::string formatDigits(T v, std::string_view pattern, char decimalSep, int sig) {
    if (!std::isfinite(v)) return nonFinite(static_cast<double>(v));
    if (pattern.empty()) {
        const Digits x = decompose(v, sig);
        return (x.neg ? "-" : "") + magnitudeText(x, sig, decimalSep);
    }
    return applyPattern(decompose(v, sig), parsePattern(pattern), decimalSep);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string singleText(float v) { return strText(v, 7, true); }

std::string doubleText(double v) { return strText(v, 15, true); }

std::string singleItem(float v) {
    // Seven digits, the Single's form in every file, where reading and writing
    // again gives the same text. Near 1E+28 two floats print alike, and the one that does not come
    // back would change at every save: it gets the digits that find it again.
    std::string s = strText(v, 7, false);
    if (!std::isfinite(v)) return s;
    auto readsBack = [](const std::string& text, double& back) {
        back = val(text);
        return fitsSingle(back);  // as the files read a Single
    };
    double back = 0;
    if (readsBack(s, back) && strText(static_cast<float>(back), 7, false) == s) return s;
    for (int sig = 8; sig <= 9; ++sig) {
        s = strText(v, sig, false);
        if (readsBack(s, back) && static_cast<float>(back) == v) return s;
    }
    return s;
}

std::string doubleItem(double v) {
    std::string s = strText(v, 15, false);
    // Rounded to 15 digits the largest values pass the largest Double
    // (1.79769313486232E+308) and would read back as an overflow: cut instead.
    if (std::isfinite(v) && !std::isfinite(val(s))) {
        for (double w = v; !std::isfinite(val(s));) {
            w = std::nextafter(w, 0.0);
            s = strText(w, 15, false);
        }
    }
    return s;
}

std::string systemText(double v, char decimalSep, int digits) {
    if (!std::isfinite(v)) return nonFinite(v);
    digits = std::clamp(digits, 1, 17);
    const Digits x = decompose(v, digits);
    return (x.neg ? "-" : "") + magnitudeText(x, digits, decimalSep);
}

double val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';

    const std::size_t start = i;
    int mantDigits = 0, intDigits = 0, fracDigits = 0;
    int firstIntDigit = 0;  // 1-based index of the first non-zero integer digit
    int firstFracDigit = 0; // 1-based index of the first non-zero fraction digit
    bool inFrac = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantDigits;
            if (inFrac) {
                ++fracDigits;
                if (c != '0' && !firstIntDigit && !firstFracDigit) firstFracDigit = fracDigits;
            } else {
                ++intDigits;
                if (c != '0' && !firstIntDigit) firstIntDigit = intDigits;
            }
        } else if ((c == '.' || c == ',') && !inFrac) {
            inFrac = true;
        } else {
            break;
        }
    }
    if (mantDigits == 0) return 0.0;
    // Decimal exponent of the leading digit, used only to tell overflow from underflow.
    const long long lead = firstIntDigit ? intDigits - firstIntDigit : -firstFracDigit;
    std::size_t end = i;
    long long exp = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        bool expNeg = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNeg = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exp < 100000) exp = exp * 10 + (text[j] - '0');
                ++j;
            }
            if (expNeg) exp = -exp;
            end = j;
        }
    }
    double v = 0.0;
    std::string number(text.substr(start, end - start));
    std::replace(number.begin(), number.end(), ',', '.');
    const auto r = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // A reader that must not crash gives infinity for a magnitude too
        // large (callers that must report the overflow test std::isfinite)
        // and 0 for one too small.
        const bool tooLarge = (firstIntDigit || firstFracDigit) && lead + exp > 0;
        v = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return neg ? -v : v;
}

TypedDigits typedDigits(std::string_view text) {
    TypedDigits d;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.neg = text[i++] == '-';
    bool inFrac = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (!d.digits.empty() || c != '0') d.digits += c;
            if (inFrac) --d.exp;
        } else if ((c == '.' || c == ',') && !inFrac) {
            inFrac = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        const bool expNeg = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        long long exp = 0;
        for (; j < text.size() && isDigit(text[j]) && exp < 100000; ++j) exp = exp * 10 + (text[j] - '0');
        d.exp += expNeg ? -exp : exp;
    }
    return d;
}

namespace {

/** The number digits · 10^exp as T (0 for no digits; none where T cannot hold it). */
template <class T>
std::optional<T> digitsAs(const std::string& digits, long long exp) {
    if (digits.empty()) return T{0};
    const std::string number = digits + "E" + std::to_string(exp);
    T r = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), r, std::chars_format::general);
    if (ec != std::errc{}) return std::nullopt;
    return r;
}

/** 1 - the typed value as T, from its digits where it lies near 1. */
template <class T>
T complementAs(std::string_view text, T typed) {
    const double v = val(text);
    // Away from 1 the difference in T keeps its digits; within, the value
    // is a digit string m times 10^-s, and 1 - v = (10^s - m) / 10^s exactly.
    if (!(v >= 0.5 && v <= 2)) return 1 - typed;
    const TypedDigits digits = typedDigits(text);
    std::string m = digits.digits;
    const long long s = -digits.exp;
    // v lies in 0.5..2, so m has about s digits; s <= 0 makes v the integer 1 or 2
    if (s <= 0 || m.size() > static_cast<std::size_t>(s) + 1) return 1 - typed;
    const std::size_t n = static_cast<std::size_t>(s) + 1;
    m.insert(0, n - m.size(), '0');
    std::string one(n, '0');
    one[0] = '1';
    const bool below = m <= one;
    const std::string& big = below ? one : m;
    const std::string& small = below ? m : one;
    std::string d(n, '0');
    int borrow = 0;
    for (std::size_t k = n; k-- > 0;) {
        int x = (big[k] - '0') - (small[k] - '0') - borrow;
        borrow = x < 0;
        d[k] = static_cast<char>('0' + (x < 0 ? x + 10 : x));
    }
    const auto first = d.find_first_not_of('0');
    const T r = first == std::string::npos ? 0 : digitsAs<T>(d.substr(first), -s).value_or(0);
    return below ? r : -r;
}

} // namespace

double complement(std::string_view text) { return complementAs<double>(text, val(text)); }

long double valLong(std::string_view text) {
    const TypedDigits d = typedDigits(text);
    const std::optional<long double> v = digitsAs<long double>(d.digits, d.exp);
    // beyond what a long double holds: as val reads it
    if (!v) return val(text);
    return d.neg ? -*v : *v;
}

long double complementLong(std::string_view text) { return complementAs<long double>(text, valLong(text)); }

std::string format(double v, std::string_view pattern, char decimalSep) {
    return formatDigits(v, pattern, decimalSep, 15);
}

std::string formatSingle(float v, std::string_view pattern, char decimalSep) {
    return formatDigits(v, pattern, decimalSep, 7);
}

bool isDecimalComma(std::string_view systemTextOfOneAndAHalf) {
    return systemTextOfOneAndAHalf.find(',') != std::string_view::npos;
}

} // namespace num
