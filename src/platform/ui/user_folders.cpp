#include "platform/ui/user_folders.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool folderWritable(const std::string& folder) {
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The write bits count even for an administrator, who may write anywhere:
    // a folder without them is meant to stay as installed.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

UserFolders decideUserFolders(const std::string& programFolder) {
    if (folderWritable(programFolder)) return {programFolder, programFolder, true};
    UserFolders f;
    f.programFolderWritable = false;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    f.files = data.toStdString();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QDir(docs).exists()) docs = QDir::homePath();
    f.dialogs = docs.toStdString();
    return f;
}

} // namespace plat
