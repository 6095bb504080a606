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

} // namespace vel
