#pragma once
// What the painting thread hands to other threads while a window paints, and
// the programs' style over the application's for the length of a test.
#include "platform/ui/painting_thread_style.h"

#include <QApplication>
#include <QSemaphore>
#include <QStyle>
#include <QStyleFactory>
#include <QThreadPool>

#include <atomic>

namespace testing_support {

/** Holds Qt's global thread pool to one thread and keeps that one busy. Work
 *  handed to the pool meanwhile waits until the holder gives up (after
 *  `patience` ms): what the painting thread does alone ends long before. */
class HeldPool {
public:
    explicit HeldPool(int patience = 10000)
        : pool_(*QThreadPool::globalInstance()), oldMax_(pool_.maxThreadCount()) {
        pool_.setMaxThreadCount(1);
        pool_.start([this, patience] {
            started_.release();
            gaveUp_ = !release_.tryAcquire(1, patience);
        });
        started_.acquire();
    }
    ~HeldPool() { letGo(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    /** Ends the hold; true where work was handed to the pool meanwhile. */
    bool workWasHandedOver() {
        letGo();
        return gaveUp_;
    }

private:
    void letGo() {
        if (done_) return;
        done_ = true;
        release_.release();
        pool_.waitForDone();
        pool_.setMaxThreadCount(oldMax_);
    }

    QThreadPool& pool_;
    const int oldMax_;
    QSemaphore started_, release_;
    std::atomic<bool> gaveUp_{false};
    bool done_ = false;
};

/** The programs' style (plat::paintOnThePaintingThread) while it lives; then
 *  the application's own again. */
class ProgramsStyle {
public:
    ProgramsStyle() : base_(QApplication::style()->name()) { plat::paintOnThePaintingThread(); }
    ~ProgramsStyle() { QApplication::setStyle(QStyleFactory::create(base_)); }
    ProgramsStyle(const ProgramsStyle&) = delete;
    ProgramsStyle& operator=(const ProgramsStyle&) = delete;

private:
    QString base_;
};

} // namespace testing_support
