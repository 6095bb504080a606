#pragma once
// Checks made before a file is written.
#include "platform/messages.h"

#include <string>
#include <string_view>

namespace vel {

/** The characters of the UTF-8 text that code page 1252 cannot hold (each
 *  once, in order); empty when the text can be written whole. */
std::string charactersLostInCodePage(std::string_view text);

/** Before a save into a code-page file: when `text` holds characters the file
 *  cannot keep, asks whether to save them as "?" anyway. True: go on. */
bool confirmCodePageLoss(std::string_view text, const std::string& path, plat::Messages& msgs);

} // namespace vel
