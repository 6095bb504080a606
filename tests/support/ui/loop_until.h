#pragma once
// Runs the event loop until a work beside it has ended, for a bounded time: a
// test that waits for a work that never comes back fails instead of hanging.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace testing_support {

/** Runs the event loop until `done()` holds or `limit` has passed; whether it holds. */
template <class Done>
bool loopUntil(Done done, std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // so that a loop waiting for events looks at the clock again
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() >= limit.count()) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace testing_support
