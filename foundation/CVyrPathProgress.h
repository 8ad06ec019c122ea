// The report a copy, move or deletion hands to its progress callback.
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrPathBase;

struct CVyrPathProgress {
  std::int32_t itemsTotal;
  std::int32_t itemsDone;
  std::uint64_t bytesTotal;
  std::uint64_t bytesDone;
  CVyrPathBase* source;
  CVyrPathBase* destination;  // null for a deletion
  void* context;
};

// A copy stops when the callback answers false; move and delete ignore the answer.
using CVyrPathProgressCallback = bool (*)(CVyrPathProgress* progress);

}  // namespace Vyr
