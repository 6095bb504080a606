#include "platform/ui/qt_cursor.h"

#include <QGuiApplication>
#include <QCursor>

namespace plat {

namespace {

Qt::CursorShape shapeOf(int pointer) {
    switch (pointer) {
    case PtrCross: return Qt::CrossCursor;
    case PtrIBeam: return Qt::IBeamCursor;
    case PtrHourglass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

int pointerOf(Qt::CursorShape shape) {
    switch (shape) {
    case Qt::CrossCursor: return PtrCross;
    case Qt::IBeamCursor: return PtrIBeam;
    case Qt::WaitCursor: return PtrHourglass;
    default: return PtrArrow;
    }
}

} // namespace

int QtCursorControl::current() const {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? pointerOf(c->shape()) : PtrDefault;
}

void QtCursorControl::set(int pointer) {
    if (pointer == PtrDefault) {
        // The override cursors form a stack; the default pointer means none at all.
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(pointer)));
    else
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
}

} // namespace plat
