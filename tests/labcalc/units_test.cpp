// The quantity and unit table and the conversions of the unit converter.
#include "labcalc/units.h"

#include "support/crlf_lines.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

using namespace dosmo;

namespace {

DosmoState gefuellt() {
    DosmoState s;
    LiesGroessenTabelle(s);
    return s;
}

// Reads a converter text (" 1000", " 1.5E-07", "-5 E+003") back as a number.
double zahl(std::string t) {
    std::string ohne;
    for (char c : t)
        if (c != ' ') ohne += c;
    double v = NAN;
    std::from_chars(ohne.data(), ohne.data() + ohne.size(), v);
    return v;
}

struct Zeile {
    int q, row;
    const char* label;
    double faktor;
};

} // namespace

TEST(Groessentabelle, CaptionsCountsAndEmptyEnds) {
    const DosmoState s = gefuellt();
    const int anzahl[35] = {0, 24, 24, 8, 7, 6, 4, 8, 19, 24, 17, 24, 24, 24, 21, 14, 8, 7, 6, 5, 16, 14, 16, 6, 9, 5, 8, 7, 9, 6, 4, 4, 8, 10, 10};
    for (int q = 1; q <= 34; ++q) {
        EXPECT_EQ(anzahlEinheiten(s, q), anzahl[q]) << q;
        EXPECT_EQ(s.EinheitFaktor[q][0], 0) << q;
        EXPECT_TRUE(s.EinheitName[q][25].empty()) << q;
    }
    EXPECT_EQ(s.EinheitName[1][0], " Länge       (SI-Basisgröße)");
    EXPECT_EQ(s.EinheitName[5][0], " Temperatur  (SI-Basisgröße)");
    EXPECT_EQ(s.EinheitName[34][0], " Vergleichstabelle molare Gaskonstanten");
    EXPECT_TRUE(s.EinheitName[0][0].empty());
    for (int u = 1; u <= 6; ++u) EXPECT_EQ(s.EinheitFaktor[5][u], 1);
}

