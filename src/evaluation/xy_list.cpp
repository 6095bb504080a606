#include "evaluation/xy_list.h"

#include "platform/numtext.h"
#include "shared/axis_ranges.h"
#include "shared/general.h"
#include "platform/run_error.h"

#include <algorithm>
#include <cmath>

namespace vel::xy {

std::string tooManyPointsText() {
    return "Die Liste kann höchstens " + std::to_string(kMaxPoints) + " Punkte aufnehmen.";
}

std::vector<PunktXY> activePoints(const XYList& list) {
    std::vector<PunktXY> out;
    for (const PunktXY& p : list)
        if (!isInactive(p)) out.push_back(PunktXY{p.x, p.y, 0.0f});
    return out;
}

void sortByX(XYList& list) {
    std::stable_sort(list.begin(), list.end(), [](const PunktXY& a, const PunktXY& b) { return a.x < b.x; });
}

void sortByY(XYList& list) {
    std::stable_sort(list.begin(), list.end(), [](const PunktXY& a, const PunktXY& b) { return a.y < b.y; });
}

void swapXY(XYList& list) {
    for (PunktXY& p : list) std::swap(p.x, p.y);
}

void removeRows(XYList& list, int first, int last) {
    const int n = static_cast<int>(list.size());
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last) return;
    list.erase(list.begin() + first, list.begin() + last + 1);
}

std::string cellText(const XYList& list, int row, int column, char decimalSep) {
    if (list.empty()) return row == 0 && column == kXColumn ? kLeereListe : "";
    if (row < 0 || row >= static_cast<int>(list.size())) return {};
    const PunktXY& p = list[static_cast<std::size_t>(row)];
    switch (column) {
    case kNumberColumn: return std::to_string(row + 1);
    case kXColumn: return generalText(p.x, decimalSep);
    case kYColumn: return generalText(p.y, decimalSep);
    default: return {};
    }
}

std::string copyText(const XYList& list, const CellRange& range, char decimalSep) {
    std::string out;
    for (int row = std::max(range.r1, 0); row <= range.r2; ++row) {
        std::string line;
        for (int col = range.c1; col <= range.c2; ++col) {
            if (col > range.c1) line += '\t';
            if (col == kInactiveColumn) {
                const bool ticked = row < static_cast<int>(list.size()) && isInactive(list[static_cast<std::size_t>(row)]);
                if (ticked) line += '1';
            } else {
                line += cellText(list, row, col, decimalSep);
            }
        }
        if (!out.empty()) out += "\r\n";
        out += line;
    }
    return out;
}

bool zeroCells(XYList& list, const CellRange& range) {
    bool any = false;
    for (int row = std::max(range.r1, 0); row <= range.r2 && row < static_cast<int>(list.size()); ++row)
        for (int col = range.c1; col <= range.c2; ++col) {
            if (col == kXColumn) list[static_cast<std::size_t>(row)].x = 0;
            else if (col == kYColumn) list[static_cast<std::size_t>(row)].y = 0;
            else continue;
            any = true;
        }
    return any;
}

std::optional<float> cellValue(std::string_view text) {
    const double v = num::val(text);
    if (!num::fitsSingle(v)) return std::nullopt;
    return static_cast<float>(v);
}

std::vector<std::string_view> splitTextLines(std::string_view text) {
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            rows.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) rows.push_back(text.substr(start));
    return rows;
}

std::optional<std::string> pasteText(XYList& list, int row, Column col, std::string_view text) {
    const std::vector<std::string_view> rows = splitTextLines(text);
    if (rows.empty()) return std::nullopt;
    row = std::max(row, 0);
    const long needed = static_cast<long>(row) + static_cast<long>(rows.size());
    if (needed > kMaxPoints) return tooManyPointsText();
    XYList out = list;
    if (needed > static_cast<long>(out.size())) out.resize(static_cast<std::size_t>(needed));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        PunktXY& p = out[static_cast<std::size_t>(row) + r];
        std::string_view rest = rows[r];
        for (int c = col == Column::X ? 0 : 1; c <= 1; ++c) {
            const std::size_t tab = rest.find('\t');
            const std::string_view cell = rest.substr(0, tab);
            const std::optional<float> v = cellValue(cell);
            if (!v)
                return OutOfRangeText(cell, std::string(c == 0 ? "den x-Wert" : "den y-Wert") + " in Zeile " +
                                                std::to_string(static_cast<std::size_t>(row) + r + 1));
            (c == 0 ? p.x : p.y) = *v;
            if (tab == std::string_view::npos) break;
            rest = rest.substr(tab + 1);
        }
    }
    list = std::move(out);
    return std::nullopt;
}

