#pragma once
// Every box takes exactly the characters typed. Qt gives each editable combo
// box a completer that writes the rest of a matching history entry into the
// box while the user types ("0.0999" became "0.0999999", and Enter took a
// history entry of another case for the text typed); the application object
// takes any such completer away before a box is shown, focused or typed into,
// so no window can forget it. The history stays choosable from the list.
class QEvent;
class QObject;

namespace plat {

/** Takes an inline completer (one that writes into the box) away from a line
 *  edit or from an editable combo box's line edit, when `event` is one that
 *  comes before typing (polish, focus, key, input method). A completer that
 *  only offers a list (the file dialog's) stays. */
void keepTypedTextOnly(QObject* receiver, const QEvent* event);

} // namespace plat
