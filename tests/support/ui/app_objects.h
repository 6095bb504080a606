#pragma once
// VELORAN's application objects wired as the program wires them, on its real
// routines: the stand-ins for the user's answers, the file dialogs, the
// comment box and help are chosen by the window tests and the benchmarks.
#include "chart/ui/frm_vgraph2d.h"
#include "mainwindow/ui/core_services.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/registry_forms.h"
#include "platform/ui/window_registry.h"
#include "shared/ui/app_context.h"

namespace testing_support {

/** No busy pointer to show. */
struct NoCursor : plat::CursorControl {
    int current() const override { return 0; }
    void set(int) override {}
};

template <class Messages, class FileDialogs, class FileOpen, class Comment, class Help>
struct AppObjects {
    vel::Workspace ws;
    Messages msgs;
    plat::WindowRegistry registry;
    plat::RegistryForms forms{registry};
    FileDialogs dialogs;
    FileOpen openDialog;
    Comment comment;
    vel::CoreSharedServices services{ws, msgs, forms, dialogs, openDialog, comment};
    NoCursor cursor;
    vel::Hourglass hourglass{cursor};
    Help help;
    plat::QtProgramStarter starter;
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};
    ChartContext chartCtx{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}, &dialogs};
};

} // namespace testing_support
