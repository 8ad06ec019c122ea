#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standins/zyvCompositions.h"
#include "tests/plugin/PluginFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::string BinaryBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return bytes;
}

struct ResultItem {
  int result;
  std::string path;
  int headFrame;
  void* mob;
};

ResultItem ItemAt(WLKWrapperAPI* api, int index) {
  char path[kWLKResultPathMax + 1];
  path[kWLKResultPathMax] = '#';
  void* mob = reinterpret_cast<void*>(0x1);
  int headFrame = -1;
  int result = api->GetResultItem(&mob, path, &headFrame, index);
  EXPECT_EQ(path[kWLKResultPathMax], '#') << "item " << index << " overran the path buffer";
  return ResultItem{result, path, headFrame, mob};
}

TEST_F(PluginTest, DefaultJobCopiesTheCompositionBesideItAndReportsOneItem) {
  // Larger than one copy chunk, with every byte value, so that a short or text-mode copy shows.
  const std::string bytes = BinaryBytes((1u << 20) * 2 + 12345);
  WriteFile("clip.aaf", bytes);
  api_ = KvCreateAPI();
  ASSERT_NE(api_, nullptr);
  EXPECT_EQ(api_->GetState(), kWLKNotInitialised);
  EXPECT_EQ(InitialiseMediaEngine(), 0);

  api_->Reset();
  ASSERT_TRUE(SetJobParams(WinPath("clip.aaf"), ""));
  api_->Start();
  EXPECT_EQ(api_->GetPercent(), 0);
  int state = 0;
  EXPECT_THAT(RunToEnd(&state), ElementsAre(0, 20, 40, 60, 80, 100));
  ASSERT_EQ(state, kWLKComplete);
  EXPECT_EQ(api_->GetState(), kWLKComplete) << "a finished job stays finished";

  EXPECT_EQ(ReadFile("clip_transcoded.aaf"), bytes);
  EXPECT_EQ(ReadFile("clip.aaf"), bytes);
  EXPECT_EQ(CompletionText(), ": 1 file produced");
  ResultItem first = ItemAt(api_, 0);
  EXPECT_EQ(first.result, 1);
  EXPECT_EQ(first.path, WinPath("clip_transcoded.aaf"));
  EXPECT_EQ(first.headFrame, 0);
  // The produced composition as the media engine knows it: the plug-in's, made from the source.
  ASSERT_NE(first.mob, nullptr);
  const AComposition* produced = static_cast<const AComposition*>(first.mob);
  EXPECT_EQ(produced->GetName(), WinPath("clip_transcoded.aaf"));
  EXPECT_EQ(produced->GetAppCode(), kZyvAppCodeMadeByApplication);
  ResultItem second = ItemAt(api_, 1);
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(second.path, "");
  EXPECT_EQ(ItemAt(api_, -1).result, 0);
}

struct OutputNameCase {
  const char* composition;
  const char* moniker;
  const char* expectedOutput;
};

TEST_F(PluginTest, OutputIsTheBareMonikerOrTheStemWithSuffixAlwaysBesideTheComposition) {
  const OutputNameCase cases[] = {
      {"a.aaf", "out.aaf", "out.aaf"},
      {"b.aaf", "", "b_transcoded.aaf"},
      {"c.aaf", nullptr, "c_transcoded.aaf"},
      {"d.aaf", "C:\\elsewhere\\out.aaf", "d_transcoded.aaf"},
      {"e.aaf", "sub/out.aaf", "e_transcoded.aaf"},
      {"f.aaf", "..", "f_transcoded.aaf"},
      {"g.aaf", "D:out.aaf", "g_transcoded.aaf"},
      {"noext", "", "noext_transcoded"},
      {"two.dots.aaf", "", "two.dots_transcoded.aaf"},
  };
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  for (const OutputNameCase& c : cases) {
    SCOPED_TRACE(c.composition);
    WriteFile(c.composition, c.composition);
    api_->Reset();
    ASSERT_TRUE(SetJobParams(WinPath(c.composition), c.moniker));
    api_->Start();
    int state = 0;
    RunToEnd(&state);
    EXPECT_EQ(state, kWLKComplete) << ErrorText(api_->GetLastError());
    EXPECT_EQ(ReadFile(c.expectedOutput), c.composition);
    EXPECT_EQ(ItemAt(api_, 0).path, WinPath(c.expectedOutput));
  }
}

