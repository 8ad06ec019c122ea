// The proxy of a Java output stream in the bridge process, into which a caller writes the bytes
// of a streamed node property. Unlike other proxies it keeps one use of the bridge connection of
// the thread that opened it: every write and the close go over that connection, and the use is
// given back once, when the stream is closed, when a write fails, or when its last handle goes.
#pragma once

#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CNode;
class CVyrConnection;
struct OutputStreamAccess;

class VYRQRK_EXPORT COutputStream : public CTolvexBaseObject {
 public:
  // No remote stream, unbound.
  COutputStream();
  // Shares the other's remote stream and its bound connection.
  COutputStream(const COutputStream& other);
  // Shares the other's remote stream and bound connection. Of several copies only the last one
  // destroyed closes the stream; once one copy closed it, the others must not be used.
  COutputStream& operator=(const COutputStream& other);
  ~COutputStream() override;

  // Sends count bytes (0 or more) to the remote stream in one bridge round trip. Any failure
  // leaves the stream unbound, so that nothing later closes (and so completes) a stream that
  // lost bytes.
  void Write(const unsigned char* data, int count);
  // Closes the remote stream and gives the connection back; unbound streams do nothing.
  void Close();

 private:
  friend class CNode;
  friend struct OutputStreamAccess;
  explicit COutputStream(jobject* record);
  explicit COutputStream(const CJObjectPtr& handle);

  void SetConnection(CVyrConnection* connection);
  CVyrConnection* GetConnection() const { return m_connection; }
  // Gives the bound use back to the connection manager (dropping the connection first when it
  // broke) and unbinds; never throws.
  void Unbind(bool dropConnection) noexcept;
  // Whether the bound connection is still there: a connection of the manager must still be the
  // calling thread's; one that went with its manager (or another thread's) is forgotten
  // untouched.
  bool StillBound() noexcept;
  // Inside a catch: unbinds and reports the failure being handled with the context.
  void ReportFailure(const CStringVariant& context, bool closing);

  CVyrConnection* m_connection = nullptr;
  // Bound to a connection of the connection manager (as every node's stream is), rather than to
  // one the caller owns.
  bool m_managed = false;
};

// Inside the library (and its tests): makes and binds streams.
struct OutputStreamAccess {
  static COutputStream Adopt(const CJObjectPtr& handle) { return COutputStream(handle); }
  static void Bind(COutputStream& stream, CVyrConnection* connection) {
    stream.SetConnection(connection);
  }
  static CVyrConnection* Connection(const COutputStream& stream) {
    return stream.GetConnection();
  }
};

}  // namespace vyrqrk
