// The process-wide pool behind the locks of CLockable. Client-library objects come and go in
// large numbers, so released sections are cached (up to 50) instead of being deleted and created
// again. The pool lives until process exit or, when lockable objects outlive the exit
// processing, until the last of them gives its section back.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sync.h"

namespace vyrqrk {

class CCriticalSectionPool {
 public:
  static constexpr std::int32_t kCapacity = 50;

  struct Statistics {
    std::int32_t users;
    std::int32_t outstanding;
    std::int32_t cached;
    std::int32_t created;
    std::int32_t reused;
    std::int32_t discarded;
    bool closing;
  };

  // The pool, created on first use.
  static CCriticalSectionPool* GetInstance();
  // The pool when it exists, else null; nothing is created.
  static CCriticalSectionPool* PeekInstance();

  // One more user, and a section for it.
  CRITICAL_SECTION* Take();
  // The section of a user that goes; may remove the pool (see Close), after which the pointer
  // this was called on is gone.
  void GiveBack(CRITICAL_SECTION* section);

  // Run by the process-exit processing: with users left, the pool only marks itself closing and
  // the last user removes it; otherwise it is removed at once.
  static void Close();

  Statistics GetStatistics();

  CCriticalSectionPool(const CCriticalSectionPool&) = delete;
  CCriticalSectionPool& operator=(const CCriticalSectionPool&) = delete;

 private:
  CCriticalSectionPool();
  ~CCriticalSectionPool();

  static CRITICAL_SECTION* NewSection();
  static void DeleteSection(CRITICAL_SECTION* section);
  // Clears the process-wide pointer when it still names this pool.
  void Unpublish();

  static std::atomic<CCriticalSectionPool*> s_instance;

  CRITICAL_SECTION m_lock;
  std::int32_t m_users = 0;
  bool m_closing = false;
  std::int32_t m_outstanding = 0;
  std::int32_t m_top = -1;
  std::int32_t m_created = 0;
  std::int32_t m_reused = 0;
  std::int32_t m_discarded = 0;
  CRITICAL_SECTION* m_slots[kCapacity] = {};
};

}  // namespace vyrqrk
