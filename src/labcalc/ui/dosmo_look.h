#pragma once
// Dosmo's look shared by its windows: places in twips, the colours of result
// boxes, action buttons and refusals, and the text box helpers.
#include <QColor>
#include <QFont>
#include <QString>

#include <string>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace dosmo::ui {

inline const QColor kHellgelb(255, 255, 192);  // result boxes
inline const QColor kHellgruen(192, 255, 192); // action buttons
inline const QColor kHellrot(255, 128, 128);   // temperature below absolute zero
inline const QColor kRot(255, 0, 0);           // refused formula

/** Places `w` at left, top with width and height in twips (height < 0 keeps
 *  the widget's own height; a push button is made wide enough for its caption). */
void platziere(QWidget* w, double left, double top, double width, double height = -1);
/** Moves `w` to left, top in twips. */
void verschiebe(QWidget* w, double left, double top);
/** Pixels for horizontal / vertical twips on the screen of `w`. */
int px(double twips, const QWidget* w);
int pxY(double twips, const QWidget* w);

/** Background and text colour of a widget. */
void setzeFarben(QWidget* w, const QColor& hintergrund, const QColor& text);
QColor hintergrund(const QWidget* w);
QColor textfarbe(const QWidget* w);

/** The font of Dosmo's windows: a narrow sans serif of `points` size, so that
 *  the texts fit the places the windows were laid out for. */
QFont dosmoSchrift(double points = 8, bool fett = false);
/** The fixed-pitch font of the listings. */
QFont festeSchrift(double points);

/** A button in the light green of Dosmo's action buttons. */
void gruenerKnopf(QWidget* button);

/** Esc presses `button` while the focus is anywhere in `window` (each MDI
 *  child has its own, so two open children don't compete for the key). */
void escDrueckt(QAbstractButton* button, QWidget* window);

/** CR LF texts of the core as a Qt text. */
QString qtText(const std::string& crlf);

/** Selects the whole text of a box once the focus has settled (a mouse click
 *  would otherwise place the cursor after the selection was made). */
void waehleAllesBeimFokus(QLineEdit* box);

} // namespace dosmo::ui
