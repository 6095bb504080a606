// The quantity and unit table and the conversions of the unit converter.
#include "labcalc/units.h"

#include "support/crlf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using namespace dosmo;

namespace {

// Hands out a fresh state holding just what LiesGroessenTabelle fills in. A test may overwrite
// GewaehlteEinheit or GewaehlteGroesse in its own copy without influencing the next test.
DosmoState gefuellt() {
    DosmoState s;
    LiesGroessenTabelle(s);
    return s;
}

// Reads a converter text (" 1000", " 1.5E-07", "-5 E+003") back as a number.
double zahl(std::string t) {
    // The blanks have to go before parsing: std::from_chars skips no leading whitespace and would
    // stop at the gap in front of the exponent. "-5 E+003" becomes "-5E+003" and yields -5000;
    // with its blank left in, the result would be -5.
    std::string ohne;
    for (char c : t)
        if (c != ' ') ohne += c;
    // from_chars leaves v untouched when it finds no number, so a text such as " Überlauf" comes
    // back as NaN. NaN fails every EXPECT_NEAR, which is why the return code need not be looked at
    // here.
    double v = NAN;
    std::from_chars(ohne.data(), ohne.data() + ohne.size(), v);
    return v;
}

// One expected table row: q is the quantity, row the unit within it, both counted from 1. faktor
// is units per base unit, so ft carries 3.28 (feet in one metre) and not 0.3048.
struct Zeile {
    int q, row;
    const char* label;
    double faktor;
};

} // namespace

TEST(Groessentabelle, CaptionsCountsAndEmptyEnds) {
    const DosmoState s = gefuellt();
    // Entry 0 is padding, so that anzahl[q] can be read with the quantity number itself, 1 to 34.
    // A unit added to the table needs its count raised here as well.
    const int anzahl[35] = {0, 24, 24, 8, 7, 6, 4, 8, 19, 24, 17, 24, 24, 24, 21, 14, 8, 7, 6, 5, 16, 14, 16, 6, 9, 5, 8, 7, 9, 6, 4, 4, 8, 10, 10};
    for (int q = 1; q <= 34; ++q) {
        EXPECT_EQ(anzahlEinheiten(s, q), anzahl[q]) << q;
        // Row 0 of a quantity carries the caption instead of a unit, so its factor has to stay 0.
        // Code that looks up a unit must start at row 1.
        EXPECT_EQ(s.EinheitFaktor[q][0], 0) << q;
        // The largest quantities have 24 units, which makes row 25 the first one past the end even
        // for them. It must exist and stay empty.
        EXPECT_TRUE(s.EinheitName[q][25].empty()) << q;
    }
    EXPECT_EQ(s.EinheitName[1][0], " Länge       (SI-Basisgröße)");
    EXPECT_EQ(s.EinheitName[5][0], " Temperatur  (SI-Basisgröße)");
    EXPECT_EQ(s.EinheitName[34][0], " Vergleichstabelle molare Gaskonstanten");
    // Quantity 0 is as unused as the padding in anzahl: not even a caption is stored there.
    EXPECT_TRUE(s.EinheitName[0][0].empty());
    // The temperature scales differ by offsets as well as by ratios, so one factor per row cannot
    // describe them. The table holds 1 throughout, and the values come from the formulas in
    // temperaturen.
    for (int u = 1; u <= 6; ++u) EXPECT_EQ(s.EinheitFaktor[5][u], 1);
}

TEST(Groessentabelle, LabelsAndFactorsAsGiven) {
    const DosmoState s = gefuellt();
    // A sample of rows, checked by position, so an inserted or moved row shows up here. Factors
    // are written as quotients where the unit is known in base units: one sq yd is 0.83612736 m^2,
    // hence 1.0/0.83612736 sq yd per m^2.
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
        {10, 1, "N = kg m/s^2 (Newton)", 1},
        {10, 9, "kp (Kilopond)", 0.101971621},
        {11, 1, "J = N m = W s = V A s", 1},
        {11, 12, "kW h", 2.777778E-7},
        {12, 1, "W = N m/s = J/s = V A", 1},
        {12, 12, "kcal/s", 0.000238846},
        {13, 1, "Pa = N/m^2 = kg/m/s^2", 1},
        {13, 12, "at = kp/cm^2", 1.0/98066.5},
        {13, 24, "ozf/in^2", 1.0/431.0},
        {14, 1, "m/s", 1},
        {14, 11, "in/min", 60.0/0.0254},
        {14, 21, "kn (knot UK)", 1.0/0.514773},
        {15, 1, "kg/m^3", 1},
        {15, 7, "lb/in^3", 3.61272E-5},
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
    // EXPECT instead of ASSERT lets the loop run on after a mismatch. A row inserted too early is
    // then reported as a whole run of shifted rows rather than as a single failure.
    for (const Zeile& z : zeilen) {
        // The label is compared byte for byte, including trailing blanks as in "f = fm
        // (Femtometer)  ". RowsAgreeWithExactDefinitions finds its rows by this very text.
        EXPECT_EQ(s.EinheitName[z.q][z.row], z.label) << z.q << "/" << z.row;
        // The tolerance scales with the factor because the list spans 3.33564E-33 to 1E+28; a
        // fixed one would be meaningless at one end or the other. For 3.280839944 it allows about
        // 3.3E-9. A factor of 0 in the list would leave no tolerance at all.
        EXPECT_NEAR(s.EinheitFaktor[z.q][z.row], z.faktor, std::fabs(z.faktor) * 1e-9) << z.q << "/" << z.row;
    }
}

