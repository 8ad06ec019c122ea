// Loads the transcode-wrapper plug-in library and creates its object. The library stays loaded
// for the rest of the process; unloading the plug-in deletes only its object.
#pragma once

#include <string>

#include "platform/win32_types.h"
#include "plugin/WLKWrapperAPI.h"

class CLogger;

// The plug-in library's name as the controller loads it.
constexpr const char* kWrapperLibraryName = "WLKTranscodeWrapper";
constexpr const char* kWrapperApiVersion = "0.0";
// An absolute path of the plug-in library that replaces the folder of the engine library.
constexpr const char* kWrapperPathVariable = "ZEMBRIX_WRAPPER_PATH";
constexpr const char16_t* kWrapperPathVariableW = u"ZEMBRIX_WRAPPER_PATH";

enum WrapperLoaderState : int {
  kLoaderEntriesFound = 0,
  kLoaderCreated = 1,
  kLoaderLibraryLoaded = 2,
  kLoaderCheckingVersion = 3,
};

class WrapperLoader {
 public:
  // Loads the library at path (a Windows-form or POSIX path, extension added by the platform)
  // and looks its entries up.
  WrapperLoader(const std::u16string& path, const char* version);

  // The plug-in object, or null: library not loaded, version refused, no create entry, or the
  // create entry threw.
  WLKWrapperAPI* Create() const;

  int State() const { return state_; }
  bool HasDeleteEntry() const { return deleteEntry_ != nullptr; }

 private:
  int state_ = kLoaderCreated;
  WLKCreateAPIFn createEntry_ = nullptr;
  WLKDeleteAPIFn deleteEntry_ = nullptr;  // looked up, never called
  WLKCheckAPIVersionFn versionEntry_ = nullptr;
  HMODULE module_ = nullptr;  // kept loaded for the life of the process
};

// Where the plug-in library is looked for: the setting ZEMBRIX_WRAPPER_PATH when it is an
// absolute path, else the folder of the engine library + "\" + name. Never a bare name (the
// platform's library search could then load a library planted in the search path). Empty when
// the setting is relative (refused, with a log line) or the engine's folder is unknown.
std::u16string WrapperLibraryPath(const char* name, CLogger* logger);

// True for "X:\...", "X:/...", "\\..." and "/...".
bool IsAbsoluteLibraryPath(const std::string& path);
bool IsAbsoluteLibraryPath(const std::u16string& path);

// Loads the plug-in by name with the version text; null on any failure, never throws.
WLKWrapperAPI* LoadWrapper(const char* name, const char* version, CLogger* logger);
