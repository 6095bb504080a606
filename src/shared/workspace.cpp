#include "shared/workspace.h"

#include <limits>

namespace vel {

namespace {

// Seconds per time unit s, min, h, d, a (a year of 365 days).
constexpr std::array<double, 5> kSekundenJeEinheit{1, 60, 3600, 86400, 365.0 * 86400};

constexpr std::array<const char*, 21> kModelText{
    "",
    "A => P   (n = 0)",
    "A => P   (n = 1)",
    "2A => P   (n = 2)",
    "A + B => P   (n = 2)",
    "A => P   (Autokatalyse)",
    "A => C => P",
    "A + B => C; A + C => P",
    "A <=> P",
    "A + B => C => P",
    "E + S <=> ES => P + E",
    "A => P; A => Q",
    "A + B <=> 2P",
    "A + B => C <=> P",
    "A => C <=> P",
    "A <=> C => P",
    "A => P + Q (Autokatalyse P)",
    "A + B <=> P",
    "A + B <=> C => P",
    "A + B <=> P + Q",
    "A => P, n-ter Ordnung ",
};

} // namespace

Workspace::Workspace() {
    // Arrays in the order the start-up dimensions them.
    redim(tSim, 300);
    for (auto* a : {&cSimA, &cSimB, &cSimC, &cSimP, &cSimQ})
        redim(*a, 300);
    for (auto* a : {&rSimA, &rSimB, &rSimC, &rSimP, &rSimQ})
        redim(*a, 300);
    redim(RegKoeff, 5);
    redim(KurvenPunkte, 2000);
    redim(ExpData, 1);

    // Below the diagonal the whole numbers, above it their reciprocals, so
    // that (i, j) * (j, i) is 1 and the year factors stay exact.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            ZeitFaktor[i][j] = i >= j ? kSekundenJeEinheit[i] / kSekundenJeEinheit[j]
                                      : 1.0 / (kSekundenJeEinheit[j] / kSekundenJeEinheit[i]);

    for (std::size_t i = 0; i < kModelText.size(); ++i)
        ModelText[i] = kModelText[i];
}

void Workspace::setProgramFolder(const std::string& folder) { setProgramFolder(folder, folder, folder); }

void Workspace::setProgramFolder(const std::string& folder, const std::string& filesFolder,
                                 const std::string& dialogFolder) {
    auto prefix = [](const std::string& f) { return f.empty() || f.back() == '/' ? f : f + "/"; };
    ProgramFolder = folder;
    FilesFolder = filesFolder;
    DatDir = ProjDir = OC2Dir = XYDir = TabDir = dialogFolder;
    LastSessionFile = prefix(filesFolder) + "VelLastSession.VC3";
    HelpFile = prefix(folder) + "veloran.chm";
}

void Workspace::setScreenPlaces(double screenWidthTwips, double screenHeightTwips) {
    VelModelLeft = toIntegerTwips(screenWidthTwips - 6600);
    GraphWidthA = toIntegerTwips(0.55 * screenWidthTwips);
    GraphHeightA = toIntegerTwips(0.7 * screenHeightTwips);
}

int16_t toIntegerTwips(double twips) {
    constexpr double lo = std::numeric_limits<int16_t>::min();
    constexpr double hi = std::numeric_limits<int16_t>::max();
    if (std::isnan(twips))
        return 0;
    return static_cast<int16_t>(std::clamp(std::nearbyint(twips), lo, hi));
}

} // namespace vel
