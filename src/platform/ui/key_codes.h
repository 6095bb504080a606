#pragma once
// The key code (KeyAscii) a key press gives the numeric key filters, or none
// for the keys those filters do not judge: Tab, Shift+Tab, Esc, the cursor
// keys and every Ctrl/Alt shortcut (Ctrl+A, Ctrl+X, Ctrl+Z ...) act as the
// box does. Ctrl+C and Ctrl+V arrive as 3 and 22, Enter as 13.
#include <optional>

class QKeyEvent;

namespace plat {

std::optional<int> judgedKeyCode(const QKeyEvent* key);

} // namespace plat
