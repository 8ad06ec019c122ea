#include "transport/TPCriticalSection.h"

#include <atomic>

namespace Vyr {

namespace {
constexpr DWORD kSpinCount = 4000;
}

TPCriticalSection::TPCriticalSection() {
  InitializeCriticalSectionAndSpinCount(&m_section, kSpinCount);
}

TPCriticalSection::~TPCriticalSection() { DeleteCriticalSection(&m_section); }

int TPThreadIndex() {
  static std::atomic<int> next{0};
  thread_local const int index = next.fetch_add(1, std::memory_order_relaxed) & 0x7FFFFFFF;
  return index;
}

}  // namespace Vyr