// Every row whose unit has an exact legal definition, against that definition
// (base units per unit). Rows the table gives rounded ("digits" significant
// digits) must agree to those digits, the others to the seven digits shown.
TEST(Groessentabelle, RowsAgreeWithExactDefinitions) {
    // Needed for the circular units, whose area is pi/4 times the square of the diameter.
    constexpr double kPi = 3.141592653589793;
    // Lengths in m, the pound in kg and standard gravity in m/s^2. The British and US units below
    // are built from these, so a wrong digit here would make many rows fail together.
    constexpr double inch = 0.0254, ft = 0.3048, yd = 0.9144, mile = 1609.344, lb = 0.45359237, gn = 9.80665;
    // The pound-force is the weight of one pound under standard gravity: 0.45359237 * 9.80665 =
    // 4.4482216 N. The two calories, international and thermochemical, are kept apart because they
    // differ by about 0.07 percent, far more than most tolerances below.
    constexpr double lbf = lb * gn, calIT = 4.1868, calth = 4.184, atm = 101325;
    // The thermochemical BTU heats one pound of water by one degF. The pound in grams gives the
    // calories per K, and 1.8 degF make one K: 4.184 * 453.59237 / 1.8 = 1054.35 J.
    constexpr double BTU = 1055.05585262, BTUth = calth * 453.59237 / 1.8;
    // Gallons in m^3. The US gallon is defined through the inch, 231 in^3 = 0.003785411784 m^3,
    // the UK gallon directly in litres. Barrels, pints and quarters in the list are multiples or
    // parts of these two.
    constexpr double galUS = 231 * inch * inch * inch, galUK = 4.54609e-3;
    // basis runs the opposite way to the stored factor: base units per unit. A unit per degF is
    // multiplied by 1.8, since a step of one degF is just 1/1.8 K: BTU/(lb degF) is 1055.05585262
    // / 0.45359237 * 1.8 = 4186.8 J/(kg K).
    const struct {
        int q;
        const char* label;
        double basis; // base units per unit, exact
        int digits;   // 0: the table claims full precision
    } zeilen[] = {
        {1, "in (inch, Zoll)", inch, 9},
        {1, "ft (foot)", ft, 10},
        {1, "yd (yard)", yd, 11},
        {1, "mil (US)", inch / 1000.0, 9},
        {1, "hand (US)", 4.0 * inch, 8},
        {1, "link (US)", 0.66 * ft, 8},
        {1, "rd (rod)", 16.5 * ft, 8},
        {1, "sm, intern. nautical mile", 1852.0, 7},
        {1, "nautical mile (UK)", 6080.0 * ft, 0},
        {1, "ly (Lichtjahr)", 9460730472580800.0, 0},
        {1, "AE (Astronom. Einheit)", 149597870700.0, 4},
        {2, "lb (pound)", lb, 10},
        {2, "klb (kilopound)", 1000.0 * lb, 0},
        {2, "oz (ounce)", lb / 16.0, 4},
        {2, "oz tr ('Feinunze') (UK)", 0.0311034768, 6},
        {2, "gr (grain)", lb / 7000.0, 3},
        {2, "pwt (pennyweight, UK)", 24.0 * lb / 7000.0, 4},
        {2, "(short) ton (US)", 2000.0 * lb, 0},
        {2, "long ton (UK, US)", 2240.0 * lb, 6},
        {2, "dr (dram)", lb / 256.0, 6},
        {2, "stone   (UK)", 14.0 * lb, 3},
        {2, "short quarter (US)", 25.0 * lb, 4},
        {2, "(long) quarter (UK, US)", 28.0 * lb, 5},
        {2, "cental ('Zentner' UK)", 100.0 * lb, 0},
        {2, "short cwt (US)", 100.0 * lb, 0},
        {2, "(long) cwt (UK, US)", 112.0 * lb, 3},
        {2, "ct, k (Karat, metrisch)", 0.0002, 0},
        {6, "lbmol, lb-mole", lb * 1000.0, 0},
        {8, "sq in (square inch, in^2)", (inch * inch), 0},
        {8, "sq ft (square foot, ft^2)", (ft * ft), 0},
        {8, "sq yd (square yard, yd^2)", (yd * yd), 0},
        {8, "circular mil", kPi / 4.0 * ((inch / 1000.0) * (inch / 1000.0)), 4},
        {8, "circular inch", kPi / 4.0 * (inch * inch), 6},
        {8, "square mil", ((inch / 1000.0) * (inch / 1000.0)), 4},
        {8, "square line", ((inch / 10.0) * (inch / 10.0)), 4},
        {8, "rood (UK)", 1210.0 * (yd * yd), 7},
        {8, "acre", 4840.0 * (yd * yd), 0},
        {8, "square mile", (mile * mile), 9},
        {9, "cu in, in^3", (inch * inch * inch), 8},
        {9, "cu ft, ft^3", (ft * ft * ft), 6},
        {9, "cu yd, yd^3", (yd * yd * yd), 10},
        {9, "bbl (blue barrel US) Erdöl", 42.0 * galUS, 7},
        {9, "bl (barrel UK)", 36.0 * galUK, 9},
        {9, "bl (barrel US)", 31.5 * galUS, 0},
        {9, "gal (gallon UK)", galUK, 9},
        {9, "gal (gallon US)", galUS, 0},
        {9, "pt (pint UK)", galUK / 8.0, 9},
        {9, "pt (pint US)", galUS / 8.0, 10},
        {9, "quarter (UK)", 64.0 * galUK, 7},
        {9, "RT, reg ton, Reg.tonne", 100.0 * (ft * ft * ft), 0},
        {9, "cd (cord US)", 128.0 * (ft * ft * ft), 0},
        {9, "bd ft, board foot, fbm", 144.0 * (inch * inch * inch), 0},
        {10, "mp (Millipond)", gn / 1e6, 0},
        {10, "p (Pond)", gn / 1000.0, 9},
        {10, "kp (Kilopond)", gn, 9},
        {10, "Mp (Megapond)", gn * 1000.0, 0},
        {10, "kgf (kilogram-force)", gn, 9},
        {10, "lbf (pound-force, libra)", lbf, 0},
        {10, "pdl (poundal)", lb * ft, 0},
        {10, "ozf (ounce-force)", lbf / 16.0, 3},
        {10, "grf (grain-force)", lbf / 7000.0, 4},
        {10, "ltnf (longton force", 2240.0 * lbf, 4},
        {10, "shtf (shortton-force)", 2000.0 * lbf, 0},
        {10, "dyn, dyne", 1e-5, 0},
        {11, "cal  = cal (intern.)", calIT, 7},
        {11, "kcal = kcal (intern.) = Cal", 1000.0 * calIT, 7},
        {11, "cal (thermochemisch)", calth, 9},
        {11, "kp m", gn, 0},
        {11, "W h", 3600.0, 7},
        {11, "kW h", 3.6e6, 7},
        {11, "l atm", atm / 1000.0, 6},
        {11, "BTU = BTU (intern.)", BTU, 0},
        {11, "BTU (tc, thermochemisch)", BTUth, 0},
        {11, "lbf ft", lbf * ft, 5},
        {11, "quad (quadrillion BTU, US)", BTU * 1e15, 0},
        {11, "kg SKE (Steinkohleneinheit)", 29.3076e6, 0},
        {12, "PS (Pferdestärke) = ch", 75.0 * gn, 0},
        {12, "hp (metric)", 75.0 * gn, 0},
        {12, "hp (UK)", 550.0 * ft * lbf, 0},
        {12, "HP electrical", 746.0, 0},
        {12, "kp m/s", gn, 0},
        {12, "cal/s", calIT, 6},
        {12, "kcal/s", 1000.0 * calIT, 6},
        {12, "kcal/h", 1000.0 * calIT / 3600.0, 6},
        {12, "BTU/s", BTU, 6},
        {12, "BTU(thermoch.)/s", BTUth, 6},
        {12, "BTU/min", BTU / 60.0, 5},
        {12, "BTU/h", BTU / 3600.0, 0},
        {12, "BTU(thermoch.)/h", BTUth / 3600.0, 0},
        {12, "ft lbf/s", ft * lbf, 5},
        {12, "ft lbf/min", ft * lbf / 60.0, 3},
        {12, "ft lbf/h", ft * lbf / 3600.0, 3},
        {12, "in lbf/s", inch * lbf, 5},
        {12, "yd lbf/s", yd * lbf, 6},
        {12, "RT (ton refrigeration)", 12000.0 * BTU / 3600.0, 0},
        {13, "atm", atm, 0},
        {13, "kp/m^2", gn, 0},
        {13, "at = kp/cm^2", gn * 1e4, 0},
        {13, "kp/mm^2", gn * 1e6, 0},
        {13, "Torr = mmHg", atm / 760.0, 9},
        {13, "mWS (m Wassersäule)", gn * 1000.0, 0},
        {13, "mmWS (mm Wassersäule)", gn, 0},
        {13, "pz (Pièze)", 1000.0, 0},
        {13, "pdl/ft^2", lb / ft, 6},
        {13, "psi = lbf/in^2", lbf / (inch * inch), 0},
        {13, "psf = lbf/ft^2", lbf / (ft * ft), 4},
        {13, "lbf/yd^2", lbf / (yd * yd), 3},
        {13, "ozf/in^2", lbf / 16.0 / (inch * inch), 4},
        {14, "in/s, ips", inch, 0},
        {14, "ft/s", ft, 0},
        {14, "yd/s", yd, 0},
        {14, "miles/h, mph", mile / 3600.0, 0},
        {14, "kn = sm/h, kn (US)", 1852.0 / 3600.0, 11},
        {14, "kn (knot UK)", 6080.0 * ft / 3600.0, 6},
        {15, "lb/in^3", lb / (inch * inch * inch), 6},
        {15, "lb/ft^3", lb / (ft * ft * ft), 6},
        {15, "lb/yd^3", lb / (yd * yd * yd), 6},
        {15, "long ton/yd^3", 2240.0 * lb / (yd * yd * yd), 0},
        {15, "short ton/yd^3", 2000.0 * lb / (yd * yd * yd), 0},
        {15, "oz/gal (UK)", lb / 16.0 / galUK, 4},
        {15, "oz/gal (US)", lb / 16.0 / galUS, 3},
        {15, "lb/gal(US)", lb / galUS, 0},
        {16, "cal/(mol K)", calIT, 6},
        {16, "BTU/(lbmol degF)", BTU / (lb * 1000.0) * 1.8, 6},
        {17, "cal/(g K)", calIT * 1000.0, 0},
        {17, "kcal/(kg K)", calIT * 1000.0, 0},
        {17, "kW h/(kg K)", 3.6e6, 0},
        {17, "BTU/(lb degF)", BTU / lb * 1.8, 0},
        {18, "kcal/kg = cal/g", calIT * 1000.0, 0},
        {18, "kW h/kg", 3.6e6, 0},
        {18, "BTU/lb", BTU / lb, 5},
        {19, "lbf/ft", lbf / ft, 0},
        {20, "kg/(ft h)", 1.0 / ft / 3600.0, 5},
        {20, "kp s/m^2", gn, 0},
        {20, "kp min/m^2", gn * 60.0, 0},
        {20, "kp h/m^2", gn * 3600.0, 0},
        {20, "lbf s/ft^2", lbf / (ft * ft), 0},
        {20, "lb/(ft s)", lb / ft, 6},
        {20, "lb/(ft min)", lb / ft / 60.0, 3},
        {20, "lb/(ft h)", lb / ft / 3600.0, 5},
        {21, "in^2/s", (inch * inch), 3},
        {21, "in^2/min", (inch * inch) / 60.0, 3},
        {21, "in^2/h", (inch * inch) / 3600.0, 5},
        {21, "ft^2/s", (ft * ft), 6},
        {21, "ft^2/min", (ft * ft) / 60.0, 3},
        {21, "ft^2/h", (ft * ft) / 3600.0, 5},
        {22, "kcal/(m h K)", 1000.0 * calIT / 3600.0, 4},
        {22, "cal/(cm s K)", calIT * 100.0, 0},
        {22, "cal(tc)/(cm s K)", calth * 100.0, 8},
        {22, "BTU/(ft h degF)", BTU / ft / 3600.0 * 1.8, 0},
        {22, "BTU(tc)/(ft h degF)", BTUth / ft / 3600.0 * 1.8, 0},
        {22, "BTU/(in h degF)", BTU / inch / 3600.0 * 1.8, 0},
        {22, "BTU(tc)/(in h degF)", BTUth / inch / 3600.0 * 1.8, 0},
        {22, "BTU in/(s ft^2 degF)", BTU * inch / (ft * ft) * 1.8, 8},
        {22, "BTU(tc) in/(s ft^2 degF)", BTUth * inch / (ft * ft) * 1.8, 8},
        {22, "BTU in/(h ft^2 degF)", BTU * inch / (ft * ft) / 3600.0 * 1.8, 8},
        {22, "BTU(tc) in/(h ft^2 degF)", BTUth * inch / (ft * ft) / 3600.0 * 1.8, 10},
        {23, "kcal/(m^2 h K)", 1000.0 * calIT / 3600.0, 0},
        {23, "cal/(cm^2 s K)", calIT * 1e4, 0},
        {23, "BTU/(ft^2 h degF)", BTU / (ft * ft) / 3600.0 * 1.8, 0},
        {24, "mbar L/s", 0.1, 0},
        {24, "Torr L/s", atm / 760.0 / 1000.0, 7},
        {24, "lusec = mTorr L/s", atm / 760.0 / 1e6, 7},
        {24, "atm cm^3/s", atm * 1e-6, 7},
    };
    const DosmoState s = gefuellt();
    for (const auto& z : zeilen) {
        // Rows are looked up by label, so this list does not depend on the order of the table. row
        // stays 0 when nothing matches; if a label occurred twice within a quantity, the later row
        // would be taken.
        int row = 0;
        for (int u = 1; u <= anzahlEinheiten(s, z.q); ++u)
            if (s.EinheitName[z.q][u] == z.label) row = u;
        // This has to be an ASSERT: row 0 is the caption with factor 0, and going on would report
        // a wrong factor where in truth the label is missing. It ends the whole test, so later
        // rows stay unchecked until the label is found.
        ASSERT_GT(row, 0) << z.q << " " << z.label;
        // Rounding to n digits shifts a value by at most half of 10^(1-n) relative, so 4 digits
        // allow 1E-3 and 7 digits 1E-6. From 8 digits on the lower bound 1.5E-7 takes over, and a
        // higher count no longer tightens the check. Zero digits demand agreement to 1E-12,
        // leaving room for floating-point error alone.
        const double tol = z.digits == 0 ? 1e-12 : std::max(std::pow(10.0, 1 - z.digits), 1.5e-7);
        // Units per base unit times base units per unit must give 1, whatever the size of the
        // unit, so one relative tolerance serves them all. For ft, 3.280839944 * 0.3048 =
        // 1.000000015, which lies within 1.5E-7.
        EXPECT_NEAR(s.EinheitFaktor[z.q][row] * z.basis, 1, tol) << z.q << " " << z.label;
    }
    // A second, writable state, as a unit has to be selected before umrechnen is called. These two
    // cases follow an exact definition through to the displayed text.
    DosmoState d = gefuellt();
    d.GewaehlteEinheit[9] = 16; // 1 US gal in L: 231 in^3
    // Dereferencing takes for granted that the row has a text. 231 in^3 are 3.785411784 L, shown
    // with seven significant digits.
    EXPECT_EQ(*umrechnen(d, 9, 1).texte[5], " 3.785412");
    d.GewaehlteEinheit[19] = 5; // 1 lbf/ft in N/m
    // 4.4482216 N over 0.3048 m gives 14.59390, and the trailing zero is dropped from the text.
    EXPECT_EQ(*umrechnen(d, 19, 1).texte[1], " 14.5939");
}

