// The unit converter over what its box takes: a value typed key by key, with
// a decimal comma or point, in plain or exponent form, in any unit of any
// quantity, shows in every other row the value its typed digits decide, to
// the seven digits a row shows. The reference is computed here: by factor in
// long double from the typed text, the temperatures as exact fractions of
// the typed digits (a temperature near the zero of another scale is a
// difference of two nearly equal numbers).
#include "labcalc/dosmo_program.h"
#include "labcalc/units.h"
#include "labcalc/ui/frm_units.h"
#include "labcalc/ui/mdi_dosmo.h"
#include "support/property.h"
#include "support/read_number.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace dosmo;

namespace {

using i128 = __int128;

/** ±digits · 10^exp10, exactly as typed. */
struct Decimal {
    bool neg = false;
    std::string digits = "0"; // no leading zeros unless "0"
    int exp10 = 0;
};

/** The typed text of d: plain ("-273.1499", ".05", "0.05", "12") or exponent
    form ("2.5E-7", "2.5e-7"); `comma` types a comma for the point. */
std::string typedText(const Decimal& d, bool exponentForm, bool leadingZero, bool smallE, bool comma) {
    const char point = comma ? ',' : '.';
    std::string s = d.neg ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (exponentForm) {
        s += d.digits[0];
        if (n > 1) s += point + d.digits.substr(1);
        s += smallE ? 'e' : 'E';
        s += std::to_string(d.exp10 + n - 1);
        return s;
    }
    const int intDigits = n + d.exp10; // digits before the point
    if (intDigits <= 0) {
        if (leadingZero) s += '0';
        s += point + std::string(static_cast<std::size_t>(-intDigits), '0') + d.digits;
    } else if (d.exp10 >= 0) {
        s += d.digits + std::string(static_cast<std::size_t>(d.exp10), '0');
    } else {
        s += d.digits.substr(0, static_cast<std::size_t>(intDigits)) + point + d.digits.substr(static_cast<std::size_t>(intDigits));
    }
    return s;
}

/** d as the integer d · 10^scale, if its magnitude stays below 10^maxDigits. */
std::optional<i128> scaled(const Decimal& d, int scale, int maxDigits = 36) {
    const int shift = d.exp10 + scale;
    if (shift < 0) return std::nullopt;
    i128 v = 0;
    i128 limit = 1;
    for (int i = 0; i < maxDigits; ++i) limit *= 10;
    for (char c : d.digits) {
        v = v * 10 + (c - '0');
        if (v > limit) return std::nullopt;
    }
    for (int i = 0; i < shift; ++i) {
        v *= 10;
        if (v > limit) return std::nullopt;
    }
    return d.neg ? -v : v;
}

Decimal fromScaled(i128 v, int scale) {
    Decimal d;
    d.neg = v < 0;
    if (v < 0) v = -v;
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v > 0);
    d.digits = s;
    d.exp10 = -scale;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back(), ++d.exp10;
    if (d.digits == "0") d.neg = false, d.exp10 = 0;
    return d;
}

// --- temperatures: T/K = (x + a/100) · p/q of each scale ------------------------------

struct Scale {
    long long a; // offset in hundredths of the unit
    long long p, q;
};
// K, mK, °C, °F, °R, °Ré (rows 1..6)
const Scale kScales[7] = {{0, 1, 1}, {0, 1, 1}, {0, 1, 1000}, {27315, 1, 1}, {45967, 5, 9}, {0, 5, 9}, {21852, 5, 4}};

/** Temperature x (row `from`) in row `to`, exactly while the typed digits fit
    the fractions, else in long double (then far from every zero). */
long double temperature(const Decimal& x, int from, int to) {
    const Scale& s = kScales[from];
    const Scale& t = kScales[to];
    // t = (x + a_s/100) · p_s q_t / (q_s p_t) - a_t/100 = (x·100·sn + a_s·sn - a_t·sd) / (100·sd)
    const long long sn = s.p * t.q, sd = s.q * t.p;
    const i128 c = static_cast<i128>(s.a) * sn - static_cast<i128>(t.a) * sd; // hundredths · sd
    // |x·10^scale| < 1e31 and scale <= 27 keep every product below 1e37
    for (int scale = 0; scale <= 27; ++scale) {
        const auto X = scaled(x, scale, 31);
        if (!X) continue;
        i128 pow10 = 1;
        for (int i = 0; i < scale; ++i) pow10 *= 10;
        const i128 num = *X * 100 * sn + c * pow10;
        const i128 den = static_cast<i128>(100) * sd * pow10;
        return static_cast<long double>(num) / static_cast<long double>(den);
    }
    const long double v = testing_support::readNumber<long double>(typedText(x, true, false, false, false));
    return v * sn / sd + static_cast<long double>(c) / (100.0L * sd);
}

// Typed values of a temperature scale near which another scale passes its zero.
const char* const kNearZero[7][3] = {{},
                                     {"273.15", "255.3722222222222222", "0"},
                                     {"273150", "255372.2222222222222", "0"},
                                     {"-273.15", "-17.77777777777777778", "0"},
                                     {"-459.67", "32", "0"},
                                     {"491.67", "459.67", "0"},
                                     {"-218.52", "-14.22222222222222222", "0"}};

Decimal parsed(const std::string& plain) {
    Decimal d;
    std::string s = plain;
    if (s[0] == '-') d.neg = true, s.erase(0, 1);
    const std::size_t dot = s.find('.');
    if (dot != std::string::npos) {
        d.exp10 = -static_cast<int>(s.size() - dot - 1);
        s.erase(dot, 1);
    }
    const std::size_t nz = s.find_first_not_of('0');
    d.digits = nz == std::string::npos ? "0" : s.substr(nz);
    if (d.digits == "0") d.neg = false, d.exp10 = 0;
    return fromScaled(*scaled(d, 30), 30);
}

