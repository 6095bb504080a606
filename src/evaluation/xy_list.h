#pragma once
// The x-y editor's free point list: pairs of Singles with an inactive flag,
// the operations the editor offers on them (sort, swap, remove, zero, copy,
// paste, reading a typed cell, the table conversions) and the chart range of
// a hand-over. Qt-free: the window shows the list and calls these; the marked
// range and the erase question are the data editor's.
#include "evaluation/data_editor.h"
#include "shared/workspace.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::xy {

/** The most points the list holds (its count is a 16-bit integer). */
inline constexpr int kMaxPoints = 32767;

/** Refusal text when a paste or a file would go past kMaxPoints. */
std::string tooManyPointsText();

inline bool isInactive(const PunktXY& p) { return p.inaktiv == -1.0f; }

/** The points 0..n-1 of the editor (row r of the grid shows points[r]). */
using XYList = std::vector<PunktXY>;

/** The active points in list order. */
std::vector<PunktXY> activePoints(const XYList& list);

/** Ascending by x (or y), equal keys keep their order. */
void sortByX(XYList& list);
void sortByY(XYList& list);
/** Swaps x and y of every point. */
void swapXY(XYList& list);
/** Removes the rows first..last (0-based, inclusive, clamped to the list). */
void removeRows(XYList& list, int first, int last);

/** Columns of the editor's grid: the point number, the "aus" box, x, y. */
inline constexpr int kNumberColumn = 0, kInactiveColumn = 1, kXColumn = 2, kYColumn = 3;

/** The text grid cell (row, column) shows: the point number, x or y in the
 *  general form, nothing in the "aus" column or outside the list. An empty
 *  list has one row, with kLeereListe in its x cell. */
std::string cellText(const XYList& list, int row, int column, char decimalSep);

/** The clipboard text of a marked range: the cells as the grid shows them,
 *  "1" for a ticked "aus" box, TAB between the cells of a row, CR LF between
 *  rows (none before the first text). */
std::string copyText(const XYList& list, const CellRange& range, char decimalSep);

/** Sets x and y under the marked cells to 0; the number and "aus" columns
 *  change nothing. True when a value cell of the list was marked. */
bool zeroCells(XYList& list, const CellRange& range);

/** A typed cell or input box: its numeric prefix (a comma or a point as the
 *  decimal sign); nullopt when it lies outside the Single range. */
std::optional<float> cellValue(std::string_view text);

/** The lines of a text split at CR LF, CR or LF; a line break at the end
 *  makes no further (empty) line. */
std::vector<std::string_view> splitTextLines(std::string_view text);

/** Cell columns of the grid that hold values. */
enum class Column { X, Y };

/** Pastes a clipboard text (cells split at TAB, rows at CR or CR LF or LF)
 *  into the list from row `row`, column `col` on: cells past the y column are
 *  ignored, the list grows to hold every pasted row (new points 0/0, active);
 *  a cell is read with a comma taken as a point. A line break at the end of
 *  the text makes no further row. Inactive flags stay. Returns the refusal
 *  (and changes nothing) when the list would exceed kMaxPoints or a cell lies
 *  outside the Single range. */
std::optional<std::string> pasteText(XYList& list, int row, Column col, std::string_view text);

/** The table conversions of the editor, in the order of its options. */
enum class Conversion { ExpY = 0, LnY = 1, TimesW = 2, PlusW = 3, ReciprocalY = 4, OneMinusX = 5 };

/** Applies a conversion to every active point, all or nothing: a trial pass
 *  first computes every result; a logarithm of y <= 0, a division by zero or
 *  a result outside the Single range ends it with that error's description
 *  (returned) and no point changed. Inactive points stay untouched. */
std::optional<std::string> convert(XYList& list, Conversion c, double w);

/** Five-line message of a conversion that cannot be carried out. */
std::string conversionFailureText(const std::string& description);

/** The range of a chart opened for the handed-over points: 5 % margins on
 *  each side; a zero-width range widens by 5 % of its value, or to -1..1 at 0.
 *  The points must not be empty. */
struct HandOverRange {
    float xmin, xmax, ymin, ymax;
};
HandOverRange handOverRange(const std::vector<PunktXY>& active);

/** Fills `ExternPunkte` with the active points (count in element 0). */
void fillExternPoints(std::vector<PunktXY>& externPunkte, const std::vector<PunktXY>& active);

/** The printout of the list: three empty lines, the heading lines (each put
 *  at column 12), an empty line, the table of the active points with their
 *  list numbers (index at column 12, x at 20, y at 33, general number form
 *  with `decimalSep`) between rules of 35 "-"; lines end in "\n". */
std::string printText(const XYList& list, const std::vector<std::string>& heading, char decimalSep);

/** A number in the grid's and the printout's general form: the system's
 *  decimal separator, up to 7 significant digits, "-" for negatives. */
std::string generalText(float v, char decimalSep);

} // namespace vel::xy
