// The five modes of the mixture calculator with their checks and refusals,
// molar masses from formulas, the component count and the layout of the rows.
#include "labcalc/mixture.h"

#include "labcalc/dosmo_program.h"
#include "labcalc/protocol.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

using namespace dosmo;
using testing_support::ScriptedMessages;

namespace {

struct Fall {
    const char* name;
    int modus;
    bool prozent;
    std::vector<const char*> formeln; // empty text: molar mass from `molmassen`
    std::vector<float> molmassen;
    std::vector<float> dichten; // g/cm^3
    std::vector<double> vorgabe;
    double volumen;
    const char* rest; // nullptr: no computed last field
    std::vector<const char*> ergebnis, ergebnis2;
};

DosmoState gestartet() {
    DosmoState s;
    dosmoStart(s, "prog", "0.75");
    SchreibProtKopf(s, "14.12.26");
    return s;
}

void setzeKomponenten(DosmoState& s, const Fall& f) {
    s.MischModus = static_cast<int16_t>(f.modus);
    s.ProzentAnzeige = f.prozent ? -1 : 0;
    s.AnzKomponenten = static_cast<int16_t>(f.vorgabe.size());
    s.ProbeVolumen = f.volumen;
    for (size_t i = 1; i <= f.vorgabe.size(); ++i) {
        s.KompFormel[i] = f.formeln.empty() ? "" : f.formeln[i - 1];
        s.KompMolmasse[i] = f.molmassen.empty() ? 0.0f : f.molmassen[i - 1];
        s.KompDichte[i] = f.dichten.empty() ? 0.0f : f.dichten[i - 1];
    }
    if (!f.formeln.empty()) MolmassenAusFormeln(s, {});
}

MischWerte werte(const std::vector<double>& v) {
    MischWerte g{};
    for (size_t i = 0; i < v.size(); ++i) g[i + 1] = v[i];
    return g;
}

} // namespace