// Takes 1 base unit into each unit and back again. This proves that both directions use the same
// factor, not that the factor is right; the two table tests above look after that.
TEST(Umrechnung, EveryUnitThereAndBack) {
    DosmoState s = gefuellt();
    for (int q = 1; q <= 34; ++q) {
        const int n = anzahlEinheiten(s, q);
        for (int u = 1; u <= n; ++u) {
            // umrechnen returns an empty list for the gas constants, so indexing texte would run
            // past its end. The rule is therefore worked out by hand.
            if (q == kGaskonstante) { // not offered for conversion: the factor rule itself
                // Divide by the factor of the source, multiply by that of the target. Row 1 holds
                // 8.3144626 here and not 1, so the division matters: towards Torr L the result is
                // 62.3636 / 8.3144626 = 7.50062.
                const double hin = 1 / s.EinheitFaktor[q][1] * s.EinheitFaktor[q][u];
                EXPECT_NEAR(hin / s.EinheitFaktor[q][u] * s.EinheitFaktor[q][1], 1, 1e-12);
                continue;
            }
            // For temperatures umrechnen leaves the source row without a text, so there would be
            // nothing to read at u = 1. temperaturen is called directly and must fill the entry of
            // the source too.
            if (q == kTemperatur) { // 300 K into unit u and back by the formulas
                const double hin = (*temperaturen(1, 300))[u];
                // No display text lies in between, so nothing is rounded to seven digits and the
                // tolerance can be as narrow as 1E-12 relative.
                EXPECT_NEAR((*temperaturen(u, hin))[1], 300, 300 * 1e-12) << u;
                continue;
            }
            s.GewaehlteEinheit[q] = 1;
            // The value goes on as the user would read it, through the displayed text, so it
            // carries seven digits at most.
            const double hin = zahl(*umrechnen(s, q, 1).texte[u]);
            // The selection must change before the second call, because umrechnen takes the source
            // unit from the state and not from an argument.
            s.GewaehlteEinheit[q] = static_cast<int16_t>(u);
            const double eins = zahl(*umrechnen(s, q, hin).texte[1]);
            // Both ways pass through a text of seven significant digits, and each rounding can
            // cost up to 5E-7 relative. Together that makes the 1E-6 allowed here.
            EXPECT_NEAR(eins, 1, 1e-6) << q << "/" << u << " " << hin;
        }
    }
}

