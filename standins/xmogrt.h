// Stand-in for the Java VM loader run-time: the engine builds one object of it at load.
#pragma once

#include "platform/export.h"

#if defined(xmogrt_EXPORTS)
#define XMOGRT_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define XMOGRT_EXPORT ZEMBRIX_DLL_IMPORT
#endif

class XMOGRT_EXPORT xmog_null {
 public:
  xmog_null();
  ~xmog_null();
  static int ConstructedCount();  // recorded for tests
};
