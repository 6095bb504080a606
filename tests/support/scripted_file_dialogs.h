#pragma once
// File dialogs that answer from a script and record what they were asked.
#include "platform/file_dialogs.h"
#include "shared/file_open.h"

#include <deque>
#include <optional>
#include <vector>

namespace testing_support {

class ScriptedFileDialogs : public plat::FileDialogs {
public:
    std::deque<std::optional<plat::FileChoice>> answers;  // nullopt = cancel
    std::vector<plat::FileDialogRequest> asked;

    std::optional<plat::FileChoice> saveFile(const plat::FileDialogRequest& r) override { return next(r); }
    std::optional<plat::FileChoice> openFile(const plat::FileDialogRequest& r) override { return next(r); }

private:
    std::optional<plat::FileChoice> next(const plat::FileDialogRequest& r) {
        asked.push_back(r);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

/** The own file-open dialog, answering from a script (cancel when empty). */
class ScriptedFileOpen : public vel::FileOpenDialog {
public:
    std::deque<vel::FileOpenResult> answers;
    std::vector<vel::FileOpenRequest> asked;

    vel::FileOpenResult ShowFileOpenDialog(const vel::FileOpenRequest& r) override {
        asked.push_back(r);
        if (answers.empty()) return {};
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace testing_support
