// libFuzzer target of Dosmo's project-file reader: any bytes as a project or
// session file, taken as the file reader takes them (code page or UTF-8). The
// state read back is saved; loading those bytes and saving again must give the
// same bytes, and the count must stay in 2..6.
#include "labcalc/dosmo_program.h"
#include "labcalc/dosmo_project.h"
#include "platform/codepage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Kept on the heap: clang 14 crashes on a local of the state type.
std::unique_ptr<dosmo::DosmoState> gestartet() {
    auto s = std::make_unique<dosmo::DosmoState>();
    dosmo::dosmoStart(*s, "prog", "0.75");
    return s;
}

/** The values a project file holds, back to those after the start. Copying the
 *  whole state (its unit and atom tables: a thousand texts) for every input
 *  would cost more than reading the file. */
void projektwerteVomStart(dosmo::DosmoState& s, const dosmo::DosmoState& start) {
    s.StartOption = start.StartOption;
    s.AktivesWerkzeug = start.AktivesWerkzeug;
    s.AnzKomponenten = start.AnzKomponenten;
    s.ProbeVolumen = start.ProbeVolumen;
    s.ProzentAnzeige = start.ProzentAnzeige;
    s.MischModus = start.MischModus;
    s.KompFormel = start.KompFormel;
    s.KompMolmasse = start.KompMolmasse;
    s.KompDichte = start.KompDichte;
    s.GewaehlteGroesse = start.GewaehlteGroesse;
    s.GewaehlteEinheit = start.GewaehlteEinheit;
    s.LetzteFormel = start.LetzteFormel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<dosmo::DosmoState> start = gestartet();
    static const std::unique_ptr<dosmo::DosmoState> s = gestartet(), t = gestartet(), u = gestartet();
    const std::string text = vel::decodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    projektwerteVomStart(*s, *start);
    dosmo::liesProjektText(*s, text, false);
    if (s->AnzKomponenten < 2 || s->AnzKomponenten > 6) std::abort();
    if (s->MischModus < 0 || s->MischModus > 5 || !dosmo::istWerkzeugCode(s->AktivesWerkzeug)) std::abort();

    const std::string einmal = vel::encodeFileText(dosmo::projektText(*s, "01.01.26"));
    projektwerteVomStart(*t, *start);
    const dosmo::ProjektGelesen r = dosmo::liesProjektText(*t, vel::decodeFileText(einmal), false);
    if (!r.verweigert.empty() || !r.werkzeugGelesen) std::abort();
    if (vel::encodeFileText(dosmo::projektText(*t, "01.01.26")) != einmal) std::abort();

    projektwerteVomStart(*u, *start);
    dosmo::liesProjektText(*u, text, true); // the start-option read alone
    return 0;
}
