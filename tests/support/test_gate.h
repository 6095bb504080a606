#pragma once
// A gate that threads of the program wait at (each on a copy of its own)
// until the test opens it; it opens at the latest when it ends, so that no
// thread waits for a test that is over.
#include <future>

namespace testing_support {

class TestGate {
public:
    TestGate() = default;
    ~TestGate() { open(); }
    TestGate(const TestGate&) = delete;
    TestGate& operator=(const TestGate&) = delete;

    /** Lets every waiting and later thread on. */
    void open() {
        if (!opened_) opener_.set_value();
        opened_ = true;
    }
    /** What a thread waits on. */
    std::shared_future<void> waiter() const { return gate_; }

private:
    std::promise<void> opener_;
    std::shared_future<void> gate_ = opener_.get_future().share();
    bool opened_ = false;
};

} // namespace testing_support
