// The atom table and the sum-formula parser of the molar-mass calculator.
#include "labcalc/sum_formula.h"

#include <charconv>
#include <string_view>

namespace dosmo {
namespace {

struct AtomZeile {
    const char* symbol;
    const char* name;
    const char* molmasse;
};

// Index -1 deuterium, 0 tritium, then by atomic number; masses in kg/kmol.
const AtomZeile kAtome[] = {
        {"D", "Deuterium", "2.014102"}, // -1: mass of the atom 2H, not of the molecule H2
        {"T", "Tritium", "3.016049"}, // 0: mass of the atom 3H
        {"H", "Wasserstoff", "1.00794"}, // 1
        {"He", "Helium", "4.002602"}, // 2
        {"Li", "Lithium", "6.941"}, // 3
        {"Be", "Beryllium", "9.012182"}, // 4
        {"B", "Bor", "10.811"}, // 5
        {"C", "Kohlenstoff", "12.0107"}, // 6
        {"N", "Stickstoff", "14.0067"}, // 7
        {"O", "Sauerstoff", "15.9994"}, // 8
        {"F", "Fluor", "18.9984032"}, // 9
        {"Ne", "Neon", "20.1797"}, // 10
        {"Na", "Natrium", "22.98976928"}, // 11
        {"Mg", "Magnesium", "24.3050"}, // 12
        {"Al", "Aluminium", "26.9815386"}, // 13
        {"Si", "Silicium", "28.0855"}, // 14
        {"P", "Phosphor", "30.973762"}, // 15
        {"S", "Schwefel", "32.065"}, // 16
        {"Cl", "Chlor", "35.453"}, // 17
        {"Ar", "Argon", "39.948"}, // 18
        {"K", "Kalium", "39.0983"}, // 19
        {"Ca", "Calcium", "40.078"}, // 20
        {"Sc", "Scandium", "44.955912"}, // 21
        {"Ti", "Titan", "47.867"}, // 22
        {"V", "Vanadium", "50.9415"}, // 23
        {"Cr", "Chrom", "51.9961"}, // 24
        {"Mn", "Mangan", "54.938045"}, // 25
        {"Fe", "Eisen", "55.845"}, // 26
        {"Co", "Cobalt", "58.933195"}, // 27
        {"Ni", "Nickel", "58.6934"}, // 28
        {"Cu", "Kupfer", "63.546"}, // 29
        {"Zn", "Zink", "65.38"}, // 30
        {"Ga", "Gallium", "69.723"}, // 31
        {"Ge", "Germanium", "72.64"}, // 32
        {"As", "Arsen", "74.92160"}, // 33
        {"Se", "Selen", "78.96"}, // 34
        {"Br", "Brom", "79.904"}, // 35
        {"Kr", "Krypton", "83.798"}, // 36
        {"Rb", "Rubidium", "85.4678"}, // 37
        {"Sr", "Strontium", "87.62"}, // 38
        {"Y", "Yttrium", "88.90585"}, // 39
        {"Zr", "Zirconium", "91.224"}, // 40
        {"Nb", "Niob", "92.90638"}, // 41
        {"Mo", "Molybdän", "95.96"}, // 42
        {"Tc", "Technetium", "98"}, // 43
        {"Ru", "Ruthenium", "101.07"}, // 44
        {"Rh", "Rhodium", "102.90550"}, // 45
        {"Pd", "Palladium", "106.42"}, // 46
        {"Ag", "Silber", "107.8682"}, // 47
        {"Cd", "Cadmium", "112.411"}, // 48
        {"In", "Indium", "114.818"}, // 49
        {"Sn", "Zinn", "118.710"}, // 50
        {"Sb", "Antimon", "121.760"}, // 51
        {"Te", "Tellur", "127.60"}, // 52
        {"I", "Iod", "126.90447"}, // 53
        {"Xe", "Xenon", "131.293"}, // 54
        {"Cs", "Cäsium", "132.9054519"}, // 55
        {"Ba", "Barium", "137.327"}, // 56
        {"La", "Lanthan", "138.90547"}, // 57
        {"Ce", "Cer", "140.116"}, // 58
        {"Pr", "Praseodym", "140.90765"}, // 59
        {"Nd", "Neodym", "144.242"}, // 60
        {"Pm", "Promethium", "145"}, // 61
        {"Sm", "Samarium", "150.36"}, // 62
        {"Eu", "Europium", "151.964"}, // 63
        {"Gd", "Gadolinium", "157.25"}, // 64
        {"Tb", "Terbium", "158.92535"}, // 65
        {"Dy", "Dysprosium", "162.500"}, // 66
        {"Ho", "Holmium", "164.93032"}, // 67
        {"Er", "Erbium", "167.259"}, // 68
        {"Tm", "Thulium", "168.93421"}, // 69
        {"Yb", "Ytterbium", "173.054"}, // 70
        {"Lu", "Lutetium", "174.9668"}, // 71
        {"Hf", "Hafnium", "178.49"}, // 72
        {"Ta", "Tantal", "180.94788"}, // 73
        {"W", "Wolfram", "183.84"}, // 74
        {"Re", "Rhenium", "186.207"}, // 75
        {"Os", "Osmium", "190.23"}, // 76
        {"Ir", "Iridium", "192.217"}, // 77
        {"Pt", "Platin", "195.084"}, // 78
        {"Au", "Gold", "196.966569"}, // 79
        {"Hg", "Quecksilber", "200.59"}, // 80
        {"Tl", "Thallium", "204.3833"}, // 81
        {"Pb", "Blei", "207.2"}, // 82
        {"Bi", "Bismut", "208.98040"}, // 83
        {"Po", "Polonium", "209"}, // 84
        {"At", "Astat", "210"}, // 85
        {"Rn", "Radon", "222"}, // 86
        {"Fr", "Francium", "223"}, // 87
        {"Ra", "Radium", "226"}, // 88
        {"Ac", "Actinium", "227"}, // 89
        {"Th", "Thorium", "232.03806"}, // 90
        {"Pa", "Protactinium", "231.03588"}, // 91
        {"U", "Uran", "238.02891"}, // 92
        {"Np", "Neptunium", "237"}, // 93
        {"Pu", "Plutonium", "244"}, // 94
        {"Am", "Americium", "243"}, // 95
        {"Cm", "Curium", "247"}, // 96
        {"Bk", "Berkelium", "247"}, // 97
        {"Cf", "Californium", "251"}, // 98
        {"Es", "Einsteinium", "252"}, // 99
        {"Fm", "Fermium", "257"}, // 100
        {"Md", "Mendelevium", "258"}, // 101
        {"No", "Nobelium", "259"}, // 102
        {"Lr", "Lawrencium", "262"}, // 103
        {"Rf", "Rutherfordium", "267"}, // 104
        {"Db", "Dubnium", "268"}, // 105
        {"Sg", "Seaborgium", "271"}, // 106
        {"Bh", "Bohrium", "272"}, // 107
        {"Hs", "Hassium", "270"}, // 108
        {"Mt", "Meitnerium", "276"}, // 109
        {"Ds", "Darmstadtium", "281"}, // 110
        {"Rg", "Röntgenium", "280"}, // 111
        {"Cn", "Copernicium", "285"}, // 112
        {"Nh", "Nihonium", "284"}, // 113
        {"Fl", "Flerovium", "289"}, // 114
        {"Mc", "Moscovium", "288"}, // 115
        {"Lv", "Livermorium", "293"}, // 116
        {"Ts", "Tennessine", "294"}, // 117
        {"Og", "Oganesson", "294"}, // 118
};

constexpr size_t kMaxZeichen = 50;

} // namespace

std::string festeBreite(const std::string& text, size_t width) {
    std::string out;
    size_t zeichen = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (zeichen == width) break;
        out.append(text, i, len);
        ++zeichen;
        i += len;
    }
    out.append(width - zeichen, ' ');
    return out;
}

