#pragma once
// Help topics: short HTML pages by context number (<number>.html), taken from
// a folder beside the program when it holds the page, else from the pages
// built into the program; shown in the program's own help window. A topic
// without a page says so in a message. Also the start of another program file
// as a detached process.
#include "platform/help.h"
#include "platform/messages.h"

#include <QPointer>
#include <string>

#include <QTextBrowser>

namespace plat {

class QtHelp : public Help {
public:
    explicit QtHelp(std::string helpFolder = {}, Messages* msgs = nullptr);
    ~QtHelp() override;
    void setFolder(const std::string& folder) { folder_ = folder; }
    void setMessages(Messages* msgs) { msgs_ = msgs; }
    /** The program's main window: the help window stays above it and opens
     *  beside the window that asked, clear of the main window's menu. */
    void setParent(QWidget* owner) { owner_ = owner; }
    /** The page of a context number (a file path or a ":/help/..." resource),
     *  "" when there is none. */
    std::string topicFile(int contextId) const;
    void showTopic(int contextId) override;
    void closeAll() override;
    /** The help window while it is open (for tests). */
    QTextBrowser* window() const { return browser_; }

private:
    std::string folder_;
    Messages* msgs_;
    QPointer<QWidget> owner_;
    QPointer<QTextBrowser> browser_;
};

class QtProgramStarter : public ProgramStarter {
public:
    bool startDetached(const std::string& programFile) override;
};

} // namespace plat
