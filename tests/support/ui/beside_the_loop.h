#pragma once
// The program's own way of running a long calculation (a reactor run or
// search, an automatic fit): the press returns at once and the results come
// from the event loop. The window tests otherwise let a press wait for its
// results, so that they can read them right after it.
#include "reactors/ui/background_calc.h"
#include "support/ui/takes_input.h"

#include <chrono>

namespace testing_support {

class BesideTheLoop {
public:
    BesideTheLoop() : before_(BackgroundCalc::quickLimit) { BackgroundCalc::quickLimit = std::chrono::milliseconds(0); }
    ~BesideTheLoop() { BackgroundCalc::quickLimit = before_; }
    BesideTheLoop(const BesideTheLoop&) = delete;
    BesideTheLoop& operator=(const BesideTheLoop&) = delete;

private:
    std::chrono::milliseconds before_;
};

} // namespace testing_support
