// libFuzzer target of Dosmo's project-file reader: any bytes as a project or
// session file, taken as the file reader takes them (code page or UTF-8). The
// state read back is saved; loading those bytes and saving again must give the
// same bytes, and the count must stay in 2..6.
#include "labcalc/dosmo_program.h"
#include "labcalc/dosmo_project.h"
#include "shared/codepage.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<dosmo::DosmoState> start = gestartet();
    const std::string text = vel::decodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    auto s = std::make_unique<dosmo::DosmoState>(*start);
    dosmo::liesProjektText(*s, text, false);
    if (s->AnzKomponenten < 2 || s->AnzKomponenten > 6) std::abort();
    if (s->MischModus < 0 || s->MischModus > 5 || !dosmo::istWerkzeugCode(s->AktivesWerkzeug)) std::abort();

    const std::string einmal = vel::encodeFileText(dosmo::projektText(*s, "01.01.26"));
    auto t = std::make_unique<dosmo::DosmoState>(*start);
    const dosmo::ProjektGelesen r = dosmo::liesProjektText(*t, vel::decodeFileText(einmal), false);
    if (!r.verweigert.empty() || !r.werkzeugGelesen) std::abort();
    if (vel::encodeFileText(dosmo::projektText(*t, "01.01.26")) != einmal) std::abort();

    auto u = std::make_unique<dosmo::DosmoState>(*start);
    dosmo::liesProjektText(*u, text, true); // the start-option read alone
    return 0;
}
