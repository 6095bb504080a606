// The protocol text: heading of a run and of each mode, the component list,
// the result tables, the spreadsheet copy and the protocol file.
#include "labcalc/protocol.h"

#include "labcalc/dosmo_program.h"
#include "labcalc/mixture.h"
#include "support/crlf_lines.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace dosmo;

namespace {
const std::string k8(8, ' ');

DosmoState mitProtokoll() {
    DosmoState s;
    dosmoStart(s, "prog", "0.75");
    SchreibProtKopf(s, "14.12.26");
    return s;
}
} // namespace

TEST(Protokoll, HeadingOfARunAndOfEachMode) {
    EXPECT_EQ(datumText(2026, 12, 3), "03.12.26");
    EXPECT_EQ(heuteText().size(), 8u);
    DosmoState s = mitProtokoll();
    EXPECT_EQ(s.ProtokollText, "\r\n" + k8 + "Dosmo-Protokoll vom  14.12.26\r\n" + k8);
    s.MischModus = 2;
    SchreibModusKopf(s);
    EXPECT_EQ(s.ProtokollText, "\r\n" + k8 + "Dosmo-Protokoll vom  14.12.26\r\n" + k8 + "\r\n" + k8 +
                                   "Umrechnung von Massenanteilen in Stoffmengenanteile\r\n");
    const std::string vorher = s.ProtokollText;
    s.MischModus = 0;
    SchreibModusKopf(s);
    EXPECT_EQ(s.ProtokollText, vorher);
    EXPECT_EQ(modusUeberschrift(5), "Berechnung von Einwaage-Rezepturen, Vorgabe von Stoffmengenant. und Probevolumen");
}

TEST(Protokoll, FirstCalculationWritesComponentsHeaderAndTableARepeatOnlyTheTable) {
    DosmoState s = mitProtokoll();
    s.MischModus = 1;
    s.KompFormel = {"", "H2O", "C2H5OH"};
    s.KompMolmasse = {0, 18.015f, 46.07f};
    s.ProtokollText.clear();
    testing_support::ScriptedMessages msg;
    int16_t kopf = -1;
    MischWerte g{0, 40, 0};
    ASSERT_TRUE(BerechneMischung(s, g, kopf, msg).angenommen);
    const std::string rule(44, '-');
    const std::vector<std::string> erwartet = {
        "",
        k8 + "Stoff(1) = H2O    ;M/ (kg/kmol) =  18.015",
        k8 + "Stoff(2) = C2H5OH ;M/ (kg/kmol) =  46.07",
        k8,
        k8 + rule,
        k8 + std::string(16, ' ') + "|Stoff(1)     |Stoff(2)     ",
        k8 + rule,
        k8 + "Stoffmenge (%)  | 40          | 60          ",
        k8 + "Massenanteil (%)| 20.67837    | 79.32162    ",
        k8,
        k8 + rule,
        k8,
    };
    EXPECT_EQ(testing_support::crlfLines(s.ProtokollText), erwartet);
    EXPECT_EQ(kopf, 0);
    EXPECT_EQ(s.MischEingabeGeaendert, 0);

    const std::string erste = s.ProtokollText;
    ASSERT_TRUE(BerechneMischung(s, g, kopf, msg).angenommen);
    // the open last line of the protocol carries on with the rows
    const std::vector<std::string> wiederholt = testing_support::crlfLines(k8 + s.ProtokollText.substr(erste.size()));
    EXPECT_EQ(wiederholt, (std::vector<std::string>(erwartet.begin() + 7, erwartet.end())));
}

TEST(Protokoll, FractionLabelsAndEmptyFormulas) {
    DosmoState s = mitProtokoll();
    s.MischModus = 2;
    s.ProzentAnzeige = 0;
    s.KompMolmasse = {0, 18.015f, 46.07f};
    s.ProtokollText.clear();
    testing_support::ScriptedMessages msg;
    int16_t kopf = 0; // no header asked for
    ASSERT_TRUE(BerechneMischung(s, {0, 0.3, 0}, kopf, msg).angenommen);
    const auto z = testing_support::crlfLines(s.ProtokollText);
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(z[1], k8 + "Stoff(1) =  ;M/ (kg/kmol) =  18.015");
    EXPECT_EQ(z[3], k8 + "Massenanteil    | .3          | .7          ");
    EXPECT_EQ(z[4], k8 + "Stoffm.-anteil  | .5228989    | .4771012    ");
}

