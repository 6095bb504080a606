#pragma once
// Sequential text files of the data, project and session files: items and
// whole lines read the way the files were always read, and whole files written
// in one go. Bytes on disk are code page 1252 with CR LF line ends; the texts
// handed in and out are UTF-8. Numbers are read with "." only, whatever the
// locale. Every fault throws vel::RunError with the system's description.
#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

/** Reads items and lines from the bytes of one file. */
class TextReader {
public:
    /** The bytes of a file as they are on disk. */
    explicit TextReader(std::string bytes) : data_(std::move(bytes)) {}
    /** Reads the whole file; a missing file, a folder or a locked file is an error. */
    static TextReader fromFile(const std::string& path);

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

private:
    std::string rawItem(bool& quoted);
    void skipLineEnd();
    std::string data_;
    std::size_t pos_ = 0;
};

/** Collects the lines of a file, then writes them. */
class TextWriter {
public:
    /** One line: the UTF-8 text in code page 1252, then CR LF. */
    void line(std::string_view text);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

/** Writes `bytes` to `path` through a temporary file in the same folder that
 *  replaces the old file only when complete, so a failed save leaves the old
 *  file whole. Throws vel::RunError on failure (the temporary file is removed). */
void writeFileReplacing(const std::string& path, const std::string& bytes);

/** True when the text is a number in the form the item reader takes. */
bool isNumberItem(std::string_view text);

} // namespace vel
