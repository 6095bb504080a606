#pragma once
// The measured-data editor's work on the workspace's data set, without the
// grid: the texts its cells show, taking an input row into the list, sorting,
// removing rows, setting cells to 0, excluding points, the clipboard text of
// a marked range and the paste of a clipboard text, and the checks before
// drawing. The grid shows one row per point: column 0 the point number,
// column 1 the exclusion check box, columns 2..10 t, cA..cQ, lambda, T, k.
#include "shared/workspace.h"

#include <array>
#include <string>
#include <string_view>

namespace vel {

inline constexpr int kDataGridColumns = 11;
inline constexpr int kFirstValueColumn = 2;
inline constexpr int kLastValueColumn = 10;
/** Points are counted in an Integer. */
inline constexpr int kMaxMesspunkte = 32767;
inline constexpr const char* kLeereListe = "leere Liste";

/** The field of a point that value column 2..10 shows (t, cA..cQ, lambda, T, k); 0 for other columns. */
double cellValue(const MessPunkt& p, int column);
/** Stores v into the field of column 2..10 (lambda as a Single); other columns change nothing. */
void setCellValue(MessPunkt& p, int column, double v);

/** A value cell's text before it is fitted into the column: the time and
 *  lambda in Single precision (7 digits), the other values with up to 15
 *  digits, a concentration 0 < c < 0.00001 as "0.000000E+00"; `sep` is the
 *  system's decimal separator. */
std::string cellFullText(const MessPunkt& p, int column, char sep);
/** The text a value cell shows, 14 characters wide. A longer text is given
 *  fewer digits rather than cut, so that its magnitude stays readable; the
 *  point keeps its value. */
std::string cellText(const MessPunkt& p, int column, char sep);
/** The point-number cell: 3 characters, larger numbers in full. */
std::string numberCellText(int number);

/** True when v can be stored in the field of column 2..10: finite, and for
 *  the time and lambda, which are shown and saved as Singles, within the
 *  Single range (a number beyond Double reads as infinity). */
bool fitsCell(int column, double v);
/** The message for a number text that does not fit the field of column 2..10,
 *  naming the field ("Die Zahl "1E40" für die Zeit t liegt ..."). */
std::string outOfRangeText(const std::string& text, int column);

/** The text an input box gets for column 2..10, written as the grid writes
 *  it, with a digit before the separator `sep` ("0.5", "-1.5E-07"): lambda
 *  with its 7 digits, the others with every digit the value holds (the fewest
 *  that read back as it), so a row taken in again as it stands keeps it. */
std::string inputBoxText(const MessPunkt& p, int column, char sep);

/** The nine values of the input row, in the order of the boxes y(0..8). */
using InputRow = std::array<double, 9>;
/** An input row of nine zeros holds no point. */
bool isEmptyInputRow(const InputRow& v);
/** Stores the input row into a point (its exclusion flag stays). */
void storeInputRow(MessPunkt& p, const InputRow& v);

enum class SortKey { Time, Temperature };
/** Sorts points 1..AnzMesspunkte by the key ascending; equal keys keep their
 *  order, every field (the exclusion flag too) goes with its point. */
void SortExpData(Workspace& ws, SortKey key);

/** Removes points first..last (1-based, inclusive); the later ones move up. */
void RemoveExpPoints(Workspace& ws, int first, int last);
/** The question before removing grid rows r1..r2 (0-based). */
std::string removeRowsQuestion(int r1, int r2);

/** A marked range of grid rows and columns, 0-based, r1 <= r2, c1 <= c2. */
struct CellRange {
    int r1 = 0, r2 = -1, c1 = 0, c2 = -1;
};
/** Sets the fields under the marked value cells to 0; columns 0 and 1 change nothing. */
void ZeroCells(Workspace& ws, const CellRange& range);
/** Flips the exclusion flag of point `point` (1-based) between 0 and -1. */
void ToggleExclusion(Workspace& ws, int point);

/** The clipboard text of a marked range: the cell texts as shown, TAB between
 *  the cells of a row, CR between rows; the check-box column gives an empty item. */
std::string copyText(const Workspace& ws, const CellRange& range, char sep);

/** Outcome of a paste; `refusal` holds the message when nothing was pasted. */
struct PasteResult {
    bool pasted = false;
    int lines = 0;
    std::string refusal;
};
/** Pastes a clipboard text (lines of TAB-separated items, as a spreadsheet
 *  copies them; CR LF, CR or LF between lines) with its first item at grid
 *  row `row`, column `column`. Line i goes to point row + i, items to the
 *  columns from `column` on; items beyond column 10 are dropped; points
 *  beyond the list are added (zeros, active). A value that does not fit its
 *  field refuses the whole paste. Each pasted value cell is read
 *  with every "," taken as "."; a text that is not a number gives 0. Empty
 *  lines at the end of the text (the one after a final line break) are not
 *  points. The points outside the pasted cells keep their values. A paste
 *  that would need more than kMaxMesspunkte points changes nothing. */
PasteResult PasteIntoExpData(Workspace& ws, std::string_view text, int row, int column);

/** The refusal of an append that would pass kMaxMesspunkte. */
std::string appendLimitText(const std::string& fileName, int filePoints, int existing, const std::string& crlf);

/** Why the points of diagram kind -1, -15 or -2 cannot be drawn (reads
 *  AnzMesspunkte and AnzAus); empty when they can. */
std::string drawRefusal(const Workspace& ws, int kind);

/** True when "Übernehmen" warns about the time values of non-isothermal data. */
bool warnNonIsothermTimes(const Workspace& ws);
/** The text of that warning. */
std::string nonIsothermTimesWarning(const std::string& crlf);
/** The one-time hint on non-isothermal data sets. */
std::string nonIsothermHint(const std::string& crlf);

/** "(file title)" of the data file, "(unbenannt)" when it has none. */
std::string dataTitleText(const std::string& datFile);

} // namespace vel
