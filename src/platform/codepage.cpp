/*
 * Converts text between UTF-8 and Windows-1252 and decides which of the two a file's bytes hold.
 * Reading drops a UTF-8 byte order mark, takes valid UTF-8 as it is and treats other bytes as
 * Windows-1252. Writing prefers Windows-1252, but reads its own result back through the same
 * decision and switches to UTF-8 if the text would come back changed. The readers and writers
 * therefore depend on each other and must be changed together.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>

namespace vel {
namespace {

// Characters of the bytes 0x80..0x9F; the undefined ones keep their number.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Goes up to three bytes, enough for the table and the Latin-1 range that feed it. The euro sign
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// ASCII and 0xA0 to 0xFF have the same number in both sets; the rest is searched in kHigh, where
// 0x20AC at index 0 gives byte 0x80. A character without a byte becomes a question mark.
char toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A run of ASCII goes over as it is.
        std::size_t end = i;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
        out.append(bytes.substr(i, end - i));
        if (end == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[end]);
        appendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
        i = end + 1;
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        // Steps on by one byte, so reading resumes at the next possible start. A text ending in
        // the cut-off sequence E2 82 gives two question marks.
        if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for lengths two, three and
        // four. Each following byte adds six more.
        char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms and surrogates are not valid UTF-8.
        if (!ok || (len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) {
            out += '?';
            ++i;
            continue;
        }
        out += toByte(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Empty text counts as valid, and so does pure ASCII.
bool isValidUtf8(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Stray continuation bytes, C0, C1 and F5 upwards get length 0 and fail the check.
        const int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > t.size()) return false;
        char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) return false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Example: E0 80 80 has the right bit pattern but decodes to 0, below 0x800, so it is
        // rejected as overlong.
        if ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}


// The temporary string selects the overload below, which may consume its argument, so this is no
// recursion.
std::string decodeFileText(std::string_view bytes) { return decodeFileText(std::string(bytes)); }

std::string decodeFileText(std::string&& bytes) {
    // Kept in its own memory where it stays as it is (pure ASCII reads the same either way).
    if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF") return std::move(bytes.erase(0, 3));
    // Validity decides: a lone byte E4 is not valid UTF-8, so it is read as Windows-1252 and
    // becomes C3 A4.
    if (isValidUtf8(bytes)) return std::move(bytes);
    return cp1252ToUtf8(bytes);
}

// A character without a byte turns into a question mark on the way, so the round trip no longer
// equals the text.
bool fitsCodePage(std::string_view text) { return isValidUtf8(text) && cp1252ToUtf8(utf8ToCp1252(text)) == text; }

std::string encodeFileText(std::string_view text) {
    std::string bytes = utf8ToCp1252(text);
    std::string meant = cp1252ToUtf8(bytes);
    // Example: the two characters U+00C3 and U+00A4 would be written as C3 A4, which reads back as
    // the single U+00E4. In that case the UTF-8 form C3 83 C2 A4 is returned. Characters without a
    // byte are question marks in either form.
    return decodeFileText(bytes) == meant ? bytes : meant;
}

} // namespace vel
