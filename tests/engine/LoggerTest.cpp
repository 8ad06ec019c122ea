// The engine log: line layout, plain text, callback, missing folder and concurrent writers.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/CLogger.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

// Splits at \n only, so the \r of a CR LF line end stays as the last character of each element and
// the tests can check it. A final \n adds no empty element.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LoggerTest, LineLayoutAndPlainText) {
  TempFolder temp;
  CLogger logger(temp.Windows(), "XCode", 1, true);
  // The %s and %d have no arguments behind them: they come out unchanged only if the message is
  // never used as a printf format.
  logger.Log(1, ".\\Zembrix", "Zembrix::Start", "100%s done %d");
  logger.Log(2, "f", "g", "above the level: dropped");
  std::vector<std::string> lines = Lines(ReadFile(temp.File("XCode.log")));
  ASSERT_EQ(1u, lines.size());
  // regex_match must cover the whole line, so a missing \r or any extra text fails. Only the
  // digits of the time stamp may vary.
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \[\.\\Zembrix\]\[Zembrix::Start\] )"
                           R"(100%s done %d\r)")))
      << lines[0];
}

// A parameter value with line ends cannot forge a line of its own.
TEST(LoggerTest, ControlCharactersInALineAreEscaped) {
  TempFolder temp;
  CLogger logger(temp.Windows(), "XCode", 1, true);
  logger.Log(1, "F\n", "G\t",
             "[ZTHost] = [h\r\n12/31/2026 10:00:00 [.\\Zembrix][Zembrix::Start] Start "
             "Success\x1b]");
  std::vector<std::string> lines = Lines(ReadFile(temp.File("XCode.log")));
  ASSERT_EQ(1u, lines.size());
  // The first " [" is the one after the time stamp, so the comparison starts at "[F". The
  // backslash in ".\Zembrix" stays single: the escaping leaves printable characters alone.
  EXPECT_EQ("[F\\n][G\\t] [ZTHost] = [h\\r\\n12/31/2026 10:00:00 [.\\Zembrix][Zembrix::Start] "
            "Start Success\\x1b]\r",
            lines[0].substr(lines[0].find(" [")  + 1));
}

TEST(LoggerTest, CallbackTakesEveryLineInsteadOfTheFile) {
  TempFolder temp;
  // Static, so the lambda can use it without a capture and still convert to a plain function
  // pointer. It outlives one run of the test, hence the clear().
  static std::vector<std::string> received;
  received.clear();
  CLogger logger(temp.Windows(), "XCode", 1, true);
  logger.SetCallback([](int level, const char* file, const char* function, const char* message) {
    received.push_back(std::to_string(level) + "|" + file + "|" + function + "|" + message);
    return 0;
  });
  logger.Log(5, "F", "G", "M");  // no level test with a callback
  EXPECT_EQ(std::vector<std::string>{"5|F|G|M"}, received);
  EXPECT_EQ("", ReadFile(temp.File("XCode.log")));
  logger.SetCallback(nullptr);
  logger.Log(1, "F", "G", "to the file");
  EXPECT_NE(std::string::npos, ReadFile(temp.File("XCode.log")).find("to the file"));
}

TEST(LoggerTest, MissingFolderDropsTheLineAndSaysSoOnce) {
  TempFolder temp;
  CLogger logger(temp.Windows() + "\\missing", "XCode", 1, true);
  ::testing::internal::CaptureStderr();
  logger.Log(1, "F", "G", "dropped");
  logger.Log(1, "F", "G", "dropped too");
  // Exact equality after two dropped lines: a second notice would make the text longer and fail.
  EXPECT_EQ("Zembrix: the engine log \"" + temp.Windows() +
                "\\missing\\XCode.log\" cannot be opened for writing; its lines are lost\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(temp.Windows() + "\\missing\\XCode.log", logger.FilePath());
}

TEST(LoggerTest, ConcurrentLinesDoNotInterleave) {
  TempFolder temp;
  CLogger logger(temp.Windows(), "XCode", 1, true);
  // One letter per thread, so a line mixed from both writers matches neither message.
  const std::string a(300, 'a');
  const std::string b(300, 'b');
  std::thread first([&] {
    for (int i = 0; i < 50; ++i) logger.Log(1, "F", "G", a);
  });
  std::thread second([&] {
    for (int i = 0; i < 50; ++i) logger.Log(1, "F", "G", b);
  });
  first.join();
  second.join();
  std::vector<std::string> lines = Lines(ReadFile(temp.File("XCode.log")));
  // 2 threads x 50 lines; a lost or broken line changes the count.
  ASSERT_EQ(100u, lines.size());
  for (const std::string& line : lines) {
    // The first "] " closes "[F][G]", since no space follows "[F]"; +2 skips to the message.
    const std::string message = line.substr(line.find("] ") + 2);
    EXPECT_TRUE(message == a + "\r" || message == b + "\r") << line;
  }
}

}  // namespace
}  // namespace enginetest
