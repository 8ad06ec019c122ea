// What a transcode leaves in the media-engine stand-in, read from a composition file (POSIX
// paths through the drive table).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"
#include "standins/CKvList.h"
#include "standins/zyvCompositions.h"

namespace {

class DerivedCompositionTest : public ::testing::Test {
 protected:
  void SetUp() override { ZyvResetCompositions(); }
  void TearDown() override { ZyvResetCompositions(); }
};

TEST_F(DerivedCompositionTest, TranscodeLeavesANewCompositionOnTheSourceMasterOfTheFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zyv-compositions-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "source.aaf").string();
  {
    std::ofstream out(file);
    out << "composition\n"
        << "mob: 060a2b34.01010105.01010f10.13000000.00000000.00000000.00000000.00000007\n"
        << "restriction: R-EU 0 250 1767225600000 0 0 250 0 Broadcast in Europe only\n"
        << "restriction: broken line\n"
        << "frame 0000\n";
  }
  const std::string windows = zembrix::platform::ToWindowsPath(file);
  AComposition* produced = ZyvDeriveComposition(windows.c_str(), "C:\\out\\result.aaf");
  ASSERT_NE(nullptr, produced);
  EXPECT_EQ(kZyvAppCodeMadeByApplication, produced->GetAppCode());
  CKvList* list = CKvList::New();
  AccumMobDependencies(produced, list, false, false);
  ASSERT_EQ(1, list->Count());
  AComposition* master = static_cast<AComposition*>(list->At(0));
  CKvList::Delete(list);
  EXPECT_EQ(kZyvKindComposition, master->GetKind());
  EXPECT_EQ(kZyvAppCodeSourceMaster, master->GetAppCode());
  AMobID id;
  master->GetMobID(&id);
  char text[256];
  MakeAAFMobIDStr(id, text, sizeof text);
  EXPECT_STREQ("060a2b34.01010105.01010f10.13000000.00000000.00000000.00000000.00000007", text);
  std::vector<DRMDescriptorRefItem> references;
  ASSERT_EQ(1, DRMDescriptor::GetUniqueReferenced(master, references, false, true));
  EXPECT_EQ("Broadcast in Europe only", references[0].GetDescriptor()->GetText());
  EXPECT_EQ(nullptr, ZyvDeriveComposition("C:\\no\\such\\file.aaf", "C:\\out\\x.aaf"));
  std::filesystem::remove_all(folder);
}

}  // namespace
