// Root of the foundation's class tree. Every object of the tree lives in task memory, so a block
// allocated by one module of the process can be freed by another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vyr {

// A block of the platform's task allocator; never null. The size is a signed count widened with
// its sign, so a negative size asks for an impossible block and raises CVyrOutOfMemoryException,
// as does an exhausted allocator. Free the block with CoTaskMemFree.
void* AllocTaskMemory(std::int32_t size);

class CVyrLibraryObject {
 public:
  CVyrLibraryObject() = default;
  CVyrLibraryObject(const CVyrLibraryObject&) = default;
  CVyrLibraryObject& operator=(const CVyrLibraryObject&) = default;
  virtual ~CVyrLibraryObject() = default;

  // Raises CVyrOutOfMemoryException instead of returning null. Sizes that do not fit the task
  // allocator's 32-bit count are refused the same way.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
  static void* operator new[](std::size_t size);
  static void operator delete[](void* p) noexcept;
  // Placement forms stay usable for containers that construct in their own storage.
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
};

}  // namespace Vyr
