// What only the POSIX layer does when it starts a program: it splits the command line into the
// program's words itself, by the rules the Windows C run-time applies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/process_spawn.h"

namespace {

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Row {
    const char16_t* line;
    std::vector<std::u16string> words;
  };
  const Row rows[] = {
      {u"prog", {u"prog"}},
      {u"prog a b", {u"prog", u"a", u"b"}},
      {u"  prog\t a  ", {u"", u"prog", u"a"}},
      {u"\"C:\\Program Files\\x.exe\" -q", {u"C:\\Program Files\\x.exe", u"-q"}},
      {u"\"C:\\dir\\\" tail", {u"C:\\dir\\", u"tail"}},  // no escapes in the program name
      {u"p \"a b\" c", {u"p", u"a b", u"c"}},
      {u"p a\\\\b", {u"p", u"a\\\\b"}},               // backslashes without a quote stay
      {u"p a\\\"b", {u"p", u"a\"b"}},                 // \" is a quote
      {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},         // \\" is a backslash, then a quote
      {u"p \"a\"\"b\"", {u"p", u"a\"b"}},             // "" inside quotes is one quote
      {u"p \"\"", {u"p", u""}},                       // an empty quoted word
      {u"p \"open", {u"p", u"open"}},
  };
  for (const Row& row : rows) {
    std::string line;
    zembrix::platform::Utf16ToUtf8(row.line, &line);
    EXPECT_EQ(row.words, zembrix::platform::SplitCommandLine(row.line)) << line;
  }
}

}  // namespace
