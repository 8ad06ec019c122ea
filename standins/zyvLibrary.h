// Stand-in for the maker's media-engine library: the settings the engine applies at start-up and
// the product data folder. Every setting is recorded so that tests can check what was applied.
#pragma once

#include <string>

#include "platform/export.h"

#if defined(zyvLibrary_EXPORTS)
#define ZYV_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define ZYV_EXPORT ZEMBRIX_DLL_IMPORT
#endif

// With a product path ("/Korvane/Korvane Vantrel Transcode") selects that product's data folder,
// creates it when missing and returns it; with null returns the selected folder. The folder is
// the product path under the data root: the setting ZYV_PRODUCT_DATA_ROOT (environment), or the
// one given by ZyvSetProductDataRoot; Windows form, e.g. "C:\tmp\data\Korvane\Korvane Vantrel
// Transcode".
ZYV_EXPORT std::string GetProductDataLocation(const char* productPath = nullptr);
ZYV_EXPORT void SetCreatingDirSubfolder(const char* applicationId);
ZYV_EXPORT void SetAppInstanceTimeOffset(int offset);
ZYV_EXPORT void SetAFF_UseSlotIdFixes(int value);
ZYV_EXPORT void MSM_SetCheckFLocStillValid(bool on);
ZYV_EXPORT void SetUseTERVIMixer(bool on);

class ZYV_EXPORT zyvBaseStream {
 public:
  static void SetAppIdString(const char* applicationId);
};

namespace MixAndMatch {
class ZYV_EXPORT FrameRate {
 public:
  static void SetSupported(bool on);
};
}  // namespace MixAndMatch

class ZYV_EXPORT ZYVStereoscopicUtils {
 public:
  static void SetAllowStereoscopicForQOLP_Pro(bool on);
};

// What the stand-in was told, for tests and the demo host.
struct ZyvRecordedSettings {
  std::string productPath;       // last non-null argument of GetProductDataLocation
  std::string creatingDirSubfolder;
  std::string appIdString;
  int appInstanceTimeOffset = -1;
  int affUseSlotIdFixes = -1;
  int frameRateSupported = -1;   // -1 never called, else 0 or 1
  int checkFLocStillValid = -1;
  int allowStereoscopicForQOLPPro = -1;
  int useTERVIMixer = -1;
};
ZYV_EXPORT ZyvRecordedSettings ZyvGetRecordedSettings();
ZYV_EXPORT void ZyvResetRecordedSettings();
// Overrides the data root (Windows form or POSIX path); an empty text goes back to the setting.
ZYV_EXPORT void ZyvSetProductDataRoot(const char* root);
