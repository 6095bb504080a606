#include "evaluation/data_editor.h"

#include "shared/general.h"
#include "platform/numtext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel {

namespace {

constexpr int kCellWidth = 14;

bool isConcentrationColumn(int column) { return column >= 3 && column <= 7; }
bool isSingleColumn(int column) { return column == 2 || column == 8; }

/** A Double shown as a Single; beyond the Single range it shows as infinity. */
float asSingle(double v) {
    if (!num::fitsSingle(v) && std::isfinite(v)) return v < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(v);
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

int pointCount(const Workspace& ws) { return std::min<int>(ws.AnzMesspunkte, ubound(ws.ExpData)); }

MessPunkt& point(Workspace& ws, int i) { return ws.ExpData[static_cast<std::size_t>(i)]; }

/** Lines of a clipboard text split at CR LF, CR or LF; items split at TAB. */
std::vector<std::vector<std::string>> splitLines(std::string_view text) {
    std::vector<std::vector<std::string>> lines(1);
    std::string item;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.back().push_back(std::move(item));
            item.clear();
            lines.emplace_back();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (ch == '\t') {
            lines.back().push_back(std::move(item));
            item.clear();
        } else {
            item += ch;
        }
    }
    lines.back().push_back(std::move(item));
    return lines;
}

bool isBlankLine(const std::vector<std::string>& items) {
    for (const std::string& s : items)
        if (s.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

double cellNumber(const std::string& text) { return num::val(text); }

} // namespace

double cellValue(const MessPunkt& p, int column) {
    switch (column) {
    case 2: return p.t;
    case 3: case 4: case 5: case 6: case 7: return p.c[static_cast<std::size_t>(column - 2)];
    case 8: return p.lambda;
    case 9: return p.T;
    case 10: return p.k;
    default: return 0;
    }
}

void setCellValue(MessPunkt& p, int column, double v) {
    switch (column) {
    case 2: p.t = v; break;
    case 3: case 4: case 5: case 6: case 7: p.c[static_cast<std::size_t>(column - 2)] = v; break;
    case 8: p.lambda = asSingle(v); break;
    case 9: p.T = v; break;
    case 10: p.k = v; break;
    default: break;
    }
}

bool fitsCell(int column, double v) {
    if (!std::isfinite(v)) return false;
    return !isSingleColumn(column) || num::fitsSingle(v);
}

std::string outOfRangeText(const std::string& text, int column) {
    static const char* const kFields[] = {"die Zeit t",        "die Konzentration c(A)", "die Konzentration c(B)",
                                          "die Konzentration c(C)", "die Konzentration c(P)", "die Konzentration c(Q)",
                                          "die Temperatur T",  "die Geschwindigkeitskonstante k", "lambda"};
    const bool field = column >= kFirstValueColumn && column <= kLastValueColumn;
    return OutOfRangeText(text, field ? kFields[column - kFirstValueColumn] : "");
}

std::string cellFullText(const MessPunkt& p, int column, char sep) {
    const double v = cellValue(p, column);
    if (isSingleColumn(column)) return num::systemText(asSingle(v), sep, 7);
    if (isConcentrationColumn(column) && v > 0 && v < 0.00001) return num::format(v, "0.000000E+00", sep);
    return num::systemText(v, sep, 15);
}

std::string cellText(const MessPunkt& p, int column, char sep) {
    std::string s = cellFullText(p, column, sep);
    const double v = isSingleColumn(column) ? asSingle(cellValue(p, column)) : cellValue(p, column);
    for (int digits = isSingleColumn(column) ? 6 : 14; s.size() > kCellWidth && digits >= 1; --digits)
        s = num::systemText(v, sep, digits);
    if (s.size() > kCellWidth) s.resize(kCellWidth);
    return padded(s, kCellWidth);
}

std::string numberCellText(int number) { return padded(std::to_string(number), 3); }

std::string inputBoxText(const MessPunkt& p, int column, char sep) {
    const double v = cellValue(p, column);
    if (column == 8) return num::systemText(asSingle(v), sep, 7);  // lambda, held as a Single
    std::string s = num::systemText(v, sep, 15);
    for (int digits = 16; digits <= 17 && num::val(s) != v; ++digits) s = num::systemText(v, sep, digits);
    return s;
}

bool isEmptyInputRow(const InputRow& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return x == 0; });
}

