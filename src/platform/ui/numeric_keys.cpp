#include "platform/ui/numeric_keys.h"

#include "platform/ui/key_codes.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace plat {

bool filterNumericKey(QLineEdit* box, QKeyEvent* k, const std::function<void(int&)>& handler) {
    const std::optional<int> code = judgedKeyCode(k);
    if (!code) return false; // Tab, shortcuts, cursor keys: the box's own
    int key = *code;
    if (key > 255) return true; // no such key code: dropped
    const int typed = key;
    handler(key);
    if (key == 0) return true;
    if (key != typed) {
        box->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

} // namespace plat
