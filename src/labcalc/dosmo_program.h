#pragma once
// Dosmo as a program: the maker's settings, the start values of a run, the
// menu choices that only change state, the about text and the exit.
#include "labcalc/dosmo_state.h"
#include "platform/messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace dosmo {

// The maker's settings shown in the about box; the web address is fixed here
// and never taken from input.
inline constexpr const char* kHerstellerName = "Dosmo-Entwicklerteam";
inline constexpr const char* kCopyright = "Copyright (c) Dosmo-Entwicklerteam";
inline constexpr const char* kHerstellerAdresse = "https://dosmo.example.org/";
inline constexpr int kVersion[3] = {1, 2, 9};

/** Start-up of a run before any window shows: decimal comma (from the
 *  system's text of 0.75), unit and atom tables, start values, folders. */
void dosmoStart(DosmoState& s, const std::string& programFolder, std::string_view systemTextOfThreeQuarters);

/** Menu "Mischungen", item `index` (1..3, 5, 6; 4 is the separator): sets
 *  `AktivesWerkzeug` and `MischModus`. False for an index that is no mode. */
bool mischModusWaehlen(DosmoState& s, int index);

/** Text of the about box "Labor-Programm Dosmo". */
std::string infoText();

/** Molar-mass calculation of the calculator window: `LetzteFormel` becomes the
 *  cleaned input; a valid formula is appended to the history (at most eight,
 *  oldest first). Returns the text of the result box. */
struct MolmassenAnzeige {
    bool fehler = false;
    std::string text;
};
MolmassenAnzeige berechneMolmasse(DosmoState& s, const std::string& eingabe, std::vector<std::string>& verlauf);

constexpr size_t kMaxVerlauf = 8;

/** The exit: writes the session file (reporting its own errors) before the
 *  program ends. */
void programmBeenden(DosmoState& s, plat::Messages& msg);

} // namespace dosmo
