#pragma once
// The program's own file-open dialog as the core sees it, and the two readers
// of its preview (also used by the project status of the main window).
#include "platform/messages.h"

#include <cstdint>
#include <string>

namespace vel {

struct FileOpenRequest {
    std::string presetPath;  // the file shown first (its name only is shown)
    std::string folder;      // start folder; empty keeps the dialog's folder
    std::string pattern;     // "*.VE3", "*.VC3"; empty stands for "*.*"
    std::string caption;     // window caption
};

struct FileOpenResult {
    bool cancelled = true;
    std::string fullPath;    // folder + "/" + fileName
    std::string fileName;
    std::string folder;
};

class FileOpenDialog {
public:
    virtual ~FileOpenDialog() = default;
    /** Shows the dialog modally until the user accepts a file or cancels. */
    virtual FileOpenResult ShowFileOpenDialog(const FileOpenRequest& request) = 0;
};

/** Head of a data file: comment (line 1), unit (line 2) and point count
 *  (line 4). False after the message "Meldung von ViewExpFile"; the outputs
 *  then keep what was read. */
bool ViewExpFile(const std::string& path, std::string& comment, std::string& unit, int16_t& count,
                 plat::Messages& msgs);

/** Head of a project file: date (line 1), comment (line 2) and data-file
 *  name (line 3, as it stands). False after the message titled "FEHLER". */
bool ReadProjectInfo(const std::string& path, std::string& date, std::string& comment,
                     std::string& dataName, plat::Messages& msgs);

} // namespace vel
