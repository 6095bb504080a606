#include "platform/ui/guarded_application.h"

#include "platform/messages.h"
#include "platform/ui/typed_text_only.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <exception>

namespace plat {

namespace {

QString withoutAccelerator(QString text) {
    text.remove(QRegularExpression("&(?!&)"));
    return text.trimmed();
}

/** The caption of the nearest window around `w` that has one. */
QString windowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) return w->windowTitle();
    return QString();
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    keepTypedTextOnly(receiver, event);
    if (!messages_) return QApplication::notify(receiver, event);
    // A menu runs its item after it has closed: which item it was is known only now.
    if (auto* menu = qobject_cast<QMenu*>(receiver))
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)
            menuItem_ = menu->activeAction();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(e.what(), receiver);
    } catch (...) {
        report("unbekannter Fehler", receiver);
    }
    return false;
}

void GuardedApplication::report(const std::string& fault, QObject* receiver) {
    // A fault while the message is up (a paint that fails again) is not told twice.
    if (reporting_) return;
    reporting_ = true;
    QString command;
    if (qobject_cast<QMenu*>(receiver) && menuItem_) command = withoutAccelerator(menuItem_->text());
    else if (auto* action = qobject_cast<QAction*>(receiver)) command = withoutAccelerator(action->text());
    else if (auto* button = qobject_cast<QAbstractButton*>(receiver)) command = withoutAccelerator(button->text());
    // A shortcut's action tells the window it belongs to by its parent.
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget && receiver) widget = qobject_cast<QWidget*>(receiver->parent());
    const QString window = windowOf(widget);

    std::string text = "Fehler aufgetreten: " + fault + "\r\n";
    if (!command.isEmpty()) text += "\r\nBefehl: " + command.toStdString();
    if (!window.isEmpty()) text += "\r\nFenster: " + window.toStdString();
    text += "\r\n\r\nDer Befehl wurde abgebrochen; das Programm arbeitet weiter. Sichern Sie Ihre Daten.";
    try {
        messages_->msgBox(text, Critical | OkOnly, "Programmfehler");
    } catch (...) {
    }
    reporting_ = false;
}

} // namespace plat
