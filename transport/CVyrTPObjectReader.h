// Reads one tagged value from a stream into a fresh object made by the object factory.
#pragma once

#include <optional>

#include "foundation/CVyrDataInputStream.h"
#include "transport/CVyrTPObject.h"

namespace Vyr {

class CVyrInputStream;

class CVyrTPObjectReader {
 public:
  // The stream is not owned and must outlive the reader.
  explicit CVyrTPObjectReader(CVyrInputStream* in);
  virtual ~CVyrTPObjectReader();

  // A new object owned by the caller. An invalid tag type or an unregistered class id raises
  // CVyrTPInvalidObjectException, leaving the stream after the tag.
  CVyrTPObjectPtr ReadObject();

 private:
  // A data stream given as the stream is read directly; any other is wrapped in m_wrapper.
  std::optional<CVyrDataInputStream> m_wrapper;
  CVyrDataInputStream* m_pIn;
};

}  // namespace Vyr
