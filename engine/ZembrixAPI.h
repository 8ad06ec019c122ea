// The native host's contract with the Zembrix engine library: three exported C functions and the
// job object's table of virtual operations. The declaration order below is the slot order; hosts
// and the engine must be built against the same header.
//
// Texts are 8-bit. "std::string" arguments are owned strings passed by value, "const char*" are
// terminated texts that stay valid for the call, and "char* buffer" is a caller's array:
//   - GetAPIVersion, GetReleaseVersion, GetParam: at least 256 bytes. GetParam copies at most 255
//     characters and always terminates, so a longer value comes back cut.
//   - GetErrorString: 256 bytes, filled with at most 255 characters and a terminator.
//   - GetStateString: left untouched.
#pragma once

#include <string>

#include "platform/export.h"

// Exported while the engine is compiled; a program that links the engine's static library (the
// tests) calls its own copy; any other one imports them from the library.
#if defined(ZEMBRIX_ENGINE_EXPORTS)
#define ZEMBRIX_API_EXPORT ZEMBRIX_DLL_EXPORT
#elif defined(ZEMBRIX_ENGINE_STATIC)
#define ZEMBRIX_API_EXPORT
#else
#define ZEMBRIX_API_EXPORT ZEMBRIX_DLL_IMPORT
#endif

// Host log callback: (level, file, function, message); its result is not used.
typedef int (*KvLogCallback)(int level, const char* file, const char* function, const char* message);

// Size of every caller buffer the job object writes into.
constexpr int kZembrixBufferSize = 256;

class ZembrixAPI {
 public:
  virtual ~ZembrixAPI() = default;                                              // 0
  virtual char* GetAPIVersion(char* buffer) = 0;                                // 1
  virtual char* GetReleaseVersion(char* buffer) = 0;                            // 2
  virtual int CommonZembrixInit(std::string instanceName, std::string guildhallName,
                                KvLogCallback callback) = 0;                    // 3
  virtual int InitAPI(std::string guildhallName, KvLogCallback callback,
                      bool hostCallback) = 0;                                   // 4
  virtual int InitAPI_2(std::string instanceName, std::string guildhallName,
                        KvLogCallback callback, bool hostCallback) = 0;         // 5
  virtual int Destroy() = 0;                                                    // 6
  virtual int SetParam(const char* key, const char* value) = 0;                 // 7
  virtual int GetParam(const char* key, char* buffer) = 0;                      // 8
  virtual int Start() = 0;                                                      // 9
  virtual int Stop() = 0;                                                       // 10
  virtual int Delete() = 0;                                                     // 11
  virtual int Pause() = 0;                                                      // 12
  virtual int Resume() = 0;                                                     // 13
  virtual int GetState() = 0;                                                   // 14
  virtual int GetStateString(int state, char* buffer) = 0;                      // 15
  virtual int GetPercentCompleted() = 0;                                        // 16
  virtual int GetLastError() = 0;                                               // 17
  virtual void GetErrorString(int code, char* buffer) = 0;                      // 18
  virtual int SetTargetVideoFormat(const char* text) = 0;                       // 19
  virtual int SetMetadataFile(const char* text) = 0;                            // 20
  virtual int SetOutputMoniker(const char* text) = 0;                           // 21
  virtual int SetWorkspace(const char* text) = 0;                               // 22
  virtual int SetWorkspaceAudio(const char* text) = 0;                          // 23
  virtual int SetMode(const char* text) = 0;                                    // 24
  virtual int SetVideoTimecodeFormat(const char* text) = 0;                     // 25
  virtual int SetResultMetadataPath(const char* text) = 0;                      // 26
  virtual bool CheckParamChange(const char* storedValue, const char* newValue) = 0;  // 27
  virtual bool Log(int level, std::string file, std::string function,
                   std::string message) = 0;                                    // 28
  virtual void SetError(int code, std::string text) = 0;                        // 29
  virtual int SetLastErrorCode(int code) = 0;                                   // 30
  virtual void SetErrorString(std::string text) = 0;                            // 31
};

extern "C" {
ZEMBRIX_API_EXPORT ZembrixAPI* KvCreateAPI();
ZEMBRIX_API_EXPORT void KvDeleteAPI(ZembrixAPI* object);
ZEMBRIX_API_EXPORT int KvCheckAPIVersion(const char* version);
}
