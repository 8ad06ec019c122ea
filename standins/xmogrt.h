// Stand-in for the Java VM loader run-time: the engine builds one object of it at load.
#pragma once

#define XMOGRT_EXPORT __attribute__((visibility("default")))

class XMOGRT_EXPORT xmog_null {
 public:
  xmog_null();
  ~xmog_null();
  static int ConstructedCount();  // recorded for tests
};
