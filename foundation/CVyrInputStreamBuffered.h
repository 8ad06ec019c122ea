// Puts a byte buffer in front of another input stream so that many small reads reach it as few
// large ones. The buffer comes with the first read; reads larger than it bypass it.
#pragma once

#include <memory>

#include "foundation/CVyrInputStream.h"

namespace Vyr {

class CVyrInputStreamBuffered : public CVyrInputStream {
 public:
  // "pInputStream" for a null stream, "iBufferSize" for a size of 0 or less. With bOwns the
  // wrapped stream is deleted with this one.
  CVyrInputStreamBuffered(CVyrInputStream* pInputStream, int iBufferSize, bool bOwns);
  ~CVyrInputStreamBuffered() override;

  // Returns as soon as it has something: at most one call to the wrapped stream.
  int Read(void* pBuffer, int iBufferSize) override;
  // Buffered bytes plus the wrapped stream's.
  int Available() override;

  CVyrInputStream* GetStream() const { return m_pStream; }

 private:
  int m_iBufferSize;
  int m_iFill = 0;
  int m_iPosition = 0;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  CVyrInputStream* m_pStream;
  bool m_bOwns;
};

}  // namespace Vyr
