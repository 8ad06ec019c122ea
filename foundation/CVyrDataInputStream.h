// Reads typed values from another input stream in the layout CVyrDataOutputStream writes. A value
// that the stream ends inside raises CVyrEndOfStreamException. Lengths read from the stream commit
// memory only as the bytes arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/CVyrInputStream.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/VyrHostOrder.h"

namespace Vyr {

class CVyrBSTR;

class CVyrDataInputStream : public CVyrInputStream {
 public:
  // "pInputStream==NULL" for a null stream. With bOwns the wrapped stream is deleted with this
  // one.
  explicit CVyrDataInputStream(CVyrInputStream* pInputStream, bool bOwns = false);
  ~CVyrDataInputStream() override;

  // CVyrStreamClosedException once closed; a request of 0 bytes returns 0.
  int Read(void* pBuffer, int iBufferSize) override;
  int Available() override;
  // Also ends the inline reading of numbers, so that they fail as every other read does.
  void Close() override;

  virtual std::uint16_t ReadShort() { return ReadBigEndian<std::uint16_t>(); }
  virtual std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadBigEndian<std::uint32_t>()); }
  virtual std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadBigEndian<std::uint64_t>()); }
  virtual CVyrInputStream* GetStream();
  // Any non-zero byte is true.
  virtual bool ReadBool();
  virtual char ReadChar();
  virtual unsigned char ReadByte();
  virtual double ReadDouble();
  virtual float ReadFloat();
  virtual std::int32_t ReadInt32();
  virtual std::int32_t ReadLong();
  virtual std::uint16_t ReadUShort();
  virtual std::uint32_t ReadUInt();
  // Reads a whole UTF-16 string value into s (either byte-order mark, or none) and returns its
  // content byte count. *pBytesRead receives the bytes of the whole value, length field included.
  // An odd final byte is consumed but not kept.
  virtual int ReadBSTR(CVyrBSTR& s, int* pBytesRead = nullptr);
  // Reads the part after the length field of a string whose length field said iLength bytes into
  // pBuffer, which holds at least iLength bytes; returns the content bytes stored (without a mark
  // they include the first unit). *pBytesRead receives the bytes consumed.
  virtual int ReadUTF32(void* pBuffer, int iLength, int* pBytesRead = nullptr);
  virtual int ReadUTF16(void* pBuffer, int iLength, int* pBytesRead = nullptr);
  // Reads exactly iCount bytes or raises CVyrEndOfStreamException; returns iCount.
  virtual int ReadFully(void* pBuffer, int iCount);

 private:
  // The numbers are most of every TP message: over a buffered stream that holds them they are
  // taken from its buffer inline, with the same effect as the calls to Read that they spare.
  template <typename T>
  T ReadBigEndian() {
    T bits = 0;
    if (m_pBuffered == nullptr ||
        !m_pBuffered->TakeIfBuffered(reinterpret_cast<unsigned char*>(&bits), sizeof(T))) {
      bits = ReadBitsCalling<T>();
    }
    return BigEndianBits(bits);
  }
  // A local's address goes to ReadFully only here, so that the inline path keeps the value in a
  // register.
  template <typename T>
  T ReadBitsCalling() {
    T bits = 0;
    ReadFully(&bits, static_cast<int>(sizeof(T)));
    return bits;
  }
  int ReadMarkedUnits(void* pBuffer, int iLength, int iUnitSize, int* pBytesRead);

  bool m_bSwap;
  CVyrInputStream* m_pStream;
  // The wrapped stream when it is exactly a buffered stream (a derived class may read in its
  // own way) and this one is open, else null.
  CVyrInputStreamBuffered* m_pBuffered;
  bool m_bOwns;
};

}  // namespace Vyr
