// VELORAN: start of the program.
#include "mainwindow/ui/core_services.h"
#include "shared/ui/app_context.h"
#include "mainwindow/ui/mdi_vel.h"
#include "mainwindow/ui/veloran_windows.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/qt_messages.h"
#include "platform/ui/screen.h"

#include "platform/ui/german_ui.h"
#include "platform/ui/guarded_application.h"

#include "platform/ui/first_paint.h"
#include "platform/ui/painting_thread_style.h"
#include "platform/ui/start_beside.h"

#include <QApplication>

int main(int argc, char** argv) {
    plat::StartBeside beside; // reads the font configuration while the application connects to the display
    plat::GuardedApplication app(argc, argv);
    beside.applicationMade();
    QApplication::setApplicationName("VELORAN");
    plat::paintOnThePaintingThread();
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
    VeloranWindows windows(ctx, dialogs, openDialog);
    MDIVEL w(ctx);
    msgs.setParent(&w);
    help.setParent(&w);
    QApplication::setWindowIcon(w.windowIcon()); // top-level windows too
    windows.install(w);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    plat::reportFirstPaint(&w);
    w.showMaximized();
    w.startUp(folder, args);
    const int result = app.exec();
    beside.join(); // long done; before the application object goes
    app.setMessages(nullptr); // the message boxes end before the application object
    return result;
}
