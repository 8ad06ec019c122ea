// What only the POSIX layer offers about files: its own wildcard matcher behind FindFirstFile,
// matching as Windows does.
#include <gtest/gtest.h>

#include "platform/files.h"

namespace zembrix::platform {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchesWildcard, WindowsRulesIgnoringCase) {
  const WildcardCase cases[] = {
      {"*AAF", "x.aaf", true},
      {"*AAF", "TranscodeSource12.AAF", true},
      {"*AAF", "x.aaf.bak", false},
      {"*JPG", "a.jpeg", false},
      {"*JPG", "picture.jpg", true},
      {"*JPG", "JPG", true},
      {"*", "anything.at.all", true},
      {"*", ".", true},
      {"*.*", "noextension", true},      // "*.*" is "*"
      {"*.txt", "a.TXT", true},
      {"*.txt", "a.b.txt", true},
      {"*.txt", "a.txt.gz", false},
      {"*.", "noextension", true},       // names without an extension
      {"*.", "a.txt", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"file??.log", "file1.log", true},  // '?' may match nothing before a dot
      {"file??.log", "file12.log", true},
      {"file??.log", "file123.log", false},
      {"XCode.log", "xcode.LOG", true},
      {"ZyvTranscodeLog.?.txt", "ZyvTranscodeLog.3.txt", true},
      {"caf\xc3\x89*", "caf\xc3\xa9s", true},  // Latin letters ignore case too
      {"?", ".", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace zembrix::platform