TEST(Umrechnung, ByFactorShowsSingleTextOrExponentForm) {
    DosmoState s = gefuellt();
    s.GewaehlteEinheit[1] = 2; // km
    auto u = umrechnen(s, 1, 1);
    // Texts are indexed by unit row, so entry 0 is unused and 24 units need 25 entries. ASSERT,
    // because the lines below index into the list.
    ASSERT_EQ(u.texte.size(), 25u);
    EXPECT_EQ(*u.texte[1], " 1000");
    EXPECT_EQ(*u.texte[3], " 100000");
    EXPECT_EQ(*u.texte[2], " 1"); // the source row's own box gets x too
    // Falling below absolute zero has a meaning for temperatures alone; the flag stays false for a
    // length, whatever its value.
    EXPECT_FALSE(u.unterNullpunkt);

    u = umrechnen(s, 1, 0);
    // Zero is shown in exponent form when converting by factor, while the temperature rows below
    // show a plain " 0".
    for (int i = 1; i <= 24; ++i) EXPECT_EQ(*u.texte[i], " 0 E+000");
    u = umrechnen(s, 1, -1);
    // A negative result takes the exponent form too: 1 km gives " 1000", but -1 km gives "-1
    // E+003". The minus sign stands in the place of the leading blank, so the digits stay aligned.
    EXPECT_EQ(*u.texte[1], "-1 E+003");

    // Quantity 30 has factor 1 in row 3 instead of row 1, so converting to C m multiplies by
    // 3.33564E-30. The tolerance must be of that order as well; a customary 1E-6 would accept any
    // tiny number, even 0.
    s.GewaehlteEinheit[30] = 3; // 1 D in C m
    EXPECT_NEAR(zahl(*umrechnen(s, 30, 1).texte[1]), 3.33564E-30, 1e-36);
    s.GewaehlteEinheit[11] = 1; // 4.2E+9 J is one ton TNT
    // 4.2E+9 * (1E-9 / 4.2) need not come out as exactly 1 in binary; the seven digits of the text
    // hide such a remainder.
    EXPECT_EQ(*umrechnen(s, 11, 4.2E+9).texte[23], " 1");
    s.GewaehlteEinheit[18] = 3; // 1 kcal/kg in J/kg
    EXPECT_EQ(*umrechnen(s, 18, 1).texte[1], " 4186.8");
    s.GewaehlteEinheit[17] = 7; // 1 CHU/(lb degF) in J/(kg K)
    EXPECT_EQ(*umrechnen(s, 17, 1).texte[1], " 7535.841");

    // Callers have to test for an empty list before they index it when the gas constants are
    // selected.
    EXPECT_TRUE(umrechnen(s, kGaskonstante, 1).texte.empty());
}

