#include "labcalc/file_replace.h"

#include "platform/codepage.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

namespace dosmo {

bool dateiErsetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler) {
    try {
        vel::writeFileReplacing(pfad, vel::encodeFileText(inhalt));
        return true;
    } catch (const vel::RunError& e) {
        fehler = e.what();
        return false;
    }
}

} // namespace dosmo
