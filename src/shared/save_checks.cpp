#include "shared/save_checks.h"

#include "platform/codepage.h"

#include <algorithm>

namespace vel {

std::string charactersLostInCodePage(std::string_view text) {
    std::string lost;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        len = std::min(len, text.size() - i);
        const std::string_view c = text.substr(i, len);
        if (!fitsCodePage(c) && lost.find(c) == std::string::npos) lost += c;
        i += len;
    }
    return lost;
}

bool confirmCodePageLoss(std::string_view text, const std::string& path, plat::Messages& msgs) {
    const std::string lost = charactersLostInCodePage(text);
    if (lost.empty()) return true;
    const std::string nl = "\r\n";
    return msgs.msgBox("Die Datei" + nl + path + nl + "kann diese Zeichen nicht aufnehmen: " + lost + nl +
                           "Sie werden als \"?\" gespeichert." + nl + nl + "Trotzdem speichern?",
                       plat::YesNo | plat::Exclamation, "WARNUNG") == plat::AnsYes;
}

} // namespace vel
