// Owning pointers: one object (single delete) or one array (array delete); never shared.
#pragma once

#include <cstddef>
#include <new>

#include "foundation/CVyrExceptions.h"

namespace Vyr {

template <class T>
class CVyrSmartPointerBase {
 public:
  CVyrSmartPointerBase(const CVyrSmartPointerBase&) = delete;
  CVyrSmartPointerBase& operator=(const CVyrSmartPointerBase&) = delete;
  // The base part frees nothing; the derived destructors free through Free.
  virtual ~CVyrSmartPointerBase() = default;
  virtual void Free(T* p) = 0;

  T* Get() const noexcept { return m_p; }
  T* operator->() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }
  // Gives up ownership.
  T* Detach() noexcept {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

 protected:
  explicit CVyrSmartPointerBase(T* p) noexcept : m_p(p) {}
  T* m_p;
};

template <class T>
class CVyrNewPointer : public CVyrSmartPointerBase<T> {
 public:
  explicit CVyrNewPointer(T* p = nullptr) noexcept : CVyrSmartPointerBase<T>(p) {}
  ~CVyrNewPointer() override {
    if (this->m_p != nullptr) {
      Free(this->m_p);
      this->m_p = nullptr;
    }
  }
  void Free(T* p) override { delete p; }
  // Frees the present object and takes p.
  void Reset(T* p = nullptr) {
    T* old = this->m_p;
    this->m_p = p;
    if (old != nullptr && old != p) Free(old);
  }
};

template <class T>
class CVyrArrayPointer : public CVyrSmartPointerBase<T> {
 public:
  // count 0 holds null; otherwise count elements from the ordinary heap.
  explicit CVyrArrayPointer(std::size_t count) : CVyrSmartPointerBase<T>(Allocate(count)) {}
  ~CVyrArrayPointer() override {
    if (this->m_p != nullptr) {
      Free(this->m_p);
      this->m_p = nullptr;
    }
  }
  void Free(T* p) override { delete[] p; }
  T& operator[](std::size_t index) const noexcept { return this->m_p[index]; }

 private:
  static T* Allocate(std::size_t count) {
    if (count == 0) return nullptr;
    T* p = new (std::nothrow) T[count];
    if (p == nullptr) throw CVyrOutOfMemoryException();
    return p;
  }
};

}  // namespace Vyr
