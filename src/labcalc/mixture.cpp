#include "labcalc/mixture.h"

#include "labcalc/protocol.h"
#include "labcalc/sum_formula.h"
#include "platform/numtext.h"

#include <cmath>

namespace dosmo {
namespace {

constexpr double kKlein = 1e-6;
// Given fractions that add up to 100 % in decimal may miss it by a rounding
// error of the binary sum (0.1 + 6.3 + 93.6 gives 100.00000000000001).
constexpr double kSummenToleranz = 1e-9;

size_t idx(int i) { return static_cast<size_t>(i); }

bool alleEndlich(int n, std::initializer_list<const MischSingles*> felder) {
    for (const MischSingles* f : felder)
        for (int i = 1; i <= n; ++i)
            if (!std::isfinite((*f)[idx(i)])) return false;
    return true;
}

// Single results of v(i) / total x 100, or false when the total is too small.
bool anteile(int n, const MischWerte& v, MischSingles& aus) {
    double summe = 0;
    for (int i = 1; i <= n; ++i) summe += v[idx(i)];
    if (!(static_cast<float>(summe) >= kKlein) || !std::isfinite(summe)) return false;
    MischSingles r = aus;
    for (int i = 1; i <= n; ++i) r[idx(i)] = static_cast<float>(100.0 * v[idx(i)] / summe);
    if (!alleEndlich(n, {&r})) return false;
    aus = r;
    return true;
}

// Weighing recipe from mass fractions wd (percent, Double) for the sample volume.
bool rezeptur(const DosmoState& s, const MischWerte& wd, MischSingles& m, MischSingles& V) {
    const int n = s.AnzKomponenten;
    MischWerte v{};
    double vSumme = 0;
    for (int i = 1; i <= n; ++i) {
        v[idx(i)] = wd[idx(i)] / s.KompDichte[idx(i)];
        vSumme += v[idx(i)];
    }
    if (vSumme == 0 || !std::isfinite(vSumme)) return false;
    const double f = s.ProbeVolumen / vSumme;
    MischSingles mm = m, vv = V;
    for (int i = 1; i <= n; ++i) {
        const double vi = f * v[idx(i)];
        vv[idx(i)] = static_cast<float>(vi);
        mm[idx(i)] = static_cast<float>(s.KompDichte[idx(i)] * vi);
    }
    if (!alleEndlich(n, {&mm, &vv})) return false;
    m = mm;
    V = vv;
    return true;
}

} // namespace

bool FuIsMolmassenKomplett(const DosmoState& s) {
    for (int i = 1; i <= s.AnzKomponenten; ++i)
        if (!(s.KompMolmasse[idx(i)] >= 1e-6f)) return false;
    return true;
}

bool CalcMassenanteile(const DosmoState& s, const MischWerte& g, MischSingles& w) {
    MischWerte y{};
    for (int i = 1; i <= s.AnzKomponenten; ++i) y[idx(i)] = s.KompMolmasse[idx(i)] * g[idx(i)];
    return anteile(s.AnzKomponenten, y, w);
}

bool CalcMolanteile(const DosmoState& s, const MischWerte& g, MischSingles& x) {
    MischWerte y{};
    for (int i = 1; i <= s.AnzKomponenten; ++i) y[idx(i)] = g[idx(i)] / s.KompMolmasse[idx(i)];
    return anteile(s.AnzKomponenten, y, x);
}

bool CalcAnteileAusEinwaage(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x) {
    MischSingles ww = w, xx = x;
    if (!anteile(s.AnzKomponenten, g, ww) || !CalcMolanteile(s, g, xx)) return false;
    w = ww;
    x = xx;
    return true;
}

bool CalcRezepturAusMassenanteil(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x,
                                 MischSingles& m, MischSingles& V) {
    const int n = s.AnzKomponenten;
    MischSingles ww = w, xx = x;
    if (!CalcMolanteile(s, g, xx)) return false;
    for (int i = 1; i <= n; ++i) ww[idx(i)] = static_cast<float>(g[idx(i)]);
    if (!alleEndlich(n, {&ww}) || !rezeptur(s, g, m, V)) return false;
    w = ww;
    x = xx;
    return true;
}

bool CalcRezepturAusMolanteil(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x,
                              MischSingles& m, MischSingles& V) {
    const int n = s.AnzKomponenten;
    MischWerte y{}, wd{};
    double summe = 0;
    for (int i = 1; i <= n; ++i) {
        y[idx(i)] = s.KompMolmasse[idx(i)] * g[idx(i)];
        summe += y[idx(i)];
    }
    if (summe == 0 || !std::isfinite(summe)) return false;
    MischSingles ww = w, xx = x;
    for (int i = 1; i <= n; ++i) {
        wd[idx(i)] = 100.0 * y[idx(i)] / summe;
        ww[idx(i)] = static_cast<float>(wd[idx(i)]);
        xx[idx(i)] = static_cast<float>(g[idx(i)]);
    }
    if (!alleEndlich(n, {&ww, &xx}) || !rezeptur(s, wd, m, V)) return false;
    w = ww;
    x = xx;
    return true;
}

std::vector<int> PruefeDichten(DosmoState& s, plat::Messages& msg) {
    // Each density is checked on its own: a product of two negative densities
    // is positive and would let both through.
    std::vector<int> ersetzt;
    for (int i = 1; i <= s.AnzKomponenten; ++i)
        if (!(s.KompDichte[idx(i)] > 0) || !std::isfinite(s.KompDichte[idx(i)])) ersetzt.push_back(i);
    if (ersetzt.empty()) return ersetzt;
    msg.msgBox(kMeldungDichten, plat::Exclamation, "Warnung");
    for (int i : ersetzt) s.KompDichte[idx(i)] = 1;
    return ersetzt;
}

MischAnzeige BerechneMischung(DosmoState& s, const MischWerte& vorgabe, int16_t& ProtKopfNoetig,
                              plat::Messages& msg) {
    MischAnzeige a;
    const int n = s.AnzKomponenten;
    const int modus = s.MischModus;
    const bool prozent = s.ProzentAnzeige != 0;
    const double d = prozent ? 1.0 : 100.0;
    if (n < 2 || n > 6 || modus < 1 || modus > 5) return a;

    auto verweigern = [&](const char* text) {
        msg.msgBox(text, plat::Critical, kTitelNichtMoeglich);
        return a;
    };

    MischWerte g{};
    if (modus == 3) {
        if (!FuIsMolmassenKomplett(s)) return verweigern(kMeldungMolmassen);
        for (int i = 1; i <= n; ++i) g[idx(i)] = vorgabe[idx(i)];
    } else {
        if (modus >= 4) a.dichteStandard = PruefeDichten(s, msg);
        double summe = 0;
        for (int i = 1; i < n; ++i) {
            g[idx(i)] = prozent ? vorgabe[idx(i)] : vorgabe[idx(i)] * 100.0;
            summe += g[idx(i)];
        }
        const bool zuGross = modus == 1 ? summe > 100.0 + kSummenToleranz : static_cast<float>(summe) > 100.0f;
        if (zuGross || std::isnan(summe)) return verweigern(prozent ? kMeldungSumme100 : kMeldungSumme1);
        double rest = 100.0 - summe;
        if (rest < kSummenToleranz) rest = 0; // accepted sums of 100 leave nothing
        g[idx(n)] = rest;
        a.rest = num::singleText(static_cast<float>(rest / d));
        if (!FuIsMolmassenKomplett(s)) return verweigern(kMeldungMolmassen);
    }

    bool ok = false;
    switch (modus) {
    case 1: ok = CalcMassenanteile(s, g, s.KompMassenanteil); break;
    case 2: ok = CalcMolanteile(s, g, s.KompMolanteil); break;
    case 3: ok = CalcAnteileAusEinwaage(s, g, s.KompMassenanteil, s.KompMolanteil); break;
    case 4:
        ok = CalcRezepturAusMassenanteil(s, g, s.KompMassenanteil, s.KompMolanteil, s.KompEinwaage, s.KompVolumen);
        break;
    case 5:
        ok = CalcRezepturAusMolanteil(s, g, s.KompMassenanteil, s.KompMolanteil, s.KompEinwaage, s.KompVolumen);
        break;
    }
    if (!ok) return verweigern(kMeldungNichtBerechenbar);

    for (int i = 1; i <= n; ++i) {
        const size_t k = idx(i);
        switch (modus) {
        case 1:
            s.KompMassenanteil[k] = static_cast<float>(s.KompMassenanteil[k] / d);
            s.KompVorgabeMolanteil[k] = g[k] / d;
            a.ergebnis[k] = num::singleText(s.KompMassenanteil[k]);
            break;
        case 2:
            s.KompMolanteil[k] = static_cast<float>(s.KompMolanteil[k] / d);
            s.KompVorgabeMasse[k] = g[k] / d;
            a.ergebnis[k] = num::singleText(s.KompMolanteil[k]);
            break;
        case 3:
            s.KompVorgabeMasse[k] = g[k];
            s.KompMolanteil[k] = static_cast<float>(s.KompMolanteil[k] / d);
            s.KompMassenanteil[k] = static_cast<float>(s.KompMassenanteil[k] / d);
            a.ergebnis[k] = num::singleText(s.KompMassenanteil[k]);
            a.ergebnis2[k] = num::singleText(s.KompMolanteil[k]);
            break;
        default:
            a.ergebnis[k] = num::singleText(s.KompEinwaage[k]);
            a.ergebnis2[k] = num::singleText(s.KompVolumen[k]);
        }
    }

    if (s.MischEingabeGeaendert) {
        SchreibProtKomponenten(s);
        s.MischEingabeGeaendert = 0;
    }
    SchreibProtTabelle(s, ProtKopfNoetig);
    a.angenommen = true;
    return a;
}

std::array<MolmassenFeld, 7> MolmassenAusFormeln(DosmoState& s, const std::array<bool, 7>& formelFeldLeer) {
    std::array<MolmassenFeld, 7> felder{};
    for (int i = 1; i <= s.AnzKomponenten; ++i) {
        const size_t k = idx(i);
        if (formelFeldLeer[k]) continue;
        int16_t fehler = 0;
        const float m = FuMolmasseAusFormel(s.Atom, s.KompFormel[k], fehler);
        felder[k].geschrieben = true;
        felder[k].fehler = fehler != 0;
        s.KompMolmasse[k] = fehler ? 0.0f : m;
        felder[k].text = fehler ? kUnzulaessig : num::singleText(m);
    }
    return felder;
}

std::optional<int16_t> komponentenZahl(std::string_view text) {
    const double v = std::nearbyint(num::val(text)); // halves to the even count
    if (!(v >= 2 && v <= 6)) return std::nullopt;
    return static_cast<int16_t>(v);
}

bool letzteVorgabeZuruecksetzen(int modus, int i, int n) { return modus != 3 && i < n; }

MischBeschriftung mischBeschriftung(int modus, bool prozent) {
    const std::string p = prozent ? " (Prozent)" : "";
    MischBeschriftung b;
    switch (modus) {
    case 1:
        b.ueberschrift = "Vorgabe Stoffmengenanteile => Massenanteile";
        b.text4 = "Vorgabe Stoffmengenanteile" + p;
        b.text5 = "berechnete Massenanteile" + p;
        break;
    case 2:
        b.ueberschrift = "Vorgabe Massenanteile => Stoffmengenanteile";
        b.text4 = "Vorgabe Massenanteile" + p;
        b.text5 = prozent ? "berechn. Stoffmengenanteile (Prozent)" : "berechn. Stoffmengenanteile";
        break;
    case 3:
        b.ueberschrift = "Vorgabe Einwaage => Stoffmengen- und Massenanteile";
        b.text4 = "Vorgabe Einwaage-Massen m(i) /g";
        b.text5 = prozent ? "berechnete Massenanteile (Prozent)" : "berechn. Massenanteile";
        b.text6 = "berechn. Stoffmengenanteile" + p;
        break;
    case 4:
    case 5:
        b.ueberschrift = modus == 4 ? "Vorgabe Massenanteile und Probevolumen => Einwaage-Rezeptur"
                                    : "Vorgabe Stoffmengenanteile und Probevolumen => Einwaage-Rezeptur";
        b.text4 = (modus == 4 ? "Vorgabe Massenanteile" : "Vorgabe Stoffmengenanteile") + p;
        b.text5 = "berechnete Massen m(i) /g";
        b.text6 = "berechnete Volumina V(i) / cm^3";
        break;
    }
    return b;
}

MischLayout mischLayout(int n, int modus) {
    MischLayout l;
    l.frameHoehe = 312 * n + 1500;
    const int f = kFrame1Top + l.frameHoehe;
    l.calcMMTop = l.frameHoehe - 520;
    l.text4Top = f + 380;
    l.kopfTop = l.text4Top + 260;
    l.vorgabeTop = l.kopfTop + 200;
    l.ergebnisTop = l.kopfTop + 850;
    l.ergebnis2Top = l.kopfTop + 1460;
    l.text5Top = f + 1210;
    l.text6Top = l.text5Top + 630;
    l.volumenTop = f + 60;
    l.fensterHoehe = 320 * n + 5900 + (modus >= 3 ? 600 : 0) + (modus >= 4 ? 200 : 0);
    l.knopfTop = l.fensterHoehe - 1100;
    l.zweiteErgebniszeile = modus >= 3;
    l.dichteAktiv = modus >= 4;
    l.volumenSichtbar = modus >= 4;
    l.letzteBerechnet = modus != 3;
    return l;
}

} // namespace dosmo
