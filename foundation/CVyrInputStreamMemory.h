// An input stream over memory that the caller owns and keeps alive for the stream's life.
#pragma once

#include "foundation/CVyrInputStream.h"

namespace Vyr {

class CVyrInputStreamMemory : public CVyrInputStream {
 public:
  // "pAddress" for a null address.
  CVyrInputStreamMemory(const void* pAddress, int iSize);
  ~CVyrInputStreamMemory() override;

  int Read(void* pBuffer, int iBufferSize) override;
  int Available() override;

 private:
  const unsigned char* m_pAddress;
  const unsigned char* m_pPosition;
  int m_iSize;
};

}  // namespace Vyr
