// The plug-in's three C entry points. The failure variants each leave one of them out.
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "platform/export.h"
#include "plugin/WLKWrapperAPI.h"
#include "plugin/WLKCallRecord.h"
#include "plugin/WLKTranscodeWrapper.h"

#define WLK_EXPORT ZEMBRIX_DLL_EXPORT

extern "C" {

#ifndef WLK_OMIT_VERSION
WLK_EXPORT int KvCheckAPIVersion(const char* version) {
  try {
    wlk::RecordCall("KvCheckAPIVersion", {wlk::TextArg(version)});
    if (wlk::CurrentScript().refuseVersion || version == nullptr) return 1;
    return std::strcmp(version, "0.0");
  } catch (...) {
    return 1;
  }
}
#endif

#ifndef WLK_OMIT_CREATE
// Throws only when scripted to, so that tests can check that the loader catches it.
WLK_EXPORT WLKWrapperAPI* KvCreateAPI() {
  wlk::RecordCall("KvCreateAPI", {});
  bool throws = false;
  try {
    throws = wlk::CurrentScript().createThrows;
  } catch (...) {
    return nullptr;
  }
  if (throws) throw std::runtime_error("KvCreateAPI: scripted failure");
  return new (std::nothrow) WLKTranscodeWrapper();
}
#endif

#ifndef WLK_OMIT_DELETE
WLK_EXPORT void KvDeleteAPI(WLKWrapperAPI* object) {
  wlk::RecordCall("KvDeleteAPI", {wlk::PointerArg(object)});
  delete object;  // the destructor does not throw
}
#endif

}  // extern "C"