namespace {

double applyOne(Conversion c, const PunktXY& p, double w, bool& onX) {
    onX = false;
    const double y = p.y;
    switch (c) {
    case Conversion::ExpY: return fin(std::exp(y));
    case Conversion::LnY:
        if (!(y > 0)) raise(RunErrorCode::InvalidCall);
        return std::log(y);
    case Conversion::TimesW: return fin(y * w);
    case Conversion::PlusW: return fin(y + w);
    case Conversion::ReciprocalY: return checkedDiv(1.0, y);
    case Conversion::OneMinusX: onX = true; return fin(1.0 - static_cast<double>(p.x));
    }
    return y;
}

} // namespace

std::optional<std::string> convert(XYList& list, Conversion c, double w) {
    std::vector<float> results(list.size());
    try {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (isInactive(list[i])) continue;
            bool onX = false;
            results[i] = toSingle(applyOne(c, list[i], w, onX));
        }
    } catch (const RunError& e) {
        return std::string(e.what());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isInactive(list[i])) continue;
        (c == Conversion::OneMinusX ? list[i].x : list[i].y) = results[i];
    }
    return std::nullopt;
}

std::string conversionFailureText(const std::string& description) {
    return description + "\r\n\r\nMit den vorliegenden Daten ist diese Aktion nicht ausführbar.\r\n"
                         "(Die problematischen Punkte können \"inaktiv\" gesetzt (=> Häkchen in Checkbox)\r\n"
                         "oder gelöscht werden.)";
}

HandOverRange handOverRange(const std::vector<PunktXY>& active) {
    float xmin = 1e37f, xmax = -1e37f, ymin = 1e37f, ymax = -1e37f;
    for (const PunktXY& p : active) {
        if (p.x < xmin) xmin = p.x;
        if (p.x > xmax) xmax = p.x;
        if (p.y < ymin) ymin = p.y;
        if (p.y > ymax) ymax = p.y;
    }
    // The margins are computed at Double precision and stored as Single.
    const double dx = static_cast<double>(xmax) - xmin, dy = static_cast<double>(ymax) - ymin;
    HandOverRange r{static_cast<float>(xmin - 0.05 * dx), static_cast<float>(xmax + 0.05 * dx),
                    static_cast<float>(ymin - 0.05 * dy), static_cast<float>(ymax + 0.05 * dy)};
    vel::KeepRangeDrawable(r.xmin, r.xmax);
    vel::KeepRangeDrawable(r.ymin, r.ymax);
    return r;
}

void fillExternPoints(std::vector<PunktXY>& externPunkte, const std::vector<PunktXY>& active) {
    externPunkte.assign(active.size() + 1, PunktXY{});
    externPunkte[0].x = static_cast<float>(active.size());
    std::copy(active.begin(), active.end(), externPunkte.begin() + 1);
}

std::string generalText(float v, char decimalSep) { return num::systemText(v, decimalSep, 7); }

namespace {

/** Pads the line with blanks so that the next text starts at 1-based `column`. */
void toColumn(std::string& line, std::size_t column) {
    std::size_t chars = 0;
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) ++chars;  // count characters, not UTF-8 bytes
    if (chars + 1 < column) line.append(column - 1 - chars, ' ');
    else line += ' ';
}

} // namespace

std::string printText(const XYList& list, const std::vector<std::string>& heading, char decimalSep) {
    const std::string rule = std::string(11, ' ') + std::string(35, '-');
    std::string out = "\n\n\n";
    for (const std::string& h : heading) out += (h.empty() ? std::string() : std::string(11, ' ') + h) + "\n";
    out += "\n" + rule + "\n";
    std::string head;
    toColumn(head, 21);
    head += "X";
    toColumn(head, 34);
    head += "Y";
    out += head + "\n" + rule + "\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isInactive(list[i])) continue;
        auto number = [&](float v) { return (v < 0 ? "" : " ") + generalText(v, decimalSep); };
        std::string line;
        toColumn(line, 12);
        line += std::to_string(i + 1);
        toColumn(line, 20);
        line += number(list[i].x);
        toColumn(line, 33);
        line += number(list[i].y);
        out += line + "\n";
    }
    return out + rule + "\n";
}

} // namespace vel::xy
