#include "platform/ui/key_codes.h"

#include <QKeyEvent>

namespace plat {

std::optional<int> judgedKeyCode(const QKeyEvent* k) {
    if (k->matches(QKeySequence::Copy)) return 3;
    if (k->matches(QKeySequence::Paste)) return 22;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return std::nullopt;
    default: break;
    }
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const QString t = k->text();
    if (t.isEmpty()) return std::nullopt;
    const int code = t.at(0).unicode();
    // Other control characters come from keys no filter judges (Delete gives 127).
    if (code < 32) return std::nullopt;
    return code;
}

} // namespace plat
