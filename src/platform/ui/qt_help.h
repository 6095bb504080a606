#pragma once
// Help topics from the help pages shipped beside the program
// (<folder>/<context number>.html), opened in the system's browser; and the
// start of another program file as a detached process.
#include "platform/help.h"

#include <string>

namespace plat {

class QtHelp : public Help {
public:
    explicit QtHelp(std::string helpFolder = {}) : folder_(std::move(helpFolder)) {}
    void setFolder(const std::string& folder) { folder_ = folder; }
    /** The page of a context number, "" when it does not exist. */
    std::string topicFile(int contextId) const;
    void showTopic(int contextId) override;

private:
    std::string folder_;
};

class QtProgramStarter : public ProgramStarter {
public:
    bool startDetached(const std::string& programFile) override;
};

} // namespace plat
