// The client library's growable list of strings: a plain local value, filled with Add and read by
// index. Index errors are reported through the exception handler.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/values/CFastArray.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CTolvexBaseObject;

class VYRQRK_EXPORT CStringVariantArray {
 public:
  CStringVariantArray();
  // A copy that fails leaves this array without storage: empty, ignoring Add.
  CStringVariantArray(const CStringVariantArray& other);
  virtual ~CStringVariantArray();

  CStringVariantArray& operator=(const CStringVariantArray& other);
  void Swap(CStringVariantArray& other) noexcept;

  // Appends a copy; a failure leaves the array unchanged and is not passed on.
  void Add(const CStringVariant& value) noexcept;
  // An index out of range becomes the thread's last error (thrown when exceptions are enabled)
  // and gives an invalid string.
  const CStringVariant& Get(std::int32_t index) const;
  const CStringVariant& operator[](std::int32_t index) const { return Get(index); }
  std::int32_t GetSize() const noexcept;
  std::int32_t GetLength() const noexcept { return GetSize(); }
  // Destroys the elements and keeps the storage.
  void Clear() noexcept;

  // A shorter array is less; equal lengths compare element by element.
  bool operator<(const CStringVariantArray& other) const;
  bool operator>(const CStringVariantArray& other) const;
  bool operator==(const CStringVariantArray& other) const;
  bool operator!=(const CStringVariantArray& other) const { return !(*this == other); }

  // A new Java list of the strings in the bridge process; comes with the bridge connection.
  CTolvexBaseObject ToJavaList();

 private:
  std::unique_ptr<CFastArray<CStringVariant>> m_impl;
};

}  // namespace vyrqrk
