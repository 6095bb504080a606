#pragma once
// Counts the paint events a window and its controls get while it lives: a
// window that keeps painting while work runs beside the event loop.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "support/ui/loop_until.h"

namespace testing_support {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            (o == window_ || window_->isAncestorOf(static_cast<QWidget*>(o))))
            ++paints_;
        return false;
    }

private:
    QWidget* window_;
    int paints_ = 0;
};

/** Runs the event loop, for a bounded time, until a timer of 1 ms has fired
 *  three times and the window has painted: whether the loop and the window
 *  go on while a work runs beside the loop. */
inline bool loopRunsAndPaints(const PaintCounter& painted) {
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(1);
    return loopUntil([&] { return ticks >= 3 && painted.paints() > 0; });
}

} // namespace testing_support
