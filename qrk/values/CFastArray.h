// The growable array behind every array type of the client library: raw storage of a capacity,
// elements constructed in place as they are appended, read by index with a bounds check.
//
// Growing moves the elements into the new block by their move (or copy) constructor and destroys
// the old ones; a plain byte copy would be wrong for elements that own resources or point into
// themselves.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace vyrqrk {

// Raises the array's out-of-range failure: a CVyrInternalQRKException with code 324.
[[noreturn]] void ThrowFastArrayIndexOutOfBounds();

template <class T>
class CFastArray {
 public:
  static constexpr std::int32_t kInitialCapacity = 100;

  // A grow-by of 0 or less grows by half the capacity, rounded up.
  explicit CFastArray(std::int32_t capacity = kInitialCapacity, std::int32_t growBy = -1)
      : m_capacity(capacity < 0 ? 0 : capacity),
        m_growBy(growBy),
        m_storage(Allocate(m_capacity)) {}

  CFastArray(const CFastArray& other)
      : m_capacity(other.m_capacity),
        m_growBy(other.m_growBy),
        m_storage(Allocate(other.m_capacity)) {
    try {
      for (; m_count < other.m_count; ++m_count) new (Slot(m_count)) T(other.Get(m_count));
    } catch (...) {
      DestroyAll();
      Deallocate(m_storage, m_capacity);
      throw;
    }
  }

  CFastArray& operator=(const CFastArray& other) {
    if (this != &other) {
      CFastArray copy(other);
      Swap(copy);
    }
    return *this;
  }

  ~CFastArray() {
    DestroyAll();
    Deallocate(m_storage, m_capacity);
    m_storage = nullptr;
  }

  void Swap(CFastArray& other) noexcept {
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_growBy, other.m_growBy);
    std::swap(m_count, other.m_count);
    std::swap(m_storage, other.m_storage);
  }

  T& Get(std::int32_t index) {
    if (index < 0 || index >= m_count) ThrowFastArrayIndexOutOfBounds();
    return *Slot(index);
  }
  const T& Get(std::int32_t index) const {
    if (index < 0 || index >= m_count) ThrowFastArrayIndexOutOfBounds();
    return *Slot(index);
  }

  // The value may be an element of this array: when the storage must grow, the new element is
  // copied into the new block before the old block goes.
  void Add(const T& value) {
    if (m_count < m_capacity) {
      new (Slot(m_count)) T(value);
      ++m_count;
      return;
    }
    const std::int32_t newCapacity = GrownCapacity();
    T* block = Allocate(newCapacity);
    try {
      new (block + m_count) T(value);
    } catch (...) {
      Deallocate(block, newCapacity);
      throw;
    }
    try {
      MoveInto(block);
    } catch (...) {
      (block + m_count)->~T();
      Deallocate(block, newCapacity);
      throw;
    }
    ReplaceStorage(block, newCapacity);
    ++m_count;
  }

  void Grow() {
    const std::int32_t newCapacity = GrownCapacity();
    T* block = Allocate(newCapacity);
    try {
      MoveInto(block);
    } catch (...) {
      Deallocate(block, newCapacity);
      throw;
    }
    ReplaceStorage(block, newCapacity);
  }

  // Destroys the elements and keeps the storage.
  void RemoveAll() noexcept { DestroyAll(); }

  std::int32_t GetCount() const noexcept { return m_count; }
  std::int32_t GetSize() const noexcept { return m_count; }
  std::int32_t GetCapacity() const noexcept { return m_capacity; }
  std::int32_t GetGrowBy() const noexcept { return m_growBy; }

 private:
  static T* Allocate(std::int32_t capacity) {
    return std::allocator<T>().allocate(static_cast<std::size_t>(capacity));
  }
  static void Deallocate(T* block, std::int32_t capacity) noexcept {
    if (block != nullptr) std::allocator<T>().deallocate(block, static_cast<std::size_t>(capacity));
  }

  T* Slot(std::int32_t index) const noexcept { return m_storage + index; }

  std::int32_t GrownCapacity() const {
    std::int64_t step = m_growBy > 0 ? m_growBy : (static_cast<std::int64_t>(m_capacity) + 1) / 2;
    if (step < 1) step = 1;
    const std::int64_t grown = static_cast<std::int64_t>(m_capacity) + step;
    if (grown > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
    return static_cast<std::int32_t>(grown);
  }

  // Moves the elements into a new block: by move when it cannot throw, else by copy, so that a
  // failure leaves the old block whole.
  void MoveInto(T* block) {
    std::int32_t moved = 0;
    try {
      for (; moved < m_count; ++moved) new (block + moved) T(std::move_if_noexcept(*Slot(moved)));
    } catch (...) {
      for (std::int32_t i = 0; i < moved; ++i) (block + i)->~T();
      throw;
    }
  }

  void ReplaceStorage(T* block, std::int32_t capacity) noexcept {
    for (std::int32_t i = 0; i < m_count; ++i) Slot(i)->~T();
    Deallocate(m_storage, m_capacity);
    m_storage = block;
    m_capacity = capacity;
  }

  void DestroyAll() noexcept {
    for (std::int32_t i = 0; i < m_count; ++i) Slot(i)->~T();
    m_count = 0;
  }

  std::int32_t m_capacity;
  std::int32_t m_growBy;
  std::int32_t m_count = 0;
  T* m_storage;
};

}  // namespace vyrqrk
