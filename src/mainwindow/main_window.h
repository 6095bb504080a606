#pragma once
// Computations of the main window that need no window: the automatic protocol
// file name, the command-line project path, the project status text, the
// matrix viewer's texts and place, and the tidying of the exit.
#include "shared/workspace.h"

#include <string>
#include <vector>

namespace vel {

/** The first free automatic protocol file name of the day in the program
 *  folder: YYMMDDnn.CSV with the counter nn from 01. Makes the program folder
 *  current and creates no file. When 01..99 are all taken the name is empty:
 *  the protocol window then tells the user instead of writing. */
std::string SetAutoProtName(const std::string& programFolder, int year, int month, int day);
/** The same for today's date. */
std::string SetAutoProtName(const std::string& programFolder);

/** The project path of the command line: the arguments joined by blanks,
 *  every double quotation mark removed. */
std::string ProjFileFromArgs(const std::vector<std::string>& args);

/** Deletes the protocol file when it exists and is empty (0 bytes); a bare
 *  name is taken in the program folder. True when a file was deleted. */
bool DeleteEmptyProtocolFile(const std::string& programFolder, const std::string& protFileName);

/** What the project status shows of a data file's head. */
struct DataFileHead {
    std::string comment;   // becomes DatKommentar
    std::string unit;      // time unit of the data
    int count = 0;         // points in the file
    std::string fileDate;  // file date and time as the system writes them
};

/** Text of the project status box for the data file `path` ("" = none);
 *  `head` is the file's head when path is not empty. Lines joined by CRLF. */
std::string ProjectStatusText(const Workspace& ws, const std::string& path, const DataFileHead* head);

/** Heading of the matrix viewer: the model's scheme, for model 20 with the order. */
std::string MatrixHeading(const Workspace& ws);
/** Row names of the matrix viewer for species 1..5. */
std::vector<std::string> MatrixRowNames(int model);
/** Coefficient row of species i (1..5): three numbers separated by 16 blanks. */
std::string MatrixRowText(const Workspace& ws, int species);
/** Left of the matrix viewer (twips): left of the model window when there is
 *  room, otherwise right of it. */
int MatrixViewerLeft(int modelLeft, int modelWidth, int viewerWidth);

} // namespace vel
