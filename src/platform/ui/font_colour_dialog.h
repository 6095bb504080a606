#pragma once
// The font dialog with a text colour, as the chart's text settings use it: the
// font list of the system plus a colour button, OK and Cancel.
#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

namespace plat {

struct FontChoice {
    QFont font;
    QColor color = Qt::black;
};

/** Shows the dialog starting with `start`; nothing when it was cancelled. */
std::optional<FontChoice> chooseFontAndColour(QWidget* parent, const FontChoice& start);

} // namespace plat
