// Whole jobs through the C interface and the job object's virtual operations, with the
// reference plug-in and the asset-server log-in off.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/paths.h"

#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class JobTest : public JobFixture {};

std::size_t FirstIndex(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(JobTest, WholeJobRunsToCompletionWithRisingPercentages) {
  InitLumet();
  SetLocalJob();
  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  ASSERT_EQ(0, job->Start());
  EXPECT_EQ(-1, job->GetPercentCompleted());  // right after Go
  ASSERT_TRUE(SleepSeam::Step());  // the first cycle reads the plug-in's state

  std::vector<int> states;
  std::vector<int> percents;
  for (int cycle = 0; cycle < 30; ++cycle) {
    states.push_back(job->GetState());
    percents.push_back(job->GetPercentCompleted());
    if (states.back() != 1) break;
    ASSERT_TRUE(SleepSeam::Step());
  }
  ASSERT_EQ(2, states.back());
  EXPECT_EQ(-1, percents.front());  // the plug-in's first percentage is 0
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(99, percents[percents.size() - 2]);  // 100 shows 99 until the check-in is done
  EXPECT_EQ(100, percents.back());
  EXPECT_TRUE(std::all_of(states.begin(), states.end() - 1, [](int s) { return s == 1; }));

  char buffer[kZembrixBufferSize] = {};
  EXPECT_EQ(0, job->GetParam("Result", buffer));
  EXPECT_STREQ("Complete: 1 file produced", buffer);
  const std::string produced = temp.Windows() + "\\media\\OUT.AAF";
  EXPECT_EQ(0, job->GetParam("ResultMetadataPath", buffer));
  EXPECT_EQ(produced, std::string(buffer));
  EXPECT_EQ(ReadFile(CompositionPosix()), ReadFile(temp.Posix() + "/media/OUT.AAF"));
  // Remote news-editing mode lists the produced file beside the composition.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<startaaflist>\r\n<aaffilepath>" +
                produced + "</aaffilepath>\r\n</startaaflist>\r\n",
            ReadFile(CompositionPosix() + ".lst"));
  EXPECT_EQ(0, job->GetLastError());
}

TEST_F(JobTest, PluginSeesTheCallsInTheirOrder) {
  InitLumet();
  SetLocalJob();
  ASSERT_EQ(0, job->Start());
  ASSERT_EQ(2, WaitForEnd());
  EndJob();

  std::vector<std::string> names = CallNames();
  const std::vector<std::string> order = {
      "KvCheckAPIVersion", "KvCreateAPI", "GetState",    "Initialize",
      "ResetPercent",      "Reset",       "SetParams",   "Start",
      "GetPercent",        "GetCompletionText", "GetResultItem", "BeginUnload",
      "EndUnload",         "Destructor"};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    EXPECT_LT(FirstIndex(names, order[i]), FirstIndex(names, order[i + 1]))
        << order[i] << " before " << order[i + 1];
  }
  EXPECT_EQ(1u, CallsNamed("Initialize").size());
  EXPECT_EQ(1u, CallsNamed("SetParams").size());
  EXPECT_EQ(1u, CallsNamed("Start").size());
  // The product's timing, through the seam: a second per cycle and per initialisation poll,
  // half a second per shutdown poll.
  for (DWORD duration : SleepSeam::RequestedDurations()) {
    EXPECT_TRUE(duration == 1000 || duration == 500) << duration;
  }
  EXPECT_GE(SleepSeam::RequestedMilliseconds(), 7000);
  EXPECT_TRUE(CallsNamed("KvDeleteAPI").empty());  // looked up, never called
  // Items are asked for 0, 1 ... until the plug-in has no more.
  std::vector<std::string> indexes;
  for (const WLKCall& call : CallsNamed("GetResultItem")) indexes.push_back(call.args.at(0));
  ASSERT_GE(indexes.size(), 2u);
  EXPECT_EQ("0", indexes[0]);
  EXPECT_EQ("1", indexes[1]);
  EXPECT_EQ("GH", CallsNamed("Initialize").at(0).args.at(1));
}