TEST_F(PluginTest, CopyFailuresEndInErrorOneNamingTheFileAndLeaveNoItem) {
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);

  api_->Reset();
  ASSERT_TRUE(SetJobParams(WinPath("missing.aaf"), ""));
  api_->Start();
  int state = 0;
  RunToEnd(&state);
  EXPECT_EQ(state, kWLKError);
  EXPECT_EQ(api_->GetLastError(), 1);
  EXPECT_THAT(ErrorText(1), HasSubstr(WinPath("missing.aaf")));
  EXPECT_EQ(ItemAt(api_, 0).result, 0);

  // A moniker naming the composition itself must not truncate it.
  WriteFile("self.aaf", "original");
  api_->Reset();
  ASSERT_TRUE(SetJobParams(WinPath("self.aaf"), "SELF.aaf"));
  api_->Start();
  RunToEnd(&state);
  EXPECT_EQ(state, kWLKError);
  EXPECT_EQ(api_->GetLastError(), 1);
  EXPECT_EQ(ReadFile("self.aaf"), "original");
}

TEST_F(PluginTest, ScriptedErrorReportsCodeAndTextCutToTheEngineBuffer) {
  WLKScript script;
  script.percents = {50};
  script.finalState = kWLKError;
  script.errorCode = 42;
  script.errorText = "KvGhTx Warning: " + std::string(600, 'w');
  script.copyComposition = false;
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  ASSERT_TRUE(SetJobParams(WinPath("none.aaf"), ""));
  api_->Start();
  int state = 0;
  EXPECT_THAT(RunToEnd(&state), ElementsAre(50));
  EXPECT_EQ(state, kWLKError);
  EXPECT_EQ(api_->GetLastError(), 42);
  EXPECT_EQ(ErrorText(42), script.errorText.substr(0, kWLKTextBufferSize - 1));
  EXPECT_EQ(ItemAt(api_, 0).result, 0) << "nothing was produced";
}

TEST_F(PluginTest, ScriptedItemsAreReportedInOrderWithCutPaths) {
  WLKScript script;
  script.copyComposition = false;
  script.useScriptedItems = true;
  int composition = 0;
  script.items = {{"C:\\out\\a.aaf", 0, &composition}, {std::string(300, 'p'), 1, nullptr}};
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  EXPECT_EQ(ItemAt(api_, 0).result, 0) << "no items before the job has run";
  api_->Reset();
  ASSERT_TRUE(SetJobParams("", ""));
  api_->Start();
  int state = 0;
  RunToEnd(&state);
  ASSERT_EQ(state, kWLKComplete);
  ResultItem first = ItemAt(api_, 0);
  EXPECT_EQ(first.result, 1);
  EXPECT_EQ(first.path, "C:\\out\\a.aaf");
  EXPECT_EQ(first.mob, &composition);
  ResultItem second = ItemAt(api_, 1);
  EXPECT_EQ(second.result, 1);
  EXPECT_EQ(second.path, std::string(kWLKResultPathMax - 1, 'p'));
  EXPECT_EQ(second.headFrame, 1);
  EXPECT_EQ(ItemAt(api_, 2).result, 0);
}

struct InitCase {
  std::vector<int> script;
  std::vector<int> expectedPolls;  // GetState answers after Initialize
  bool startRuns;
};

TEST_F(PluginTest, InitialisationWalksTheScriptedStatesAndTheLastRepeats) {
  const InitCase cases[] = {
      {{101, 0}, {101, 0, 0}, true},
      {{101, 101, 103}, {101, 101, 103, 103}, false},
      {{0}, {0, 0}, true},
      {{101, 100}, {101, 100, 100}, false},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.script));
    WLKScript script;
    script.initStates = c.script;
    script.copyComposition = false;
    WLKSetScript(script);
    WLKWrapperAPI* api = KvCreateAPI();
    EXPECT_EQ(api->GetState(), kWLKNotInitialised);
    EXPECT_EQ(api->GetState(), kWLKNotInitialised) << "stays until Initialize";
    api->Initialize(nullptr, "gh", true, false, true, false);
    std::vector<int> polls;
    for (std::size_t i = 0; i < c.expectedPolls.size(); ++i) polls.push_back(api->GetState());
    EXPECT_THAT(polls, ElementsAreArray(c.expectedPolls));
    int idle = polls.back();
    api->Reset();
    EXPECT_EQ(api->GetState(), idle) << "Reset returns to the state initialisation ended in";
    api->Start();
    EXPECT_EQ(api->GetState(), c.startRuns ? kWLKRunning : idle)
        << "a job needs a ready media engine";
    KvDeleteAPI(api);
  }
}

