// Holds the calling thread's bridge connection for one call and gives it back to the connection
// manager when the call ends, however it ends.
#pragma once

#include <cstdint>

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
  // Kept apart from the connection: one that the manager has dropped after a failure is given
  // back by its id without being touched.
  std::int32_t m_connectionId = 0;
};

}  // namespace vyrqrk
