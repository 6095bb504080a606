#pragma once
// Splits a text at its CR LF line breaks (a text without any is one line).
#include <string>
#include <vector>

namespace testing_support {

/** The lines of `text` from byte `from` on, without their CR LF. */
inline std::vector<std::string> crlfLines(const std::string& text, std::size_t from = 0) {
    std::vector<std::string> lines;
    for (std::size_t a = from;;) {
        const std::size_t e = text.find("\r\n", a);
        lines.push_back(text.substr(a, e == std::string::npos ? e : e - a));
        if (e == std::string::npos) return lines;
        a = e + 2;
    }
}

} // namespace testing_support