TEST_F(JobTest, SetParamsReceivesTheThirtyFourArgumentsInOrder) {
  InitLumet();
  SetLocalJob();
  job->SetParam("WorkspaceAudio", "aud");
  job->SetParam("WorkspaceDual", "none");
  job->SetParam("unique_mobid", "Mob-1 ");
  job->SetParam("SourceVideoQuality", "none");
  job->SetParam("TargetProjectType", "film");
  job->SetParam("SegmentList", "1-5");
  job->SetParam("TargetAspectRatio", "16:9");
  job->SetParam("TargetAudioQuality", "future_use");
  job->SetParam("TargetAudioSampleRate", "48000");
  job->SetParam("TargetAudioTrackMapping", "a1a2");
  job->SetParam("SourceOffset", "10");
  job->SetParam("LocalRoot", "c:\\root");
  job->SetParam("Vantrel Checkin Folder", "Folder A/b ");
  job->SetParam("AllDisks", "TRUE");
  job->SetParam("MetadataFile", "c:\\ignored.aaf");  // never used: setup sets field 4
  ASSERT_EQ(0, job->Start());
  ASSERT_EQ(2, WaitForEnd());

  std::vector<WLKCall> calls = CallsNamed("SetParams");
  ASSERT_EQ(1u, calls.size());
  const std::string composition = CompositionWindows();
  EXPECT_THAT(calls[0].args,
              ElementsAreArray(std::vector<std::string>{
                  "WS1", "AUD", "WS1", composition, "OUT.AAF", "Mob-1", "WHOLE", "",
                  "XDCAM-HD 50MBPS 1080I 50", "", "FILM", "", "1-5", "GH", "false", "16:9", "",
                  "", "", "48000", "A1A2", composition, "true", "none", "false", "false", "true",
                  "10", "true", "true", "true", "C:\\ROOT", "Folder A/b ", "true"}));
  // The setup's summary line names the fields in its own order (audio workspace first, the
  // workspace twice, the guildhall twice).
  bool logged = false;
  for (const LogLine& line : CapturedLog::Lines()) {
    if (line.file == "TranscodeController" && line.function == "Setup") {
      EXPECT_EQ("m_WLKWrapperAPI->SetParams: AUD WS1 WS1, " + composition +
                    ", WHOLE, , XDCAM-HD 50MBPS 1080I 50, , FILM, , GH, GH, false, , , A1A2\n",
                line.message);
      logged = true;
    }
  }
  EXPECT_TRUE(logged);
}

