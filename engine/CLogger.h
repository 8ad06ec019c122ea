// The engine log of one job object: one line per call, appended to directory\basename.log under
// the logger's mutex, or handed to the host's callback when one is set.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ZembrixAPI.h"

namespace Threads {
class Mutex;
}

class CLogger {
 public:
  CLogger(std::string directory, std::string baseName, int level, bool flag);
  virtual ~CLogger();
  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

  // Null switches back to the file.
  void SetCallback(KvLogCallback callback);
  // With a callback: hands the line over (no level test). Without: writes it to the file when
  // its level is at most the logger's. Never throws.
  void Log(int level, const std::string& file, const std::string& function,
           const std::string& message);

  void SetLevel(int level) { level_ = level; }
  int GetLevel() const { return level_; }
  void SetFlag(bool flag) { flag_ = flag; }
  bool GetFlag() const { return flag_; }
  void SetBaseName(const std::string& baseName);
  std::string GetBaseName() const;
  // directory + "\" + base name + ".log".
  std::string FilePath() const;
  std::int64_t CreationTime() const { return creationTime_; }

 private:
  void WriteLine(int level, const std::string& file, const std::string& function,
                 const std::string& message);

  std::string directory_;
  std::atomic<int> level_;
  std::atomic<bool> flag_;
  std::string baseName_;
  std::unique_ptr<Threads::Mutex> mutex_;
  std::int64_t creationTime_;
  std::atomic<KvLogCallback> callback_{nullptr};
  std::atomic<bool> unwritableReported_{false};
};
