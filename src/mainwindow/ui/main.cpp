// VELORAN: start of the program.
#include "mainwindow/ui/core_services.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/app_context.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/qt_messages.h"
#include "platform/ui/screen.h"
#include "reactors/ui/sim_windows.h"
#include "teaching/ui/teaching_context.h"

#include "platform/ui/german_ui.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("VELORAN");
    plat::installGermanQtTexts(app);

    vel::Workspace ws;
    plat::WindowRegistry registry;
    plat::QtCursorControl cursor;
    vel::Hourglass hourglass(cursor);
    plat::QtMessages msgs;
    plat::RegistryForms forms(registry);
    plat::QtFileDialogs dialogs;
    vel::QtFileOpen openDialog(ws, msgs);
    vel::QtActiveComment comments;
    vel::CoreSharedServices services(ws, msgs, forms, dialogs, openDialog, comments);
    const std::string folder = plat::programFolder();
    plat::QtHelp help(folder + "/help");
    plat::QtProgramStarter starter;
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};

    // The windows' contexts outlive the main window, which deletes its children.
    ChartContext chart{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}};
    SimContext sim{ctx, chart, dialogs};
    TeachingContext teaching{sim};
    MDIVEL w(ctx);
    msgs.setParent(&w);
    InstallSimulationWindows(w, sim);
    InstallTeachingWindows(w, teaching);
    InstallEvaluationCommands(w, chart);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    w.showMaximized();
    w.startUp(folder, args);
    return app.exec();
}
