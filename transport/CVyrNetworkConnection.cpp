#include "transport/CVyrNetworkConnection.h"

namespace Vyr {

CVyrNetworkConnection::~CVyrNetworkConnection() = default;

}  // namespace Vyr
