#pragma once
// The program's own way of running a long calculation (a reactor run or
// search, an automatic fit): the press returns at once and the results come
// from the event loop. The window tests otherwise let a press wait for its
// results, so that they can read them right after it.
#include "reactors/ui/background_calc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>

#include <chrono>

namespace testing_support {

class BesideTheLoop {
public:
    BesideTheLoop() : before_(BackgroundCalc::quickLimit) { BackgroundCalc::quickLimit = std::chrono::milliseconds(0); }
    ~BesideTheLoop() { BackgroundCalc::quickLimit = before_; }
    BesideTheLoop(const BesideTheLoop&) = delete;
    BesideTheLoop& operator=(const BesideTheLoop&) = delete;

private:
    std::chrono::milliseconds before_;
};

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