TEST(Mischung, ModesGiveTheWorkedResults) {
    const Fall faelle[] = {
        {"mode 1 percent", 1, true, {}, {18.015f, 46.07f}, {}, {40, 0}, 100, " 60", {" 20.67837", " 79.32162"}, {}},
        {"mode 1 fractions", 1, false, {}, {18.015f, 46.07f}, {}, {0.4, 0}, 100, " .6", {" .2067837", " .7932162"}, {}},
        {"mode 2", 2, true, {}, {18.015f, 46.07f}, {}, {30, 0}, 100, " 70", {" 52.28988", " 47.71012"}, {}},
        {"mode 3 from formulas", 3, true, {"H2O", "C2H5OH", "CH3OH"}, {}, {}, {10, 20, 30}, 100, nullptr,
         {" 16.66667", " 33.33333", " 50"}, {" 28.82812", " 22.54674", " 48.62514"}},
        {"mode 4 ethanol and water", 4, true, {"C2H5OH", "H2O"}, {}, {0.789f, 0.998f}, {30, 0}, 250, " 70",
         {" 69.33973", " 161.7927"}, {" 87.88306", " 162.1169"}},
        {"mode 4 additive volumes", 4, true, {}, {18.015f, 46.07f}, {1.0f, 0.789f}, {50, 0}, 100, " 50",
         {" 44.10285", " 44.10285"}, {" 44.10285", " 55.89715"}},
        {"mode 5 fractions", 5, false, {}, {18.015f, 46.07f}, {1.0f, 1.0f}, {0.5, 0}, 100, " .5",
         {" 28.1111", " 71.8889"}, {" 28.1111", " 71.8889"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        DosmoState s = gestartet();
        setzeKomponenten(s, f);
        ScriptedMessages msg;
        int16_t kopf = -1;
        const MischAnzeige a = BerechneMischung(s, werte(f.vorgabe), kopf, msg);
        EXPECT_TRUE(msg.shown.empty());
        ASSERT_TRUE(a.angenommen);
        EXPECT_EQ(a.rest.has_value(), f.rest != nullptr);
        if (f.rest) {
            EXPECT_EQ(*a.rest, f.rest);
        }
        for (size_t i = 0; i < f.ergebnis.size(); ++i) EXPECT_EQ(a.ergebnis[i + 1], f.ergebnis[i]);
        for (size_t i = 0; i < f.ergebnis2.size(); ++i) EXPECT_EQ(a.ergebnis2[i + 1], f.ergebnis2[i]);
    }
}

TEST(Mischung, ResultArraysHoldTheDisplayUnitAndRecipeFractionsInPercent) {
    DosmoState s = gestartet();
    setzeKomponenten(s, {"", 1, false, {}, {18.015f, 46.07f}, {}, {0.4, 0}, 100, nullptr, {}, {}});
    ScriptedMessages msg;
    int16_t kopf = -1;
    BerechneMischung(s, werte({0.4, 0}), kopf, msg);
    EXPECT_DOUBLE_EQ(s.KompVorgabeMolanteil[1], 0.4);
    EXPECT_DOUBLE_EQ(s.KompVorgabeMolanteil[2], 0.6);

    // Mode 4 keeps the mole fractions in percent although fractions are shown.
    DosmoState r = gestartet();
    setzeKomponenten(r, {"", 4, false, {}, {18.015f, 46.07f}, {1.0f, 0.789f}, {0.5, 0}, 100, nullptr, {}, {}});
    BerechneMischung(r, werte({0.5, 0}), kopf, msg);
    EXPECT_FLOAT_EQ(r.KompMolanteil[1], 71.8889f);
    EXPECT_FLOAT_EQ(r.KompMassenanteil[2], 50.0f);
}

TEST(Mischung, RefusalsShowTheirMessageAndLeaveTheProtocolAlone) {
    const struct {
        const char* name;
        int modus;
        bool prozent;
        std::vector<float> molmassen;
        std::vector<double> vorgabe;
        const char* meldung;
        const char* rest;
    } faelle[] = {
        {"sum above 100 %", 1, true, {18.015f, 46.07f}, {100.5, 0}, kMeldungSumme100, nullptr},
        {"sum above 1", 2, false, {18.015f, 46.07f}, {1.005, 0}, kMeldungSumme1, nullptr},
        {"molar mass missing", 1, true, {18.015f, 0.0f}, {40, 0}, kMeldungMolmassen, " 60"},
        {"mode 3 molar mass missing", 3, true, {0.0f, 46.07f}, {1, 2}, kMeldungMolmassen, nullptr},
        {"nothing to divide by", 1, true, {20.0f, 20.0f, 10.0f}, {-50, -50, 0}, kMeldungNichtBerechenbar, " 200"},
        {"beyond single precision", 2, true, {1e-6f, 1e-6f}, {1e300, 0}, kMeldungSumme100, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DosmoState s = gestartet();
        s.MischModus = static_cast<int16_t>(f.modus);
        s.ProzentAnzeige = f.prozent ? -1 : 0;
        s.AnzKomponenten = static_cast<int16_t>(f.vorgabe.size());
        for (size_t i = 0; i < f.molmassen.size(); ++i) s.KompMolmasse[i + 1] = f.molmassen[i];
        const std::string vorher = s.ProtokollText;
        ScriptedMessages msg;
        int16_t kopf = -1;
        const MischAnzeige a = BerechneMischung(s, werte(f.vorgabe), kopf, msg);
        EXPECT_FALSE(a.angenommen);
        ASSERT_EQ(msg.shown.size(), 1u);
        EXPECT_EQ(msg.last().text, f.meldung);
        EXPECT_EQ(msg.last().title, "Ausführung nicht möglich");
        EXPECT_EQ(msg.last().style, plat::Critical);
        EXPECT_EQ(a.rest.has_value(), f.rest != nullptr);
        if (f.rest) {
            EXPECT_EQ(*a.rest, f.rest);
        }
        EXPECT_EQ(s.ProtokollText, vorher);
        EXPECT_EQ(kopf, -1);
        EXPECT_EQ(s.MischEingabeGeaendert, -1);
    }
}

TEST(Mischung, SumsOfExactly100AreAcceptedInEveryMode) {
    // 0.001 + 0.063 + 0.936 is exactly 1, but its percentages add up to
    // 100.00000000000001 in binary; mode 1 must not refuse it either.
    for (int modus : {1, 2, 4, 5}) {
        SCOPED_TRACE(modus);
        DosmoState s = gestartet();
        s.MischModus = static_cast<int16_t>(modus);
        s.ProzentAnzeige = 0;
        s.AnzKomponenten = 4;
        for (size_t i = 1; i <= 4; ++i) {
            s.KompMolmasse[i] = 18.0f + static_cast<float>(i);
            s.KompDichte[i] = 1.0f;
        }
        ScriptedMessages msg;
        int16_t kopf = -1;
        const MischAnzeige a = BerechneMischung(s, werte({0.001, 0.063, 0.936, 0}), kopf, msg);
        EXPECT_TRUE(msg.shown.empty());
        EXPECT_TRUE(a.angenommen);
        EXPECT_EQ(a.rest.value_or(""), " 0");
    }
    DosmoState s = gestartet();
    s.MischModus = 1;
    s.KompMolmasse = {0, 18.015f, 46.07f};
    ScriptedMessages msg;
    int16_t kopf = -1;
    const MischAnzeige a = BerechneMischung(s, werte({100, 0}), kopf, msg);
    EXPECT_TRUE(a.angenommen);
    EXPECT_EQ(a.ergebnis[1], " 100");
    EXPECT_EQ(a.ergebnis[2], " 0");
}

TEST(Mischung, DensitiesThatAreNotPositiveBecome1000WithOneWarning) {
    const struct {
        const char* name;
        std::vector<float> dichten;
        std::vector<int> ersetzt;
    } faelle[] = {
        {"one missing", {0.0f, 0.789f}, {1}},
        {"two negative", {-1.0f, -0.789f}, {1, 2}},
        {"all given", {1.0f, 0.789f}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DosmoState s = gestartet();
        s.MischModus = 5;
        s.KompMolmasse = {0, 18.015f, 46.07f};
        s.KompDichte = {0, f.dichten[0], f.dichten[1]};
        ScriptedMessages msg;
        int16_t kopf = -1;
        const MischAnzeige a = BerechneMischung(s, werte({50, 0}), kopf, msg);
        EXPECT_TRUE(a.angenommen);
        EXPECT_EQ(a.dichteStandard, f.ersetzt);
        EXPECT_EQ(msg.shown.size(), f.ersetzt.empty() ? 0u : 1u);
        if (!f.ersetzt.empty()) {
            EXPECT_EQ(msg.last().text, kMeldungDichten);
            EXPECT_EQ(msg.last().title, "Warnung");
            EXPECT_EQ(msg.last().style, plat::Exclamation);
        }
        for (int i : f.ersetzt) {
            EXPECT_EQ(s.KompDichte[static_cast<size_t>(i)], 1.0f);
            // with rho = 1 g/cm^3 the mass in g equals the volume in cm^3
            EXPECT_EQ(a.ergebnis[static_cast<size_t>(i)], a.ergebnis2[static_cast<size_t>(i)]);
        }
        for (size_t i = 1; i <= 2; ++i) EXPECT_GT(s.KompEinwaage[i], 0.0f);
    }
    // The warning and the default densities stay when the sum refuses.
    DosmoState s = gestartet();
    s.MischModus = 4;
    ScriptedMessages msg;
    int16_t kopf = -1;
    const MischAnzeige a = BerechneMischung(s, werte({150, 0}), kopf, msg);
    EXPECT_FALSE(a.angenommen);
    ASSERT_EQ(msg.shown.size(), 2u);
    EXPECT_EQ(msg.shown[1].text, kMeldungSumme100);
    EXPECT_EQ(a.dichteStandard, (std::vector<int>{1, 2}));
}

TEST(Mischung, ZeroSampleVolumeGivesZeroRecipe) {
    DosmoState s = gestartet();
    s.MischModus = 4;
    s.ProbeVolumen = 0;
    s.KompMolmasse = {0, 18.015f, 46.07f};
    s.KompDichte = {0, 1.0f, 0.789f};
    ScriptedMessages msg;
    int16_t kopf = -1;
    const MischAnzeige a = BerechneMischung(s, werte({50, 0}), kopf, msg);
    EXPECT_TRUE(a.angenommen);
    EXPECT_EQ(a.ergebnis[1], " 0");
    EXPECT_EQ(a.ergebnis2[2], " 0");
}

TEST(Mischung, MolarMassesFromFormulas) {
    DosmoState s = gestartet();
    s.AnzKomponenten = 3;
    s.KompFormel = {"", "CH3-CH2-OH", "", "Xy"};
    s.KompMolmasse = {0, 0, 58.5f, 12};
    const auto felder = MolmassenAusFormeln(s, {false, false, true, false});
    EXPECT_EQ(felder[1].text, " 46.06844");
    EXPECT_EQ(s.KompFormel[1], "CH3CH2OH");
    EXPECT_FALSE(felder[2].geschrieben); // typed molar mass of a row without formula stays
    EXPECT_EQ(s.KompMolmasse[2], 58.5f);
    EXPECT_TRUE(felder[3].fehler);
    EXPECT_EQ(felder[3].text, "Unzulässige Eingabe");
    EXPECT_EQ(s.KompMolmasse[3], 0.0f);
    EXPECT_FALSE(FuIsMolmassenKomplett(s));
    s.AnzKomponenten = 2; // rows beyond the count are not looked at
    EXPECT_TRUE(FuIsMolmassenKomplett(s));
}

TEST(Mischung, ComponentCountTyped) {
    const struct {
        const char* text;
        int anzahl; // 0: refused
    } faelle[] = {{"4", 4}, {" 6", 6}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"x", 0}, {"1", 0},
                  {"7", 0}, {"9", 0}, {"-3", 0}, {"99999999", 0}, {"1E400", 0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(komponentenZahl(f.text).value_or(0), f.anzahl);
    }
}

TEST(Mischung, EditingAGivenValueResetsTheLastOneExceptForTypedMasses) {
    EXPECT_TRUE(letzteVorgabeZuruecksetzen(1, 1, 3));
    EXPECT_FALSE(letzteVorgabeZuruecksetzen(1, 3, 3));
    EXPECT_FALSE(letzteVorgabeZuruecksetzen(3, 1, 3));
}

TEST(MischLayout, FrameAndWindowHeights) {
    const struct {
        int n, modus, frame, fenster;
    } faelle[] = {{6, 1, 3372, 7820}, {6, 2, 3372, 7820}, {6, 3, 3372, 8420}, {6, 4, 3372, 8620},
                  {6, 5, 3372, 8620}, {2, 1, 2124, 6540}};
    for (const auto& f : faelle) {
        const MischLayout l = mischLayout(f.n, f.modus);
        EXPECT_EQ(l.frameHoehe, f.frame);
        EXPECT_EQ(l.fensterHoehe, f.fenster);
        EXPECT_EQ(l.knopfTop, f.fenster - 1100);
    }
    const MischLayout l = mischLayout(2, 4);
    EXPECT_EQ(l.calcMMTop, 2124 - 520);
    EXPECT_EQ(l.text4Top, 1300 + 2124 + 380);
    EXPECT_EQ(l.ergebnis2Top, l.text4Top + 260 + 1460);
    EXPECT_EQ(l.text6Top, 1300 + 2124 + 1210 + 630);
    EXPECT_TRUE(l.volumenSichtbar && l.dichteAktiv && l.letzteBerechnet);
    EXPECT_FALSE(mischLayout(2, 3).letzteBerechnet);
}

TEST(MischLayout, CaptionsFollowModeAndPercentSwitch) {
    const MischBeschriftung b2 = mischBeschriftung(2, true);
    EXPECT_EQ(b2.text4, "Vorgabe Massenanteile (Prozent)");
    EXPECT_EQ(b2.text5, "berechn. Stoffmengenanteile (Prozent)");
    const MischBeschriftung b3 = mischBeschriftung(3, false);
    EXPECT_EQ(b3.text4, "Vorgabe Einwaage-Massen m(i) /g");
    EXPECT_EQ(b3.text5, "berechn. Massenanteile");
    EXPECT_EQ(b3.text6, "berechn. Stoffmengenanteile");
    const MischBeschriftung b5 = mischBeschriftung(5, true);
    EXPECT_EQ(b5.ueberschrift, "Vorgabe Stoffmengenanteile und Probevolumen => Einwaage-Rezeptur");
    EXPECT_EQ(b5.text4, "Vorgabe Stoffmengenanteile (Prozent)");
    EXPECT_EQ(b5.text6, "berechnete Volumina V(i) / cm^3");
}
