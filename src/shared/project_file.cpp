#include "shared/project_file.h"

#include "shared/general.h"
#include "platform/numtext.h"
#include "platform/run_error.h"
#include "shared/save_checks.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace vel {
namespace fs = std::filesystem;

namespace {

bool endsWithUpper(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && UpperCase(text.substr(text.size() - tail.size())) == tail;
}

std::string displayNumber(int v) { return (v >= 0 ? " " : "") + std::to_string(v); }

bool validModel(int m) { return (m >= 1 && m <= 20) || m == 100; }

/** A byte no file name holds: a NUL ends the name for the system (a name
 *  "Mes\0sung.VE3" would load "Mes"), the others are no part of a name typed. */
bool holdsControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

/** A count or number of the file outside lo..hi: refused at its line, before
 *  the fields after it are read from the wrong lines. */
void refuseOutside(int v, int lo, int hi, const char* what) {
    if (v >= lo && v <= hi) return;
    throw RunError(RunErrorCode::Subscript, std::string(runErrorDescription(RunErrorCode::Subscript)) + ": " + what + " " +
                                                std::to_string(v) + " (" + std::to_string(lo) + " bis " + std::to_string(hi) + ")");
}

} // namespace

std::string shortDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &local);
    return buf;
}

bool isSessionFile(const std::string& path) { return endsWithUpper(path, "VELLASTSESSION.VC3"); }

std::string projectFileBytes(const Workspace& ws, const plat::WindowQuery& windows, const std::string& date,
                             bool fullDataPath) {
    // Code of the first open simulation window, in this order.
    static constexpr std::string_view order[] = {plat::frmPrepareTimeDiagram, plat::frmBatch, plat::frmRohrreaktor,
                                                 plat::frmRKconti, plat::frmKaskade, plat::frmVFitting};
    int code = 0;
    for (std::size_t i = 0; i < std::size(order) && code == 0; ++i)
        if (windows.IsFormLoaded(order[i])) code = static_cast<int>(i) + 1;

    TextWriter out;
    out.line(date);
    out.line(ws.ProjKommentar);
    // The session keeps where the data file is; a project only its name.
    out.line(ws.DatFile.empty() ? std::string() : fullDataPath ? ws.DatFile : StripPath(ws.DatFile));
    out.line(displayNumber(ws.ModelNr == 10 && ws.EnzymRS == kTrue ? 100 : ws.ModelNr));
    out.line(num::doubleItem(ws.kConst[1]) + "," + num::doubleItem(ws.kConst[2]) + "," + num::doubleItem(ws.kConst[3]));
    out.line(std::to_string(code));
    out.line("5");
    for (int i = 1; i <= 5; ++i) out.line(num::doubleItem(ws.c0[static_cast<std::size_t>(i)]));
    out.line(std::to_string(ws.SpecialScalingNr));
    out.line(ws.SpecialScaling != 0 ? "-1" : "0");
    out.line(std::to_string(ws.FitAutomatik) + ",0,0,0");
    out.line(num::doubleItem(ws.tMax));
    out.line(num::doubleItem(ws.tReaktor));
    out.line("0,0");
    out.itemLine(ws.ZeitEinheit);
    out.line("");
    return out.bytes();
}

bool WriteProjectFile(Workspace& ws, const std::string& path, const plat::WindowQuery& windows,
                      CommentInput& comments, plat::Messages& msgs, const std::string& date) {
    const bool session = isSessionFile(path);
    if (!session) comments.askProjectComment(ws);
    if (!confirmCodePageLoss(ws.ProjKommentar + ws.DatFile + ws.ZeitEinheit, path, msgs)) return false;
    try {
        writeFileReplacing(path, projectFileBytes(ws, windows, date, session));
        return true;
    } catch (const RunError& e) {
        msgs.msgBox(fileErrorText(e.what(), path, 0), plat::Critical,
                    std::string("Fehler beim Abspeichern der ") + (session ? "Sitzungs-Datei" : "Projektdatei") +
                        "\r\n(evtl. fehlende Schreibrechte)");
        return false;
    }
}

ProjectContents parseProjectFile(TextReader& in) {
    ProjectContents p;
    in.lineInput();
    p.comment = in.lineInput();
    std::string name = in.lineInput();
    p.dataNameLine = in.line();
    std::erase(name, '"');
    if (holdsControlCharacter(name))
        p.dataNameRefusal = "Der Name des Datenfiles enthält ein Steuerzeichen; das Datenfile kann nicht geladen werden";
    else if (!fitsPath(name))
        p.dataNameRefusal = "Der Name des Datenfiles ist länger, als ein Pfad sein kann; das Datenfile kann nicht geladen werden";
    else if (!name.empty() && !endsWithUpper(name, "VE3"))
        p.dataNameRefusal = "Datenfile ist nicht vom Typ *.VE3 und kann nicht geladen werden";
    if (!p.dataNameRefusal.empty()) name.clear();
    // A project names no folder: only the name counts, wherever it points.
    // The session file keeps the full path (older ones only the name).
    p.dataPath = name;
    p.dataName = StripPath(name);
    p.model = in.integerItem();
    p.modelLine = in.line();
    // Rate constants, concentrations and times go into Single boxes: a value
    // beyond a Single would show as nothing there, so it is refused with its line.
    const auto single = [&in] {
        const double v = in.doubleItem();
        toSingle(v);
        return v;
    };
    for (int i = 1; i <= 3; ++i) p.k[static_cast<std::size_t>(i)] = single();
    in.item();  // the open window, not restored
    p.c0Count = in.integerItem();
    refuseOutside(p.c0Count, 0, 5, "Anzahl der Anfangskonzentrationen");
    for (int i = 1; i <= p.c0Count; ++i) p.c0[static_cast<std::size_t>(i)] = single();
    p.specialScalingNr = in.integerItem();
    refuseOutside(p.specialScalingNr, 0, 5, "Stoff der Skalierung");
    p.specialScaling = in.integerItem() == -1 ? kTrue : kFalse;
    p.fitAutomatik = in.integerItem();
    for (int i = 0; i < 3; ++i) in.integerItem();
    p.tMax = single();
    p.tReaktor = single();
    in.singleItem();
    in.singleItem();
    p.unit = in.item();
    in.item();
    return p;
}

