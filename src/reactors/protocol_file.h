#pragma once
// The result protocol without its window: the automatic file names
// yymmddNN.CSV, recording the result rows of the last reactor run into the
// protocol table, the CSV text in the system's number format, writing it and
// reading it back for the clipboard.
#include "platform/textfile.h"
#include "shared/workspace.h"

#include <array>
#include <string>
#include <string_view>

namespace vel {

/** 32,767 rows of 22 numbers make at most about 12 MB. */
inline constexpr FileLimit kProtFileLimit{16u << 20, "eine Protokolldatei"};

/** Highest counter of the automatic names of one day. */
inline constexpr int kMaxProtNamesPerDay = 99;

/** The first automatic name yymmddNN.CSV (NN = 01..99) of the date that is
 *  not taken in `folder` (by a file, a folder, a link, anything: nameTaken);
 *  "" when all 99 are. */
std::string FreeProtName(const std::string& folder, int year, int month, int day);

/** What the user is told when all names of the day in `folder` are taken. */
std::string NoProtNameLeftText(const std::string& folder);

/** The folder the protocol file goes to: the folder of ws.ProtFileName when
 *  it names one, else the program folder (ends with "/" unless empty). */
std::string ProtFolder(const Workspace& ws);
/** The full path of ws.ProtFileName. */
std::string ProtFilePath(const Workspace& ws);

/** Column names of the protocol row 0..21 as the file heads them. */
extern const std::array<std::string_view, 22> kProtColumnNames;

/** Appends the rows of the last reactor run (ErgZeilen) to ProtTab: one row,
 *  or up to `stages` rows for the cascade (0 = a single reactor). Each row
 *  remembers the species mask of its model. Returns the number of rows
 *  appended; 0 when there is no result row to record. */
int RecordResultRows(Workspace& ws, int stages);

/** Which columns the file shows: species columns of every recorded row's
 *  model, the other columns where some recorded row is not 0. */
std::array<bool, 22> ProtColumnsInUse(const Workspace& ws);

/** The protocol text, lines joined and ended by CR LF: the preamble (title
 *  line of the reactor kind 2..5 of `ownerKind`), the header and the recorded
 *  rows, each field followed by ws.ListSep, numbers with `decimalSep`. */
std::string ProtFileText(const Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep);

/** The bytes WriteProtFile writes: the protocol text in the files' code page. */
std::string ProtFileBytes(const Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep);

/** Writes the protocol text to ProtFilePath() and makes ws.ProtFileName the
 *  full path written. A file that took that name since it was chosen is never
 *  replaced: the text goes to the next free name of the day, and the chosen
 *  path is returned (else ""). Throws vel::RunError naming the file when it
 *  cannot be written, or when no name of the day is left; ProtFileName and
 *  the rows stay then. */
std::string WriteProtFile(Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep);

/** What the user is told when the protocol went to `written` because a file
 *  took the name `chosen` meanwhile. */
std::string ProtNameTakenText(const std::string& chosen, const std::string& written);

/** The written file read back line by line (a line ends at CR LF, CR or LF),
 *  each line ended by CR LF, every separator `sep` in a line turned into a
 *  tab: the clipboard copy. Throws vel::RunError when the file cannot be read. */
std::string ProtClipboardText(const std::string& path, const std::string& sep);

/** The clipboard copy of a protocol file's bytes (see ProtClipboardText). */
std::string ProtClipboardTextOf(std::string_view bytes, const std::string& sep);

/** Empties the protocol table after its file was written. */
void ClearProtocolTable(Workspace& ws);

} // namespace vel