// Follows four factors through to the displayed text, so that a slip in a single table row is seen
// where the user would see it.
TEST(Umrechnung, CorrectedFactors) {
    DosmoState s = gefuellt();
    s.GewaehlteEinheit[9] = 19; // gill (US) in mL
    // 0.00011829411825 m^3 are 118.29411825 mL, cut to seven significant digits by the display.
    EXPECT_EQ(*umrechnen(s, 9, 1).texte[6], " 118.2941");
    s.GewaehlteEinheit[14] = 19; // mph in m/s
    // A value below 1 is written without a zero before the point. Code that compares or parses
    // these texts has to expect that.
    EXPECT_EQ(*umrechnen(s, 14, 1).texte[1], " .44704");
    s.GewaehlteEinheit[22] = 1; // W/(m K) in erg/(cm s K)
    EXPECT_EQ(*umrechnen(s, 22, 1).texte[8], " 100000");
    s.GewaehlteEinheit[23] = 6; // BTU/(ft^2 h degF) in W/(m^2 K)
    EXPECT_EQ(*umrechnen(s, 23, 1).texte[1], " 5.678263");
}

TEST(Umrechnung, ExponentText) {
    // The form is fixed: a sign or blank, the mantissa, a blank, then E with a sign and three
    // exponent digits. Zero has no exponent of its own and gets E+000.
    EXPECT_EQ(exponentText(0), " 0 E+000");
    EXPECT_EQ(exponentText(-5000), "-5 E+003");
    EXPECT_EQ(exponentText(1.5E+40), " 1.5 E+040");
    EXPECT_EQ(exponentText(1E-38), " 1 E-038");
    // The mantissa is rounded, not cut off: 1.23456789 becomes 1.234568.
    EXPECT_EQ(exponentText(1.23456789E+100), " 1.234568 E+100");
    // wertText chooses between the short text and the exponent form. 1E+39 no longer fits single
    // precision, whose largest value is about 3.4E+38, so it is handed to the exponent form.
    EXPECT_EQ(wertText(1E+39), " 1 E+039");
    // The lower switch lies between this value and the next: 1E-37 still takes the exponent form,
    // 2E-37 already the short one, which has no blank before its E.
    EXPECT_EQ(wertText(1E-37), " 1 E-037");
    EXPECT_EQ(wertText(2E-37), " 2E-37");
    EXPECT_EQ(wertText(5E+38), " 5 E+038"); // beyond single precision
    // Infinity gives a word instead of a number; zahl would turn it into NaN.
    EXPECT_EQ(wertText(INFINITY), " Überlauf");
}

