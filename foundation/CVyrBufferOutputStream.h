// The output stream CVyrBuffer::CreateOutputStream hands out: appends to its buffer, which must
// outlive it.
#pragma once

#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrBuffer;

class CVyrBufferOutputStream : public CVyrOutputStream {
 public:
  // "pBuffer" for a null buffer.
  explicit CVyrBufferOutputStream(CVyrBuffer* pBuffer);
  ~CVyrBufferOutputStream() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  void Flush() override;

 private:
  CVyrBuffer* m_pBuffer;
};

}  // namespace Vyr
