#include "plugin/WLKCallRecord.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>

namespace {

// The engine polls once a second for as long as a host runs; keep the newest calls only, so that
// a long-running process does not grow without bound.
constexpr std::size_t kMaxRecordedCalls = 100000;

struct Shared {
  std::mutex lock;
  WLKScript script;
  std::deque<WLKCall> calls;
};

Shared& State() {
  static Shared* shared = new Shared();  // outlives every static destructor that may still call in
  return *shared;
}

}  // namespace

void WLKSetScript(const WLKScript& script) {
  Shared& shared = State();
  std::lock_guard<std::mutex> guard(shared.lock);
  shared.script = script;
}

WLKScript WLKGetScript() {
  Shared& shared = State();
  std::lock_guard<std::mutex> guard(shared.lock);
  return shared.script;
}

void WLKResetScript() { WLKSetScript(WLKScript{}); }

std::vector<WLKCall> WLKGetCalls() {
  Shared& shared = State();
  std::lock_guard<std::mutex> guard(shared.lock);
  return std::vector<WLKCall>(shared.calls.begin(), shared.calls.end());
}

void WLKClearCalls() {
  Shared& shared = State();
  std::lock_guard<std::mutex> guard(shared.lock);
  shared.calls.clear();
}

namespace wlk {

WLKScript CurrentScript() { return WLKGetScript(); }

void RecordCall(const char* name, std::vector<std::string> args) noexcept {
  try {
    Shared& shared = State();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.calls.size() >= kMaxRecordedCalls) shared.calls.pop_front();
    shared.calls.push_back(WLKCall{name, std::move(args)});
  } catch (...) {
  }
}

std::string FlagArg(bool flag) { return flag ? "true" : "false"; }

std::string TextArg(const char* text) { return text != nullptr ? std::string(text) : "(null)"; }

std::string IntArg(long long value) { return std::to_string(value); }

std::string PointerArg(const void* pointer) {
  if (pointer == nullptr) return "(null)";
  char text[2 + 2 * sizeof(void*) + 1];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  return text;
}

}  // namespace wlk
