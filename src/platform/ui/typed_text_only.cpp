#include "platform/ui/typed_text_only.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

namespace plat {

void keepTypedTextOnly(QObject* receiver, const QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod: break;
    default: return;
    }
    // A combo box hands its keys to its line edit directly, past the
    // application: the combo's own events count for its line edit.
    QLineEdit* box = qobject_cast<QLineEdit*>(receiver);
    if (!box)
        if (auto* combo = qobject_cast<QComboBox*>(receiver)) box = combo->lineEdit();
    if (!box) return;
    QCompleter* c = box->completer();
    if (!c || c->completionMode() != QCompleter::InlineCompletion) return;
    // (the box lets go of it; a combo box's own is freed with it)
    box->setCompleter(nullptr);
}

} // namespace plat
