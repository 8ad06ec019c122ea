// An output stream that appends to a caller's CVyrBuffer; a missing buffer is reported on write.
#pragma once

#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrBuffer;

class CVyrOutputStreamMemory : public CVyrOutputStream {
 public:
  explicit CVyrOutputStreamMemory(CVyrBuffer* pBuffer);
  ~CVyrOutputStreamMemory() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  void Flush() override;

 private:
  CVyrBuffer* m_pBuffer;
};

}  // namespace Vyr
