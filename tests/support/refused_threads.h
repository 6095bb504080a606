#pragma once
// While it lives, no calculation thread starts: starting one throws as the
// system does when it has none to spare ("Resource temporarily unavailable"),
// or (late) a thread is made but ends before it runs the work, as one the
// system fails after the start has returned.
#include "platform/thread_start.h"

#include <system_error>

namespace testing_support {

class RefusedThreads {
public:
    enum class When { AtTheStart, Late };
    explicit RefusedThreads(When when = When::AtTheStart) {
        if (when == When::Late)
            plat::threadStarter() = [](std::function<void()> work) {
                return std::thread([dropped = std::move(work)] {});
            };
        else
            plat::threadStarter() = [](std::function<void()>) -> std::thread {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            };
    }
    ~RefusedThreads() { plat::threadStarter() = nullptr; }
    RefusedThreads(const RefusedThreads&) = delete;
    RefusedThreads& operator=(const RefusedThreads&) = delete;
};

} // namespace testing_support
