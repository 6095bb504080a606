#include "platform/textfile.h"

#include "platform/codepage.h"
#include "platform/numtext.h"
#include "platform/run_error.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

TextReader::TextReader(std::string_view bytes) : data_(decodeFileText(bytes)) {}

TextReader::TextReader(std::string&& bytes) : data_(decodeFileText(std::move(bytes))) {}

namespace {

// A size in megabytes of 2^20 bytes, cut (not rounded) after `decimals`
// digits, as a whole number of the last digit's units.
unsigned __int128 megabytesCut(std::uintmax_t bytes, int decimals) {
    unsigned __int128 scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    return (static_cast<unsigned __int128>(bytes) * scale) >> 20;
}

// That size as text, trailing zeros dropped, with a decimal comma: "1,07 MB".
std::string megabytes(std::uintmax_t bytes, int decimals) {
    std::string digits;
    for (unsigned __int128 v = megabytesCut(bytes, decimals); v > 0 || digits.size() <= static_cast<std::size_t>(decimals); v /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(text.size());
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text + " MB";
}

// Size and limit cut after as many decimals as it takes to show the size
// above the limit: a byte more than 1 MB is 0.00000095 MB more, so seven do.
std::string tooLargeText(std::uintmax_t bytes, const FileLimit& limit) {
    int decimals = 0;
    while (decimals < 7 && megabytesCut(bytes, decimals) <= megabytesCut(limit.bytes, decimals)) ++decimals;
    return "Die Datei ist zu groß für " + std::string(limit.kind) + " (" + megabytes(bytes, decimals) + ", höchstens " +
           megabytes(limit.bytes, decimals) + ").";
}

} // namespace

namespace {

/** The file at `path` opened for reading, its size checked against `limit`
 *  before anything is read. */
std::ifstream openWithin(const std::string& path, const FileLimit& limit, std::size_t& size) {
    std::error_code ec;
    const fs::path p(path);
    // A folder on the way that may not be searched is no missing file.
    if (path.empty() || !fs::exists(p, ec)) raise(ec ? codeOf(ec, RunErrorCode::FileNotFound) : RunErrorCode::FileNotFound);
    // A folder, a pipe (which would block) or a device (which may never end).
    if (!fs::is_regular_file(p, ec))
        throw RunError(RunErrorCode::PathFileAccess,
                       std::string(runErrorDescription(RunErrorCode::PathFileAccess)) + " (keine gewöhnliche Datei)");
    std::ifstream in(p, std::ios::binary);
    if (!in) raise(RunErrorCode::PermissionDenied);
    // The size of the file opened, not of the name looked at before.
    in.seekg(0, std::ios::end);
    const std::streamoff bytes = in.tellg();
    in.seekg(0, std::ios::beg);
    if (bytes < 0 || !in) raise(RunErrorCode::PathFileAccess);
    if (static_cast<std::uintmax_t>(bytes) > limit.bytes)
        throw FileTooLargeError(RunErrorCode::PathFileAccess, tooLargeText(static_cast<std::uintmax_t>(bytes), limit));
    size = static_cast<std::size_t>(bytes);
    return in;
}

/** Hands on the whole lines of `text` from `start` and returns where the
 *  first line not handed on begins. Unless the text is `complete`, a CR at
 *  its end waits for the next bytes, which may hold the LF of the same line end. */
std::size_t handOnLines(std::string_view text, std::size_t start, bool complete,
                        const std::function<void(std::string_view)>& take) {
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            if (!complete) return start;
            take(text.substr(start));
            return text.size();
        }
        if (text[end] == '\r' && end + 1 == text.size() && !complete) return start;
        take(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return start;
}

} // namespace

std::string readFileBytes(const std::string& path, const FileLimit& limit) {
    std::size_t size = 0;
    std::ifstream in = openWithin(path, limit, size);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank while it was read is read as far as it goes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) raise(RunErrorCode::PathFileAccess);
    return bytes;
}

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& take) {
    handOnLines(text, 0, true, take);
}

std::string readFileLines(const std::string& path, const FileLimit& limit,
                          const std::function<void(std::string_view)>& take, std::size_t blockBytes) {
    std::size_t size = 0;
    std::ifstream in = openWithin(path, limit, size);
    std::string bytes;
    bytes.reserve(size);  // grown within its room, never moved: the lines handed on stay where they are
    std::size_t start = 0;
    bool complete = size == 0;
    while (!complete) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(std::max<std::size_t>(blockBytes, 1), size - had);
        bytes.resize(had + want);
        in.read(bytes.data() + had, static_cast<std::streamsize>(want));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
        if (in.bad()) raise(RunErrorCode::PathFileAccess);
        // A file that shrank while it was read is read as far as it goes.
        complete = bytes.size() == size || bytes.size() < had + want;
        start = handOnLines(bytes, start, complete, take);
    }
    return bytes;
}

