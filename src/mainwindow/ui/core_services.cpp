#include "mainwindow/ui/core_services.h"

#include "engine/exp_c0.h"
#include "engine/time_unit.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "shared/file_open.h"
#include "shared/model_setup.h"
#include "shared/project_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace vel {

namespace {

/** The session file is written without the comment dialog, so none is needed. */
struct NoComment : CommentInput {
    void askProjectComment(Workspace&) override {}
};

QString qtFilter(const std::string& filter) {
    // "Datenfile (*.VE3)|*.VE3|..." -> "Datenfile (*.VE3);;..."
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
    return out.join(";;");
}

std::optional<plat::FileChoice> choice(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return plat::FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()};
}

QString startPath(const plat::FileDialogRequest& r) {
    const QString name = QString::fromStdString(r.fileName);
    if (name.contains('/') || r.initialDir.empty()) return name;
    return QString::fromStdString(r.initialDir) + "/" + name;
}

} // namespace

void CoreSharedServices::ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) {
    ok = toFlag(vel::ReadProjectFile(ws_, path, dataFile, msgs_));
}

bool CoreSharedServices::WriteProjectFile(const std::string& path) {
    NoComment none;
    return vel::WriteProjectFile(ws_, path, forms_, none, msgs_);
}

void CoreSharedServices::LoadExpFile(const std::string& path, bool append, int16_t& loaded) {
    if (vel::LoadExpFile(ws_, path, append, msgs_)) loaded = kTrue;
}

void CoreSharedServices::ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int& count,
                                     int16_t& ok) {
    int16_t n = 0;
    ok = toFlag(vel::ViewExpFile(path, comment, unit, n, msgs_));
    count = n;
}

void CoreSharedServices::AskSaveChangedData(int16_t& cancel) {
    cancel = toFlag(vel::AskSaveChangedData(ws_, dialogs_, msgs_));
}

void CoreSharedServices::AnalyseExpData() { vel::AnalyseExpData(ws_, &forms_); }
void CoreSharedServices::SetC0FromExpData() { vel::SetC0FromExpData(ws_); }
void CoreSharedServices::SetStoichMatrix(float n) { vel::SetStoichMatrix(ws_, n); }
void CoreSharedServices::SetDefaultRateConstants() { vel::SetDefaultRateConstants(ws_, forms_); }
void CoreSharedServices::UpdateTimeUnitLabels() { vel::UpdateTimeUnitLabels(ws_, forms_); }
void CoreSharedServices::ChangeTimeUnit(int index, int oldIndex) { vel::ChangeTimeUnit(ws_, forms_, index, oldIndex); }

std::optional<plat::FileChoice> QtFileDialogs::saveFile(const plat::FileDialogRequest& r) {
    QFileDialog d(nullptr, QString::fromStdString(r.title), startPath(r), qtFilter(r.filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    if (!r.defaultExt.empty()) d.setDefaultSuffix(QString::fromStdString(r.defaultExt).remove(0, 1));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return choice(d.selectedFiles().first());
}

std::optional<plat::FileChoice> QtFileDialogs::openFile(const plat::FileDialogRequest& r) {
    return choice(QFileDialog::getOpenFileName(nullptr, QString::fromStdString(r.title), startPath(r), qtFilter(r.filter)));
}

} // namespace vel
