// A TP connection over memory pipes in place of a socket, with the same stream stacks as the
// socket connection: a data stream over a 4096-byte buffered stream in each direction, so bytes
// reach the outgoing pipe only when the buffer fills or on a flush. Passing one pipe for both
// directions makes a loopback.
#pragma once

#include <memory>

#include "transport/CVyrTPConnection.h"

namespace Vyr {

class CVyrTPMemoryPipe;

class CVyrTPMemoryConnection : public CVyrTPConnection {
 public:
  static constexpr int kBufferSize = 4096;

  // The pipes are not owned and must outlive the connection.
  CVyrTPMemoryConnection(CVyrTPMemoryPipe* outgoing, CVyrTPMemoryPipe* incoming);
  ~CVyrTPMemoryConnection() override;

  // Ends the use of the connection: the streams cannot be had afterwards.
  void Close() override;
  // Without streams (after Close) both raise CVyrTPNotConnectedException.
  CVyrDataOutputStream* GetOutputStream() override;
  CVyrDataInputStream* GetInputStream() override;

 private:
  std::unique_ptr<CVyrDataInputStream> m_pIn;
  std::unique_ptr<CVyrDataOutputStream> m_pOut;
  bool m_bClosed = false;
};

}  // namespace Vyr
