#pragma once
// The routines of the shared state, data and project files and the kinetics
// engine that the main window and the model window call, as one interface:
// the running program plugs in the real routines, tests plug in fakes. Flags
// follow the routines' own convention (-1 true, 0 false).
#include <cstdint>
#include <string>

namespace vel {

class SharedServices {
public:
    virtual ~SharedServices() = default;

    // ---- project and session files
    /** Reads a project file; ok -1 on success (errors are reported by the routine). */
    virtual void ReadProjectFile(const std::string& path, std::string& dataFile, int16_t& ok) = 0;
    /** Writes a project file (the session file without the comment dialog); false when it failed. */
    virtual bool WriteProjectFile(const std::string& path) = 0;
    /** Own file dialog for *.VC3, then ReadProjectFile; path becomes the choice. */
    virtual void LoadProjectDialog(std::string& path, std::string& dataFile, int16_t& ok, int16_t& cancelled) = 0;
    /** Save dialog for the project, comment dialog and writing; chosenPath gets
     *  the file written; false when cancelled or failed. */
    virtual bool SaveProjectDialog(std::string& chosenPath) = 0;

    // ---- data files
    /** Reads a data file into ExpData; loaded -1 on success, unchanged on failure. */
    virtual void LoadExpFile(const std::string& path, bool append, int16_t& loaded) = 0;
    /** Head of a data file; ok -1 on success. */
    virtual void ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int& count, int16_t& ok) = 0;
    /** Asks whether changed data are to be saved; cancel -1 when the user
     *  cancelled the question or the save. */
    virtual void AskSaveChangedData(int16_t& cancel) = 0;
    virtual void AnalyseExpData() = 0;
    virtual void SetC0FromExpData() = 0;

    // ---- model and time unit
    virtual void SetStoichMatrix(float n) = 0;
    virtual void SetDefaultRateConstants() = 0;
    virtual void UpdateTimeUnitLabels() = 0;
    virtual void ChangeTimeUnit(int index, int oldIndex) = 0;
    virtual void ConfigureDataEditor() {}
};

} // namespace vel
