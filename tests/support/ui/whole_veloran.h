#pragma once
// VELORAN as the program runs it: the main window on a 1600 x 1000 screen with
// every window installed, on the program's own routines; dialogs, help and
// the start of Dosmo are scripted and recorded.
#include "mainwindow/ui/mdi_vel.h"
#include "mainwindow/ui/veloran_windows.h"
#include "support/temp_dir.h"
#include "support/ui/real_app.h"

#include <QApplication>
#include <QDir>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/** Records the programs started instead of starting them. */
struct RecordingStarter : plat::ProgramStarter {
    std::vector<std::string> started;
    bool startDetached(const std::string& programFile) override {
        started.push_back(programFile);
        return true;
    }
};

class WholeVeloran : protected RealApp {
protected:
    /** Opens the main window at the screen's size and starts the program in
     *  its own folder. */
    void startVeloran() {
        // the windows' contexts belong to one main window, as in the program
        windows = std::make_unique<VeloranWindows>(app, dialogs, openDialog);
        main = std::make_unique<MDIVEL>(app);
        main->resize(1600, 1000);
        main->show();
        windows->install(*main);
        main->startUp(dir.path().string(), {});
        QApplication::processEvents();
    }
    void endVeloran() {
        main.reset();
        windows.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    RecordingStarter started;
    AppContext app{ws, registry, hourglass, msgs, services, help, started};
    std::unique_ptr<VeloranWindows> windows;
    TempDir dir;
    std::unique_ptr<MDIVEL> main;
};

} // namespace testing_support