// quelle is the row of the source scale: 1 K, 2 thousandths of a K, 3 °C, 4 °F, 5 °R, 6 °Reaumur.
// texte starts with a filler so that its index equals the row.
struct TempFall {
    int quelle;
    double x;
    const char* texte[7]; // rows 1..6; nullptr = source row, not written
};

TEST(Temperatur, ExactRelationsInEveryDirection) {
    // The boiling point of water links all the scales: (212 - 32) * 5/9 = 100 °C, times 0.8 = 80
    // °Reaumur, plus 273.15 = 373.15 K, and 212 + 459.67 = 671.67 °R. At -40 the Celsius and
    // Fahrenheit figures coincide, which checks sign and offset together.
    const TempFall faelle[] = {
        {3, 100, {"", " 373.15", " 373150", nullptr, " 212", " 671.67", " 80"}},
        {4, 212, {"", " 373.15", " 373150", " 100", nullptr, " 671.67", " 80"}},
        {4, 32, {"", " 273.15", " 273150", " 0", nullptr, " 491.67", " 0"}},
        {3, -40, {"", " 233.15", " 233150", nullptr, "-40", " 419.67", "-32"}},
        {1, 0, {"", nullptr, " 0", "-273.15", "-459.67", " 0", "-218.52"}},
        {2, 373150, {"", " 373.15", nullptr, " 100", " 212", " 671.67", " 80"}},
        {5, 671.67, {"", " 373.15", " 373150", " 100", " 212", nullptr, " 80"}},
        {6, 80, {"", " 373.15", " 373150", " 100", " 212", " 671.67", nullptr}},
        // absolute zero from every scale: exact zeros, no rounding rests
        {3, -273.15, {"", " 0", " 0", nullptr, "-459.67", " 0", "-218.52"}},
        {4, -459.67, {"", " 0", " 0", "-273.15", nullptr, " 0", "-218.52"}},
        {5, 0, {"", " 0", " 0", "-273.15", "-459.67", nullptr, "-218.52"}},
        {6, -218.52, {"", " 0", " 0", "-273.15", "-459.67", " 0", nullptr}},
    };
    DosmoState s = gefuellt();
    for (const TempFall& f : faelle) {
        s.GewaehlteEinheit[kTemperatur] = static_cast<int16_t>(f.quelle);
        const Umrechnung u = umrechnen(s, kTemperatur, f.x);
        for (int i = 1; i <= 6; ++i) {
            // A temperature conversion leaves the box of the source row alone, unlike conversion
            // by factor, which writes x there too. For the other rows value_or turns a missing
            // text into "-", so it is reported as a mismatch instead of being dereferenced.
            if (f.texte[i] == nullptr) EXPECT_FALSE(u.texte[i].has_value());
            else EXPECT_EQ(u.texte[i].value_or("-"), f.texte[i]) << f.quelle << " " << f.x << " row " << i;
        }
    }
    // Seven lies just past the six scales. No row gets a text then, yet the list must still be
    // long enough for entry 1 to be read.
    s.GewaehlteEinheit[kTemperatur] = 7;
    EXPECT_FALSE(umrechnen(s, kTemperatur, 1).texte[1].has_value());
}

