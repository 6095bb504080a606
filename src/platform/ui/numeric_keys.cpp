#include "platform/ui/numeric_keys.h"

#include "platform/ui/key_codes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace plat {

QString withSeparator(QString text, char separator) {
    const QChar other = separator == ',' ? QChar('.') : QChar(',');
    return text.replace(other, QChar(separator));
}

void pasteNumber(QLineEdit* box, char separator) {
    if (!box->isReadOnly()) box->insert(withSeparator(QApplication::clipboard()->text(), separator));
}

bool filterNumericKey(QLineEdit* box, QKeyEvent* k, const std::function<void(int&)>& handler, char separator) {
    const std::optional<int> code = judgedKeyCode(k);
    if (!code) return false; // Tab, shortcuts, cursor keys: the box's own
    int key = *code;
    if (key > 255) return true; // no such key code: dropped
    const int typed = key;
    handler(key);
    if (key == 0) return true;
    if (key == 22 && typed == 22) {
        pasteNumber(box, separator);
        return true;
    }
    if (key != typed) {
        box->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

} // namespace plat
