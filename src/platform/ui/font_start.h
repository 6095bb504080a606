#pragma once
// Reading the system's font configuration (fontconfig's files and its cache of
// the installed fonts) takes several milliseconds, and the first text a window
// measures waits for it. Made first thing in main, a FontStart reads it on a
// thread of its own while the application object connects to the display.
#include <thread>

namespace plat {

class FontStart {
public:
    /** Starts the reading; where no thread can be started, or the system has
     *  no fontconfig, Qt reads the configuration itself at the first text. */
    FontStart();
    ~FontStart();
    FontStart(const FontStart&) = delete;
    FontStart& operator=(const FontStart&) = delete;

    /** Waits until the configuration is read: before the first window is
     *  built, so that Qt does not read it a second time meanwhile. */
    void join();

private:
    std::thread reader_;
};

} // namespace plat
