/*
 * Gathers result rows of reactor runs in a table held by the workspace, turns that table into a
 * CSV file and turns such a file into tab-separated text. RecordResultRows grows ProtTab,
 * ProtMasken and AnzProtZeilen in step; rows count from 1, and row 0 is passed over throughout.
 * WriteProtFile gets its bytes by way of ProtFileBytes and ProtFileText, which asks
 * ProtColumnsInUse what to show, and tries file names until one is free. The clipboard path works
 * from the file's bytes alone and does not touch the table.
 */
#include "reactors/protocol_file.h"

#include "reactors/reactor_calc.h"
#include "shared/general.h"
#include "platform/codepage.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "platform/textfile.h"

#include <cstdio>

namespace vel {

namespace {

std::string twoDigits(int v) {
    char b[8];
    // The remainder cuts a full year to its last two digits: 2024 gives "24", and 7 gives "07".
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

std::string withSlash(std::string folder) {
    // An empty folder stays empty; a slash added there would turn a relative name into one at the
    // root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

} // namespace

// The position in this list is the column index c of ProtTab, so the order must follow the layout
// of the result rows. The leading blanks go into the file as they stand.
const std::array<std::string_view, 22> kProtColumnNames = {
    "no. casc", "c_beg(A)", "c_beg(B)", "c_beg(C)", "c_beg(P)", " c_beg(Q)", "c_end(A)", "c_end(B)",
    "c_end(C)", "c_end(P)", " c_end(Q)", "k1",       " k2",      " k3",      "U(A)",     "t",
    " l",       " V",       " V*",      "v",        " ksi(1)",  " ksi(2)"};

std::string FreeProtName(const std::string& folder, int year, int month, int day) {
    const std::string stem = twoDigits(year) + twoDigits(month) + twoDigits(day);
    // For 7 March 2024 the first try is 24030701.CSV, the last 24030799.CSV. The check reserves
    // nothing: the name can be taken before it is written, which WriteProtFile allows for.
    for (int n = 1; n <= kMaxProtNamesPerDay; ++n) {
        std::string name = stem + twoDigits(n) + ".CSV";
        if (!nameTaken(withSlash(folder) + name)) return name;
    }
    return {};
}

std::string NoProtNameLeftText(const std::string& folder) {
    return "Für heute sind alle " + std::to_string(kMaxProtNamesPerDay) + " automatischen Protokoll-Dateinamen vergeben (Ordner " +
           folder + ").\r\nBitte verschieben oder löschen Sie ältere Protokoll-Dateien; die protokollierten Ergebnisse bleiben erhalten.";
}

std::string ProtFolder(const Workspace& ws) {
    const std::string own = FolderOf(ws.ProtFileName);
    return withSlash(own.empty() ? ws.ProgramFolder : own);
}

std::string ProtFilePath(const Workspace& ws) {
    if (!FolderOf(ws.ProtFileName).empty()) return ws.ProtFileName;
    return ProtFolder(ws) + ws.ProtFileName;
}

int RecordResultRows(Workspace& ws, int stages) {
    // The second index of ErgZeilen counts rows from 0, hence the + 1. A table with too few
    // columns counts as having no row, so the copy below never reads past its width. With 3 rows
    // there and 5 stages, 3 are recorded; with 0 stages, one.
    const int available = ws.ErgZeilen.ubound1() >= kProtColumns - 1 ? ws.ErgZeilen.ubound2() + 1 : 0;
    const int rows = std::min(available, std::max(stages, 1));
    for (int r = 0; r < rows; ++r) {
        ++ws.AnzProtZeilen;
        // The count was raised first, so it is the index of the new last row; the rows recorded
        // earlier must survive the growth.
        ws.ProtTab.redimPreserve(kProtColumns - 1, ws.AnzProtZeilen);
        for (int c = 0; c < kProtColumns; ++c) ws.ProtTab(c, ws.AnzProtZeilen) = ws.ErgZeilen(c, r);
        // Sized to match the row index. Entries this has to fill in for earlier rows are empty,
        // which ProtColumnsInUse reads as "use the current mask".
        ws.ProtMasken.resize(static_cast<std::size_t>(ws.AnzProtZeilen) + 1);
        ws.ProtMasken[static_cast<std::size_t>(ws.AnzProtZeilen)] = ws.SpeziesMaske;
    }
    return rows;
}

std::array<bool, 22> ProtColumnsInUse(const Workspace& ws) {
    std::array<bool, 22> use{};
    for (int row = 1; row <= ws.AnzProtZeilen && row <= ws.ProtTab.ubound2(); ++row) {
        // a row recorded before masks were kept counts with the current model
        const std::string& mask =
            static_cast<std::size_t>(row) < ws.ProtMasken.size() && !ws.ProtMasken[static_cast<std::size_t>(row)].empty()
                ? ws.ProtMasken[static_cast<std::size_t>(row)]
                : ws.SpeziesMaske;
        // Character i - 1 of the mask stands for species i, and a mask that is too short leaves
        // the rest out. "11010" turns on the begin and end columns of A, B and P.
        for (int i = 1; i <= 5; ++i)
            if (i <= static_cast<int>(mask.size()) && mask[static_cast<std::size_t>(i - 1)] != '0') {
                use[static_cast<std::size_t>(kColBegin + i - 1)] = true;
                use[static_cast<std::size_t>(kColEnd + i - 1)] = true;
            }
        for (int c = 0; c < kProtColumns; ++c) {
            // Concentration columns are decided by the masks alone: a species of the model keeps
            // its column even if it is 0 in every row.
            if (c >= kColBegin && c < kColK) continue;
            if (ws.ProtTab(c, row) != 0) use[static_cast<std::size_t>(c)] = true;
        }
    }
    return use;
}

std::string ProtFileText(const Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep) {
    const std::string nl = "\r\n";
    const std::string& u = ws.ZeitEinheit;
    const std::string& s = ws.ListSep;
    std::string t = "VELORAN: Kinetics of chemical reactions" + nl;
    t += "Record from " + twoDigits(month) + "-" + twoDigits(day) + "-" + std::to_string(year) + nl;
    switch (ownerKind) {
    case 2: t += "Calculation of a Continuous Stirred Tank Reactor (CSTR)" + nl; break;
    case 3: t += "Calculation of a Batch Reactor" + nl; break;
    case 4: t += "Calculation of a Tubular Flow Reactor (TFR)" + nl; break;
    case 5: t += "Calculation of a Stirred Tank-in-series Reactor" + nl; break;
    default: break;
    }
    const int model = ws.ModelNr;
    t += "kinetic model: " + (model >= 1 && model <= 20 ? ws.ModelText[static_cast<std::size_t>(model)] : std::string()) + nl;
    t += "units: [c(i)] = mol/L   [k_1stO] = 1/" + u + "    [k_2ndO] = L/(mol " + u + ")   [U(A)] = 1    [t] = " + u;
    if (ownerKind == 5) t += "  (time in each tank)";
    t += nl;
    t += "         [l] = m     [V] = m^3     [v] = m/" + u + "    [V*} = m^3/" + u +
         "    [ksi()] = mol/L   (extent of reaction)" + nl;
    t += nl;
    // Header and rows are filtered by this one selection, which keeps each number under its name.
    const auto use = ProtColumnsInUse(ws);
    for (int c = 0; c < kProtColumns; ++c)
        if (use[static_cast<std::size_t>(c)]) t += std::string(kProtColumnNames[static_cast<std::size_t>(c)]) + s;
    t += nl;
    for (int row = 1; row <= ws.AnzProtZeilen && row <= ws.ProtTab.ubound2(); ++row) {
        for (int c = 0; c < kProtColumns; ++c)
            if (use[static_cast<std::size_t>(c)]) t += num::systemText(ws.ProtTab(c, row), decimalSep, 7) + s;
        t += nl;
    }
    return t;
}

std::string ProtFileBytes(const Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep) {
    const std::string text = ProtFileText(ws, ownerKind, year, month, day, decimalSep);
    TextWriter w;
    std::size_t start = 0;
    // the text already ends every line with CR LF; the writer adds its own
    while (start < text.size()) {
        // The search always hits because ProtFileText ends its last line with CR LF too. A miss
        // would make end + 2 wrap round to 1, and the loop would start over without end.
        const std::size_t end = text.find("\r\n", start);
        w.line(std::string_view(text).substr(start, end - start));
        start = end + 2;
    }
    return w.bytes();
}

std::string WriteProtFile(Workspace& ws, int ownerKind, int year, int month, int day, char decimalSep) {
    std::string path = ProtFilePath(ws);
    const std::string chosen = path;
    const std::string folder = ProtFolder(ws);
    // Built once, before the loop: the content does not depend on the name that is finally used.
    const std::string bytes = ProtFileBytes(ws, ownerKind, year, month, day, decimalSep);
    // Another program (a second VELORAN in the same folder) may have taken the
    // name since it was chosen: its file stays, ours takes the next free name.
    for (int attempt = 0;; ++attempt) {
        bool written = false;
        try {
            // A false result means the name is taken and leads to another try; other failures
            // arrive as RunError and end the attempt, with the path added to the message.
            written = writeFileNew(path, bytes);
        } catch (const RunError& e) {
            throw RunError(e.code(), std::string(e.what()) + ": " + path);
        }
        if (written) break;
        // The bound on attempts ends the loop even if other programs keep taking each name between
        // FreeProtName and the write.
        const std::string next = attempt < kMaxProtNamesPerDay ? FreeProtName(folder, year, month, day) : std::string();
        if (next.empty()) throw RunError(RunErrorCode::PathFileAccess, NoProtNameLeftText(folder));
        path = withSlash(folder) + next;
    }
    // Reached only after a successful write, so a throw above leaves the old name in place. From
    // here on the name carries its folder, which ProtFolder then returns.
    ws.ProtFileName = path;
    return path == chosen ? std::string() : chosen;
}

std::string ProtNameTakenText(const std::string& chosen, const std::string& written) {
    return "Unter dem Namen " + chosen + " steht inzwischen eine andere Datei (z. B. von einem zweiten VELORAN); sie bleibt unverändert." +
           "\r\nDas Protokoll steht in der Datei " + written + ".";
}

std::string ProtClipboardText(const std::string& path, const std::string& sep) {
    std::string bytes;
    try {
        bytes = readFileBytes(path, kProtFileLimit);
    } catch (const RunError& e) {
        throw RunError(e.code(), std::string(e.what()) + ": " + path);
    }
    return ProtClipboardTextOf(bytes, sep);
}

// One pass over the text: a protocol just under its limit of 16 MB is copied
// in a few hundredths of a second.
std::string ProtClipboardTextOf(std::string_view bytes, const std::string& sep) {
    // Decoded as decodeFileText decodes, copied only where code page 1252 needs it.
    std::string decoded;
    // A view, so valid UTF-8 is not copied. It may later point into `decoded`, which therefore has
    // to live as long as the view does.
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    } else if (!isValidUtf8(text)) {
        decoded = cp1252ToUtf8(text);
        text = decoded;
    }
    // An empty separator must skip the replacement: find would hit at position 0 each time, remove
    // nothing and never finish.
    const bool tabs = sep.empty() || sep == "\t";
    std::string out;
    // The extra sixteenth leaves room for line ends that grow from one character to two.
    out.reserve(text.size() + text.size() / 16);
    forEachLine(text, [&](std::string_view line) {
        // With ";" as separator, "1,5;2;" becomes "1,5", tab, "2", tab; what follows the last
        // separator is appended after the loop.
        while (!tabs) {
            const std::size_t at = line.find(sep);
            if (at == std::string_view::npos) break;
            out += line.substr(0, at);
            out += '\t';
            line.remove_prefix(at + sep.size());
        }
        out += line;
        out += "\r\n";
    });
    return out;
}

void ClearProtocolTable(Workspace& ws) {
    // Count, table and masks are emptied together, so the next recorded row is row 1 again and
    // meets no old mask. ProtFileName is left as it is.
    ws.AnzProtZeilen = 0;
    ws.ProtOffen = 0;
    ws.ProtTab.clear();
    ws.ProtMasken.clear();
}

} // namespace vel
