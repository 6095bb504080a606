#include "labcalc/dosmo_project.h"

#include "labcalc/file_replace.h"
#include "platform/codepage.h"
#include "labcalc/units.h"
#include "platform/numtext.h"
#include "shared/save_checks.h"
#include "platform/textfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace dosmo {
namespace {

const std::string kNl = "\r\n";

// Integers as the file writes them: a blank before a value that is not negative.
std::string druckZahl(int v) { return (v < 0 ? "" : " ") + std::to_string(v); }

// A text that the reader would not give back whole (a comma, a leading
// quote, blanks at either end) is enclosed in double quotes, with each quote
// inside doubled.
std::string textItem(const std::string& t) {
    if (t.empty()) return t;
    const bool quoten = t.find(',') != std::string::npos || t.front() == '"' || t.front() == ' ' ||
                        t.front() == '\t' || t.back() == ' ' || t.back() == '\t';
    if (!quoten) return t;
    std::string q = "\"";
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::optional<double> zahlAus(const std::string& it) {
    if (it.empty()) return std::nullopt;
    const char* a = it.data();
    const char* e = a + it.size();
    if (*a == '+') ++a;
    double v = 0;
    const auto r = std::from_chars(a, e, v);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A 16-bit integer; fractions round half to even, values beyond the range
// fail like an overflow.
std::optional<int16_t> ganzzahlAus(const std::string& it) {
    const auto v = zahlAus(it);
    if (!v) return std::nullopt;
    const double r = std::nearbyint(*v);
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int16_t>(r);
}

// A refused value as the warning quotes it: a value a person could have
// typed (printable ASCII, at most its first 20 characters); anything else is
// a damaged line whose bytes would only show as garbled signs, so the warning
// names its line and not its bytes.
std::string auszug(const std::string& roh) {
    constexpr size_t kMax = 20;
    const bool lesbar = std::all_of(roh.begin(), roh.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (!lesbar) return "unlesbare Zeichen";
    return roh.size() <= kMax ? roh : roh.substr(0, kMax) + "...";
}

// Comma-separated items by the rules the project files are written with.
class ItemLeser {
public:
    explicit ItemLeser(std::string_view t) : t_(t) {}

    /** The whole rest of the current line; empty at the end of the text. */
    std::optional<std::string> ganzeZeile() {
        if (amEnde()) return std::nullopt;
        const size_t a = p_;
        while (p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        std::string z(t_.substr(a, p_ - a));
        zeilenende();
        return z;
    }

    /** The next item: leading blanks skipped; a quoted text up to its closing
     *  quote, otherwise up to a comma or the end of the line (trailing blanks
     *  dropped). */
    std::optional<std::string> item() {
        if (amEnde()) return std::nullopt;
        itemZeile_ = zeile_;
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t')) ++p_;
        std::string it;
        if (p_ < t_.size() && t_[p_] == '"') {
            ++p_;
            for (; p_ < t_.size() && t_[p_] != '\r' && t_[p_] != '\n'; ++p_) {
                if (t_[p_] == '"') {
                    if (p_ + 1 >= t_.size() || t_[p_ + 1] != '"') break;
                    ++p_; // a doubled quote stands for one
                }
                it += t_[p_];
            }
            if (p_ < t_.size() && t_[p_] == '"') ++p_;
            while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
        } else {
            const size_t a = p_;
            while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '\r' && t_[p_] != '\n') ++p_;
            it = std::string(t_.substr(a, p_ - a));
            while (!it.empty() && (it.back() == ' ' || it.back() == '\t')) it.pop_back();
        }
        if (p_ < t_.size() && t_[p_] == ',') ++p_;
        else zeilenende();
        return it;
    }

    /** The line (from 1) where the last item began. */
    int zeile() const { return itemZeile_; }

    /** The first line that was asked for but is missing or has no line end
     *  (the text was cut there); 0 while every line read was whole. */
    int abgebrochen() const { return abgebrochen_; }

private:
    bool amEnde() {
        if (p_ < t_.size()) return false;
        abbruch();
        return true;
    }
    void abbruch() {
        if (abgebrochen_ == 0) abgebrochen_ = zeile_;
    }
    void zeilenende() {
        const size_t vorher = p_;
        if (p_ < t_.size() && t_[p_] == '\r') ++p_;
        if (p_ < t_.size() && t_[p_] == '\n') ++p_;
        if (p_ != vorher) ++zeile_;
        else abbruch(); // the last line ends without its line end: it may be cut
    }
    std::string_view t_;
    size_t p_ = 0;
    int zeile_ = 1;
    int itemZeile_ = 1;
    int abgebrochen_ = 0;
};

} // namespace

void aktivesWerkzeugPruefen(DosmoState& s, const plat::WindowQuery& fenster) {
    if (fenster.IsFormLoaded(kFrmCalcMolmasse) || fenster.IsFormLoaded(kFrmGemische)) return;
    s.AktivesWerkzeug = fenster.IsFormLoaded(kFrmUnits) ? WerkzeugUmrechnung : KeinWerkzeug;
}

std::string projektText(DosmoState& s, const std::string& datum) {
    std::string t;
    t += druckZahl(s.StartOption) + kNl;
    t += datum + kNl;
    t += druckZahl(s.AktivesWerkzeug) + kNl;
    t += druckZahl(s.AnzKomponenten) + kNl;
    t += num::doubleItem(s.ProbeVolumen) + kNl;
    t += druckZahl(s.ProzentAnzeige ? -1 : 0) + kNl;
    t += druckZahl(s.MischModus) + kNl;
    const int n = std::clamp<int>(s.AnzKomponenten, 0, 6);
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        t += textItem(s.KompFormel[i]) + kNl;
        t += num::singleItem(s.KompMolmasse[i]) + kNl;
        t += num::singleItem(s.KompDichte[i]) + kNl;
        t += "0" + kNl + "0" + kNl + "0" + kNl + "0" + kNl; // reserved
    }
    t += std::to_string(s.GewaehlteGroesse) + kNl;
    for (size_t q = 1; q <= kAnzGroessen; ++q) t += druckZahl(s.GewaehlteEinheit[q]) + kNl;
    if (s.LetzteFormel.empty()) s.LetzteFormel = " ";
    t += (s.LetzteFormel == " " ? s.LetzteFormel : textItem(s.LetzteFormel)) + kNl;
    return t;
}

bool speichereProjekt(DosmoState& s, const std::string& pfad, const std::string& datum, plat::Messages& msg) {
    const std::string text = projektText(s, datum);
    if (!vel::confirmCodePageLoss(text, pfad, msg)) return false;
    std::string fehler;
    if (dateiErsetzen(pfad, text, fehler)) return true;
    msg.msgBox(vel::fileErrorText(fehler, pfad, 0), plat::Critical,
               pfad == s.SitzungsDatei ? kTitelSpeicherFehler : kTitelProjektSpeicherFehler);
    return false;
}

namespace {

/** Reads the items of the text into `s` as they come; what the text lacks
 *  stays as it was (ItemLeser::abgebrochen says where it ended). */
ProjektGelesen liesItems(DosmoState& s, ItemLeser& in, bool nurStartOption) {
    ProjektGelesen r;
    r.geoeffnet = true;
    // Each refusal names the line of the value and the value itself.
    auto verweigern = [&](const std::string& was, const std::string& roh) {
        r.verweigert.push_back("- Zeile " + std::to_string(in.zeile()) + ", " + was + ": " + auszug(roh));
    };
    // A whole number item: an empty one is skipped; one that is no 16-bit
    // integer (a text, 99999, 1E999) is refused; a value outside what the
    // field takes is refused by the caller.
    auto ganzzahl = [&](const std::string& was, bool melden = true) -> std::optional<int16_t> {
        const auto roh = in.item();
        if (!roh || roh->empty()) return std::nullopt;
        const auto v = ganzzahlAus(*roh);
        if (!v && melden) verweigern(was, *roh);
        return v;
    };
    auto ganzzahlIn = [&](const std::string& was, auto gilt, bool melden = true) -> std::optional<int16_t> {
        const auto v = ganzzahl(was, melden);
        if (!v || gilt(*v)) return v;
        if (melden) verweigern(was, std::to_string(*v));
        return std::nullopt;
    };

    // Only 0 (automatic) and 1 (on request) are start options; anything else
    // would start manually while the options window shows "automatisch". The
    // first read at start says nothing: the whole read after it does.
    if (auto v = ganzzahlIn("Startoption", [](int o) { return o == 0 || o == 1; }, !nurStartOption)) s.StartOption = *v;
    if (nurStartOption) return r;
    in.ganzeZeile(); // date of writing

    if (auto v = ganzzahlIn("Werkzeug", istWerkzeugCode)) {
        s.AktivesWerkzeug = *v;
        r.werkzeugGelesen = true;
    }
    // A count that is there but not 2..6 (also one beyond 16 bits) is refused.
    bool anzahlVerweigert = false;
    if (auto roh = in.item()) {
        const auto v = ganzzahlAus(*roh);
        if (v && *v >= 2 && *v <= 6) s.AnzKomponenten = *v;
        else {
            verweigern("Anzahl der Komponenten", *roh);
            anzahlVerweigert = true;
        }
    }
    // A number item that is there but no finite number (1E999, nan, text),
    // or for a Single field one beyond the Single range, is refused; an empty
    // one is skipped.
    enum class Feld { Double, Single };
    auto zahl = [&](const std::string& was, Feld feld) -> std::optional<double> {
        const auto roh = in.item();
        if (!roh || roh->empty()) return std::nullopt;
        const auto v = zahlAus(*roh);
        if (!v || (feld == Feld::Single && !num::fitsSingle(*v))) {
            verweigern(was, *roh);
            return std::nullopt;
        }
        return v;
    };
    if (auto v = zahl("Probevolumen", Feld::Double)) s.ProbeVolumen = *v;
    // -1 shows percent; any other whole number fractions
    s.ProzentAnzeige = ganzzahl("Prozentanzeige") == int16_t{-1} ? -1 : 0;
    if (auto v = ganzzahlIn("Modus der Mischungsrechnung", [](int m) { return m >= 0 && m <= 5; })) s.MischModus = *v;
    // The component count places every later line: without it they cannot be read.
    if (anzahlVerweigert) return r;

    for (size_t i = 1; i <= static_cast<size_t>(s.AnzKomponenten); ++i) {
        if (auto v = in.item()) s.KompFormel[i] = *v;
        const std::string stoff = " von Stoff " + std::to_string(i);
        if (auto v = zahl("Molmasse" + stoff, Feld::Single)) s.KompMolmasse[i] = static_cast<float>(*v);
        if (auto v = zahl("Dichte" + stoff, Feld::Single)) s.KompDichte[i] = static_cast<float>(*v);
        for (int k = 0; k < 4; ++k) in.item();
    }
    if (auto v = ganzzahlIn("Größe", [](int g) { return g >= 1 && g <= kAnzGroessen; })) s.GewaehlteGroesse = *v;
    for (int q = 1; q <= kAnzGroessen; ++q) {
        const auto gilt = [&](int e) { return e >= 0 && e <= anzahlEinheiten(s, q); };
        if (auto v = ganzzahlIn("Einheit von Größe " + std::to_string(q), gilt))
            s.GewaehlteEinheit[static_cast<size_t>(q)] = *v;
    }
    if (auto v = in.item()) s.LetzteFormel = *v;
    return r;
}

} // namespace

// Every line the file's layout places (43 + 7 x components) must be there
// whole, or nothing is taken: a file cut short would otherwise mix its first
// lines with what was loaded before.
ProjektGelesen liesProjektText(DosmoState& s, std::string_view text, bool nurStartOption) {
    DosmoState neu = s;
    ItemLeser in(text);
    ProjektGelesen r = liesItems(neu, in, nurStartOption);
    if (in.abgebrochen() != 0) {
        ProjektGelesen abgebrochen;
        abgebrochen.geoeffnet = true;
        abgebrochen.abgebrochenInZeile = in.abgebrochen();
        return abgebrochen;
    }
    s = std::move(neu);
    return r;
}

ProjektGelesen ladeProjekt(DosmoState& s, const std::string& pfad, plat::Messages& msg) {
    std::string inhalt;
    try {
        inhalt = vel::readFileBytes(pfad, kProjektDateiGrenze);
    } catch (const vel::RunError& e) {
        // No session yet at the first start: nothing to say. Whatever else
        // keeps a file from being read is named, and nothing changes.
        if (e.code() != vel::RunErrorCode::FileNotFound)
            msg.msgBox(vel::fileErrorText(e.what(), pfad, 0), plat::Critical, "Ausführung nicht möglich");
        return {};
    }
    const bool nurStartOption = s.NurStartOption != 0;
    const ProjektGelesen r = liesProjektText(s, vel::decodeFileText(inhalt), nurStartOption);
    if (r.abgebrochenInZeile != 0 && !nurStartOption) {
        msg.msgBox(vel::fileErrorText(std::string(vel::runErrorDescription(vel::RunErrorCode::InputPastEnd)) +
                                          ": die Datei ist unvollständig, nichts wurde übernommen.",
                                      pfad, r.abgebrochenInZeile),
                   plat::Critical, "Ausführung nicht möglich");
        return r;
    }
    if (!r.verweigert.empty()) {
        std::string text = "Die Datei" + kNl + pfad + kNl + "enthält unzulässige Werte, die nicht übernommen wurden:";
        for (const std::string& z : r.verweigert) text += kNl + z;
        msg.msgBox(text, plat::Exclamation, "Warnung");
    }
    return r;
}

} // namespace dosmo
