#pragma once
// Data files (*.VE3): the measured points with their comment, time unit and
// lambda at infinite time. Line 1 comment, line 2 unit, line 3 a header,
// line 4 the count n, then n lines of 13 items "t,cA,cB,cC,cP,cQ,k,T,lambda,
// lambda_inf,res3,res4,exclude"; code page 1252, CR LF, "." decimals.
#include "platform/file_dialogs.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "shared/file_open.h"
#include "platform/textfile.h"
#include "shared/workspace.h"

#include <string>
#include <vector>

namespace vel {

inline constexpr const char* kDataFileHeader =
    "t, cA, cB, cC, cP, cQ, k, T, lambda, lambda_inf, res3, res4, exclude(0|-1)";

/** 32,767 points of 13 items make at most about 9 MB. */
inline constexpr FileLimit kDataFileLimit{16u << 20, "eine Datendatei"};

/** A data file as read, before it touches the workspace. */
struct ExpFileContents {
    std::string comment;
    std::string unit;
    std::vector<MessPunkt> points;   // in file order (0-based here)
    std::vector<int> lines;          // the line where each point begins
    double lambdaInf = 0;            // the last positive lambda_inf item; 0 when none
};

/** Reads a whole data file; throws vel::RunError (the system's text) on any
 *  fault: a missing line, a non-number, a count outside 0..32767 or larger
 *  than the lines that follow, a time beyond the Single range (the file
 *  could not be written again). */
ExpFileContents parseExpFile(TextReader& in);

/** The bytes WriteDataFile writes for the workspace's data set; a time beyond
 *  the Single range throws vel::RunError (overflow). */
std::string dataFileBytes(const Workspace& ws);

/** Loads a data file. Replacing (append false): the new points, comment, unit
 *  and LambdaInf replace the data set. Appending:
 *  the points are added, converted into the current time unit when the file
 *  has another one. Nothing changes when the file cannot be read: the message
 *  "Meldung von LoadExpFile" is shown and false returned. */
bool LoadExpFile(Workspace& ws, const std::string& path, bool append, plat::Messages& msgs);

/** Writes the data set; false after the message "Meldung von WriteDataFile"
 *  (the old file is then unchanged). */
bool WriteDataFile(const Workspace& ws, const std::string& path, plat::Messages& msgs);

struct LoadOutcome {
    bool loaded = false;
    bool cancelled = false;
};

/** The data editor's "NEU-Laden" (append false) and "Addiere File" (true):
 *  the own file-open dialog, the load and the statistics. */
LoadOutcome LoadExpFileDialog(Workspace& ws, bool append, FileOpenDialog& dialog, plat::Messages& msgs,
                              plat::Forms* forms);

/** Save dialog and write. Returns true when the file was written; DatFile,
 *  DatTitel and DatDir follow the chosen name (also when writing failed). */
bool SaveExpFileDialog(Workspace& ws, plat::FileDialogs& dialogs, plat::Messages& msgs);

/** Offers to save changed data. Returns true ("cancel") when the user chose
 *  Cancel or the offered save did not write the file. */
bool AskSaveChangedData(Workspace& ws, plat::FileDialogs& dialogs, plat::Messages& msgs);

/** Index 0..4 of a unit text ("s" .. "a", exact), -1 for any other text. */
int timeUnitIndex(const std::string& unit);

} // namespace vel
