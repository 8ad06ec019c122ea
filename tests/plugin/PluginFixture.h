// Drives the reference plug-in through its C entry points and slots, as the engine does, over
// files in a fresh temp folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/WLKWrapperAPI.h"
#include "plugin/WLKScript.h"

extern "C" {
int KvCheckAPIVersion(const char* version);
WLKWrapperAPI* KvCreateAPI();
void KvDeleteAPI(WLKWrapperAPI* object);
}

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Initialize and poll until the media engine leaves 100 and 101; the last state read.
  int InitialiseMediaEngine();
  // SetParams with the composition and output moniker as arguments 4 and 5, the rest fixed.
  bool SetJobParams(const std::string& compositionWinPath, const char* outputMoniker);
  // Polls GetState until it leaves 1; the percents GetPercent read on the way.
  std::vector<int> RunToEnd(int* finalState);

  // A file of the temp folder: its POSIX path and Windows form.
  std::filesystem::path PosixPath(const std::string& name) const { return folder_ / name; }
  std::string WinPath(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

  std::string ErrorText(int code);
  std::string CompletionText();

  std::filesystem::path folder_;
  WLKWrapperAPI* api_ = nullptr;
};

// Names of the recorded calls, in order.
std::vector<std::string> CallNames();
