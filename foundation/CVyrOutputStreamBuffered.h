// Puts a byte buffer in front of another output stream: nothing reaches it before the buffer
// overflows or is flushed. The buffer comes with the first write; writes larger than it bypass it.
#pragma once

#include <memory>

#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrOutputStreamBuffered : public CVyrOutputStream {
 public:
  // "pOutputStream" for a null stream, "iBufferSize" for a size of 0 or less. With bOwns the
  // wrapped stream is deleted with this one.
  CVyrOutputStreamBuffered(CVyrOutputStream* pOutputStream, int iBufferSize, bool bOwns);
  // Closes (flushing what waits) and swallows what that raises.
  ~CVyrOutputStreamBuffered() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  // Passes the waiting bytes on, then flushes the wrapped stream; does nothing before the first
  // write.
  void Flush() override;
  // Flushes, then sets the closed flag; a second Close raises CVyrStreamClosedException.
  void Close() override;

  CVyrOutputStream* GetStream() const { return m_pStream; }

 private:
  int m_iBufferSize;
  int m_iFill = 0;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  CVyrOutputStream* m_pStream;
  bool m_bOwns;
};

}  // namespace Vyr
