#include "foundation/CVyrBuffer.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/CVyrBufferOutputStream.h"
#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrLibraryObject.h"
#include "foundation/CVyrReadAllowance.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"
#include "platform/taskmem.h"

namespace Vyr {

namespace {

constexpr std::int64_t kMaxSize = std::numeric_limits<int>::max();

int CheckedChunkSize(int iChunkSize) {
  if (iChunkSize <= 0) ThrowInvalidArgument(u"iChunkSize");
  return iChunkSize;
}

}  // namespace

CVyrBuffer::CVyrBuffer(int iChunkSize) : m_iChunkSize(CheckedChunkSize(iChunkSize)) {}

CVyrBuffer::CVyrBuffer(int iInitialSize, int iChunkSize)
    : m_iChunkSize(CheckedChunkSize(iChunkSize)) {
  m_pData = static_cast<unsigned char*>(AllocTaskMemory(iInitialSize));
  m_iCapacity = iInitialSize;
}

CVyrBuffer::~CVyrBuffer() {
  CoTaskMemFree(m_pData);
  m_pData = nullptr;
  m_iCapacity = 0;
  m_iSize = 0;
}

void CVyrBuffer::Grow(int iCount) {
  if (iCount < 0) ThrowInvalidArgument(u"iSize<0");
  // 64-bit so that sizes near 2^31 cannot wrap; a capacity that 32 bits cannot hold is refused,
  // while one that only the rounding to a whole chunk pushes past the limit is cut to it.
  const std::int64_t needed = static_cast<std::int64_t>(m_iCapacity) + iCount;
  if (needed > kMaxSize) ThrowOutOfMemory();
  std::int64_t capacity = m_iChunkSize * (needed / m_iChunkSize + 1);
  if (capacity > kMaxSize) capacity = kMaxSize;
  auto* data = static_cast<unsigned char*>(AllocTaskMemory(static_cast<std::int32_t>(capacity)));
  if (m_iSize > 0) std::memcpy(data, m_pData, static_cast<std::size_t>(m_iSize));
  CoTaskMemFree(m_pData);
  m_pData = data;
  m_iCapacity = static_cast<int>(capacity);
}

void CVyrBuffer::EnsureRoom(int iCount) {
  if (static_cast<std::int64_t>(m_iCapacity) < static_cast<std::int64_t>(m_iSize) + iCount) {
    Grow(iCount);
  }
}

int CVyrBuffer::Append(const void* pSource, int iSize) {
  if (iSize < 0) ThrowInvalidArgument(u"iBufferSize<0");
  if (pSource == nullptr || iSize == 0) return 0;
  EnsureRoom(iSize);
  std::memcpy(m_pData + m_iSize, pSource, static_cast<std::size_t>(iSize));
  m_iSize += iSize;
  return iSize;
}

int CVyrBuffer::AppendByte(unsigned char byte) {
  EnsureRoom(1);
  m_pData[m_iSize++] = byte;
  return 1;
}

int CVyrBuffer::AppendFromStream(CVyrInputStream* pStream, int iSize) {
  if (iSize < 0) ThrowInvalidArgument(u"iSize<0");
  if (iSize == 0) return 0;
  if (pStream == nullptr) ThrowInvalidArgument(u"pInputStream==0");
  int total = 0;
  while (total < iSize) {
    const int missing = iSize - total;
    // The count comes from the peer: storage grows with what arrives, not with what it claims.
    const int room = m_iCapacity - m_iSize;
    if (room <= 0) EnsureRoom(ReadAllowance(pStream, missing, total));
    const int want = missing < m_iCapacity - m_iSize ? missing : m_iCapacity - m_iSize;
    const int got = pStream->Read(m_pData + m_iSize, want);
    // A stream owes at least one byte or -1; 0 counts as its end rather than a spin.
    if (got <= 0) break;
    m_iSize += got;
    total += got;
  }
  return total;
}

void CVyrBuffer::SetSize(int iCount, bool bRelative) {
  if (iCount < 0 || iCount > m_iSize) ThrowInvalidArgument(u"iPosition");
  m_iSize = bRelative ? m_iSize - iCount : iCount;
}

void CVyrBuffer::Reset() {
  if (m_pData != nullptr && m_iCapacity > m_iChunkSize) {
    auto* data = static_cast<unsigned char*>(AllocTaskMemory(m_iChunkSize));
    CoTaskMemFree(m_pData);
    m_pData = data;
    m_iCapacity = m_iChunkSize;
  }
  m_iSize = 0;
}

CVyrOutputStream* CVyrBuffer::CreateOutputStream() { return new CVyrBufferOutputStream(this); }

}  // namespace Vyr
