#pragma once
// VELORAN's application objects on the program's real routines, with the
// dialogs, help, comment box and busy cursor scripted: what a window test
// needs to run the main window as the program does.
#include "chart/ui/frm_vgraph2d.h"
#include "shared/ui/app_context.h"
#include "mainwindow/ui/core_services.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/window_registry.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"

#include <string>
#include <vector>

namespace testing_support {

/** Counts the comment questions and answers with `text`. */
struct RecordingComment : vel::CommentInput {
    int asked = 0;
    std::string text;
    void askProjectComment(vel::Workspace& ws) override {
        ++asked;
        if (!text.empty()) ws.ProjKommentar = text;
    }
};

/** Records the help topics asked for. */
struct RecordingHelp : plat::Help {
    std::vector<int> topics;
    void showTopic(int id) override { topics.push_back(id); }
    void closeAll() override {}
};

struct NoCursor : plat::CursorControl {
    int current() const override { return 0; }
    void set(int) override {}
};

struct RealApp {
    vel::Workspace ws;
    ScriptedMessages msgs;
    plat::WindowRegistry registry;
    plat::RegistryForms forms{registry};
    ScriptedFileDialogs dialogs;
    ScriptedFileOpen openDialog;
    RecordingComment comment;
    vel::CoreSharedServices services{ws, msgs, forms, dialogs, openDialog, comment};
    NoCursor cursor;
    vel::Hourglass hourglass{cursor};
    RecordingHelp help;
    plat::QtProgramStarter starter;
    AppContext ctx{ws, registry, hourglass, msgs, services, help, starter};
    ChartContext chartCtx{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}, &dialogs};
};

} // namespace testing_support
