// Stand-in for the maker's hardware/OS information library.
#pragma once

#include "platform/export.h"

#if defined(Basilon_EXPORTS)
#define BASILON_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define BASILON_EXPORT ZEMBRIX_DLL_IMPORT
#endif

class BASILON_EXPORT AHwOsInfo {
 public:
  // The process-wide object; never deleted by callers.
  static AHwOsInfo* GetHwOsInfo();
  virtual ~AHwOsInfo();                         // 0
  virtual int GetProcessorCount() const;        // 1
  virtual int GetMemoryMegabytes() const;       // 2
  virtual int GetOsMajorVersion() const;        // 3
  virtual int GetOsMinorVersion() const;        // 4
  // Differs between processes that run at the same time on one machine: names check-out files.
  virtual int GetInstanceNumber() const;        // 5
};
