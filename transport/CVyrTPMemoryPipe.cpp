#include "transport/CVyrTPMemoryPipe.h"

#include <algorithm>
#include <cstring>

#include "foundation/CVyrExceptions.h"
#include "transport/TPRaise.h"

namespace Vyr {

namespace {
constexpr std::int32_t kConnectionReset = 10054;  // WSAECONNRESET

void CheckNotBroken(const CVyrTPMemoryPipe& pipe) {
  if (pipe.IsBroken()) throw CVyrSocketShutdownException(kConnectionReset);
}
}  // namespace

void CVyrTPMemoryPipe::Append(const void* bytes, std::size_t count) {
  ++m_lWriteCalls;
  m_lBytesWritten += static_cast<std::int64_t>(count);
  const auto* first = static_cast<const unsigned char*>(bytes);
  m_bytes.insert(m_bytes.end(), first, first + count);
}

int CVyrTPMemoryPipe::Read(void* buffer, int size) {
  const int waiting = Available();
  if (size <= 0) return 0;
  if (waiting == 0) return -1;
  int count = std::min(size, waiting);
  if (m_iReadLimit > 0) count = std::min(count, m_iReadLimit);
  std::memcpy(buffer, m_bytes.data() + m_uReadPosition, static_cast<std::size_t>(count));
  m_uReadPosition += static_cast<std::size_t>(count);
  if (m_uReadPosition == m_bytes.size()) {
    // Everything was read: start over, keeping the storage for the next message.
    m_bytes.clear();
    m_uReadPosition = 0;
  }
  return count;
}

int CVyrTPMemoryPipe::Available() const {
  return static_cast<int>(std::min<std::size_t>(m_bytes.size() - m_uReadPosition, INT32_MAX));
}

std::vector<unsigned char> CVyrTPMemoryPipe::PendingBytes() const {
  return std::vector<unsigned char>(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_uReadPosition),
                                    m_bytes.end());
}

void CVyrTPMemoryPipe::Clear() {
  m_bytes.clear();
  m_uReadPosition = 0;
}

CVyrTPMemoryPipeOutputStream::CVyrTPMemoryPipeOutputStream(CVyrTPMemoryPipe* pipe)
    : m_pPipe(pipe) {
  if (pipe == nullptr) RaiseTPInvalidArgument(u"pPipe==0");
}

int CVyrTPMemoryPipeOutputStream::Write(const void* pBuffer, int iBufferSize) {
  if (IsClosed()) throw CVyrStreamClosedException();
  CheckBufferArguments(pBuffer, iBufferSize);
  CheckNotBroken(*m_pPipe);
  if (iBufferSize > 0) m_pPipe->Append(pBuffer, static_cast<std::size_t>(iBufferSize));
  return iBufferSize;
}

void CVyrTPMemoryPipeOutputStream::Flush() {
  if (IsClosed()) throw CVyrStreamClosedException();
}

CVyrTPMemoryPipeInputStream::CVyrTPMemoryPipeInputStream(CVyrTPMemoryPipe* pipe)
    : m_pPipe(pipe) {
  if (pipe == nullptr) RaiseTPInvalidArgument(u"pPipe==0");
}

int CVyrTPMemoryPipeInputStream::Read(void* pBuffer, int iBufferSize) {
  if (IsClosed()) throw CVyrStreamClosedException();
  CheckBufferArguments(pBuffer, iBufferSize);
  CheckNotBroken(*m_pPipe);
  return m_pPipe->Read(pBuffer, iBufferSize);
}

int CVyrTPMemoryPipeInputStream::Available() {
  if (IsClosed()) throw CVyrStreamClosedException();
  return m_pPipe->Available();
}

}  // namespace Vyr
