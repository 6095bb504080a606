#include "platform/ui/background_work.h"

#include "platform/thread_start.h"

#include <QApplication>

#include <exception>

namespace plat {

BackgroundWork::BackgroundWork(QWidget* window) : window_(window) {}

BackgroundWork::~BackgroundWork() {
    if (worker_.joinable()) worker_.join();
    if (blocked_ && window_) window_->window()->setEnabled(true);
}

bool BackgroundWork::start(std::function<void()> work, std::function<void(const std::string& failure)> done) {
    if (running_) return false;
    running_ = true;
    done_ = std::move(done);
    failure_ = std::make_shared<std::string>();
    const unsigned generation = ++generation_;
    try {
        worker_ = startThread([this, failure = failure_, work = std::move(work), generation] {
            // nothing may leave the thread: an error ends the work, named
            try {
                work();
            } catch (const std::exception& e) {
                *failure = e.what();
                if (failure->empty()) *failure = "unbekannter Fehler";
            } catch (...) {
                *failure = "unbekannter Fehler";
            }
            QMetaObject::invokeMethod(this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
        });
    } catch (const std::exception& e) {
        // No thread (the system has none to spare): the work failed before it began.
        *failure_ = std::string("Es konnte kein Thread dafür gestartet werden: ") + e.what();
        finish(generation);
        return true;
    }
    focus_ = QApplication::focusWidget(); // disabling the window takes the focus away
    window_->window()->setEnabled(false);
    blocked_ = true;
    return true;
}

void BackgroundWork::finishNow() {
    if (running_) finish(generation_);
}

void BackgroundWork::finish(unsigned generation) {
    // the queued call of a work finished at once comes too late
    if (generation != generation_ || !running_) return;
    if (worker_.joinable()) worker_.join();
    if (blocked_) {
        window_->window()->setEnabled(true);
        blocked_ = false;
        if (focus_) focus_->setFocus();
    }
    running_ = false;
    const std::string failure = *failure_;
    const auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(failure);
    emit finished();
}

} // namespace plat
