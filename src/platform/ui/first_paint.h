#pragma once
// Start-up measurement: with the environment variable VELORAN_FIRST_PAINT set,
// the program prints the wall-clock time (ms since the epoch) at which its
// main window was first painted in full, then the processor time spent until
// then (ms, the main thread's and the whole process's), and ends.
// scripts/startup_time.sh starts the programs that way under a virtual X
// server. With VELORAN_FIRST_PAINT_PNG naming a file, the window as it then
// stands on the screen is also saved there, to compare one build's first
// screen with another's.
class QWidget;

namespace plat {

/** Watches `mainWindow` when the measurement is asked for; otherwise nothing. */
void reportFirstPaint(QWidget* mainWindow);

} // namespace plat
