#pragma once
// The threads of the calculations that run beside the event loop start here.
// The system may refuse one (std::system_error, "Resource temporarily
// unavailable", when memory or the process's threads run short); a test puts a
// starter of its own in threadStarter() to see every window survive that.
#include <functional>
#include <thread>
#include <utility>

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

} // namespace plat
