#pragma once
// Writing a whole file so that a failure never leaves it half written.
#include <string>

namespace dosmo {

/** Replaces `pfad` by `inhalt` (UTF-8, written as the 8-bit code page of the
 *  program's files) through a temporary file in the same folder that is
 *  renamed over it; false with the system's reason in `fehler` when
 *  any step fails (the old file, if any, then stays as it was). */
bool dateiErsetzen(const std::string& pfad, const std::string& inhalt, std::string& fehler);

} // namespace dosmo