// --- draws ----------------------------------------------------------------------------

rc::Gen<std::string> digitString(int maxDigits) {
    return rc::gen::mapcat(testing_support::anyOf(1, maxDigits + 1), [](int n) {
        return rc::gen::map(rc::gen::container<std::vector<int>>(static_cast<std::size_t>(n), testing_support::anyOf(0, 10)),
                            [](const std::vector<int>& v) {
                                std::string s;
                                for (int d : v) s += static_cast<char>('0' + d);
                                if (s[0] == '0') s[0] = '1';
                                return s;
                            });
    });
}

/** Any value a user types: up to 17 significant digits over the Double range. */
Decimal anyValue() {
    Decimal d;
    if (*rc::gen::weightedElement<int>({{1, 0}, {39, 1}}) == 0) return d; // zero
    d.neg = *rc::gen::weightedElement<int>({{4, 0}, {1, 1}}) == 1;
    d.digits = *digitString(17);
    const int n = static_cast<int>(d.digits.size());
    // magnitudes mostly where lab values lie, now and then up to the Double's ends
    const int magnitude = *rc::gen::weightedOneOf<int>({{6, testing_support::anyOf(-8, 9)},
                                                        {3, testing_support::anyOf(-45, 46)},
                                                        {1, testing_support::anyOf(-300, 301)}});
    d.exp10 = magnitude - n + 1;
    return d;
}

/** A temperature typed close to where another scale passes its zero:
    its near-zero value plus or minus up to 6 digits at the 3rd to 20th
    decimal. */
Decimal nearZero(int from) {
    const Decimal c = parsed(kNearZero[from][*testing_support::anyOf(0, 3)]);
    const int k = *testing_support::anyOf(3, 21);
    Decimal delta;
    delta.neg = *rc::gen::arbitrary<bool>();
    delta.digits = *digitString(6);
    delta.exp10 = -k;
    const i128 sum = *scaled(c, 30) + *scaled(delta, 30);
    return fromScaled(sum, 30);
}

void key(QWidget* w, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

/** Half a unit of the seventh significant digit of v. */
long double halfSeventh(long double v) {
    if (v == 0) return 0;
    return 0.5L * std::pow(10.0L, std::floor(std::log10(std::fabs(v))) - 6);
}

} // namespace

TEST(ConverterProperty, EveryRowShowsWhatTheTypedDigitsDecide) {
    QTemporaryDir folder;
    DosmoState s;
    testing_support::ScriptedMessages msg;
    MDIDosmo main(s, msg, nullptr, folder.path().toStdString());
    main.show();
    Frmunits* u = main.units();
    ASSERT_NE(u, nullptr);

    testing_support::checkProperty(400, [&] {
        const bool temp = *rc::gen::weightedElement<int>({{1, 1}, {2, 0}}) == 1;
        const int q = temp ? kTemperatur : *rc::gen::suchThat(testing_support::anyOf(1, kGaskonstante), [](int g) {
            return g != kTemperatur;
        });
        const int n = std::min(anzahlEinheiten(s, q), kMaxEinheiten);
        const int from = *testing_support::anyOf(1, n + 1);
        const Decimal x = temp && *rc::gen::arbitrary<bool>() ? nearZero(from) : anyValue();
        const bool exponentForm = x.exp10 + static_cast<int>(x.digits.size()) > 21 || x.exp10 < -24 ||
                                  *rc::gen::weightedElement<int>({{3, 0}, {1, 1}}) == 1;
        const bool comma = *rc::gen::arbitrary<bool>();
        const std::string typed =
            typedText(x, exponentForm, *rc::gen::arbitrary<bool>(), *rc::gen::arbitrary<bool>(), comma);
        RC_TAG(temp ? "temperature" : "by factor");

        u->cmbEinheiten()->setCurrentIndex(q - 1);
        u->eintragWahl(q - 1);
        u->optQuant(from)->click();
        QLineEdit* in = u->txtQuantInput();
        in->selectAll();
        for (char c : typed) key(in, QChar(c).toUpper().unicode(), QString(QChar(c)));
        key(in, Qt::Key_Return, "\r");

        const long double typedValue = testing_support::readNumber<long double>(typed);
        for (int row = 1; row <= n; ++row) {
            if (row == from) continue;
            const long double exact = temp ? temperature(x, from, row)
                                           : typedValue / s.EinheitFaktor[q][from] * s.EinheitFaktor[q][row];
            const std::string shown = u->txtWert(row)->text().toStdString();
            std::ostringstream what;
            what.precision(21);
            what << "entry " << q << ", typed \"" << typed << "\" in row " << from << ": row " << row << " shows \""
                 << shown << "\", exact " << exact;
            RC_LOG() << what.str() << "\n";
            if (std::fabs(exact) > DBL_MAX) {
                RC_ASSERT(shown.find("Überlauf") != std::string::npos);
                continue;
            }
            std::string compact;
            for (char c : shown)
                if (c != ' ') compact += c;
            const long double v = testing_support::readNumber<long double>(compact);
            RC_ASSERT(std::isfinite(v));
            // a row in plain form shows a Single: its rounding comes on top
            const bool single = shown.find(" E") == std::string::npos;
            const long double allowed = halfSeventh(v) * (1 + 1e-9L) +
                                        (single ? std::ldexp(1.0L, -24) : 1e-15L) * std::fabs(exact) + 1e-320L;
            RC_ASSERT(std::fabs(v - exact) <= allowed);
        }
    });
}
