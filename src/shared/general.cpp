#include "shared/general.h"

#include "platform/numtext.h"
#include "platform/run_error.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace vel {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Byte offsets of the characters of a UTF-8 text; a stray byte counts as one character.
std::vector<std::size_t> charStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

} // namespace

bool CheckNumKey(int& keyAscii) {
    switch (keyAscii) {
    case 44: keyAscii = 46; return true; // a decimal comma is stored as a point
    case 8: case 13: case 45: case 46: case 69: case 101: case 127: return true;
    default: return keyAscii >= 48 && keyAscii <= 57;
    }
}

std::string OutOfRangeText(std::string_view typed, std::string_view input) {
    const std::size_t a = typed.find_first_not_of(' ');
    typed = a == std::string_view::npos ? std::string_view() : typed.substr(a, typed.find_last_not_of(' ') - a + 1);
    std::string t = typed.empty() ? std::string("Die Zahl") : "Die Zahl \"" + std::string(typed) + "\"";
    if (!input.empty()) t += " für " + std::string(input);
    return t + " liegt außerhalb des Zahlenbereichs.";
}

std::string OutOfRangeLine(double value, std::string_view input, std::string_view nl) {
    const std::string shown = std::isfinite(value) ? num::doubleText(value) : std::string();
    return "- " + OutOfRangeText(shown, input) + std::string(nl);
}

std::string ShortenPath(const std::string& path, int n) {
    const std::vector<std::size_t> starts = charStarts(path);
    const long len = static_cast<long>(starts.size());
    if (len <= n) return path;
    const std::string result = (len > 3 ? path.substr(0, starts[3]) : path) + "...";
    for (long i = std::max(1L, len - n + 6); i <= len; ++i) {
        const std::size_t at = starts[static_cast<std::size_t>(i - 1)];
        if (isSeparator(path[at])) return result + path.substr(at);
    }
    return result;
}

std::string StripPath(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool SameFileName(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return UpperCase(StripPath(a)) == UpperCase(StripPath(b));
#else
    return StripPath(a) == StripPath(b); // names differing in case are different files here
#endif
}

std::string DeleteChars(const std::string& text, int pos, int n) {
    if (pos < 1 || static_cast<long>(pos) + n < 1) raise(RunErrorCode::InvalidCall);
    const std::size_t keep = std::min(text.size(), static_cast<std::size_t>(pos - 1));
    const std::size_t from = static_cast<std::size_t>(static_cast<long>(pos) + n - 1);
    return text.substr(0, keep) + (from < text.size() ? text.substr(from) : std::string());
}

bool GoToProgramFolder(const std::string& programFolder) {
    std::error_code ec;
    fs::current_path(programFolder, ec);
    return !ec;
}

void WaitSeconds(float s) {
    if (!(s > 0)) return;
    // A steady clock, so that a wait across midnight or a clock change still
    // lasts s seconds; sleeping blocks the thread just like a busy loop.
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

void Hourglass::HourglassOn() {
    ++count_;
    if (count_ == 1) saved_ = cursor_.current();
    if (cursor_.current() != plat::PtrHourglass) cursor_.set(plat::PtrHourglass);
}

void Hourglass::HourglassOff() {
    --count_;
    if (count_ < 1) cursor_.set(saved_);
}

} // namespace vel
