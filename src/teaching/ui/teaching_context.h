#pragma once
// What the teaching windows (Monte Carlo game, its options, blood-alcohol
// exercise) need of the program around them; the running program fills it
// from the main window, tests with their fakes.
#include "simwindow/ui/sim_context.h"

#include <QColor>

#include <cstdint>
#include <functional>

class WindowHost;

struct TeachingContext {
    SimContext& sim;
    /** Shows the kinetic-model window again (not modal). */
    std::function<void()> showModelWindow{};
    /** Hides the kinetic-model window while the game is open. */
    std::function<void()> hideModelWindow{};
    /** The colour dialog: the chosen colour, or the start colour when cancelled. Unset: Qt's dialog. */
    std::function<QColor(QColor)> pickColor{};
    /** Seed of the game's random draws at every Start and Go. Unset: the clock. */
    std::function<uint32_t()> seed{};
    /** Parent of the top-level options window (the main window). */
    QWidget* topLevelParent = nullptr;
};

/** Registers the Monte Carlo window, its options window and the blood-alcohol
 *  window with the main window; `ctx` must outlive the main window's use of them. */
void InstallTeachingWindows(WindowHost& main, TeachingContext& ctx);
