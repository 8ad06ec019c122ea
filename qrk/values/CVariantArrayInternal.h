// The reference-counted body of variant arrays: the elements and the number of holders. A body
// with more than one holder is never written; a holder that wants to append copies it first.
#pragma once

#include <cstdint>

#include "qrk/runtime/CLockable.h"
#include "qrk/values/CFastArray.h"
#include "qrk/values/CVariant.h"

namespace vyrqrk {

class CVariantArrayInternal : public CLockable {
 public:
  CVariantArrayInternal();
  CVariantArrayInternal(const CVariantArrayInternal&) = delete;
  CVariantArrayInternal& operator=(const CVariantArrayInternal&) = delete;
  ~CVariantArrayInternal() override;

  // An index out of range goes to the exception handler (thrown when exceptions are enabled);
  // otherwise the shared variant of code 1 is returned.
  const CVariant& Get(std::int32_t index) const;
  std::int32_t GetCount() const { return m_elements.GetCount(); }
  std::int32_t GetCapacity() const { return m_elements.GetCapacity(); }
  // Only for a body with one holder.
  void Add(const CVariant& value) { m_elements.Add(value); }

  // Under the body's lock. Release destroys the elements when no holder is left and returns the
  // new count; the caller deletes the body at 0.
  std::int32_t AddRef();
  std::int32_t Release();
  std::int32_t GetRefCount();

  // The variant of code 1 that reads without an element give. Built once and never written.
  static const CVariant& NoElement();

 private:
  CFastArray<CVariant> m_elements;
  std::int32_t m_refCount = 1;
};

// Drops one holder's reference and deletes the body when it was the last.
void ReleaseVariantArrayBody(CVariantArrayInternal* body) noexcept;

}  // namespace vyrqrk
