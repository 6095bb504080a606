#pragma once
// Keys typed into a numeric box as the windows' key handlers take them: a key code
// (KeyAscii) that the handler may drop (0), change ("," becomes ".") or let
// pass. Ctrl+C and Ctrl+V arrive as 3 and 22, Enter as 13.
#include <functional>

class QKeyEvent;
class QLineEdit;
class QString;

namespace plat {

/** Runs `handler` on the key code of a key press in `box`; true when the
 *  press is consumed (dropped, or inserted in its changed form). Keys the
 *  filter does not judge (Tab, Esc, cursor keys, Ctrl+A/X/Z ...) are left
 *  to the box. A paste (Ctrl+V) the handler lets pass inserts the clipboard's
 *  text with its decimal signs written as `separator`, the one the window
 *  shows: a number pasted with a comma reads as meant and looks like the
 *  numbers beside it. */
bool filterNumericKey(QLineEdit* box, QKeyEvent* key, const std::function<void(int&)>& handler, char separator = '.');

/** Pastes the clipboard's text into `box` (unless it is read-only) with its
 *  decimal signs written as `separator`: a number pasted with a comma reads
 *  as meant and looks like the numbers beside it. */
void pasteNumber(QLineEdit* box, char separator);

/** `text` with every "," and "." written as `separator` (the number it
 *  starts with reads the same: the reader takes either sign and stops at
 *  the second). */
QString withSeparator(QString text, char separator);

} // namespace plat
