// A job object driven through the C interface with the reference plug-in, for whole-job tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/TranscodeController.h"
#include "engine/Zembrix.h"
#include "engine/ZembrixAPI.h"
#include "plugin/WLKScript.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {

class JobFixture : public ::testing::Test, public EngineTest {
 protected:
  void TearDown() override {
    EndJob();
    if (HasFailure()) {
      for (const LogLine& line : CapturedLog::Lines()) {
        std::cout << "  log [" << line.file << "][" << line.function << "] " << line.message
                  << "\n";
      }
    }
  }

  void EndJob() {
    SleepSeam::SetStepped(false);
    if (job != nullptr) {
      job->Destroy();
      KvDeleteAPI(job);
      job = nullptr;
    }
  }

  Zembrix* Engine() const { return dynamic_cast<Zembrix*>(job); }
  TranscodeController* Controller() const { return Engine()->Controller(); }

  // A job object initialised as the remote news-editing host, its media engine ready.
  void InitLumet() {
    job = KvCreateAPI();
    ASSERT_NE(nullptr, job);
    ASSERT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
    ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  }

  // The local composition of the jobs, away from the product data folder.
  std::string CompositionPosix() const { return temp.Posix() + "/media/Source.aaf"; }
  std::string CompositionWindows() const { return temp.Windows() + "\\media\\Source.aaf"; }

  void WriteComposition() { WriteFile(CompositionPosix(), "composition bytes\n0123456789\n"); }

  void SetLocalJob(const char* mode = "Whole", const char* target = "XDCAM-HD 50mbps 1080i 50",
                   const char* output = "out.aaf") {
    WriteComposition();
    EXPECT_EQ(12, job->SetParam("StartJob", ""));
    job->SetParam("moniker", CompositionWindows().c_str());
    job->SetParam("OutputMoniker", output);
    job->SetParam("TranscodeMode", mode);
    job->SetParam("Workspace", "ws1");
    job->SetParam("TargetVideoQuality", target);
  }

  // Polls (in real time, bounded) until the job is complete, stopped or failed; the last state
  // read. Right after Start the state is still the plug-in's idle state until the first cycle.
  int WaitForEnd() {
    int state = 0;
    WaitUntil([&] {
      state = job->GetState();
      return state == 2 || state == 4 || state == 6;
    });
    return state;
  }

  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const WLKCall& call : WLKGetCalls()) names.push_back(call.name);
    return names;
  }

  std::vector<WLKCall> CallsNamed(const std::string& name) const {
    std::vector<WLKCall> calls;
    for (const WLKCall& call : WLKGetCalls()) {
      if (call.name == name) calls.push_back(call);
    }
    return calls;
  }

  std::string Param(const char* key) {
    char buffer[kZembrixBufferSize] = {};
    job->GetParam(key, buffer);
    return buffer;
  }

  std::string ErrorString() {
    char buffer[kZembrixBufferSize] = {};
    job->GetErrorString(0, buffer);
    return buffer;
  }

  ZembrixAPI* job = nullptr;
};

}  // namespace enginetest
