// The executors of the main object's calls, which its runner runs on the calling thread's
// connection.
#pragma once

namespace vyrqrk {

class CQRKMain;
class CVyrConnection;

class IQRKMainExecutor {
 public:
  virtual void Execute(CVyrConnection* connection, CQRKMain* main) = 0;
  virtual ~IQRKMainExecutor() = default;
};

}  // namespace vyrqrk
