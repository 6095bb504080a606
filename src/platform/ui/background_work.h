#pragma once
// Work beside the event loop: a long read (a chart file of many megabytes)
// runs in a thread of its own, so that the windows keep painting. Until it has
// ended and its result is shown, the top-level window of the window that
// started it takes no input; the result comes back on the GUI thread. The
// caller keeps its busy pointer from start() until `done` runs.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace plat {

class BackgroundWork : public QObject {
    Q_OBJECT
public:
    /** `window` starts the work; its top-level window takes no input meanwhile. */
    explicit BackgroundWork(QWidget* window);
    /** Waits for a running work (every work given here is bounded); its `done` does not run. */
    ~BackgroundWork() override;

    /** Runs `work` in a thread of its own, then `done` on the GUI thread with
     *  what ended the work: empty when it ran through, else the text of the
     *  exception it threw, or why no thread could be started for it (then at
     *  once, and the window is as it was). Only one work at a time: while one
     *  runs, start() does nothing and returns false. */
    bool start(std::function<void()> work, std::function<void(const std::string& failure)> done);
    bool running() const { return running_; }
    /** Waits for a running work and runs its `done` at once (a window that
     *  closes hands its work over so). */
    void finishNow();

signals:
    /** A work has ended and its `done` has run. */
    void finished();

private:
    void finish(unsigned generation);

    QWidget* window_;
    std::thread worker_;
    std::function<void(const std::string&)> done_;
    std::shared_ptr<std::string> failure_; // written by the thread before it hands back
    unsigned generation_ = 0;
    bool running_ = false;
    bool blocked_ = false;
    QPointer<QWidget> focus_;
};

} // namespace plat
