// VELORAN: start of the program.
#include "evaluation/ui/data_editor_windows.h"
#include "mainwindow/ui/core_services.h"
#include "evaluation/ui/evaluation_windows.h"
#include "mainwindow/ui/evaluation_menu.h"
#include "mainwindow/ui/fitting_menu.h"
#include "mainwindow/ui/app_context.h"
#include "mainwindow/ui/mdi_vel.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/qt_messages.h"
#include "platform/ui/screen.h"
#include "evaluation/ui/frm_xy_edit.h"
#include "reactors/ui/frm_verweil_calc.h"
#include "reactors/ui/frm_verweilzeit.h"
#include "reactors/ui/sim_windows.h"
#include "teaching/ui/teaching_context.h"

#include "platform/ui/german_ui.h"
#include "platform/ui/guarded_application.h"

#include "platform/ui/first_paint.h"

#include <QApplication>

int main(int argc, char** argv) {
    plat::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("VELORAN");
    plat::installGermanQtTexts(app);

    vel::Workspace ws;
    plat::WindowRegistry registry;
    plat::QtCursorControl cursor;
    vel::Hourglass hourglass(cursor);
    plat::QtMessages msgs;
    app.setMessages(&msgs);
    plat::RegistryForms forms(registry);
    plat::QtFileDialogs dialogs;
    vel::QtFileOpen openDialog(ws, msgs);
    vel::QtActiveComment comments;
    vel::CoreSharedServices services(ws, msgs, forms, dialogs, openDialog, comments);
    const std::string folder = plat::programFolder();
    plat::QtHelp help(folder + "/help", &msgs);
    plat::QtProgramStarter starter;
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};

    // The windows' contexts outlive the main window, which deletes its children.
    ChartContext chart{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}, &dialogs};
    SimContext sim{ctx, chart, dialogs};
    TeachingContext teaching{sim};
    DataEditorContext dataEditor{ctx, chart, dialogs, openDialog};
    MDIVEL w(ctx);
    msgs.setParent(&w);
    QApplication::setWindowIcon(w.windowIcon()); // top-level windows too
    InstallSimulationWindows(w, sim);
    InstallTeachingWindows(w, teaching);
    InstallResidenceWindows(w, sim);
    InstallXYEditor(w, sim);
    InstallTracerWindow(w, sim);
    InstallEvaluationCommands(w, chart);
    InstallDataEditor(w, dataEditor);
    InstallEvaluationWindows(w, sim);
    InstallFittingCommands(w, chart);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    plat::reportFirstPaint(&w);
    w.showMaximized();
    w.startUp(folder, args);
    const int result = app.exec();
    app.setMessages(nullptr); // the message boxes end before the application object
    return result;
}
