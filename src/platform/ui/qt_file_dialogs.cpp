#include "platform/ui/qt_file_dialogs.h"

#include "platform/ui/asking_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace plat {

QString QtFileDialogs::qtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The description usually shows the pattern already; Qt reads the
        // patterns from the parentheses, so make sure they are there.
        const QString& desc = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        filters << (desc.contains('(') ? desc : desc + " (" + patterns + ")");
    }
    return filters.join(";;");
}

std::optional<FileChoice> QtFileDialogs::run(const FileDialogRequest& r, bool save) {
    QFileDialog dlg(askingWindow(parent_), QString::fromStdString(r.title));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilter(qtFilter(r.filter));
    QString ext = QString::fromStdString(r.defaultExt);
    if (ext.startsWith('.')) ext.remove(0, 1);
    dlg.setDefaultSuffix(ext);
    if (!r.initialDir.empty()) dlg.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.fileName.empty()) dlg.selectFile(QString::fromStdString(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dlg.selectedFiles().first();
    return FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()};
}

std::optional<FileChoice> QtFileDialogs::saveFile(const FileDialogRequest& r) { return run(r, true); }
std::optional<FileChoice> QtFileDialogs::openFile(const FileDialogRequest& r) { return run(r, false); }

} // namespace plat
