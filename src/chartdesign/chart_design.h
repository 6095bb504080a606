#pragma once
// The checks, texts and tables of the chart design dialog and of the chart
// window's picture output: what the dialog decides without the screen.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// --- coordinate range ---------------------------------------------------------------

/** Single values of four range boxes (x min, x max, y min, y max), read as every box is. */
std::array<float, 4> ReadRangeBoxes(const std::array<std::string, 4>& texts);
/** Each lower bound below its upper bound (compared as Singles). */
bool RangeAccepted(const std::array<float, 4>& r);
/** The refusal of range boxes whose number lies beyond the Single range (it
 *  would become "inf"), naming each such box and its text; "" when all fit. */
std::string RangeBeyondSingle(const std::array<std::string, 4>& texts, const std::string& nl);
inline constexpr const char* kRangeRefused = "Untere Grenze muss kleiner als obere Grenze sein";
inline constexpr const char* kRangeRefusedTitle = "EINGABE-FEHLER";
/** A logarithmic axis needs a positive minimum. */
inline constexpr const char* kLogNeedsPositive =
    "Eine logarithmische Achse braucht einen Bereich oberhalb von 0." "\r\n"
    "Setzen Sie zuerst das Minimum der Achse auf einen Wert größer als 0.";
inline constexpr const char* kLogRefusedTitle = " Ausführung nicht möglich ";
/** Why the range page cannot take an axis range that a chart file gives (empty
 *  when it can): the range must fit in Singles, keep its lower bound below the
 *  upper as the range boxes show them, and lie above 0 on a logarithmic axis. */
std::string FileRangeRefusal(double min, double max, bool logarithmic);

// --- single points ----------------------------------------------------------------------

/** The question before a measured point is deleted: n points in the set. */
std::string MeasuredPointQuestion(int n, int point, int set, float x, float y, const std::string& nl);
inline constexpr const char* kMeasuredPointTitle = "Löschen eines einzelnen Messpunktes";
/** The question before a curve point is deleted. */
std::string CurvePointQuestion(float x, float y, const std::string& nl);
inline constexpr const char* kCurvePointTitle = "Löschen eines Kurvenpunktes";

/** A point list as the chart's points are copied out: element 0 holds the count
 *  n in its x field, elements 1..n the points (x, y, two further values). */
using PointList = std::vector<std::array<float, 4>>;
/** Removes point `point` (1..n): the following points move up one place and
 *  the count drops by one; a number outside 1..n changes nothing. */
void RemoveListPoint(PointList& list, int point);

// --- picture output -----------------------------------------------------------------------

/** Where a picture goes (BildZiel). */
enum PictureTarget : int { ToClipboard = 1, ToFile = 2, ToPrinter = 3 };

/** One entry of the format list: its text and the format code handed to the chart. */
struct PictureChoice {
    const char* item;
    int format;
    const char* extension; // file pictures: ".BMP", ...
    const char* filter;    // file dialog filter
};
/** The format list of a target (empty for the printer): the file list offers
 *  BMP and PNG bitmaps, SVG and PDF. */
const std::vector<PictureChoice>& PictureChoices(int target);
/** The entry selected when the list is filled. */
int DefaultPictureChoice(int target);

/** A centimetre box read as the program's boxes are, a decimal comma taken as
 *  the point (so "2,5" gives 2.5). */
double CentimetreValue(std::string_view text);
/** Printer scaling modes (DruckModus): 3 the height given, 2 the width given, 0 neither chosen. */
struct PrintPlacement {
    int left = 0, top = 0, width = 0, height = 0; // printer pixels
};
/** The chart's place on the page from the four centimetre boxes: 567 twips to
 *  the centimetre, the margins less 0.5 cm, at the printer's twips per pixel. */
PrintPlacement PlaceOnPage(std::string_view left, std::string_view top, std::string_view width,
                           std::string_view height, double twipsPerPixelX, double twipsPerPixelY);

/** The own part of point set `set`'s legend line, as the point-set page's box
 *  holds it: the line without the "P.<set>  " the page writes before it. */
std::string PointLegendOwnText(std::string_view legend, int set);

/** The refusal of centimetre boxes whose number gives no place on a page
 *  (beyond the Single range of the boxes, or beyond the printer's pixels),
 *  naming each such box and its text; "" when all give one. */
std::string PlacementRefusal(std::string_view left, std::string_view top, std::string_view width,
                             std::string_view height, double twipsPerPixelX, double twipsPerPixelY, const std::string& nl);

/** The curve number of a curve tab caption ("K.12", "K. 3"). */
int CurveOfTabCaption(std::string_view caption);

/** The curve-style entry (0..4) a line-pattern code reads back as: 1 none, 2 solid,
 *  3 dashed, 4 dotted, 7 dash-dot; the other dash codes count as no line. */
int KStilOfPattern(int patternCode);
/** How a single curve point is deleted, as the curve page explains it. */
std::string CurvePointHowTo(const std::string& nl);
/** One "x TAB y CR LF" line per point, Singles in the system's number form. */
std::string CurveClipboardText(const std::vector<double>& xs, const std::vector<double>& ys, char decimalSep);

} // namespace vel
