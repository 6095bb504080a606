#pragma once
// The application objects of the window benchmarks: VELORAN's own routines,
// with every box answered at once ("Nein" where it asks), the file dialogs
// choosing `files.path` to open and nothing to save, and no help, comment or
// busy pointer to show.
#include "mainwindow/ui/core_services.h"
#include "platform/ui/qt_help.h"
#include "platform/ui/registry_forms.h"
#include "simwindow/ui/sim_context.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct Silent : plat::Messages {
    int msgBox(const std::string&, int, const std::string&) override { return plat::AnsNo; }
    void beep() override {}
};

/** Opens `path` (nothing while it is empty) and saves nothing. */
struct ChosenFile : plat::FileDialogs {
    std::string path;
    std::optional<plat::FileChoice> saveFile(const plat::FileDialogRequest&) override { return std::nullopt; }
    std::optional<plat::FileChoice> openFile(const plat::FileDialogRequest&) override {
        if (path.empty()) return std::nullopt;
        return plat::FileChoice{path, std::filesystem::path(path).filename().string()};
    }
};

struct NoOpen : vel::FileOpenDialog {
    vel::FileOpenResult ShowFileOpenDialog(const vel::FileOpenRequest&) override { return {}; }
};
struct NoComment : vel::CommentInput {
    void askProjectComment(vel::Workspace&) override {}
};
struct NoCursor : plat::CursorControl {
    int current() const override { return 0; }
    void set(int) override {}
};
struct NoHelp : plat::Help {
    void showTopic(int) override {}
};

struct WindowApp {
    vel::Workspace ws;
    Silent msgs;
    plat::WindowRegistry registry;
    plat::RegistryForms forms{registry};
    ChosenFile files;
    NoOpen openDialog;
    NoComment comment;
    vel::CoreSharedServices services{ws, msgs, forms, files, openDialog, comment};
    NoCursor cursor;
    vel::Hourglass hourglass{cursor};
    NoHelp help;
    plat::QtProgramStarter starter;
    AppContext app{ws, registry, hourglass, msgs, services, help, starter};
    ChartContext chart{ws, msgs, registry, nullptr, &hourglass, 0, 0, {}, {}, &files};
    SimContext sim{app, chart, files};
};

} // namespace bench
