// Writes to a socket, without owning it, through a buffer of its own (8192 bytes unless given):
// nothing reaches the socket before the buffer overflows or is flushed, and writes larger than
// the buffer go to the socket directly, after what waits.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrSocket;

class CVyrSocketOutputStream : public CVyrOutputStream {
 public:
  static constexpr std::int32_t kDefaultBufferSize = 8192;

  // "pSocket" for a null socket.
  explicit CVyrSocketOutputStream(CVyrSocket* socket);
  // "iBufferSize" for a negative size; size 0 passes every write straight to the socket.
  CVyrSocketOutputStream(CVyrSocket* socket, std::int32_t bufferSize);
  // Closes; when that fails the socket is forgotten and the buffer freed all the same.
  ~CVyrSocketOutputStream() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  // Sends what waits; CVyrSocketNotConnectedException without a socket.
  void Flush() override;
  // Sends what waits and then the n bytes as one gathered send (more only where the system
  // takes less at once); the same checks as Write.
  void FlushWith(const void* pBytes, int n);
  // Flushes (a missing socket is no failure here), then forgets the socket and the buffer.
  void Close() override;
  // Forgets the socket and what waits without sending it, so that closing the streams above
  // sends nothing either.
  void Discard();

  std::int32_t GetCapacity() const { return m_iCapacity; }
  std::int32_t GetCount() const { return m_iCount; }

 private:
  void Release();

  std::int32_t m_iCapacity;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  std::int32_t m_iCount = 0;
  CVyrSocket* m_pSocket;
};

}  // namespace Vyr
