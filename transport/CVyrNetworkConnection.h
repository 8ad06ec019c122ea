// An abstract network connection of the socket layer: it hands out the byte streams that reach
// the network.
#pragma once

#include <cstdint>

#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrInputStream;
class CVyrOutputStream;

class CVyrNetworkConnection : public CVyrLibraryObject {
 public:
  CVyrNetworkConnection() = default;
  CVyrNetworkConnection(const CVyrNetworkConnection&) = delete;
  CVyrNetworkConnection& operator=(const CVyrNetworkConnection&) = delete;
  ~CVyrNetworkConnection() override;

  virtual bool IsConnected() = 0;
  // New streams on the connection, owned by the caller; they must not outlive the connection.
  virtual CVyrInputStream* GetInputStream() = 0;
  virtual CVyrOutputStream* GetOutputStream() = 0;
  virtual CVyrOutputStream* GetOutputStream(std::int32_t bufferSize) = 0;
};

}  // namespace Vyr
