#pragma once
// The shared routines of the running program behind SharedServices.
#include "shared/services.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/registry_forms.h"
#include "shared/file_open.h"
#include "shared/project_file.h"
#include "shared/workspace.h"

namespace vel {

class CoreSharedServices : public SharedServices {
public:
    /** `openDialog` is the program's own file-open dialog (projects),
     *  `dialogs` the system's save dialogs, `comments` the project comment. */
    CoreSharedServices(Workspace& ws, plat::Messages& msgs, plat::RegistryForms& forms, plat::FileDialogs& dialogs,
                       FileOpenDialog& openDialog, CommentInput& comments)
        : ws_(ws), msgs_(msgs), forms_(forms), dialogs_(dialogs), openDialog_(openDialog), comments_(comments) {}

    void ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) override;
    bool WriteProjectFile(const std::string& path) override;
    void LoadProjectDialog(std::string& path, std::string& dataFile, int16_t& ok, int16_t& cancelled) override;
    bool SaveProjectDialog(std::string& chosenPath) override;
    void LoadExpFile(const std::string& path, bool append, int16_t& loaded) override;
    void ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int& count, int16_t& ok) override;
    void AskSaveChangedData(int16_t& cancel) override;
    void AnalyseExpData() override;
    void SetC0FromExpData() override;
    void SetStoichMatrix(float n) override;
    void SetDefaultRateConstants() override;
    void UpdateTimeUnitLabels() override;
    void ChangeTimeUnit(int index, int oldIndex) override;
    void ConfigureDataEditor() override;

private:
    Workspace& ws_;
    plat::Messages& msgs_;
    plat::RegistryForms& forms_;
    plat::FileDialogs& dialogs_;
    FileOpenDialog& openDialog_;
    CommentInput& comments_;
};

/** The own file-open dialog, made afresh for each call over the active window. */
class QtFileOpen : public FileOpenDialog {
public:
    QtFileOpen(Workspace& ws, plat::Messages& msgs) : ws_(ws), msgs_(msgs) {}
    FileOpenResult ShowFileOpenDialog(const FileOpenRequest& request) override;

private:
    Workspace& ws_;
    plat::Messages& msgs_;
};

/** The project comment dialog over the active window. */
class QtActiveComment : public CommentInput {
public:
    void askProjectComment(Workspace& ws) override;
};

} // namespace vel
