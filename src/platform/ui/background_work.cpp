#include "platform/ui/background_work.h"

#include "platform/thread_start.h"

#include <QApplication>

#include <exception>
#include <memory>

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
    // The text of what ended the work, written by the thread before it hands back.
    auto failure = std::make_shared<std::string>();
    try {
        worker_ = startThread([this, failure, work = std::move(work)] {
            // nothing may leave the thread: an error ends the work, named
            try {
                work();
            } catch (const std::exception& e) {
                *failure = e.what();
                if (failure->empty()) *failure = "unbekannter Fehler";
            } catch (...) {
                *failure = "unbekannter Fehler";
            }
            QMetaObject::invokeMethod(this, [this, failure] { finish(*failure); }, Qt::QueuedConnection);
        });
    } catch (const std::exception& e) {
        // No thread (the system has none to spare): the work failed before it began.
        finish(std::string("Es konnte kein Thread dafür gestartet werden: ") + e.what());
        return true;
    }
    focus_ = QApplication::focusWidget(); // disabling the window takes the focus away
    window_->window()->setEnabled(false);
    blocked_ = true;
    return true;
}

void BackgroundWork::finish(const std::string& failure) {
    if (worker_.joinable()) worker_.join();
    if (blocked_) {
        window_->window()->setEnabled(true);
        blocked_ = false;
        if (focus_) focus_->setFocus();
    }
    running_ = false;
    const auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(failure);
    emit finished();
}

} // namespace plat