TEST(Groessentabelle, LabelsAndFactorsAsGiven) {
    const DosmoState s = gefuellt();
    const Zeile zeilen[] = {
        {1, 1, "m", 1},
        {1, 12, "ft (foot)", 3.280839944},
        {1, 24, "p (Punkt)  (Typografie)", 1000.0/0.376},
        {2, 1, "kg", 1},
        {2, 12, "(short) ton (US)", 1.0/907.18474},
        {2, 24, "u (atomare Masseneinheit)", 6.022029E+26},
        {3, 1, "s", 1},
        {3, 4, "ns", 1E+9},
        {3, 8, "Sv (Svedberg)", 1E+13},
        {4, 1, "A (Ampere)", 1},
        {4, 4, "my-A (Mikroampere)", 1000000},
        {4, 7, "emE (elektromagn. Einheit)", 0.1},
        {5, 1, "K (Kelvin)", 1},
        {5, 3, "°C", 1},
        {5, 6, "°Reaumur", 1},
        {6, 1, "mol (g-mol)", 1},
        {6, 2, "kmol", 0.001},
        {6, 4, "lbmol, lb-mole", 1.0/453.59237},
        {7, 1, "cd (Candela)", 1},
        {7, 4, "HK (Hefnerkerze)", 1.107419712},
        {7, 8, "photon", 981354.3},
        {8, 1, "m^2", 1},
        {8, 10, "sq yd (square yard, yd^2)", 1.0/0.83612736},
        {8, 19, "b (barn)", 1E+28},
        {9, 1, "m^3", 1},
        {9, 12, "bbl (blue barrel US) Erdöl", 6.289811},
        {9, 24, "bd ft, board foot, fbm", 423.7755},
        {10, 1, "N = kg m/s^2 (Newton)", 1},
        {10, 9, "kp (Kilopond)", 0.101971621},
        {10, 17, "shtf (shortton-force)", 0.001/8.895},
        {11, 1, "J = N m = W s = V A s", 1},
        {11, 12, "kW h", 2.777778E-7},
        {11, 24, "kg SKE (Steinkohleneinheit)", 3.41203767E-8},
        {12, 1, "W = N m/s = J/s = V A", 1},
        {12, 12, "kcal/s", 0.000238846},
        {12, 24, "RT (ton refrigeration)", 1.0/3516.855},
        {13, 1, "Pa = N/m^2 = kg/m/s^2", 1},
        {13, 12, "at = kp/cm^2", 1.0/98066.5},
        {13, 24, "ozf/in^2", 1.0/431.0},
        {14, 1, "m/s", 1},
        {14, 11, "in/min", 60.0/0.0254},
        {14, 21, "kn (knot UK)", 1.0/0.514773},
        {15, 1, "kg/m^3", 1},
        {15, 7, "lb/in^3", 3.61272E-5},
        {15, 14, "lb/gal(US)", 0.00834521616},
        {16, 1, "J/(mol K)", 1},
        {16, 4, "cal/(mol K)", 0.238846},
        {16, 8, "kcal/((m^3)NB * K)", 0.0106561},
        {17, 1, "J/(kg K)", 1},
        {17, 4, "kcal/(kg K)", 1.0/4186.8},
        {17, 7, "CHU/(lb degF)", 1.0/7535.841},
        {18, 1, "J/kg", 1},
        {18, 3, "kcal/kg = cal/g", 0.001/4.1868},
        {18, 6, "CHU/lb = CTU/lb", 1.0/4186.398},
        {19, 1, "J/m^2 = N/m = kg/s^2", 1},
        {19, 3, "mN/m = kJ/m^2", 1000},
        {19, 5, "lbf/ft", 1.0/14.954},
        {20, 1, "Pa s= N s/m^2= kg/(m s)", 1},
        {20, 8, "kg/(ft h)", 3600.0/3.28084},
        {20, 16, "lb/(ft h)", 3600.0*0.671968},
        {21, 1, "m^2/s", 1},
        {21, 7, "mm^2/min", 6E+7},
        {21, 14, "ft^2/h", 3600.0*10.7639},
        {22, 1, "W/(m K)", 1},
        {22, 8, "erg/(cm s K)", 100000.0}, // exact: 1 W/(m K) = 1E+5 erg/(cm s K)
        {22, 16, "BTU(tc) in/(h ft^2 degF)", 6.938111789},
        {23, 1, "W/(m^2 K)", 1},
        {23, 3, "W/(cm^2 K)", 0.0001},
        {23, 6, "BTU/(ft^2 h degF)", 1.0/5.67826334}, // BTU(IT)/(ft^2 h degF) in W/(m^2 K)
        {24, 1, "Pa m^3/s", 1},
        {24, 5, "atm cm^3/s", 9.869233},
        {24, 9, "ft^3(STP)/h", 1.2547395},
        {25, 1, "(Pa)^0.5", 1},
        {25, 3, "(kPa)^0.5", 0.03162277},
        {25, 5, "(cal/cm^3)^0.5", 0.000488718},
        {26, 1, "V (Volt)", 1},
        {26, 4, "kV", 0.001},
        {26, 8, "emE (elektromagn. Einheit)", 1E+8/1.00034},
        {27, 1, "C (Coulomb) = A s", 1},
        {27, 4, "mA h", 1000.0/3600.0},
        {27, 7, "emE (elektromagn. Einheit)", 0.1},
        {28, 1, "F (Farad)", 1},
        {28, 5, "nF", 1E+9},
        {28, 9, "cm (elektrostat. Einheit)", 1.0/1.11E-12},
        {29, 1, "Ohm = V/A", 1},
        {29, 3, "kOhm (kilo-Ohm)", 0.001},
        {29, 6, "emE (elektromagn. Einheit)", 1E+9},
        {30, 1, "C m", 3.33564E-30},
        {30, 2, "kC m", 3.33564E-33},
        {30, 4, "Fr(anklin) cm", 1E-18},
        {31, 1, "lm (Lumen)", 1},
        {31, 2, "cd sr", 1},
        {31, 4, "Hefner-Lumen", 1.0/0.903},
        {32, 1, "lx (Lux)", 1},
        {32, 4, "lm/cm^2 = ph (phot)", 0.0001},
        {32, 8, "Hlx (Hefner-Lux)", 1.0/0.903},
        {33, 1, "cd/m^2", 1},
        {33, 5, "HK/cm^2", 1.0/9030.0},
        {33, 10, "sk (Skot)", 10000.0/3.183},
        {34, 1, "Pa m^3/(mol K)", 8.3144626},
        {34, 5, "atm m^3/(mol K)", 8.205737E-5}, // R = 8.314462618 J/(mol K)
        // R = 8.314462618 J/(mol K) over 98066.5 Pa, 9.80665 Pa, 101.325 J and 133.322368e-3 J
        {34, 6, "(kp/cm^2) m^3/(mol K)", 8.478392E-5},
        {34, 7, "(kp/m^2) m^3/(mol K)", 0.8478392},
        {34, 8, "L atm/(mol K)", 0.08205737},
        {34, 10, "Torr L/(mol K)", 62.3636},
        // corrected values (labels unchanged)
        {9, 19, "gill (US)", 1.0 / 0.00011829411825},
        {14, 19, "miles/h, mph", 1.0 / 0.44704},
        // rows named by their own examples
        {1, 8, "f = fm (Femtometer)  ", 1E+15},
        {2, 24, "u (atomare Masseneinheit)", 6.022029E+26},
        {11, 23, "ton TNT (Trinitrotoluen)", 1E-9 / 4.2},
        {20, 12, "kp h/m^2", 1.0 / 9.80665 / 3600.0},
        {30, 3, "D (Debye)", 1},
    };
    for (const Zeile& z : zeilen) {
        EXPECT_EQ(s.EinheitName[z.q][z.row], z.label) << z.q << "/" << z.row;
        EXPECT_NEAR(s.EinheitFaktor[z.q][z.row], z.faktor, std::fabs(z.faktor) * 1e-9) << z.q << "/" << z.row;
    }
}

