#include "shared/textfile.h"

#include "shared/codepage.h"
#include "shared/numtext.h"
#include "shared/run_error.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace vel {
namespace fs = std::filesystem;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

RunErrorCode codeOf(const std::error_code& ec, RunErrorCode otherwise) {
    if (ec == std::errc::no_such_file_or_directory) return otherwise;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted || ec == std::errc::read_only_file_system)
        return RunErrorCode::PermissionDenied;
    return RunErrorCode::PathFileAccess;
}

} // namespace

TextReader TextReader::fromFile(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (path.empty() || !fs::exists(p, ec)) raise(RunErrorCode::FileNotFound);
    if (!fs::is_regular_file(p, ec)) raise(RunErrorCode::PathFileAccess);
    std::ifstream in(p, std::ios::binary);
    if (!in) raise(RunErrorCode::PermissionDenied);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) raise(RunErrorCode::PathFileAccess);
    return TextReader(std::move(bytes));
}

void TextReader::skipLineEnd() {
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

std::string TextReader::lineInput() {
    if (eof()) raise(RunErrorCode::InputPastEnd);
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isLineEnd(data_[pos_])) ++pos_;
    std::string text = data_.substr(start, pos_ - start);
    skipLineEnd();
    return cp1252ToUtf8(text);
}

std::string TextReader::rawItem(bool& quoted) {
    quoted = false;
    if (eof()) raise(RunErrorCode::InputPastEnd);
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
    std::string text;
    if (pos_ < data_.size() && data_[pos_] == '"') {
        quoted = true;
        const std::size_t start = ++pos_;
        while (pos_ < data_.size() && data_[pos_] != '"') ++pos_;
        text = data_.substr(start, pos_ - start);
        if (pos_ < data_.size()) ++pos_;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
        text = data_.substr(start, pos_ - start);
        while (!text.empty() && isBlank(text.back())) text.pop_back();
    }
    if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
    else skipLineEnd();
    return text;
}

std::string TextReader::item() {
    bool quoted = false;
    return cp1252ToUtf8(rawItem(quoted));
}

bool isNumberItem(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

double TextReader::doubleItem() {
    bool quoted = false;
    std::string text = rawItem(quoted);
    if (text.empty()) return 0;
    if (!isNumberItem(text)) raise(RunErrorCode::TypeMismatch);
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'E';
    return fin(num::val(text));
}

float TextReader::singleItem() { return toSingle(doubleItem()); }

int16_t TextReader::integerItem() {
    const double v = std::nearbyint(doubleItem());
    if (v < -32768.0 || v > 32767.0) raise(RunErrorCode::Overflow);
    return static_cast<int16_t>(v);
}

void TextWriter::line(std::string_view text) {
    bytes_ += utf8ToCp1252(text);
    bytes_ += "\r\n";
}

void writeFileReplacing(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    std::error_code ec;
    if (path.empty() || target.filename().empty()) raise(RunErrorCode::PathFileAccess);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) raise(RunErrorCode::PathNotFound);
    if (fs::is_directory(target, ec)) raise(RunErrorCode::PathFileAccess);

    std::random_device rd;
    fs::path temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 20 && !f; ++attempt) {
        temp = folder / ("." + target.filename().string() + "." + std::to_string(rd() % 1000000) + ".tmp");
        if (fs::exists(temp, ec)) continue;
        f = std::fopen(temp.c_str(), "wbx");  // x: never reuse a file that appeared meanwhile
        if (!f && errno != EEXIST) {
            const std::error_code open(errno, std::generic_category());
            raise(codeOf(open, RunErrorCode::PathNotFound));
        }
    }
    if (!f) raise(RunErrorCode::PathFileAccess);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        fs::remove(temp, ec);
        raise(RunErrorCode::PathFileAccess);
    }
    // Keep the permissions of the file being replaced.
    const auto old = fs::status(target, ec);
    if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        raise(codeOf(ec, RunErrorCode::PathFileAccess));
    }
}

} // namespace vel
