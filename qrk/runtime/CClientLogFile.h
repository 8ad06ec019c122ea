// The client library's optional log file: one entry per call, the file opened and closed each
// time, moved aside to a dated name once it has grown beyond 1,048,576 bytes. The file can hold
// requests with their arguments, so a new one is readable by its owner only.
#pragma once

#include <cstdint>
#include <string>

namespace vyrqrk {

class CClientLogFile {
 public:
  static constexpr std::int64_t kRotationSize = 1048576;
  // Numbered names tried per process, over all rotations together.
  static constexpr std::int32_t kMaxNumberedNames = 50;

  // Rotates when needed, then appends "\n", the local time as ctime writes it (its line end
  // turned into a blank) and the UTF-8 text. Every failure is swallowed and costs the entry.
  // The path is in the system ANSI code page.
  static void WriteEntry(const std::string& ansiPath, const std::string& utf8Text) noexcept;

  // The same entry without rotation, for logs that are not the client log.
  static void AppendEntry(const std::string& ansiPath, const std::string& utf8Text) noexcept;

  // The counter of numbered names used so far in this process.
  static std::int32_t GetNumberedNameCounter() noexcept;

 private:
  static void RotateIfFull(const std::u16string& path);
  static void Append(const std::u16string& path, const std::string& utf8Text);
};

}  // namespace vyrqrk
