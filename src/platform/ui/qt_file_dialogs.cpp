#include "platform/ui/qt_file_dialogs.h"

#include "platform/ui/asking_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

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

namespace {

// The folder's list shows each column whole: the size ("29,5 KiB"), the type
// ("Einfaches Textdokument") and the date take the room their texts need, the
// name the rest; the dialog is wide enough for all of them (within the screen).
void showColumnsWhole(QFileDialog& dlg) {
    dlg.setViewMode(QFileDialog::Detail);
    auto* list = dlg.findChild<QTreeView*>();
    if (!list) return; // the system's own dialog lays out its list itself
    QHeaderView* head = list->header();
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
    auto widen = [&dlg, list, head] {
        const QAbstractItemView* view = list;
        int need = view->sizeHintForColumn(0);
        for (int c = 1; c < head->count(); ++c)
            if (!head->isSectionHidden(c)) need += std::max(head->sectionSizeHint(c), view->sizeHintForColumn(c));
        const int more =
            need + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth() - list->viewport()->width();
        int width = dlg.width() + std::max(0, more);
        if (const QScreen* screen = dlg.screen()) width = std::min(width, screen->availableGeometry().width());
        if (width > dlg.width()) dlg.resize(width, dlg.height());
    };
    if (auto* files = qobject_cast<QFileSystemModel*>(list->model()))
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dlg, [widen](const QString&) { widen(); });
}

} // namespace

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
    showColumnsWhole(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dlg.selectedFiles().first();
    return FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()};
}

std::optional<FileChoice> QtFileDialogs::saveFile(const FileDialogRequest& r) { return run(r, true); }
std::optional<FileChoice> QtFileDialogs::openFile(const FileDialogRequest& r) { return run(r, false); }

} // namespace plat