void LiesAtomTabelle(AtomTabelle& atom) {
    int i = kAtomMin;
    for (const AtomZeile& z : kAtome) {
        atom(i) = AtomEintrag{festeBreite(z.symbol, 4), festeBreite(z.name, 13), z.molmasse};
        ++i;
    }
}

std::string FuLoescheZeichen(const std::string& text, int start, int k) {
    const size_t von = static_cast<size_t>(start - 1);
    if (start < 1 || von >= text.size()) return text;
    return text.substr(0, von) + text.substr(std::min(text.size(), von + static_cast<size_t>(k)));
}

namespace {

std::string entferne(std::string text, char c) {
    for (size_t p = text.find(c); p != std::string::npos; p = text.find(c))
        text = FuLoescheZeichen(text, static_cast<int>(p) + 1, 1);
    return text;
}

std::string ohneRandBlanks(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

bool istZiffer(unsigned char c) { return c >= '0' && c <= '9'; }
bool istGross(unsigned char c) { return c >= 'A' && c <= 'Z'; }
// Codes above 96: the lower-case letters and every byte of a non-ASCII
// character, which therefore never forms a known symbol.
bool istKlein(unsigned char c) { return c > 96; }

/** A digit, a run of blanks and "-", and a digit again. */
bool zaehlerStossen(const std::string& f) {
    for (size_t i = 1; i < f.size(); ++i) {
        if (f[i] != ' ' && f[i] != '-') continue;
        size_t ende = i;
        while (ende < f.size() && (f[ende] == ' ' || f[ende] == '-')) ++ende;
        if (ende < f.size() && istZiffer(static_cast<unsigned char>(f[i - 1])) &&
            istZiffer(static_cast<unsigned char>(f[ende])))
            return true;
        i = ende;
    }
    return false;
}

float masseAlsZahl(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return static_cast<float>(v);
}

} // namespace

std::string FuEntfernePunkte(std::string text) { return entferne(std::move(text), '.'); }
std::string FuEntferneMinus(std::string text) { return entferne(std::move(text), '-'); }

float FuMolmasseAusFormel(const AtomTabelle& atom, std::string& Formel, int16_t& Fehler) {
    Fehler = 0;
    // Counts on both sides of a blank or "-" would run together once the gap
    // is removed: CuSO4 5H2O would read as CuSO45H2O, a wrong mass.
    if (zaehlerStossen(Formel)) {
        Formel = ohneRandBlanks(FuEntferneMinus(Formel));
        Fehler = -1;
        return 0;
    }
    // "-" only separates groups (CH3-CH2-OH); a "." is kept and refused below:
    // dropping it would read CuSO4.5H2O as CuSO45H2O, a wrong mass.
    Formel = ohneRandBlanks(FuEntferneMinus(Formel));
    const std::string& f = Formel;

    for (size_t i = 0; i + 1 < f.size(); ++i) {
        const auto c = static_cast<unsigned char>(f[i]);
        if (istKlein(static_cast<unsigned char>(f[i + 1])) && (c == ' ' || istZiffer(c))) {
            Fehler = -1;
            return 0;
        }
    }

    std::string zeichen;
    for (const char ch : f) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') continue;
        if (!(istGross(c) || istKlein(c) || istZiffer(c) || c == '=')) {
            Fehler = -1;
            return 0;
        }
        zeichen += ch;
    }
    if (zeichen.size() > kMaxZeichen) {
        Fehler = -1;
        return 0;
    }