bool ReadProjectFile(Workspace& ws, const std::string& path, std::string& dataName, plat::Messages& msgs) {
    ProjectContents p;
    try {
        p = parseFile(path, kProjectFileLimit, [](TextReader& in) { return parseProjectFile(in); });
        if (!p.dataNameRefusal.empty())
            msgs.msgBox(fileErrorText(p.dataNameRefusal, path, p.dataNameLine), plat::Exclamation, "Warnung");
        if (!validModel(p.model))
            throw RunError(RunErrorCode::InvalidCall,
                           fileErrorText("Ungültige Modell-Nummer " + std::to_string(p.model), path, p.modelLine));
    } catch (const RunError& e) {
        msgs.msgBox(e.what(), plat::Critical, " Ausführung nicht möglich ");
        return false;
    }
    dataName = isSessionFile(path) ? p.dataPath : p.dataName;
    applyProjectContents(ws, p);
    return true;
}

void applyProjectContents(Workspace& ws, const ProjectContents& p) {
    ws.ProjKommentar = p.comment;
    ws.EnzymRS = p.model == 100 ? kTrue : kFalse;
    ws.ModelNr = p.model == 100 ? 10 : p.model;
    for (int i = 1; i <= 3; ++i) ws.kConst[static_cast<std::size_t>(i)] = p.k[static_cast<std::size_t>(i)];
    for (int i = 1; i <= p.c0Count; ++i) ws.c0[static_cast<std::size_t>(i)] = p.c0[static_cast<std::size_t>(i)];
    ws.SpecialScalingNr = p.specialScalingNr;
    ws.SpecialScaling = p.specialScaling;
    ws.FitAutomatik = p.fitAutomatik;
    ws.tMax = p.tMax;
    ws.tReaktor = p.tReaktor;
    ws.ZeitEinheit = p.unit;
}

std::string ProjectDataFilePath(const std::string& projectPath, const std::string& dataName,
                                const std::string& programFolder) {
    const std::string name = StripPath(dataName);
    if (name.empty()) return {};
    std::error_code ec;
    // A full path (the session's) finds the file where it was.
    if (dataName != name && fs::path(dataName).is_absolute() && fs::is_regular_file(dataName, ec)) return dataName;
    const fs::path beside = fs::path(projectPath).parent_path() / name;
    if (fs::is_regular_file(beside, ec)) return beside.string();
    return (fs::path(programFolder) / name).string();
}

bool SaveProjectDialog(Workspace& ws, plat::FileDialogs& dialogs, const plat::WindowQuery& windows,
                       CommentInput& comments, plat::Messages& msgs) {
    plat::FileDialogRequest req;
    req.initialDir = ws.ProjDir;
    req.fileName = ws.ProjFile;
    req.title = "aktuelles Projekt speichern unter ...";
    req.defaultExt = ".VC3";
    req.filter = "VELORAN-Projektdatei (*.VC3)|*.VC3";
    const auto choice = dialogs.saveFile(req);
    if (!choice) return false;
    // Only a file that was written becomes the current project.
    if (!WriteProjectFile(ws, choice->path, windows, comments, msgs)) return false;
    ws.ProjFile = choice->path;
    ws.ProjTitel = choice->fileTitle;
    ws.ProjDir = FolderOf(choice->path);
    return true;
}

ProjectLoadOutcome LoadProjectDialog(Workspace& ws, std::string& path, std::string& dataName,
                                     FileOpenDialog& dialog, plat::Messages& msgs) {
    ProjectLoadOutcome out;
    FileOpenRequest req;
    req.caption = "Projekt laden (*.VC3)";
    req.pattern = "*.VC3";
    req.folder = ws.ProjDir;
    req.presetPath = path;
    const FileOpenResult r = dialog.ShowFileOpenDialog(req);
    if (r.cancelled) {
        out.cancelled = true;
        return out;
    }
    if (r.fileName.empty()) return out;
    path = r.fullPath;
    ws.ProjTitel = r.fileName;
    ws.ProjDir = r.folder;
    out.ok = ReadProjectFile(ws, path, dataName, msgs);
    return out;
}

std::string FileTitleOf(const std::string& path) { return StripPath(path); }

} // namespace vel
