// The byte-source interface every input stream of the foundation, the transport and the sockets
// implements.
#pragma once

#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrInputStream : public CVyrLibraryObject {
 public:
  CVyrInputStream() = default;
  ~CVyrInputStream() override;
  CVyrInputStream(const CVyrInputStream&) = delete;
  CVyrInputStream& operator=(const CVyrInputStream&) = delete;

  // Returns the count read (at least 1 for a positive request), or -1 at the end of the data.
  virtual int Read(void* pBuffer, int iBufferSize) = 0;
  // Sets the closed flag; never touches a wrapped stream, file or socket.
  virtual void Close();
  // Bytes that can be read without waiting.
  virtual int Available() = 0;
  // "iBufferSize<0" for a negative size, "pBuffer==0" for a null buffer with a positive size.
  virtual void CheckBufferArguments(const void* pBuffer, int iBufferSize) const;

  bool IsClosed() const { return m_bClosed; }

 protected:
  bool m_bClosed = false;
};

}  // namespace Vyr
