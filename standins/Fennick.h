// Stand-in for the maker's core library: registry key objects over the platform registry, the
// directory locator and the file-system options.
#pragma once

#include "platform/export.h"

#if defined(Fennick_EXPORTS)
#define FENNICK_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define FENNICK_EXPORT ZEMBRIX_DLL_IMPORT
#endif

// Key type 2 names HKEY_LOCAL_MACHINE\SOFTWARE\Korvane; the path given is below it.
constexpr int kFennickKeyTypeMachineSoftware = 2;

class FENNICK_EXPORT KvRegistryKey {
 public:
  virtual ~KvRegistryKey();                                                    // 0
  virtual bool IsOpen() const = 0;                                             // 1
  // Reads a text value into buffer (capacity in units, terminator included); false when the
  // value is missing or not text.
  virtual bool ReadString(const char16_t* name, char16_t* buffer, int capacity) = 0;  // 2
};

// Null when the key cannot be opened.
FENNICK_EXPORT KvRegistryKey* CreateWin32RegKey(int keyType, const char16_t* path);
FENNICK_EXPORT void DestroyWin32RegKey(KvRegistryKey* key);

class FENNICK_EXPORT ADirLocator {
 public:
  static void SetManufacturer(const char* manufacturer);
  static bool ManufacturerWasSet();  // recorded for tests
};

class FENNICK_EXPORT AWinFileSystemObject {
 public:
  static void SetRetryAfterRename(int retries);
  static int GetRetryAfterRename();       // -1 until set
  static void SetUseFullUNCPaths(bool on);
  static bool GetUseFullUNCPaths();
  static void ResetForTests();
};
