// Whole jobs of the remote news-editing host whose check-in list cannot be written: a failed
// check-in that names the list and keeps the produced files, with no list cut short left behind.
#include <filesystem>

#include "platform/crt_file.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

class CheckinListJobTest : public JobFixture {
 protected:
  void TearDown() override {
    zembrix::platform::SetCrtDiskSpaceForTests(nullptr, 0);
    JobFixture::TearDown();
  }
};

TEST_F(CheckinListJobTest, UnwritableListFailsTheCheckinAndKeepsTheFiles) {
  enum Fault { kListPathIsAFolder, kDiskFull };
  struct Case {
    const char* name;
    Fault fault;
    long long freeBytes;  // on the job folder's disk, for the full disk
    const char* failure;  // the error text before the list's path
  };
  const Case cases[] = {
      {"no room at all", kDiskFull, 0, "Cannot write "},
      {"room for part of the list", kDiskFull, 40, "Cannot write "},
      {"the list's name taken by a folder", kListPathIsAFolder, 0, "Cannot open "},
  };
  const std::string list = CompositionWindows() + ".lst";
  const std::string listPosix = CompositionPosix() + ".lst";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitLumet();
    SetLocalJob();
    if (c.fault == kListPathIsAFolder) {
      fs::create_directories(listPosix);
    } else if (!zembrix::platform::SetCrtDiskSpaceForTests((temp.Windows() + "\\media").c_str(),
                                                           c.freeBytes)) {
      std::cout << "  (the run-time library's own streams have no full disk to offer: "
                << c.name << " is not run here)\n";
      EndJob();
      continue;
    }
    ASSERT_EQ(0, job->Start());
    EXPECT_EQ(6, WaitForEnd());
    EXPECT_TRUE(WaitUntil([&] { return job->GetLastError() == 3; }));
    EXPECT_EQ("Complete: 1 file produced", Param("Result"));
    const std::string failure =
        c.failure + list + (c.fault == kDiskFull ? " in full; no list is left" : " for output");
    EXPECT_EQ(failure, ErrorString());
    EXPECT_TRUE(CapturedLog::Contains(failure));
    // The produced file and the source stay; the list is not there, neither whole nor in part.
    EXPECT_EQ(ReadFile(CompositionPosix()), ReadFile(temp.Posix() + "/media/OUT.AAF"));
    if (c.fault == kDiskFull) {
      EXPECT_FALSE(fs::exists(listPosix));
    }
    EndJob();
    zembrix::platform::SetCrtDiskSpaceForTests(nullptr, 0);
    fs::remove_all(listPosix);
    fs::remove(temp.Posix() + "/media/OUT.AAF");
    CapturedLog::Clear();
  }
}

}  // namespace
}  // namespace enginetest