    float summe = 0;
    size_t anfang = 0;
    while (anfang < zeichen.size()) {
        size_t ende = anfang + 1;
        while (ende < zeichen.size() && !istGross(static_cast<unsigned char>(zeichen[ende]))) ++ende;
        const std::string_view element(zeichen.data() + anfang, ende - anfang);
        anfang = ende;

        std::string symbol(1, element[0]);
        size_t rest = 1;
        if (element.size() > 1 && istKlein(static_cast<unsigned char>(element[1]))) {
            symbol += element[1];
            rest = 2;
        } else {
            symbol += ' ';
        }
        const std::string_view anzahlText = element.substr(rest);
        float anzahl = 1;
        if (!anzahlText.empty()) {
            // A count is one to three digits, optionally closed by "=" (CH2=CH2);
            // anything else (Hee, C1000, CH=CH2) has no count that can be read.
            if (anzahlText.size() > 3 || !istZiffer(static_cast<unsigned char>(anzahlText[0]))) {
                Fehler = -1;
                return 0;
            }
            int n = 0;
            for (size_t k = 0; k < anzahlText.size() && istZiffer(static_cast<unsigned char>(anzahlText[k])); ++k)
                n = n * 10 + (anzahlText[k] - '0');
            if (n == 0) { // H0 names no atom at all
                Fehler = -1;
                return 0;
            }
            anzahl = static_cast<float>(n);
        }

        bool gefunden = false;
        for (int i = kAtomMin; i <= kAtomMax; ++i) {
            if (atom(i).Symbol.compare(0, 2, symbol) == 0) {
                summe = summe + masseAlsZahl(atom(i).Molmasse) * anzahl;
                gefunden = true;
                break;
            }
        }
        if (!gefunden) Fehler = -1;
    }
    return summe;
}

std::string atomListe(const AtomTabelle& atom) {
    std::string t = "\r\n";
    for (int i = kAtomMin; i <= kAtomMax; ++i) {
        t += "      ";
        t += i <= 0 ? std::string(6, ' ') : festeBreite("(" + std::to_string(i) + ")", 6);
        t += atom(i).Symbol;
        t += atom(i).Name;
        t += festeBreite(atom(i).Molmasse, 11);
        if (i % 4 == 0 && i < kAtomMax) t += "\r\n";
    }
    return t;
}

} // namespace dosmo
