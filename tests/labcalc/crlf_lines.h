#pragma once
// Splits a text at its CR LF line breaks (a text without any is one line).
#include <string>
#include <vector>

inline std::vector<std::string> crlfZeilen(const std::string& t, size_t ab = 0) {
    std::vector<std::string> zeilen;
    for (size_t a = ab;;) {
        const size_t e = t.find("\r\n", a);
        zeilen.push_back(t.substr(a, e == std::string::npos ? e : e - a));
        if (e == std::string::npos) return zeilen;
        a = e + 2;
    }
}
