#include "platform/ui/first_paint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace plat {

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The window's paint event comes first; the zero timer runs once
            // the whole window (children included) has reached the screen.
            QTimer::singleShot(0, this, [] {
                std::printf("first-paint-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

void reportFirstPaint(QWidget* mainWindow) {
    if (qEnvironmentVariableIsEmpty("VELORAN_FIRST_PAINT")) return;
    mainWindow->installEventFilter(new FirstPaint(mainWindow));
}

} // namespace plat
