#include "labcalc/protocol.h"

#include "labcalc/file_replace.h"
#include "platform/numtext.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

namespace dosmo {
namespace {

std::string zweiStellen(int v) {
    v = ((v % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// Characters of a UTF-8 text (formulas may hold any typed character).
size_t zeichenZahl(const std::string& t) {
    return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// A "-" that is the sign of a number or of an exponent: a digit (or a point
// and a digit) follows, and it stands at the start of an item or after the
// "E" of a mantissa.
bool istVorzeichen(const std::string& t, size_t i) {
    const size_t n = t.size();
    const bool zahlFolgt = i + 1 < n && (istZiffer(t[i + 1]) || (t[i + 1] == '.' && i + 2 < n && istZiffer(t[i + 2])));
    if (!zahlFolgt) return false;
    if (i == 0) return true;
    const char v = t[i - 1];
    if (v == 'E' || v == 'e') return i >= 2 && (istZiffer(t[i - 2]) || t[i - 2] == '.');
    return v == ' ' || v == '\t' || v == '|' || v == ';' || v == '\n' || v == '\r' || v == '=';
}

void zeileAnhaengen(DosmoState& s, const std::string& etikett, const std::array<std::string, 7>& zellen) {
    s.ProtokollText += etikett;
    for (int i = 1; i <= s.AnzKomponenten; ++i) s.ProtokollText += "|" + zellen[static_cast<size_t>(i)];
    s.ProtokollText += s.ProtZeilenwechsel;
}

} // namespace

std::string datumText(int jahr, int monat, int tag) {
    return zweiStellen(tag) + "." + zweiStellen(monat) + "." + zweiStellen(jahr);
}

std::string heuteText() {
    const std::time_t jetzt = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    localtime_r(&jetzt, &t);
    return datumText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

void SchreibProtKopf(DosmoState& s, const std::string& datum) {
    s.ProtZeilenwechsel = kProtZeilenwechsel;
    s.ProtokollText = s.ProtZeilenwechsel + "Dosmo-Protokoll vom  " + datum + s.ProtZeilenwechsel;
}

std::string modusUeberschrift(int modus) {
    switch (modus) {
    case 1: return "Umrechnung von Stoffmengenanteilen in Massenanteile";
    case 2: return "Umrechnung von Massenanteilen in Stoffmengenanteile";
    case 3: return "Umrechnung von Massen in Stoffmengen- und Massenanteile";
    case 4: return "Berechnung von Einwaage-Rezepturen, Vorgabe von Massenanteilen und Probevolumen";
    case 5: return "Berechnung von Einwaage-Rezepturen, Vorgabe von Stoffmengenant. und Probevolumen";
    default: return {};
    }
}

void SchreibModusKopf(DosmoState& s) {
    if (s.MischModus < 1 || s.MischModus > 5) return;
    s.ProtokollText += s.ProtZeilenwechsel + modusUeberschrift(s.MischModus) + "\r\n";
}

std::string protZelle(float v) {
    std::string z = num::singleText(v);
    z.resize(kZellenBreite, ' ');
    return z;
}

void SchreibProtKomponenten(DosmoState& s) {
    const int n = s.AnzKomponenten;
    s.ProtokollText += s.ProtZeilenwechsel;
    size_t laenge = 0;
    for (int i = 1; i <= n; ++i) laenge = std::max(laenge, zeichenZahl(s.KompFormel[static_cast<size_t>(i)]));
    for (int i = 1; i <= n; ++i) {
        const std::string& f = s.KompFormel[static_cast<size_t>(i)];
        s.ProtokollText += "Stoff(" + std::to_string(i) + ") = " + f + std::string(laenge - zeichenZahl(f), ' ') +
                           " ;M/ (kg/kmol) = " + num::singleText(s.KompMolmasse[static_cast<size_t>(i)]) +
                           s.ProtZeilenwechsel;
    }
}

void SchreibProtTabelle(DosmoState& s, int16_t& ProtKopfNoetig) {
    s.ProtZeilenwechsel = kProtZeilenwechsel;
    const std::string& zw = s.ProtZeilenwechsel;
    const int n = s.AnzKomponenten;
    const bool rezept = s.MischModus == 4 || s.MischModus == 5;
    const std::string regel(rezept ? 74 : static_cast<size_t>(14 * n + 16), '-');
    std::string& p = s.ProtokollText;

    if (ProtKopfNoetig) {
        ProtKopfNoetig = 0;
        if (rezept) {
            p += "Probe-Volumen V /cm^3 =" + num::singleText(static_cast<float>(s.ProbeVolumen)) + zw;
            p += regel + zw;
            p += std::string(9, ' ') + "| Massenanteil" + "|  Molanteil  " + "| rho /kg/m^3 " + "|   m /g      " +
                 "|  V /cm^3    " + zw;
            p += regel + zw;
        } else {
            p += zw + regel + zw + std::string(16, ' ');
            for (int i = 1; i <= n; ++i) p += "|Stoff(" + std::to_string(i) + ")     ";
            p += zw + regel + zw;
        }
    }

    std::array<std::string, 7> vMol, vMasse, massenanteil, molanteil, einwaage, dichte, volumen;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        vMol[i] = protZelle(static_cast<float>(s.KompVorgabeMolanteil[i]));
        vMasse[i] = protZelle(static_cast<float>(s.KompVorgabeMasse[i]));
        massenanteil[i] = protZelle(s.KompMassenanteil[i]);
        molanteil[i] = protZelle(s.KompMolanteil[i]);
        einwaage[i] = protZelle(s.KompEinwaage[i]);
        dichte[i] = protZelle(static_cast<float>(static_cast<double>(s.KompDichte[i]) * 1000.0));
        volumen[i] = protZelle(s.KompVolumen[i]);
    }

    const bool prozent = s.ProzentAnzeige != 0;
    const std::string stoffmenge = prozent ? "Stoffmenge (%)  " : "Stoffm.-anteil  ";
    const std::string massen = prozent ? "Massenanteil (%)" : "Massenanteil    ";
    switch (s.MischModus) {
    case 1:
        zeileAnhaengen(s, stoffmenge, vMol);
        zeileAnhaengen(s, massen, massenanteil);
        break;
    case 2:
        zeileAnhaengen(s, massen, vMasse);
        zeileAnhaengen(s, stoffmenge, molanteil);
        break;
    case 3:
        zeileAnhaengen(s, "Einwaagen m/g   ", vMasse);
        zeileAnhaengen(s, massen, massenanteil);
        zeileAnhaengen(s, stoffmenge, molanteil);
        break;
    case 4:
    case 5:
        for (size_t i = 1; i <= static_cast<size_t>(n); ++i)
            p += "Stoff(" + std::to_string(i) + ") |" + massenanteil[i] + "|" + molanteil[i] + "|" + dichte[i] + "|" +
                 einwaage[i] + "|" + volumen[i] + zw;
        break;
    default: return;
    }
    if (rezept) p += regel + zw;
    else p += zw + regel + zw;
}

std::string protokollFuerTabelle(const std::string& text, bool dezimalKomma) {
    std::string aus;
    aus.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && dezimalKomma) aus += ',';
        else if (c == '|' || c == ';') aus += '\t';
        else if (c == '-' && !istVorzeichen(text, i)) aus += ' ';
        else aus += c;
    }
    return aus;
}

bool SchreibProtFile(const std::string& pfad, const std::string& text, std::string& fehler) {
    return dateiErsetzen(pfad, text + "\r\n", fehler);
}

} // namespace dosmo
