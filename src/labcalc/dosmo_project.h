#pragma once
// Dosmo's project file (*.DS2), also used as the session file written at
// every exit: start option, open tool, the mixture components and settings,
// the converter's last units and the last molar-mass formula, one item a
// line, CR LF, numbers always with "." (43 + 7 x components lines).
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "platform/textfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace dosmo {

// Names under which Dosmo's windows register, for IsFormLoaded.
inline constexpr std::string_view kFrmUnits = "Frmunits";
inline constexpr std::string_view kFrmCalcMolmasse = "frmCalcMolmasse";
inline constexpr std::string_view kFrmGemische = "frmGemische";
inline constexpr std::string_view kFrmDruckblatt = "frmDruckblatt";
inline constexpr std::string_view kFrmDosOptions = "frmDosOptions";

inline constexpr const char* kTitelSpeicherFehler = "Fehler beim Abspeichern der Sitzungs-Datei";
inline constexpr const char* kTitelProjektSpeicherFehler = "Fehler beim Abspeichern der Projektdatei";

/** The tool to remember: when neither the molar-mass nor the mixture
 *  calculator is open, 1 if the unit converter is open, else 0; otherwise
 *  the last tool chosen from the menu stays. */
void aktivesWerkzeugPruefen(DosmoState& s, const plat::WindowQuery& fenster);

/** The file's text for the state as it is (written on `datum`, "dd.mm.yy").
 *  An empty `LetzteFormel` becomes a single blank, as the file keeps it. */
std::string projektText(DosmoState& s, const std::string& datum);

/** Writes the project or session file through a temporary file, so a failed
 *  write leaves the older file whole; a failure is shown with the system's
 *  reason, titled "Fehler beim Abspeichern der Sitzungs-Datei" for the
 *  session file (SitzungsDatei) and "... der Projektdatei" for any other. */
bool speichereProjekt(DosmoState& s, const std::string& pfad, const std::string& datum, plat::Messages& msg);

/** What a read found. */
struct ProjektGelesen {
    bool geoeffnet = false;        // the file could be read at all
    bool werkzeugGelesen = false;  // line 3 held a tool code to reopen
    std::vector<std::string> verweigert; // values that were refused, one "- Zeile n, ..." line each
    int abgebrochenInZeile = 0;    // the text was cut: the first line missing or without its end; nothing taken
};

/** Reads a project text into the state item by item (comma-separated items,
 *  a text may be enclosed in double quotes). A text cut short (one of the
 *  lines its layout places is missing or lacks its line end) changes nothing
 *  and names that line in `abgebrochenInZeile`; lines after the last are not
 *  read. Values that are no number of their field (a text, a whole number
 *  beyond 16 bits, 1E999) or out of its range (start option other than 0
 *  and 1, component count outside 2..6, mode outside 0..5, unknown tool
 *  codes, quantities and units beyond the table) are refused: they keep their
 *  old value and are listed in `verweigert` with their line ("- Zeile 7,
 *  Modus der Mischungsrechnung: 99999"; a value of unreadable bytes is not
 *  quoted); after a refused count nothing further is read. With
 *  `nurStartOption` only line 1 is read, silently (the whole read after it
 *  names what it refuses). The unit table must be filled (units beyond it
 *  are refused). */
ProjektGelesen liesProjektText(DosmoState& s, std::string_view text, bool nurStartOption);

/** A project holds some 50 short lines. */
inline constexpr vel::FileLimit kProjektDateiGrenze{1u << 20, "eine Dosmo-Projektdatei"};

/** Reads the file `pfad`; a file that cannot be read changes nothing: a
 *  missing one (no session yet) silently, any other (a folder, a pipe, no
 *  permission, far too large for a project, cut short) with its name and the
 *  reason (and the line where a cut file ends; the start-option read says
 *  nothing, the whole read after it does). Refused values are shown in one
 *  warning. */
ProjektGelesen ladeProjekt(DosmoState& s, const std::string& pfad, plat::Messages& msg);

/** The saved tool window to reopen after a load: 0 none, 1 converter, 3
 *  molar-mass calculator, 21..26 the mixture menu item 20 + index. */
inline bool istWerkzeugCode(int v) { return v == 0 || v == 1 || v == 3 || (v >= 21 && v <= 26 && v != 24); }

} // namespace dosmo
