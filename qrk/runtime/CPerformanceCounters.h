// The process-wide traffic counters of the bridge protocol: one per command kind and per kind of
// message received. Values are atomic, so a reader never sees a torn value and needs no lock.
// Every command of every thread counts three or four of them: each counter is kept in stripes
// that threads add to apart (a line of memory passed between processors for every count would
// bind all callers together), and a read adds the stripes up.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vyrqrk {

class CPerformanceCounters {
 public:
  enum ECounters : std::int32_t {
    kTotalCalls = 1,
    kAckCommand,
    kAddRefCommand,
    kConnectCommand,
    kDebugCommand,
    kExecMethodCommand,
    kExecStaticMethodCommand,
    kExecStaticStreamCommand,
    kExecStreamCommand,
    kGetFieldCommand,
    kGetSessionCommand,
    kGetStaticFieldCommand,
    kInstanceOfCommand,
    kNewObjectCommand,
    kNotificationCommand,
    kRegisterCommand,
    kReleaseCommand,
    kResponseExceptionCommand,
    kResponseValueCommand,
    kSetFieldCommand,
    kSetStaticFieldCommand,
    kShutdownCommand,
    kUnregisterCommand,
    kValueReturnCommand,
    kCommandListenerCommand,
    kTotalReceived,
    kReceivedValues,
    kReceivedExceptions,
    kReceivedNotifications,
    kReceivedResponses,
    kReceivedShutdowns,
    kReceivedReplies,
    kLastCounter = kReceivedReplies
  };
  static constexpr std::int32_t kEntryCount = kLastCounter + 1;  // entry 0 is the unknown one
  static const char* const kDescriptions[kEntryCount];

  CPerformanceCounters();
  CPerformanceCounters(const CPerformanceCounters& other);
  CPerformanceCounters& operator=(const CPerformanceCounters& other);
  virtual ~CPerformanceCounters();

  // Replaces the instance by a new one with every counter at 0.
  static void CreateInstance();
  static CPerformanceCounters* GetInstance();
  static void DestroyInstance();
  // Adds to a counter of the instance, when there is one.
  static void Count(ECounters id, std::int32_t delta = 1);

  // False for an id outside 1 to 32.
  bool UpdateCounter(ECounters id, std::int32_t delta);
  // -1 for an id outside 1 to 32.
  int GetCounter(int id) const;
  const char* GetCounterDescription(int id) const;

 private:
  static bool InRange(int id) { return id >= kTotalCalls && id <= kLastCounter; }

  static constexpr int kStripes = 16;
  struct alignas(64) Stripe {
    std::atomic<int> values[kEntryCount];
  };
  void CopyValuesFrom(const CPerformanceCounters& other);

  std::unique_ptr<Stripe[]> m_stripes;
};

}  // namespace vyrqrk
