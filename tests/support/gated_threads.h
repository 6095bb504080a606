#pragma once
// While it lives, every thread the program starts for work beside the event
// loop waits at a gate before it begins, until the test opens it: the test
// sees the windows while the work is surely still running.
#include "platform/thread_start.h"

#include <future>

namespace testing_support {

class GatedThreads {
public:
    GatedThreads() {
        plat::threadStarter() = [gate = gate_](std::function<void()> work) {
            return std::thread([gate, work = std::move(work)] {
                gate.wait();
                work();
            });
        };
    }
    ~GatedThreads() {
        open();
        plat::threadStarter() = nullptr;
    }
    GatedThreads(const GatedThreads&) = delete;
    GatedThreads& operator=(const GatedThreads&) = delete;

    /** Lets every waiting and later thread begin. */
    void open() {
        if (!opened_) opener_.set_value();
        opened_ = true;
    }

private:
    std::promise<void> opener_;
    std::shared_future<void> gate_ = opener_.get_future().share(); // each thread waits on a copy of its own
    bool opened_ = false;
};

} // namespace testing_support
