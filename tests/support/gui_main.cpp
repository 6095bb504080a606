// main() of the window tests: one application object for the whole run, the
// programs' own, headless unless the caller chose a platform. Headless, the
// screen is the users' 1600 x 1000 at 96 dpi, so windows open at the sizes
// they have there.
#include "platform/ui/guarded_application.h"
#include "reactors/ui/background_calc.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile screen;  // read while the application starts
    if (platform.isEmpty() || platform == "offscreen") {
        if (screen.open()) {
            screen.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screen.flush();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    plat::GuardedApplication app(argc, argv);
    // A calculation finishes inside the press that started it, however busy
    // the machine (a sanitizer build under load takes far longer than the
    // window's 100 ms): a test reads its results right after the press.
    // The tests of the background path set the limit themselves.
    BackgroundCalc::quickLimit = std::chrono::minutes(10);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
