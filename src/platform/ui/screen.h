#pragma once
// Screen measures in twips and the program folder, taken from Qt.
#include <string>

class QAbstractButton;
class QWidget;

namespace plat {

/** Pixels for a horizontal / vertical length in twips, at the logical DPI of
 *  the screen showing `w` (the primary screen when w is null). */
int twipsToPixelsX(double twips, const QWidget* w = nullptr);
int twipsToPixelsY(double twips, const QWidget* w = nullptr);
/** Whole twips for a horizontal / vertical length in pixels. */
int pixelsToTwipsX(double pixels, const QWidget* w = nullptr);
int pixelsToTwipsY(double pixels, const QWidget* w = nullptr);

/** Twips in one horizontal / vertical pixel of the screen showing `w`, for
 *  drawing at fractions of a pixel. */
double twipsPerPixelX(const QWidget* w = nullptr);
double twipsPerPixelY(const QWidget* w = nullptr);

/** Width and height of the primary screen in whole twips. */
int screenWidthTwips();
int screenHeightTwips();

/** The width a button needs to show its caption whole, in the style's own
 *  measure of a caption (without the least width the style gives every button). */
int captionWidth(const QAbstractButton* b);

/** The folder of the running program file (UTF-8, "/" separators). */
std::string programFolder();

} // namespace plat