TEST(Umrechnung, EveryUnitThereAndBack) {
    DosmoState s = gefuellt();
    for (int q = 1; q <= 34; ++q) {
        const int n = anzahlEinheiten(s, q);
        for (int u = 1; u <= n; ++u) {
            if (q == kGaskonstante) { // not offered for conversion: the factor rule itself
                const double hin = 1 / s.EinheitFaktor[q][1] * s.EinheitFaktor[q][u];
                EXPECT_NEAR(hin / s.EinheitFaktor[q][u] * s.EinheitFaktor[q][1], 1, 1e-12);
                continue;
            }
            if (q == kTemperatur) { // 300 K into unit u and back by the formulas
                const double hin = (*temperaturen(1, 300))[u];
                EXPECT_NEAR((*temperaturen(u, hin))[1], 300, 300 * 1e-12) << u;
                continue;
            }
            s.GewaehlteEinheit[q] = 1;
            const double hin = zahl(*umrechnen(s, q, 1).texte[u]);
            s.GewaehlteEinheit[q] = static_cast<int16_t>(u);
            const double eins = zahl(*umrechnen(s, q, hin).texte[1]);
            EXPECT_NEAR(eins, 1, 1e-6) << q << "/" << u << " " << hin;
        }
    }
}

TEST(Umrechnung, ByFactorShowsSingleTextOrExponentForm) {
    DosmoState s = gefuellt();
    s.GewaehlteEinheit[1] = 2; // km
    auto u = umrechnen(s, 1, 1);
    ASSERT_EQ(u.texte.size(), 25u);
    EXPECT_EQ(*u.texte[1], " 1000");
    EXPECT_EQ(*u.texte[3], " 100000");
    EXPECT_EQ(*u.texte[2], " 1"); // the source row's own box gets x too
    EXPECT_FALSE(u.unterNullpunkt);

    u = umrechnen(s, 1, 0);
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(*u.texte[i], " 0 E+000");
    u = umrechnen(s, 1, -1);
    EXPECT_EQ(*u.texte[1], "-1 E+003");

    s.GewaehlteEinheit[30] = 3; // 1 D in C m
    EXPECT_NEAR(zahl(*umrechnen(s, 30, 1).texte[1]), 3.33564E-30, 1e-36);
    s.GewaehlteEinheit[11] = 1; // 4.2E+9 J is one ton TNT
    EXPECT_EQ(*umrechnen(s, 11, 4.2E+9).texte[23], " 1");
    s.GewaehlteEinheit[18] = 3; // 1 kcal/kg in J/kg
    EXPECT_EQ(*umrechnen(s, 18, 1).texte[1], " 4186.8");
    s.GewaehlteEinheit[17] = 7; // 1 CHU/(lb degF) in J/(kg K)
    EXPECT_EQ(*umrechnen(s, 17, 1).texte[1], " 7535.841");

    EXPECT_TRUE(umrechnen(s, kGaskonstante, 1).texte.empty());
}

