#include "reactors/ui/background_calc.h"

#include "platform/thread_start.h"
#include "platform/run_error.h"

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
    // The copy first: when it fails, nothing has changed yet.
    auto job = std::make_shared<Job>();
    job->ws = ws;
    busy_.emplace(hourglass_);
    job_ = job;
    done_ = std::move(done);
    const unsigned generation = ++generation_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_ = false;
    }
    try {
        worker_ = plat::startThread([this, job, calc = std::move(calc), generation] {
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
    } catch (const std::exception& e) {
        // No thread (the system has none to spare): the calculation failed
        // before it began, and the window is given back as it was.
        job->outcome = vel::CalcOutcome::Failed;
        job->error = std::string("Die Berechnung konnte nicht gestartet werden: ") + e.what();
        finish(generation);
        return;
    }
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
    if (worker_.joinable()) worker_.join();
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
