#pragma once
// Plain text on the system's default printer, line by line in one font, so a
// list prints at one click: no dialog, no header, a new page when one is full.
#include <QString>

namespace plat {

/** Prints `text` (lines split at CR LF or LF) and ends the print job; false
 *  when no printer could be used. */
bool printPlainText(const QString& text, const QString& family, int pointSize);

} // namespace plat