TEST_F(PluginTest, InitializeAgainRestartsTheWalk) {
  WLKScript script;
  script.initStates = {101, 100};
  WLKSetScript(script);
  api_ = KvCreateAPI();
  EXPECT_EQ(InitialiseMediaEngine(), kWLKNotInitialised);
  script.initStates = {101, 0};
  WLKSetScript(script);
  EXPECT_EQ(InitialiseMediaEngine(), 0);
}

TEST_F(PluginTest, PauseHoldsProgressResumeContinuesStopEnds) {
  WLKScript script;
  script.copyComposition = false;
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  ASSERT_TRUE(SetJobParams("", ""));
  api_->Start();
  api_->GetState();
  api_->GetState();
  EXPECT_EQ(api_->GetPercent(), 20);
  api_->Pause();
  EXPECT_EQ(api_->GetState(), 7);
  EXPECT_EQ(api_->GetState(), 7);
  EXPECT_EQ(api_->GetPercent(), 20);
  api_->Resume();
  EXPECT_EQ(api_->GetState(), kWLKRunning);
  EXPECT_EQ(api_->GetPercent(), 40) << "continues where it was";
  api_->ResetPercent();
  EXPECT_EQ(api_->GetPercent(), 0);
  api_->Stop();
  EXPECT_EQ(api_->GetState(), 4);
  EXPECT_EQ(api_->GetState(), 4);
  api_->Resume();
  EXPECT_EQ(api_->GetState(), 4) << "a stopped job does not resume";
}

TEST_F(PluginTest, PassesTakeTheirCompletionTextsAndResetStartsOver) {
  WLKScript script;
  script.percents = {100};
  script.completionTexts = {"first pass", "second pass"};
  script.copyComposition = false;
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  ASSERT_TRUE(SetJobParams("", ""));
  auto pass = [this] {
    api_->Start();
    int state = 0;
    RunToEnd(&state);
    EXPECT_EQ(state, kWLKComplete);
    return CompletionText();
  };
  EXPECT_EQ(pass(), "first pass");
  api_->SetMode("DualMixdown1");
  EXPECT_EQ(pass(), "second pass");
  EXPECT_EQ(pass(), "second pass") << "the last text repeats";
  api_->SetCompletionText("");
  EXPECT_EQ(CompletionText(), "");

  api_->Reset();
  EXPECT_EQ(api_->GetState(), 0);
  EXPECT_EQ(api_->GetPercent(), 0);
  EXPECT_EQ(CompletionText(), "");
  EXPECT_EQ(ErrorText(0), "");
  EXPECT_EQ(pass(), "first pass");
}

TEST_F(PluginTest, EngineTextsAndStatesAreKept) {
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  api_->SetErrorText("Dual audio selected without a primary selected");
  api_->SetState(kWLKError);
  EXPECT_EQ(api_->GetState(), kWLKError);
  EXPECT_EQ(ErrorText(0), "Dual audio selected without a primary selected");
  api_->SetErrorText(nullptr);
  EXPECT_EQ(ErrorText(0), "");
}

TEST_F(PluginTest, SetParamsAnswersTheScriptAndRecordsAllArgumentsInOrder) {
  WLKScript script;
  script.setParamsResult = false;
  WLKSetScript(script);
  api_ = KvCreateAPI();
  WLKClearCalls();
  EXPECT_FALSE(api_->SetParams("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11",
                               "a12", "a13", "a14", true, "a16", "a17", "a18", "a19", "a20", "a21",
                               "a22", false, "a24", true, false, true, "a28", false, true, false,
                               "a32", nullptr, true));
  std::vector<WLKCall> calls = WLKGetCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SetParams");
  EXPECT_THAT(calls[0].args,
              ElementsAre("a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11",
                          "a12", "a13", "a14", "true", "a16", "a17", "a18", "a19", "a20", "a21",
                          "a22", "false", "a24", "true", "false", "true", "a28", "false", "true",
                          "false", "a32", "(null)", "true"));
  script.setParamsResult = true;
  WLKSetScript(script);
  EXPECT_TRUE(SetJobParams("", ""));
}

