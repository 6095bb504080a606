#pragma once
// Work of the start that no window waits for until later, done on a thread
// of its own while the main thread builds the main window:
// - before the application object exists, reading the system's font
//   configuration (fontconfig's files and its cache of the installed fonts),
//   which the first measured text waits for otherwise;
// - once it exists, Qt's list of the installed fonts and its image-format
//   plugins, which the first text and the first icon read from a file wait for.
// Qt's own locks keep the main thread from doing any of it twice: where it
// comes first, it does the work itself and the thread finds it done.
#include <condition_variable>
#include <mutex>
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

    /** The application object exists: waits until the font configuration is
     *  read (so that Qt does not read it a second time meanwhile) and lets
     *  the thread go on with Qt's part. */
    void applicationMade();

    /** Waits for the thread; before the application object goes. */
    void join();

private:
    enum class Step { ReadingFonts, FontsRead, ApplicationMade, Ending };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Step step_ = Step::ReadingFonts;
    std::thread thread_;
};

} // namespace plat
