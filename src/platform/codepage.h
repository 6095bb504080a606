#pragma once
// The data, project and session files are 8-bit text in the Windows code page
// 1252 (what the program wrote on Western systems); inside, texts are UTF-8.
#include <string>
#include <string_view>

namespace vel {

/** Code page 1252 bytes to UTF-8. The five bytes 1252 leaves undefined (0x81,
 *  0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
 *  as Windows maps them, so they survive a round trip. */
std::string cp1252ToUtf8(std::string_view bytes);

/** UTF-8 to code page 1252. A character 1252 cannot hold, and every byte that
 *  is not valid UTF-8, becomes "?". */
std::string utf8ToCp1252(std::string_view text);

/** True when the text is valid UTF-8. */
bool isValidUtf8(std::string_view bytes);

/** The text of a file's bytes: a file that starts with the UTF-8 byte-order
 *  mark, or is valid UTF-8 with characters beyond ASCII (as other programs
 *  write), is taken as UTF-8 (without the mark); any other as code page 1252. */
std::string decodeFileText(std::string_view bytes);
/** The same, in the memory of `bytes` where no character changes. */
std::string decodeFileText(std::string&& bytes);

/** True when every character of the UTF-8 text has a byte in code page 1252,
 *  so that writing it loses nothing. */
bool fitsCodePage(std::string_view text);

/** The bytes a file of the text is written with: code page 1252 (a character
 *  it lacks becomes "?"), unless those bytes would read back as other
 *  characters (they happen to form UTF-8, as "Ã¼" does, or start like a
 *  byte-order mark); then the same characters in UTF-8, which read back. */
std::string encodeFileText(std::string_view text);

} // namespace vel
