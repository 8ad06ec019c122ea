#include "transport/TPCriticalSection.h"

namespace Vyr {

namespace {
constexpr DWORD kSpinCount = 4000;
}

TPCriticalSection::TPCriticalSection() {
  InitializeCriticalSectionAndSpinCount(&m_section, kSpinCount);
}

TPCriticalSection::~TPCriticalSection() { DeleteCriticalSection(&m_section); }

}  // namespace Vyr
