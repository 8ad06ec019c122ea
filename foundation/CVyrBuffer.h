// Growable byte buffer in task memory. It grows in whole chunks chosen by its creator and copies
// its contents only when it grows. Sizes are 32-bit; growth that cannot be expressed in them is
// refused as out of memory and leaves the buffer as it was.
#pragma once

namespace Vyr {

class CVyrInputStream;
class CVyrOutputStream;

class CVyrBuffer {
 public:
  // "iChunkSize" for a chunk size of 0 or less.
  explicit CVyrBuffer(int iChunkSize);
  // Allocates iInitialSize bytes at once.
  CVyrBuffer(int iInitialSize, int iChunkSize);
  virtual ~CVyrBuffer();
  CVyrBuffer(const CVyrBuffer&) = delete;
  CVyrBuffer& operator=(const CVyrBuffer&) = delete;

  // Appends iSize bytes; a null source or a size of 0 appends nothing and returns 0.
  int Append(const void* pSource, int iSize);
  int AppendByte(unsigned char byte);
  // Reads from pStream until iSize bytes arrived or it reports its end; returns the count
  // appended. Storage is committed as the bytes arrive, not for iSize up front.
  int AppendFromStream(CVyrInputStream* pStream, int iSize);
  // Relative: the size shrinks by iCount; absolute: the size becomes iCount. Storage stays.
  void SetSize(int iCount, bool bRelative);
  // Size 0; storage grown beyond one chunk shrinks back to one chunk.
  void Reset();
  // Capacity becomes the next multiple of the chunk size strictly above capacity + iCount.
  void Grow(int iCount);
  // A new stream appending to this buffer; the caller deletes it before the buffer.
  CVyrOutputStream* CreateOutputStream();

  unsigned char* GetData() const { return m_pData; }
  int GetSize() const { return m_iSize; }
  int GetCapacity() const { return m_iCapacity; }
  int GetChunkSize() const { return m_iChunkSize; }

 private:
  void EnsureRoom(int iCount);

  unsigned char* m_pData = nullptr;
  int m_iChunkSize;
  int m_iCapacity = 0;
  int m_iSize = 0;
};

}  // namespace Vyr
