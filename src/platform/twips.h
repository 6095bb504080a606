#pragma once
// Twips: window places and sizes are kept in twips, 1440 to the inch; the GUI
// converts them with the screen's logical resolution (dots per inch).
#include <cmath>

namespace plat {

inline constexpr int TwipsPerInch = 1440;

/** Whole pixels for a length in twips at `dpi` dots per inch. */
inline int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / TwipsPerInch));
}

/** Twips in one pixel at `dpi` dots per inch, for drawing at fractions of a pixel. */
inline double twipsPerPixel(double dpi) { return TwipsPerInch / dpi; }

/** Whole twips for a length in pixels at `dpi` dots per inch. */
inline int pixelsToTwips(double pixels, double dpi) {
    return static_cast<int>(std::lround(pixels * TwipsPerInch / dpi));
}

} // namespace plat