TEST(Umrechnung, CorrectedFactors) {
    DosmoState s = gefuellt();
    s.GewaehlteEinheit[9] = 19; // gill (US) in mL
    EXPECT_EQ(*umrechnen(s, 9, 1).texte[6], " 118.2941");
    s.GewaehlteEinheit[14] = 19; // mph in m/s
    EXPECT_EQ(*umrechnen(s, 14, 1).texte[1], " .44704");
    s.GewaehlteEinheit[22] = 1; // W/(m K) in erg/(cm s K)
    EXPECT_EQ(*umrechnen(s, 22, 1).texte[8], " 100000");
    s.GewaehlteEinheit[23] = 6; // BTU/(ft^2 h degF) in W/(m^2 K)
    EXPECT_EQ(*umrechnen(s, 23, 1).texte[1], " 5.678263");
}

TEST(Umrechnung, ExponentText) {
    EXPECT_EQ(exponentText(0), " 0 E+000");
    EXPECT_EQ(exponentText(-5000), "-5 E+003");
    EXPECT_EQ(exponentText(1.5E+40), " 1.5 E+040");
    EXPECT_EQ(exponentText(1E-38), " 1 E-038");
    EXPECT_EQ(exponentText(1.23456789E+100), " 1.234568 E+100");
    EXPECT_EQ(wertText(1E+39), " 1 E+039");
    EXPECT_EQ(wertText(1E-37), " 1 E-037");
    EXPECT_EQ(wertText(2E-37), " 2E-37");
    EXPECT_EQ(wertText(5E+38), " 5 E+038"); // beyond single precision
    EXPECT_EQ(wertText(INFINITY), " Überlauf");
}

struct TempFall {
    int quelle;
    double x;
    const char* texte[7]; // rows 1..6; nullptr = source row, not written
};

TEST(Temperatur, ExactRelationsInEveryDirection) {
    const TempFall faelle[] = {
        {3, 100, {"", " 373.15", " 373150", nullptr, " 212", " 671.67", " 80"}},
        {4, 212, {"", " 373.15", " 373150", " 100", nullptr, " 671.67", " 80"}},
        {4, 32, {"", " 273.15", " 273150", " 0", nullptr, " 491.67", " 0"}},
        {3, -40, {"", " 233.15", " 233150", nullptr, "-40", " 419.67", "-32"}},
        {1, 0, {"", nullptr, " 0", "-273.15", "-459.67", " 0", "-218.52"}},
        {2, 373150, {"", " 373.15", nullptr, " 100", " 212", " 671.67", " 80"}},
        {5, 671.67, {"", " 373.15", " 373150", " 100", " 212", nullptr, " 80"}},
        {6, 80, {"", " 373.15", " 373150", " 100", " 212", " 671.67", nullptr}},
    };
    DosmoState s = gefuellt();
    for (const TempFall& f : faelle) {
        s.GewaehlteEinheit[kTemperatur] = static_cast<int16_t>(f.quelle);
        const Umrechnung u = umrechnen(s, kTemperatur, f.x);
        for (int i = 1; i <= 6; ++i) {
            if (f.texte[i] == nullptr) EXPECT_FALSE(u.texte[i].has_value());
            else EXPECT_EQ(u.texte[i].value_or("-"), f.texte[i]) << f.quelle << " " << f.x << " row " << i;
        }
    }
    s.GewaehlteEinheit[kTemperatur] = 7;
    EXPECT_FALSE(umrechnen(s, kTemperatur, 1).texte[1].has_value());
}

