// The abstract file of the foundation: open by name, raw reads and writes, position, size, flush
// and close, and streams over the open file. File objects live on the ordinary heap, usually on
// the caller's stack.
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrBSTR;
class CVyrInputStream;
class CVyrOutputStream;
class CVyrPathBase;

class CVyrFileBase {
 public:
  // Access bits; append implies write.
  static constexpr std::uint32_t kAccessRead = 1;
  static constexpr std::uint32_t kAccessWrite = 2;
  static constexpr std::uint32_t kAccessAppend = 4;
  // Share bits: what other openers may do meanwhile.
  static constexpr std::uint32_t kShareRead = 1;
  static constexpr std::uint32_t kShareWrite = 2;
  // Seek modes.
  static constexpr std::int32_t kSeekBegin = 0;
  static constexpr std::int32_t kSeekCurrent = 1;
  static constexpr std::int32_t kSeekEnd = 2;

  CVyrFileBase() = default;
  CVyrFileBase(const CVyrFileBase&) = delete;
  CVyrFileBase& operator=(const CVyrFileBase&) = delete;
  virtual ~CVyrFileBase() = default;

  virtual void Open(const CVyrPathBase* path, std::uint32_t access, std::uint32_t share,
                    bool truncate) = 0;
  virtual void Open(const CVyrBSTR& path, std::uint32_t access, std::uint32_t share,
                    bool truncate) = 0;
  virtual void Close() = 0;
  virtual void Flush() = 0;
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  virtual std::int64_t Seek(std::int64_t distance, std::int32_t mode) = 0;
  virtual CVyrOutputStream* GetOutputStream() = 0;
  virtual CVyrInputStream* GetInputStream() = 0;
  virtual std::int64_t GetSize() = 0;
  virtual CVyrPathBase* GetPath() const = 0;
  virtual CVyrBSTR GetPathName() const = 0;
};

}  // namespace Vyr
