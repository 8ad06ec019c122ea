// Log texts: control characters escaped, everything else kept.
#include "foundation/VyrLogText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs EscapeLogText over a table of inputs and compares each result with the exact expected text,
// so that a CR and LF inside a message cannot begin what looks like a separate log entry.
TEST(EscapeLogText, EscapesEachControlCharacter) {
  struct Row {
    const char* name;
    // A std::string because the NUL row holds the bytes 0x00 and 0x1F, built with an explicit
    // length of 2.
    std::string text;
    std::string logged;
  };
  const Row rows[] = {
      {"plain", "SetParam returned [ZTHost] = [host]", "SetParam returned [ZTHost] = [host]"},
      {"empty", "", ""},
      {"forged line", "a\r\n12/31/2026 13:00:00 [x][y] Start Success",
       "a\\r\\n12/31/2026 13:00:00 [x][y] Start Success"},
      {"tab", "a\tb", "a\\tb"},
      {"NUL and U+001F", std::string("\0\x1f", 2), "\\x00\\x1f"},
      {"escape and DEL", "\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"space and tilde stay", " ~", " ~"},
      {"UTF-8 stays", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xac", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xac"},
      {"backslashes stay", "C:\\media\\n.aaf", "C:\\media\\n.aaf"},
  };
  for (const Row& row : rows) EXPECT_EQ(Vyr::EscapeLogText(row.text), row.logged) << row.name;
}

}  // namespace
