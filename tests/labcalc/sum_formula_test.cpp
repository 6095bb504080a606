// The atom table and the sum-formula parser.
#include "labcalc/sum_formula.h"

#include "platform/numtext.h"
#include "support/crlf_lines.h"

#include <gtest/gtest.h>

#include <string>

using namespace dosmo;

namespace {

struct Parser : ::testing::Test {
    AtomTabelle atom;
    void SetUp() override { LiesAtomTabelle(atom); }

    // The molar-mass box's text: the single text, or the refusal.
    std::string anzeige(std::string formel) {
        int16_t fehler = 1;
        const float m = FuMolmasseAusFormel(atom, formel, fehler);
        return fehler ? "Unzulässige Eingabe" : num::singleText(m);
    }
};

} // namespace

TEST_F(Parser, MolarMasses) {
    const struct {
        const char* formel;
        const char* text;
    } faelle[] = {
        {"C2H6O", " 46.06844"},
        {"C2H5OH", " 46.06844"},
        {"CH3-CH2-OH", " 46.06844"},
        {"NaCl", " 58.44277"},
        {"", " 0"},
        {"  - . -", "Unzulässige Eingabe"}, // a "." is refused wherever it stands
        {" - -  ", " 0"},
        {"H2O", " 18.01528"},
        {"H 2O", " 18.01528"},
        {"  H2O  ", " 18.01528"},
        {"CuSO4H10O5", " 249.685"}, // copper sulphate pentahydrate as a plain sum formula
        {"CaO2H2", " 74.09267"},     // Ca(OH)2 written without brackets
        {"D2O", " 20.0276"},         // 2 x 2.014102 + 15.9994
        {"T2O", " 22.0315"},
        {"CH2=CH2", " 28.05316"},    // "=" after a count
        {"Og", " 294"},
        {"Cl2", " 70.906"},
        {"U", " 238.0289"},
    };
    for (const auto& f : faelle) EXPECT_EQ(anzeige(f.formel), f.text) << f.formel;
}

TEST_F(Parser, InvalidFormulas) {
    for (const char* f : {"nacl", "NACL", "H e", "H2e", "Fe2+", "(CH3)2O", "2H2O", "CuSO4.5H2O", "CuSO4*5H2O",
                          "Ca(OH)2", "Hee", "C1000", "CH3-CH=CH2", "=H2", "Hä", "Ü", "H2O\t", "H_2", "X", "CL",
                          // counts that would run together across a removed gap, and counts of 0
                          "CuSO4 5H2O", "CuSO4-5H2O", "SO4 2-", "H0", "C000H4", "CH0="})
        EXPECT_EQ(anzeige(f), "Unzulässige Eingabe") << f;
}

TEST_F(Parser, FiftyCharactersWithoutInnerBlanks) {
    std::string fuenfzig;
    for (int i = 0; i < 25; ++i) fuenfzig += "CH";
    EXPECT_NE(anzeige(fuenfzig), "Unzulässige Eingabe");
    EXPECT_NE(anzeige("C H C H " + fuenfzig.substr(4)), "Unzulässige Eingabe"); // inner blanks don't count
    EXPECT_EQ(anzeige(fuenfzig + "C"), "Unzulässige Eingabe");
}

TEST_F(Parser, WritesBackTheCleanedFormula) {
    std::string f = "  CH3-CH2-OH ";
    int16_t fehler = 0;
    FuMolmasseAusFormel(atom, f, fehler);
    EXPECT_EQ(f, "CH3CH2OH");
    f = " CuSO4.5H2O";
    FuMolmasseAusFormel(atom, f, fehler);
    EXPECT_EQ(f, "CuSO4.5H2O");
    EXPECT_EQ(fehler, -1);
}

TEST_F(Parser, UnknownSymbolFlagsButSumsTheRest) {
    std::string f = "XyH2";
    int16_t fehler = 0;
    EXPECT_FLOAT_EQ(FuMolmasseAusFormel(atom, f, fehler), 2 * 1.00794f);
    EXPECT_EQ(fehler, -1);
}

TEST(Zeichen, Helpers) {
    EXPECT_EQ(FuLoescheZeichen("abcdef", 2, 1), "acdef");
    EXPECT_EQ(FuLoescheZeichen("abc", 3, 1), "ab");
    EXPECT_EQ(FuLoescheZeichen("abc", 4, 1), "abc");
    EXPECT_EQ(FuEntfernePunkte("a.b..c."), "abc");
    EXPECT_EQ(FuEntferneMinus("-CH3-CH2-"), "CH3CH2");
    EXPECT_EQ(festeBreite("Molybdän", 13), "Molybdän     ");
    EXPECT_EQ(festeBreite("123456789012", 11), "12345678901");
}

TEST(Atomtabelle, EntriesAndListing) {
    AtomTabelle a;
    LiesAtomTabelle(a);
    EXPECT_EQ(a(-1).Symbol, "D   ");
    EXPECT_EQ(a(-1).Molmasse, "2.014102");
    EXPECT_EQ(a(0).Molmasse, "3.016049");
    EXPECT_EQ(a(1).Symbol, "H   ");
    EXPECT_EQ(a(1).Name, "Wasserstoff  ");
    EXPECT_EQ(a(104).Name, "Rutherfordium");
    EXPECT_EQ(a(118).Symbol, "Og  ");
    EXPECT_EQ(a(55).Molmasse, "132.9054519");

    const std::string t = atomListe(a);
    ASSERT_EQ(t.substr(0, 2), "\r\n");
    const std::vector<std::string> zeilen = testing_support::crlfLines(t, 2);
    ASSERT_EQ(zeilen.size(), 31u); // D T, 29 lines of four, 117 118
    EXPECT_EQ(zeilen[0], "            D   Deuterium    2.014102   "
                         "            T   Tritium      3.016049   ");
    EXPECT_EQ(zeilen[1].substr(0, 40), "      (1)   H   Wasserstoff  1.00794    ");
    EXPECT_EQ(zeilen[30].substr(40), "      (118) Og  Oganesson    294        ");
    for (size_t i = 1; i < 30; ++i) EXPECT_EQ(festeBreite(zeilen[i], 160), zeilen[i]) << i; // 160 characters
}
