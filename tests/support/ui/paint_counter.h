#pragma once
// Counts the paint events a window and its controls get while it lives: a
// window that keeps painting while work runs beside the event loop.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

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

} // namespace testing_support
