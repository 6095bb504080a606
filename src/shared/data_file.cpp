#include "shared/data_file.h"

#include "shared/exp_statistics.h"
#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "shared/save_checks.h"

namespace vel {

int timeUnitIndex(const std::string& unit) {
    for (std::size_t i = 0; i < kZeitEinheiten.size(); ++i)
        if (unit == kZeitEinheiten[i]) return static_cast<int>(i);
    return -1;
}

ExpFileContents parseExpFile(TextReader& in) {
    ExpFileContents f;
    f.comment = in.lineInput();
    f.unit = in.item();
    in.lineInput();
    // An empty count would read as 0 and silently replace the data by none.
    in.refuseBlankLine();
    const int16_t n = in.integerItem();
    if (n < 0) raise(RunErrorCode::InvalidCall);  // a negative count would make the point count negative
    f.points.reserve(static_cast<std::size_t>(std::min<int>(n, 4096)));
    // A point may spread over several lines, but neither holds an empty line
    // nor shares its last line with more items: either would shift every later
    // value into the wrong field.
    auto number = [&in] {
        in.refuseBlankLine();
        return in.doubleItem();
    };
    for (int j = 0; j < n; ++j) {
        MessPunkt p;
        p.t = number();  // written as a Single, but a Double field: a finer time in the file is kept
        toSingle(p.t);   // beyond the Single range it could not be saved again
        f.lines.push_back(in.line());
        for (int s = 1; s <= 5; ++s) p.c[static_cast<std::size_t>(s)] = number();
        p.k = number();
        p.T = number();
        p.lambda = toSingle(number());
        const float lambdaInf = toSingle(number());
        p.res3 = toSingle(number());
        p.res4 = toSingle(number());
        const double exclude = number();
        if ((exclude != 0 && exclude != -1) || in.itemEndedAtComma()) raise(RunErrorCode::TypeMismatch);
        p.exclude = static_cast<int16_t>(exclude);
        if (lambdaInf > 0) f.lambdaInf = lambdaInf;
        f.points.push_back(p);
    }
    // More than the count announced: the count is wrong, and the data with it.
    if (!in.skipBlankLines()) {
        in.item();  // names the line of what follows
        raise(RunErrorCode::TypeMismatch);
    }
    return f;
}

std::string dataFileBytes(const Workspace& ws) {
    TextWriter out;
    out.line(ws.DatKommentar);
    out.itemLine(ws.ZeitEinheit);
    out.line(kDataFileHeader);
    const int n = std::min<int>(ws.AnzMesspunkte, ubound(ws.ExpData));
    out.line(std::to_string(std::max(n, 0)));
    const std::string lambdaInf = num::doubleItem(ws.LambdaInf);
    for (int i = 1; i <= n; ++i) {
        const MessPunkt& p = ws.ExpData[static_cast<std::size_t>(i)];
        std::string s = num::singleItem(toSingle(p.t));  // beyond the Single range: overflow, nothing written
        for (int c = 1; c <= 5; ++c) s += "," + num::doubleItem(p.c[static_cast<std::size_t>(c)]);
        s += "," + num::doubleItem(p.k) + "," + num::doubleItem(p.T) + "," + num::singleItem(p.lambda);
        s += "," + lambdaInf + "," + num::singleItem(p.res3) + "," + num::singleItem(p.res4);
        s += "," + std::to_string(p.exclude);
        out.line(s);
    }
    return out.bytes();
}

bool LoadExpFile(Workspace& ws, const std::string& path, bool append, plat::Messages& msgs) {
    ExpFileContents f;
    try {
        f = parseFile(path, kDataFileLimit, [](TextReader& in) { return parseExpFile(in); });
        if (append && static_cast<long>(ws.AnzMesspunkte) + static_cast<long>(f.points.size()) > 32767)
            throw RunError(RunErrorCode::Overflow, fileErrorText(runErrorDescription(RunErrorCode::Overflow), path, 0));
    } catch (const RunError& e) {
        msgs.msgBox(e.what(), plat::Critical, "Meldung von LoadExpFile");
        return false;
    }

    const int fileUnit = timeUnitIndex(f.unit);
    const int ownUnit = timeUnitIndex(ws.ZeitEinheit);
    if (append && fileUnit >= 0 && ownUnit >= 0) {
        // Appended points are taken into the unit of the data already there.
        if (fileUnit != ownUnit) {
            const double F = ws.ZeitFaktor[static_cast<std::size_t>(fileUnit)][static_cast<std::size_t>(ownUnit)];
            const bool rateData = ws.ModelNr == 10 && ws.EnzymRS != 0;
            for (std::size_t j = 0; j < f.points.size(); ++j) {
                MessPunkt& p = f.points[j];
                p.t = rateData ? p.t / F : p.t * F;
                p.k /= F;
                // In the new unit the time must still be one the data file can hold.
                if (!num::fitsSingle(p.t)) {
                    msgs.msgBox(fileErrorText(runErrorDescription(RunErrorCode::Overflow), path, f.lines[j]),
                                plat::Critical, "Meldung von LoadExpFile");
                    return false;
                }
            }
        }
    } else {
        ws.ZeitEinheit = f.unit;
        ws.ZeitIndexAlt = static_cast<int16_t>(std::max(fileUnit, 0));
    }

    const int first = append ? ws.AnzMesspunkte : 0;
    if (!append) {
        ws.DatKommentar = f.comment;
        ws.LambdaInf = f.lambdaInf;  // a file without lambda_inf has none
    } else if (f.lambdaInf > 0) {
        ws.LambdaInf = f.lambdaInf;
    }
    const int total = first + static_cast<int>(f.points.size());
    if (ubound(ws.ExpData) < total) redimPreserve(ws.ExpData, total);
    for (std::size_t j = 0; j < f.points.size(); ++j) ws.ExpData[static_cast<std::size_t>(first) + 1 + j] = f.points[j];
    ws.AnzMesspunkte = static_cast<int16_t>(total);
    return true;
}

bool WriteDataFile(const Workspace& ws, const std::string& path, plat::Messages& msgs) {
    if (!confirmCodePageLoss(ws.DatKommentar + ws.ZeitEinheit, path, msgs)) return false;
    try {
        writeFileReplacing(path, dataFileBytes(ws));
        return true;
    } catch (const RunError& e) {
        msgs.msgBox(fileErrorText(e.what(), path, 0), plat::Critical, "Meldung von WriteDataFile");
        return false;
    }
}

LoadOutcome LoadExpFileDialog(Workspace& ws, bool append, FileOpenDialog& dialog, plat::Messages& msgs,
                              plat::Forms* forms) {
    LoadOutcome out;
    FileOpenRequest req;
    req.caption = append ? "Daten aus gewähltem File anfügen" : "Laden experimenteller Daten";
    req.pattern = "*.VE3";
    req.folder = ws.DatDir;
    req.presetPath = ws.DatFile;
    const FileOpenResult r = dialog.ShowFileOpenDialog(req);
    if (r.cancelled) {
        out.cancelled = true;
        return out;
    }
    if (r.fileName.empty()) return out;
    ws.DatDir = r.folder;
    // The old data set stays until the new file has been read in full.
    if (!LoadExpFile(ws, r.fullPath, append, msgs)) return out;
    if (!append) ws.ExpGeaendert = 0;
    ws.DatFile = r.fullPath;
    ws.DatTitel = r.fileName;
    out.loaded = true;
    AnalyseExpData(ws, forms);
    ws.LastSessionGeladen = toFlag(SameFileName(ws.DatFile, ws.LastSessionFile));
    return out;
}

bool SaveExpFileDialog(Workspace& ws, plat::FileDialogs& dialogs, plat::Messages& msgs) {
    plat::FileDialogRequest req;
    req.fileName = ws.DatFile;
    req.initialDir = ws.DatDir;
    req.title = "Datenfile speichern unter ...";
    req.defaultExt = ".VE3";
    req.filter = "Datenfile (*.VE3)|*.VE3";
    const auto choice = dialogs.saveFile(req);
    if (!choice) return false;
    const bool written = WriteDataFile(ws, choice->path, msgs);
    ws.DatFile = choice->path;
    ws.DatTitel = choice->fileTitle;
    ws.DatDir = FolderOf(choice->path);
    return written;
}

bool AskSaveChangedData(Workspace& ws, plat::FileDialogs& dialogs, plat::Messages& msgs) {
    const int answer = msgs.msgBox("Die experimentellen Daten wurden geändert." + ws.CrLf + "Jetzt speichern?",
                                   plat::YesNoCancel | plat::Exclamation, "WARNUNG");
    if (answer == plat::AnsYes) return !SaveExpFileDialog(ws, dialogs, msgs);
    return answer == plat::AnsCancel;
}

} // namespace vel
