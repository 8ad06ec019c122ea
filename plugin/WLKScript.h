// Scripting and call record of the reference transcode-wrapper plug-in. Tests link the plug-in
// library and steer it through these functions; the engine's later load of the same file in the
// same folder reaches the same copy, so the script set here is the one the engine meets.
#pragma once

#include <string>
#include <vector>

#include "platform/export.h"

#if defined(WLK_SCRIPT_HIDDEN)
#define WLK_SCRIPT_EXPORT
#elif defined(WLK_BUILDING_PLUGIN)
#define WLK_SCRIPT_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define WLK_SCRIPT_EXPORT ZEMBRIX_DLL_IMPORT
#endif

struct WLKResultItemScript {
  std::string path;
  int headFrame = 0;
  void* mob = nullptr;
};

struct WLKScript {
  bool refuseVersion = false;  // KvCheckAPIVersion answers 1
  bool createThrows = false;   // KvCreateAPI throws std::runtime_error (the loader must catch)
  // GetState answers after Initialize, one per call; the last repeats.
  std::vector<int> initStates{101, 0};
  // One step per GetState poll while running.
  std::vector<int> percents{0, 20, 40, 60, 80, 100};
  int finalState = 2;  // 2 complete or 6 error, reached after the last percent
  int errorCode = 0;   // GetLastError at state 6
  std::string errorText;  // GetErrorText at state 6
  // One per pass (each Start after Reset begins the next pass); the last repeats.
  std::vector<std::string> completionTexts{": 1 file produced"};
  bool setParamsResult = true;
  bool copyComposition = true;  // default job: copy the composition to the output file
  // Stop is recorded and otherwise ignored: the job runs on, as a media engine may that is slow
  // to stop or never does.
  bool keepRunningAfterStop = false;
  // Else one item: the output file, when the copy produced it. Items appear when a pass ends.
  bool useScriptedItems = false;
  std::vector<WLKResultItemScript> items;
};

// One call as the plug-in received it, named after the operation ("Initialize", "SetParams",
// "GetState", ...; "Destructor" for slot 0; "KvCheckAPIVersion", "KvCreateAPI" and "KvDeleteAPI"
// for the entry points; "Exception" with the slot and the message when a slot caught one). The
// arguments in the order of the parameters: flags as "true"/"false", null texts and pointers as
// "(null)", other pointers in hex, integers in decimal; out-parameters are not recorded.
struct WLKCall {
  std::string name;
  std::vector<std::string> args;
};

// All thread-safe.
extern "C++" {
WLK_SCRIPT_EXPORT void WLKSetScript(const WLKScript& script);
WLK_SCRIPT_EXPORT WLKScript WLKGetScript();
WLK_SCRIPT_EXPORT void WLKResetScript();  // back to the default job
WLK_SCRIPT_EXPORT std::vector<WLKCall> WLKGetCalls();
WLK_SCRIPT_EXPORT void WLKClearCalls();
}
