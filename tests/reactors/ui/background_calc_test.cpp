// A calculation beside the event loop, seen from the window that starts it:
// whatever ends the work comes back as its text, never as a result, and a
// second press while one runs starts nothing.
#include "reactors/ui/background_calc.h"
#include "shared/general.h"
#include "support/gated_threads.h"
#include "support/ui/beside_the_loop.h"
#include "support/ui/loop_until.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct ScreenPointer : plat::CursorControl {
    int pointer = plat::PtrDefault;
    int current() const override { return pointer; }
    void set(int p) override { pointer = p; }
};

struct Ended {
    std::optional<BackgroundCalc::Ending> ending;
    int calls = 0;
};

/** Runs `work` beside the loop and returns how it ended, once the loop gave it back. */
Ended runToItsEnd(BackgroundCalc& calc, const std::function<void()>& work) {
    Ended ended;
    calc.run(work, [&ended](const BackgroundCalc::Ending& e) {
        ended.ending = e;
        ++ended.calls;
    });
    if (!testing_support::loopUntil([&calc] { return !calc.running(); })) ADD_FAILURE() << "the work did not come back";
    return ended;
}

struct Fault {
    const char* name;
    std::function<void()> work;
    std::string error; // empty: the work ran through
};

} // namespace

// Every way a work can end, also a fault without text and a throw of no
// standard kind, comes back from the event loop, and every fault with a text
// the message can show.
TEST(BackgroundCalcTest, WhatEndsTheWorkComesBackAsItsText) {
    testing_support::BesideTheLoop besideTheLoop;
    ScreenPointer pointer;
    vel::Hourglass hourglass(pointer);
    BackgroundCalc calc(hourglass);
    const Fault faults[] = {
        {"ran through", [] {}, ""},
        {"a fault with its text", [] { throw std::runtime_error("Überlauf in Schritt 7"); }, "Überlauf in Schritt 7"},
        {"a fault without text", [] { throw std::runtime_error(""); }, "unbekannter Fehler"},
        {"a throw of no standard kind", [] { throw 7; }, "unbekannter Fehler"},
    };
    for (const Fault& f : faults) {
        const Ended ended = runToItsEnd(calc, f.work);
        ASSERT_TRUE(ended.ending.has_value()) << f.name;
        EXPECT_EQ(ended.calls, 1) << f.name;
        EXPECT_TRUE(ended.ending->started) << f.name;
        EXPECT_EQ(ended.ending->error, f.error) << f.name;
        EXPECT_EQ(hourglass.count(), 0) << f.name;
        EXPECT_EQ(pointer.current(), plat::PtrDefault) << f.name;
    }
}

// While a calculation runs, a second one starts nothing: the first comes back
// once, with its own result, and the program takes input again after it.
TEST(BackgroundCalcTest, OneCalculationAtATime) {
    testing_support::BesideTheLoop besideTheLoop;
    ScreenPointer pointer;
    vel::Hourglass hourglass(pointer);
    BackgroundCalc calc(hourglass);
    QLineEdit box;
    box.show();
    int firstRan = 0, secondRan = 0, firstGiven = 0, secondGiven = 0;
    {
        testing_support::GatedThreads gate;
        calc.run([&firstRan] { ++firstRan; }, [&firstGiven](const BackgroundCalc::Ending&) { ++firstGiven; });
        ASSERT_TRUE(calc.running());
        calc.run([&secondRan] { ++secondRan; }, [&secondGiven](const BackgroundCalc::Ending&) { ++secondGiven; });
        EXPECT_EQ(hourglass.count(), 1) << "one busy pointer";
        EXPECT_FALSE(testing_support::takesKey(&box)) << "no key while it runs";
        gate.open();
        ASSERT_TRUE(testing_support::loopUntil([&calc] { return !calc.running(); }));
    }
    QApplication::processEvents();
    EXPECT_EQ(firstRan, 1);
    EXPECT_EQ(firstGiven, 1);
    EXPECT_EQ(secondRan, 0);
    EXPECT_EQ(secondGiven, 0);
    EXPECT_EQ(hourglass.count(), 0);
    EXPECT_TRUE(testing_support::takesKey(&box)) << "the input comes back with the result";
}
