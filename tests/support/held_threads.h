#pragma once
// While it lives, every thread the program starts for work beside the event
// loop notes its scheduling niceness once its work has run, and then stays
// until the test lets it end (or its patience ends): the test sees what the
// program does with a work that is over but whose thread has not yet ended.
#include "platform/thread_start.h"
#include "support/test_gate.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace testing_support {

/** The calling thread's niceness (higher runs later); 0 where the system keeps none per thread. */
inline int niceOfThisThread() {
#ifdef __linux__
    return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
#else
    return 0;
#endif
}

class HeldThreads {
public:
    explicit HeldThreads(std::chrono::milliseconds patience) {
        held_->gate = gate_.waiter();
        plat::threadStarter() = [held = held_, patience](std::function<void()> work) {
            return std::thread([held, patience, work = std::move(work)] {
                work();
                {
                    std::lock_guard<std::mutex> lock(held->mutex);
                    held->nices.push_back(niceOfThisThread());
                }
                if (held->gate.wait_for(patience) != std::future_status::ready) held->outwaited = true;
            });
        };
    }
    ~HeldThreads() {
        letGo();
        plat::threadStarter() = nullptr;
    }
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    /** Lets every held thread end. */
    void letGo() { gate_.open(); }
    /** The niceness of each thread whose work has run. */
    std::vector<int> nices() const {
        std::lock_guard<std::mutex> lock(held_->mutex);
        return held_->nices;
    }
    /** A thread ended only because the test did not let it go in time. */
    bool outwaited() const { return held_->outwaited; }

private:
    struct Held {
        std::mutex mutex;
        std::vector<int> nices; // under `mutex`
        std::atomic<bool> outwaited{false};
        std::shared_future<void> gate;
    };
    TestGate gate_;
    std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

} // namespace testing_support
