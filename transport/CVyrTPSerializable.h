// What packets, commands and parameters share: they write themselves to a data stream and read
// themselves back.
#pragma once

namespace Vyr {

class CVyrDataOutputStream;
class CVyrDataInputStream;

class CVyrTPSerializable {
 public:
  virtual void Write(CVyrDataOutputStream* out) const = 0;
  virtual void Read(CVyrDataInputStream* in) = 0;
  virtual ~CVyrTPSerializable() = default;
};

}  // namespace Vyr
