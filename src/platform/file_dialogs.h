#pragma once
// The system's file dialogs as the core sees them (the save dialogs of the
// data and project files). The GUI implements them with QFileDialog; tests
// script the answers.
#include <optional>
#include <string>

namespace plat {

struct FileDialogRequest {
    std::string title;        // "Datenfile speichern unter ..."
    std::string filter;       // "Datenfile (*.VE3)|*.VE3": pairs of description|pattern
    std::string defaultExt;   // ".VE3": added to a name typed without extension
    std::string initialDir;   // folder shown first
    std::string fileName;     // preset file (may carry a folder)
};

struct FileChoice {
    std::string path;         // the chosen file, with its folder
    std::string fileTitle;    // the chosen file's name without folder
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    /** Save dialog (asks before overwriting); nothing when cancelled. */
    virtual std::optional<FileChoice> saveFile(const FileDialogRequest& request) = 0;
    /** Open dialog for an existing file; nothing when cancelled. */
    virtual std::optional<FileChoice> openFile(const FileDialogRequest& request) = 0;
};

} // namespace plat
