// Stand-in for the maker's threading library: the named, re-entrant lock and its scope holder.
#pragma once

#include <memory>

#include "platform/export.h"

#if defined(Strandel_EXPORTS)
#define STRANDEL_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define STRANDEL_EXPORT ZEMBRIX_DLL_IMPORT
#endif

namespace Threads {

class STRANDEL_EXPORT Mutex {
 public:
  // The engine always passes true for flag. The owning thread may lock again (re-entrant).
  Mutex(const char* name, bool flag);
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();
  void SetCooperativeWaits(bool on);
  bool GetCooperativeWaits() const;
  const char* GetName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Locks on construction and unlocks on destruction; Release gives the lock up, Reclaim takes it
// back. The second argument is unused by the engine (it passes null).
class STRANDEL_EXPORT MutexTenure {
 public:
  MutexTenure(Mutex* mutex, void* reserved);
  ~MutexTenure();
  MutexTenure(const MutexTenure&) = delete;
  MutexTenure& operator=(const MutexTenure&) = delete;

  void Release();
  void Reclaim();

 private:
  Mutex* mutex_;
  bool held_;
};

}  // namespace Threads
