#include "reactors/ui/background_calc.h"

#include "shared/run_error.h"

#include <QApplication>
#include <QWidget>

BackgroundCalc::BackgroundCalc(QWidget* window, vel::Hourglass& hourglass) : window_(window), hourglass_(hourglass) {}

BackgroundCalc::~BackgroundCalc() {
    if (!worker_.joinable()) return;
    worker_.join(); // a calculation always ends: its work is bounded
    if (blocked_) window_->window()->setEnabled(true);
    busy_.reset();
}

void BackgroundCalc::start(const vel::Workspace& ws, Calc calc, Done done) {
    busy_.emplace(hourglass_);
    auto job = std::make_shared<Job>();
    job->ws = ws;
    job_ = job;
    done_ = std::move(done);
    const unsigned generation = ++generation_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_ = false;
    }
    worker_ = std::thread([this, job, calc = std::move(calc), generation] {
        // nothing may leave the thread: an error ends the calculation as failed
        try {
            job->outcome = calc(job->ws, job->msgs);
        } catch (const std::exception& e) {
            job->outcome = vel::CalcOutcome::Failed;
            job->error = e.what();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ready_ = true;
        }
        ended_.notify_all();
        QMetaObject::invokeMethod(this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
    });
    std::unique_lock<std::mutex> lock(mutex_);
    const bool quick = quickLimit.count() > 0 && ended_.wait_for(lock, quickLimit, [this] { return ready_; });
    lock.unlock();
    if (quick) {
        finish(generation);
        return;
    }
    focus_ = QApplication::focusWidget(); // disabling the window takes the focus away
    window_->window()->setEnabled(false);
    blocked_ = true;
}

void BackgroundCalc::finish(unsigned generation) {
    // the queued call of a calculation already finished at once comes too late
    if (generation != generation_ || !job_) return;
    worker_.join();
    const std::shared_ptr<Job> job = std::move(job_);
    if (blocked_) {
        window_->window()->setEnabled(true);
        blocked_ = false;
        if (focus_) focus_->setFocus();
    }
    busy_.reset();
    const Done done = std::move(done_);
    done(*job);
    emit finished();
}
