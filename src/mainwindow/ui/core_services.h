#pragma once
// The shared routines of the running program behind SharedServices. The
// project dialogs wait for the program's own file-open dialog and the comment
// dialog: until they come, loading a project from the menu and "speichern
// unter" do nothing (see PendingSharedServices).
#include "mainwindow/pending_services.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/registry_forms.h"
#include "shared/workspace.h"

namespace vel {

class CoreSharedServices : public PendingSharedServices {
public:
    CoreSharedServices(Workspace& ws, plat::Messages& msgs, plat::RegistryForms& forms, plat::FileDialogs& dialogs)
        : PendingSharedServices(ws), ws_(ws), msgs_(msgs), forms_(forms), dialogs_(dialogs) {}

    void ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) override;
    bool WriteProjectFile(const std::string& path) override;
    void LoadExpFile(const std::string& path, bool append, int16_t& loaded) override;
    void ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int& count, int16_t& ok) override;
    void AskSaveChangedData(int16_t& cancel) override;
    void AnalyseExpData() override;
    void SetC0FromExpData() override;
    void SetStoichMatrix(float n) override;
    void SetDefaultRateConstants() override;
    void UpdateTimeUnitLabels() override;
    void ChangeTimeUnit(int index, int oldIndex) override;

private:
    Workspace& ws_;
    plat::Messages& msgs_;
    plat::RegistryForms& forms_;
    plat::FileDialogs& dialogs_;
};

/** The system's save and open dialogs over QFileDialog. */
class QtFileDialogs : public plat::FileDialogs {
public:
    std::optional<plat::FileChoice> saveFile(const plat::FileDialogRequest& request) override;
    std::optional<plat::FileChoice> openFile(const plat::FileDialogRequest& request) override;
};

} // namespace vel
