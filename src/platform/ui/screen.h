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

/** A window of its own (a table, a dialog) opens where the workspace says,
 *  but never over the main window's menu bar and tool bar: shown there, it
 *  moves down below them. Watches `w` from now on, for every showing. */
void keepOffMainMenu(QWidget* w);

/** The highest place (screen pixels, the window's own top) at which `w`
 *  covers no main window's menu bar and tool bar: 0 without a main window.
 *  For a window that keeps to the top of the screen. */
int topBelowMainMenu(const QWidget* w);

/** The folder of the running program file (UTF-8, "/" separators). */
std::string programFolder();

} // namespace plat
