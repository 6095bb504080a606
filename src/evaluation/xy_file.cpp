#include "evaluation/xy_file.h"

#include "platform/codepage.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace vel::xy {

namespace {

bool isBlank(char c) { return c == ' '; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool onlyBlanks(std::string_view s) { return trimBlanks(s).empty(); }

/** Splits a line at `sep`; a blank separator takes runs of blanks as one and
 *  ignores blanks at the start. */
std::vector<std::string_view> fields(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    if (sep == ' ') line = trimBlanks(line);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == sep) {
            out.push_back(line.substr(start, i - start));
            if (sep == ' ')
                while (i + 1 < line.size() && isBlank(line[i + 1])) ++i;
            start = i + 1;
        }
    }
    return out;
}

/** The first two fields of a line as fields() splits it (the rest is not
 *  looked at); nullopt when the line has no separator. */
std::optional<std::pair<std::string_view, std::string_view>> firstTwoFields(std::string_view line, char sep) {
    if (sep == ' ') line = trimBlanks(line);
    const std::size_t first = line.find(sep);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t start = first + 1;
    if (sep == ' ')
        while (start < line.size() && isBlank(line[start])) ++start;
    const std::string_view second = line.substr(start);
    return std::pair{line.substr(0, first), second.substr(0, second.find(sep))};
}

float fieldValue(std::string_view field, int lineNo) {
    const double v = num::val(field);
    if (!num::fitsSingle(v))
        throw XYFileError(runErrorDescription(RunErrorCode::Overflow), lineNo);
    return static_cast<float>(v);
}

} // namespace

char detectSeparator(std::string_view line) {
    char sep = '\0';
    for (char c : {' ', ',', ';', '\t'})
        if (line.find(c) != std::string_view::npos) sep = c;
    if (sep == ',') {
        // "1,5 2,5": the commas are decimal commas when a comma-separated
        // field holds two numbers apart.
        for (std::string_view f : fields(line, ','))
            if (trimBlanks(f).find(' ') != std::string_view::npos) return ' ';
    }
    return sep;
}

namespace {

// Line ends and separators are the same bytes in code page 1252 and in UTF-8,
// and a number is read from ASCII only: the points are read from the bytes
// line by line as they come, so that a file of more points than the list holds
// is refused at the first point too many, unread beyond it. Only the comment
// is decoded, once the whole file is known.
class XYLines {
public:
    void take(std::string_view line) {
        if (++lineNo_ == 1) {
            comment_ = line;
            return;
        }
        if (onlyBlanks(line)) return;
        // The separator is judged from the first data line that holds anything.
        if (sep_ == '\0') {
            sep_ = detectSeparator(line);
            if (sep_ == '\0')
                throw XYFileError("Kein Trennzeichen zwischen x und y (Tabulator, \";\", \",\" oder Leerzeichen)", lineNo_);
        }
        const std::optional<std::pair<std::string_view, std::string_view>> xy = firstTwoFields(line, sep_);
        if (!xy) throw XYFileError("Kein Trennzeichen zwischen x und y", lineNo_);
        if (static_cast<int>(out_.points.size()) >= kMaxPoints) throw XYFileError(tooManyPointsText(), lineNo_);
        out_.points.push_back(PunktXY{fieldValue(xy->first, lineNo_), fieldValue(xy->second, lineNo_), 0.0f});
    }
    /** The contents, with the comment in the code page decodeFileText finds in `bytes`, the whole file. */
    XYFileContents finish(std::string_view bytes) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") out_.comment = comment_.substr(3);
        else if (isValidUtf8(bytes)) out_.comment = comment_;
        else out_.comment = cp1252ToUtf8(comment_);
        return std::move(out_);
    }

private:
    int lineNo_ = 0;
    std::string comment_;
    char sep_ = '\0';
    XYFileContents out_;
};

} // namespace

XYFileContents parseXYFile(std::string_view bytes) {
    XYLines lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.take(line); });
    return lines.finish(bytes);
}

XYFileContents readXYFile(const std::string& path, std::size_t blockBytes) {
    XYLines lines;
    const std::string bytes = readFileLines(path, kXYFileLimit, [&lines](std::string_view line) { lines.take(line); }, blockBytes);
    return lines.finish(bytes);
}

namespace {

/** A point's value in the file's pattern. Seven digits do not tell every
 *  Single apart (near 1E+28 two print alike, and the text of one reads back
 *  as the other): the value is written with the text of the Single its
 *  text reads back as, so that a file read and written again keeps its bytes. */
std::string singleField(float v) {
    constexpr std::string_view kPattern = ".0000000E+00";
    std::string s = num::formatSingle(v, kPattern, '.');
    for (int i = 0; i < 4; ++i) {
        const double back = num::val(s);
        if (!num::fitsSingle(back)) break;
        std::string again = num::formatSingle(static_cast<float>(back), kPattern, '.');
        if (again == s) break;
        s = std::move(again);
    }
    return s;
}

} // namespace

std::string xyFileBytes(std::string_view comment, const XYList& list) {
    std::string c(comment);
    std::replace(c.begin(), c.end(), '\r', ' ');
    std::replace(c.begin(), c.end(), '\n', ' ');
    TextWriter w;
    w.line(c);
    for (const PunktXY& p : list) {
        if (isInactive(p)) continue;
        w.line(singleField(p.x) + ";" + singleField(p.y));
    }
    return w.bytes();
}

std::string curveFileBytes(const std::vector<double>& xs, const std::vector<double>& ys, std::string_view sep) {
    TextWriter w;
    w.line("\"Kurvenpunkte\"");
    auto field = [&](double v, int lineNo) {
        if (!num::fitsSingle(v))
            throw XYFileError(runErrorDescription(RunErrorCode::Overflow), lineNo);
        return num::format(v, ".0000000E+00", '.');
    };
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 2;
        w.line(field(xs[i], lineNo) + std::string(sep) + field(ys[i], lineNo));
    }
    return w.bytes();
}

} // namespace vel::xy
