#include "platform/ui/qt_help.h"

#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

// The pages built into the program live in a static library: their resource
// is registered explicitly (outside any namespace, as Qt requires).
static void registerHelpPages() { Q_INIT_RESOURCE(veloran_help); }

namespace plat {

QtHelp::QtHelp(std::string helpFolder, Messages* msgs) : folder_(std::move(helpFolder)), msgs_(msgs) {
    registerHelpPages();
}

QtHelp::~QtHelp() { closeAll(); }

std::string QtHelp::topicFile(int contextId) const {
    const QString name = QString::number(contextId) + ".html";
    if (!folder_.empty()) {
        const QString path = QString::fromStdString(folder_) + "/" + name;
        if (QFileInfo(path).isFile()) return path.toStdString();
    }
    const QString builtIn = ":/help/" + name;
    return QFileInfo::exists(builtIn) ? builtIn.toStdString() : std::string();
}

void QtHelp::showTopic(int contextId) {
    const std::string file = topicFile(contextId);
    if (file.empty()) {
        if (msgs_)
            msgs_->msgBox("Zu diesem Thema (Hilfe-Nr. " + std::to_string(contextId) + ") gibt es noch keine Hilfeseite.",
                          Information, "Hilfe");
        return;
    }
    if (!browser_) {
        browser_ = new QTextBrowser;
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        browser_->setWindowTitle("VELORAN - Hilfe");
        browser_->setOpenExternalLinks(false);
        browser_->resize(640, 560);
    }
    const QString f = QString::fromStdString(file);
    browser_->setSource(f.startsWith(":") ? QUrl("qrc" + f) : QUrl::fromLocalFile(f));
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

void QtHelp::closeAll() {
    if (browser_) browser_->close();
}

bool QtProgramStarter::startDetached(const std::string& programFile) {
    const QString path = QString::fromStdString(programFile);
    if (!QFileInfo(path).isFile()) return false;
    qint64 pid = 0;
    // no arguments: nothing of ours reaches the other program's command line
    return QProcess::startDetached(path, {}, QString(), &pid) && pid != 0;
}

} // namespace plat
