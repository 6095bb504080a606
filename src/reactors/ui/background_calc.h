#pragma once
// A long calculation beside the event loop (a reactor run or search, an
// automatic fit): it runs in a thread of its own on data of its own, so the
// windows keep painting while it runs. The press that starts it returns at
// once; until the results are shown the program keeps the busy pointer and
// takes no input (mouse, keys, shortcuts), and the results come back to the
// window that asked, from the event loop.
#include "platform/recorded_messages.h"
#include "reactors/reactor_calc.h"
#include "shared/general.h"
#include "shared/workspace.h"

#include <QObject>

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
    /** How a piece of work ended: `error` is empty when it ran to its end,
     *  else the text of what ended it; `started` is false when no thread
     *  could be started for it (then it never ran). */
    struct Ending {
        bool started = true;
        std::string error;
    };
    /** Runs in the thread; it shares what it computes with its `Given`. */
    using Work = std::function<void()>;
    /** Runs on the window's thread once the work has ended. */
    using Given = std::function<void(const Ending&)>;

    explicit BackgroundCalc(vel::Hourglass& hourglass);
    ~BackgroundCalc() override;

    /** Starts `work` in a thread of its own and returns. `given` receives its
     *  ending from the event loop; at once (inside this call) only when no
     *  thread could be started, and then the program is as it was. */
    void run(Work work, Given given);
    bool running() const { return given_ != nullptr; }

    /** A reactor calculation: its workspace copy, the boxes it asked for,
     *  its outcome, and the text of a run-time error that ended it. */
    struct Job {
        vel::Workspace ws;
        plat::RecordedMessages msgs;
        vel::CalcOutcome outcome = vel::CalcOutcome::Failed;
        std::string error;
    };
    using Calc = std::function<vel::CalcOutcome(vel::Workspace&, plat::Messages&)>;
    using Done = std::function<void(Job&)>;
    /** Runs `calc` on a copy of ws; `done` receives the job when it has
     *  ended, also when no thread could be started for it: then as failed,
     *  with the reason in `error`. */
    void start(const vel::Workspace& ws, Calc calc, Done done);

    /** How long a press waits for the result before it lets the event loop
     *  run. The program never waits (0): the loop must not stall. The window
     *  tests wait, so that a press leaves its results at once; the tests of
     *  the path beside the loop set it back to 0. */
    static inline std::chrono::milliseconds quickLimit{0};

signals:
    /** A calculation has ended and its results are shown. */
    void finished();

private:
    class InputBlock;
    void finish(unsigned generation);

    vel::Hourglass& hourglass_;
    std::optional<vel::BusyScope> busy_; // from the start until the work has ended
    std::unique_ptr<InputBlock> block_;  // while the event loop runs beside the work
    std::thread worker_;
    Given given_;
    std::shared_ptr<Ending> ending_;
    unsigned generation_ = 0;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ready_ = false;
};