TextReader TextReader::fromFile(const std::string& path, const FileLimit& limit) {
    return TextReader(readFileBytes(path, limit));
}

void TextReader::skipLineEnd() {
    const std::size_t start = pos_;
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    if (pos_ > start) ++line_;
}

void TextReader::skipBlanks() {
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
}

bool TextReader::atBlankLine() const {
    std::size_t i = pos_;
    while (i < data_.size() && isBlank(data_[i])) ++i;
    return i < data_.size() && isLineEnd(data_[i]);
}

void TextReader::refuseBlankLine() {
    if (!atBlankLine()) return;
    itemLine_ = line_;
    raise(RunErrorCode::TypeMismatch);
}

bool TextReader::onlyBlanksLeft() const {
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (!isBlank(data_[i]) && !isLineEnd(data_[i])) return false;
    return true;
}

std::string TextReader::lineInput() {
    itemLine_ = line_;
    endedAtComma_ = false;
    if (eof()) raise(RunErrorCode::InputPastEnd);
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isLineEnd(data_[pos_])) ++pos_;
    std::string text = data_.substr(start, pos_ - start);
    skipLineEnd();
    return text;
}

std::string_view TextReader::rawItem() {
    itemLine_ = line_;
    endedAtComma_ = false;
    if (eof()) raise(RunErrorCode::InputPastEnd);
    skipBlanks();
    std::string_view text;
    const std::string_view data = data_;
    if (pos_ < data.size() && data[pos_] == '"') {
        const std::size_t start = ++pos_;
        while (pos_ < data.size() && data[pos_] != '"') {
            // A quoted item may run over line ends: count them.
            if (data[pos_] == '\n' || (data[pos_] == '\r' && (pos_ + 1 >= data.size() || data[pos_ + 1] != '\n')))
                ++line_;
            ++pos_;
        }
        text = data.substr(start, pos_ - start);
        if (pos_ < data.size()) ++pos_;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < data.size() && data[pos_] != ',' && !isLineEnd(data[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data.size() && data[pos_] != ',' && !isLineEnd(data[pos_])) ++pos_;
        text = data.substr(start, pos_ - start);
        while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    }
    if (pos_ < data.size() && data[pos_] == ',') {
        ++pos_;
        endedAtComma_ = true;
    } else {
        skipLineEnd();
    }
    return text;
}

std::string TextReader::item() { return std::string(rawItem()); }

bool TextReader::skipBlankLines() {
    while (true) {
        std::size_t i = pos_;
        while (i < data_.size() && isBlank(data_[i])) ++i;
        if (i >= data_.size()) return true;
        if (!isLineEnd(data_[i])) return false;
        pos_ = i;
        skipLineEnd();
    }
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
    const std::string_view text = rawItem();
    if (text.empty()) return 0;
    if (!isNumberItem(text)) raise(RunErrorCode::TypeMismatch);
    // The exponent letter D of old files reads as E.
    const auto d = std::find_if(text.begin(), text.end(), [](char c) { return c == 'D' || c == 'd'; });
    if (d == text.end()) return fin(num::val(text));
    std::string withE(text);
    withE[std::size_t(d - text.begin())] = 'E';
    return fin(num::val(withE));
}

float TextReader::singleItem() { return toSingle(doubleItem()); }

int16_t TextReader::integerItem() {
    const double v = std::nearbyint(doubleItem());
    if (v < -32768.0 || v > 32767.0) raise(RunErrorCode::Overflow);
    return static_cast<int16_t>(v);
}

void TextWriter::line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
}

void TextWriter::itemLine(std::string_view t) {
    const bool quote = !t.empty() && t.find('"') == std::string_view::npos &&
                       (t.find_first_of(",\r\n") != std::string_view::npos || isBlank(t.front()) || isBlank(t.back()));
    if (quote) line("\"" + std::string(t) + "\"");
    else line(t);
}

std::string TextWriter::bytes() const { return encodeFileText(text_); }

bool TextWriter::fitsCodePage() const { return vel::fitsCodePage(text_); }

std::string fileErrorText(const std::string& text, const std::string& path, int line) {
    std::string t = text + "\r\nDatei: " + path;
    if (line > 0) t += "\r\nZeile: " + std::to_string(line);
    return t;
}

