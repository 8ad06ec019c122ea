#include "transport/CVyrTPMemoryConnection.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace Vyr {

CVyrTPMemoryConnection::CVyrTPMemoryConnection(CVyrTPMemoryPipe* outgoing,
                                               CVyrTPMemoryPipe* incoming) {
  std::unique_ptr<CVyrOutputStream> pipeOut(new CVyrTPMemoryPipeOutputStream(outgoing));
  std::unique_ptr<CVyrOutputStream> bufferedOut(
      new CVyrOutputStreamBuffered(pipeOut.get(), kBufferSize, true));
  pipeOut.release();
  m_pOut.reset(new CVyrDataOutputStream(bufferedOut.get(), true));
  bufferedOut.release();

  std::unique_ptr<CVyrInputStream> pipeIn(new CVyrTPMemoryPipeInputStream(incoming));
  std::unique_ptr<CVyrInputStream> bufferedIn(
      new CVyrInputStreamBuffered(pipeIn.get(), kBufferSize, true));
  pipeIn.release();
  m_pIn.reset(new CVyrDataInputStream(bufferedIn.get(), true));
  bufferedIn.release();
}

CVyrTPMemoryConnection::~CVyrTPMemoryConnection() {
  m_pIn.reset();
  m_pOut.reset();
}

void CVyrTPMemoryConnection::Close() { m_bClosed = true; }

CVyrDataOutputStream* CVyrTPMemoryConnection::GetOutputStream() {
  if (m_bClosed) throw CVyrTPNotConnectedException();
  return m_pOut.get();
}

CVyrDataInputStream* CVyrTPMemoryConnection::GetInputStream() {
  if (m_bClosed) throw CVyrTPNotConnectedException();
  return m_pIn.get();
}

}  // namespace Vyr
