#pragma once
// Number boxes that show their whole value: wide enough for the widest value
// they can be given (sign, seven significant digits, exponent) in their own
// font, and showing the start of a text the program writes into them.
#include <QString>

class QLineEdit;
class QComboBox;

namespace plat {

/** The widest single-precision text a box can be given ("-1.234567E-38"). */
inline const QString kWidestSingleText = "-8.888888E-38";

/** Pixels a box needs to show `sample` whole in its font, frame included. */
int numberBoxWidth(const QLineEdit* box, const QString& sample = kWidestSingleText);

/** Widens `box` (keeping its left edge) to show `sample` whole, and makes a
 *  text the program writes show from its first character. */
void fitNumberBox(QLineEdit* box, const QString& sample = kWidestSingleText);
/** The same for the editable line of a combo box (the combo grows). */
void fitNumberBox(QComboBox* box, const QString& sample = kWidestSingleText);

/** True when `box` shows its whole current text. */
bool showsWholeText(const QLineEdit* box);

} // namespace plat
