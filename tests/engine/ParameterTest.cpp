// Job parameters: the value forms, SetParam's keys, GetParam, the typed setters, the conflict
// guard and the target video format table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/ErrorCodes.h"
#include "engine/ForceRetrySetting.h"
#include "engine/ParameterBlock.h"
#include "engine/TargetVideoFormats.h"
#include "engine/ValueForms.h"
#include "engine/Zembrix.h"
#include "standins/zyvLibrary.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

// UpperCutForm and CutForm run on the same inputs, so the rows show where they agree: both drop
// blanks, tabs and line ends at the end of the text and keep those at its start or inside it. Only
// UpperCutForm then changes letters. "a b \t" becomes "A B" in one and "a b" in the other.
TEST(ValueFormsTest, UpperCutAndCutForms) {
  // Here v is the text expected from UpperCutForm and r the one expected from CutForm.
  struct Case {
    const char* value;
    const char* v;
    const char* r;
  };
  const Case cases[] = {
      {"dualmixdown ", "DUALMIXDOWN", "dualmixdown"},
      {"Mixed Case\t\r\n", "MIXED CASE", "Mixed Case"},
      {"  lead kept", "  LEAD KEPT", "  lead kept"},
      {"   ", "   ", "   "},  // only blanks: kept whole
      {"", "", ""},
      {"\xc3\xa9t\xc3\xa9 x", "\xc3\xa9T\xc3\xa9 X", "\xc3\xa9t\xc3\xa9 x"},  // only a to z change
      {"a b \t", "A B", "a b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v, UpperCutForm(c.value)) << c.value;
    EXPECT_EQ(c.r, CutForm(c.value)) << c.value;
  }
  // A null pointer is accepted and gives an empty text, so callers may pass on an optional value
  // without testing it first.
  EXPECT_EQ("", UpperCutForm(nullptr));
  // Blanks at the end do not count in this comparison, but a blank inside does: "startjob  "
  // matches "StartJob", while "Start Job" on the next line does not.
  EXPECT_TRUE(EqualsIgnoringCase("startjob  ", "StartJob"));
  EXPECT_FALSE(EqualsIgnoringCase("Start Job", "StartJob"));
  // Only the first argument is raised to upper case here; the second is passed in upper case
  // already.
  EXPECT_TRUE(EqualsUpperCased("DualMixdown1", "DUALMIXDOWN1"));
  EXPECT_FALSE(EqualsUpperCased("DualMixdown ", "DUALMIXDOWN"));  // the controller cuts nothing
}

// Keys are matched without regard to case or blanks at their end, and several keys can lead to one
// field, as ZTHost, sourcehost and Source_Server do. Most values are stored in upper case; the
// moniker and unique_mobid rows keep their case but lose the blanks at the end, and the check-in
// folder is stored exactly as given.
TEST(ParameterKeysTest, SetParamStoresEachKeyInItsField) {
  struct Case {
    const char* key;
    const char* value;
    ParameterField field;
    const char* stored;
    // What SetParam returns, not whether it stored the value: 12 comes back for most keys that are
    // stored correctly and also for an unknown key. The keys that return 0 on success can report a
    // refused value: 15 for an empty workspace, 16 for an unknown mode, 17 for an unknown timecode
    // format.
    int result;
  };
  // Some values are replaced rather than stored. "none" empties the video and audio quality
  // fields, "future_use" empties the two audio quality fields, and an unknown mode such as
  // "Sideways" leaves WHOLE behind together with its code 16.
  const Case cases[] = {
      {"ZTHost", "host1 ", kFieldSourceHost, "HOST1", 12},
      {"sourcehost", "h", kFieldSourceHost, "H", 12},
      {"Source_Server", "srv", kFieldSourceHost, "SRV", 12},
      {"ZTUser", "ed", kFieldUserName, "ED", 12},
      {"USERNAME ", "ed", kFieldUserName, "ED", 12},
      {"ZTPW", "pw", kFieldPassword, "PW", 12},
      {"Password", "pw", kFieldPassword, "PW", 12},
      {"TargetVideoQuality", "dv 50", kFieldTargetVideoQuality, "DV 50", 12},
      {"TargetVideoQuality", "none", kFieldTargetVideoQuality, "", 12},
      {"TargetVideoQualityDual", "None", kFieldDualTargetVideoQuality, "", 12},
      {"TargetVideoQualityDual", "dv", kFieldDualTargetVideoQuality, "DV", 12},
      {"TargetAspectRatio", "16:9", kFieldTargetAspectRatio, "16:9", 12},
      {"TargetAspectRatioDual", "4:3", kFieldDualTargetAspectRatio, "4:3", 12},
      {"TargetAudioQuality", "future_use", kFieldTargetAudioQuality, "", 12},
      {"TargetAudioQuality", "none", kFieldTargetAudioQuality, "", 12},
      {"TargetAudioQuality", "pcm", kFieldTargetAudioQuality, "PCM", 12},
      {"TargetAudioQualityDual", "FUTURE_USE", kFieldDualTargetAudioQuality, "", 12},
      {"TargetAudioSampleRate", "48000", kFieldTargetAudioSampleRate, "48000", 12},
      {"SourceVideoQuality", "none", kFieldSourceVideoQuality, "", 12},
      {"SourceVideoQuality", "hd", kFieldSourceVideoQuality, "HD", 12},
      {"MetadataFile", "c:\\m.aaf", kFieldMetadataFile, "C:\\M.AAF", 0},
      {"Workspace", "ws", kFieldWorkspace, "WS", 0},
      {"Workspace", "", kFieldWorkspace, "", 15},
      {"WorkspaceAudio", "aw", kFieldAudioWorkspace, "AW", 0},
      {"WorkspaceDual", "dw", kFieldDualWorkspace, "DW", 12},
      {"TranscodeMode", "crossrate", kFieldTranscodeMode, "CROSSRATE", 0},
      {"mode", "dualmixdown ", kFieldTranscodeMode, "DUALMIXDOWN", 0},
      {"Mode", "Sideways", kFieldTranscodeMode, "WHOLE", 16},
      {"VideoTimecodeFormat", "pal", kFieldVideoTimecodeFormat, "PAL", 0},
      {"VideoTimecodeFormat", "secam", kFieldVideoTimecodeFormat, "", 17},
      {"TargetAudioTrackMapping", "a1", kFieldTargetAudioTrackMapping, "A1", 12},
      {"ResultMetadataPath", "c:\\r", kFieldResultMetadataPath, "C:\\R", 0},
      {"moniker", "C:\\Media\\Clip.aaf  ", kFieldMoniker, "C:\\Media\\Clip.aaf", 12},
      {"OutputMoniker", "out.aaf", kFieldOutputMoniker, "OUT.AAF", 0},
      {"Service", "svc", kFieldService, "SVC", 12},
      {"profile", "p", kFieldProfile, "P", 12},
      {"display_name", "Job", kFieldDisplayName, "JOB", 12},
      {"JOBINFO_NAME", "Job", kFieldDisplayName, "JOB", 12},
      {"unique_mobid", "Mob.1 ", kFieldUniqueMobId, "Mob.1", 12},
      {"Result", "r", kFieldResultText, "R", 12},
      {"TargetProjectType", "film", kFieldTargetProjectType, "FILM", 12},
      {"TargetStereoscopicProjectType", "s", kFieldTargetStereoProjectType, "S", 12},
      {"SegmentList", "1-2", kFieldSegmentList, "1-2", 12},
      {"SourceOffset", "12", kFieldSourceOffset, "12", 12},
      {"LocalRoot", "c:\\l", kFieldLocalRoot, "C:\\L", 12},
      {"Vantrel Checkin Folder", "Bin/Sub ", kFieldCheckinFolder, "Bin/Sub ", 12},
      {"   ", "x", kFieldSourceHost, "", 12},  // unknown key: nothing stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // Each row gets its own job object, because a second value for the same field would meet the
    // conflict guard: "host1 " followed by "h" for the source host would mark the block corrupt.
    Zembrix job(0);
    EXPECT_EQ(12, job.SetParam("StartJob", ""));
    EXPECT_EQ(c.result, job.SetParam(c.key, c.value));
    EXPECT_EQ(c.stored, job.Parameters().Text(c.field));
    // A first value must not count as a conflict, not even where StartJob has already filled the
    // field: the mode goes from WHOLE to CROSSRATE without marking the block.
    EXPECT_FALSE(job.Parameters().Flag(kFieldCorrupt));
  }
}

// A flag is turned on by the text "true" in either case, with blanks at its end ignored; "yes"
// counts as off. RunningAsSmokeTestApp is the exception, where the call itself sets the flag, even
// with "false".
TEST(ParameterKeysTest, FlagKeys) {
  struct Case {
    const char* key;
    const char* value;
    ParameterField field;
    bool stored;
  };
  const Case cases[] = {
      {"ForceRetry", "true", kFieldForceRetry, true},
      {"ForceRetry", "yes", kFieldForceRetry, false},
      {"RunningAsSmokeTestApp", "false", kFieldSmokeTest, true},  // any value
      {"SetBGtranscdeoMode", "TRUE ", kFieldBackgroundMode, true},
      {"BakeInSourceFormat", "false", kFieldBakeInSourceFormat, false},
      {"BakeInSourceColor", "0", kFieldBakeInSourceColour, false},
      {"NewMaster", "true", kFieldNewMaster, true},
      {"AllDisks", "True", kFieldAllDisks, true},
      {"RunningAsTestApp", "true", kFieldSmokeTest, false},  // accepted, no effect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    Zembrix job(0);
    // StartJob puts the flags at their defaults first. Both BakeIn flags are on after it, so the
    // rows passing "false" and "0" show a real change, and AllDisks is off after it, so its row
    // does too.
    job.SetParam("StartJob", "");
    EXPECT_EQ(12, job.SetParam(c.key, c.value));
    EXPECT_EQ(c.stored, job.Parameters().Flag(c.field));
  }
}

// These flags are read from the job object and not from its parameter block, which is why no
// StartJob is needed before the keys take effect.
TEST(ParameterKeysTest, JobObjectFlags) {
  Zembrix job(0);
  EXPECT_TRUE(job.LoginFlag());
  job.SetParam("local_reelscan", "TRUE");
  EXPECT_TRUE(job.LocalReelscanFlag());
  // Turning the flag off here matters for the end of the test: when it is on again after
  // SetRRKMode, that key must have done it.
  job.SetParam("Local_Reelscan", "no");
  EXPECT_FALSE(job.LocalReelscanFlag());
  // One key moves four flags together, whatever its value: mixer and login go off, local Reelscan
  // and the wrapper option go on. StartupTest expects the same combination after a start as
  // "lumet" or "bg".
  job.SetParam("SetRRKMode", "ignored");
  EXPECT_FALSE(job.MixerFlag());
  EXPECT_FALSE(job.LoginFlag());
  EXPECT_TRUE(job.LocalReelscanFlag());
  EXPECT_TRUE(job.WrapperOptionFlag());
}

// The block is filled with values that differ from the defaults, including a conflict, so that
// each check after StartJob shows a field being put back and not one that was still untouched.
TEST(ParameterKeysTest, StartJobResetsTheBlock) {
  Zembrix job(0);
  job.SetParam("TargetVideoQuality", "dv");
  job.SetParam("ZTHost", "a");
  job.SetParam("ZTHost", "b");  // corrupt
  job.SetParam("AllDisks", "true");
  job.SetParam("Vantrel Checkin Folder", "f");
  job.SetParam("BakeInSourceFormat", "false");
  job.SetParam("RunningAsSmokeTestApp", "");
  // No key writes field 5 (the local output moniker); whatever it holds outlives a new job.
  const_cast<ParameterBlock&>(job.Parameters()).Text(kFieldLocalOutputMoniker) = "Q:\\OUT.AAF";
  // The process-wide setting is on only while StartJob runs. The block's flag is read after the
  // setting is off again, so finding it on proves that StartJob copied the value. Switching it off
  // also keeps it from reaching later tests in this process.
  SetProcessForceRetry(true);
  EXPECT_EQ(12, job.SetParam("startjob \t", ""));
  SetProcessForceRetry(false);
  const ParameterBlock& p = job.Parameters();
  EXPECT_EQ("", p.Text(kFieldTargetVideoQuality));
  EXPECT_EQ("", p.Text(kFieldSourceHost));
  // The mode is the one text checked here that returns to a value instead of to empty.
  EXPECT_EQ("WHOLE", p.Text(kFieldTranscodeMode));
  EXPECT_FALSE(p.Flag(kFieldCorrupt));
  EXPECT_FALSE(p.Flag(kFieldAllDisks));
  EXPECT_FALSE(p.Flag(kFieldSmokeTest));
  EXPECT_EQ("", p.Text(kFieldCheckinFolder));
  EXPECT_EQ("Q:\\OUT.AAF", p.Text(kFieldLocalOutputMoniker));
  // Three flags start a new job switched on. This one had been turned off above, so StartJob has
  // to set it actively; clearing all flags alike would fail here.
  EXPECT_TRUE(p.Flag(kFieldBakeInSourceFormat));
  EXPECT_TRUE(p.Flag(kFieldBakeInSourceColour));
  EXPECT_TRUE(p.Flag(kFieldNewMaster));
  EXPECT_TRUE(p.Flag(kFieldForceRetry));  // from the process-wide setting
  // StartJob returned 12, yet the last error is 0: the return value of SetParam and the last error
  // code are separate things.
  EXPECT_EQ(0, job.GetLastError());
}

// The guard compares a new value with the one already stored, ignoring case and blanks at the end.
// "server" and "SERVER\t" both reduce to SERVER and pass, "other" does not. Some keys, such as
// TargetAudioSampleRate and WorkspaceDual, are outside the guard and may change freely within a
// job.
TEST(ParameterKeysTest, ConflictingValuesMarkTheBlockCorrupt) {
  struct Case {
    const char* key;
    const char* first;
    const char* second;
    bool corrupt;
  };
  const Case cases[] = {
      {"ZTHost", "server", "SERVER\t", false},
      {"ZTHost", "server", "other", true},
      {"moniker", "C:\\a.aaf", "c:\\A.AAF ", false},  // compared upper-cased
      {"moniker", "C:\\a.aaf", "C:\\b.aaf", true},
      {"Workspace", "w1", "w2", true},
      {"TargetVideoQuality", "dv", "hd", true},
      {"TargetAudioSampleRate", "48000", "44100", false},  // not checked
      {"WorkspaceDual", "a", "b", false},
      {"Password", "one", "two", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.first + " then " + c.second);
    Zembrix job(0);
    job.SetParam("StartJob", "");
    job.SetParam(c.key, c.first);
    job.SetParam(c.key, c.second);
    EXPECT_EQ(c.corrupt, job.Parameters().Flag(kFieldCorrupt));
  }
  Zembrix job(0);
  // The guard called directly: an empty current value accepts any new one, which is how the first
  // value of a job gets in. The refusal two lines below also marks the block corrupt as a side
  // effect, so the return value is not the only result.
  EXPECT_TRUE(job.CheckParamChange("", "anything"));
  EXPECT_TRUE(job.CheckParamChange("abc ", "ABC"));
  EXPECT_FALSE(job.CheckParamChange("abc", "abd"));
  EXPECT_TRUE(job.Parameters().Flag(kFieldCorrupt));
}

// Values come back in the form in which SetParam stored them, so "dv 50" reads as "DV 50". Not
// every key that can be set can be read: "Mode" sets the transcode mode, but only "TranscodeMode"
// returns it.
TEST(ParameterKeysTest, GetParamKeys) {
  Zembrix job(0);
  job.SetParam("StartJob", "");
  job.SetParam("SourceVideoQuality", "sd");
  job.SetParam("TargetVideoQuality", "dv 50");
  job.SetParam("WorkspaceAudio", "aw");
  job.SetParam("VideoTimecodeFormat", "ntsc");
  job.SetParam("TargetAudioTrackMapping", "a1");
  job.SetParam("ResultMetadataPath", "c:\\r");
  struct Case {
    const char* key;
    int result;
    const char* text;
  };
  // The rows share one job and their order matters. Workspace first reads C:\R from the result
  // metadata path; the later ResultMetadataPath row stores an empty text there, so the last
  // Workspace row finds nothing and returns 12.
  const Case cases[] = {
      {"SourceVideoQuality", 0, "SD"},
      {"targetvideoquality ", 0, "DV 50"},
      {"WorkspaceAudio", 0, "AW"},
      {"TranscodeMode", 0, "WHOLE"},
      {"VideoTimecodeFormat", 0, "NTSC"},
      {"TargetAudioTrackMapping", 0, "A1"},
      {"Workspace", 0, "C:\\R"},  // reads the result metadata path, not the workspace field
      {"Mode", 12, ""},
      {"MetadataFile", 12, ""},
      {"Result", 12, ""},                // empty without a controller
      {"ResultMetadataPath", 12, ""},    // empty without a controller, and stored so
      {"Workspace", 12, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The old content shows that GetParam writes to the buffer even when it returns 12: the caller
    // gets an empty text and not what was there before.
    char buffer[kZembrixBufferSize] = "stale";
    EXPECT_EQ(c.result, job.GetParam(c.key, buffer));
    EXPECT_STREQ(c.text, buffer);
  }
}

// A value that is too long is cut and still reported as success: of 300 letters, 255 arrive,
// followed by the closing zero.
TEST(ParameterKeysTest, GetParamCutsALongValueAt255) {
  Zembrix job(0);
  job.SetParam("StartJob", "");
  job.SetParam("TargetVideoQuality", std::string(300, 'q').c_str());
  // Eight bytes more than GetParam may use, all filled with 'x'. The first of them must still be
  // 'x' afterwards, which shows that nothing was written past the agreed buffer size.
  char buffer[kZembrixBufferSize + 8];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(0, job.GetParam("TargetVideoQuality", buffer));
  EXPECT_EQ(std::string(255, 'Q'), std::string(buffer));
  EXPECT_EQ('x', buffer[kZembrixBufferSize]);
}

// Unlike SetParam, most of these setters store the text as given: "c:\\m" stays in lower case.
// Only SetTargetVideoFormat and SetMode raise theirs to upper case. Null is treated like an empty
// text, which SetWorkspace refuses with 15 and SetWorkspaceAudio accepts.
TEST(ParameterKeysTest, TypedSettersAndTheirCodes) {
  struct Case {
    int (Zembrix::*setter)(const char*);
    const char* text;
    int result;
    int lastError;
    ParameterField field;
    const char* stored;
  };
  const Case cases[] = {
      {&Zembrix::SetTargetVideoFormat, "dv 50 ", 0, 0, kFieldTargetVideoQuality, "DV 50"},
      {&Zembrix::SetMetadataFile, "c:\\m", 0, 99, kFieldMetadataFile, "c:\\m"},
      {&Zembrix::SetOutputMoniker, "o", 0, 99, kFieldOutputMoniker, "o"},
      {&Zembrix::SetWorkspace, "", 15, 15, kFieldWorkspace, ""},
      {&Zembrix::SetWorkspace, nullptr, 15, 15, kFieldWorkspace, ""},
      {&Zembrix::SetWorkspace, "w", 0, 0, kFieldWorkspace, "w"},
      {&Zembrix::SetWorkspaceAudio, nullptr, 0, 0, kFieldAudioWorkspace, ""},
      {&Zembrix::SetMode, "consolidate", 0, 0, kFieldTranscodeMode, "CONSOLIDATE"},
      {&Zembrix::SetMode, "DataExtract", 0, 0, kFieldTranscodeMode, "DATAEXTRACT"},
      {&Zembrix::SetMode, "later", 16, 16, kFieldTranscodeMode, "WHOLE"},
      {&Zembrix::SetVideoTimecodeFormat, "Pal", 0, 0, kFieldVideoTimecodeFormat, "Pal"},
      {&Zembrix::SetVideoTimecodeFormat, "24p", 17, 17, kFieldVideoTimecodeFormat, ""},
      {&Zembrix::SetResultMetadataPath, "r", 0, 99, kFieldResultMetadataPath, "r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    Zembrix job(0);
    job.SetParam("StartJob", "");
    // No setter in the table returns 99, so it works as a marker. Where it is still there
    // afterwards, as for SetMetadataFile, the setter left the last error alone; 0 means that a
    // success cleared it.
    job.SetLastErrorCode(99);
    EXPECT_EQ(c.result, (job.*(c.setter))(c.text));
    EXPECT_EQ(c.lastError, job.GetLastError());
    EXPECT_EQ(c.stored, job.Parameters().Text(c.field));
  }
}

// Once the job object is started as "bg", the list of known modes no longer applies. The same kind
// of text that gives 16 and WHOLE elsewhere is stored here in upper case and returns 0.
TEST(ParameterKeysTest, BackgroundModeAcceptsAnyMode) {
  TempFolder temp;
  ZyvSetProductDataRoot(temp.Posix().c_str());
  SleepSeam::Install();
  {
    // The job object lives in an inner block so that it is gone before the sleep seam is removed
    // and the data root is changed, both of which were set up before it.
    Zembrix job(0);
    ASSERT_EQ(0, job.InitAPI_2("bg", "", CapturedLog::Callback(), false));
    EXPECT_EQ(0, job.SetParam("mode", "anything at all"));
    EXPECT_EQ("ANYTHING AT ALL", job.Parameters().Text(kFieldTranscodeMode));
    job.Destroy();
  }
  SleepSeam::Uninstall();
  ZyvSetProductDataRoot("");
}

class PasswordLogTest : public JobFixture {};

// Passwords go in under both of their keys and in two rounds, and a whole job runs in between, so
// the search covers the lines of the job itself as well as those of SetParam.
TEST_F(PasswordLogTest, NoPasswordInAnyLogLine) {
  InitLumet();
  job->SetParam("StartJob", "");
  job->SetParam("ZTPW", "Hidden1");
  job->SetParam("password ", "Hidden2");
  job->SetParam("ZTUser", "editor");
  SetLocalJob();
  job->SetParam("ZTPW", "Hidden1");
  job->Start();
  WaitForEnd();
  EndJob();
  int passwordLines = 0;
  // The lines are read after EndJob, so anything logged while the job ends is searched too.
  for (const LogLine& line : CapturedLog::Lines()) {
    // The search is done in upper case because the block stores "Hidden1" as HIDDEN1; a leak of
    // either form would be found.
    EXPECT_EQ(std::string::npos, UpperCased(line.message).find("HIDDEN")) << line.message;
    // The key may be logged, but with an empty value. The two expected lines belong to the two
    // ZTPW calls; the call with "password " does not begin with this text.
    if (line.message.find("SetParam returned [ZTPW] = []") == 0) ++passwordLines;
  }
  EXPECT_EQ(2, passwordLines);
  // An ordinary value does appear, in the case the caller used. Without this check an empty log
  // would pass the test as well.
  EXPECT_TRUE(CapturedLog::Contains("SetParam returned [ZTUser] = [editor]"));
}

TEST(TargetVideoFormatsTest, TableHas326NamesClosedByEndOfList) {
  const char* const* names = TargetVideoFormatNames();
  // The count leaves out the closing END_OF_LIST entry: names use the indexes 0 to 325 and the end
  // mark stands at 326. A wrong count stops the test here, before the fixed indexes below are
  // read.
  ASSERT_EQ(326, TargetVideoFormatCount());
  EXPECT_STREQ("None", names[0]);
  EXPECT_STREQ("1:1MXF", names[1]);
  EXPECT_STREQ("XDCAM HD 25Mbits 23.976p hh", names[325]);
  EXPECT_STREQ("END_OF_LIST", names[326]);
  // One entry from the middle, so that a name added before it and another removed after it are
  // noticed although count and ends still agree.
  EXPECT_STREQ("Apple ProRes 1080i(TR-1440)", names[76]);
}

// The version is compared as text and not as a number: "0.00" has the same numeric value as "0.0"
// and is still refused, as is a single blank at the end.
TEST(CInterfaceTest, CheckAPIVersion) {
  EXPECT_EQ(0, KvCheckAPIVersion("0.0"));
  for (const char* text : {"0.0 ", "0.00", "", "1.0", "0.1", "0,0"}) {
    EXPECT_NE(0, KvCheckAPIVersion(text)) << "[" << text << "]";
  }
  // Deleting a null pointer must do nothing; a crash here would fail the test.
  KvDeleteAPI(nullptr);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// Names are looked up by position, so the order of this list is part of the check. The codes that
// SetParam returns fall in the numbered group: 12 is "An error message 1" and 17 is "An error
// message 6".
TEST(ErrorCodesTest, NamesOfTheCodes) {
  const char* const names[] = {"No Error",
                               "Transcode controller failed to initialize",
                               "Transcode controller not initialized",
                               "Transcode controller request failed",
                               "Transcode Controller exception",
                               "Transcode DLL Failed to load",
                               "Invalid media destination path",
                               "Invalid target video format",
                               "Invalid input metadate file",
                               "Transcode WLKWrapper DLL failed to load",
                               "Transcode WLKWrapper setup failed to load",
                               "Transcode Engine initialization failure",
                               "An error message 1",
                               "An error message 2",
                               "An error message 3",
                               "An error message 4",
                               "An error message 5",
                               "An error message 6",
                               "Unknown Error"};
  for (int code = 0; code <= 18; ++code) EXPECT_STREQ(names[code], ZembrixErrorName(code)) << code;
  // Numbers just outside the range on either side give a null pointer, not "Unknown Error", which
  // is the name of code 18. Callers must test for null before they print the name.
  EXPECT_EQ(nullptr, ZembrixErrorName(19));
  EXPECT_EQ(nullptr, ZembrixErrorName(-1));
}

}  // namespace
}  // namespace enginetest
