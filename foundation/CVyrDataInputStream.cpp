#include "foundation/CVyrDataInputStream.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrReadAllowance.h"
#include "foundation/VyrHostOrder.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

namespace {

constexpr int kArrivalChunk = 4096;
constexpr unsigned char kMarkLittle16[2] = {0xFF, 0xFE};
constexpr unsigned char kMarkBig16[2] = {0xFE, 0xFF};
constexpr unsigned char kMarkLittle32[4] = {0xFF, 0xFE, 0x00, 0x00};
constexpr unsigned char kMarkBig32[4] = {0x00, 0x00, 0xFE, 0xFF};

void ReverseUnits(unsigned char* pBytes, int iByteCount, int iUnitSize) {
  for (int u = 0; u + iUnitSize <= iByteCount; u += iUnitSize) {
    std::reverse(pBytes + u, pBytes + u + iUnitSize);
  }
}

}  // namespace

CVyrDataInputStream::CVyrDataInputStream(CVyrInputStream* pInputStream, bool bOwns)
    : m_bSwap(HostIsLittleEndian()), m_pStream(pInputStream), m_pBuffered(nullptr),
      m_bOwns(bOwns) {
  if (pInputStream == nullptr) ThrowInvalidArgument(u"pInputStream==NULL");
  if (typeid(*pInputStream) == typeid(CVyrInputStreamBuffered)) {
    m_pBuffered = static_cast<CVyrInputStreamBuffered*>(pInputStream);
  }
}

CVyrDataInputStream::~CVyrDataInputStream() {
  if (m_bOwns) delete m_pStream;
  m_pStream = nullptr;
}

int CVyrDataInputStream::Read(void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  if (iBufferSize == 0) return 0;
  // What the buffered stream would do with bytes it holds, without the call.
  if (iBufferSize > 0 && pBuffer != nullptr && m_pBuffered != nullptr &&
      m_pBuffered->TakeIfBuffered(static_cast<unsigned char*>(pBuffer), iBufferSize)) {
    return iBufferSize;
  }
  return m_pStream->Read(pBuffer, iBufferSize);
}

int CVyrDataInputStream::Available() { return m_pStream->Available(); }

void CVyrDataInputStream::Close() {
  CVyrInputStream::Close();
  m_pBuffered = nullptr;
}

CVyrInputStream* CVyrDataInputStream::GetStream() { return m_pStream; }

int CVyrDataInputStream::ReadFully(void* pBuffer, int iCount) {
  CheckStreamBufferArguments(pBuffer, iCount);
  auto* bytes = static_cast<unsigned char*>(pBuffer);
  // Tags, names and short texts: taken from the buffer as the numbers are.
  if (iCount > 0 && m_pBuffered != nullptr && m_pBuffered->TakeIfBuffered(bytes, iCount)) {
    return iCount;
  }
  int total = 0;
  while (total < iCount) {
    const int got = Read(bytes + total, iCount - total);
    // A stream owes at least one byte or -1; 0 counts as its end rather than a spin.
    if (got <= 0) throw CVyrEndOfStreamException();
    total += got;
  }
  return iCount;
}

bool CVyrDataInputStream::ReadBool() { return ReadChar() != 0; }

char CVyrDataInputStream::ReadChar() {
  char value = 0;
  ReadFully(&value, 1);
  return value;
}

unsigned char CVyrDataInputStream::ReadByte() {
  unsigned char value = 0;
  ReadFully(&value, 1);
  return value;
}

