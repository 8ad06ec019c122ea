#include "engine/ErrorCodes.h"

namespace {

constexpr const char* kErrorNames[] = {
    "No Error",
    "Transcode controller failed to initialize",
    "Transcode controller not initialized",
    "Transcode controller request failed",
    "Transcode Controller exception",
    "Transcode DLL Failed to load",
    "Invalid media destination path",
    "Invalid target video format",
    "Invalid input metadate file",
    "Transcode WLKWrapper DLL failed to load",
    "Transcode WLKWrapper setup failed to load",
    "Transcode Engine initialization failure",
    "An error message 1",
    "An error message 2",
    "An error message 3",
    "An error message 4",
    "An error message 5",
    "An error message 6",
    "Unknown Error",
};

}  // namespace

const char* ZembrixErrorName(int code) {
  constexpr int count = static_cast<int>(sizeof(kErrorNames) / sizeof(kErrorNames[0]));
  return code >= 0 && code < count ? kErrorNames[code] : nullptr;
}
