#pragma once
// The concentration-time window's computations without its window: the input
// checks of its two buttons, the Michaelis constant of model 10 and the text
// of the value table with its file form.
#include "shared/workspace.h"

#include <array>
#include <cstdint>
#include <string>

namespace vel {

/** Which of the window's input boxes are shown; the checks of k2, k3 and
 *  c0(B) apply only to boxes the model shows. */
struct CtInputsShown {
    bool c0B = false;   // Inp(1)
    bool k2 = false;    // kCombo(2)
    bool k3 = false;    // kCombo(3)
};

/** The diagram kind of the model's own curves, whatever kind an evaluation
 *  left in DiagrammTyp: its concentration kind ModelNr (1..20), or its rate
 *  kind ModelNr + 50 while the rate window is shown (RateModus). */
int16_t ModelDiagramKind(const Workspace& ws);

/** Checks of "c-t-Diagramm zeichnen" on the values already read into the
 *  workspace: one "- " line per problem, each ending in CR LF; "" when all
 *  hold. A non-positive order of model 20 is reset to 1.5 (orderReset true). */
std::string CheckDrawInputs(Workspace& ws, const CtInputsShown& shown, bool& orderReset);

/** Checks of "Werte- Tabelle " (no order reset). */
std::string CheckListInputs(const Workspace& ws, const CtInputsShown& shown);

/** Caption of the Michaelis constant KM = (k2 + k3) / k1 (MichaelisConstant).
 *  Only while k1 > 0 (else ""); a KM beyond the Single range is not shown
 *  (the caption ends at "="). */
std::string MichaelisCaption(const Workspace& ws);
inline constexpr const char* kMichaelisRange = "(reale Größenordnung KM/(mol/L) = 0.01...0.00001)";

/** A value-table cell: exactly 14 characters, left-aligned, cut or filled with blanks. */
std::string TableCell(const std::string& content);

/** Header cells 0..4 of the value table for the current model and mode
 *  (concentration, rate, Michaelis-Menten), each 14 characters. */
std::array<std::string, 5> TableHeaderCells(const Workspace& ws);

/** Species slot (1..5) listed in value-table column 1..4 of a model; 0 for an empty column. */
int TableColumnSlot(int model, int column);

/** The value table of the last computed course: an empty first line, the
 *  header, one empty line (two in the rate and Michaelis-Menten modes) and
 *  one line per point 0..AnzIntervalle, each line 6 blanks and five cells
 *  joined by tabs; numbers with the system's decimal separator. No line end
 *  after the last line. */
std::string SimTableText(const Workspace& ws, char decimalSep);

/** Contents of the value-table file: the text in double quotes (quotes inside
 *  are not doubled) and a line end, 8-bit in the system code page. */
std::string SimTableFileBytes(const std::string& tableText);

} // namespace vel
