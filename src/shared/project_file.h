#pragma once
// Project files (*.VC3) and the session file VelLastSession.VC3: the working
// state in 20 lines (date, comment, data-file name, model, k1..k3, open
// window, c0, scaling, fitting option, tMax, tReaktor, time unit).
#include "platform/file_dialogs.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "shared/file_open.h"
#include "platform/textfile.h"
#include "shared/workspace.h"

#include <string>

namespace vel {

/** The project comment dialog: leaves the chosen comment in ProjKommentar
 *  ("OK" the text, "Abbrechen" empty, the close box unchanged). */
class CommentInput {
public:
    virtual ~CommentInput() = default;
    virtual void askProjectComment(Workspace& ws) = 0;
};

/** Twenty short lines, a comment and a file name: a few kB. */
inline constexpr FileLimit kProjectFileLimit{1u << 20, "eine Projektdatei"};

/** A project file as read, before it touches the workspace. */
struct ProjectContents {
    std::string comment;
    std::string dataName;            // quotes removed, no folder; empty when none or not a *.VE3
    std::string dataPath;            // the same with the folder the file gives (a session's full path)
    std::string dataNameRefusal;     // why a named file cannot be loaded (another type, a control character)
    int dataNameLine = 0;            // the line the name stands on
    int16_t model = 0;               // as in the file (100 = model 10 with r(P)-c(S) data)
    int modelLine = 0;               // the line it stands on
    RateConstArray k{};
    int16_t c0Count = 0;
    SpeciesArray c0{};
    int16_t specialScalingNr = 0;
    int16_t specialScaling = 0;
    int16_t fitAutomatik = 0;
    double tMax = 0;
    double tReaktor = 0;
    std::string unit;
};

/** Reads a whole project file; throws vel::RunError on any fault, also on a
 *  count of initial concentrations outside 0..5 or a scaling species outside
 *  0..5 (every later field would be read from the wrong line). */
ProjectContents parseProjectFile(TextReader& in);

/** The system's short date of today ("dd.mm.yyyy"), line 1 of a project file. */
std::string shortDateToday();

/** The bytes WriteProjectFile writes, with `date` as line 1; the data file
 *  by its name, or (`fullDataPath`, the session file) by its full path. */
std::string projectFileBytes(const Workspace& ws, const plat::WindowQuery& windows, const std::string& date,
                             bool fullDataPath = false);

/** True when the path names the session file (ends in "VelLastSession.VC3", any case). */
bool isSessionFile(const std::string& path);

/** Asks for the comment (not for the session file) and writes the project;
 *  false after the message titled "Fehler beim Abspeichern der Projektdatei"
 *  (of the session file: "... der Sitzungs-Datei"). */
bool WriteProjectFile(Workspace& ws, const std::string& path, const plat::WindowQuery& windows,
                      CommentInput& comments, plat::Messages& msgs, const std::string& date = shortDateToday());

/** Reads a project into the workspace. On success returns true and the bare
 *  name of its data file in `dataName` (empty when none, or when the name is
 *  refused with a warning naming the file and the line: not a *.VE3, or
 *  holding a control character; the session file gives the path it keeps).
 *  A file that cannot be read, or names a model outside 1..20 and 100,
 *  changes nothing and gives the message titled " Ausführung nicht möglich ". */
bool ReadProjectFile(Workspace& ws, const std::string& path, std::string& dataName, plat::Messages& msgs);

/** Takes what a project file held into the workspace (all but the data file). */
void applyProjectContents(Workspace& ws, const ProjectContents& p);

/** Where the data file of a project is: at the full path a session gives
 *  when it is there, else beside the project file, else in the
 *  program folder (that path also when the file is in neither place, so that
 *  loading it reports it missing). Empty when the project names none. */
std::string ProjectDataFilePath(const std::string& projectPath, const std::string& dataName,
                                const std::string& programFolder);

/** "aktuelles Projekt speichern unter ...": save dialog, then WriteProjectFile.
 *  The written file becomes ProjFile (with ProjTitel and ProjDir); false when
 *  cancelled or not written, and then they stay as they were. */
bool SaveProjectDialog(Workspace& ws, plat::FileDialogs& dialogs, const plat::WindowQuery& windows,
                       CommentInput& comments, plat::Messages& msgs);

struct ProjectLoadOutcome {
    bool ok = false;
    bool cancelled = false;
};

/** "existierendes Projektfile laden": the own file-open dialog with `path` as
 *  preset, then ReadProjectFile; `path` becomes the chosen file. */
ProjectLoadOutcome LoadProjectDialog(Workspace& ws, std::string& path, std::string& dataName,
                                     FileOpenDialog& dialog, plat::Messages& msgs);

/** The part of a path after its last separator. */
std::string FileTitleOf(const std::string& path);

} // namespace vel
