// A one-way byte channel in memory, standing in for one direction of a socket: what the output
// stream writes, the input stream reads, in order. It records how the bytes arrived, can hand
// them out in small pieces the way a socket does, and can be told to break like a reset socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrTPMemoryPipe {
 public:
  CVyrTPMemoryPipe() = default;
  CVyrTPMemoryPipe(const CVyrTPMemoryPipe&) = delete;
  CVyrTPMemoryPipe& operator=(const CVyrTPMemoryPipe&) = delete;

  void Append(const void* bytes, std::size_t count);
  // Up to size bytes (at most the read limit), or -1 when nothing is waiting.
  int Read(void* buffer, int size);
  int Available() const;

  // Bytes written and not yet read.
  std::vector<unsigned char> PendingBytes() const;
  void Clear();
  // Each read hands out at most this many bytes (0: no limit).
  void SetReadLimit(int limit) { m_iReadLimit = limit; }
  // While broken, every read and write of its streams raises CVyrSocketShutdownException with
  // the connection-reset error, as a socket whose peer went away.
  void SetBroken(bool broken) { m_bBroken = broken; }
  bool IsBroken() const { return m_bBroken; }

  std::int64_t GetWriteCalls() const { return m_lWriteCalls; }
  std::int64_t GetBytesWritten() const { return m_lBytesWritten; }

 private:
  std::vector<unsigned char> m_bytes;
  std::size_t m_uReadPosition = 0;
  int m_iReadLimit = 0;
  bool m_bBroken = false;
  std::int64_t m_lWriteCalls = 0;
  std::int64_t m_lBytesWritten = 0;
};

class CVyrTPMemoryPipeOutputStream : public CVyrOutputStream {
 public:
  explicit CVyrTPMemoryPipeOutputStream(CVyrTPMemoryPipe* pipe);
  int Write(const void* pBuffer, int iBufferSize) override;
  void Flush() override;

 private:
  CVyrTPMemoryPipe* m_pPipe;
};

class CVyrTPMemoryPipeInputStream : public CVyrInputStream {
 public:
  explicit CVyrTPMemoryPipeInputStream(CVyrTPMemoryPipe* pipe);
  int Read(void* pBuffer, int iBufferSize) override;
  int Available() override;

 private:
  CVyrTPMemoryPipe* m_pPipe;
};

}  // namespace Vyr
