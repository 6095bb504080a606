#pragma once
// Where the programs keep their session and protocol files, decided once at
// start-up: in the program folder, unless it is not writable (a folder
// installed by a package); then in the user's data folder, and the file
// dialogs start in the user's documents folder.
#include <string>

namespace plat {

struct UserFolders {
    std::string files;    // session and protocol files
    std::string dialogs;  // first folder of the file dialogs
    bool programFolderWritable = true;
};

/** True when files can be created in `folder`: it exists, is marked
 *  writable, and the running user may write into it. */
bool folderWritable(const std::string& folder);

/** The program folder for both when it is writable; otherwise the user's
 *  data folder of this program (created when missing) and documents folder. */
UserFolders decideUserFolders(const std::string& programFolder);

} // namespace plat
