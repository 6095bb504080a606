#pragma once
// The mixture calculator without its window: the five modes (mole fractions
// to mass fractions and back, fractions from weighed masses, weighing recipes
// from mass or mole fractions and a sample volume), the checks before a
// calculation, the molar masses from formulas and the layout of the rows.
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosmo {

/** Values of one calculation, element i for component i (0 unused). */
using MischWerte = std::array<double, 7>;
using MischSingles = std::array<float, 7>;

inline constexpr const char* kTitelNichtMoeglich = "Ausführung nicht möglich";
inline constexpr const char* kMeldungSumme100 = "S U M M E   G R Ö S S E R   A L S   1 0 0 % !";
inline constexpr const char* kMeldungSumme1 = "S U M M E   G R Ö S S E R   A L S   1 !";
inline constexpr const char* kMeldungMolmassen =
    "Noch nicht alle Molmassen verfügbar\r\n\r\n(aus Formeln berechnen oder direkte Eingabe)";
inline constexpr const char* kMeldungDichten =
    "Keine (vollständige) Angabe der Dichten!\r\n\r\nEs wird mit rho = 1000 kg/m^3 für alle fehlenden Dichten "
    "gerechnet.\r\n(Diese Tatsache ist natürlich ohne Einfluss auf die berechneten Massenverhältnisse.)";
/** Refusal when the given values leave nothing to divide by or the results
 *  exceed the single-precision range. */
inline constexpr const char* kMeldungNichtBerechenbar =
    "Mit diesen Vorgaben ist keine Berechnung möglich.\r\n\r\n"
    "(Summe zu klein, Volumensumme 0 oder Zahlenbereich überschritten)";
inline constexpr const char* kUnzulaessig = "Unzulässige Eingabe";

/** True when the molar masses of components 1..n are all at least 1E-6. */
bool FuIsMolmassenKomplett(const DosmoState& s);

// The mode procedures: g(1..n) given values (fractions in percent, masses in
// g), M and rho from the state; results in percent, g and cm^3. Each returns
// false (and leaves its outputs alone) when a divisor is too small or a result
// leaves the single-precision range.
bool CalcMassenanteile(const DosmoState& s, const MischWerte& g, MischSingles& w);
bool CalcMolanteile(const DosmoState& s, const MischWerte& g, MischSingles& x);
bool CalcAnteileAusEinwaage(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x);
bool CalcRezepturAusMassenanteil(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x,
                                 MischSingles& m, MischSingles& V);
bool CalcRezepturAusMolanteil(const DosmoState& s, const MischWerte& g, MischSingles& w, MischSingles& x,
                              MischSingles& m, MischSingles& V);

/** Recipe modes: every density that is not above 0 (missing, or negative)
 *  becomes 1 g/cm^3 after one warning. Returns the rows whose density field
 *  must now show "1000". */
std::vector<int> PruefeDichten(DosmoState& s, plat::Messages& msg);

/** What a click on "Berechnen" changes in the window. Texts that stay empty
 *  leave their field as it is. */
struct MischAnzeige {
    bool angenommen = false;           // results shown and written to the protocol
    std::optional<std::string> rest;   // text of the computed last given field
    std::vector<int> dichteStandard;   // rows whose density field shows "1000"
    std::array<std::string, 7> ergebnis{}, ergebnis2{};
};

/** The calculation of the current `MischModus` from the numbers of the given
 *  fields (`vorgabe`(1..n); the last one is ignored in modes 1, 2, 4, 5):
 *  checks, results into the result arrays, the component list (when
 *  `MischEingabeGeaendert`) and the result table appended to the protocol.
 *  A refusal shows its message and changes neither results nor protocol. */
MischAnzeige BerechneMischung(DosmoState& s, const MischWerte& vorgabe, int16_t& ProtKopfNoetig,
                              plat::Messages& msg);

/** Molar masses from the formulas of rows 1..n: a row whose formula field is
 *  empty (`formelFeldLeer`) keeps its molar mass and gets no text. Otherwise
 *  `KompFormel` becomes the cleaned formula and `KompMolmasse` its molar
 *  mass (0 for an invalid one); the row's field text is the number or
 *  "Unzulässige Eingabe" with `fehler` set. */
struct MolmassenFeld {
    bool geschrieben = false;
    bool fehler = false;
    std::string text;
};
std::array<MolmassenFeld, 7> MolmassenAusFormeln(DosmoState& s, const std::array<bool, 7>& formelFeldLeer);

/** The component count typed into its box: the number rounded half to even;
 *  empty unless it lies in 2..6 (other counts are refused). */
std::optional<int16_t> komponentenZahl(std::string_view text);

/** Whether a change of given field i must reset the last one to " 0": in
 *  every mode but 3, where the last field holds a typed mass. */
bool letzteVorgabeZuruecksetzen(int modus, int i, int n);

/** Captions of the given row and the two result rows (lblText4..6). */
struct MischBeschriftung {
    std::string ueberschrift, text4, text5, text6;
};
MischBeschriftung mischBeschriftung(int modus, bool prozent);

/** Places and sizes in twips of the rows laid out for n components. */
struct MischLayout {
    int frameHoehe = 0, fensterHoehe = 0;
    int calcMMTop = 0;            // inside the frame
    int text4Top = 0;             // lblText4 and lblLineNo(5)
    int kopfTop = 0;              // Label8(i)
    int vorgabeTop = 0, ergebnisTop = 0, ergebnis2Top = 0;
    int text5Top = 0, text6Top = 0; // text5 also lblLineNo(6)
    int volumenTop = 0;           // sample-volume line (modes 4, 5)
    int knopfTop = 0;             // the three buttons
    bool zweiteErgebniszeile = false, dichteAktiv = false, volumenSichtbar = false, letzteBerechnet = false;
};
inline constexpr int kFrame1Top = 1300;
MischLayout mischLayout(int n, int modus);

} // namespace dosmo
