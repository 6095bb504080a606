/*
 * Holds the rules behind the chart's design pages that need no window: reading and checking
 * ranges, picture formats, print placement, and the texts for questions and the clipboard. Box
 * texts come in as typed and go through num::val, and the checking functions return a message that
 * is empty when nothing is refused. RangeBeyondSingle belongs before ReadRangeBoxes and
 * PlacementRefusal before PlaceOnPage, because the second of each pair converts without checking.
 * Apart from constant tables nothing is kept between calls.
 */
#include "chartdesign/chart_design.h"

#include "chart/curve_calc.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <cmath>

namespace vel {

// The order is x(min), x(max), y(min), y(max), which RangeAccepted and RangeBeyondSingle rely on.
// The cast has no result defined by the language for a number beyond float's range.
std::array<float, 4> ReadRangeBoxes(const std::array<std::string, 4>& texts) {
    std::array<float, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) r[i] = static_cast<float>(num::val(texts[i]));
    return r;
}

// Both comparisons are strict, so a range of no width, such as 5 to 5, is refused, and so is one
// with a NaN limit.
bool RangeAccepted(const std::array<float, 4>& r) { return r[0] < r[1] && r[2] < r[3]; }

std::string RangeBeyondSingle(const std::array<std::string, 4>& texts, const std::string& nl) {
    static const char* const names[] = {"x(min)", "x(max)", "y(min)", "y(max)"};
    std::string m;
    for (std::size_t i = 0; i < 4; ++i) {
        // Tested as a double, since after narrowing the excess could no longer be told. Each box
        // that fails adds its own line.
        if (num::fitsSingle(num::val(texts[i]))) continue;
        if (!m.empty()) m += nl;
        m += OutOfRangeText(texts[i], names[i]);
    }
    return m;
}

std::string FileRangeRefusal(double min, double max, bool logarithmic) {
    // Must come first: the casts to float below need limits that fit.
    if (!(num::fitsSingle(min) && num::fitsSingle(max)))
        return "Grenze außerhalb des Single-Bereichs (" + num::singleText(static_cast<float>(-num::kSingleMax)) + " bis" +
               num::singleText(static_cast<float>(num::kSingleMax)) + ")";
    // As the range page shows the range and reads it back.
    const std::string lo = num::singleText(static_cast<float>(min)), hi = num::singleText(static_cast<float>(max));
    // One axis fills both pairs, so the four-value test serves for it. Limits that differ as
    // doubles can meet as floats: 1.00000001 and 1.00000002 both become 1 and are refused.
    const std::array<float, 4> r = ReadRangeBoxes({lo, hi, lo, hi});
    if (!RangeAccepted(r)) return kRangeRefused;
    // The minimum is already known to be the smaller limit, so testing it alone is enough: 0 to
    // 100 is refused, 0.1 to 100 passes.
    if (logarithmic && r[0] <= 0) return "Eine logarithmische Achse braucht einen Bereich oberhalb von 0.";
    return {};
}

std::string MeasuredPointQuestion(int n, int point, int set, float x, float y, const std::string& nl) {
    const std::string count = n == 1 ? "Dieser Messpunkt-Satz enthält 1 Einzel-Messpunkt"
                                     : "Dieser Messpunkt-Satz enthält " + std::to_string(n) + " Einzel-Messpunkte";
    return "(Hinweis: RECHTS-Klick auf einen Punkt" + nl + "öffnet das Messpunkt-Bearbeitungsfenster)" + nl + nl + nl +
           count + nl + nl + "Punkt " + std::to_string(point) + " des Punktsatzes #" + std::to_string(set) + nl +
           "mit den Koordinaten x =" + num::singleText(x) + ",  y =" + num::singleText(y) + " " + nl +
           "wirklich löschen?" + nl + nl;
}

std::string CurvePointQuestion(float x, float y, const std::string& nl) {
    return "(Hinweis: Rechts-Klick auf eine Kurve" + nl + "öffnet Kurven-Bearbeitungsfenster)" + nl + nl + nl +
           "Punkt x =" + num::singleText(x) + ",  y =" + num::singleText(y) + nl + "wirklich löschen?" + nl + nl;
}

// Entry 0 holds the number of points in its first value, and the points follow from entry 1. With
// three points, removing point 2 moves the third to entry 2 and sets the count to 2. A count
// larger than the entries present leaves the list untouched, as does a point outside 1 to n.
void RemoveListPoint(PointList& list, int point) {
    if (list.empty()) return;
    const int n = static_cast<int>(std::lrint(list[0][0]));
    if (point < 1 || point > n || n >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + point);
    list[0][0] = static_cast<float>(n - 1);
}

// The lists live as long as the program, so the returned reference stays valid. Their order
// matters: DefaultPictureChoice gives positions in them.
const std::vector<PictureChoice>& PictureChoices(int target) {
    // Format codes as the chart takes them: 1 BMP, 5 PNG, 6 SVG, 3 the vector
    // picture (PDF in a file, PDF and a bitmap on the clipboard).
    static const std::vector<PictureChoice> clipboard = {
        {"Bitmap-Grafik", 1, "", ""},
        {"Vektor-Grafik", 3, "", ""},
    };
    static const std::vector<PictureChoice> file = {
        {"Bitmap (.BMP)", 1, ".BMP", "Bitmap-file (*.BMP)|*.BMP"},
        {"Bitmap (.PNG)", 5, ".PNG", "PNG-Bild (*.PNG)|*.PNG"},
        {"Vektor-Grafik (.SVG)", 6, ".SVG", "SVG-Vektorgrafik (*.SVG)|*.SVG"},
        {"Vektor-Grafik (.PDF)", 3, ".PDF", "PDF-Dokument (*.PDF)|*.PDF"},
    };
    static const std::vector<PictureChoice> none;
    return target == ToClipboard ? clipboard : target == ToFile ? file : none;
}

