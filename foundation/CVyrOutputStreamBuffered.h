// Puts a byte buffer in front of another output stream: nothing reaches it before the buffer
// overflows or is flushed. The buffer comes with the first write; writes larger than it bypass it.
#pragma once

#include <cstring>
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
  // The waiting bytes go to the wrapped stream's Write in one call, which is not flushed: for a
  // caller that sends them together with more bytes of its own. CVyrStreamClosedException once
  // closed; nothing happens before the first write.
  void PassOn();

  // Write's common case, inline: copies the n bytes when the buffer has room for them all and
  // returns true; otherwise does nothing and returns false (also when closed, and before the
  // first Write has made the buffer).
  bool PutIfRoom(const unsigned char* pBytes, int n) {
    if (m_pRoomEnd - m_pPut < n) return false;
    std::memcpy(m_pPut, pBytes, static_cast<std::size_t>(n));
    m_pPut += n;
    return true;
  }

 private:
  int m_iBufferSize;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  // The next byte to fill, and the end of the room; both null before the buffer is made, and
  // no room once closed.
  unsigned char* m_pPut = nullptr;
  unsigned char* m_pRoomEnd = nullptr;
  CVyrOutputStream* m_pStream;
  bool m_bOwns;
};

}  // namespace Vyr
