#include "labcalc/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace dosmo {

bool dateiErsetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler) {
    namespace fs = std::filesystem;
    const fs::path ziel(pfad);
    fs::path tmp = ziel;
    tmp += ".tmp~";
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) {
        fehler = std::strerror(errno);
        return false;
    }
    const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
    const int fehlerNr = errno;
    const bool geschlossen = std::fclose(f) == 0;
    if (!geschrieben || !geschlossen) {
        fehler = std::strerror(geschrieben ? errno : fehlerNr);
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, ziel, ec);
    if (ec) {
        fehler = ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace dosmo
