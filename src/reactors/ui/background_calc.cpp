#include "reactors/ui/background_calc.h"

#include "platform/thread_start.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>

/** Takes the program's input away while a calculation runs beside the event
 *  loop: the windows keep painting and keep their focus, but no click, key
 *  or shortcut reaches them. Disabling the main window instead would grey
 *  and repaint every window twice for each calculation, however short. */
class BackgroundCalc::InputBlock : public QObject {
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

BackgroundCalc::BackgroundCalc(vel::Hourglass& hourglass) : hourglass_(hourglass) {}

BackgroundCalc::~BackgroundCalc() {
    if (worker_.joinable()) worker_.join(); // a calculation always ends: its work is bounded
    block_.reset();
    busy_.reset();
}

void BackgroundCalc::run(Work work, Given given) {
    busy_.emplace(hourglass_);
    given_ = std::move(given);
    auto ending = std::make_shared<Ending>();
    ending_ = ending;
    const unsigned generation = ++generation_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_ = false;
    }
    try {
        worker_ = plat::startThread([this, ending, work = std::move(work), generation] {
            // nothing may leave the thread: an error ends the work with its text
            try {
                work();
            } catch (const std::exception& e) {
                ending->error = e.what();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ready_ = true;
            }
            ended_.notify_all();
            QMetaObject::invokeMethod(this, [this, generation] { finish(generation); }, Qt::QueuedConnection);
        });
    } catch (const std::exception& e) {
        // No thread (the system has none to spare): the work failed before
        // it began, and the program is given back as it was.
        ending->started = false;
        ending->error = e.what();
        finish(generation);
        return;
    }
    if (quickLimit.count() > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool quick = ended_.wait_for(lock, quickLimit, [this] { return ready_; });
        lock.unlock();
        if (quick) {
            finish(generation);
            return;
        }
    }
    block_ = std::make_unique<InputBlock>();
}

void BackgroundCalc::start(const vel::Workspace& ws, Calc calc, Done done) {
    // The copy first: when it fails, nothing has changed yet.
    auto job = std::make_shared<Job>();
    job->ws = ws;
    run([job, calc = std::move(calc)] { job->outcome = calc(job->ws, job->msgs); },
        [job, done = std::move(done)](const Ending& e) {
            if (!e.error.empty()) {
                job->outcome = vel::CalcOutcome::Failed;
                job->error = e.started ? e.error : "Die Berechnung konnte nicht gestartet werden: " + e.error;
            }
            done(*job);
        });
}

void BackgroundCalc::finish(unsigned generation) {
    // the queued call of a calculation already finished at once comes too late
    if (generation != generation_ || !given_) return;
    if (worker_.joinable()) worker_.join();
    const std::shared_ptr<Ending> ending = std::move(ending_);
    const Given given = std::move(given_);
    given_ = nullptr;
    block_.reset();
    busy_.reset();
    given(*ending);
    emit finished();
}
