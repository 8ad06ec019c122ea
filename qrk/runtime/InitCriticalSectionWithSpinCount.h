// Critical sections of the client library's own locks: with a spin count where the system offers
// one, so that a thread meeting a briefly held lock spins instead of sleeping.
#pragma once

#include "platform/sync.h"

namespace vyrqrk {

constexpr unsigned kLockSpinCount = 4000;

// Initialises a section in the given memory (at least sizeof(CRITICAL_SECTION) bytes) and returns
// it; the caller deletes it with DeleteCriticalSection.
CRITICAL_SECTION* InitCriticalSectionWithSpinCount(void* memory, unsigned spinCount);

}  // namespace vyrqrk
