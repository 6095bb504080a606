#include "platform/ui/background_work.h"

#include "platform/thread_start.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>

namespace plat {

/** Takes the program's input away while a work runs beside the event loop:
 *  the windows keep painting and keep their focus, but no click, key or
 *  shortcut reaches them. Disabling the main window instead would grey and
 *  repaint every window twice for each work, however short. */
class BackgroundWork::InputBlock : public QObject {
public:
    InputBlock() { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove: return false; // the pointer passing by changes nothing
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        default:
            // the mouse, the wheel, keys (and their shortcuts), tablets, touch, context menus
            return dynamic_cast<QInputEvent*>(e) != nullptr;
        }
    }
};

namespace {

/** Joins the threads of works that have handed their endings back, beside the
 *  GUI thread: below its priority such a thread may wait a while for a core
 *  to end on, and nobody need wait for that. Where no thread can be started
 *  for it, a thread is joined where it is handed over. */
class EndedThreads {
public:
    static EndedThreads& instance() {
        static EndedThreads ended;
        return ended;
    }
    void take(std::thread t) {
        if (!joiner_.joinable()) {
            t.join();
            return;
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            ended_.push_back(std::move(t));
        }
        wake_.notify_one();
    }

private:
    EndedThreads() {
        try {
            joiner_ = std::thread([this] { joinAll(); });
        } catch (const std::system_error&) {
        }
    }
    ~EndedThreads() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        wake_.notify_one();
        if (joiner_.joinable()) joiner_.join();
    }
    void joinAll() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return closing_ || !ended_.empty(); });
            while (!ended_.empty()) {
                std::thread t = std::move(ended_.front());
                ended_.pop_front();
                hold.unlock();
                t.join();
                hold.lock();
            }
            if (closing_) return;
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::thread> ended_; // under lock_
    bool closing_ = false;
    std::thread joiner_;
};

} // namespace

struct BackgroundWork::Shared {
    Ending ending;
    std::mutex mutex;
    std::condition_variable ended;
    bool ready = false;
};

std::string BackgroundWork::Ending::failure() const {
    if (started) return error;
    return "Es konnte kein Thread dafür gestartet werden: " + error;
}

BackgroundWork::BackgroundWork() = default;

BackgroundWork::~BackgroundWork() {
    if (!worker_.joinable()) return;
    if (running_) worker_.join();
    else EndedThreads::instance().take(std::move(worker_));
}

/** Hands a work's ending back to the GUI thread, once: when the work has run,
 *  or when the thread that was to run it is gone without running it (a start
 *  that failed after the starter returned), so that nobody waits for it in vain. */
struct BackgroundWork::Handback {
    BackgroundWork* owner;
    std::shared_ptr<Shared> shared;
    unsigned generation;
    bool ran = false;

    Handback(BackgroundWork* o, std::shared_ptr<Shared> s, unsigned g) : owner(o), shared(std::move(s)), generation(g) {}
    Handback(const Handback&) = delete;
    Handback& operator=(const Handback&) = delete;
    ~Handback() {
        if (!ran) {
            shared->ending.started = false;
            shared->ending.error = "Der Thread endete, bevor die Arbeit begann.";
        }
        {
            // posted before the ending shows as ready: once it does, the owner
            // may take it and be gone, and this thread touches it no more
            std::lock_guard<std::mutex> lock(shared->mutex);
            QMetaObject::invokeMethod(owner, [owner = owner, generation = generation] { owner->finish(generation); },
                                      Qt::QueuedConnection);
            shared->ready = true;
        }
        shared->ended.notify_all();
    }
};

bool BackgroundWork::start(Work work, Done done) {
    if (running_) return false;
    // the thread of the work before, which has handed its ending back
    if (worker_.joinable()) EndedThreads::instance().take(std::move(worker_));
    running_ = true;
    done_ = std::move(done);
    shared_ = std::make_shared<Shared>();
    const unsigned generation = ++generation_;
    auto handback = std::make_shared<Handback>(this, shared_, generation);
    try {
        worker_ = startThread([handback = std::move(handback), work = std::move(work)]() mutable {
            handback->ran = true;
            runBelowTheWindows();
            // nothing may leave the thread: an error ends the work, named
            try {
                work();
            } catch (const std::exception& e) {
                handback->shared->ending.error = e.what();
                if (handback->shared->ending.error.empty()) handback->shared->ending.error = "unbekannter Fehler";
            } catch (...) {
                handback->shared->ending.error = "unbekannter Fehler";
            }
            work = nullptr;   // what it holds goes before its ending is back
            handback.reset(); // the ending goes back now (the last holder of it)
        });
    } catch (const std::exception& e) {
        // No thread (the system has none to spare): the work failed before it
        // began, and the program is given back as it was.
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->ready = true;
        }
        shared_->ending.started = false;
        shared_->ending.error = e.what();
        finish(generation);
        return true;
    }
    block_ = std::make_unique<InputBlock>();
    return true;
}

bool BackgroundWork::finishWithin(std::chrono::milliseconds limit) {
    if (!running_) return false;
    {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        if (!shared_->ended.wait_for(lock, limit, [this] { return shared_->ready; })) return false;
    }
    finish(generation_);
    return true;
}

void BackgroundWork::finishNow() {
    if (running_) finish(generation_);
}

void BackgroundWork::finish(unsigned generation) {
    // the queued call of a work finished at once comes too late
    if (generation != generation_ || !running_) return;
    // The ending is there once handed back; the thread, below the GUI thread's
    // priority, may wait a while for a core to end on: it is joined later.
    {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        shared_->ended.wait(lock, [this] { return shared_->ready; });
    }
    block_.reset();
    running_ = false;
    const Ending ending = shared_->ending;
    const Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(ending);
    emit finished();
}

} // namespace plat
