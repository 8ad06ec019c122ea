#include "foundation/CVyrDataOutputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "foundation/CVyrBSTR.h"
#include "foundation/VyrBigEndian.h"
#include "foundation/VyrHostOrder.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

namespace {

constexpr unsigned char kMarkUTF16[2] = {0xFF, 0xFE};
constexpr unsigned char kMarkUTF32[4] = {0xFF, 0xFE, 0x00, 0x00};

}  // namespace

CVyrDataOutputStream::CVyrDataOutputStream(CVyrOutputStream* pOutputStream, bool bOwns)
    : m_bSwap(HostIsLittleEndian()), m_pStream(pOutputStream), m_pBuffered(nullptr),
      m_bOwns(bOwns) {
  if (pOutputStream == nullptr) ThrowInvalidArgument(u"pOutputStream==NULL");
  if (typeid(*pOutputStream) == typeid(CVyrOutputStreamBuffered)) {
    m_pBuffered = static_cast<CVyrOutputStreamBuffered*>(pOutputStream);
  }
}

CVyrDataOutputStream::~CVyrDataOutputStream() {
  if (m_bOwns) delete m_pStream;
  m_pStream = nullptr;
}

int CVyrDataOutputStream::Write(const void* pBuffer, int iBufferSize) {
  return m_pStream->Write(pBuffer, iBufferSize);
}

void CVyrDataOutputStream::Flush() { m_pStream->Flush(); }

CVyrOutputStream* CVyrDataOutputStream::GetStream() { return m_pStream; }

int CVyrDataOutputStream::WriteBool(bool value) {
  const unsigned char byte = value ? 1 : 0;
  return Write(&byte, 1);
}

int CVyrDataOutputStream::WriteChar(char value) { return Write(&value, 1); }

int CVyrDataOutputStream::WriteByte(unsigned char value) { return Write(&value, 1); }

int CVyrDataOutputStream::WriteDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteBigEndian(bits);
}

int CVyrDataOutputStream::WriteFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteBigEndian(bits);
}

int CVyrDataOutputStream::WriteLong(std::int32_t value) { return WriteInt(value); }

int CVyrDataOutputStream::WriteUInt(std::uint32_t value) { return WriteBigEndian(value); }

int CVyrDataOutputStream::WriteUShort(std::uint16_t value) { return WriteBigEndian(value); }

int CVyrDataOutputStream::WriteBSTR(const CVyrBSTR& s, int* pBytesWritten) {
  const char16_t* units = s.IsNull() ? u"" : s.GetText();
  return WriteUTF16(units, s.GetByteLength(), pBytesWritten);
}

int CVyrDataOutputStream::WriteUTF32(const void* pUnits, int iByteCount, int* pBytesWritten) {
  return WriteMarkedString(pUnits, iByteCount, 4, pBytesWritten);
}

int CVyrDataOutputStream::WriteUTF16(const void* pUnits, int iByteCount, int* pBytesWritten) {
  return WriteMarkedString(pUnits, iByteCount, 2, pBytesWritten);
}

int CVyrDataOutputStream::WriteMarkedString(const void* pUnits, int iByteCount, int iUnitSize,
                                            int* pBytesWritten) {
  // Refused before the length goes out, so a bad count cannot leave half a value on the wire.
  CheckBufferArguments(pUnits, iByteCount);
  if (iByteCount > std::numeric_limits<int>::max() - iUnitSize) {
    ThrowInvalidArgument(u"iBufferSize");
  }
  if (iByteCount == 0) {
    const int written = WriteLong(0);
    if (pBytesWritten != nullptr) *pBytesWritten = written;
    return 0;
  }
  const int lengthBytes = WriteLong(iByteCount + iUnitSize);
  const int markBytes = Write(iUnitSize == 2 ? kMarkUTF16 : kMarkUTF32, iUnitSize);
  int contentBytes = 0;
  if (m_bSwap) {
    contentBytes = Write(pUnits, iByteCount);
  } else {
    // A big-endian host reverses each unit so that the wire keeps little-endian units.
    const auto* source = static_cast<const unsigned char*>(pUnits);
    unsigned char slice[512];
    for (int done = 0; done < iByteCount;) {
      const int n = std::min(iByteCount - done, static_cast<int>(sizeof slice));
      std::memcpy(slice, source + done, static_cast<std::size_t>(n));
      for (int u = 0; u + iUnitSize <= n; u += iUnitSize) {
        std::reverse(slice + u, slice + u + iUnitSize);
      }
      contentBytes += Write(slice, n);
      done += n;
    }
  }
  if (pBytesWritten != nullptr) *pBytesWritten = lengthBytes + markBytes + contentBytes;
  return contentBytes;
}

int CVyrDataOutputStream::WriteFully(const void* pBuffer, int iCount) {
  const auto* bytes = static_cast<const unsigned char*>(pBuffer);
  // Tags, names and short texts: stored in the buffer as the numbers are.
  if (iCount > 0 && bytes != nullptr && m_pBuffered != nullptr &&
      m_pBuffered->PutIfRoom(bytes, iCount)) {
    return iCount;
  }
  int total = 0;
  while (total < iCount) {
    const int written = Write(bytes + total, iCount - total);
    // A stream that takes nothing would otherwise be asked again for ever.
    if (written <= 0) ThrowWriteFailed();
    total += written;
  }
  return total;
}

}  // namespace Vyr
