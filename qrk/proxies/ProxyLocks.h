// Locks of the proxies a call takes as arguments. Arguments arrive as const references, while
// locking is no change of the value a caller sees.
#pragma once

#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CLockable.h"

namespace vyrqrk {

inline CLockable* LockOf(const CLockable& object) { return const_cast<CLockable*>(&object); }

}  // namespace vyrqrk