void storeInputRow(MessPunkt& p, const InputRow& v) {
    p.t = v[0];
    for (std::size_t s = 1; s <= 5; ++s) p.c[s] = v[s];
    p.lambda = asSingle(v[6]);
    p.T = v[7];
    p.k = v[8];
}

void SortExpData(Workspace& ws, SortKey key) {
    const int n = pointCount(ws);
    if (n < 2) return;
    auto first = ws.ExpData.begin() + 1;
    if (key == SortKey::Time)
        std::stable_sort(first, first + n, [](const MessPunkt& a, const MessPunkt& b) { return a.t < b.t; });
    else
        std::stable_sort(first, first + n, [](const MessPunkt& a, const MessPunkt& b) { return a.T < b.T; });
}

void RemoveExpPoints(Workspace& ws, int firstPoint, int lastPoint) {
    const int n = pointCount(ws);
    firstPoint = std::max(firstPoint, 1);
    lastPoint = std::min(lastPoint, n);
    if (firstPoint > lastPoint) return;
    auto begin = ws.ExpData.begin();
    ws.ExpData.erase(begin + firstPoint, begin + lastPoint + 1);
    ws.AnzMesspunkte = static_cast<int16_t>(n - (lastPoint - firstPoint + 1));
    redimPreserve(ws.ExpData, std::max<int>(ws.AnzMesspunkte, 1));
    ws.ExpGeaendert = kTrue;
}

std::string removeRowsQuestion(int r1, int r2) {
    if (r1 == r2) return "Zeile " + std::to_string(r1 + 1) + " wirklich entfernen?";
    return "Zeilen " + std::to_string(r1 + 1) + " bis " + std::to_string(r2 + 1) + " wirklich entfernen?";
}

void ZeroCells(Workspace& ws, const CellRange& range) {
    const int n = pointCount(ws);
    bool changed = false;
    for (int r = std::max(range.r1, 0); r <= range.r2 && r < n; ++r)
        for (int c = std::max(range.c1, kFirstValueColumn); c <= std::min(range.c2, kLastValueColumn); ++c) {
            setCellValue(point(ws, r + 1), c, 0);
            changed = true;
        }
    if (changed) ws.ExpGeaendert = kTrue;
}

void ToggleExclusion(Workspace& ws, int p) {
    if (p < 1 || p > pointCount(ws)) return;
    int16_t& flag = point(ws, p).exclude;
    flag = flag == 0 ? kTrue : int16_t{0};
    ws.ExpGeaendert = kTrue;
}

std::string copyText(const Workspace& ws, const CellRange& range, char sep) {
    const int n = pointCount(ws);
    std::string out;
    for (int r = std::max(range.r1, 0); r <= range.r2 && r < n; ++r) {
        if (!out.empty()) out += '\r';
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(r + 1)];
        for (int c = std::max(range.c1, 0); c <= std::min(range.c2, kDataGridColumns - 1); ++c) {
            if (c > std::max(range.c1, 0)) out += '\t';
            if (c == 0) out += numberCellText(r + 1);
            else if (c >= kFirstValueColumn) out += cellText(p, c, sep);
        }
    }
    return out;
}

