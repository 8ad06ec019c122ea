// The audio-only mixdown job into a check-in folder, against the suite's reference bridge: the
// job that runs every server step of the road, shared by the suites that fault it.
#pragma once

#include <string>

#include "qrk/runtime/CQRKFactory.h"
#include "tests/engine/JobFixture.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace enginetest {

inline constexpr char kInterview[] = "Newsroom/media/Interview.aaf";
inline constexpr char kCheckinFolder[] = "News/Today";
inline constexpr char kPicture[] = "audioOnlyImage.png";

class MixdownJobSuite : public zembrix::refbridge::BridgeSuiteOf<JobFixture> {
 protected:
  void SetUp() override {
    BridgeSuiteOf<JobFixture>::SetUp();
    if (IsSkipped()) return;
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
    WriteFile(ProductFolderPosix() + "/" + kPicture, "PNG head frame");
  }

  void TearDown() override {
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    JobFixture::TearDown();
  }

  // A fresh bridge process, server, record and client library.
  void Fresh() {
    EndJob();
    vyrqrk::CQRKFactory::InvalidateQRKMain();
    s_bridge->Restart();
    s_bridge->Command("RESET-SERVER");
    s_bridge->Clear();
    CapturedLog::Clear();
  }

  // The audio-only mixdown into a folder: its result asks for the head-frame picture.
  void SetMixdownJob() {
    job->SetParam("StartJob", "");
    job->SetParam("moniker", kInterview);
    job->SetParam("TranscodeMode", "Mixdown");
    job->SetParam("Workspace", "ws1");
    job->SetParam("ZTHost", "127.0.0.1");
    job->SetParam("ZTUser", "editor");
    job->SetParam("ZTPW", "secret");
    job->SetParam("TargetAudioQuality", "PCM 48kHz 24bit");
    job->SetParam("Vantrel Checkin Folder", kCheckinFolder);
  }
};

}  // namespace enginetest
