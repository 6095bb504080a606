#include "chartdesign/sheet_design.h"

#include "shared/workspace.h"

namespace vel {

namespace {

constexpr int32_t kBlack = rgb(0, 0, 0), kWhite = rgb(255, 255, 255);
constexpr int32_t kLightGrey = rgb(251, 251, 251), kPaleGrey = rgb(245, 245, 245);

// "Gesamtblatt weiß": a white sheet with black axes, texts and grid, the grid
// in the user's line style.
constexpr SheetScheme kWhiteSheet{
    .chartBack = kWhite, .headerText = kBlack, .headerBack = kWhite, .footerText = kBlack, .footerBack = kWhite,
    .areaBack = kWhite, .areaFore = kBlack, .plotBack = kWhite, .plotFramed = true,
    .gridPattern = kGridOfUser, .gridColour = kBlack, .gridSwatchFromChart = true,
    .legendText = kBlack, .legendBack = kWhite,
    .FarbeInnenrand = kWhite, .FarbeAussenrand = kWhite, .FarbeZeichenflaeche = kWhite,
    .FarbeGitter = kBlack, .FarbeAchsen = kBlack, .FarbeKopfText = kBlack, .FarbeKopf = kWhite,
    .LegendeTextFarbe = kBlack, .LegendeFarbe = kWhite,
    .swatch = {kWhite, kWhite, kWhite}};

// "PA hellgrau  Standard-Einstellung": the white sheet with a light grey plot area.
constexpr SheetScheme lightGreyPlotArea(SheetScheme s) {
    s.plotBack = s.FarbeZeichenflaeche = s.swatch[0] = kLightGrey;
    return s;
}
constexpr SheetScheme kStandardSheet = lightGreyPlotArea(kWhiteSheet);

// "Gesamtrand grau": a pale grey border round a white plot area; grid and frame stay.
constexpr SheetScheme kGreyBorder{
    .chartBack = kPaleGrey, .headerText = kBlack, .headerBack = kPaleGrey, .footerText = kBlack,
    .footerBack = kPaleGrey, .areaBack = kPaleGrey, .areaFore = kBlack, .plotBack = kWhite,
    .legendText = kBlack, .legendBack = kWhite,
    .FarbeInnenrand = kPaleGrey, .FarbeAussenrand = kPaleGrey, .FarbeAussenrandVG = kBlack,
    .FarbeZeichenflaeche = kWhite, .FarbeAchsen = kBlack, .FarbeKopfText = kBlack,
    .FarbeKopf = kWhite, // the variable, while the header itself turns pale grey
    .LegendeTextFarbe = kBlack, .LegendeFarbe = kWhite,
    .swatch = {kWhite, kPaleGrey, kPaleGrey}};

// "Gesamtblatt schwarz": white on black with a white dotted grid, whatever grid
// kind was chosen; the header variables, the frame and the grid swatch stay.
constexpr SheetScheme kBlackSheet{
    .chartBack = kBlack, .headerText = kWhite, .headerBack = kBlack, .footerText = kWhite, .footerBack = kBlack,
    .areaBack = kBlack, .areaFore = kWhite, .plotBack = kBlack,
    .gridPattern = kGridDotted, .gridColour = kWhite,
    .legendText = kBlack, .legendBack = kWhite,
    .FarbeInnenrand = kBlack, .FarbeAussenrand = kBlack, .FarbeAussenrandVG = kWhite,
    .FarbeZeichenflaeche = kBlack, .FarbeGitter = kWhite, .FarbeAchsen = kWhite,
    .LegendeTextFarbe = kBlack, .LegendeFarbe = kWhite,
    .swatch = {kBlack, kBlack, kBlack}};

// The first chart's colours: the standard sheet's, but the outer border's
// foreground white and the plot-area button a shade darker than the area.
constexpr SheetScheme kAtLoad{
    .headerBack = kWhite, .plotBack = kLightGrey, .legendText = kBlack, .legendBack = kWhite,
    .FarbeInnenrand = kWhite, .FarbeAussenrand = kWhite, .FarbeAussenrandVG = kWhite,
    .FarbeZeichenflaeche = kLightGrey, .FarbeAchsen = kBlack, .FarbeKopfText = kBlack, .FarbeKopf = kWhite,
    .LegendeTextFarbe = kBlack, .LegendeFarbe = kWhite,
    .swatch = {rgb(240, 240, 240), kWhite, kWhite}};

constexpr std::array<const SheetScheme*, 4> kSchemes{&kStandardSheet, &kWhiteSheet, &kGreyBorder, &kBlackSheet};

} // namespace

const SheetScheme* SheetSchemeOf(int button) {
    return button >= 3 && button <= 6 ? kSchemes[std::size_t(button - 3)] : nullptr;
}

const SheetScheme& StandardColoursAtLoad() { return kAtLoad; }

void ApplySchemeVariables(const SheetScheme& s, Workspace& ws) {
    auto put = [](const SchemeColour& c, int32_t& var) {
        if (c) var = *c;
    };
    put(s.FarbeInnenrand, ws.FarbeInnenrand);
    put(s.FarbeAussenrand, ws.FarbeAussenrand);
    put(s.FarbeAussenrandVG, ws.FarbeAussenrandVG);
    put(s.FarbeZeichenflaeche, ws.FarbeZeichenflaeche);
    put(s.FarbeGitter, ws.FarbeGitter);
    put(s.FarbeAchsen, ws.FarbeAchsen);
    put(s.FarbeKopfText, ws.FarbeKopfText);
    put(s.FarbeKopf, ws.FarbeKopf);
    put(s.LegendeTextFarbe, ws.LegendeTextFarbe);
    put(s.LegendeFarbe, ws.LegendeFarbe);
}

std::optional<std::array<int, 2>> GridPatterns(int kind, int gitterStil) {
    switch (kind) {
    case 0: return std::array{kGridNone, kGridNone};
    case 1: return std::array{kGridNone, gitterStil};
    case 2: return std::array{gitterStil, kGridNone};
    case 3: return std::array{gitterStil, gitterStil};
    default: return std::nullopt;
    }
}

int GridStyleOfOption(int index) { return index == 1 ? kGridSolid : kGridDotted; }

GridChoice GridChoiceOf(int xPattern, int yPattern, int gitterStil) {
    const bool x = xPattern != kGridNone, y = yPattern != kGridNone;
    const int kind = x && y ? 3 : x ? 2 : y ? 1 : 0;
    const int shown = x ? xPattern : y ? yPattern : gitterStil;
    return {kind, shown == kGridSolid ? 1 : 0};
}

} // namespace vel
