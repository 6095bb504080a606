#include "platform/ui/qt_help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace plat {

std::string QtHelp::topicFile(int contextId) const {
    if (folder_.empty()) return {};
    const QString path = QString::fromStdString(folder_) + "/" + QString::number(contextId) + ".html";
    return QFileInfo(path).isFile() ? path.toStdString() : std::string();
}

void QtHelp::showTopic(int contextId) {
    const std::string file = topicFile(contextId);
    if (!file.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

bool QtProgramStarter::startDetached(const std::string& programFile) {
    const QString path = QString::fromStdString(programFile);
    if (!QFileInfo(path).isFile()) return false;
    qint64 pid = 0;
    // no arguments: nothing of ours reaches the other program's command line
    return QProcess::startDetached(path, {}, QString(), &pid) && pid != 0;
}

} // namespace plat
