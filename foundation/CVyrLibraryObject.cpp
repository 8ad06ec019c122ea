#include "foundation/CVyrLibraryObject.h"

#include <limits>

#include "foundation/CVyrExceptions.h"
#include "platform/taskmem.h"

namespace Vyr {

void* AllocTaskMemory(std::int32_t size) {
  // Widened with its sign: a negative count becomes a size no allocator can satisfy.
  const auto widened = static_cast<SIZE_T>(static_cast<std::int64_t>(size));
  void* block = size < 0 ? nullptr : CoTaskMemAlloc(widened);
  if (block == nullptr) throw CVyrOutOfMemoryException();
  return block;
}

void* CVyrLibraryObject::operator new(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw CVyrOutOfMemoryException();
  }
  return AllocTaskMemory(static_cast<std::int32_t>(size));
}

void CVyrLibraryObject::operator delete(void* p) noexcept { CoTaskMemFree(p); }

void* CVyrLibraryObject::operator new[](std::size_t size) { return operator new(size); }

void CVyrLibraryObject::operator delete[](void* p) noexcept { CoTaskMemFree(p); }

}  // namespace Vyr
