#pragma once
// A number box whose value is stored as a Single: what it holds is refused
// as soon as it leaves the Single range, before anything stores it.
#include <QString>

#include <string>

class QLineEdit;
namespace plat {
class Messages;
}

namespace vel {

/** A number in `box` that a Single cannot hold (a box would show "inf"),
 *  typed, pasted or written: refused with the message "Die Zahl "1E40" für
 *  <input> liegt außerhalb des Zahlenbereichs." titled `title`, and the box
 *  takes back `held`, the last text it held; otherwise `held` becomes its
 *  text. Run it first in the box's change handler. True when refused. */
bool RefuseBeyondSingle(QLineEdit* box, QString& held, const std::string& input, plat::Messages& msgs,
                        const std::string& title);

} // namespace vel
