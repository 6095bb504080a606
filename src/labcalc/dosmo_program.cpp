#include "labcalc/dosmo_program.h"

#include "labcalc/project_file.h"
#include "labcalc/sum_formula.h"
#include "labcalc/units.h"
#include "platform/numtext.h"

namespace dosmo {

void dosmoStart(DosmoState& s, const std::string& programFolder, std::string_view systemTextOfThreeQuarters) {
    s.DezimalKomma = systemTextOfThreeQuarters.find(',') != std::string_view::npos ? -1 : 0;
    LiesGroessenTabelle(s);
    LiesAtomTabelle(s.Atom);
    setzeStartwerte(s, programFolder);
}

bool mischModusWaehlen(DosmoState& s, int index) {
    if (index < 1 || index > 6 || index == 4) return false;
    s.AktivesWerkzeug = static_cast<int16_t>(index + 20);
    s.MischModus = static_cast<int16_t>(index == 5 ? 4 : index == 6 ? 5 : index);
    return true;
}

std::string infoText() {
    const std::string nl = "\r\n";
    return nl + kHerstellerName + nl + kCopyright + nl + nl + "Version " + std::to_string(kVersion[0]) + "." +
           std::to_string(kVersion[1]) + "." + std::to_string(kVersion[2]) + nl + nl + "homepage / update:" + nl +
           kHerstellerAdresse + " " + nl + nl;
}

MolmassenAnzeige berechneMolmasse(DosmoState& s, const std::string& eingabe, std::vector<std::string>& verlauf) {
    s.LetzteFormel = eingabe;
    int16_t fehler = 0;
    const float m = FuMolmasseAusFormel(s.Atom, s.LetzteFormel, fehler);
    if (fehler) return {true, "Unzulässige Eingabe"};
    verlauf.push_back(s.LetzteFormel);
    if (verlauf.size() > kMaxVerlauf) verlauf.erase(verlauf.begin());
    return {false, num::singleText(m)};
}

void programmBeenden(DosmoState& s, plat::Messages& msg) { SaveProject(s, s.SitzungsDatei, msg); }

} // namespace dosmo
