#pragma once
// VELORAN as the program runs it: the main window on a 1600 x 1000 screen with
// every window installed, on the program's own routines; dialogs, help and
// the start of Dosmo are scripted and recorded.
#include "mainwindow/ui/mdi_vel.h"
#include "mainwindow/ui/veloran_windows.h"
#include "support/temp_dir.h"
#include "support/ui/real_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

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
    /** Loads a project with these measured data through "existierendes Projektfile laden". */
    void loadProject(const std::string& data) {
        const std::string dataFile = dir.file("data.VE3"), project = dir.file("project.VC3");
        writeBytes(dataFile, data);
        ws.DatFile = dataFile;
        ASSERT_TRUE(services.WriteProjectFile(project));
        vel::FileOpenResult chosen;
        chosen.cancelled = false;
        chosen.fullPath = project;
        chosen.fileName = "project.VC3";
        chosen.folder = dir.path().string();
        openDialog.answers.push_back(chosen);
        main->item("mnuLoadProject")->trigger();
        QApplication::processEvents();
        ASSERT_GT(ws.AnzMesspunkte, 0) << (msgs.shown.empty() ? "" : msgs.last().text);
    }
    /** A data file of ten first-order points with every column an evaluation reads. */
    static std::string firstOrderData() {
        std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n10\r\n";
        for (int i = 0; i < 10; ++i) {
            const double t = 10.0 * i, a = std::exp(-0.05 * t), T = 300 + 2 * i, k = 1e3 * std::exp(-2000 / T);
            const double row[] = {t, a, a, 0.1 * (1 - a), 1 - a, 0.5 * (1 - a), k, T, 1 + 2 * (1 - a), 3, 0, 0, 0};
            QStringList cells;
            for (double v : row) cells << QString::number(v, 'g', 9);
            s += cells.join(",").toStdString() + "\r\n";
        }
        return s;
    }
    /** First-order points at 300, 330 and 360 K of A = 1e6 /s and EA = 30000 J/mol. */
    static std::string temperatureData() {
        std::string s = "Versuch\r\ns\r\nt, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)\r\n21\r\n";
        for (double T : {300.0, 330.0, 360.0})
            for (int i = 0; i <= 6; ++i) {
                const double k = 1e6 * std::exp(-30000 / (8.3145 * T)), t = i / 6.0;
                s += QString("%1,%2,0,0,0,0,0,%3,0,0,0,0,0\r\n").arg(t, 0, 'g', 9).arg(std::exp(-k * t), 0, 'g', 9).arg(T).toStdString();
            }
        return s;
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
