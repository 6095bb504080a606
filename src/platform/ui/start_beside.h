#pragma once
// Work of the start that no window waits for until later, done on a thread
// of its own while the main thread builds the main window:
// - before the application object exists, reading the system's font
//   configuration (fontconfig's files and its cache of the installed fonts),
//   which the first measured text waits for otherwise;
// - once it exists, on a desktop's display, the connection to the session bus,
//   which Qt's accessibility bridge waits for at the first control made (a
//   hand-over between threads and processes that a busy machine stretches);
//   then Qt's list of the installed fonts and its image-format plugins, which
//   the first text and the first icon read from a file wait for.
// - after that, what the main window hands over while it builds the first
//   screen (the toolbar's images, read ahead of the first paint).
// The main thread never waits for the thread: where it needs any of it first,
// it does the work itself (Qt's and fontconfig's own locks see to that) and
// the thread finds it done.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace plat {

class StartBeside {
public:
    /** Made first thing in main; where no thread can be started, or the
     *  system has no fontconfig, Qt does all of it itself when first needed. */
    StartBeside();
    ~StartBeside();
    StartBeside(const StartBeside&) = delete;
    StartBeside& operator=(const StartBeside&) = delete;

    /** The application object exists: the thread goes on with Qt's part
     *  once the font configuration is read. */
    void applicationMade();

    /** Waits for the thread, which first does what was handed over;
     *  before the application object goes. */
    void join();

    /** Hands `work` to the thread of the start that is under way, to be done
     *  after the start's own steps; false where there is none (no start,
     *  already joined, or no thread), and the caller does without it. */
    static bool handOver(std::function<void()> work);

    /** Whether Qt's accessibility bridge connects to the session bus on the
     *  platform of that name (the desktop displays), so the thread does it first. */
    static bool connectsToTheDesktopBus(std::string_view platform);

private:
    enum class Step { BeforeTheApplication, ApplicationMade, Ending };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Step step_ = Step::BeforeTheApplication;
    bool bus_ = false;
    bool joining_ = false;
    std::deque<std::function<void()>> handedOver_;
    std::thread thread_;
};

} // namespace plat
