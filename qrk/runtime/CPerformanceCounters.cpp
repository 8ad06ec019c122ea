#include "qrk/runtime/CPerformanceCounters.h"

namespace vyrqrk {

namespace {
std::atomic<CPerformanceCounters*> g_instance{nullptr};
}  // namespace

const char* const CPerformanceCounters::kDescriptions[kEntryCount] = {
    "<unknown counter>",
    "total number of calls into the Tolvex",
    "acknowledge command",
    "addref command",
    "connect command",
    "debug command",
    "execmethod command",
    "execstaticmethod command",
    "execstaticstream command",
    "execstream command",
    "getfield command",
    "getsession command",
    "getstaticfield command",
    "instanceof command",
    "newobject command",
    "notification command",
    "register command",
    "release command",
    "responseexception command",
    "responsevalue command",
    "setfield command",
    "setstaticfield command",
    "shutdown command",
    "unregister command",
    "valuereturn command",
    "commandlistener command",
    "total received messages from the Tolvex",
    "received values",
    "received exceptions",
    "received notifications",
    "received responses",
    "received shutdowns",
    "received replies",
};

CPerformanceCounters::CPerformanceCounters() : m_values(new std::atomic<int>[kEntryCount]) {
  for (int i = 0; i < kEntryCount; ++i) m_values[i].store(0);
}

CPerformanceCounters::CPerformanceCounters(const CPerformanceCounters& other)
    : CPerformanceCounters() {
  for (int i = 0; i < kEntryCount; ++i) m_values[i].store(other.m_values[i].load());
}

CPerformanceCounters& CPerformanceCounters::operator=(const CPerformanceCounters& other) {
  if (this != &other) {
    for (int i = 0; i < kEntryCount; ++i) m_values[i].store(other.m_values[i].load());
  }
  return *this;
}

CPerformanceCounters::~CPerformanceCounters() = default;

void CPerformanceCounters::CreateInstance() {
  delete g_instance.exchange(new CPerformanceCounters());
}

CPerformanceCounters* CPerformanceCounters::GetInstance() { return g_instance.load(); }

void CPerformanceCounters::DestroyInstance() { delete g_instance.exchange(nullptr); }

void CPerformanceCounters::Count(ECounters id, std::int32_t delta) {
  if (CPerformanceCounters* counters = g_instance.load()) counters->UpdateCounter(id, delta);
}

bool CPerformanceCounters::UpdateCounter(ECounters id, std::int32_t delta) {
  if (!InRange(id)) return false;
  m_values[id].fetch_add(static_cast<int>(delta), std::memory_order_relaxed);
  return true;
}

int CPerformanceCounters::GetCounter(int id) const {
  return InRange(id) ? m_values[id].load(std::memory_order_relaxed) : -1;
}

const char* CPerformanceCounters::GetCounterDescription(int id) const {
  return kDescriptions[InRange(id) ? id : 0];
}

}  // namespace vyrqrk
