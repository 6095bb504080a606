// Start values of a run, the mixture menu's state changes, the about text and
// the molar-mass history.
#include "labcalc/dosmo_program.h"

#include "labcalc/units.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dosmo;

TEST(DosmoStart, StartValuesTablesAndDecimalComma) {
    DosmoState s;
    dosmoStart(s, "prog", "0.75");
    EXPECT_EQ(s.DezimalKomma, 0);
    EXPECT_EQ(s.ProzentAnzeige, -1);
    EXPECT_EQ(s.AnzKomponenten, 2);
    EXPECT_EQ(s.MischModus, 0);
    EXPECT_EQ(s.MischEingabeGeaendert, -1);
    EXPECT_EQ(s.ProbeVolumen, 100);
    EXPECT_EQ(s.GewaehlteGroesse, 1);
    EXPECT_EQ(s.AktivesWerkzeug, 0);
    EXPECT_EQ(s.StartOption, 0);
    EXPECT_EQ(s.ProjektOrdner, "prog");
    EXPECT_EQ(s.ProtDateiName, "Prot1.TXT");
    EXPECT_EQ(s.SitzungsDatei, (std::filesystem::path("prog") / "DOSLASTSESSION.DS2").string());
    EXPECT_EQ(anzahlEinheiten(s, 1), 24);
    EXPECT_EQ(s.Atom(8).Molmasse, "15.9994");

    DosmoState k;
    dosmoStart(k, "prog", "0,75");
    EXPECT_EQ(k.DezimalKomma, -1);
}

TEST(DosmoMenu, MixtureItemsSetModeAndTool) {
    const struct {
        int index, modus, werkzeug;
    } faelle[] = {{1, 1, 21}, {2, 2, 22}, {3, 3, 23}, {5, 4, 25}, {6, 5, 26}};
    for (const auto& f : faelle) {
        DosmoState s;
        EXPECT_TRUE(mischModusWaehlen(s, f.index));
        EXPECT_EQ(s.MischModus, f.modus);
        EXPECT_EQ(s.AktivesWerkzeug, f.werkzeug);
    }
    DosmoState s;
    EXPECT_FALSE(mischModusWaehlen(s, 0));
    EXPECT_FALSE(mischModusWaehlen(s, 4));
    EXPECT_EQ(s.MischModus, 0);
    EXPECT_EQ(s.AktivesWerkzeug, 0);
}

TEST(DosmoInfo, AboutTextLines) {
    const std::string t = infoText();
    EXPECT_EQ(t, std::string("\r\n") + kHerstellerName + "\r\n" + kCopyright + "\r\n\r\nVersion 1.2.9\r\n\r\n" +
                     "homepage / update:\r\n" + kHerstellerAdresse + " \r\n\r\n");
    EXPECT_EQ(std::string(kHerstellerAdresse).rfind("https://", 0), 0u);
}

TEST(DosmoMolmasse, HistoryKeepsTheLastEight) {
    DosmoState s;
    dosmoStart(s, "prog", "0.75");
    std::vector<std::string> verlauf;
    const char* formeln[] = {"H2O", "CH3-CH2-OH", "NaCl", "O2", "N2", "CO2", "He", "Ar", "Ne"};
    for (const char* f : formeln) EXPECT_FALSE(berechneMolmasse(s, f, verlauf).fehler);
    EXPECT_EQ(verlauf, (std::vector<std::string>{"CH3CH2OH", "NaCl", "O2", "N2", "CO2", "He", "Ar", "Ne"}));
    EXPECT_EQ(s.LetzteFormel, "Ne");

    const MolmassenAnzeige a = berechneMolmasse(s, " Fe2+ ", verlauf);
    EXPECT_TRUE(a.fehler);
    EXPECT_EQ(a.text, "Unzulässige Eingabe");
    EXPECT_EQ(s.LetzteFormel, "Fe2+");
    EXPECT_EQ(verlauf.size(), 8u);
    EXPECT_EQ(verlauf.back(), "Ne");

    EXPECT_EQ(berechneMolmasse(s, "", verlauf).text, " 0");
    EXPECT_EQ(verlauf.back(), ""); // an empty formula is listed too
    EXPECT_EQ(berechneMolmasse(s, "CH3-CH2-OH", verlauf).text, " 46.06844");
}

TEST(DosmoEnde, ExitWritesTheSessionFile) {
    const testing_support::TempDir ordner;
    DosmoState s;
    dosmoStart(s, ordner.path().string(), "0.75");
    testing_support::ScriptedMessages msg;
    programmBeenden(s, msg);
    EXPECT_TRUE(msg.shown.empty());
    EXPECT_EQ(std::filesystem::file_size(s.SitzungsDatei) > 0, true);
}
