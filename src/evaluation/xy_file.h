#pragma once
// X-y files (*.XY, read also as *.LRG): a comment line, then one point per
// line, x and y separated by TAB, ";", "," or a blank; code page 1252, CR LF.
// Written with ";" and the pattern ".0000000E+00" ("." on every system).
#include "evaluation/xy_list.h"
#include "platform/textfile.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vel::xy {

/** A file that cannot be taken as a point list: what failed, and the 1-based
 *  line of the file where it was found (0 for the file as a whole). */
class XYFileError : public std::runtime_error {
public:
    XYFileError(const std::string& what, int line) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

/** The separator of a file, judged from one line: TAB before ";" before ","
 *  before blank; '\0' when none occurs. A line that holds decimal commas and
 *  blanks between its numbers ("1,5 2,5") is blank-separated. */
char detectSeparator(std::string_view line);

/** 32,767 points of two numbers (and the columns an *.LRG file adds) stay far below. */
inline constexpr FileLimit kXYFileLimit{16u << 20, "eine x-y-Datei"};

struct XYFileContents {
    std::string comment;   // UTF-8
    XYList points;         // all active
};

/** Reads the bytes of an x-y file. Every data line gives one point: x before
 *  the first separator, y up to the next one (further columns are ignored);
 *  a field is read with commas as points, its numeric prefix only (a blank
 *  ends a number), no number giving 0. Runs of blanks count as one blank
 *  separator. Blank lines carry no point. Throws XYFileError when no line
 *  holds a separator, a data line lacks it, a value lies outside the Single
 *  range, or there are more than kMaxPoints points. A file with the comment
 *  line alone gives no points. */
XYFileContents parseXYFile(std::string_view bytes);

/** Reads the x-y file at `path` as parseXYFile reads its bytes, block by block
 *  (`blockBytes` at a time): a file of more points than the list holds is read
 *  no further than its first point too many. Throws vel::RunError when the
 *  file cannot be read or is larger than kXYFileLimit (refused unread), and
 *  XYFileError as parseXYFile. */
XYFileContents readXYFile(const std::string& path, std::size_t blockBytes = 1u << 20);

/** The bytes of a file holding the comment (line breaks in it become blanks)
 *  and the active points of the list. */
std::string xyFileBytes(std::string_view comment, const XYList& list);

/** The bytes of one chart curve as an x-y file: the heading "Kurvenpunkte" in
 *  double quotes, then x, `sep` and y of each point in the file pattern.
 *  Throws XYFileError (with the file line) for a value beyond the Single
 *  range, which the reader could not take back. */
std::string curveFileBytes(const std::vector<double>& xs, const std::vector<double>& ys, std::string_view sep);

} // namespace vel::xy
