#include "labcalc/dosmo_state.h"

#include <filesystem>

namespace dosmo {

void setzeStartwerte(DosmoState& s, const std::string& programFolder) {
    s.ProzentAnzeige = -1;
    s.AnzKomponenten = 2;
    s.MischModus = 0;
    s.MischEingabeGeaendert = -1;
    s.ProbeVolumen = 100;
    s.GewaehlteGroesse = 1;
    s.ProjektOrdner = programFolder;
    s.ProtDateiName = "Prot1.TXT";
    s.SitzungsDatei = (std::filesystem::path(programFolder) / "DOSLASTSESSION.DS2").string();
}

} // namespace dosmo
