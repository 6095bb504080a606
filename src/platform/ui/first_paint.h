#pragma once
// Start-up measurement: with the environment variable VELORAN_FIRST_PAINT set,
// the program prints the wall-clock time (ms since the epoch) at which its
// main window was first painted in full, and ends. scripts/startup_time.sh
// starts the programs that way under a virtual X server.
class QWidget;

namespace plat {

/** Watches `mainWindow` when the measurement is asked for; otherwise nothing. */
void reportFirstPaint(QWidget* mainWindow);

} // namespace plat
