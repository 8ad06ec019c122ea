// What only the POSIX layer promises about loaded libraries: their file names come back through
// its drive table, where the root of the file system is drive C:.
#include <string>

#include <gtest/gtest.h>

#include "platform/dynload.h"

namespace {

TEST(DynamicLoadPosix, ModuleFileNameIsMappedOntoDriveC) {
  HMODULE module = LoadLibraryA("PlatformTestModule");
  ASSERT_NE(module, nullptr);
  char name[1024];
  const DWORD length = GetModuleFileNameA(module, name, sizeof name);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(name, length).rfind("C:\\", 0), 0u) << name;
  FreeLibrary(module);
}

}  // namespace
