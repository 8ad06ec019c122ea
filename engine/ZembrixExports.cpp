// The engine library's C interface.
#include <cstring>

#include "engine/Zembrix.h"
#include "standins/xmogrt.h"

namespace {

// The Java VM loader run-time expects one object of it to exist while the library is loaded.
const xmog_null g_xmogNull;

}  // namespace

extern "C" {

ZEMBRIX_API_EXPORT ZembrixAPI* KvCreateAPI() {
  try {
    return new Zembrix(0);  // the host owns it until KvDeleteAPI
  } catch (...) {
    return nullptr;
  }
}

ZEMBRIX_API_EXPORT void KvDeleteAPI(ZembrixAPI* object) { delete object; }

ZEMBRIX_API_EXPORT int KvCheckAPIVersion(const char* version) {
  return std::strcmp(version != nullptr ? version : "", "0.0");
}

}  // extern "C"