PasteResult PasteIntoExpData(Workspace& ws, std::string_view text, int row, int column) {
    PasteResult result;
    std::vector<std::vector<std::string>> lines = splitLines(text);
    while (!lines.empty() && isBlankLine(lines.back())) lines.pop_back();
    if (lines.empty()) return result;
    row = std::max(row, 0);
    column = std::max(column, 0);
    const long needed = static_cast<long>(row) + static_cast<long>(lines.size());
    if (needed > kMaxMesspunkte) {
        result.refusal = "Der eingefügte Text ergäbe " + std::to_string(needed) + " Messpunkte;" + ws.CrLf +
                         "höchstens " + std::to_string(kMaxMesspunkte) + " Messpunkte sind möglich." + ws.CrLf +
                         "Es wurde nichts eingefügt.";
        return result;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = 0; j < lines[i].size() && column + static_cast<int>(j) <= kLastValueColumn; ++j) {
            const int c = column + static_cast<int>(j);
            if (c >= kFirstValueColumn && !fitsCell(c, cellNumber(lines[i][j]))) {
                result.refusal = outOfRangeText(lines[i][j], c) + ws.CrLf + "(Zeile " + std::to_string(i + 1) +
                                 " des eingefügten Textes)" + ws.CrLf + "Es wurde nichts eingefügt.";
                return result;
            }
        }
    const int before = pointCount(ws);
    if (needed > before) {
        if (ubound(ws.ExpData) < needed) redimPreserve(ws.ExpData, static_cast<int>(needed));
        for (int i = before + 1; i <= needed; ++i) point(ws, i) = MessPunkt{};
        ws.AnzMesspunkte = static_cast<int16_t>(needed);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MessPunkt& p = point(ws, row + 1 + static_cast<int>(i));
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            const int c = column + static_cast<int>(j);
            if (c > kLastValueColumn) break;
            if (c >= kFirstValueColumn) setCellValue(p, c, cellNumber(lines[i][j]));
        }
    }
    ws.ExpGeaendert = kTrue;
    result.pasted = true;
    result.lines = static_cast<int>(lines.size());
    return result;
}

std::string appendLimitText(const std::string& fileName, int filePoints, int existing, const std::string& crlf) {
    return "Die " + std::to_string(filePoints) + " Messpunkte aus " + fileName + " ergäben mit den vorhandenen " +
           std::to_string(existing) + " Messpunkten mehr als " + std::to_string(kMaxMesspunkte) + " Messpunkte." +
           crlf + "Es wurde nichts angefügt.";
}

std::string drawRefusal(const Workspace& ws, int kind) {
    if (ws.AnzMesspunkte <= 0) return "keine Messpunkte vorhanden!";
    if (ws.AnzMesspunkte - ws.AnzAus > 0) return {};
    const char* first = kind == -15 ? "Alle r(P)-c(S)-Punkte deaktiviert!"
                        : kind == -2 ? "Alle k-T-Punkte deaktiviert!"
                                     : "Alle c-t-Punkte deaktiviert!";
    return first + ws.CrLf + "Heben Sie Deaktivierungen von Datenpunkten auf." + ws.CrLf;
}

bool warnNonIsothermTimes(const Workspace& ws) {
    return ws.NichtIsotherm != 0 && ws.AnzTemp > 1 && (ws.tMaxExpD > 1 || ws.tMaxExpD < 0.2);
}

namespace {
std::string joined(std::initializer_list<const char*> lines, const std::string& crlf) {
    std::string s;
    bool first = true;
    for (const char* l : lines) {
        if (!first) s += crlf;
        s += l;
        first = false;
    }
    return s;
}
} // namespace

std::string nonIsothermTimesWarning(const std::string& crlf) {
    return joined({"Die aktuellen Zahlenwerte der Reaktionszeiten t können zu",
                   "numerischen Problemen bei der Regressionsrechnung führen.",
                   "Besonders empfindlich sind hier Reaktionen erster Ordnung.",
                   "Die Zahlenwerte für t müssen in folgendem Bereich liegen:",
                   "für Reaktion 1. Ordnung: (1 > t > 1E-4)", "für Reaktion 2. Ordnung: (t > 1E-4)", "",
                   "Experimentieren Sie mit verschiedenen Zeiteinheiten und",
                   "gehen Sie immer von niedrigen Startwerten aus (0 | 1 | 10 |100)", "",
                   "Jetzt die Zeiteinheit ändern?"},
                  crlf);
}

std::string nonIsothermHint(const std::string& crlf) {
    return joined({"Für nicht-isotherme Datensätze c(A) = Fu(t, T) ist für eine ",
                   "Reaktion 1. Ordnung statt des Konzentrationswertes c(A)", "das Verhältnis c(A) / c(A,0) anzugeben,",
                   "für t = 0 also z. B. der Wert 1.", "Das hat den Vorteil, dass die einzelnen Messpunkte auf",
                   "unterschiedliche c(A,0) bezogen sein können."},
                  crlf);
}

std::string dataTitleText(const std::string& datFile) {
    if (datFile.empty()) return "(unbenannt)";
    return "(" + StripPath(datFile) + ")";
}

} // namespace vel
