// What only the POSIX layer promises about loaded libraries: their file names come back through
// its drive table, where the root of the file system is drive C:; a library with an import that
// nothing provides is refused as Windows refuses it (a Windows linker will not build such a DLL).
#include <string>

#include <gtest/gtest.h>

#include "platform/dynload.h"
#include "platform/errors.h"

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

TEST(DynamicLoadPosix, AMissingImportGivesTheCodeWindowsGives) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("PlatformTestMissingImport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

}  // namespace