TEST(Protokoll, RecipeTableAndSixComponentRules) {
    DosmoState s = mitProtokoll();
    s.MischModus = 4;
    s.KompMolmasse = {0, 18.015f, 46.07f};
    s.KompDichte = {0, 1.0f, 0.789f};
    s.MischEingabeGeaendert = 0;
    s.ProtokollText.clear();
    testing_support::ScriptedMessages msg;
    int16_t kopf = -1;
    ASSERT_TRUE(BerechneMischung(s, {0, 50, 0}, kopf, msg).angenommen);
    const std::string rule(74, '-');
    const std::vector<std::string> erwartet = {
        "Probe-Volumen V /cm^3 = 100",
        k8 + rule,
        k8 + "         | Massenanteil|  Molanteil  | rho /kg/m^3 |   m /g      |  V /cm^3    ",
        k8 + rule,
        k8 + "Stoff(1) | 50          | 71.8889     | 1000        | 44.10285    | 44.10285    ",
        k8 + "Stoff(2) | 50          | 28.1111     | 789         | 44.10285    | 55.89715    ",
        k8 + rule,
        k8,
    };
    EXPECT_EQ(testing_support::crlfLines(s.ProtokollText), erwartet);
    EXPECT_EQ(erwartet[4].size(), 8u + 79u);

    DosmoState g = mitProtokoll();
    g.MischModus = 3;
    g.AnzKomponenten = 6;
    g.MischEingabeGeaendert = 0;
    for (size_t i = 1; i <= 6; ++i) g.KompMolmasse[i] = 10.0f * static_cast<float>(i);
    g.ProtokollText.clear();
    kopf = -1;
    ASSERT_TRUE(BerechneMischung(g, {0, 1, 2, 3, 4, 5, 6}, kopf, msg).angenommen);
    const auto z = testing_support::crlfLines(g.ProtokollText);
    EXPECT_EQ(z[1], k8 + std::string(100, '-'));
    for (size_t i = 4; i <= 6; ++i) EXPECT_EQ(z[i].size(), 8u + 100u) << z[i];
    EXPECT_EQ(z[4].substr(8, 16), "Einwaagen m/g   ");
}

TEST(Protokoll, CellsAreThirteenCharacters) {
    EXPECT_EQ(protZelle(-1.234567e-12f), "-1.234567E-12");
    EXPECT_EQ(protZelle(0.25f), " .25         ");
    EXPECT_EQ(protZelle(-1.234567e-12f).size(), kZellenBreite);
}

TEST(Protokoll, SpreadsheetCopyKeepsSigns) {
    const struct {
        const char* ein;
        bool komma;
        const char* aus;
    } faelle[] = {
        {"0.5|1-2;x", true, "0,5\t1 2\tx"},
        {"0.5|1-2;x", false, "0.5\t1 2\tx"},
        {"--------\r\n        Stoffm.-anteil  | 1.5E-07     |-.25         | -3", true,
         "        \r\n        Stoffm, anteil  \t 1,5E-07     \t-,25         \t -3"},
        {"=-1.5e-3;CH3-CH2-OH", false, "=-1.5e-3\tCH3 CH2 OH"},
    };
    for (const auto& f : faelle) EXPECT_EQ(protokollFuerTabelle(f.ein, f.komma), f.aus) << f.ein;
}

TEST(Protokoll, FileHoldsTheTextAndReportsFailure) {
    const testing_support::TempDir dir;
    const std::string pfad = dir.file("Prot1.TXT");
    std::string fehler;
    ASSERT_TRUE(SchreibProtFile(pfad, "a\r\nGröße", fehler));
    // 8-bit text like every file of the programs: "ö" and "ß" are one byte each.
    EXPECT_EQ(testing_support::readBytes(pfad), "a\r\nGr\xF6\xDF" "e\r\n");
    EXPECT_FALSE(SchreibProtFile(dir.file("fehlt/P.TXT"), "x", fehler));
    EXPECT_FALSE(fehler.empty());
}
