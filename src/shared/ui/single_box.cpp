#include "shared/ui/single_box.h"

#include "platform/messages.h"
#include "shared/general.h"
#include "platform/numtext.h"

#include <QLineEdit>

namespace vel {

bool RefuseBeyondSingle(QLineEdit* box, QString& held, const std::string& input, plat::Messages& msgs,
                        const std::string& title) {
    const QString text = box->text();
    if (num::fitsSingle(num::val(text.toStdString()))) {
        held = text;
        return false;
    }
    // the box takes back what it held (its handler runs again on that), so
    // that nothing beyond the range is stored
    box->setText(held);
    msgs.msgBox(OutOfRangeText(text.toStdString(), input), plat::Critical, title);
    return true;
}

} // namespace vel
