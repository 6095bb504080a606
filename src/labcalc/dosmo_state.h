#pragma once
// Dosmo's program-wide state: one object made at start-up and handed by
// reference to every window and routine, so tests can build fresh ones.
#include <array>
#include <cstdint>
#include <string>

namespace dosmo {

constexpr int kAnzGroessen = 34;   // entries of the quantity list (33 quantities + gas constant)
constexpr int kMaxEinheiten = 24;  // units per entry
constexpr int kGaskonstante = 34;  // entry that shows the gas-constant comparison
constexpr int kTemperatur = 5;     // entry converted by formulas

/** One record of the atom table: fixed-width symbol and name, mass as text. */
struct AtomEintrag {
    std::string Symbol;   // 4 characters, left-aligned, blank-filled
    std::string Name;     // 13 characters, left-aligned, blank-filled
    std::string Molmasse; // kg/kmol, "." as decimal separator
};

constexpr int kAtomMin = -1;  // deuterium
constexpr int kAtomMax = 118; // oganesson

/** The atom table indexed -1 (D), 0 (T), 1..118 (atomic number). */
class AtomTabelle {
public:
    AtomEintrag& operator()(int i) { return rows_.at(static_cast<size_t>(i - kAtomMin)); }
    const AtomEintrag& operator()(int i) const { return rows_.at(static_cast<size_t>(i - kAtomMin)); }

private:
    std::array<AtomEintrag, kAtomMax - kAtomMin + 1> rows_{};
};

/** Tool window codes remembered in `AktivesWerkzeug`. */
enum Werkzeug : int16_t { KeinWerkzeug = 0, WerkzeugUmrechnung = 1, WerkzeugMolmasse = 3 };

struct DosmoState {
    // Quantity and unit table: row q = entry, column 0 = caption, 1..n = units.
    std::array<std::array<std::string, kMaxEinheiten + 2>, kAnzGroessen + 1> EinheitName{};
    std::array<std::array<double, kMaxEinheiten + 1>, kAnzGroessen + 1> EinheitFaktor{};

    // Unit converter choices; GewaehlteEinheit(q) = 0 means not chosen yet.
    int16_t GewaehlteGroesse = 1;
    std::array<int16_t, kAnzGroessen + 1> GewaehlteEinheit{};

    AtomTabelle Atom;
    std::string LetzteFormel;

    // Mixture calculator (component arrays indexed 0..6, element i = component i).
    int16_t AnzKomponenten = 2;
    int16_t MischModus = 0;
    int16_t ProzentAnzeige = -1;
    double ProbeVolumen = 100;
    std::array<std::string, 7> KompFormel{};
    std::array<float, 7> KompMolmasse{};
    std::array<float, 7> KompDichte{};
    int16_t MischEingabeGeaendert = -1;
    std::array<double, 7> KompVorgabeMolanteil{};
    std::array<double, 7> KompVorgabeMasse{};
    std::array<float, 7> KompMassenanteil{};
    std::array<float, 7> KompMolanteil{};
    std::array<float, 7> KompEinwaage{};
    std::array<float, 7> KompVolumen{};

    // Protocol text.
    std::string ProtokollText;
    std::string ProtZeilenwechsel;
    std::string ProtDateiName = "Prot1.TXT";

    // Start-up, session and project.
    int16_t StartOption = 0;
    int16_t AktivesWerkzeug = KeinWerkzeug;
    std::string SitzungsDatei;
    int16_t NurStartOption = 0;
    int16_t DezimalKomma = 0;
    std::string ProjektDatei;
    std::string ProjektOrdner;
};

/** Start values of start-up step 5 and 6: mixture defaults, first entry,
 *  folders and file names below `programFolder`. */
void setzeStartwerte(DosmoState& s, const std::string& programFolder);

} // namespace dosmo
