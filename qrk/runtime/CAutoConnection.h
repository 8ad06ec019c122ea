// Holds the calling thread's bridge connection for one call and gives it back to the connection
// manager when the call ends, however it ends.
#pragma once

namespace vyrqrk {

class CVyrConnection;

class CAutoConnection {
 public:
  CAutoConnection() = default;
  CAutoConnection(const CAutoConnection&) = delete;
  CAutoConnection& operator=(const CAutoConnection&) = delete;
  ~CAutoConnection();

  // The held connection or, when none is held, the calling thread's from the connection
  // manager (kept from then on); null without a manager or when every connection is busy.
  CVyrConnection* GetConnection();
  // Gives a held connection back and holds connection instead.
  void SetConnection(CVyrConnection* connection);

 private:
  CVyrConnection* m_connection = nullptr;
};

}  // namespace vyrqrk