TEST_F(JobTest, ScriptedPluginErrorEndsInStateSixWithItsText) {
  struct Case {
    const char* pluginText;
    const char* result;
    const char* errorString;
  };
  const Case cases[] = {
      {"Disk full on target", "Error", "Disk full on target"},
      {"KvGhTx Warning: Audio clipped", "Warning", "Audio clipped"},
      {"KVGHTX WARNING: Audio clipped", "Error", "KVGHTX WARNING: Audio clipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pluginText);
    WLKScript script;
    script.finalState = 6;
    script.errorCode = 7;
    script.errorText = c.pluginText;
    WLKSetScript(script);
    if (job == nullptr) InitLumet();
    SetLocalJob();
    CapturedLog::Clear();
    ASSERT_EQ(0, job->Start());
    EXPECT_EQ(6, WaitForEnd());
    // What the failed job produced is checked in all the same, once.
    int checkins = 0;
    for (const LogLine& line : CapturedLog::Lines()) {
      checkins += line.function == "ZTCheckin" && line.message.rfind("Checkin ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(1, checkins);
    EXPECT_EQ(c.errorString, ErrorString());
    EXPECT_EQ(c.result, Param("Result"));
    std::vector<WLKCall> texts = CallsNamed("GetErrorText");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ("7", texts.back().args.at(0));  // the plug-in's own code passed back
  }
}

TEST_F(JobTest, DualMixdownRunsItsSecondPass) {
  WLKScript script;
  script.completionTexts = {" first pass, the longer text", " second"};
  WLKSetScript(script);
  InitLumet();
  SetLocalJob("dualmixdown ");
  job->SetParam("WorkspaceDual", "ws2");
  job->SetParam("TargetVideoQualityDual", "DV 50");
  ASSERT_EQ(0, job->Start());
  ASSERT_EQ(2, WaitForEnd());

  std::vector<WLKCall> modes = CallsNamed("SetMode");
  ASSERT_EQ(1u, modes.size());
  EXPECT_THAT(modes[0].args, ElementsAre("DualMixdown1"));
  EXPECT_EQ(2u, CallsNamed("Start").size());
  // The second pass's text is shorter: the first pass's stays the result.
  EXPECT_EQ("Complete first pass, the longer text", Param("Result"));
  EXPECT_EQ("DUALMIXDOWN", CallsNamed("SetParams").at(0).args.at(6));
}

TEST_F(JobTest, DualMixdownWithoutDualTargetsRunsAsMixdown) {
  InitLumet();
  SetLocalJob("DualMixdown", "none");
  job->SetParam("TargetVideoQualityDual", "DV 50");
  ASSERT_EQ(0, job->Start());
  ASSERT_EQ(2, WaitForEnd());
  const std::vector<std::string> args = CallsNamed("SetParams").at(0).args;
  EXPECT_EQ("Mixdown", args.at(6));
  EXPECT_EQ("DV 50", args.at(8));
  EXPECT_EQ("", args.at(9));
  EXPECT_TRUE(CallsNamed("SetMode").empty());
  EXPECT_EQ("DV 50", Engine()->Parameters().Text(kFieldTargetVideoQuality));  // job's block too
}

TEST_F(JobTest, DualAudioWithoutPrimaryFailsTheSetup) {
  InitLumet();
  SetLocalJob("DualMixdown");
  job->SetParam("WorkspaceDual", "ws2");
  job->SetParam("TargetAudioQualityDual", "PCM");
  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  EXPECT_EQ(-1, job->Start());
  EXPECT_EQ(15, job->GetLastError());
  EXPECT_EQ("Dual audio selected without a primary selected", ErrorString());
  EXPECT_THAT(CallsNamed("SetState").at(0).args, ElementsAre("6"));
  EXPECT_TRUE(CallsNamed("SetParams").empty());
}

TEST_F(JobTest, CorruptParametersRefuseTheStartWithErrorThree) {
  InitLumet();
  SetLocalJob();
  EXPECT_EQ(12, job->SetParam("ZTHost", "hostone"));
  EXPECT_EQ(12, job->SetParam("ZTHost", "HOSTONE\t"));  // the same value: no conflict
  EXPECT_FALSE(Engine()->Parameters().Flag(kFieldCorrupt));
  EXPECT_EQ(12, job->SetParam("ztHOST", "hosttwo"));
  EXPECT_TRUE(Engine()->Parameters().Flag(kFieldCorrupt));
  EXPECT_EQ("HOSTTWO", Engine()->Parameters().Text(kFieldSourceHost));

  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  EXPECT_EQ(-1, job->Start());
  EXPECT_EQ(3, job->GetLastError());
  EXPECT_EQ("Error, PAVO Broker job parameters are corrupt.", ErrorString());
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  // The controller thread clears the code at its next cycle; the text stays.
  ASSERT_TRUE(SleepSeam::Step());
  EXPECT_EQ(0, job->GetLastError());
  EXPECT_EQ("Error, PAVO Broker job parameters are corrupt.", ErrorString());
  // "StartJob" clears the mark.
  SleepSeam::SetStepped(false);
  SetLocalJob();
  EXPECT_EQ(0, job->Start());
  EXPECT_EQ(2, WaitForEnd());
}

TEST_F(JobTest, StopPauseAndResumeFollowTheController) {
  InitLumet();
  SetLocalJob();
  EXPECT_EQ(0, job->Stop());  // not running: nothing forwarded
  EXPECT_TRUE(CallsNamed("Stop").empty());

  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  ASSERT_EQ(0, job->Start());
  ASSERT_TRUE(SleepSeam::Step());
  ASSERT_EQ(1, job->GetState());
  EXPECT_EQ(1, job->Pause());
  EXPECT_EQ(7, job->GetState());
  ASSERT_TRUE(SleepSeam::Step());
  EXPECT_EQ(7, job->GetState());  // the plug-in reports paused too
  EXPECT_EQ(1, job->Resume());
  EXPECT_EQ(1, job->GetState());
  EXPECT_EQ(0, job->Stop());
  EXPECT_EQ(4, job->GetState());
  EXPECT_EQ(1u, CallsNamed("Stop").size());
  EXPECT_EQ(1u, CallsNamed("Pause").size());
  EXPECT_EQ(1u, CallsNamed("Resume").size());
  EXPECT_TRUE(CapturedLog::Contains("Waiting for stop to complete"));
  EXPECT_TRUE(CapturedLog::Contains("Stop Success"));
}

TEST_F(JobTest, OperationsWithoutController) {
  job = KvCreateAPI();
  EXPECT_EQ(100, job->GetState());
  EXPECT_EQ(0, job->GetLastError());
  EXPECT_EQ(0, job->Pause());
  EXPECT_EQ(2, job->GetLastError());
  EXPECT_EQ(0, job->GetPercentCompleted());
  EXPECT_EQ(0, job->Resume());
  EXPECT_EQ(0, job->Stop());
  EXPECT_EQ("", ErrorString());
  EXPECT_EQ(0, job->Delete());
  EXPECT_EQ(0, job->Destroy());
  char buffer[kZembrixBufferSize] = "untouched";
  EXPECT_EQ(40, job->GetStateString(1, buffer));
  EXPECT_STREQ("untouched", buffer);
  EXPECT_STREQ("0.0", job->GetAPIVersion(buffer));
  EXPECT_STREQ("0.0", job->GetReleaseVersion(buffer));
  EXPECT_EQ(nullptr, job->GetAPIVersion(nullptr));
  EXPECT_FALSE(job->Log(1, "f", "g", "no logger yet"));
}

TEST_F(JobTest, GetErrorStringCutsALongTextAt255) {
  InitLumet();
  job->SetError(5, std::string(300, 'e'));
  char buffer[kZembrixBufferSize + 8];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  job->GetErrorString(0, buffer);
  EXPECT_EQ(std::string(255, 'e'), std::string(buffer));
  EXPECT_EQ('x', buffer[kZembrixBufferSize]);  // nothing written past the 256 bytes
}

TEST_F(JobTest, DestroyUnloadsThePluginAndEndsTheThread) {
  InitLumet();
  EXPECT_EQ(0, job->Destroy());
  EXPECT_EQ(nullptr, Engine()->Controller());
  const std::vector<std::string> names = CallNames();
  ASSERT_GE(names.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("BeginUnload", "EndUnload", "Destructor"));
  EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
  EXPECT_TRUE(CapturedLog::Contains("Destroy Complete"));
}

TEST_F(JobTest, DeletingARunningJobEndsItsControllerFirst) {
  InitLumet();
  SetLocalJob();
  ASSERT_EQ(0, job->Start());
  KvDeleteAPI(job);  // no Destroy: the destructor ends the controller itself
  job = nullptr;
  EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
  EXPECT_FALSE(CallsNamed("BeginUnload").empty());
  EXPECT_FALSE(CallsNamed("Destructor").empty());
}

TEST_F(JobTest, SmokeTestJobCompletesWithoutCheckin) {
  InitLumet();
  SetLocalJob();
  job->SetParam("RunningAsSmokeTestApp", "");
  ASSERT_EQ(0, job->Start());
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_TRUE(CallsNamed("GetResultItem").empty());
  EXPECT_EQ("", ReadFile(CompositionPosix() + ".lst"));
}

TEST_F(JobTest, BackgroundJobDeletesItsLocalFilesAtTheEnd) {
  job = KvCreateAPI();
  ASSERT_EQ(0, job->InitAPI_2("bg", "GH", CapturedLog::Callback(), false));
  ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  // A copy of the composition: background mode deletes it at the end.
  // Field 5 is the upper-cased output moniker. The POSIX layer's file names keep their case, so
  // there a drive of its own keeps the path exact; Windows has no drive table and ignores case.
  const std::string moniker = zembrix::platform::MapDrive('Q', temp.Posix())
                                  ? std::string("q:\\bgout.aaf")
                                  : temp.Windows() + "\\bgout.aaf";
  WriteFile(temp.Posix() + "/BGOUT.AAF", "left by the job");
  SetLocalJob("Whole", "DV 50", moniker.c_str());
  ASSERT_EQ(0, job->Start());
  EXPECT_EQ(2, WaitForEnd());
  EXPECT_FALSE(std::ifstream(CompositionPosix()).good());
  EXPECT_FALSE(std::ifstream(temp.Posix() + "/BGOUT.AAF").good());
  zembrix::platform::UnmapDrive('Q');
}

TEST_F(JobTest, LoginJobFailsAsAFailedLoginDoes) {
  job = KvCreateAPI();
  ASSERT_EQ(0, job->InitAPI_2("transcode1", "GH", CapturedLog::Callback(), false));
  ASSERT_TRUE(WaitUntil([&] { return Controller()->EngineInitialised(); }));
  SetLocalJob();
  job->SetParam("ZTUser", "editor");
  job->SetParam("ZTPW", "secret");
  // No bridge can be reached: a bridge on another machine is refused before any connection.
  SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", "localhost");
  EXPECT_EQ(-1, job->Start());
  SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
  EXPECT_TRUE(CapturedLog::Contains("Failed to initialize QRK."));
  EXPECT_EQ("Failed to initialize QRK.", ErrorString());
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  for (const LogLine& line : CapturedLog::Lines()) {
    EXPECT_EQ(std::string::npos, line.message.find("SECRET")) << line.message;
    EXPECT_EQ(std::string::npos, line.message.find("secret")) << line.message;
  }
}

TEST_F(JobTest, SetRRKModeBeforeTheControllerTurnsTheLoginOff) {
  job = KvCreateAPI();
  SetLocalJob();
  job->SetParam("SetRRKMode", "");
  EXPECT_FALSE(Engine()->LoginFlag());
  ASSERT_EQ(0, job->Start());  // Start creates the controller with the login off
  // Transcoded from the local file; with no news-editing or background host to hand the
  // results to, the check-in fails and the completed job turns to 6, its result unchanged.
  EXPECT_EQ(6, WaitForEnd());
  EXPECT_EQ("Complete: 1 file produced", Param("Result"));
  EXPECT_EQ(1u, CallsNamed("SetParams").size());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

class CheckoutTest : public JobFixture {};

TEST_F(CheckoutTest, ServerSourceFailsAsAFailedCheckoutDoes) {
  InitLumet();
  EXPECT_EQ(12, job->SetParam("StartJob", ""));
  job->SetParam("moniker", "C:\\media\\clip.mxf");  // not a local composition: check-out
  job->SetParam("Mode", "CrossRate");
  EXPECT_EQ(-1, job->Start());
  EXPECT_TRUE(CapturedLog::Contains("Checkout asset:C:\\media\\clip.mxf failed"));
  EXPECT_TRUE(CapturedLog::Contains("not logged in to the asset server"));
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  // The check-out-failed mark turns every status update into state 6.
  EXPECT_TRUE(WaitUntil([&] { return CapturedLog::Contains("UpdateStatus checkOut = 1, checkIn = 0"); }));
  // The controller logs the line first and sets the state after it.
  EXPECT_TRUE(WaitUntil([&] { return job->GetState() == 6; }));
}

}  // namespace
}  // namespace enginetest
