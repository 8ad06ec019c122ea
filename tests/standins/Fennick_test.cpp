#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/registry.h"
#include "standins/Fennick.h"

namespace {

namespace fs = std::filesystem;

constexpr char kRegFile[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode]\r\n"
    "\"Version\"=\"7.2\"\r\n"
    "\"UseUNCHALDENmounts\"=dword:00000001\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode\\7.2]\r\n"
    "\"RunBackgroundTranscode\"=\"0\"\r\n"
    "\"Long\"=\"123456789\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode]\r\n"
    "\"Version\"=\"user\"\r\n";

class FennickRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    std::random_device random;
    file_ = fs::temp_directory_path() /
            ("zembrix-fennick-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(counter++) + "-" + std::to_string(random()) + ".reg");
    std::ofstream(file_, std::ios::binary) << kRegFile;
    ASSERT_TRUE(zembrix::platform::LoadRegistryFile(file_.string().c_str()));
  }
  void TearDown() override {
    zembrix::platform::ClearRegistry();
    std::error_code ignored;
    fs::remove(file_, ignored);
  }

  fs::path file_;
};

std::u16string Read(KvRegistryKey* key, const char16_t* name, int capacity, bool* ok) {
  char16_t buffer[256] = u"untouched";
  *ok = key->ReadString(name, buffer, capacity);
  return buffer;
}

TEST_F(FennickRegistryTest, KeyTypeTwoReadsTextValuesBelowTheMakersMachineKey) {
  KvRegistryKey* key = CreateWin32RegKey(kFennickKeyTypeMachineSoftware,
                                         u"Korvane Vantrel Transcode");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->IsOpen());
  bool ok = false;
  EXPECT_EQ(Read(key, u"Version", 255, &ok), u"7.2");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Read(key, u"version", 255, &ok), u"7.2") << "names match ignoring case";
  Read(key, u"RunRemoteRoskelMode", 255, &ok);
  EXPECT_FALSE(ok) << "missing value";
  Read(key, u"UseUNCHALDENmounts", 255, &ok);
  EXPECT_FALSE(ok) << "not a text value";
  DestroyWin32RegKey(key);

  KvRegistryKey* sub = CreateWin32RegKey(2, u"Korvane Vantrel Transcode\\7.2");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Read(sub, u"RunBackgroundTranscode", 255, &ok), u"0");
  EXPECT_TRUE(ok);
  // A value that does not fit is refused rather than cut to another number.
  Read(sub, u"Long", 9, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Read(sub, u"Long", 10, &ok), u"123456789");
  EXPECT_TRUE(ok);
  DestroyWin32RegKey(sub);
}

TEST_F(FennickRegistryTest, MissingKeysAndOtherKeyTypesGiveNoObject) {
  EXPECT_EQ(CreateWin32RegKey(2, u"Korvane Vantrel Transcode\\9.9"), nullptr);
  EXPECT_EQ(CreateWin32RegKey(1, u"Korvane Vantrel Transcode"), nullptr);
  DestroyWin32RegKey(nullptr);
}

TEST(FennickSettings, SettingsAreRecordedUntilReset) {
  AWinFileSystemObject::ResetForTests();
  EXPECT_FALSE(ADirLocator::ManufacturerWasSet());
  EXPECT_EQ(AWinFileSystemObject::GetRetryAfterRename(), -1);
  EXPECT_FALSE(AWinFileSystemObject::GetUseFullUNCPaths());
  ADirLocator::SetManufacturer(nullptr);
  AWinFileSystemObject::SetRetryAfterRename(4);
  AWinFileSystemObject::SetUseFullUNCPaths(true);
  EXPECT_TRUE(ADirLocator::ManufacturerWasSet());
  EXPECT_EQ(AWinFileSystemObject::GetRetryAfterRename(), 4);
  EXPECT_TRUE(AWinFileSystemObject::GetUseFullUNCPaths());
  AWinFileSystemObject::ResetForTests();
  EXPECT_FALSE(ADirLocator::ManufacturerWasSet());
  EXPECT_EQ(AWinFileSystemObject::GetRetryAfterRename(), -1);
}

}  // namespace
