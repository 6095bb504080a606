#pragma once
// A long calculation beside the event loop (a reactor run or search, an
// automatic fit), run as a plat::BackgroundWork; until the results are shown
// the program keeps the busy pointer.
#include "platform/recorded_messages.h"
#include "platform/ui/background_work.h"
#include "reactors/reactor_calc.h"
#include "shared/general.h"
#include "shared/workspace.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class BackgroundCalc : public QObject {
    Q_OBJECT
public:
    /** How a piece of work ended (see plat::BackgroundWork::Ending). */
    using Ending = plat::BackgroundWork::Ending;
    /** Runs in the thread; it shares what it computes with its `Given`. */
    using Work = std::function<void()>;
    /** Runs on the window's thread once the work has ended. */
    using Given = std::function<void(const Ending&)>;

    explicit BackgroundCalc(vel::Hourglass& hourglass);
    ~BackgroundCalc() override;

    /** Starts `work` in a thread of its own and returns. `given` receives its
     *  ending from the event loop; at once (inside this call) only when no
     *  thread could be started, and then the program is as it was. One
     *  calculation at a time: while one runs, run() does nothing. */
    void run(Work work, Given given);
    bool running() const { return work_.running(); }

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
    vel::Hourglass& hourglass_;
    std::optional<vel::BusyScope> busy_; // from the start until the work has ended
    plat::BackgroundWork work_;
};
