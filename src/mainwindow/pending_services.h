#pragma once
// Stand-in for the shared routines until the real ones are plugged in: the
// project and data files report that nothing could be read or written, the
// time unit changes its name only, the matrix stays as it is.
#include "mainwindow/services.h"
#include "shared/workspace.h"

namespace vel {

class PendingSharedServices : public SharedServices {
public:
    explicit PendingSharedServices(Workspace& ws) : ws_(ws) {}
    void ReadProjectFile(const std::string&, std::string& dataFile, int16_t& ok) override { dataFile.clear(); ok = 0; }
    bool WriteProjectFile(const std::string&) override { return false; }
    void LoadProjectDialog(std::string&, std::string& dataFile, int16_t& ok, int16_t& cancelled) override {
        dataFile.clear();
        ok = 0;
        cancelled = -1;
    }
    bool SaveProjectDialog(std::string&) override { return false; }
    void LoadExpFile(const std::string&, bool, int16_t&) override {}
    void ViewExpFile(const std::string&, std::string&, std::string&, int&, int16_t& ok) override { ok = 0; }
    void AskSaveChangedData(int16_t& cancel) override { cancel = 0; }
    void AnalyseExpData() override {}
    void SetC0FromExpData() override {}
    void SetStoichMatrix(float) override {}
    void SetDefaultRateConstants() override {}
    void UpdateTimeUnitLabels() override {}
    void ChangeTimeUnit(int index, int) override {
        if (index >= 0 && index <= 4) ws_.ZeitEinheit = kZeitEinheiten[static_cast<std::size_t>(index)];
    }

private:
    Workspace& ws_;
};

} // namespace vel