TEST(Temperatur, BelowAbsoluteZero) {
    // Each scale is tried at or just below its own zero point. The limit itself is allowed, so the
    // comparison must be strict and free of rounding error: -459.67 °F has to arrive at exactly 0
    // K and not a hair below it. For °Reaumur the limit is -273.15 * 0.8 = -218.52.
    const struct {
        int quelle;
        double x;
        bool unter;
    } faelle[] = {
        {1, 0, false},      {1, -1, true},      {2, -0.001, true},   {3, -273.15, false},
        {3, -273.16, true}, {4, -459.67, false}, {4, -459.68, true}, {5, 0, false},
        {5, -0.01, true},   {6, -218.52, false}, {6, -218.53, true},
    };
    // One state serves all cases, since the selection is set anew before each call.
    DosmoState s = gefuellt();
    for (const auto& f : faelle) {
        s.GewaehlteEinheit[kTemperatur] = static_cast<int16_t>(f.quelle);
        EXPECT_EQ(umrechnen(s, kTemperatur, f.x).unterNullpunkt, f.unter) << f.quelle << " " << f.x;
    }
}

TEST(Groessentabelle, NotesOfSingleUnits) {
    const DosmoState s = gefuellt();
    // Shared by the units per degF in several quantities, hence kept in one place for the
    // comparisons below.
    const std::string deg = " deg = delta(°F) = delta(°R) = 5/9 K ";
    const std::string chu = " Centigrade Heat Unit (1 CHU = 1 CTU erwärmt 1 lb Wasser von 14,5 auf 15,5 °C) ";
    EXPECT_EQ(einheitNotiz(s, 16, 5), deg);
    EXPECT_EQ(einheitNotiz(s, 16, 6), chu); // replaces the deg note
    EXPECT_EQ(einheitNotiz(s, 17, 7), deg);
    // Rows 9 to 16 of quantity 22 are its BTU units per degF, and all carry the note. Row 8,
    // checked next, is erg/(cm s K) and marks the lower edge of that range.
    for (int r = 9; r <= 16; ++r) EXPECT_EQ(einheitNotiz(s, 22, r), deg) << r;
    EXPECT_EQ(einheitNotiz(s, 22, 8), "");
    EXPECT_EQ(einheitNotiz(s, 23, 6), deg);
    EXPECT_EQ(einheitNotiz(s, 1, 11), " 1 inch = 10 line (UK) = 1000 thou ");
    EXPECT_EQ(einheitNotiz(s, 24, 6), " \"Standard-cm^3 pro Minute\" (Volumen bei Normaldruck und Messtemperatur) ");
    EXPECT_EQ(einheitNotiz(s, 15, 6),
              " Liter nicht zugelassen für Angaben mit einer rel. Unsicherheit von < 5*10^-5 ");
    // A unit without a note gives an empty string, so the result can be shown without a further
    // test.
    EXPECT_EQ(einheitNotiz(s, 3, 1), "");
}

