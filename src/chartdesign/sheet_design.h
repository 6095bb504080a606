#pragma once
// The sheet of the chart: the four ready-made colour schemes, the grid kinds
// and the ranges of the margin bars, as data the design dialog applies.
#include <array>
#include <cstdint>
#include <optional>

namespace vel {

struct Workspace;

/** A colour a scheme sets, or nothing where it leaves the setting as it is. */
using SchemeColour = std::optional<int32_t>;

/** Grid line patterns handed to the chart. */
inline constexpr int kGridNone = 1, kGridSolid = 2, kGridDotted = 4;
/** A scheme's grid pattern that is the user's line style (GitterStil). */
inline constexpr int kGridOfUser = -1;

/** What one scheme button sets: chart looks, colour variables and swatches. */
struct SheetScheme {
    // The chart.
    SchemeColour chartBack{}, headerText{}, headerBack{}, footerText{}, footerBack{};
    SchemeColour areaBack{}, areaFore{}; // area around the plot area; its foreground colours axes and frame
    SchemeColour plotBack{};
    std::optional<bool> plotFramed{};
    int gridPattern = 0; // 0 leaves it, kGridOfUser, or a pattern code for both axes
    SchemeColour gridColour{};
    bool gridSwatchFromChart = false; // the grid-colour button shows the x grid's colour
    SchemeColour legendText{}, legendBack{};
    // The colour variables the chart window restores from.
    SchemeColour FarbeInnenrand{}, FarbeAussenrand{}, FarbeAussenrandVG{}, FarbeZeichenflaeche{}, FarbeGitter{};
    SchemeColour FarbeAchsen{}, FarbeKopfText{}, FarbeKopf{}, LegendeTextFarbe{}, LegendeFarbe{};
    // Swatches of the three buttons of the own design (plot area, inner, outer border).
    std::array<SchemeColour, 3> swatch{};
};

/** The scheme of scheme button 3..6; nothing for another button. */
const SheetScheme* SheetSchemeOf(int button);
/** The colours a chart window takes at its load while StandardFarben is set:
 *  a light grey plot area on white, black texts and axes; the grid keeps its
 *  stored colour. */
const SheetScheme& StandardColoursAtLoad();
/** Writes the colour variables a scheme sets. */
void ApplySchemeVariables(const SheetScheme& s, Workspace& ws);

/** Patterns of the x and y grid for a grid kind 0..3 and the user's line
 *  style; nothing for another kind. */
std::optional<std::array<int, 2>> GridPatterns(int kind, int gitterStil);
/** The line style of the line-style option 0 "punktiert" or 1 "volle Linie". */
int GridStyleOfOption(int index);
/** The grid kind (0..3) and line-style option (0 "punktiert", 1 "volle Linie")
 *  that show a chart's x and y grid patterns; a shown grid in another dash
 *  reads as dotted, and with no grid the option is the user's line style. */
struct GridChoice {
    int kind, option;
};
GridChoice GridChoiceOf(int xPattern, int yPattern, int gitterStil);

/** Range and small step a margin bar takes at its first change. */
struct MarginBar {
    int min, max, smallStep;
};
enum MarginSide : int { MarginLeft = 0, MarginRight = 1, MarginTop = 2, MarginBottom = 3 };
inline constexpr std::array<MarginBar, 4> kMarginBars{{{0, 200, 3}, {0, 200, 3}, {0, 100, 3}, {30, 120, 3}}};

} // namespace vel
