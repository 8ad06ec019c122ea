// Writes typed values over another output stream in the layout of the TP wire: numbers
// big-endian, strings as a 32-bit byte length, a byte-order mark and little-endian units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/CVyrOutputStream.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "foundation/VyrHostOrder.h"

namespace Vyr {

class CVyrBSTR;

class CVyrDataOutputStream : public CVyrOutputStream {
 public:
  // "pOutputStream==NULL" for a null stream. With bOwns the wrapped stream is deleted (neither
  // flushed nor closed) with this one.
  explicit CVyrDataOutputStream(CVyrOutputStream* pOutputStream, bool bOwns = false);
  ~CVyrDataOutputStream() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  void Flush() override;

  virtual CVyrOutputStream* GetStream();
  // Each typed writer hands its bytes to Write in one call and returns that call's result.
  virtual int WriteBool(bool value);
  virtual int WriteChar(char value);
  virtual int WriteByte(unsigned char value);
  virtual int WriteDouble(double value);
  virtual int WriteFloat(float value);
  virtual int WriteInt(std::int32_t value) { return WriteBigEndian(static_cast<std::uint32_t>(value)); }
  virtual int WriteShort(std::int16_t value) {
    return WriteBigEndian(static_cast<std::uint16_t>(value));
  }
  virtual int WriteLong(std::int32_t value);
  virtual int WriteInt64(std::int64_t value) {
    return WriteBigEndian(static_cast<std::uint64_t>(value));
  }
  virtual int WriteUInt(std::uint32_t value);
  virtual int WriteUShort(std::uint16_t value);
  // A UTF-16 string of s's units; the null string goes out as the empty one. *pBytesWritten
  // receives the bytes of the whole value.
  virtual int WriteBSTR(const CVyrBSTR& s, int* pBytesWritten = nullptr);
  // iByteCount content bytes after the mark; returns the content bytes written.
  virtual int WriteUTF32(const void* pUnits, int iByteCount, int* pBytesWritten = nullptr);
  virtual int WriteUTF16(const void* pUnits, int iByteCount, int* pBytesWritten = nullptr);
  // Calls Write until all iCount bytes are out; returns iCount (0 for a count of 0 or less).
  virtual int WriteFully(const void* pBuffer, int iCount);

 private:
  // The numbers are most of every TP message: over a buffered stream with room they are stored
  // in its buffer inline, with the same effect as the call to Write that they spare.
  template <typename Bits>
  int WriteBigEndian(Bits bits) {
    // Stored whole: bytes stored one by one and read back as one word would stall the read.
    const Bits big = BigEndianBits(bits);
    if (m_pBuffered != nullptr &&
        m_pBuffered->PutIfRoom(reinterpret_cast<const unsigned char*>(&big), sizeof(Bits))) {
      return sizeof(Bits);
    }
    return WriteBigEndianCalling(big);
  }
  // The value's address goes to Write only here, so that the inline path keeps it in a register.
  template <typename Bits>
  int WriteBigEndianCalling(Bits big) {
    return Write(&big, sizeof(Bits));
  }
  int WriteMarkedString(const void* pUnits, int iByteCount, int iUnitSize, int* pBytesWritten);

  bool m_bSwap;
  CVyrOutputStream* m_pStream;
  // The wrapped stream when it is exactly a buffered stream (a derived class may write in its
  // own way), else null.
  CVyrOutputStreamBuffered* m_pBuffered;
  bool m_bOwns;
};

}  // namespace Vyr
