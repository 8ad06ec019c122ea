#include "qrk/runtime/InitCriticalSectionWithSpinCount.h"

#include "platform/dynload.h"

namespace vyrqrk {

namespace {

using InitWithSpinCount = BOOL(WINAPI*)(LPCRITICAL_SECTION, DWORD);

// Older systems lack the call, so it is looked up by name rather than linked.
InitWithSpinCount LookUpInitWithSpinCount() {
  HMODULE kernel = GetModuleHandleA("kernel32");
  if (kernel == nullptr) return nullptr;
  FARPROC found = GetProcAddress(kernel, "InitializeCriticalSectionAndSpinCount");
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<InitWithSpinCount>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

CRITICAL_SECTION* InitCriticalSectionWithSpinCount(void* memory, unsigned spinCount) {
  static const InitWithSpinCount initWithSpinCount = LookUpInitWithSpinCount();
  auto* section = static_cast<CRITICAL_SECTION*>(memory);
  if (initWithSpinCount == nullptr || !initWithSpinCount(section, spinCount)) {
    InitializeCriticalSection(section);
  }
  return section;
}

}  // namespace vyrqrk