// Positions count from 0: the vector picture for the clipboard, SVG for a file, and -1 where there
// is no list. Reordering a table above means changing these too.
int DefaultPictureChoice(int target) { return target == ToClipboard ? 1 : target == ToFile ? 2 : -1; }

double CentimetreValue(std::string_view text) { return num::val(text); }

namespace {
// Whole printer pixels; a half goes to the even neighbour, the rule of the program's whole-number conversions.
long roundEven(double v) { return std::lrint(v); }
} // namespace

PrintPlacement PlaceOnPage(std::string_view left, std::string_view top, std::string_view width,
                           std::string_view height, double twipsPerPixelX, double twipsPerPixelY) {
    constexpr double kTwipsPerCm = 567;
    PrintPlacement p;
    // Half a centimetre comes off the two positions but not the sizes. At 15 twips per pixel a
    // left edge of "2" gives 1.5 * 567 / 15 = 56.7, so 57, and a width of "10" gives 378. A
    // position below 0.5 becomes negative.
    p.left = int(roundEven((CentimetreValue(left) - 0.5) * kTwipsPerCm / twipsPerPixelX));
    p.top = int(roundEven((CentimetreValue(top) - 0.5) * kTwipsPerCm / twipsPerPixelY));
    p.width = int(roundEven(CentimetreValue(width) * kTwipsPerCm / twipsPerPixelX));
    p.height = int(roundEven(CentimetreValue(height) * kTwipsPerCm / twipsPerPixelY));
    return p;
}

std::string PointLegendOwnText(std::string_view legend, int set) {
    // The set's number is part of the prefix: for set 3, "P.3  c(A)" gives "c(A)", while for set 4
    // the same text comes back unchanged.
    const std::string prefix = "P." + std::to_string(set) + "  ";
    if (legend.substr(0, prefix.size()) == prefix) legend.remove_prefix(prefix.size());
    return std::string(legend);
}

std::string PlacementRefusal(std::string_view left, std::string_view top, std::string_view width,
                             std::string_view height, double twipsPerPixelX, double twipsPerPixelY, const std::string& nl) {
    constexpr double kTwipsPerCm = 567, kMostPixels = 1e9; // far beyond any page, well inside int
    const struct {
        std::string_view text;
        const char* name;
        double twipsPerPixel;
    } boxes[] = {{left, "Rand links", twipsPerPixelX},
                 {top, "Rand oben", twipsPerPixelY},
                 {width, "Breite", twipsPerPixelX},
                 {height, "Höhe", twipsPerPixelY}};
    std::string m;
    for (const auto& b : boxes) {
        const double cm = CentimetreValue(b.text);
        // Written as the condition for passing, so a NaN or infinite quotient is reported too. The
        // bound is what keeps PlaceOnPage's conversions to int in range.
        if (num::fitsSingle(cm) && std::fabs(cm * kTwipsPerCm / b.twipsPerPixel) <= kMostPixels) continue;
        if (!m.empty()) m += nl;
        m += OutOfRangeText(b.text, b.name);
    }
    return m;
}

// Skips outer blanks and the first two characters and reads the rest as a number, so "K 12" gives
// 12. A result of 0 means no curve; negative numbers can come through, so callers check the range.
int CurveOfTabCaption(std::string_view caption) {
    std::size_t a = caption.find_first_not_of(' ');
    std::size_t b = caption.find_last_not_of(' ');
    if (a == std::string_view::npos) return 0;
    std::string_view t = caption.substr(a, b - a + 1);
    if (t.size() <= 2) return 0;
    const double v = num::val(t.substr(2));
    // Keeps lrint to values it can convert.
    if (!std::isfinite(v) || std::fabs(v) > 32767) return 0;
    return static_cast<int>(std::lrint(v));
}

// The codes do not map in ascending order: 3 stays 3 while 4 becomes 2. Any code not listed gives
// style 0.
int KStilOfPattern(int patternCode) {
    switch (patternCode) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    case 7: return 4;
    default: return 0;
    }
}

std::string CurvePointHowTo(const std::string& nl) {
    return "1) Schalten Sie den Kurvenstil der betreffenden Kurve" + nl +
           "    von \"Kurve normal\" auf \"nur Einzelpunkte\" um." + nl + nl +
           "2) Klicken Sie dann mit der LINKEN Maustaste" + nl + "    auf den zu löschenden Kurvenpunkt.";
}

std::string CurveClipboardText(const std::vector<double>& xs, const std::vector<double>& ys, char decimalSep) {
    std::string out;
    // Stops at the shorter list, so three x and two y values give two lines, and an empty list
    // gives an empty text. Values are narrowed to float before they are written.
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        out += generalNumber(static_cast<float>(xs[i]), decimalSep) + "\t" +
               generalNumber(static_cast<float>(ys[i]), decimalSep) + "\r\n";
    return out;
}

} // namespace vel
