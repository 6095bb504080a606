#pragma once
// The application objects of the window benchmarks, wired as the window tests
// wire them: every box answered at once ("Nein" where it asks), the file
// dialogs choosing `dialogs.path` to open and nothing to save, and no help or
// comment to show.
#include "../tests/support/ui/app_objects.h"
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
struct NoHelp : plat::Help {
    void showTopic(int) override {}
};

struct WindowApp : testing_support::AppObjects<Silent, ChosenFile, NoOpen, NoComment, NoHelp> {
    SimContext sim{ctx, chartCtx, dialogs};
};

} // namespace bench
