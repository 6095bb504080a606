#pragma once
// The application object of the window benchmarks: made once, offscreen
// unless QT_QPA_PLATFORM names another platform.
#include <QApplication>

namespace bench {

inline QApplication& offscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: torn down among the other statics at exit, after the
    // windows' input devices, it would crash the run after its results.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

} // namespace bench
