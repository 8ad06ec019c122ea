// The check-in list file of remote news-editing jobs, against its fixed bytes.
#include <gtest/gtest.h>

#include "engine/asset/CheckinListFile.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

TEST(CheckinListTest, FileBytesAreTheFixedLayout) {
  TempFolder temp;
  const std::string path = temp.Windows() + "\\Source.aaf.lst";
  EXPECT_EQ(path, CheckinListPath(temp.Windows() + "\\Source.aaf"));
  ASSERT_EQ(CheckinListWrite::kWritten, WriteCheckinListFile(path, {"C:\\m\\A%d.aaf", "", "B"}));
  // <?xml version="1.0" encoding="UTF-8"?> CRLF <startaaflist> CRLF
  // <aaffilepath>C:\m\A%d.aaf</aaffilepath> CRLF <aaffilepath>B</aaffilepath> CRLF
  // </startaaflist> CRLF; the empty item is left out, the percent sign kept.
  EXPECT_EQ(
      "3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d225554462d38223f3e0d0a"
      "3c73746172746161666c6973743e0d0a"
      "3c61616666696c65706174683e433a5c6d5c4125642e6161663c2f61616666696c65706174683e0d0a"
      "3c61616666696c65706174683e423c2f61616666696c65706174683e0d0a"
      "3c2f73746172746161666c6973743e0d0a",
      Hex(ReadFile(temp.Posix() + "/Source.aaf.lst")));
}

TEST(CheckinListTest, MarkupCharactersOfAPathAreEscaped) {
  struct Case {
    const char* path;
    const char* written;
  };
  const Case cases[] = {
      {"C:\\Tom & Jerry\\a.aaf", "C:\\Tom &amp; Jerry\\a.aaf"},
      {"C:\\m\\</aaffilepath><x>.aaf", "C:\\m\\&lt;/aaffilepath&gt;&lt;x&gt;.aaf"},
      {"C:\\\"it's\".aaf", "C:\\&quot;it&apos;s&quot;.aaf"},
      {"C:\\caf\xc3\xa9 100%.aaf", "C:\\caf\xc3\xa9 100%.aaf"},
      {"&amp;", "&amp;amp;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<startaaflist>\n"
                          "<aaffilepath>") + c.written + "</aaffilepath>\n</startaaflist>\n",
              CheckinListText({c.path}))
        << c.path;
  }
}

TEST(CheckinListTest, UnwritableListReportsFailure) {
  TempFolder temp;
  EXPECT_EQ(CheckinListWrite::kNotOpened,
            WriteCheckinListFile(temp.Windows() + "\\missing\\x.lst", {"A"}));
}

}  // namespace
}  // namespace enginetest
