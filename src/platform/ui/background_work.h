#pragma once
// Work beside the event loop (a reactor run or search, an automatic fit, a
// chart file of many megabytes, a protocol written): it runs in a thread of
// its own, below the GUI thread's priority, on data of its own, so that the
// windows keep painting. The press that starts it returns at once; until it
// has ended and its result is shown the program takes no input (mouse, keys,
// shortcuts), and the result comes back on the GUI thread, from the event
// loop. The caller keeps its busy pointer from start() until `done` runs.
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace plat {

class BackgroundWork : public QObject {
    Q_OBJECT
public:
    /** How a work ended: `error` is empty when it ran to its end, else the
     *  text of what ended it; `started` is false when no thread could be
     *  started for it (then it never ran, and `error` says why). */
    struct Ending {
        bool started = true;
        std::string error;
        /** Empty when the work ran through, else what ended it, in words. */
        std::string failure() const;
    };
    using Work = std::function<void()>;
    using Done = std::function<void(const Ending&)>;

    BackgroundWork();
    /** Waits for a running work (every work given here is bounded); its `done` does not run. */
    ~BackgroundWork() override;

    /** Runs `work` in a thread of its own, then `done` on the GUI thread with
     *  its ending; at once (inside this call) only when no thread could be
     *  started, and then the program is as it was. Only one work at a time:
     *  while one runs, start() does nothing and returns false. */
    bool start(Work work, Done done);
    bool running() const { return running_; }
    /** Waits up to `limit` for a running work; when it has ended, runs its
     *  `done` at once and returns true. */
    bool finishWithin(std::chrono::milliseconds limit);
    /** Waits for a running work and runs its `done` at once (a window that
     *  closes hands its work over so). */
    void finishNow();

signals:
    /** A work has ended and its `done` has run. */
    void finished();

private:
    class InputBlock;
    struct Shared;
    struct Handback;
    void finish(unsigned generation);

    std::thread worker_; // once its ending is back, joined beside the GUI thread
    Done done_;
    std::shared_ptr<Shared> shared_; // the ending, written by the thread before it hands back
    std::unique_ptr<InputBlock> block_;
    unsigned generation_ = 0;
    bool running_ = false;
};

} // namespace plat
