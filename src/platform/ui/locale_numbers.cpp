#include "platform/ui/locale_numbers.h"

#include "platform/numtext.h"

#include <QLocale>

namespace plat {

char systemDecimalSeparator() {
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

std::string systemText(double v, int digits) {
    return num::systemText(v, systemDecimalSeparator(), digits);
}

} // namespace plat
