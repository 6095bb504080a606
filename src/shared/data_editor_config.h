#pragma once
// How the measured-data editor looks for the current model and data: which
// captions it shows and which fields and buttons accept input. Computed here,
// applied by the editor (or through its controls by name).
#include "platform/forms.h"
#include "shared/workspace.h"

#include <array>
#include <optional>
#include <string>

namespace vel {

/** What to change on one control; an empty member leaves that property as it is. */
struct ControlState {
    std::optional<bool> enabled;
    std::optional<std::string> caption;
    std::optional<std::string> toolTip;
};

/** The editor's controls by their names (see the editor for their places). */
struct DataEditorConfig {
    std::array<ControlState, 9> y;        // input fields: 0 time or r(P), 1..5 c, 6 lambda, 7 T, 8 k
    std::array<ControlState, 7> Bz1;     // captions of the input fields
    std::array<ControlState, 10> lblKopf; // grid column headers 1..9
    ControlState lambda_infin, Label2, Label3;
    ControlState TSort, TemperaturSort;
    ControlState cmdDraw_ct, cmdDraw_Tk, cmdDraw_rcS;
};

/** The editor's configuration for ModelNr, EnzymRS, ZeitEinheit and the
 *  point counts AnzkT, AnzrS, Anzct. */
DataEditorConfig ConfigureDataEditor(const Workspace& ws);

/** Writes the configuration into the editor's controls by name. */
void applyDataEditorConfig(const DataEditorConfig& cfg, plat::FormControls& editor);

} // namespace vel
