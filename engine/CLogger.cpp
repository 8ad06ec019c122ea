#include "engine/CLogger.h"

#include <cstdio>

#include "engine/FixedFormat.h"
#include "foundation/VyrLogText.h"
#include "platform/crt_file.h"
#include "platform/time.h"
#include "standins/Strandel.h"

CLogger::CLogger(std::string directory, std::string baseName, int level, bool flag)
    : directory_(std::move(directory)),
      level_(level),
      flag_(flag),
      baseName_(std::move(baseName)),
      mutex_(std::make_unique<Threads::Mutex>("LoggerMutex", true)),
      creationTime_(zembrix::platform::UnixTimeNow()) {}

CLogger::~CLogger() = default;

void CLogger::SetCallback(KvLogCallback callback) { callback_.store(callback); }

void CLogger::SetBaseName(const std::string& baseName) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  baseName_ = baseName;
}

std::string CLogger::GetBaseName() const {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  return baseName_;
}

std::string CLogger::FilePath() const { return directory_ + "\\" + GetBaseName() + ".log"; }

void CLogger::Log(int level, const std::string& file, const std::string& function,
                  const std::string& message) {
  KvLogCallback callback = callback_.load();
  if (callback != nullptr) {
    callback(level, file.c_str(), function.c_str(), message.c_str());
    return;
  }
  try {
    WriteLine(level, file, function, message);
  } catch (...) {
    std::fputs("Exception occurred during logging\n", stdout);
  }
}

void CLogger::WriteLine(int level, const std::string& file, const std::string& function,
                        const std::string& message) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (level_.load() < level) return;
  std::FILE* out = zembrix::platform::OpenCrtFile(FilePath().c_str(), "a");
  if (out == nullptr) {
    // The line is dropped; that the log cannot be written is said once.
    if (!unwritableReported_.exchange(true)) {
      std::fprintf(stderr,
                   "Zembrix: the engine log \"%s\" cannot be opened for writing; its lines are "
                   "lost\n",
                   FilePath().c_str());
    }
    return;
  }
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::string line = FormatFixed(256, "%02d/%02d/%4d %02d:%02d:%02d", now.wMonth, now.wDay,
                                 now.wYear, now.wHour, now.wMinute, now.wSecond);
  line += " [" + Vyr::EscapeLogText(file) + "][" + Vyr::EscapeLogText(function) + "] " +
          Vyr::EscapeLogText(message);
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fclose(out);
}
