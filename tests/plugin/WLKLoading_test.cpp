#include <string>

#include <gtest/gtest.h>

#include "platform/dynload.h"
#include "platform/errors.h"
#include "tests/plugin/PluginFixture.h"

namespace {

// The Windows-form folder of the test program, where the plug-in libraries are built.
std::string ProgramFolder() {
  char path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string program(path, length);
  return program.substr(0, program.find_last_of("\\/") + 1);
}

// void (*)() is the one function type that converts to any other without a warning.
template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct VariantCase {
  const char* library;
  bool hasVersion;
  bool hasCreate;
  bool hasDelete;
};

TEST(PluginLoading, EachVariantLacksExactlyItsOneExport) {
  const VariantCase cases[] = {
      {"WLKTranscodeWrapper", true, true, true},
      {"WLKNoCreate", true, false, true},
      {"WLKNoDelete", true, true, false},
      {"WLKNoVersion", false, true, true},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.library);
    HMODULE module = LoadLibraryA((ProgramFolder() + c.library).c_str());
    ASSERT_NE(module, nullptr) << "last error " << GetLastError();
    EXPECT_EQ(GetProcAddress(module, "KvCheckAPIVersion") != nullptr, c.hasVersion);
    EXPECT_EQ(GetProcAddress(module, "KvCreateAPI") != nullptr, c.hasCreate);
    EXPECT_EQ(GetProcAddress(module, "KvDeleteAPI") != nullptr, c.hasDelete);
    EXPECT_EQ(GetProcAddress(module, "WLKSetScript"), nullptr) << "C++ names only, mangled";
    FreeLibrary(module);
  }
}

TEST(PluginLoading, LoadingByNameReachesTheLinkedCopyAndItsScript) {
  HMODULE module = LoadLibraryA((ProgramFolder() + "WLKTranscodeWrapper").c_str());
  ASSERT_NE(module, nullptr);
  auto create = Entry<WLKCreateAPIFn>(module, "KvCreateAPI");
  auto destroy = Entry<WLKDeleteAPIFn>(module, "KvDeleteAPI");
  auto version = Entry<WLKCheckAPIVersionFn>(module, "KvCheckAPIVersion");
  ASSERT_NE(create, nullptr);
#if !defined(_WIN32)
  // On Windows a program's own address of an imported function is its import stub; the script
  // below shows there that the loaded and the linked copy are one.
  EXPECT_EQ(create, &KvCreateAPI);
#endif
  WLKScript script;
  script.refuseVersion = true;
  WLKSetScript(script);
  EXPECT_EQ(version("0.0"), 1);
  WLKResetScript();
  EXPECT_EQ(version("0.0"), 0);
  WLKWrapperAPI* api = create();
  EXPECT_EQ(api->GetState(), kWLKNotInitialised);
  destroy(api);
  FreeLibrary(module);
}

TEST(PluginLoading, VariantWithoutDeleteStillCreatesWorkingObjects) {
  HMODULE module = LoadLibraryA((ProgramFolder() + "WLKNoDelete").c_str());
  ASSERT_NE(module, nullptr);
  auto create = Entry<WLKCreateAPIFn>(module, "KvCreateAPI");
  ASSERT_NE(create, nullptr);
  WLKWrapperAPI* api = create();
  ASSERT_NE(api, nullptr);
  api->Initialize(nullptr, "gh", false, false, false, false);
  EXPECT_EQ(api->GetState(), kWLKInitialising);
  EXPECT_EQ(api->GetState(), 0);
  delete api;  // through its virtual destructor, as the engine's unload does
  FreeLibrary(module);
}

}  // namespace
