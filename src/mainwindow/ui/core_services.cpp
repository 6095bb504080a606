#include "mainwindow/ui/core_services.h"

#include "engine/exp_c0.h"
#include "engine/time_unit.h"
#include "reactors/ui/reactor_window.h"
#include "shared/data_editor_config.h"
#include "shared/data_file.h"
#include "shared/exp_statistics.h"
#include "shared/model_setup.h"
#include "shared/ui/comment_input.h"
#include "shared/ui/file_open_dialog.h"
#include "simwindow/ui/sim_window.h"
#include "platform/windows.h"

#include <QApplication>

namespace vel {

namespace {

/** The session file is written without the comment dialog, so none is needed. */
struct NoComment : CommentInput {
    void askProjectComment(Workspace&) override {}
};

/** A project holds the feeds a run of the open simulation window would take:
 *  none from a box the chosen model hides, whatever an earlier model left in it. */
void dropHiddenFeeds(plat::RegistryForms& forms) {
    for (std::string_view name : plat::simFormNames)
        if (auto* w = dynamic_cast<SimWindowBase*>(forms.loadedForm(name))) w->dropHiddenFeeds();
}

} // namespace

void CoreSharedServices::ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) {
    ok = toFlag(vel::ReadProjectFile(ws_, path, dataFile, msgs_));
}

bool CoreSharedServices::WriteProjectFile(const std::string& path) {
    NoComment none;
    dropHiddenFeeds(forms_);
    return vel::WriteProjectFile(ws_, path, forms_, none, msgs_);
}

void CoreSharedServices::LoadProjectDialog(std::string& path, std::string& dataFile, int16_t& ok, int16_t& cancelled) {
    dataFile.clear();
    const ProjectLoadOutcome r = vel::LoadProjectDialog(ws_, path, dataFile, openDialog_, msgs_);
    ok = toFlag(r.ok);
    cancelled = toFlag(r.cancelled);
}

bool CoreSharedServices::SaveProjectDialog(std::string& chosenPath) {
    dropHiddenFeeds(forms_);
    if (!vel::SaveProjectDialog(ws_, dialogs_, forms_, comments_, msgs_)) return false;
    chosenPath = ws_.ProjFile;
    return true;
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
void CoreSharedServices::ChangeTimeUnit(int index, int oldIndex) {
    // A reactor window open beside an evaluation (which stores its k1) shows
    // the constants its results came from: those are what the unit converts.
    for (std::string_view name : {plat::frmRKconti, plat::frmBatch, plat::frmRohrreaktor, plat::frmKaskade})
        if (auto* reactor = dynamic_cast<ReactorWindowBase*>(forms_.loadedForm(name))) reactor->takeShownConstants();
    vel::ChangeTimeUnit(ws_, forms_, index, oldIndex);
}
void CoreSharedServices::ConfigureDataEditor() {
    if (plat::FormControls* editor = forms_.loadedForm(plat::frmDatedit))
        applyDataEditorConfig(vel::ConfigureDataEditor(ws_), *editor);
}

FileOpenResult QtFileOpen::ShowFileOpenDialog(const FileOpenRequest& request) {
    FileOpenDialogWindow dlg(ws_, msgs_, QApplication::activeWindow());
    return dlg.ShowFileOpenDialog(request);
}

void QtActiveComment::askProjectComment(Workspace& ws) {
    QtCommentInput(QApplication::activeWindow()).askProjectComment(ws);
}

} // namespace vel
