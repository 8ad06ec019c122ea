#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "standins/zyvLibrary.h"

namespace {

namespace fs = std::filesystem;

class ProductDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    std::random_device random;
    root_ = fs::temp_directory_path() /
            ("zembrix-zyv-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(counter++) + "-" + std::to_string(random()));
    ZyvResetRecordedSettings();
    SetEnvironmentVariableA("ZYV_PRODUCT_DATA_ROOT", nullptr);
    ZyvSetProductDataRoot(root_.string().c_str());
  }
  void TearDown() override {
    ZyvSetProductDataRoot("");
    SetEnvironmentVariableA("ZYV_PRODUCT_DATA_ROOT", nullptr);
    ZyvResetRecordedSettings();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string WinRoot() const { return zembrix::platform::ToWindowsPath(root_.string()); }

  fs::path root_;
};

TEST_F(ProductDataTest, ProductPathSelectsAndCreatesItsFolderUnderTheRoot) {
  std::string folder = GetProductDataLocation("/Korvane/Korvane Vantrel Transcode 2");
  EXPECT_EQ(folder, WinRoot() + "\\Korvane\\Korvane Vantrel Transcode 2");
  EXPECT_TRUE(fs::is_directory(root_ / "Korvane" / "Korvane Vantrel Transcode 2"));
  EXPECT_EQ(GetProductDataLocation(), folder) << "null answers the selected folder";
  EXPECT_EQ(GetProductDataLocation(nullptr), folder);
  EXPECT_EQ(ZyvGetRecordedSettings().productPath, "/Korvane/Korvane Vantrel Transcode 2");
}

TEST_F(ProductDataTest, WithoutSelectionNullAnswersTheDefaultProductFolder) {
  std::string folder = GetProductDataLocation(nullptr);
  EXPECT_EQ(folder, WinRoot() + "\\Korvane\\Korvane Vantrel Transcode");
  EXPECT_TRUE(fs::is_directory(root_ / "Korvane" / "Korvane Vantrel Transcode"));
  EXPECT_EQ(ZyvGetRecordedSettings().productPath, "");
}

TEST_F(ProductDataTest, RootComesFromTheOverrideElseTheEnvironment) {
  fs::path other = root_ / "from-environment";
  ZyvSetProductDataRoot("");
  ASSERT_TRUE(SetEnvironmentVariableA("ZYV_PRODUCT_DATA_ROOT", other.string().c_str()));
  EXPECT_EQ(GetProductDataLocation("/Korvane/P"),
            zembrix::platform::ToWindowsPath(other.string()) + "\\Korvane\\P");
  EXPECT_TRUE(fs::is_directory(other / "Korvane" / "P"));

  // A root in Windows form, with a trailing separator, is taken as it is.
  ZyvSetProductDataRoot((WinRoot() + "\\win\\").c_str());
  EXPECT_EQ(GetProductDataLocation(), WinRoot() + "\\win\\Korvane\\P");
  EXPECT_TRUE(fs::is_directory(root_ / "win" / "Korvane" / "P"));
}

TEST(ZyvSettings, EverySettingIsRecordedAndResetForgetsThem) {
  ZyvResetRecordedSettings();
  ZyvRecordedSettings fresh = ZyvGetRecordedSettings();
  EXPECT_EQ(fresh.appInstanceTimeOffset, -1);
  EXPECT_EQ(fresh.useTERVIMixer, -1);
  EXPECT_EQ(fresh.frameRateSupported, -1);

  SetCreatingDirSubfolder("xc5");
  zyvBaseStream::SetAppIdString("xc6");
  SetAppInstanceTimeOffset(10);
  SetAFF_UseSlotIdFixes(50);
  MixAndMatch::FrameRate::SetSupported(true);
  MSM_SetCheckFLocStillValid(true);
  ZYVStereoscopicUtils::SetAllowStereoscopicForQOLP_Pro(true);
  SetUseTERVIMixer(false);
  ZyvRecordedSettings r = ZyvGetRecordedSettings();
  EXPECT_EQ(r.creatingDirSubfolder, "xc5");
  EXPECT_EQ(r.appIdString, "xc6");
  EXPECT_EQ(r.appInstanceTimeOffset, 10);
  EXPECT_EQ(r.affUseSlotIdFixes, 50);
  EXPECT_EQ(r.frameRateSupported, 1);
  EXPECT_EQ(r.checkFLocStillValid, 1);
  EXPECT_EQ(r.allowStereoscopicForQOLPPro, 1);
  EXPECT_EQ(r.useTERVIMixer, 0) << "the mixer flag as the host row left it";
  SetUseTERVIMixer(true);
  EXPECT_EQ(ZyvGetRecordedSettings().useTERVIMixer, 1);

  ZyvResetRecordedSettings();
  EXPECT_EQ(ZyvGetRecordedSettings().creatingDirSubfolder, "");
  EXPECT_EQ(ZyvGetRecordedSettings().affUseSlotIdFixes, -1);
}

}  // namespace