namespace {

RunErrorCode writeErrorCode(int err) {
    if (err == ENOSPC || err == EDQUOT || err == EFBIG) return RunErrorCode::DiskFull;
    return codeOf(std::error_code(err, std::generic_category()), RunErrorCode::PathFileAccess);
}

/** The file a save really replaces: a symbolic link is followed to its target
 *  (also one that does not exist yet), so the link stays a link. Links that
 *  lead in a circle (or further than the system follows, 40 hops) have no
 *  file at their end: refused, as the system refuses to open them, rather
 *  than replacing the last link reached by a file. */
fs::path resolveLinks(const fs::path& target) {
    constexpr int kMostHops = 40;
    fs::path p = target;
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(p, ec); ++hops) {
        if (hops == kMostHops)
            throw RunError(RunErrorCode::PathFileAccess,
                           std::string(runErrorDescription(RunErrorCode::PathFileAccess)) + " (Verweise im Kreis)");
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool fitsPath(std::string_view name) {
    if (name.size() >= PATH_MAX) return false;
    std::size_t entry = 0;
    for (char c : name) {
        entry = c == '/' || c == '\\' ? 0 : entry + 1;
        if (entry > NAME_MAX) return false;
    }
    return true;
}

namespace {

constexpr std::string_view kTempPrefix = ".vel", kTempSuffix = ".tmp";

/** A name this writer gives its temporary files: ".vel", 1 to 6 digits, ".tmp". */
bool isOwnTemporaryName(std::string_view name) {
    if (name.size() < kTempPrefix.size() + kTempSuffix.size() + 1 || !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    const std::string_view digits = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
    return digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/** Removes what a save killed mid-write left in `folder`: only our own
 *  temporary files, only this user's, only those untouched for a long while
 *  and held by no writer (a live writer keeps its file locked). */
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    const auto now = std::chrono::system_clock::now();
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (!isOwnTemporaryName(p.filename().string())) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - std::chrono::system_clock::from_time_t(st.st_mtime) > kStaleTemporaryAge && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // still the file examined, not one that took its name meanwhile
            struct stat again {};
            if (::lstat(p.c_str(), &again) == 0 && again.st_dev == st.st_dev && again.st_ino == st.st_ino) ::unlink(p.c_str());
        }
        ::close(fd);
    }
}

/** Moves the complete temporary file to `target`; with `replace` false only
 *  when no file stands there (returns false then, the temporary stays). */
bool moveInPlace(const fs::path& temp, const fs::path& target, bool replace, int& err) {
    if (replace) {
        if (::rename(temp.c_str(), target.c_str()) != 0) err = errno;
        return true;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        err = errno;
        return true;
    }
    // A file system without that rename: a new link fails as well on a name that is taken.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    err = errno;
    return true;
}

/** Writes `bytes` through a temporary file in the target's folder; see
 *  writeFileReplacing and writeFileNew. */
bool writeThroughTemporary(const std::string& path, const std::string& bytes, bool replace) {
    if (path.empty() || fs::path(path).filename().empty()) raise(RunErrorCode::PathFileAccess);
    const fs::path target = replace ? resolveLinks(fs::path(path)) : fs::path(path);
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) raise(RunErrorCode::PathNotFound);
    // whatever took the new name (a folder, a link leading anywhere) keeps it
    if (!replace && nameTaken(target.string())) return false;
    if (fs::is_directory(target, ec)) raise(RunErrorCode::PathFileAccess);

    // A file marked read-only is not replaced (also not by an administrator).
    struct stat old {};
    const bool exists = replace && ::stat(target.c_str(), &old) == 0;
    if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
        raise(RunErrorCode::PermissionDenied);

    removeStaleTemporaries(folder);
    // A short temporary name, so that a name near the length limit can be saved.
    std::random_device rd;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = folder / (std::string(kTempPrefix) + std::to_string(rd() % 1000000) + std::string(kTempSuffix));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // never reuse a file
        if (fd < 0 && errno != EEXIST) raise(writeErrorCode(errno));
    }
    if (fd < 0) raise(RunErrorCode::PathFileAccess);
    ::flock(fd, LOCK_EX);  // tells another program's clean-up that it is being written
    int err = 0;
    if (!writeAll(fd, bytes)) err = errno;
    // On the disk before it replaces the old file, so a crash cannot leave an empty file.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (exists && !err) ::fchmod(fd, old.st_mode & 07777);  // keep the permissions of the replaced file
    bool placed = true;
    if (!err) placed = moveInPlace(temp, target, replace, err);
    if (::close(fd) != 0 && !err) err = errno;
    if (err || !placed) {
        ::unlink(temp.c_str());
        if (err) raise(writeErrorCode(err));
        return false;
    }
    // The new name itself on the disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool nameTaken(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

void writeFileReplacing(const std::string& path, const std::string& bytes) { writeThroughTemporary(path, bytes, true); }

bool writeFileNew(const std::string& path, const std::string& bytes) { return writeThroughTemporary(path, bytes, false); }

} // namespace vel
