/*
 * An event filter on the main window waits for its first paint event and queues a zero timer; the
 * timer's handler reads the clocks, prints them, saves the picture if asked, and ends the event
 * loop. It must be installed before the window is first shown.
 */
#include "platform/ui/first_paint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace plat {

namespace {

// 2 s and 500000000 ns give 2500.0.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* mainWindow) : QObject(mainWindow), window_(mainWindow) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen_) {
            // Set before the timer fires, so further paint events until then queue no second
            // report.
            seen_ = true;
            // The window's paint event comes first; the zero timer runs once
            // the whole window (children included) has reached the screen.
            QTimer::singleShot(0, this, [this] {
                // Read before printing and grabbing, whose cost would otherwise count.
                const long long painted = QDateTime::currentMSecsSinceEpoch();
                const double thread = cpuMs(CLOCK_THREAD_CPUTIME_ID), process = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
                std::printf("first-paint-ms %lld\nfirst-paint-cpu-ms %.2f %.2f\n", painted, thread, process);
                std::fflush(stdout);
                const QString png = qEnvironmentVariable("VELORAN_FIRST_PAINT_PNG");
                if (!png.isEmpty() && window_ && window_->screen())
                    window_->screen()->grabWindow(window_->winId()).save(png, "PNG");
                QCoreApplication::exit(0);
            });
        }
        // False lets the window still handle the event and paint.
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool seen_ = false;
};

} // namespace

void reportFirstPaint(QWidget* mainWindow) {
    if (qEnvironmentVariableIsEmpty("VELORAN_FIRST_PAINT")) return;
    // The window owns the filter as its parent.
    mainWindow->installEventFilter(new FirstPaint(mainWindow));
}

} // namespace plat
