// Writes typed values over another output stream in the layout of the TP wire: numbers
// big-endian, strings as a 32-bit byte length, a byte-order mark and little-endian units.
#pragma once

#include <cstdint>

#include "foundation/CVyrOutputStream.h"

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
  virtual int WriteInt(std::int32_t value);
  virtual int WriteShort(std::int16_t value);
  virtual int WriteLong(std::int32_t value);
  virtual int WriteInt64(std::int64_t value);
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
  int WriteMarkedString(const void* pUnits, int iByteCount, int iUnitSize, int* pBytesWritten);

  bool m_bSwap;
  CVyrOutputStream* m_pStream;
  bool m_bOwns;
};

}  // namespace Vyr
