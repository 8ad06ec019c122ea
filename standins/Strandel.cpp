#include "standins/Strandel.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Threads {

struct Mutex::Impl {
  std::string name;
  std::recursive_mutex lock;
  std::atomic<bool> cooperativeWaits{false};
};

Mutex::Mutex(const char* name, bool /*flag*/) : impl_(std::make_unique<Impl>()) {
  if (name != nullptr) impl_->name = name;
}

Mutex::~Mutex() = default;

void Mutex::Lock() { impl_->lock.lock(); }
void Mutex::Unlock() { impl_->lock.unlock(); }
void Mutex::SetCooperativeWaits(bool on) { impl_->cooperativeWaits = on; }
bool Mutex::GetCooperativeWaits() const { return impl_->cooperativeWaits; }
const char* Mutex::GetName() const { return impl_->name.c_str(); }

MutexTenure::MutexTenure(Mutex* mutex, void* /*reserved*/) : mutex_(mutex), held_(false) {
  Reclaim();
}

MutexTenure::~MutexTenure() { Release(); }

void MutexTenure::Release() {
  if (held_ && mutex_ != nullptr) {
    held_ = false;
    mutex_->Unlock();
  }
}

void MutexTenure::Reclaim() {
  if (!held_ && mutex_ != nullptr) {
    mutex_->Lock();
    held_ = true;
  }
}

}  // namespace Threads
