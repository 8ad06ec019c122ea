// Puts a byte buffer in front of another input stream so that many small reads reach it as few
// large ones. The buffer comes with the first read; reads larger than it bypass it.
#pragma once

#include <cstring>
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

  // Read's common case, inline: copies n bytes (n > 0) when the buffer holds them all and
  // returns true; otherwise does nothing and returns false.
  bool TakeIfBuffered(unsigned char* pBytes, int n) {
    if (m_pDataEnd - m_pGet < n) return false;
    std::memcpy(pBytes, m_pGet, static_cast<std::size_t>(n));
    m_pGet += n;
    return true;
  }

 private:
  int m_iBufferSize;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  // The next buffered byte and the end of the buffered bytes; both null before the first read.
  const unsigned char* m_pGet = nullptr;
  const unsigned char* m_pDataEnd = nullptr;
  CVyrInputStream* m_pStream;
  bool m_bOwns;
};

}  // namespace Vyr
