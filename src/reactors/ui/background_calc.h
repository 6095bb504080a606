#pragma once
// A reactor calculation beside the event loop: it runs in a thread of its own
// on a copy of the workspace, so the windows keep painting while a long
// integration or search runs. One that ends within quickLimit finishes at
// once, as if the click handler had computed it; a longer one keeps the busy
// pointer, takes the program's input away until it has ended (the results
// come back to the window that asked) and finishes from the event loop.
#include "platform/recorded_messages.h"
#include "reactors/reactor_calc.h"
#include "shared/general.h"
#include "shared/workspace.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class BackgroundCalc : public QObject {
    Q_OBJECT
public:
    using Calc = std::function<vel::CalcOutcome(vel::Workspace&, plat::Messages&)>;
    /** One calculation: its workspace copy, the boxes it asked for, its
     *  outcome, and the text of a run-time error that ended it. */
    struct Job {
        vel::Workspace ws;
        plat::RecordedMessages msgs;
        vel::CalcOutcome outcome = vel::CalcOutcome::Failed;
        std::string error;
    };
    using Done = std::function<void(Job&)>;

    /** `window` asks; its top-level window takes no input during a long run. */
    BackgroundCalc(QWidget* window, vel::Hourglass& hourglass);
    ~BackgroundCalc() override;

    /** Starts `calc` on a copy of ws; `done` receives the job when it has ended,
     *  also when no thread could be started for it: then at once, as failed,
     *  with the reason in `error`, and the window as it was before. */
    void start(const vel::Workspace& ws, Calc calc, Done done);
    bool running() const { return job_ != nullptr; }

    /** How long the click handler waits for a result before it lets the
     *  event loop run (0: never waits; tests use it to see the long path). */
    static inline std::chrono::milliseconds quickLimit{100};

signals:
    /** A calculation has ended and `done` has shown its results. */
    void finished();

private:
    void finish(unsigned generation);

    QWidget* window_;
    vel::Hourglass& hourglass_;
    std::optional<vel::BusyScope> busy_; // from the start until the results are shown
    std::thread worker_;
    std::shared_ptr<Job> job_;
    Done done_;
    unsigned generation_ = 0;
    bool blocked_ = false;
    QPointer<QWidget> focus_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ready_ = false;
};
