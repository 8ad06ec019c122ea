// Reads from a socket without owning it.
#pragma once

#include "foundation/CVyrInputStream.h"

namespace Vyr {

class CVyrSocket;

class CVyrSocketInputStream : public CVyrInputStream {
 public:
  explicit CVyrSocketInputStream(CVyrSocket* socket);
  // Forgets the socket; the socket stays open.
  ~CVyrSocketInputStream() override;

  // At least one byte, at most n, waiting until something arrives.
  int Read(void* pBuffer, int iBufferSize) override;
  int Available() override;

 private:
  void CheckState() const;

  CVyrSocket* m_pSocket;
};

}  // namespace Vyr
