// The plug-in loader's failure paths and the media engine's initialisation states.
#include "engine/WrapperLoader.h"
#include "platform/paths.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

class LoaderTest : public JobFixture {
 protected:
  // InitAPI_2 with the controller thread parked before Init loads the plug-in, so that the
  // codes Init sets stay until the test lets the thread cycle.
  int InitParked(const char* instance = "lumet") {
    SleepSeam::SetStepped(true);
    CapturedLog::SetObserver([](const LogLine& line) {
      if (line.message == "Initializing ZYV Interface") SleepSeam::WaitParked();
    });
    job = KvCreateAPI();
    int result = job->InitAPI_2(instance, "GH", CapturedLog::Callback(), false);
    CapturedLog::SetObserver(nullptr);
    return result;
  }
};

TEST_F(LoaderTest, FailuresGiveStateSixAndErrorNine) {
  struct Case {
    const char* name;
    const char* variant;  // plug-in file beside the test, or null for the default one
    bool refuseVersion;
    bool createThrows;
  };
  const Case cases[] = {
      {"library missing", "NoSuchWrapper", false, false},
      {"no create entry", "WLKNoCreate", false, false},
      {"version refused", nullptr, true, false},
      {"create throws", nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WLKResetScript();
    WLKClearCalls();
    WLKScript script;
    script.refuseVersion = c.refuseVersion;
    script.createThrows = c.createThrows;
    WLKSetScript(script);
    SetVariable(kWrapperPathVariable,
                c.variant ? (ProgramFolder() + "\\" + c.variant).c_str() : nullptr);
    EXPECT_EQ(-1, InitParked());
    EXPECT_EQ(6, job->GetState());
    EXPECT_EQ(9, job->GetLastError());
    EXPECT_FALSE(Controller()->HasWrapper());
    EXPECT_TRUE(CapturedLog::Contains("InitAPI Failed"));
    if (c.refuseVersion) {
      EXPECT_TRUE(CallsNamed("KvCreateAPI").empty());
    }
    // The next cycle clears the code; the state stays 6 without a plug-in.
    ASSERT_TRUE(SleepSeam::Step());
    EXPECT_EQ(0, job->GetLastError());
    EXPECT_EQ(6, job->GetState());
    EndJob();
    CapturedLog::Clear();
  }
}

TEST_F(LoaderTest, MissingDeleteOrVersionEntryStillLoads) {
  for (const char* variant : {"WLKNoDelete", "WLKNoVersion"}) {
    SCOPED_TRACE(variant);
    SetVariable(kWrapperPathVariable, (ProgramFolder() + "\\" + variant).c_str());
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
    EXPECT_TRUE(Controller()->HasWrapper());
    EndJob();
  }
}

TEST_F(LoaderTest, RelativeWrapperPathIsRefused) {
  SetVariable(kWrapperPathVariable, "WLKTranscodeWrapper");
  job = KvCreateAPI();
  // Refused with a log line; the plug-in beside the engine is loaded instead.
  EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
  EXPECT_TRUE(CapturedLog::Contains("is not an absolute path"));
  EXPECT_TRUE(Controller()->HasWrapper());
}

TEST_F(LoaderTest, AbsolutePathForms) {
  struct Case {
    const char* path;
    bool absolute;
  };
  const Case cases[] = {{"C:\\plugins\\W", true}, {"c:/plugins/W", true}, {"/opt/W", true},
                        {"\\\\server\\share\\W", true}, {"W", false}, {"plugins\\W", false},
                        {"C:W", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(c.absolute, IsAbsoluteLibraryPath(c.path)) << c.path;
}

TEST_F(LoaderTest, LoaderStatesFollowTheSteps) {
  std::u16string folder;
  ASSERT_TRUE(zembrix::platform::Utf8ToUtf16(ProgramFolder() + "\\", &folder));
  EXPECT_EQ(kLoaderCreated, WrapperLoader(folder + u"NoSuchWrapper", "0.0").State());
  EXPECT_EQ(kLoaderEntriesFound, WrapperLoader(folder + u"WLKTranscodeWrapper", "0.0").State());
  EXPECT_EQ(kLoaderCheckingVersion, WrapperLoader(folder + u"WLKTranscodeWrapper", "9.9").State());
  EXPECT_EQ(kLoaderLibraryLoaded, WrapperLoader(folder + u"WLKNoDelete", "0.0").State());
  EXPECT_EQ(nullptr, WrapperLoader(folder + u"WLKNoCreate", "0.0").Create());
}

TEST_F(LoaderTest, MediaEngineInitialisationStates) {
  struct Case {
    const char* name;
    std::vector<int> initStates;  // the plug-in's answers after Initialize
    std::vector<int> shown;       // the host's state after each poll
    bool initialised;
  };
  const Case cases[] = {
      {"fails after initialising", {101, 101, 103}, {101, 101, 103}, false},
      // 100 after Initialize is still "not yet": the polls go on.
      {"reports 100 on the way", {100, 100, 0}, {100, 100, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WLKResetScript();
    WLKClearCalls();
    WLKScript script;
    script.initStates = c.initStates;
    WLKSetScript(script);
    EXPECT_EQ(0, InitParked());  // loading succeeded; the thread initialises at its first cycle
    // The thread's next cycle calls Initialize and waits a second before each poll.
    EXPECT_EQ(100, job->GetState());
    ASSERT_TRUE(SleepSeam::Step());
    EXPECT_EQ(1u, CallsNamed("Initialize").size());
    EXPECT_EQ(100, job->GetState());
    for (std::size_t poll = 0; poll < c.shown.size(); ++poll) {
      ASSERT_TRUE(SleepSeam::Step());
      EXPECT_EQ(c.shown[poll], job->GetState()) << "poll " << poll;
      if (poll + 1 < c.shown.size()) {
        EXPECT_FALSE(Controller()->EngineInitialised());
      }
    }
    EXPECT_EQ(c.initialised, Controller()->EngineInitialised());
    EXPECT_EQ(1u, CallsNamed("Initialize").size());

    if (!c.initialised) {
      // A Start after a failed initialisation does not initialise again while the plug-in is
      // not back at 100, and fails the setup.
      SetLocalJob();
      EXPECT_EQ(-1, job->Start());
      EXPECT_EQ(15, job->GetLastError());
      EXPECT_EQ(1u, CallsNamed("Initialize").size());
      EXPECT_TRUE(CallsNamed("SetParams").empty());
    }
    EndJob();
    CapturedLog::Clear();
  }
}

}  // namespace
}  // namespace enginetest
