// An error code with its texts; exceptions build one on the stack to answer for their code.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

class CVyrErrorBase {
 public:
  explicit CVyrErrorBase(std::int32_t code) noexcept : m_code(code) {}
  virtual ~CVyrErrorBase() = default;
  virtual std::int32_t GetCode() const { return m_code; }
  // Negative as a signed 32-bit value.
  virtual bool IsFailure() const { return m_code < 0; }
  virtual CVyrBSTR GetMessage() const = 0;
  virtual CVyrBSTR GetDescription() const = 0;

 private:
  std::int32_t m_code;
};

class CVyrError : public CVyrErrorBase {
 public:
  using CVyrErrorBase::CVyrErrorBase;
  // The registry text of the code.
  CVyrBSTR GetMessage() const override;
  // "not yet implemented", whatever the code.
  CVyrBSTR GetDescription() const override;
};

}  // namespace Vyr
