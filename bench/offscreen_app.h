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
    static QApplication a(argc, argv);
    return a;
}

} // namespace bench
