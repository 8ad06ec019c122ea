// The engine's texts of the asset server: the check-in folder as a path list, the replacement
// character read from the server's setting, and the six log lines of a client-library failure.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CLogger.h"
#include "engine/TranscodeController.h"
#include "engine/asset/AssetTexts.h"
#include "engine/asset/QRKText.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CStringVariantArray.h"

namespace enginetest {
namespace {

std::vector<std::string> Split(const std::string& text) {
  vyrqrk::CStringVariantArray list;
  SplitPath(text, list);
  std::vector<std::string> pieces;
  for (std::int32_t i = 0; i < list.GetSize(); ++i) pieces.push_back(EngineText(list[i]));
  return pieces;
}

TEST(AssetTextsTest, CheckinFolderSplitsAtEverySlashKeepingEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"News/Today/Late", {"News", "Today", "Late"}},
      {"/News/", {"", "News", ""}},
      {"a//b", {"a", "", "b"}},
      {"Single", {"Single"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pieces, Split(c.text)) << c.text;
}

TEST(AssetTextsTest, ReplacementCharacterIsAQuotedFileNameCharacter) {
  struct Case {
    const char* setting;
    const char* character;
  };
  const Case cases[] = {
      {"'_'", "_"},   {"\"-\"", "-"}, {"''", ""},        {"':'", "none"},  {"'|'", "none"},
      {"'\\'", "none"}, {"'/'", "none"}, {"'*'", "none"}, {"'?'", "none"},  {"'<'", "none"},
      {"'>'", "none"}, {"'\"'", "none"}, {"none", "none"}, {"", "none"},    {"_", "none"},
      {"'\xc3'", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.character, ReplacementCharacterOf(c.setting)) << c.setting;
}

TEST(AssetTextsTest, ClientFailureIsLoggedInSixLinesWithTheNamesOfInstanceAndCode) {
  struct Case {
    int code;
    int instance;
    const char* codeLine;
    const char* instanceLine;
  };
  const Case cases[] = {
      {508, 1, " +--> E_AUTHENTICATION_FAILED", " +--> ThrowingInstance: Server"},
      {314, 3, " +--> E_INVALID_OBJECT", " +--> ThrowingInstance: QRK"},
      {0, 0, " +--> ERROR_NOT_SET", " +--> ThrowingInstance: Unknown"},
      {305, 2, " +--> Uncategorized...", " +--> ThrowingInstance: TolvexBridge"},
      {999, 7, " +--> Uncategorized...", " +--> ThrowingInstance: 'Invalid value'"},
  };
  for (const Case& c : cases) {
    const vyrqrk::CVyrException failure(vyrqrk::CStringVariant("Refused"),
                                        vyrqrk::CStringVariant("The server refused it"),
                                        vyrqrk::CStringVariant("at X::Y()\n"), c.code, c.instance);
    EXPECT_EQ((std::vector<std::string>{"Exception Occurred.  Error Message --> Refused",
                                        " Error Description --> The server refused it",
                                        " Stack Trace --> at X::Y()\n", " Class Path --> ",
                                        c.instanceLine, c.codeLine}),
              ExceptionLines(failure))
        << c.code;
  }
}

// A host's log callback that refuses the lines containing a marker by throwing.
std::vector<std::string> g_logged;
const char* g_refused = nullptr;

int RefusingCallback(int /*level*/, const char* file, const char* function, const char* message) {
  if (g_refused != nullptr && std::string(message).find(g_refused) != std::string::npos) {
    throw std::runtime_error("the host cannot take this line");
  }
  g_logged.push_back(std::string(file) + "|" + function + "|" + message);
  return 0;
}

TEST(AssetLogTest, ALineThatCannotBeLoggedIsReportedAndTheOthersFollow) {
  CLogger logger(".", "unused", 1, false);
  logger.SetCallback(RefusingCallback);
  TranscodeController controller(0, &logger, false, false, false, false, false);
  g_logged.clear();
  g_refused = "Error Description";
  const vyrqrk::CVyrException failure(vyrqrk::CStringVariant("Refused"),
                                      vyrqrk::CStringVariant("The server refused it"),
                                      vyrqrk::CStringVariant("at X::Y()"), 508, 1);
  controller.HandleExceptions(failure);
  EXPECT_EQ((std::vector<std::string>{
                "QRK|Exception|Exception Occurred.  Error Message --> Refused",
                "QRK|Exception|Exception occurred while processing log message",
                "QRK|Exception| Stack Trace --> at X::Y()", "QRK|Exception| Class Path --> ",
                "QRK|Exception| +--> ThrowingInstance: Server",
                "QRK|Exception| +--> E_AUTHENTICATION_FAILED"}),
            g_logged);

  // The line is formatted into 4,096 bytes; a callback that refuses even the substitute line
  // loses that line alone.
  g_logged.clear();
  controller.LogFormatted(1, "TranscodeController", "ZTLogin", "%s|%d|%s", "a", 7,
                          std::string(5000, 'x').c_str());
  ASSERT_EQ(1u, g_logged.size());
  EXPECT_EQ("TranscodeController|ZTLogin|a|7|" + std::string(4095 - 4, 'x'), g_logged[0]);
  g_refused = "";
  controller.LogFormatted(1, "TranscodeController", "ZTLogin", "dropped");
  g_refused = nullptr;
  EXPECT_EQ(1u, g_logged.size());
}

}  // namespace
}  // namespace enginetest
