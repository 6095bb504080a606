#pragma once
// VELORAN's application objects on the program's real routines, with the
// dialogs, help, comment box and busy cursor scripted: what a window test
// needs to run the main window as the program does.
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/ui/app_objects.h"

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

struct RealApp : AppObjects<ScriptedMessages, ScriptedFileDialogs, ScriptedFileOpen, RecordingComment, RecordingHelp> {};

} // namespace testing_support