TEST(Temperatur, BelowAbsoluteZero) {
    const struct {
        int quelle;
        double x;
        bool unter;
    } faelle[] = {
        {1, 0, false},      {1, -1, true},      {2, -0.001, true},   {3, -273.15, false},
        {3, -273.16, true}, {4, -459.67, false}, {4, -459.68, true}, {5, 0, false},
        {5, -0.01, true},   {6, -218.52, false}, {6, -218.53, true},
    };
    DosmoState s = gefuellt();
    for (const auto& f : faelle) {
        s.GewaehlteEinheit[kTemperatur] = static_cast<int16_t>(f.quelle);
        EXPECT_EQ(umrechnen(s, kTemperatur, f.x).unterNullpunkt, f.unter) << f.quelle << " " << f.x;
    }
}

TEST(Groessentabelle, NotesOfSingleUnits) {
    const DosmoState s = gefuellt();
    const std::string deg = " deg = delta(°F) = delta(°R) = 5/9 K ";
    const std::string chu = " Centigrade Heat Unit (1 CHU = 1 CTU erwärmt 1 lb Wasser von 14,5 auf 15,5 °C) ";
    EXPECT_EQ(einheitNotiz(s, 16, 5), deg);
    EXPECT_EQ(einheitNotiz(s, 16, 6), chu); // replaces the deg note
    EXPECT_EQ(einheitNotiz(s, 17, 7), deg);
    for (int r = 9; r <= 16; ++r) EXPECT_EQ(einheitNotiz(s, 22, r), deg) << r;
    EXPECT_EQ(einheitNotiz(s, 22, 8), "");
    EXPECT_EQ(einheitNotiz(s, 23, 6), deg);
    EXPECT_EQ(einheitNotiz(s, 1, 11), " 1 inch = 10 line (UK) = 1000 thou ");
    EXPECT_EQ(einheitNotiz(s, 24, 6), " \"Standard-cm^3 pro Minute\" (Volumen bei Normaldruck und Messtemperatur) ");
    EXPECT_EQ(einheitNotiz(s, 15, 6),
              " Liter nicht zugelassen für Angaben mit einer rel. Unsicherheit von < 5*10^-5 ");
    EXPECT_EQ(einheitNotiz(s, 3, 1), "");
}

TEST(Groessentabelle, GasConstantComparisonText) {
    const std::string t = gaskonstantenText();
    const std::vector<std::string> zeilen = testing_support::crlfLines(t);
    ASSERT_EQ(zeilen.size(), 14u);
    EXPECT_EQ(zeilen[0], "  8.3144626     Pa m^3/(mol K)");
    EXPECT_EQ(zeilen[5], "   8.3144626 E-5 bar m^3/(mol K)");
    EXPECT_EQ(zeilen[7], "   8.205737 E-5  atm m^3/(mol K)");
    EXPECT_EQ(zeilen[8], "   8.47839 E-5   (kp/cm^2) m^3/(mol K)");
    EXPECT_EQ(zeilen[9], "   0.847839      (kp/m^2) m^3/(mol K)");
    EXPECT_EQ(zeilen[10], "   0.0820574     L atm/(mol K)"); // the atm m^3 line times 1000
    EXPECT_EQ(zeilen[12], "   62.3636       Torr L/(mol K)");
    EXPECT_EQ(zeilen[13], "   1.985875      BTU/(lbmol GrdF)");
    for (size_t i = 1; i < 14; ++i) EXPECT_NE(zeilen[i][17], ' ') << i; // units in one column
}

TEST(Groessentabelle, SavedChoicesAreBroughtIntoRange) {
    DosmoState s = gefuellt();
    for (int16_t bad : {0, 35, -3}) {
        s.GewaehlteGroesse = bad;
        pruefeAuswahl(s);
        EXPECT_EQ(s.GewaehlteGroesse, 1);
    }
    s.GewaehlteGroesse = 34;
    s.GewaehlteEinheit[3] = 9; // time has 8 units
    s.GewaehlteEinheit[4] = 7;
    s.GewaehlteEinheit[6] = -2;
    pruefeAuswahl(s);
    EXPECT_EQ(s.GewaehlteGroesse, 34);
    EXPECT_EQ(s.GewaehlteEinheit[3], 0);
    EXPECT_EQ(s.GewaehlteEinheit[4], 7);
    EXPECT_EQ(s.GewaehlteEinheit[6], 0);
}
