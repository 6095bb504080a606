#pragma once
// Expected number texts as the windows show them: with the system's decimal
// separator, so the window tests hold under any locale they are run in.
#include <QLocale>
#include <QString>

#include <cctype>
#include <string>

namespace testing_support {

/** `text` with every point that stands between two digits as the system's separator. */
inline std::string sysDec(std::string text) {
    const std::string sep = QLocale::system().decimalPoint().toStdString();
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = text.size(); i-- > 1;) // from the back: earlier positions stay valid
        if (text[i] == '.' && i + 1 < text.size() && digit(text[i - 1]) && digit(text[i + 1])) text.replace(i, 1, sep);
    return text;
}
inline std::string sysDec(const char* text) { return sysDec(std::string(text)); }
inline QString sysDecQ(const char* text) { return QString::fromStdString(sysDec(std::string(text))); }

} // namespace testing_support
