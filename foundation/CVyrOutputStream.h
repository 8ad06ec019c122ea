// The byte-sink interface every output stream of the foundation, the transport and the sockets
// implements.
#pragma once

#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrBSTR;

class CVyrOutputStream : public CVyrLibraryObject {
 public:
  CVyrOutputStream() = default;
  ~CVyrOutputStream() override;
  CVyrOutputStream(const CVyrOutputStream&) = delete;
  CVyrOutputStream& operator=(const CVyrOutputStream&) = delete;

  // Writes iBufferSize bytes and returns the count written.
  virtual int Write(const void* pBuffer, int iBufferSize) = 0;
  // Writes units of s from iIndex as their raw host-order bytes, no length and no mark; a
  // negative iCount writes the whole string.
  virtual int WriteString(const CVyrBSTR& s, int iIndex, int iCount);
  // Passes buffered bytes on.
  virtual void Flush() = 0;
  // Sets the closed flag; never touches a wrapped stream, file or socket.
  virtual void Close();
  // "iBufferSize<0" for a negative size, "pBuffer==0" for a null buffer with a positive size.
  virtual void CheckBufferArguments(const void* pBuffer, int iBufferSize) const;

  bool IsClosed() const { return m_bClosed; }

 protected:
  bool m_bClosed = false;
};

}  // namespace Vyr