TEST(Groessentabelle, GasConstantComparisonText) {
    const std::string t = gaskonstantenText();
    const std::vector<std::string> zeilen = testing_support::crlfLines(t);
    // ASSERT, as the lines below index up to entry 13.
    ASSERT_EQ(zeilen.size(), 14u);
    EXPECT_EQ(zeilen[0], "  8.3144626     Pa m^3/(mol K)");
    EXPECT_EQ(zeilen[5], "   8.3144626 E-5 bar m^3/(mol K)");
    EXPECT_EQ(zeilen[7], "   8.205737 E-5  atm m^3/(mol K)");
    EXPECT_EQ(zeilen[8], "   8.47839 E-5   (kp/cm^2) m^3/(mol K)");
    EXPECT_EQ(zeilen[9], "   0.847839      (kp/m^2) m^3/(mol K)");
    EXPECT_EQ(zeilen[10], "   0.0820574     L atm/(mol K)"); // the atm m^3 line times 1000
    EXPECT_EQ(zeilen[12], "   62.3636       Torr L/(mol K)");
    // The figure equals the one for cal/(mol K), because BTU/(lb degF) and cal/(g K) are the same
    // size: 8.3144626 / 4.1868 = 1.985875.
    EXPECT_EQ(zeilen[13], "   1.985875      BTU/(lbmol GrdF)");
    // Looks at the character at index 17 alone: a number grown too long or a blank too many would
    // move the unit away from it.
    for (size_t i = 1; i < 14; ++i) EXPECT_NE(zeilen[i][17], ' ') << i; // units in one column
}

TEST(Groessentabelle, SavedChoicesAreBroughtIntoRange) {
    DosmoState s = gefuellt();
    // 0 and 35 lie directly outside the valid range 1 to 34, and -3 stands for a negative value.
    // All of them fall back to the first quantity.
    for (int16_t bad : {0, 35, -3}) {
        s.GewaehlteGroesse = bad;
        pruefeAuswahl(s);
        EXPECT_EQ(s.GewaehlteGroesse, 1);
    }
    s.GewaehlteGroesse = 34;
    s.GewaehlteEinheit[3] = 9; // time has 8 units
    // Quantity 4 has exactly 7 units, so this is the highest valid choice and must survive the
    // check.
    s.GewaehlteEinheit[4] = 7;
    s.GewaehlteEinheit[6] = -2;
    // One call covers the quantity and the unit choices of all the quantities tried here, not just
    // of the selected one.
    pruefeAuswahl(s);
    EXPECT_EQ(s.GewaehlteGroesse, 34);
    // A bad unit choice falls back to 0, a bad quantity to 1. Code reading GewaehlteEinheit must
    // therefore reckon with row 0, which is the caption and has factor 0.
    EXPECT_EQ(s.GewaehlteEinheit[3], 0);
    EXPECT_EQ(s.GewaehlteEinheit[4], 7);
    EXPECT_EQ(s.GewaehlteEinheit[6], 0);
}
