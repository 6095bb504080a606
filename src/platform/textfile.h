#pragma once
// Sequential text files of the data, project and session files: items and
// whole lines read by the rules every stored file was written with, and whole
// files written in one go. Bytes on disk are code page 1252 with CR LF line ends; the texts
// handed in and out are UTF-8. Numbers are read with "." only, whatever the
// locale. Every fault throws vel::RunError with the system's description.
#include "platform/run_error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

/** The most a file of one kind can hold, and its name in a message. A file
 *  far larger is damaged or of another kind: it is refused before it is read,
 *  instead of freezing the window for minutes while it fills the memory. */
struct FileLimit {
    std::uintmax_t bytes;
    const char* kind; // "eine Datendatei"
};

/** A file refused by its size, before it was read. */
class FileTooLargeError : public RunError {
public:
    using RunError::RunError;
};

/** The bytes of the file at `path`. A missing file, a folder or a locked file
 *  is an error (vel::RunError with the system's text), and so is a file larger
 *  than `limit.bytes`, refused before it is read (FileTooLargeError, "Die Datei
 *  ist zu groß für eine Datendatei ..."). The callers add the file's name. */
std::string readFileBytes(const std::string& path, const FileLimit& limit);

/** Hands each line of `text` to `take`, without its line end (CR LF, CR or
 *  LF); a line end at the very end starts no further line. */
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& take);

/** Reads the file at `path` block by block (`blockBytes` at a time) and hands
 *  each line to `take` as soon as it is whole, as forEachLine does; a reader
 *  that has seen enough throws from `take`, and nothing further of the file
 *  is read. Refuses what readFileBytes refuses, before anything is read.
 *  Returns every byte read (the whole file, unless it shrank meanwhile). */
std::string readFileLines(const std::string& path, const FileLimit& limit,
                          const std::function<void(std::string_view)>& take, std::size_t blockBytes = 1u << 20);

/** Reads items and lines from the bytes of one file. */
class TextReader {
public:
    /** The bytes of a file as they are on disk (code page 1252, or UTF-8 with
     *  or without its byte-order mark: see decodeFileText). */
    explicit TextReader(std::string_view bytes);
    /** The same, reading in the memory of `bytes` where decoding changes nothing. */
    explicit TextReader(std::string&& bytes);
    /** Reads the whole file; a missing file, a folder or a locked file is an
     *  error, and so is one larger than `limit` allows (see readFileBytes). */
    static TextReader fromFile(const std::string& path, const FileLimit& limit);

    bool eof() const { return pos_ >= data_.size(); }

    /** The rest of the current line without its line end (CR LF, CR or LF). */
    std::string lineInput();
    /** One item: leading blanks skipped; "..." runs to the closing quote;
     *  otherwise the text up to the next comma or line end, trailing blanks
     *  dropped. An item may stand on the next line. */
    std::string item();
    /** A number item ("." decimals, E or D exponent); an empty item is 0; any
     *  other text is a type mismatch, a value beyond Double an overflow. */
    double doubleItem();
    /** A number item assigned to a Single (beyond its range: overflow). */
    float singleItem();
    /** A number item assigned to an Integer: rounded half to even, beyond
     *  -32768..32767 an overflow. */
    int16_t integerItem();

    /** Line (from 1) where the last item or line read began; where the
     *  reader stands when nothing has been read yet. */
    int line() const { return itemLine_; }
    /** True when the last item ended at a comma, so more of its line follows. */
    bool itemEndedAtComma() const { return endedAtComma_; }
    /** True when the current line holds nothing but blanks. */
    bool atBlankLine() const;
    /** Refuses (type mismatch, at its line) a blank line where an item must stand. */
    void refuseBlankLine();
    /** True when only blanks and line ends are left. */
    bool onlyBlanksLeft() const;
    /** Reads on over lines that hold nothing but blanks; true when nothing
     *  else is left, false when a line with more follows (read next). */
    bool skipBlankLines();

private:
    /** The next item as it stands in the text (valid until the text is read on). */
    std::string_view rawItem();
    void skipLineEnd();
    void skipBlanks();
    std::string data_;  // UTF-8
    std::size_t pos_ = 0;
    int line_ = 1;
    int itemLine_ = 1;
    bool endedAtComma_ = false;
};

/** Collects the lines of a file, then writes them. */
class TextWriter {
public:
    /** One line of UTF-8 text; CR LF follows. */
    void line(std::string_view text);
    /** One line holding one text item, in double quotes when the item reader
     *  would otherwise not give it back whole (a comma, a line break, blanks
     *  at either end, a leading quote). */
    void itemLine(std::string_view text);
    /** The file's bytes: code page 1252 (see encodeFileText). */
    std::string bytes() const;
    /** False when a character of the text has no place in code page 1252
     *  and would be written as "?". */
    bool fitsCodePage() const;

private:
    std::string text_;
};

/** The message for a fault in a file: the system's text, then the file and,
 *  when known (line > 0), the line. */
std::string fileErrorText(const std::string& text, const std::string& path, int line);

/** Reads the file at `path` (at most `limit`) with `parse(TextReader&)`; a fault is thrown on
 *  with the file and the line where it happened named in its text. */
template <class Parse>
auto parseFile(const std::string& path, const FileLimit& limit, Parse&& parse) {
    std::optional<TextReader> in;
    try {
        in.emplace(TextReader::fromFile(path, limit));
    } catch (const RunError& e) {
        throw RunError(e.code(), fileErrorText(e.what(), path, 0));
    }
    try {
        return parse(*in);
    } catch (const RunError& e) {
        throw RunError(e.code(), fileErrorText(e.what(), path, in->line()));
    }
}

/** Writes `bytes` to `path` through a temporary file in the same folder that
 *  replaces the old file only when complete, so a failed save leaves the old
 *  file whole. Throws vel::RunError on failure (the temporary file is removed). */
void writeFileReplacing(const std::string& path, const std::string& bytes);

/** Whether anything stands under `path` itself: a file, a folder, a pipe, a
 *  link (also one that leads nowhere). A name that cannot be looked up counts
 *  as free; writing under it then names the reason. */
bool nameTaken(const std::string& path);

/** Writes `bytes` to `path` as writeFileReplacing does, but only when the name
 *  is not taken (nameTaken): what took it meanwhile is never replaced.
 *  Returns false, having written nothing, when the name is taken. */
bool writeFileNew(const std::string& path, const std::string& bytes);

/** How long a temporary file of the writers above (".vel" digits ".tmp")
 *  stays untouched before a save into its folder removes it as left behind
 *  by a save that was killed; one a live writer holds is never removed. */
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

/** True when `name` can name a file on this system: a path no longer than
 *  the system opens (PATH_MAX bytes with its end) whose folder entries each
 *  fit a name (NAME_MAX bytes); "/" and "\\" both separate entries. A name
 *  read from a file that is longer names no file: it is refused where it is
 *  read, not looked for. */
bool fitsPath(std::string_view name);

/** True when the text is a number in the form the item reader takes. */
bool isNumberItem(std::string_view text);

} // namespace vel
