#include "qrk/runtime/QRKVersion.h"

#include <mutex>

namespace vyrqrk {

namespace {

std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

std::vector<CStringVariant>& List() {
  static std::vector<CStringVariant> versions;
  return versions;
}

}  // namespace

void AddSupportedTolvexVersion(const CStringVariant& version) {
  std::lock_guard<std::mutex> guard(ListLock());
  List().push_back(version);
}

std::vector<CStringVariant> SupportedTolvexVersions() {
  std::lock_guard<std::mutex> guard(ListLock());
  return List();
}

void ClearSupportedTolvexVersions() {
  std::lock_guard<std::mutex> guard(ListLock());
  List().clear();
}

}  // namespace vyrqrk
