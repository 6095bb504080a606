#pragma once
// While it lives, every thread the program starts for work beside the event
// loop waits at a gate before it begins, until the test opens it: the test
// sees the windows while the work is surely still running.
#include "platform/thread_start.h"
#include "support/test_gate.h"

namespace testing_support {

class GatedThreads {
public:
    GatedThreads() {
        plat::threadStarter() = [gate = gate_.waiter()](std::function<void()> work) {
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
    void open() { gate_.open(); }

private:
    TestGate gate_;
};

} // namespace testing_support