double CVyrDataInputStream::ReadDouble() {
  const std::uint64_t bits = ReadBigEndian<std::uint64_t>();
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

float CVyrDataInputStream::ReadFloat() {
  const std::uint32_t bits = ReadBigEndian<std::uint32_t>();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::int32_t CVyrDataInputStream::ReadInt32() { return ReadInt(); }

std::int32_t CVyrDataInputStream::ReadLong() { return ReadInt(); }

std::uint16_t CVyrDataInputStream::ReadUShort() { return ReadShort(); }

std::uint32_t CVyrDataInputStream::ReadUInt() { return static_cast<std::uint32_t>(ReadInt()); }

int CVyrDataInputStream::ReadBSTR(CVyrBSTR& s, int* pBytesRead) {
  int length = static_cast<int>(ReadUInt());
  if (length == 0) {
    CVyrBSTR empty;
    empty.Allocate(0);
    s.Swap(empty);
    if (pBytesRead != nullptr) *pBytesRead = 4;
    return 0;
  }
  if (length < 0) ThrowOutOfMemory();
  const int lengthField = length;
  // A length below one unit leaves no room for a mark; its byte is read and dropped, so the
  // value never takes bytes of the next one.
  unsigned char head[2] = {0, 0};
  int headBytes = 0;
  bool bigEndianUnits = false;
  if (length >= 2) {
    ReadFully(head, 2);
    if (std::memcmp(head, kMarkLittle16, 2) == 0) {
      length -= 2;
    } else if (std::memcmp(head, kMarkBig16, 2) == 0) {
      bigEndianUnits = true;
      length -= 2;
    } else {
      headBytes = 2;
    }
  }
  const int units = length / 2;
  const int missing = length - headBytes;
  CVyrBSTR result;
  if (missing <= ReadAllowance(this, missing, 0)) {
    result.Allocate(units);
    auto* bytes = reinterpret_cast<unsigned char*>(result.GetBuffer());
    std::memcpy(bytes, head, static_cast<std::size_t>(headBytes));
    ReadFully(bytes + headBytes, units * 2 - headBytes);
    if (length % 2 != 0) {
      unsigned char odd = 0;
      ReadFully(&odd, 1);
    }
  } else {
    // The length came from the peer: let the storage follow the bytes that actually arrive.
    CVyrBuffer arrived(kArrivalChunk);
    arrived.Append(head, headBytes);
    if (arrived.AppendFromStream(this, missing) < missing) throw CVyrEndOfStreamException();
    result.Allocate(units);
    std::memcpy(result.GetBuffer(), arrived.GetData(), static_cast<std::size_t>(units) * 2);
  }
  if (bigEndianUnits == m_bSwap) {
    ReverseUnits(reinterpret_cast<unsigned char*>(result.GetBuffer()), units * 2, 2);
  }
  s.Swap(result);
  if (pBytesRead != nullptr) *pBytesRead = 4 + lengthField;
  return length;
}

int CVyrDataInputStream::ReadUTF32(void* pBuffer, int iLength, int* pBytesRead) {
  return ReadMarkedUnits(pBuffer, iLength, 4, pBytesRead);
}

int CVyrDataInputStream::ReadUTF16(void* pBuffer, int iLength, int* pBytesRead) {
  return ReadMarkedUnits(pBuffer, iLength, 2, pBytesRead);
}

int CVyrDataInputStream::ReadMarkedUnits(void* pBuffer, int iLength, int iUnitSize,
                                         int* pBytesRead) {
  CheckBufferArguments(pBuffer, iLength);
  auto* bytes = static_cast<unsigned char*>(pBuffer);
  int content = 0;
  bool bigEndianUnits = false;
  if (iLength < iUnitSize) {
    // Too short for a mark: the bytes are all content, and no more than iLength are taken.
    ReadFully(bytes, iLength);
    content = iLength;
  } else {
    unsigned char head[4];
    ReadFully(head, iUnitSize);
    const unsigned char* little = iUnitSize == 2 ? kMarkLittle16 : kMarkLittle32;
    const unsigned char* big = iUnitSize == 2 ? kMarkBig16 : kMarkBig32;
    const auto size = static_cast<std::size_t>(iUnitSize);
    if (std::memcmp(head, little, size) == 0 || std::memcmp(head, big, size) == 0) {
      bigEndianUnits = std::memcmp(head, big, size) == 0;
      content = iLength - iUnitSize;
      ReadFully(bytes, content);
    } else {
      std::memcpy(bytes, head, size);
      ReadFully(bytes + iUnitSize, iLength - iUnitSize);
      content = iLength;
    }
  }
  if (bigEndianUnits == m_bSwap) ReverseUnits(bytes, content, iUnitSize);
  if (pBytesRead != nullptr) *pBytesRead = iLength;
  return content;
}

}  // namespace Vyr
