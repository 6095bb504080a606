#include "reactors/ui/numeric_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace reactors {

bool filterNumericKey(QLineEdit* box, QKeyEvent* k, const std::function<void(int&)>& handler) {
    int key = 0;
    if (k->matches(QKeySequence::Copy)) key = 3;
    else if (k->matches(QKeySequence::Paste)) key = 22;
    else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) key = 13;
    else if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape) return false;
    else if (k->text().isEmpty()) return false;
    else key = k->text().at(0).unicode();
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

} // namespace reactors
