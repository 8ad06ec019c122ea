// One remote object as release lists and object-info arguments carry it.
#pragma once

#include <cstdint>

namespace vyrqrk {

struct ObjectInfo {
  std::int32_t sessionId = -1;
  std::int64_t objectId = -1;
  std::int64_t projectId = -1;
};

}  // namespace vyrqrk
