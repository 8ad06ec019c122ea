#include <string>

#include <gtest/gtest.h>

#include "platform/dynload.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "temp_drive.h"
#include "wine.h"

namespace {

using AnswerFn = int (*)();
using SelfFn = HMODULE (*)();

// The file name extension of libraries on this platform (".so", ".dll").
const std::string kExtension = ZEMBRIX_TEST_LIBRARY_SUFFIX;

// The tests run in the folder of the test program, beside the fixture library.
TEST(DynamicLoad, BareNameGetsTheLibraryExtensionAndIsFoundBesideTheProgram) {
  HMODULE module = LoadLibraryA("PlatformTestModule");
  ASSERT_NE(module, nullptr) << GetLastError();
  auto answer = reinterpret_cast<AnswerFn>(reinterpret_cast<void*>(GetProcAddress(module, "TestModuleAnswer")));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  // A second load gives the same module; each load needs its FreeLibrary.
  HMODULE again = LoadLibraryA(("PlatformTestModule" + kExtension).c_str());
  EXPECT_EQ(again, module);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_TRUE(FreeLibrary(module));
}

// The system-folder search: the system's own library is found, a library beside the program is
// not (a bare name alone would find it there first); a full path is loaded as it stands.
TEST(DynamicLoad, SystemFolderSearchLeavesTheProgramsFolderOut) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExA("PlatformTestModule", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE kernel = LoadLibraryExA("kernel32", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  EXPECT_NE(kernel, nullptr) << GetLastError();
  if (kernel != nullptr) FreeLibrary(kernel);

  char program[4096] = {};
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  ASSERT_GT(length, 0u);
  std::string full(program, length);
  full = full.substr(0, full.find_last_of('\\') + 1) + "PlatformTestModule" + kExtension;
  HMODULE module = LoadLibraryExA(full.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(module, nullptr) << full << ": " << GetLastError();
  EXPECT_EQ(module, LoadLibraryA("PlatformTestModule"));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(DynamicLoad, MissingLibrariesAndFunctionsGiveTheirCodes) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("NoSuchLibraryHere"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(("C:\\no\\such\\folder\\Library" + kExtension).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"NoSuchLibrary"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  HMODULE module = LoadLibraryA("PlatformTestModule");
  ASSERT_NE(module, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Built with hidden visibility: not exported, so not found, as a function without dllexport.
  EXPECT_EQ(GetProcAddress(module, "TestModuleHidden"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(module));

  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "x"), nullptr);
#if !defined(_WIN32)
  // The POSIX layer's own code for a handle it never gave out (Windows looks for no module there).
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
#endif
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
}

TEST(DynamicLoad, WindowsPathIsMappedAndFileNameComesBackInWindowsForm) {
  HMODULE module = LoadLibraryA("PlatformTestModule");
  ASSERT_NE(module, nullptr);
  char name[1024];
  DWORD length = GetModuleFileNameA(module, name, sizeof name);
  ASSERT_GT(length, 0u);
  std::string windowsPath(name, length);
  EXPECT_EQ(windowsPath.find(":\\"), 1u) << windowsPath;  // a drive letter
  EXPECT_NE(windowsPath.find("\\PlatformTestModule" + kExtension), std::string::npos) << windowsPath;

  // Loading by that Windows path finds the same module.
  HMODULE byPath = LoadLibraryA(windowsPath.c_str());
  EXPECT_EQ(byPath, module);
  FreeLibrary(byPath);

  // A short buffer: truncated, terminated, the size returned, ERROR_INSUFFICIENT_BUFFER.
  char small[8];
  EXPECT_EQ(GetModuleFileNameA(module, small, sizeof small), 8u);
  if (!zembrix::platform::testing::UnderWine()) {  // wine neither terminates nor says why
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), windowsPath.substr(0, 7));
  }

  char16_t wide[1024];
  DWORD wideLength = GetModuleFileNameW(module, wide, 1024);
  EXPECT_EQ(wideLength, length);
  FreeLibrary(module);
}

TEST(ModuleFromAddress, ALibraryFindsItselfFromAnAddressInside) {
  HMODULE module = LoadLibraryA("PlatformTestModule");
  ASSERT_NE(module, nullptr);
  auto self = reinterpret_cast<SelfFn>(reinterpret_cast<void*>(GetProcAddress(module, "TestModuleSelf")));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), module);

  // The program itself, from an address of the test.
  HMODULE program = nullptr;
  static int inProgram = 0;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCSTR>(&inProgram), &program));
  char fromHandle[1024];
  char fromNull[1024];
  ASSERT_GT(GetModuleFileNameA(program, fromHandle, sizeof fromHandle), 0u);
  ASSERT_GT(GetModuleFileNameA(nullptr, fromNull, sizeof fromNull), 0u);
  EXPECT_STREQ(fromHandle, fromNull);
  FreeLibrary(module);

  SetLastError(0);
  HMODULE none = reinterpret_cast<HMODULE>(0x1);
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(16),
                                  &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace

namespace {

using InitFn = BOOL (*)(CRITICAL_SECTION*, DWORD);

// The seam stands where kernel32 stands: the system's by-name lookups there are answered.
TEST(DynamicLoad, Kernel32IsThePlatformItself) {
  HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(GetModuleHandleA("kernel32"), kernel);
  auto init = reinterpret_cast<InitFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "InitializeCriticalSectionAndSpinCount")));
  ASSERT_NE(init, nullptr);
  CRITICAL_SECTION section;
  EXPECT_TRUE(init(&section, 4000));
  EnterCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchKernelFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(kernel));
}

}  // namespace

namespace {

TEST(DynamicLoad, AFileThatIsNoLibraryGivesTheCodeWindowsGives) {
  zembrix::platform::testing::TempDrive drive;
  drive.Write("NotALibrary" + kExtension, "just text, no library");
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(drive.Win("NotALibrary").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

}  // namespace
