#include "mainwindow/main_window.h"

#include "mainwindow/sim_update.h"
#include "reactors/protocol_file.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace vel {

namespace fs = std::filesystem;

namespace {

std::string inFolder(const std::string& folder, const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || folder.empty()) return name;
    return (fs::path(folder) / name).string();
}

} // namespace

std::string SetAutoProtName(const std::string& programFolder, int year, int month, int day) {
    GoToProgramFolder(programFolder);
    return FreeProtName(programFolder, year, month, day);
}

std::string SetAutoProtName(const std::string& programFolder) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return SetAutoProtName(programFolder, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string ProjFileFromArgs(const std::vector<std::string>& args) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ' ';
        s += args[i];
    }
    std::erase(s, '"');
    return s;
}

bool DeleteEmptyProtocolFile(const std::string& programFolder, const std::string& protFileName) {
    if (protFileName.empty()) return false;
    const fs::path p = inFolder(programFolder, protFileName);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != 0 || ec) return false;
    return fs::remove(p, ec) && !ec;
}

std::string ProjectStatusText(const Workspace& ws, const std::string& path, const DataFileHead* head) {
    const std::string nl = "\r\n";
    const std::string in = "    ";
    std::string t = "akt. Arbeitsverzeichnis von VELORAN" + nl + in + ws.ProgramFolder + nl + nl;
    t += "Projekt" + nl;
    if (ws.LastSessionGeladen != 0) {
        t += "    Letzte Sitzung ";
    } else if (!ws.ProjFile.empty()) {
        // Shown as it is: this platform's file names keep their case.
        t += in + ShortenPath(ws.ProjFile, 60);
    } else {
        t += "    (Projekt noch unbenannt)";
    }
    t += nl + nl;
    t += "eingestelltes kinetisches Modell => s. Fenster rechts \"kinetisches Modell\"" + nl + nl;
    t += "exper. Daten" + nl;
    if (path.empty() || !head) {
        t += in + "kein Datenfile (*.VE3) geladen" + nl;
        if (ws.AnzMesspunkte <= 0) t += in + "kein Datensatz vorhanden";
        else t += in + "ein Datensatz mit " + std::to_string(ws.AnzMesspunkte) + " Messpunkten vorhanden";
    } else {
        t += "    Datenfile " + StripPath(path) + "  (Filedatum " + head->fileDate + ")" + nl;
        t += in + "mit " + std::to_string(head->count) + " Messpunkten" + nl;
        t += in + "Zeiteinheit der Daten: " + head->unit + nl;
        t += in + "Filekommentar: " + head->comment + nl + nl + nl;
        t += "Die Tabelle der experimentellen Daten ist einsehbar unter Icon 5" + nl;
        t += "und unter \"Daten / exper. Daten Sichten/Editieren\"" + nl + nl;
        t += "Sie können nun unter \"Versuchsauswertung\" die passende Methode" + nl;
        t += "zur Auswertung der geladenen experimentellen Daten auswählen.";
    }
    t += nl + nl + "Projekt-Kommentar:" + nl;
    t += ws.ProjKommentar.empty() ? "    (keiner)" : in + ws.ProjKommentar;
    t += nl + "    (Kommentar kann beim Abspeichern des Projekts geändert werden)";
    return t;
}

std::string MatrixHeading(const Workspace& ws) {
    if (ws.ModelNr < 1 || ws.ModelNr > 20) return {};
    std::string h = ws.ModelText[static_cast<std::size_t>(ws.ModelNr)];
    if (ws.ModelNr == 20) h += " (n = " + num::formatSingle(ws.nOrdnung, "0.00", DecimalSep(ws)) + ")";
    return h;
}

std::vector<std::string> MatrixRowNames(int model) {
    if (model == 10) return {"E", "S", "ES", "P", "Q"};
    return {"A", "B", "C", "P", "Q"};
}

std::string MatrixRowText(const Workspace& ws, int species) {
    const std::string gap(16, ' ');
    const auto& row = ws.StoichMatrix[static_cast<std::size_t>(species)];
    const char sep = DecimalSep(ws);
    return num::systemText(row[1], sep) + gap + num::systemText(row[2], sep) + gap + num::systemText(row[3], sep);
}

int MatrixViewerLeft(int modelLeft, int modelWidth, int viewerWidth) {
    return modelLeft - viewerWidth > 0 ? modelLeft - viewerWidth : modelLeft + modelWidth;
}

} // namespace vel
