// main() of the window tests: one application object for the whole run, the
// programs' own, headless unless the caller chose a platform. Headless, the
// screen is the users' 1600 x 1000 at 96 dpi, so windows open at the sizes
// they have there.
#include "platform/ui/guarded_application.h"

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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
