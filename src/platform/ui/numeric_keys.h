#pragma once
// Keys typed into a numeric box as the windows' key handlers take them: a key code
// (KeyAscii) that the handler may drop (0), change ("," becomes ".") or let
// pass. Ctrl+C and Ctrl+V arrive as 3 and 22, Enter as 13.
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace plat {

/** Runs `handler` on the key code of a key press in `box`; true when the
 *  press is consumed (dropped, or inserted in its changed form). Keys the
 *  filter does not judge (Tab, Esc, cursor keys, Ctrl+A/X/Z ...) are left
 *  to the box. */
bool filterNumericKey(QLineEdit* box, QKeyEvent* key, const std::function<void(int&)>& handler);

} // namespace plat
