// The quantity and unit table of the unit converter, its notes and the
// comparison text of the molar gas constant; conversions by factor and the
// temperature formulas.
#include "labcalc/units.h"

#include "platform/numtext.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <vector>

namespace dosmo {
namespace {

// Units with an exact legal definition, in SI units; rows of the table that
// stand for such a unit are written from these so that no digit is lost.
constexpr double kZoll = 0.0254;                  // inch, m
constexpr double kFuss = 0.3048;                  // foot, m
constexpr double kYard = 0.9144;                  // m
constexpr double kPfund = 0.45359237;             // pound, kg
constexpr double kGn = 9.80665;                   // standard gravity, m/s^2
// The product gives 0.45359237 · 9.80665 = 4.4482216 N. Force, power, pressure and viscosity rows
// divide by this constant, so a change here moves rows in several lists at once.
constexpr double kLbf = kPfund * kGn;             // pound-force, N
// A US gallon is 231 cubic inches, which gives 231 · 0.0254^3 = 0.003785411784 m^3. The barrel and
// lb/gal(US) rows are built on it as well as the gallon row.
constexpr double kGallonUS = 231 * kZoll * kZoll * kZoll; // m^3
constexpr double kBtu = 1055.05585262;            // BTU (IT), J
// The thermochemical calorie is 4.184 J. Heating 453.59237 g by 1 °F, which is 1/1.8 K, therefore
// takes 4.184 · 453.59237 / 1.8 = 1054.3503 J.
constexpr double kBtuTh = 4.184 * 453.59237 / 1.8; // BTU (thermochemical), J

// One row of a quantity's list. The factor counts how many of this unit make one base unit, so a
// typed value is divided by its own factor and multiplied by the target's. For 5 km in inches that
// is 5 / 0.001 = 5000 m, then 5000 · 39.3700787 = 196850.39.
struct Einheit {
    const char* label;
    double faktor; // units per base unit
};

// One quantity with its units. LiesGroessenTabelle puts the caption in row 0 of the state and the
// units in the rows from 1 on.
struct Groesse {
    const char* caption;
    // The position in this list is the unit's row number, and kNotizen and GewaehlteEinheit refer
    // to units by that number. Inserting or reordering entries shifts the rows, so the notes have
    // to be renumbered with them; appending at the end leaves the existing numbers alone.
    std::vector<Einheit> einheiten;
};

// Entry q of the list is element q - 1. Quotients and products are evaluated
// left to right in double precision: the order decides the last digit shown.
const std::vector<Groesse>& tabelle() {
    // Built at the first call and shared by later ones. Quotients need a floating-point operand:
    // 1.0/60.0 is a factor, while 1/60 would be integer division and give 0. The base unit is a
    // row with factor 1 and need not come first: under Dipolmoment it is the Debye. The
    // temperature factors are placeholders, since umrechnen computes that quantity from kFormeln,
    // and the gas constant list holds values of R instead of factors.
    static const std::vector<Groesse> t = {
    // 1
    {" Länge       (SI-Basisgröße)",
     {
         {"m", 1},
         {"km", 0.001},
         {"cm", 100},
         {"mm", 1000},
         {"my-m (Mikrometer)", 1000000},
         {"my (Mikron)", 1000000},
         {"nm (Nanometer)", 1E+9},
         {"f = fm (Femtometer)  ", 1E+15},
         {"A (Angstrom)", 1E+10},
         {"XE (X-Einheit)", 1E+13},
         {"in (inch, Zoll)", 39.3700787},
         {"ft (foot)", 3.280839944},
         {"yd (yard)", 1.0936133148},
         {"mil (US)", 39370.0787},
         {"hand (US)", 9.8425197},
         {"link (US)", 4.9709695},
         {"rd (rod)", 0.19883878},
         {"sm, intern. nautical mile", 0.0005399568},
         {"nautical mile (UK)", 1 / (6080 * kFuss)},
         {"geografische Meile", 1.0/7420.4},
         {"ly (Lichtjahr)", 1 / 9.4607304725808E+15},
         {"pc (Parsec)", 3.2407788E-17},
         {"AE (Astronom. Einheit)", 1E-11/1.496},
         {"p (Punkt)  (Typografie)", 1000.0/0.376},
     }},
    // 2
    {" Masse       (SI-Basisgröße)",
     {
         {"kg", 1},
         {"t = Mg, metric ton", 0.001},
         {"g", 1000},
         {"mg", 1000000},
         {"my-g (Mikrogramm)", 1E+9},
         {"lb (pound)", 2.204622424},
         {"klb (kilopound)", 1.0/453.59237},
         {"oz (ounce)", 1000.0/28.35},
         {"oz tr ('Feinunze') (UK)", 1000.0/31.1035},
         {"gr (grain)", 1000.0/0.0648},
         {"pwt (pennyweight, UK)", 1000.0/1.555},
         {"(short) ton (US)", 1.0/907.18474},
         {"long ton (UK, US)", 1.0/1016.05},
         {"dr (dram)", 1000.0/1.77185},
         {"stone   (UK)", 1.0/6.35},
         {"short quarter (US)", 1.0/11.34},
         {"(long) quarter (UK, US)", 1.0/12.701},
         {"cental ('Zentner' UK)", 1.0/45.359237},
         {"quintal (Fr)", 1.0/48.95},
         {"short cwt (US)", 1.0/45.359237},
         {"(long) cwt (UK, US)", 1.0/50.8},
         {"ct, k (Karat, metrisch)", 5000},
         {"Lot", 60.18296},
         {"u (atomare Masseneinheit)", 6.022029E+26},
     }},
    // 3
    {" Zeit        (SI-Basisgröße)",
     {
         {"s", 1},
         {"ms", 1000},
         {"my-s (Mikrosekunde)", 1000000},
         {"ns", 1E+9},
         {"min", 1.0/60.0},
         {"h", 1.0/3600.0},
         {"d", 1.0/86400.0},
         {"Sv (Svedberg)", 1E+13},
     }},
    // 4
    {" Stromstärke (SI-Basisgröße)",
     {
         {"A (Ampere)", 1},
         {"kA", 0.001},
         {"mA", 1000},
         {"my-A (Mikroampere)", 1000000},
         {"A(intern.)", 1.0/0.99985},
         {"Bi (Biot)", 0.1},
         {"emE (elektromagn. Einheit)", 0.1},
     }},
    // 5
    {" Temperatur  (SI-Basisgröße)",
     {
         {"K (Kelvin)", 1},
         {"mK", 1},
         {"°C", 1},
         {"°F(ahrenheit)", 1},
         {"°R(ankine) = °F(abs)", 1},
         {"°Reaumur", 1},
     }},
    // 6
    {" Stoffmenge  (SI-Basisgröße)",
     {
         {"mol (g-mol)", 1},
         {"kmol", 0.001},
         {"mmol", 1000},
         {"lbmol, lb-mole", 1.0/453.59237},
     }},
    // 7
    {" Lichtstärke (SI-Basisgröße)",
     {
         {"cd (Candela)", 1},
         {"NK (Neue Kerze)", 1},
         {"lm/sr (Lumen/Steradiant)", 1},
         {"HK (Hefnerkerze)", 1.107419712},
         {"IK (Internationale Kerze)", 0.98135427},
         {"CP (Kerzenst., Candlepower)", 1.019368},
         {"bd (dez. Kerze, bougie dec.)", 0.991572},
         {"photon", 981354.3},
     }},
    // 8
    {" Fläche",
     {
         {"m^2", 1},
         {"mm^2", 1000000},
         {"cm^2", 10000},
         {"km^2", 1E-6},
         {"a (Ar)", 0.01},
         {"ha (Hektar)", 0.0001},
         {"Morgen", 1.0/2500.0},
         {"sq in (square inch, in^2)", 10000.0/6.4516},
         {"sq ft (square foot, ft^2)", 10000.0/929.0304},
         {"sq yd (square yard, yd^2)", 1.0/0.83612736},
         {"circular mil", 1E+10/5.067},
         {"circular inch", 10000.0/5.06707},
         {"square mil", 1E+10/6.452},
         {"square line", 1000000.0/6.452},
         {"rood (UK)", 1.0/1011.714},
         {"square chain (US)", 1.0/404.686},
         {"acre", 1.0/4046.8564224},
         {"square mile", 1E-6/2.58998811},
         {"b (barn)", 1E+28},
     }},
    // 9
    {" Volumen",
     {
         {"m^3", 1},
         {"mm^3", 1E+9},
         {"cm^3", 1000000},
         {"(dm)^3", 1000},
         {"L, l (Liter)", 1000},
         {"mL", 1000000},
         {"hL", 10},
         {"cu in, in^3", 61023.744},
         {"cu ft, ft^3", 35.3147},
         {"cu yd, yd^3", 1.307950619},
         {"bbl (blue barrel UK) Erdöl", 6.2848353},
         {"bbl (blue barrel US) Erdöl", 6.289811},
         {"bl (barrel UK)", 6.11025652},
         {"bl (barrel US)", 1 / (31.5 * kGallonUS)},
         {"gal (gallon UK)", 219.969248},
         {"gal (gallon US)", 1 / kGallonUS},
         {"pt (pint UK)", 1759.75388},
         {"pt (pint US)", 2113.376419},
         {"gill (US)", 1.0/0.00011829411825}, // US gill = 4 US fl oz = 118.29411825 mL
         {"quarter (UK)", 1.0/0.2909498},
         {"chaldron (UK)", 1.0/1.309273},
         {"RT, reg ton, Reg.tonne", 1 / (100 * kFuss * kFuss * kFuss)},
         {"cd (cord US)", 1 / (128 * kFuss * kFuss * kFuss)},
         {"bd ft, board foot, fbm", 1 / (144 * kZoll * kZoll * kZoll)},
     }},
    // 10
    {" Kraft",
     {
         {"N = kg m/s^2 (Newton)", 1},
         {"kN", 0.001},
         {"MN", 1E-6},
         {"sn (sthène) = t m/s^2", 0.001},
         {"dyn, dyne", 100000},
         {"Großdyn", 1},
         {"mp (Millipond)", 1000000.0/9.80665},
         {"p (Pond)", 101.971621},
         {"kp (Kilopond)", 0.101971621},
         {"Mp (Megapond)", 0.001/9.80665},
         {"kgf (kilogram-force)", 0.101971621},
         {"lbf (pound-force, libra)", 1 / kLbf},
         {"pdl (poundal)", 1 / (kPfund * kFuss)},
         {"ozf (ounce-force)", 1.0/0.278},
         {"grf (grain-force)", 10000.0/6.355},
         {"ltnf (longton force", 0.001/9.964},
         {"shtf (shortton-force)", 1 / (2000 * kLbf)},
     }},
    // 11
    {" Arbeit, Energie",
     {
         {"J = N m = W s = V A s", 1},
         {"kJ = kPa m^3", 0.001},
         {"MJ", 1E-6},
         {"GJ", 1E-9},
         {"mJ", 1000},
         {"cal  = cal (intern.)", 0.2388459},
         {"kcal = kcal (intern.) = Cal", 0.0002388459},
         {"cal (thermochemisch)", 0.239005736},
         {"cal (mean)", 0.238662345},
         {"kp m", 1.0/9.80665},
         {"W h", 0.0002777778},
         {"kW h", 2.777778E-7},
         {"erg = dyn cm = g cm/s^2", 1E+7},
         {"l atm", 0.00986923},
         {"eV", 1E+19/1.60219},
         {"BTU = BTU (intern.)", 1 / kBtu},
         {"BTU (tc, thermochemisch)", 1 / kBtuTh},
         {"BTU (mean)", 0.00094708629},
         {"PS h = ch h", 1.0/2647800.0},
         {"lbf ft", 1.0/1.3558},
         {"CHU = CTU", 0.001/1.899},
         {"quad (quadrillion BTU, US)", 1 / (kBtu * 1E+15)},
         {"ton TNT (Trinitrotoluen)", 1E-9/4.2},
         {"kg SKE (Steinkohleneinheit)", 1 / 29.3076E+6},
     }},
    // 12
    {" Leistung",
     {
         {"W = N m/s = J/s = V A", 1},
         {"kW", 0.001},
         {"MW", 1E-6},
         {"GW", 1E-9},
         {"erg/s", 1E+7},
         {"PS (Pferdestärke) = ch", 1 / (75 * kGn)},
         {"hp (metric)", 1 / (75 * kGn)},
         {"hp (UK)", 1 / (550 * kFuss * kLbf)},
         {"HP electrical", 1.0 / 746},
         {"kp m/s", 1 / kGn},
         {"cal/s", 0.238846},
         {"kcal/s", 0.000238846},
         {"kcal/h", 0.859845},
         {"BTU/s", 0.000947817},
         {"BTU(thermoch.)/s", 0.000948452},
         {"BTU/min", 1.0/17.584},
         {"BTU/h", 3600 / kBtu},
         {"BTU(thermoch.)/h", 3600 / kBtuTh},
         {"ft lbf/s", 1.0/1.3558},
         {"ft lbf/min", 1.0/0.0226},
         {"ft lbf/h", 1.0/0.000377},
         {"in lbf/s", 1.0/0.11298},
         {"yd lbf/s", 1.0/4.06745},
         {"RT (ton refrigeration)", 3600 / (12000 * kBtu)},
     }},
    // 13
    {" Druck",
     {
         {"Pa = N/m^2 = kg/m/s^2", 1},
         {"kPa", 0.001},
         {"MPa", 1E-6},
         {"GPa", 1E-9},
         {"hPa", 0.01},
         {"mPa", 1000},
         {"bar", 1E-5},
         {"mbar", 0.01},
         {"my-bar = ba = dyn/cm^2", 10},
         {"atm", 1.0/101325.0},
         {"kp/m^2", 1.0/9.80665},
         {"at = kp/cm^2", 1.0/98066.5},
         {"kp/mm^2", 1.0/9806650.0},
         {"Torr = mmHg", 1.0/133.322368},
         {"mWS (m Wassersäule)", 0.001/9.80665},
         {"mmWS (mm Wassersäule)", 1.0/9.80665},
         {"in-Hg", 1.0/3386.39},
         {"in-H2O", 1.0/249.089},
         {"pz (Pièze)", 0.001},
         {"pdl/ft^2", 1.0/1.48816},
         {"psi = lbf/in^2", kZoll * kZoll / kLbf},
         {"psf = lbf/ft^2", 1.0/47.88},
         {"lbf/yd^2", 1.0/5.32},
         {"ozf/in^2", 1.0/431.0},
     }},
    // 14
    {" Geschwindigkeit",
     {
         {"m/s", 1},
         {"m/min", 60},
         {"m/h", 3600},
         {"km/s", 1.0/1000.0},
         {"km/min", 60.0/1000.0},
         {"km/h", 3.6},
         {"cm/s", 100},
         {"cm/min", 6000},
         {"cm/h", 360000},
         {"in/s, ips", 1.0/0.0254},
         {"in/min", 60.0/0.0254},
         {"in/h", 3600.0/0.0254},
         {"ft/s", 1.0/0.3048},
         {"ft/min", 60.0/0.3048},
         {"ft/h", 3600.0/0.3048},
         {"yd/s", 1.0/0.9144},
         {"yd/min", 60.0/0.9144},
         {"yd/h", 3600.0/0.9144},
         {"miles/h, mph", 1.0/0.44704}, // 1 mph = 0.44704 m/s exactly
         {"kn = sm/h, kn (US)", 1.0/0.51444444444},
         {"kn (knot UK)", 1.0/0.514773},
     }},
    // 15
    {" Dichte",
     {
         {"kg/m^3", 1},
         {"t/m^3", 0.001},
         {"g/cm^3", 0.001},
         {"g/dm^3", 1},
         {"g/L", 1},
         {"kg/L", 0.001},
         {"lb/in^3", 3.61272E-5},
         {"lb/ft^3", 0.0624279},
         {"lb/yd^3", 1.68555},
         {"long ton/yd^3", kYard * kYard * kYard / (2240 * kPfund)},
         {"short ton/yd^3", kYard * kYard * kYard / (2000 * kPfund)},
         {"oz/gal (UK)", 1.0/6.236},
         {"oz/gal (US)", 1.0/7.49},
         {"lb/gal(US)", kGallonUS / kPfund},
     }},
    // 16
    {" mol. Wärmekapazität, mol. Entropie",
     {
         {"J/(mol K)", 1},
         {"kJ/(kmol K)", 1},
         {"kJ/(mol K)", 0.001},
         {"cal/(mol K)", 0.238846},
         {"BTU/(lbmol degF)", 0.238846},
         {"CHU/(lbmol degF)", 0.13269925},
         {"kJ/((m^3)NB * K)", 0.044615},
         {"kcal/((m^3)NB * K)", 0.0106561},
     }},
    // 17
    {" spezif. Wärmekapazität, spezif. Entropie",
     {
         {"J/(kg K)", 1},
         {"kJ/(kg K)", 0.001},
         {"cal/(g K)", 1.0/4186.8},
         {"kcal/(kg K)", 1.0/4186.8},
         {"kW h/(kg K)", 1.0/3600000.0},
         {"BTU/(lb degF)", 1.0/4186.8},
         {"CHU/(lb degF)", 1.0/7535.841},
     }},
    // 18
    {" spezif. Energie, Heizwert",
     {
         {"J/kg", 1},
         {"kJ/kg", 0.001},
         {"kcal/kg = cal/g", 0.001/4.1868},
         {"kW h/kg", 1E-6/3.6},
         {"BTU/lb", 1.0/2325.9},
         {"CHU/lb = CTU/lb", 1.0/4186.398},
     }},
    // 19
    {" Grenzflächenspannung",
     {
         {"J/m^2 = N/m = kg/s^2", 1},
         {"kN/m = kJ/m^2", 0.001},
         {"mN/m = kJ/m^2", 1000},
         {"dyn/cm = erg/cm^2", 1000},
         {"lbf/ft", kFuss / kLbf},
     }},
    // 20
    {" dynamische Viskosität",
     {
         {"Pa s= N s/m^2= kg/(m s)", 1},
         {"kPa s", 0.001},
         {"mPa s = cP (Centipoise)", 1000},
         {"P(oise) = g/(cm s)", 10},
         {"dyn s/(cm^2)", 10},
         {"kg/(m min)", 60},
         {"kg/(m h)", 3600},
         {"kg/(ft h)", 3600.0/3.28084},
         {"g/(cm s)", 10},
         {"kp s/m^2", 1.0/9.80665},
         {"kp min/m^2", 1.0/9.80665/60.0},
         {"kp h/m^2", 1.0/9.80665/3600.0},
         {"lbf s/ft^2", kFuss * kFuss / kLbf},
         {"lb/(ft s)", 0.671968},
         {"lb/(ft min)", 60.0*0.671968},
         {"lb/(ft h)", 3600.0*0.671968},
     }},
    // 21
    {" kinematische Viskosität, Diffusionskoeffizient",
     {
         {"m^2/s", 1},
         {"m^2/min", 60},
         {"m^2/h", 3600},
         {"St(okes)=cm^2/s=P cm^3/g", 10000},
         {"cSt (Centistokes)", 1000000},
         {"mm^2/s", 1000000},
         {"mm^2/min", 6E+7},
         {"cm^2/h", 3.6E+7},
         {"in^2/s", 1550},
         {"in^2/min", 60.0*1550.0},
         {"in^2/h", 3600.0*1550.0},
         {"ft^2/s", 10.7639},
         {"ft^2/min", 60.0*10.7639},
         {"ft^2/h", 3600.0*10.7639},
     }},
    // 22
    {" Wärmeleitfähigkeit",
     {
         {"W/(m K)", 1},
         {"J/(s m K)", 1},
         {"kW/(m K)", 0.001},
         {"W/(cm K)", 0.01},
         {"kcal/(m h K)", 0.8598},
         {"cal/(cm s K)", 1.0/418.68},
         {"cal(tc)/(cm s K)", 0.0023900574},
         {"erg/(cm s K)", 100000.0}, // 1 W = 1E+7 erg/s, 1 m = 100 cm
         {"BTU/(ft h degF)", kFuss * 3600 / (1.8 * kBtu)},
         {"BTU(tc)/(ft h degF)", kFuss * 3600 / (1.8 * kBtuTh)},
         {"BTU/(in h degF)", kZoll * 3600 / (1.8 * kBtu)},
         {"BTU(tc)/(in h degF)", kZoll * 3600 / (1.8 * kBtuTh)},
         {"BTU in/(s ft^2 degF)", 0.0019259644},
         {"BTU(tc) in/(s ft^2 degF)", 0.0019272533},
         {"BTU in/(h ft^2 degF)", 6.9334718},
         {"BTU(tc) in/(h ft^2 degF)", 6.938111789},
     }},
    // 23
    {" Wärmedurchgangs-/Übergangskoeffizient",
     {
         {"W/(m^2 K)", 1},
         {"kW/(m^2 K)", 0.001},
         {"W/(cm^2 K)", 0.0001},
         {"kcal/(m^2 h K)", 1.0/1.163},
         {"cal/(cm^2 s K)", 0.0001/4.1868},
         {"BTU/(ft^2 h degF)", 0.09290304 * 3600.0 / 1.8 / 1055.05585262}, // BTU(IT), ft^2, h, degF = 5/9 K
     }},
    // 24
    {" Leckrate (Vakuumtechnik)",
     {
         {"Pa m^3/s", 1},
         {"mbar L/s", 10},
         {"Torr L/s", 7.500617},
         {"lusec = mTorr L/s", 7500.617},
         {"atm cm^3/s", 9.869233},
         {"sccm (scc/m)", 592.17765},
         {"slm (sl/m)", 0.59217765},
         {"mol/s@°C", 0.0004403156},
         {"ft^3(STP)/h", 1.2547395},
     }},
    // 25
    {" Löslichkeitsparameter",
     {
         {"(Pa)^0.5", 1},
         {"(J/m^3)^0.5", 1},
         {"(kPa)^0.5", 0.03162277},
         {"(MPa)^0.5", 0.001},
         {"(cal/cm^3)^0.5", 0.000488718},
     }},
    // 26
    {" elektrische Spannung",
     {
         {"V (Volt)", 1},
         {"J/C", 1},
         {"W/A", 1},
         {"kV", 0.001},
         {"mV", 1000},
         {"kg m^2/(A s^3)", 1},
         {"V(intern.)", 1.0/1.00034},
         {"emE (elektromagn. Einheit)", 1E+8/1.00034},
     }},
    // 27
    {" elektrische Ladung",
     {
         {"C (Coulomb) = A s", 1},
         {"kC", 0.001},
         {"mA s", 1000},
         {"mA h", 1000.0/3600.0},
         {"A h", 1.0/3600.0},
         {"Fr (Franklin)", 3E+9},
         {"emE (elektromagn. Einheit)", 0.1},
     }},
    // 28
    {" elektrische Kapazität",
     {
         {"F (Farad)", 1},
         {"C/V = A s/V", 1},
         {"mF", 1000},
         {"my-F (Mikrofarad)", 1000000},
         {"nF", 1E+9},
         {"pF", 1E+12},
         {"F(intern.)", 1.0/0.99951},
         {"emE (elektromagn. Einheit)", 1E-9},
         {"cm (elektrostat. Einheit)", 1.0/1.11E-12},
     }},
    // 29
    {" elektrischer Widerstand",
     {
         {"Ohm = V/A", 1},
         {"MOhm (Mega-Ohm)", 1E-6},
         {"kOhm (kilo-Ohm)", 0.001},
         {"mOhm (milli-Ohm)", 1000},
         {"Ohm(intern.)", 1.0/1.00049},
         {"emE (elektromagn. Einheit)", 1E+9},
     }},
    // 30
    {" Dipolmoment",
     {
         {"C m", 3.33564E-30},
         {"kC m", 3.33564E-33},
         {"D (Debye)", 1},
         {"Fr(anklin) cm", 1E-18},
     }},
    // 31
    {" Lichtstrom",
     {
         {"lm (Lumen)", 1},
         {"cd sr", 1},
         {"Lumen(intern.)", 1.0/1.019},
         {"Hefner-Lumen", 1.0/0.903},
     }},
    // 32
    {" Beleuchtungsstärke",
     {
         {"lx (Lux)", 1},
         {"cd sr/m^2", 1},
         {"lm/m^2", 1},
         {"lm/cm^2 = ph (phot)", 0.0001},
         {"lm/ft^2 = fc (footcandela)", 1.0/10.76},
         {"nx (Nox)", 1000},
         {"Lux(int.) = Lumen(int.)/m^2", 1.0/1.019},
         {"Hlx (Hefner-Lux)", 1.0/0.903},
     }},
    // 33
    {" Leuchtdichte (Leuchtintensität)",
     {
         {"cd/m^2", 1},
         {"cd/cm^2 = sb (Stilb)", 0.0001},
         {"nt (Nit)", 1},
         {"asb (Apostilb)", 1.0/0.3183},
         {"HK/cm^2", 1.0/9030.0},
         {"la = sb/Pi (Lambert, US)", 0.0001/0.3183},
         {"ft la (Footlambert, UK)", 1.0/3.426},
         {"cd/ft^2", 1.0/10.76},
         {"cd/in^2", 0.0001/0.155},
         {"sk (Skot)", 10000.0/3.183},
     }},
    // 34
    {" Vergleichstabelle molare Gaskonstanten",
     {
         {"Pa m^3/(mol K)", 8.3144626},
         {"J/(mol K)", 8.3144626},
         {"bar m^3/(mol K)", 8.31451E-5},
         {"cal/(mol K)", 1.98588},
         {"atm m^3/(mol K)", 8.205737E-5}, // R = 8.314462618 J/(mol K) over 101325 Pa
         {"(kp/cm^2) m^3/(mol K)", 8.478392E-5}, // over 98066.5 Pa
         {"(kp/m^2) m^3/(mol K)", 0.8478392},     // over 9.80665 Pa
         {"L atm/(mol K)", 0.08205737},           // over 101.325 J, as the atm m^3 row
         {"(dyn/cm^2) L/(mol K)", 83144.626},
         {"Torr L/(mol K)", 62.3636}, // over 101325/760 Pa L
     }},
    };
    return t;
}

} // namespace

// Copies the built-in table into the state, where the converter reads it. This has to run before
// anzahlEinheiten, umrechnen or pruefeAuswahl, which count units by the names stored here. Rows
// after a list's last unit are not written, so they must already be empty for that count to end in
// the right place. A list may hold at most kMaxEinheiten units, the highest row that is counted.
void LiesGroessenTabelle(DosmoState& s) {
    const auto& t = tabelle();
    for (int q = 1; q <= kAnzGroessen; ++q) {
        // Quantities are numbered from 1 and the vector from 0, hence q - 1. The table needs at
        // least kAnzGroessen lists, because the index is not checked.
        const Groesse& g = t[static_cast<size_t>(q - 1)];
        s.EinheitName[q][0] = g.caption;
        // The caption row has no factor. The 0 must not become a divisor, which is why umrechnen
        // turns away a source row below 1.
        s.EinheitFaktor[q][0] = 0;
        for (size_t u = 0; u < g.einheiten.size(); ++u) {
            s.EinheitName[q][u + 1] = g.einheiten[u].label;
            s.EinheitFaktor[q][u + 1] = g.einheiten[u].faktor;
        }
    }
}

// Counts the filled names from row 1 up to the first empty one, so a gap in the names would hide
// the units behind it. The caption in row 0 is not counted. Before the table has been loaded into
// a state with empty names the result is 0.
int anzahlEinheiten(const DosmoState& s, int q) {
    // The range is tested before q is used as an index. Callers can pass an unchecked quantity and
    // take 0 as "nothing to convert".
    if (q < 1 || q > kAnzGroessen) return 0;
    // The loop looks at row n + 1 while n is below kMaxEinheiten, so the last row it reads is
    // kMaxEinheiten itself.
    int n = 0;
    while (n < kMaxEinheiten && !s.EinheitName[q][n + 1].empty()) ++n;
    return n;
}

namespace {

// General note for units whose label contains a temperature difference in degF. The offset of the
// scale drops out of a difference, which leaves the plain ratio 5/9.
const char* const kDegNotiz = " deg = delta(°F) = delta(°R) = 5/9 K ";
const char* const kLiterNotiz = " Liter nicht zugelassen für Angaben mit einer rel. Unsicherheit von < 5*10^-5 ";
const char* const kChuNotiz =
    " Centigrade Heat Unit (1 CHU = 1 CTU erwärmt 1 lb Wasser von 14,5 auf 15,5 °C) ";

// A note tied to one unit. Both q and row count from 1, as in EinheitName, so {1, 18} is the
// international nautical mile in the length list.
struct Notiz {
    int q;
    int row;
    const char* text;
};

// Notes of single units; they replace the " deg" note on the same row.
const Notiz kNotizen[] = {
    {1, 11, " 1 inch = 10 line (UK) = 1000 thou "},
    {1, 18, " = Seemeile "},
    {1, 22, " Parallaxensekunde "},
    {9, 1, " = Fm (Festmeter) = Rm (Raummeter) "},
    {9, 5, kLiterNotiz},
    {9, 6, kLiterNotiz},
    {9, 7, kLiterNotiz},
    {11, 7, " 'Große Kalorie' "},
    {11, 21, kChuNotiz},
    {12, 6, " = hp(metric) = ch (cheval-vapeur (Pferdestärke) (Fr)) "},
    {14, 20, " = Knoten = Seemeilen/h "},
    {15, 5, kLiterNotiz},
    {15, 6, kLiterNotiz},
    {16, 6, kChuNotiz},
    {16, 7, " (m^3)NB entspricht einer Stoffmenge (Norm-Bed. NB: Normaldruck und T = 273.15 K "},
    {16, 8, " (m^3)NB entspricht einer Stoffmenge (Norm-Bed. NB: Normaldruck und T = 273.15 K "},
    {18, 6, kChuNotiz},
    {24, 6, " \"Standard-cm^3 pro Minute\" (Volumen bei Normaldruck und Messtemperatur) "},
    {24, 7, " \"Standard-L pro Minute\" (Volumen bei Normaldruck und Messtemperatur) "},
    {24, 8, " Stoffmenge n bei T = 273.15 K (n = (p V)/(R T)) "},
    {24, 9, " \"Standard-ft^3 pro Stunde\" (Volumen bei Normaldruck und Messtemperatur) "},
    {32, 2, " cd = candela, SI-Einheit der Lichtstärke; sr = Steradiant (Raumwinkel) "},
};

} // namespace

// Looks for a note written for this unit first and falls back on the general " deg" note. The
// order matters where both would fit: row 6 of quantity 16, CHU/(lbmol degF), shows the CHU note,
// while row 5, BTU/(lbmol degF), gets the general one.
std::string einheitNotiz(const DosmoState& s, int q, int row) {
    // This search compares numbers without indexing the state, so it needs no range check. The
    // first match wins, and a second entry for the same unit would not be shown.
    for (const Notiz& n : kNotizen)
        if (n.q == q && n.row == row) return n.text;
    // The range tests must stand before the label lookup, which indexes the state with q and row.
    // The space in " deg" is part of the search: it matches "(lb degF)" but not letters inside a
    // longer word.
    if (q >= 1 && q <= kAnzGroessen && row >= 1 && row <= kMaxEinheiten &&
        s.EinheitName[q][row].find(" deg") != std::string::npos)
        return kDegNotiz;
    // An empty text means that the unit has no note.
    return {};
}

// The text is fixed and does not read the gas constant list in tabelle(). A changed value of R has
// to be entered in both places.
std::string gaskonstantenText() {
    // R = 8.314462618 J/(mol K) in each unit; the value column is 17 characters
    // wide (the first 16) so that a fixed-pitch font lines the units up.
    static const char* const zeilen[][2] = {
        {"  8.3144626     ", "Pa m^3/(mol K)"},
        {"   8.3144626     ", "J/(mol K)"},
        {"   8.3144626     ", "kPa m^3/(kmol K)"},
        {"   8.3144626     ", "kJ/(kmol K)"},
        {"   8.3144626     ", "kPa L/(mol K)"},
        {"   8.3144626 E-5 ", "bar m^3/(mol K)"},
        {"   1.98588       ", "cal/(mol K)"},
        {"   8.205737 E-5  ", "atm m^3/(mol K)"},
        {"   8.47839 E-5   ", "(kp/cm^2) m^3/(mol K)"},
        {"   0.847839      ", "(kp/m^2) m^3/(mol K)"},
        {"   0.0820574     ", "L atm/(mol K)"},
        {"   83144.626     ", "(dyn/cm^2) L/(mol K)"},
        {"   62.3636       ", "Torr L/(mol K)"},
        {"   1.985875      ", "BTU/(lbmol GrdF)"},
    };
    std::string t;
    for (const auto& z : zeilen) {
        // The line break is added ahead of a line once the text has content. The lines are
        // therefore separated by CR LF and the text ends without an empty line.
        if (!t.empty()) t += "\r\n";
        t += z[0];
        t += z[1];
    }
    return t;
}

// This concerns differences, not temperatures: 18 °F of difference are 18 · 5/9 = 10 K, whereas a
// reading of 18 °F also needs the offset that kFormeln supplies.
std::string temperaturDifferenzText() {
    return "Differenz 1 °C = 1 grad = 1 K\r\n"
           "Differenz 1 °F = 1 degF = 5/9 K\r\n"
           "Differenz 1 °R = 1 degR = 5/9 K\r\n"
           "\r\n"
           "Die Bezeichnung \"grd\" ist veraltet, stattdessen wird \"K\" verwendet.\r\n"
           "\r\n"
           "(vgl. Wärmekapazität, Wärmeleitfähigkeit, Wärmedurchgangskoeffizient)";
}

namespace {

// A number as typed, every digit kept: ±m · 10^e (m without leading zeros,
// empty for 0).
struct Ziffern {
    // The sign is kept apart from the digits, so the helpers below work on magnitudes and settle
    // the sign separately.
    bool neg = false;
    // Decimal digits without sign or point. Digit strings have no fixed length, which is what lets
    // a sum stay exact for long input.
    std::string m;
    // Power of ten of the last digit in m: 26.85 is held as m = 2685 and e = -2.
    long long e = 0;
};

// The number at the start of the text, read as every box reads it.
Ziffern ziffern(std::string_view text) {
    const num::TypedDigits d = num::typedDigits(text);
    // Trailing zeros move from the digits into the exponent without changing the value: digits
    // 2550 with exponent -2 become 255 with exponent -1. Shorter strings mean less work in mal and
    // summe.
    Ziffern z{d.neg, d.digits, d.exp};
    while (!z.m.empty() && z.m.back() == '0') z.m.pop_back(), ++z.e;
    // Zero gets a single form, with no digits, no sign and exponent 0. Without the reset a typed
    // -0.00 would keep its sign and a leftover exponent.
    if (z.m.empty()) z = Ziffern{};
    return z;
}

// m · f for a small factor f >= 1.
std::string mal(const std::string& m, int f) {
    // Multiplies as on paper, from the last digit to the first. For 273 · 18 the steps are 54
    // (write 4, carry 5), 131 (write 1, carry 13) and 49 (write 9, carry 4), giving 4914. With no
    // leading zero in m there is none in the result either.
    std::string r(m.size(), '0');
    int uebertrag = 0;
    for (std::size_t k = m.size(); k-- > 0;) {
        // The carry may be larger than 9 because f can have several digits. The largest factor in
        // kFormeln is 225, so d stays far inside the range of int.
        const int d = (m[k] - '0') * f + uebertrag;
        r[k] = static_cast<char>('0' + d % 10);
        uebertrag = d / 10;
    }
    // The remaining carry can itself have several digits, so it is written as a number: 9 · 225
    // leaves the digit 5 and the carry 202, which makes 2025.
    return uebertrag ? std::to_string(uebertrag) + r : r;
}

// a + b, exactly.
Ziffern summe(Ziffern a, Ziffern b) {
    // No digits means zero. Returning the other number at once avoids aligning to an exponent that
    // carries no meaning.
    if (a.m.empty()) return b;
    if (b.m.empty()) return a;
    // both on the smaller exponent
    if (a.e < b.e) std::swap(a, b);
    // After the swap a has the larger exponent, so the difference is not negative, and appending
    // zeros lowers the exponent without changing the value. For 300 K in °C, 3 · 10^2 meets -27315
    // · 10^-2 and becomes 30000 · 10^-2; the result is 2685 · 10^-2, or 26.85.
    a.m.append(static_cast<std::size_t>(a.e - b.e), '0');
    a.e = b.e;
    const std::size_t n = std::max(a.m.size(), b.m.size());
    // Leading zeros bring both strings to the same length. The column loops then use one index for
    // both, and comparing the strings as text gives the same order as comparing the numbers.
    a.m.insert(0, n - a.m.size(), '0');
    b.m.insert(0, n - b.m.size(), '0');
    Ziffern r;
    r.e = a.e;
    if (a.neg == b.neg) {
        r.neg = a.neg;
        r.m.assign(n, '0');
        int uebertrag = 0;
        for (std::size_t k = n; k-- > 0;) {
            const int d = (a.m[k] - '0') + (b.m[k] - '0') + uebertrag;
            r.m[k] = static_cast<char>('0' + d % 10);
            uebertrag = d / 10;
        }
        // Two digits and a carry make at most 9 + 9 + 1 = 19, so a carry left over at the front is
        // exactly 1.
        if (uebertrag) r.m.insert(r.m.begin(), '1');
    } else {
        // The subtraction below needs the larger magnitude first; otherwise a borrow would be left
        // over at the front. Equal magnitudes stay as they are and come out as zeros.
        if (a.m < b.m) std::swap(a, b); // equal lengths: the larger magnitude
        // The larger magnitude decides the sign, and this must be read after the swap.
        r.neg = a.neg;
        r.m.assign(n, '0');
        int borgen = 0;
        for (std::size_t k = n; k-- > 0;) {
            int d = (a.m[k] - '0') - (b.m[k] - '0') - borgen;
            // A negative column borrows one from the column to its left, which is taken off in the
            // next turn; the digit itself is raised by 10 on the next line.
            borgen = d < 0;
            r.m[k] = static_cast<char>('0' + (d < 0 ? d + 10 : d));
        }
    }
    const std::size_t nz = r.m.find_first_not_of('0');
    // Complete cancellation returns the plain zero without a sign. 273.15 K therefore becomes
    // exactly 0 °C, with no small remainder and no minus sign.
    if (nz == std::string::npos) return Ziffern{};
    // A subtraction can leave zeros in front, as in 02685. They are removed so that m again starts
    // with a digit other than 0.
    r.m.erase(0, nz);
    return r;
}

// Turns the digits into a Double by way of a text such as 2685E-2. When the sum was formed in
// digits, rounding starts only here, after the cancellation. No digits give 0, since there would
// be nothing in front of the E to read.
double alsZahl(const Ziffern& z) {
    if (z.m.empty()) return 0;
    return num::val((z.neg ? "-" : "") + z.m + "E" + std::to_string(z.e));
}

// A temperature row as (a · 10^ea · x + b / 100) · zaehler / nenner: the
// sum is taken exactly from the typed digits (near the zero of another scale
// it is a difference of nearly equal numbers), the division after it.
struct Formel {
    // The factor is the decimal a · 10^ea, so 18 and -1 stand for 1.8, and 225 and -2 for 2.25.
    // Keeping a whole lets mal apply it to the typed digits without rounding.
    int a, ea;
    // The offset in hundredths of the sum's unit: -27315 stands for -273.15. It is added before
    // the fraction is applied, so rows with a fraction state it on the scale of the source.
    long long b;
    // The fraction carries the ninths, which have no finite decimal form. For 50 °F in K the row
    // {1, 0, 45967, 5, 9} gives (50 + 459.67) · 5 / 9 = 283.15.
    int zaehler, nenner;
};

// Rows 1..6 (K, mK, °C, °F, °R, °Ré) from each source row, with the exact
// relations T/K = t/°C + 273.15, T/°R = 1.8 T/K, t/°F = T/°R - 459.67,
// t/°Ré = 0.8 t/°C.
constexpr Formel kFormeln[7][7] = {
    {},
    {{}, {1, 0, 0, 1, 1}, {1, 3, 0, 1, 1}, {1, 0, -27315, 1, 1}, {18, -1, -45967, 1, 1}, {18, -1, 0, 1, 1},
     {8, -1, -21852, 1, 1}},
    {{}, {1, -3, 0, 1, 1}, {1, 0, 0, 1, 1}, {1, -3, -27315, 1, 1}, {18, -4, -45967, 1, 1}, {18, -4, 0, 1, 1},
     {8, -4, -21852, 1, 1}},
    {{}, {1, 0, 27315, 1, 1}, {1, 3, 27315000, 1, 1}, {1, 0, 0, 1, 1}, {18, -1, 3200, 1, 1}, {18, -1, 49167, 1, 1},
     {8, -1, 0, 1, 1}},
    {{}, {1, 0, 45967, 5, 9}, {1, 0, 45967, 5000, 9}, {1, 0, -3200, 5, 9}, {1, 0, 0, 1, 1}, {1, 0, 45967, 1, 1},
     {1, 0, -3200, 4, 9}},
    {{}, {1, 0, 0, 5, 9}, {1, 0, 0, 5000, 9}, {1, 0, -49167, 5, 9}, {1, 0, -45967, 1, 1}, {1, 0, 0, 1, 1},
     {1, 0, -49167, 4, 9}},
    {{}, {125, -2, 27315, 1, 1}, {125, 1, 27315000, 1, 1}, {125, -2, 0, 1, 1}, {225, -2, 3200, 1, 1},
     {225, -2, 49167, 1, 1}, {1, 0, 0, 1, 1}},
};

// Evaluates one cell of kFormeln for the typed number: scale the digits, add the offset, convert
// to Double, then apply the fraction.
double temperatur(const Ziffern& x, const Formel& f) {
    Ziffern ax = x;
    // A zero has no digits to scale. It stays empty, and the sum is then just the offset.
    if (!ax.m.empty()) {
        ax.m = mal(ax.m, f.a);
        ax.e += f.ea;
    }
    Ziffern b;
    // Without an offset b stays empty, which summe and the distance test below treat as zero.
    if (f.b != 0) {
        b.neg = f.b < 0;
        b.m = std::to_string(f.b < 0 ? -f.b : f.b);
        // The offset is stored in hundredths, hence the exponent -2.
        b.e = -2;
    }
    // Far apart the sum cannot cancel: then in Double (no string of
    // hundreds of zeros for a typed 1E-300).
    const long long abstand = (ax.e + static_cast<long long>(ax.m.size())) - (b.e + static_cast<long long>(b.m.size()));
    // The distance compares the places of the leading digits, exponent plus length. For 300 K
    // against 273.15 both are 3, so the digits are added exactly; for 1E-300 against 273.15 they
    // are -299 and 3, and Doubles are used. More than 40 places apart, the smaller number lies far
    // below the last digit a Double can hold. If one side is zero, summe returns the other without
    // padding.
    const double s = ax.m.empty() || b.m.empty() || std::llabs(abstand) <= 40 ? alsZahl(summe(ax, b))
                                                                              : alsZahl(ax) + alsZahl(b);
    // The order of evaluation matters: s is multiplied first, so both steps run in floating point.
    // Written as s * (zaehler / nenner), the 5 / 9 would be an integer division and give 0.
    return f.zaehler == 1 && f.nenner == 1 ? s : s * f.zaehler / f.nenner;
}

// The shortest text that reads back as x: the digits a value typed as x has.
std::string kuerzesterText(double x) {
    // Called without a precision, to_chars writes the shortest form that reads back as the same
    // Double: 0.1 gives "0.1" and not its long binary expansion. The buffer is not terminated by a
    // null character, so the end comes from r.ptr.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

} // namespace

// Converts to kelvin, which is element 1, and tests its sign. Exactly 0 K does not count as below:
// for -459.67 °F the digits cancel to a true zero. A source row outside 1..6 gives false.
bool unterAbsolutemNullpunkt(int quelle, std::string_view getippt) {
    const auto t = temperaturen(quelle, getippt);
    return t && (*t)[1] < 0;
}

// The number goes through its shortest text, so it is judged like the same value typed by the
// user. The temporary string lives until the call has returned, long enough for the string_view.
bool unterAbsolutemNullpunkt(int quelle, double x) { return unterAbsolutemNullpunkt(quelle, kuerzesterText(x)); }

// Returns the value on the six scales under their row numbers 1 to 6; element 0 is unused and
// stays 0. The source scale is included and comes back unchanged.
std::optional<std::array<double, 7>> temperaturen(int quelle, std::string_view getippt) {
    // Row 0 stands for "no unit chosen" and ends here too. The test also protects the access to
    // kFormeln.
    if (quelle < 1 || quelle > 6) return std::nullopt;
    const Ziffern x = ziffern(getippt);
    std::array<double, 7> t{};
    // The first index is the source scale and the second the target. The targets are computed
    // separately from the typed digits, so no rounding passes from one scale to the next.
    for (int i = 1; i <= 6; ++i) t[static_cast<std::size_t>(i)] = temperatur(x, kFormeln[quelle][i]);
    return t;
}

std::optional<std::array<double, 7>> temperaturen(int quelle, double x) { return temperaturen(quelle, kuerzesterText(x)); }

// Writes up to seven significant digits and an exponent of at least three digits: 1234567 becomes
// " 1.234567 E+006". A leading space takes the place of the minus sign.
std::string exponentText(double y) {
    // Infinity and NaN must leave here, because their text has no "e" and the split below relies
    // on finding one.
    if (!std::isfinite(y)) return " Überlauf";
    char buf[64];
    // Six places after the point in scientific form. The magnitude is formatted alone, and the
    // sign is put in front at the end.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(y), std::chars_format::scientific, 6);
    std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    int expo = 0;
    // from_chars accepts a minus sign but not a plus sign, so a "+" after the "e" is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), expo);
    // Trailing zeros go, then a point left bare: 2.500000 becomes 2.5 and 1.000000 becomes 1. The
    // point also stops the loop from eating zeros of the whole part.
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    // The magnitude of the exponent is padded to three places and its sign added separately, so 39
    // appears as E+039.
    std::string digits = std::to_string(std::abs(expo));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return std::string(y < 0 ? "-" : " ") + mant + " E" + (expo < 0 ? "-" : "+") + digits;
}

std::string wertText(double y) {
    // The lower limit compares the value itself, not its magnitude, so zero and negative results
    // take the exponent form as well: -5 is written "-5 E+000". Infinity passes the upper limit
    // and ends as the overflow text.
    if (y >= 1E+39 || y <= 1E-37 || !num::fitsSingle(y)) return exponentText(y);
    // The conversion to float comes after the range test, since C++ leaves the result undefined
    // for a value beyond float's range.
    return num::singleText(static_cast<float>(y));
}

namespace {

// Temperatures take the single-precision text; one beyond single precision,
// or so near 0 that a Single keeps none of its digits, takes the exponent form.
std::string temperaturText(double t) {
    // Here the lower limit applies to the magnitude and leaves out an exact 0. Ordinary negative
    // temperatures and 0 °C therefore stay in plain notation, unlike in wertText.
    if (!num::fitsSingle(t) || (t != 0 && std::fabs(t) <= 1E-37)) return exponentText(t);
    return num::singleText(static_cast<float>(t));
}

} // namespace

// Converts the typed text from the chosen unit into the other units of quantity q. Element i of
// texte belongs to table row i, and element 0 stays empty. The table must have been loaded, as the
// unit count and the factors come from the state.
Umrechnung umrechnen(const DosmoState& s, int q, std::string_view getippt) {
    Umrechnung u;
    const int n = anzahlEinheiten(s, q);
    // The gas constant list is a comparison table without a conversion. Here texte has no elements
    // at all, whereas a missing source unit further down returns n + 1 empty texts.
    if (q == kGaskonstante || n == 0) return u;
    u.texte.resize(static_cast<size_t>(n) + 1);
    // The chosen row for this quantity; 0 means that no unit has been picked yet.
    const int quelle = s.GewaehlteEinheit[q];
    if (q == kTemperatur) {
        const auto t = temperaturen(quelle, getippt);
        if (!t) return u;
        // Element 1 is the value in kelvin. The flag only reports the case; the texts are still
        // filled in.
        u.unterNullpunkt = (*t)[1] < 0;
        // The loop ends at 6, the last scale in kFormeln, even if the list were longer. The source
        // row keeps its empty text.
        for (int i = 1; i <= n && i <= 6; ++i)
            if (i != quelle) u.texte[static_cast<size_t>(i)] = temperaturText((*t)[static_cast<size_t>(i)]);
        return u;
    }
    // This must come before the division below: row 0 holds the factor 0, and a row beyond n has
    // no unit.
    if (quelle < 1 || quelle > n) return u;
    // The value in the table's base unit may lie beyond the Doubles where
    // the result does not (1E+279 C m is 3E+308 D): it is held wider.
    const long double b = static_cast<long double>(num::val(getippt)) / s.EinheitFaktor[q][quelle];
    // Going back from the base unit is a multiplication: 5 km are 5 / 0.001 = 5000 m and then 5000
    // · 100 = 500000 cm. The source row is filled here too, unlike in the temperature branch.
    for (int i = 1; i <= n; ++i)
        u.texte[static_cast<size_t>(i)] = wertText(static_cast<double>(b * s.EinheitFaktor[q][i]));
    return u;
}

// Uses the shortest text of x so that a number and the same value typed by hand give equal
// results.
Umrechnung umrechnen(const DosmoState& s, int q, double x) { return umrechnen(s, q, kuerzesterText(x)); }

// Brings selections back into the valid range, for instance after values were set from outside.
// Call it after LiesGroessenTabelle: with no names loaded the unit counts are 0, and the chosen
// units would be reset to none.
void pruefeAuswahl(DosmoState& s) {
    // A quantity has to be selected, so an invalid one falls back to the first, length.
    if (s.GewaehlteGroesse < 1 || s.GewaehlteGroesse > kAnzGroessen) s.GewaehlteGroesse = 1;
    // For units 0 is a valid state, "none chosen", and also the fallback. The length list has 24
    // units, so a stored 24 is kept and a 25 becomes 0.
    for (int q = 1; q <= kAnzGroessen; ++q)
        if (s.GewaehlteEinheit[q] < 0 || s.GewaehlteEinheit[q] > anzahlEinheiten(s, q)) s.GewaehlteEinheit[q] = 0;
}

} // namespace dosmo
