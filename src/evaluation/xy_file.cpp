#include "evaluation/xy_file.h"

#include "platform/codepage.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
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

XYFileContents parseXYFile(std::string_view bytes) {
    // Code page 1252 as the program writes it, or UTF-8 as other programs do.
    const std::string text = decodeFileText(bytes);
    const std::vector<std::string_view> lines = splitTextLines(text);
    XYFileContents out;
    if (lines.empty()) return out;
    out.comment = std::string(lines[0]);
    // The separator is judged from the first data line that holds anything.
    char sep = '\0';
    for (std::size_t i = 1; i < lines.size() && sep == '\0'; ++i)
        if (!onlyBlanks(lines[i])) {
            sep = detectSeparator(lines[i]);
            if (sep == '\0')
                throw XYFileError("Kein Trennzeichen zwischen x und y (Tabulator, \";\", \",\" oder Leerzeichen)",
                                  static_cast<int>(i) + 1);
        }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (onlyBlanks(lines[i])) continue;
        const int lineNo = static_cast<int>(i) + 1;
        const std::vector<std::string_view> f = fields(lines[i], sep);
        if (f.size() < 2)
            throw XYFileError("Kein Trennzeichen zwischen x und y", lineNo);
        if (static_cast<int>(out.points.size()) >= kMaxPoints) throw XYFileError(tooManyPointsText(), lineNo);
        out.points.push_back(PunktXY{fieldValue(f[0], lineNo), fieldValue(f[1], lineNo), 0.0f});
    }
    return out;
}

std::string xyFileBytes(std::string_view comment, const XYList& list) {
    std::string c(comment);
    std::replace(c.begin(), c.end(), '\r', ' ');
    std::replace(c.begin(), c.end(), '\n', ' ');
    TextWriter w;
    w.line(c);
    for (const PunktXY& p : list) {
        if (isInactive(p)) continue;
        w.line(num::formatSingle(p.x, ".0000000E+00", '.') + ";" + num::formatSingle(p.y, ".0000000E+00", '.'));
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
