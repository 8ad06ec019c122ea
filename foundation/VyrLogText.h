// Texts written into log files, made safe to read line by line.
#pragma once

#include <string>
#include <string_view>

namespace Vyr {

// The text with each control character (U+0000 to U+001F and U+007F) written as an escape: "\r",
// "\n" and "\t", any other as "\x" and two hex digits. A value that reaches a log can then
// neither end its line nor start one that looks like the log's own. Bytes from 0x80 up pass
// unchanged (UTF-8 stays readable); backslashes too, since paths are full of them.
std::string EscapeLogText(std::string_view text);

}  // namespace Vyr
