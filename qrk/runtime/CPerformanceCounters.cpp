/*
 * Counts protocol traffic in one process-wide object that the static Count reaches through an
 * atomic pointer. Until CreateInstance has run, and again after DestroyInstance, Count does
 * nothing. UpdateCounter adds to the calling thread's stripe and GetCounter sums the stripes, so a
 * single stripe is not a counter's value.
 */
#include "qrk/runtime/CPerformanceCounters.h"

#include "transport/TPCriticalSection.h"

namespace vyrqrk {

namespace {
std::atomic<CPerformanceCounters*> g_instance{nullptr};
}  // namespace

// Indexed by ECounters, so the order must follow the enum: a text inserted out of place would
// mislabel the counters after it.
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

CPerformanceCounters::CPerformanceCounters() : m_stripes(new Stripe[kStripes]) {
  // Before C++20 a default-built atomic holds no defined value, so the entries are set to 0 here.
  for (int k = 0; k < kStripes; ++k) {
    for (int i = 0; i < kEntryCount; ++i) m_stripes[k].values[i].store(0);
  }
}

CPerformanceCounters::CPerformanceCounters(const CPerformanceCounters& other)
    : CPerformanceCounters() {
  CopyValuesFrom(other);
}

CPerformanceCounters& CPerformanceCounters::operator=(const CPerformanceCounters& other) {
  if (this != &other) CopyValuesFrom(other);
  return *this;
}

// The other object's sums land in stripe 0 and the remaining stripes are cleared: 5 and 7 in two
// stripes there become 12 and zeros here.
void CPerformanceCounters::CopyValuesFrom(const CPerformanceCounters& other) {
  for (int i = 0; i < kEntryCount; ++i) {
    // GetCounter would give -1 for entry 0, so that entry is stored as 0.
    m_stripes[0].values[i].store(InRange(i) ? other.GetCounter(i) : 0);
    for (int k = 1; k < kStripes; ++k) m_stripes[k].values[i].store(0);
  }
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
  // Threads with indexes 3 and 19 share stripe 3, so the add still has to be atomic.
  m_stripes[Vyr::TPThreadIndex() % kStripes].values[id].fetch_add(static_cast<int>(delta),
                                                             std::memory_order_relaxed);
  return true;
}

int CPerformanceCounters::GetCounter(int id) const {
  if (!InRange(id)) return -1;
  // Added as unsigned numbers: the total wraps as one counter would.
  unsigned total = 0;
  // The stripes are read one after another, so a sum taken while threads count is no snapshot of
  // one moment.
  for (int k = 0; k < kStripes; ++k) {
    total += static_cast<unsigned>(m_stripes[k].values[id].load(std::memory_order_relaxed));
  }
  return static_cast<int>(total);
}

const char* CPerformanceCounters::GetCounterDescription(int id) const {
  return kDescriptions[InRange(id) ? id : 0];
}

}  // namespace vyrqrk
