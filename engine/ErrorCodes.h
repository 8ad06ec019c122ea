// The job object's error codes, as GetLastError returns them, and the engine's name for each.
#pragma once

enum ZembrixErrorCode : int {
  kErrorNone = 0,
  kErrorControllerInitFailed = 1,
  kErrorControllerNotInitialized = 2,
  kErrorControllerRequestFailed = 3,
  kErrorControllerException = 4,
  kErrorDllLoad = 5,
  kErrorInvalidMediaDestination = 6,
  kErrorInvalidTargetVideoFormat = 7,
  kErrorInvalidMetadataFile = 8,
  kErrorWrapperLoad = 9,
  kErrorWrapperSetupLoad = 10,
  kErrorEngineInitialization = 11,
  kErrorMessage1 = 12,  // result of SetParam and GetParam
  kErrorMessage2 = 13,
  kErrorMessage3 = 14,
  kErrorMessage4 = 15,  // empty workspace; failed setup
  kErrorMessage5 = 16,  // unknown mode
  kErrorMessage6 = 17,  // timecode format other than NTSC or PAL
  kErrorUnknown = 18,
};

// The name of a code from 0 to 18; null for any other value. The engine puts these texts into
// no result or log line.
const char* ZembrixErrorName(int code);