TEST_F(PluginTest, EveryCallIsRecordedWithItsArguments) {
  EXPECT_EQ(KvCheckAPIVersion("0.0"), 0);
  api_ = KvCreateAPI();
  int logger = 0;
  api_->Initialize(reinterpret_cast<CLogger*>(&logger), "Guildhall A", true, false, true, false);
  api_->GetState();
  api_->GetState();
  api_->SetRSCConnectionURL("http://rsc:80");
  api_->Reset();
  api_->SetMode(nullptr);
  api_->GetErrorText(7, nullptr);
  api_->GetResultItem(nullptr, nullptr, nullptr, 3);
  api_->SetState(13);
  api_->BeginUnload();
  api_->EndUnload();
  KvDeleteAPI(api_);
  api_ = nullptr;

  std::vector<WLKCall> calls = WLKGetCalls();
  EXPECT_THAT(CallNames(),
              ElementsAre("KvCheckAPIVersion", "KvCreateAPI", "Initialize", "GetState",
                          "GetState", "SetRSCConnectionURL", "Reset", "SetMode", "GetErrorText",
                          "GetResultItem", "SetState", "BeginUnload", "EndUnload", "KvDeleteAPI",
                          "Destructor"));
  ASSERT_EQ(calls.size(), 15u);
  EXPECT_THAT(calls[0].args, ElementsAre("0.0"));
  ASSERT_EQ(calls[2].args.size(), 6u);
  EXPECT_NE(calls[2].args[0], "(null)");
  EXPECT_THAT(std::vector<std::string>(calls[2].args.begin() + 1, calls[2].args.end()),
              ElementsAre("Guildhall A", "true", "false", "true", "false"));
  EXPECT_THAT(calls[5].args, ElementsAre("http://rsc:80"));
  EXPECT_THAT(calls[7].args, ElementsAre("(null)"));
  EXPECT_THAT(calls[8].args, ElementsAre("7"));
  EXPECT_THAT(calls[9].args, ElementsAre("3"));
  EXPECT_THAT(calls[10].args, ElementsAre("13"));

  WLKClearCalls();
  EXPECT_TRUE(WLKGetCalls().empty());
}

TEST_F(PluginTest, VersionCheckAcceptsExactlyZeroPointZeroUnlessScriptedToRefuse) {
  const char* refused[] = {"0.0 ", "0.00", "0.1", "", "00"};
  for (const char* version : refused) EXPECT_NE(KvCheckAPIVersion(version), 0) << version;
  EXPECT_NE(KvCheckAPIVersion(nullptr), 0);
  EXPECT_EQ(KvCheckAPIVersion("0.0"), 0);
  WLKScript script;
  script.refuseVersion = true;
  WLKSetScript(script);
  EXPECT_EQ(KvCheckAPIVersion("0.0"), 1);
}

TEST_F(PluginTest, CreateThrowsOnlyWhenScripted) {
  WLKScript script;
  script.createThrows = true;
  WLKSetScript(script);
  EXPECT_THROW(KvCreateAPI(), std::runtime_error);
  WLKResetScript();
  EXPECT_FALSE(WLKGetScript().createThrows);
  api_ = KvCreateAPI();
  EXPECT_NE(api_, nullptr);
  KvDeleteAPI(nullptr);  // does nothing
}

TEST_F(PluginTest, SlotsAndScriptingAreSafeFromSeveralThreads) {
  WLKScript script;
  script.copyComposition = false;
  script.percents = std::vector<int>(200, 50);
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  ASSERT_TRUE(SetJobParams("", ""));
  api_->Start();
  WLKClearCalls();
  std::thread poller([this] {
    for (int i = 0; i < 300; ++i) {
      api_->GetState();
      api_->GetPercent();
    }
  });
  std::thread host([this] {
    for (int i = 0; i < 100; ++i) {
      api_->Pause();
      api_->Resume();
    }
  });
  for (int i = 0; i < 100; ++i) {
    WLKSetScript(script);
    WLKGetCalls();
  }
  poller.join();
  host.join();
  EXPECT_EQ(WLKGetCalls().size(), 800u);
}

}  // namespace
