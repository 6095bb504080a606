#pragma once
// Whether the program takes input: a click or a key sent to a control, as the
// user would give it, and whether it reached the control.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace testing_support {

/** True when a click of the mouse on the button reaches it. */
inline bool takesClick(QAbstractButton* b) {
    bool clicked = false;
    const QMetaObject::Connection c = QObject::connect(b, &QAbstractButton::clicked, b, [&clicked] { clicked = true; });
    const QPointF at = QPointF(b->rect().center());
    const QPointF global = QPointF(b->mapToGlobal(b->rect().center()));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, global, Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    }
    QObject::disconnect(c);
    return clicked;
}

/** True when a key typed into the box reaches it. */
inline bool takesKey(QLineEdit* box) {
    const QString before = box->text();
    box->setFocus();
    box->end(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(box, &press);
    const bool typed = box->text() != before;
    if (typed) box->setText(before);
    return typed;
}

} // namespace testing_support
