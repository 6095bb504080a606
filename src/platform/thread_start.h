#pragma once
// The threads of the calculations that run beside the event loop start here.
// The system may refuse one (std::system_error, "Resource temporarily
// unavailable", when memory or the process's threads run short); a test puts a
// starter of its own in threadStarter() to see every window survive that.
#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace plat {

using ThreadStarter = std::function<std::thread(std::function<void()>)>;

/** The starter in use; empty: the system's own. */
inline ThreadStarter& threadStarter() {
    static ThreadStarter starter;
    return starter;
}

/** Runs `work` in a thread of its own; throws what starting it threw. */
inline std::thread startThread(std::function<void()> work) {
    if (const ThreadStarter& start = threadStarter()) return start(std::move(work));
    return std::thread(std::move(work));
}

/** How much nicer than the thread that starts it a thread beside the event
 *  loop runs. */
inline constexpr int kBesideTheLoopNice = 10;

/** Lowers the calling thread below the priority it was started with: work
 *  beside the event loop lets the GUI thread go first on a busy machine, also
 *  within the program's own share of the cores. Linux keeps a priority per
 *  thread; elsewhere the thread keeps the program's. */
inline void runBelowTheWindows() {
#ifdef __linux__
    const id_t self = id_t(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, self, std::min(getpriority(PRIO_PROCESS, self) + kBesideTheLoopNice, 19));
#endif
}

} // namespace plat
